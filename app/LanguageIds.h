#pragma once

class CADODatabase;
class SettingsStore;

// Looks the two language descriptions of the settings up in table Lingua and
// sets g_ReportLanguageId (report language, "Gravolux\Settings" "Language") and
// g_LanguageId (user-interface language, "Gravolux\Language" "Language") to
// their "ID Lingua". A description that is missing or not found, an empty table
// or an unreadable one leaves its id as it was. The descriptions are compared as
// values, so quotes in them need no care.
void LoadLanguageIds(const SettingsStore& store, CADODatabase& database);

#pragma once

class CADODatabase;
class QString;
class SettingsStore;

// Looks the two language descriptions of the settings up in table Lingua and
// sets g_ReportLanguageId (report language, "Gravolux\Settings" "Language") and
// g_LanguageId (user-interface language, "Gravolux\Language" "Language") to
// their "ID Lingua". A description that is missing or not found, an empty table
// or an unreadable one leaves its id as it was. The descriptions are compared as
// values, so quotes in them need no care.
void LoadLanguageIds(const SettingsStore& store, CADODatabase& database);

// For a profile that names no language (nothing writes one at installation):
// each id still 0 becomes the "ID Lingua" of `installedLanguage`, the language
// the program is installed with. Ids already found are left alone.
void LoadInstalledLanguageIds(CADODatabase& database, const QString& installedLanguage);

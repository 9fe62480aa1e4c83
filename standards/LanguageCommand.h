#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class CADODatabase;
class Prompter;
class SettingsStore;

// The engine side of the report-language command: the installed report languages
// are the sub-groups of the all-users group "Language", each with the values
// "Report" (report template) and "Words" (main word file). The user-interface
// language is not changed by it.
class LanguageCommand
{
public:
    static constexpr int kCommandId = 32815;

    // The store, database and prompter must outlive the command.
    LanguageCommand(SettingsStore& store, CADODatabase& database, Prompter& prompter);

    // The names of the installed report languages, for the choice dialog; nothing
    // when the installation has no language group (the command then does nothing).
    std::optional<QStringList> installedLanguages() const;

    // Makes the chosen language the report language: stores its name, template
    // and word file in the user's settings, sets g_ReportFile and g_WordsFile
    // (a missing value gives an empty text), reads the main word file again and
    // looks the language ids up again. Returns false, changing nothing, when the
    // language is not installed. Drawings must then be redrawn with the new words.
    bool choose(const QString& language);

private:
    SettingsStore& m_store;
    CADODatabase& m_database;
    Prompter& m_prompter;
};

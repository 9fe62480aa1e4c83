#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ProjectWizards;

// What the application object asks of the subsystems around it: the settings,
// the standards database, the language pack, the word files, the product
// catalogue and the version texts. The start-up calls them in its order; tests
// give a fake.
class AppServices
{
public:
    virtual ~AppServices() = default;

    // The settings step of the start-up: reads "Units" and "Wizard" (a missing
    // value leaves the argument as it is), opens the database, loads the
    // catalogue, installs the language pack and reads the word files. Reports its
    // own failures and never stops the start-up.
    virtual void loadSettings(int& unitSystem, int& wizard) = 0;

    // The per-user settings group: whether it exists yet, and its integer values.
    virtual bool hasSettingsGroup() const = 0;
    virtual std::optional<int> readSetting(const QString& name) const = 0;
    // Writes a value; on a fresh profile the group is created first.
    virtual void writeSetting(const QString& name, int value) = 0;

    // The recent-file list as stored in the profile, newest first.
    virtual QStringList recentFiles() const = 0;
    virtual void setRecentFiles(const QStringList& files) = 0;

    // Where the product catalogue came from, the ten version texts, the folder of
    // the start-up pictures and the help file.
    virtual QString catalogueSource() const = 0;
    virtual QStringList versionStrings() const = 0;
    virtual QString pictureFolder() const = 0;
    virtual QString helpFile() const = 0;

    // The special start-up word keeps the hidden export command (0 shows it).
    virtual void setHideExportCommand(int value) = 0;
    // Exit: the product catalogue is freed.
    virtual void freeCatalogue() = 0;

    // The installed report languages; nothing when the installation lists none.
    virtual std::optional<QStringList> reportLanguages() const { return std::nullopt; }
    // The report language in force.
    virtual QString reportLanguage() const { return QString(); }
    // Makes an installed language the report language (template, word file, ids);
    // false when it is not installed.
    virtual bool chooseReportLanguage(const QString&) { return false; }
    // The catalogue file commands: each asks for a file in `folder`; true when
    // a file was merged or written (the catalogue source is then that file).
    virtual bool openCatalogue(const QString&) { return false; }
    virtual bool saveCatalogue(const QString&) { return false; }
    // The catalogue edit: a backup is made, `runSheet` edits the products in
    // place and says whether it ended with OK; otherwise the backup is put back.
    // True when the edits were kept.
    virtual bool editCatalogue(const std::function<bool()>& runSheet) { return runSheet(); }

    // The dialogs a project document opens (standard choice, earthquake,
    // wizards); null means the program's own.
    virtual ProjectWizards* projectWizards() { return nullptr; }
};

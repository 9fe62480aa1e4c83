#pragma once

#include "app/AppServices.h"

class CADODatabase;
class ProgramStartupServices;
class Prompter;
class SettingsStore;

// The application's services over the settings store, the settings loader and
// the globals of the application shell.
class SettingsAppServices : public AppServices
{
public:
    // Everything given must outlive the services.
    SettingsAppServices(SettingsStore& store, Prompter& prompter, ProgramStartupServices& startup,
                        CADODatabase& database);

    // Files used when the settings name none: the database and the language pack
    // installed with the program. Empty (the default) keeps an unset path unset.
    void setDefaultDatabasePath(const QString& path) { m_defaultDatabase = path; }
    void setDefaultLanguagePack(const QString& path) { m_defaultPack = path; }
    // Those beside the program: bin/standards.sqlite and data/lang/English.rcc.
    void useInstalledDefaults();
    // The all-users settings installed with the program in `programFolder`
    // (the report languages): bin/../data/settings/AllUsers.ini.
    static QString installedAllUsersFile(const QString& programFolder);

    void loadSettings(int& unitSystem, int& wizard) override;
    bool hasSettingsGroup() const override;
    std::optional<int> readSetting(const QString& name) const override;
    void writeSetting(const QString& name, int value) override;
    QStringList recentFiles() const override;
    void setRecentFiles(const QStringList& files) override;
    QString catalogueSource() const override;
    QStringList versionStrings() const override;
    QString pictureFolder() const override;
    QString helpFile() const override;
    void setHideExportCommand(int value) override;
    void freeCatalogue() override;
    std::optional<QStringList> reportLanguages() const override;
    QString reportLanguage() const override;
    bool chooseReportLanguage(const QString& language) override;
    bool openCatalogue(const QString& folder) override;
    bool saveCatalogue(const QString& folder) override;
    bool editCatalogue(const std::function<bool()>& runSheet) override;

private:
    void loadDefaultLanguagePack();

    SettingsStore& m_store;
    Prompter& m_prompter;
    ProgramStartupServices& m_startup;
    CADODatabase& m_database;
    QString m_defaultDatabase;
    QString m_defaultPack;
    QString m_defaultWords;
    QString m_defaultLogo;
    QString m_defaultReport;
    QString m_defaultOstrelReport;
    QString m_defaultAashtoReport;
    QString m_defaultAashtoWorkbook;
    QString m_defaultOstrelWorkbook;
    QString m_defaultPictures;
    QString m_programFolder;
};

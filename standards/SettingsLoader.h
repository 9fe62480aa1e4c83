#pragma once

#include "standards/SettingsStore.h"

#include <QString>

class CADODatabase;
class Prompter;
class StartupServices;
struct VersionTexts;

// Reads a string value of a registry key into the buffer; returns 1, or 0 with
// the buffer emptied when the value is missing or longer than the 259-byte limit
// of the read (128 characters and the terminating zero, counted in UTF-16).
int ReadRegistryString(const SettingsStore& store, SettingsStore::Scope scope,
                       const QString& keyPath, const QString& valueName, QString& buffer);

// The start-up step that reads the settings into the globals of Settings.h and
// into the application's unit system and wizard switch, opens the standards
// database on the connection given, reads its version, and calls the services for
// the catalogue, logo, language pack, word files, language ids and versions.
// Messages go through the prompter; nothing stops the start-up.
class SettingsLoader
{
public:
    SettingsLoader(SettingsStore& store, Prompter& prompter, StartupServices& services,
                   CADODatabase& database);

    // unitSystem and wizard keep their values when the settings hold none.
    void LoadSettings(int& unitSystem, int& wizard);

    // The database file used when the settings name none: the program passes the
    // standards.sqlite installed beside it, since nothing writes a user's settings
    // at installation. Empty (the default) keeps an unset path empty.
    void setDefaultDatabasePath(const QString& path) { m_defaultDatabasePath = path; }
    // The folder of the installed programs: a relative calculation-program path
    // that is not found from the current folder is looked for there.
    void setProgramFolder(const QString& folder) { m_programFolder = folder; }

    // The two messages of the database steps, as the user sees them.
    static const QString kOpenFailedText;
    static const QString kVersionTableMissingText;

private:
    QString resolveSolverPath(const QString& setting) const;
    QString profileString(const QString& section, const QString& entry,
                          const QString& fallback = QString()) const;
    void readUserValues(int& unitSystem, int& wizard);
    void readProfilePaths();
    void readLanguageAndReportPaths();
    void openDatabase();
    void readAllUsersValues();
    bool readDatabaseVersion();
    void loadLanguageMaterial();
    void readVersions(int dateIndex, int versionIndex, const VersionTexts& texts);

    SettingsStore& m_store;
    Prompter& m_prompter;
    StartupServices& m_services;
    CADODatabase& m_database;
    QString m_defaultDatabasePath;
    QString m_programFolder;
};

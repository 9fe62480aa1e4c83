#pragma once

#include "standards/StartupServices.h"
#include "platform/Result.h"

class CADODatabase;
class Prompter;
class SettingsStore;

// The start-up services of the engine: the product catalogue from the database,
// the word files, the language ids and the version texts of the program and of
// the calculation program. The application derives from it for what needs the
// user interface (logo, language pack) and gives the pack's version block.
class EngineStartupServices : public StartupServices
{
public:
    // The store, database and prompter must outlive the services.
    EngineStartupServices(SettingsStore& store, CADODatabase& database, Prompter& prompter);

    void loadCatalogueFromDatabase() override;
    std::optional<VersionTexts> programVersion() override;
    std::optional<VersionTexts> fileVersion(const QString& file) override;
    void readWordFile() override;
    void readOstrelWordFile() override;
    void readAashtoWordFile() override;
    void loadLanguageIds() override;
    // The logo's bytes into g_LogoPicture; a file too large for a logo, or one
    // that cannot be read, leaves the drawings without it.
    void loadLogo(const QString& file) override;
    static constexpr qint64 MaxLogoBytes = 8 * 1024 * 1024;

    // The texts of a version block in its JSON form (the language pack's), with
    // the program's formats; nothing when the block is not valid.
    static std::optional<VersionTexts> blockVersion(const QByteArray& json);

    // Nothing writes a user's settings at installation: each word file the
    // profile does not name is taken from the folder of the installed words
    // (Words_English.txt, OstrelWords_English.txt, AashtoWords_English.txt) when
    // it is there, and read. For after the settings were loaded, when the
    // start-up reached its language step. Files the profile names are left alone.
    void readInstalledWordFiles(const QString& folder);

protected:
    Prompter& prompter() { return m_prompter; }

private:
    void reportFailure(const Error& error);

    SettingsStore& m_store;
    CADODatabase& m_database;
    Prompter& m_prompter;
};

#pragma once

#include <QString>

#include <optional>

// Version texts of one file, as the version service makes them: build date
// ("%b %Y"), version (" - Rel. %d.%d - "), product line (name + version + date)
// and the copyright string. Texts the source has not are empty.
struct VersionTexts
{
    QString date;
    QString version;
    QString productLine;
    QString copyright;
};

// What start-up asks of the parts of the program that settings reading does not
// own: the product catalogue, the logo, the language pack, the word files, the
// language ids and the version information. The application fills them in; each
// default does nothing, so that start-up runs with whatever is built.
class StartupServices
{
public:
    virtual ~StartupServices() = default;

    // Fills the product catalogue from table Geotessili of the open database.
    virtual void loadCatalogueFromDatabase() {}
    // Loads the logo picture of the drawings; the file exists.
    virtual void loadLogo(const QString& /*file*/) {}
    // Makes the language pack the source of dialogs, menus and strings; false
    // when it cannot be loaded. The file exists.
    virtual bool loadLanguagePack(const QString& /*file*/) { return false; }
    // Version texts of the program itself, of the loaded language pack and of
    // another file (the calculation program); nothing when there are none.
    virtual std::optional<VersionTexts> programVersion() { return std::nullopt; }
    virtual std::optional<VersionTexts> languagePackVersion() { return std::nullopt; }
    virtual std::optional<VersionTexts> fileVersion(const QString& /*file*/)
    {
        return std::nullopt;
    }
    // Reads the word files; each is called only when its file exists.
    virtual void readWordFile() {}
    virtual void readOstrelWordFile() {}
    virtual void readAashtoWordFile() {}
    // Looks up g_LanguageId and g_ReportLanguageId in the standards database.
    virtual void loadLanguageIds() {}
};

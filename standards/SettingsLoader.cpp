/*
 * Reads the program's start-up settings into the globals of Settings.h and drives the loading that
 * depends on them. LoadSettings() runs fixed steps: user values, profile paths, and the database
 * connection built from them. Then come language and report paths, all-users values, path
 * resolution, the database version, logo, language pack and word files, the last through
 * StartupServices. Profile values come from the user scope of the SettingsStore. A database file
 * that exists but whose version table cannot be opened ends the sequence early.
 */
#include "standards/SettingsLoader.h"

#include "standards/CADODatabase.h"
#include "standards/Settings.h"
#include "standards/StartupServices.h"
#include "standards/tables/TVersion.h"
#include "platform/ProgramPath.h"
#include "platform/Prompter.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {

using Scope = SettingsStore::Scope;

// The byte limit of a registry string read, terminator included (UTF-16).
constexpr qsizetype kRegistryStringLimitBytes = 259;

bool isFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

const QString SettingsLoader::kOpenFailedText = QStringLiteral("Error opening access database!");
const QString SettingsLoader::kVersionTableMissingText = QStringLiteral("Database not found");

// Returns 1 and fills buffer, or 0 with buffer emptied when the value is missing or too long. The
// length counts UTF-16 units plus a terminator at two bytes each: 128 characters give (128 + 1) *
// 2 = 258 bytes and pass, while 129 give 260 and fail.
int ReadRegistryString(const SettingsStore& store, SettingsStore::Scope scope,
                       const QString& keyPath, const QString& valueName, QString& buffer)
{
    buffer.clear();
    const std::optional<QString> value =
        store.readString(scope, registryKeyToGroup(keyPath), valueName);
    if (!value || (value->size() + 1) * 2 > kRegistryStringLimitBytes)
        return 0;
    buffer = *value;
    return 1;
}

SettingsLoader::SettingsLoader(SettingsStore& store, Prompter& prompter, StartupServices& services,
                               CADODatabase& database)
    : m_store(store), m_prompter(prompter), m_services(services), m_database(database)
{
}

QString SettingsLoader::profileString(const QString& section, const QString& entry,
                                      const QString& fallback) const
{
    return m_store.readString(Scope::User, profileSectionToGroup(section), entry)
        .value_or(fallback);
}

void SettingsLoader::LoadSettings(int& unitSystem, int& wizard)
{
    readUserValues(unitSystem, wizard);
    readProfilePaths();
    // Must follow readProfilePaths(), which sets the database path and password that the
    // connection string is built from.
    openDatabase();
    readLanguageAndReportPaths();
    readAllUsersValues();
    // readProfilePaths() already read the help path; it is replaced here only by a non-empty
    // value.
    const QString help = profileString(QStringLiteral("Gravolux\\Help"), QStringLiteral("Path"));
    if (!help.isEmpty())
        g_HelpPath = help;
    g_SolverPath = resolveSolverPath(g_SolverPath);
    // A database file that is there but unreadable stops the rest of the start-up
    // reading: the catalogue, logo, language pack and words stay unloaded.
    if (isFile(g_DatabasePath) && !readDatabaseVersion())
        return;
    if (isFile(g_LogoFile))
        m_services.loadLogo(g_LogoFile);
    // A template path that is not an existing file is emptied, so later code need only test for
    // empty.
    if (!isFile(g_ReportFile))
        g_ReportFile.clear();
    loadLanguageMaterial();
}

void SettingsLoader::readLanguageAndReportPaths()
{
    const QString language = QStringLiteral("Gravolux\\Language");
    g_LogoFile = profileString(QStringLiteral("Gravolux\\Logo"), QStringLiteral("Path"));
    g_LanguageLibrary = profileString(language, QStringLiteral("Path"));
    const QString face = profileString(language, QStringLiteral("FaceName"));
    if (!face.isEmpty())
        g_FontFace = face;
    const QString settings = QStringLiteral("Gravolux\\Settings");
    g_LanguageName = profileString(settings, QStringLiteral("Language"));
    g_ReportFile = profileString(settings, QStringLiteral("Report"));
    g_WordsFile = profileString(settings, QStringLiteral("Words"));
    g_OstrelReportFile = profileString(settings, QStringLiteral("OstrelReport"));
    g_OstrelWordsFile = profileString(settings, QStringLiteral("OstrelWords"));
    g_AashtoReportFile = profileString(settings, QStringLiteral("AashtoReport"));
    g_AashtoWordsFile = profileString(settings, QStringLiteral("AashtoWords"));
}

void SettingsLoader::readUserValues(int& unitSystem, int& wizard)
{
    const QString settings = registryKeyToGroup(g_SettingsKey);
    // Units and Wizard keep the caller's values when the setting is absent.
    if (const std::optional<qint32> units =
            m_store.readDWord(Scope::User, settings, QStringLiteral("Units")))
        unitSystem = *units;
    if (const std::optional<qint32> w =
            m_store.readDWord(Scope::User, settings, QStringLiteral("Wizard")))
        wizard = *w;
    // Writes the current character set back into the user's language key on every start.
    m_store.writeDWord(Scope::User, registryKeyToGroup(g_LanguageKey), QStringLiteral("CharSet"),
                       g_CharSet);
}

// The calculation program is started by an absolute path, resolved once here:
// from the current folder, else (a relative path) from the program's folder;
// empty when it is in neither.
QString SettingsLoader::resolveSolverPath(const QString& setting) const
{
    const QString fromCurrent = AbsoluteProgramPath(setting, QDir::currentPath());
    if (isFile(fromCurrent))
        return fromCurrent;
    // Backslashes become slashes only to test whether the setting is absolute; the original text
    // is passed on. An absolute path, an empty setting or an unknown program folder gets no second
    // try. For "bin\solver", the file is looked for under the program folder.
    QString normalised = setting.trimmed();
    normalised.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (m_programFolder.isEmpty() || normalised.isEmpty() || QDir::isAbsolutePath(normalised))
        return {};
    const QString fromProgram = AbsoluteProgramPath(setting, m_programFolder);
    return isFile(fromProgram) ? fromProgram : QString();
}

void SettingsLoader::readProfilePaths()
{
    g_HelpPath = profileString(QStringLiteral("Gravolux\\Help"), QStringLiteral("Path"));
    g_SolverPath = profileString(QStringLiteral("Gravolux\\Program"), QStringLiteral("Path"),
                                 g_DefaultSolverPath);
    const QString database = QStringLiteral("Gravolux\\Database");
    // A missing database path falls back to m_defaultDatabasePath, and a missing solver path to
    // g_DefaultSolverPath.
    g_DatabasePath = profileString(database, QStringLiteral("Path"), m_defaultDatabasePath);
    g_DatabasePassword = profileString(database, QStringLiteral("Password"));
}

void SettingsLoader::openDatabase()
{
    g_ConnectionString = CADODatabase::BuildConnectionString(g_DatabasePath, g_DatabasePassword);
    m_database.SetRecordErrors(true);
    // A failed open is reported to the user, but start-up goes on. LoadSettings() stops only
    // later, when the version table cannot be opened.
    if (!m_database.Open(g_ConnectionString))
        m_prompter.messageText(kOpenFailedText, QString(), Prompter::Icon::Error,
                               Prompter::Buttons::Ok);
}

void SettingsLoader::readAllUsersValues()
{
    // Each read empties its global first, so a missing or over-long all-users value leaves it
    // empty.
    ReadRegistryString(m_store, Scope::AllUsers, g_SettingsKey, QStringLiteral("AASHTO"),
                       g_AashtoWorkbook);
    ReadRegistryString(m_store, Scope::AllUsers, g_SettingsKey, QStringLiteral("OSTREL"),
                       g_OstrelWorkbook);
    ReadRegistryString(m_store, Scope::AllUsers, g_SettingsKey, QStringLiteral("BMP"),
                       g_PictureFolder);
}

bool SettingsLoader::readDatabaseVersion()
{
    TVersion version(m_database);
    if (!version.OpenDefault(CADORecordset::openUnknown)) {
        m_prompter.messageText(kVersionTableMissingText, QString(), Prompter::Icon::None,
                               Prompter::Buttons::Ok);
        return false;
    }
    // Only the first row is read. An empty table keeps texts 6 and 7 as they were but still counts
    // as success.
    if (!version.IsEof()) {
        version.GetFieldValue(QStringLiteral("ProductVersion"), g_VersionStrings[7]);
        QDateTime date;
        if (version.GetFieldValue(QStringLiteral("FileVersion"), date) && date.isValid())
            g_VersionStrings[6] =
                QStringLiteral(" - ") + QLocale::c().toString(date, QStringLiteral("MMM yyyy"));
    }
    version.Close();
    // The catalogue is loaded from the database only once its version table has opened.
    m_services.loadCatalogueFromDatabase();
    return true;
}

void SettingsLoader::loadLanguageMaterial()
{
    if (const std::optional<VersionTexts> own = m_services.programVersion()) {
        readVersions(0, 1, *own);
        g_VersionStrings[8] = own->productLine;
        g_VersionStrings[9] = own->copyright;
    }
    // The pack's version texts are read only if the file exists and loading it succeeded.
    if (isFile(g_LanguageLibrary) && m_services.loadLanguagePack(g_LanguageLibrary)) {
        if (const std::optional<VersionTexts> pack = m_services.languagePackVersion())
            readVersions(4, 5, *pack);
    }
    if (isFile(g_WordsFile))
        m_services.readWordFile();
    if (isFile(g_OstrelWordsFile))
        m_services.readOstrelWordFile();
    if (isFile(g_AashtoWordsFile))
        m_services.readAashtoWordFile();
    m_services.loadLanguageIds();
    // g_SolverPath is already resolved here and is empty when no program file was found, so the
    // test skips the version lookup.
    if (!g_SolverPath.isEmpty()) {
        if (const std::optional<VersionTexts> solver = m_services.fileVersion(g_SolverPath))
            readVersions(2, 3, *solver);
    }
}

// Both indices must lie in 0..9, the size of g_VersionStrings.
void SettingsLoader::readVersions(int dateIndex, int versionIndex, const VersionTexts& texts)
{
    g_VersionStrings[size_t(dateIndex)] = texts.date;
    g_VersionStrings[size_t(versionIndex)] = texts.version;
}

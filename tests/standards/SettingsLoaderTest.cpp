/*
 * Tests SettingsLoader::LoadSettings against an in-memory settings store, a scripted prompter and
 * a recording fake of StartupServices. The tests check which globals get filled, which messages
 * are shown and the order of the service calls. Each test starts and ends with
 * ResetSettingsGlobals, so globals left by one test cannot satisfy another. Files the settings
 * point to are written into the test output folder, so the loader's existence checks see real
 * files. The database cases use the database at STANDARDS_DB_PATH, a missing path, a file of
 * repeated bytes that is not a database, and an SQLite file without a version table.
 */
#include "standards/SettingsLoader.h"
#include "standards/CADODatabase.h"
#include "standards/MemorySettingsStore.h"
#include "standards/Settings.h"
#include "standards/StartupServices.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestFiles.h"

#include <QDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/support/QtPrinters.h"

namespace {

using Scope = SettingsStore::Scope;

// Records which services start-up called, in order, and answers with versions.
class RecordingServices : public StartupServices
{
public:
    // Holds the name of each service call in the order it happened. Tests compare the whole list
    // to pin the order, or use contains to see whether one step ran at all.
    QStringList calls;
    // Lets a test make loadLanguagePack fail. MissingFilesAreEmptiedOrSkippedQuietly sets it to
    // false and then expects no "pack version" call, so the pack's version is only asked for after
    // the pack has loaded.
    bool packLoads = true;

    void loadCatalogueFromDatabase() override { calls << QStringLiteral("catalogue"); }
    void loadLogo(const QString&) override { calls << QStringLiteral("logo"); }
    bool loadLanguagePack(const QString&) override
    {
        calls << QStringLiteral("pack");
        return packLoads;
    }
    std::optional<VersionTexts> programVersion() override
    {
        calls << QStringLiteral("program version");
        // These four texts are expected in g_VersionStrings slots 0, 1, 8 and 9. Slot 6 is built
        // from the first text with " - " put in front of it.
        return VersionTexts{QStringLiteral("Dec 2026"), QStringLiteral(" - Rel. 1.0 - "),
                            QStringLiteral("Gravolux - Rel. 1.0 - Dec 2026"),
                            QStringLiteral("(c) Tolvenhart")};
    }
    std::optional<VersionTexts> languagePackVersion() override
    {
        calls << QStringLiteral("pack version");
        // The pack's first two texts are expected in g_VersionStrings slots 4 and 5. The empty
        // last two texts leave no trace in the expected array.
        return VersionTexts{QStringLiteral("Nov 2026"), QStringLiteral(" - Rel. 1.1 - "), {}, {}};
    }
    std::optional<VersionTexts> fileVersion(const QString&) override
    {
        calls << QStringLiteral("solver version");
        // The calculation program's first two texts are expected in g_VersionStrings slots 2 and
        // 3.
        return VersionTexts{QStringLiteral("Oct 2026"), QStringLiteral(" - Rel. 2.0 - "), {}, {}};
    }
    void readWordFile() override { calls << QStringLiteral("words"); }
    void readOstrelWordFile() override { calls << QStringLiteral("ostrel words"); }
    void readAashtoWordFile() override { calls << QStringLiteral("aashto words"); }
    void loadLanguageIds() override { calls << QStringLiteral("language ids"); }
};

class SettingsLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetSettingsGlobals();
        // Every path the tests write lives under this folder, so file() and configureAll build on
        // it.
        m_dir = testfiles::outputDir();
    }
    void TearDown() override { ResetSettingsGlobals(); }

    // Writes the bytes (by default one byte) so the loader finds an existing file. EXPECT_TRUE
    // reports a failed write but still returns the path, so the test goes on and fails later on
    // the missing file.
    QString file(const char* name, const QByteArray& bytes = "x")
    {
        const QString path = m_dir + QLatin1Char('/') + QString::fromLatin1(name);
        EXPECT_TRUE(testfiles::writeAll(path, bytes));
        return path;
    }
    // Profile-style section names go through profileSectionToGroup before storing; for example
    // "Gravolux\\Help" becomes the group "Help", as SettingsStoreTest checks.
    void setProfile(const char* section, const char* entry, const QString& value)
    {
        m_store.set(Scope::User, profileSectionToGroup(QString::fromLatin1(section)),
                    QString::fromLatin1(entry), value);
    }
    // Every setting pointing at an existing file, the database as given.
    void configureAll(const QString& database)
    {
        // Units is stored as text, and the loader reads it as a DWord, so "-1" reaches m_units as
        // -1.
        m_store.set(Scope::User, QStringLiteral("Settings"), QStringLiteral("Units"), "-1");
        m_store.set(Scope::User, QStringLiteral("Settings"), QStringLiteral("Wizard"), "1");
        setProfile("Gravolux\\Help", "Path", QStringLiteral("/help/gravolux.html"));
        setProfile("Gravolux\\Program", "Path", file("Gravolux.ovl"));
        setProfile("Gravolux\\Database", "Path", database);
        setProfile("Gravolux\\Database", "Password", QStringLiteral("Secret99"));
        setProfile("Gravolux\\Logo", "Path", file("logo.emf"));
        setProfile("Gravolux\\Language", "Path", file("English.rcc"));
        setProfile("Gravolux\\Language", "FaceName", QStringLiteral("DejaVu Sans"));
        setProfile("Gravolux\\Settings", "Language", QStringLiteral("English"));
        setProfile("Gravolux\\Settings", "Report", file("report.rtf"));
        setProfile("Gravolux\\Settings", "Words", file("words.txt"));
        // This setting points at a file that is never written. EverySettingReachesItsGlobal
        // expects "words" and "aashto words" calls but none for this file.
        setProfile("Gravolux\\Settings", "OstrelWords", m_dir + QStringLiteral("/missing.txt"));
        setProfile("Gravolux\\Settings", "AashtoWords", file("aashto.txt"));
        // The all-users scope supplies the workbook and picture paths.
        // DatabaseFailuresAreReportedAndStartUpGoesOn shows the picture folder is read before the
        // database is opened.
        m_store.set(Scope::AllUsers, QStringLiteral("Settings"), QStringLiteral("AASHTO"),
                    QStringLiteral("/opt/aashto.xls"));
        m_store.set(Scope::AllUsers, QStringLiteral("Settings"), QStringLiteral("BMP"),
                    QStringLiteral("/opt/pictures"));
    }
    // A new loader is built on every call, over the same store, prompter, services and database.
    // An empty folder is passed when the test gives none.
    void load(const QString& programFolder = QString())
    {
        SettingsLoader loader(m_store, m_prompter, m_services, m_db);
        loader.setProgramFolder(programFolder);
        loader.LoadSettings(m_units, m_wizard);
    }
    // Collects only the texts of the prompts; tests that care about the icon check the call
    // directly.
    QStringList messages() const
    {
        QStringList texts;
        for (const ScriptedPrompter::Call& call : m_prompter.calls())
            texts << call.text;
        return texts;
    }

    QString m_dir;
    MemorySettingsStore m_store;
    ScriptedPrompter m_prompter;
    RecordingServices m_services;
    CADODatabase m_db{false};
    // Start values that FirstStartWithoutSettings expects to come back unchanged when the store
    // holds no Units or Wizard entry.
    int m_units = 1;
    int m_wizard = 0;
};

TEST_F(SettingsLoaderTest, FirstStartWithoutSettings)
{
    // With an empty store there is no database path, so opening fails with an error prompt. Only
    // the program version and language ids are asked for, and CharSet is written back as "0".
    load();
    EXPECT_EQ(m_units, 1);
    EXPECT_EQ(m_wizard, 0);
    EXPECT_TRUE(g_SolverPath.isEmpty()) << "./Gravolux.ovl is not in the test's folder";
    EXPECT_EQ(g_FontFace, QStringLiteral("Tahoma"));
    EXPECT_TRUE(g_PictureFolder.isEmpty());
    EXPECT_EQ(messages(), QStringList(SettingsLoader::kOpenFailedText));
    EXPECT_EQ(m_prompter.calls().front().icon, Prompter::Icon::Error);
    EXPECT_EQ(m_services.calls,
              QStringList({QStringLiteral("program version"), QStringLiteral("language ids")}));
    EXPECT_EQ(
        m_store.readString(Scope::User, QStringLiteral("Language"), QStringLiteral("CharSet")),
        QStringLiteral("0"));
}

TEST_F(SettingsLoaderTest, TheDatabaseBesideTheProgramServesWhenNoneIsSet)
{
    SettingsLoader loader(m_store, m_prompter, m_services, m_db);
    // The default path is used only while no Database Path setting exists; the second half of this
    // test shows a set path overrides it.
    loader.setDefaultDatabasePath(QStringLiteral(STANDARDS_DB_PATH));
    loader.LoadSettings(m_units, m_wizard);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(m_db.IsOpen());
    // Slot 7 holds a value that none of the fake services supply, so it comes from the opened
    // database.
    EXPECT_EQ(g_VersionStrings[7], QStringLiteral("1.0.0"));

    // A path in the settings wins, even one that does not exist.
    ResetSettingsGlobals();
    setProfile("Gravolux\\Database", "Path", m_dir + QStringLiteral("/elsewhere.sqlite"));
    loader.LoadSettings(m_units, m_wizard);
    EXPECT_EQ(messages(), QStringList(SettingsLoader::kOpenFailedText));
}

TEST_F(SettingsLoaderTest, EverySettingReachesItsGlobal)
{
    configureAll(QStringLiteral(STANDARDS_DB_PATH));
    load();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(m_units, -1);
    EXPECT_EQ(m_wizard, 1);
    EXPECT_TRUE(m_db.IsOpen());
    EXPECT_EQ(g_SolverPath, m_dir + QStringLiteral("/Gravolux.ovl"));
    EXPECT_EQ(g_DatabasePath, QStringLiteral(STANDARDS_DB_PATH));
    EXPECT_EQ(g_FontFace, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(g_LanguageName, QStringLiteral("English"));
    EXPECT_EQ(g_ReportFile, m_dir + QStringLiteral("/report.rtf"));
    EXPECT_EQ(g_HelpPath, QStringLiteral("/help/gravolux.html"));
    EXPECT_EQ(g_AashtoWorkbook, QStringLiteral("/opt/aashto.xls"));
    EXPECT_TRUE(g_OstrelWorkbook.isEmpty());
    EXPECT_EQ(g_PictureFolder, QStringLiteral("/opt/pictures"));
    // The catalogue and logo load right after the database opens and before the program version.
    // The language pack and its version come before the word files. The calculation program's
    // version comes last.
    EXPECT_EQ(m_services.calls,
              QStringList({QStringLiteral("catalogue"), QStringLiteral("logo"),
                           QStringLiteral("program version"), QStringLiteral("pack"),
                           QStringLiteral("pack version"), QStringLiteral("words"),
                           QStringLiteral("aashto words"), QStringLiteral("language ids"),
                           QStringLiteral("solver version")}));
    // Slot layout: program version 0 and 1, calculation program 2 and 3, language pack 4 and 5, a
    // program-derived text 6, database 7, and the program's remaining two texts 8 and 9.
    const std::array<QString, 10> expected = {QStringLiteral("Dec 2026"),
                                              QStringLiteral(" - Rel. 1.0 - "),
                                              QStringLiteral("Oct 2026"),
                                              QStringLiteral(" - Rel. 2.0 - "),
                                              QStringLiteral("Nov 2026"),
                                              QStringLiteral(" - Rel. 1.1 - "),
                                              QStringLiteral(" - Dec 2026"),
                                              QStringLiteral("1.0.0"),
                                              QStringLiteral("Gravolux - Rel. 1.0 - Dec 2026"),
                                              QStringLiteral("(c) Tolvenhart")};
    EXPECT_EQ(g_VersionStrings, expected);
}

// The calculation program is held by an absolute path: the setting's relative
// path from the current folder, else from the folder of the installed programs.
TEST_F(SettingsLoaderTest, CalculationProgramIsFoundBesideTheProgram)
{
    configureAll(QStringLiteral(STANDARDS_DB_PATH));
    const QString bin = m_dir + QStringLiteral("/bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(testfiles::writeAll(bin + QStringLiteral("/Gravolux.ovl"), "x"));
    // A relative path written with a backslash. No such file exists in the current folder, so the
    // loader must resolve it against the program folder passed to load.
    setProfile("Gravolux\\Program", "Path", QStringLiteral(".\\Gravolux.ovl"));
    load(bin);
    EXPECT_EQ(g_SolverPath, bin + QStringLiteral("/Gravolux.ovl"));
}

TEST_F(SettingsLoaderTest, MissingFilesAreEmptiedOrSkippedQuietly)
{
    configureAll(QStringLiteral(STANDARDS_DB_PATH));
    setProfile("Gravolux\\Program", "Path", m_dir + QStringLiteral("/none.ovl"));
    setProfile("Gravolux\\Settings", "Report", m_dir + QStringLiteral("/none.rtf"));
    // An empty face name falls back to the default font that FirstStartWithoutSettings also
    // expects.
    setProfile("Gravolux\\Language", "FaceName", QString());
    m_services.packLoads = false;
    load();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(g_SolverPath.isEmpty());
    EXPECT_TRUE(g_ReportFile.isEmpty());
    EXPECT_EQ(g_FontFace, QStringLiteral("Tahoma"));
    EXPECT_FALSE(m_services.calls.contains(QStringLiteral("pack version")));
    EXPECT_FALSE(m_services.calls.contains(QStringLiteral("solver version")));
    // Slot 4 stays empty because the pack version is never asked for after the pack fails to load.
    EXPECT_TRUE(g_VersionStrings[4].isEmpty());
}

// A database that cannot be opened is reported and start-up goes on; one that is
// there but has no readable version table also stops the rest of the reading.
TEST_F(SettingsLoaderTest, DatabaseFailuresAreReportedAndStartUpGoesOn)
{
    const QString noVersion = m_dir + QStringLiteral("/noversion.sqlite");
    sqlite3* db = nullptr;
    // Builds a real SQLite file holding one unrelated table, so the database opens but has no
    // version table.
    ASSERT_EQ(sqlite3_open(noVersion.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE Lingua (x INTEGER)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    // Each case gives the expected prompt texts. restLoaded says whether the pack, the word files
    // and the language ids still load.
    const struct
    {
        QString database;
        QStringList messages;
        bool restLoaded;
    } cases[] = {
        {m_dir + QStringLiteral("/missing.sqlite"), {SettingsLoader::kOpenFailedText}, true},
        {file("damaged.sqlite", QByteArray(2048, '\x5a')),
         {SettingsLoader::kOpenFailedText, SettingsLoader::kVersionTableMissingText},
         false},
        {noVersion, {SettingsLoader::kVersionTableMissingText}, false},
    };
    for (const auto& c : cases) {
        // Globals, prompts and the call log are cleared so cases don't mix. The store is not
        // cleared, but configureAll rewrites every entry, and m_db carries over between cases.
        ResetSettingsGlobals();
        m_prompter.clear();
        m_services.calls.clear();
        configureAll(c.database);
        load();
        EXPECT_EQ(messages(), c.messages) << c.database.toStdString();
        // The catalogue never loads in any failure case, whether opening or the version check
        // failed.
        EXPECT_FALSE(m_services.calls.contains(QStringLiteral("catalogue")));
        EXPECT_EQ(m_services.calls.contains(QStringLiteral("pack")), c.restLoaded);
        EXPECT_EQ(m_services.calls.contains(QStringLiteral("words")), c.restLoaded);
        EXPECT_EQ(m_services.calls.contains(QStringLiteral("language ids")), c.restLoaded);
        // The settings read before the database stay.
        EXPECT_EQ(g_PictureFolder, QStringLiteral("/opt/pictures"));
        // The stored password must appear in neither the database's last error nor its connection
        // string.
        EXPECT_FALSE(m_db.GetLastErrorString().contains(QStringLiteral("Secret99")));
        EXPECT_FALSE(m_db.GetConnectionString().contains(QStringLiteral("Secret99")));
    }
}

} // namespace

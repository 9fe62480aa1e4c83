#include "standards/EngineStartupServices.h"
#include "standards/CADODatabase.h"
#include "standards/MemorySettingsStore.h"
#include "standards/ProductCatalogue.h"
#include "standards/Settings.h"
#include "standards/SettingsLoader.h"
#include "standards/VersionBlock.h"
#include "standards/WordFiles.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

using Scope = SettingsStore::Scope;

// Start-up with the shipped standards database and word files: the services
// fill the catalogue, the words, the language ids and the version texts.
TEST(EngineStartupServices, StartUpWithTheShippedMaterial)
{
    ResetSettingsGlobals();
    g_ProductCatalogue.clear();
    const QString dir = testfiles::outputDir();
    const QString solver = dir + "/Gravolux.ovl";
    ASSERT_TRUE(testfiles::writeAll(
        solver, QByteArray("\x7f"
                           "ELF code ") +
                    VersionBlock::kMarker +
                    "{\"FileVersion\": \"2026.11.30.8\", \"ProductVersion\": \"1.2.0.0\"}" +
                    QByteArray(1, '\0')));

    MemorySettingsStore store;
    const QString words = QStringLiteral(GRAVOLUX_WORDS_DIR "/");
    store.set(Scope::User, "Database", "Path", STANDARDS_DB_PATH);
    store.set(Scope::User, "Program", "Path", solver);
    store.set(Scope::User, "Settings", "Language", "English");
    store.set(Scope::User, "Language", "Language", "English");
    store.set(Scope::User, "Settings", "Words", words + "Words_English.txt");
    store.set(Scope::User, "Settings", "OstrelWords", words + "OstrelWords_English.txt");
    store.set(Scope::User, "Settings", "AashtoWords", words + "AashtoWords_English.txt");

    ScriptedPrompter prompter;
    CADODatabase database;
    EngineStartupServices services(store, database, prompter);
    SettingsLoader loader(store, prompter, services, database);
    int units = 1;
    int wizard = 0;
    loader.LoadSettings(units, wizard);

    EXPECT_TRUE(prompter.calls().empty());
    EXPECT_FALSE(g_ProductCatalogue.isEmpty());
    EXPECT_EQ(g_CatalogueSource, STANDARDS_DB_PATH);
    EXPECT_EQ(g_Words.word(1), "Section data");
    EXPECT_EQ(g_Words.word(13), "Stability analysis\nof earth-retaining structures");
    EXPECT_EQ(g_OstrelWords.word(13), "Metallic strips");
    EXPECT_EQ(g_AashtoWords.word(29), "Service limit state");
    EXPECT_EQ(g_ReportLanguageId, 1);
    EXPECT_EQ(g_LanguageId, 1);
    EXPECT_FALSE(g_VersionStrings[0].isEmpty());
    EXPECT_TRUE(g_VersionStrings[8].startsWith("Gravolux - Rel. "))
        << g_VersionStrings[8].toStdString();
    EXPECT_EQ(g_VersionStrings[2], "Nov 2026");
    EXPECT_EQ(g_VersionStrings[3], " - Rel. 1.2 - ");

    database.Close();
    ResetSettingsGlobals();
    g_ProductCatalogue.clear();
}

TEST(EngineStartupServices, InstalledWordFilesForAProfileThatNamesNone)
{
    ResetSettingsGlobals();
    g_Words.clear();
    g_OstrelWords.clear();
    g_AashtoWords.clear();
    const QString named = testfiles::outputDir() + "/named.txt";
    ASSERT_TRUE(testfiles::writeAll(named, QByteArray("\xFF\xFEN\0a\0m\0e\0d\0\n\0", 14)));
    g_OstrelWordsFile = named;

    MemorySettingsStore store;
    ScriptedPrompter prompter;
    CADODatabase database;
    EngineStartupServices services(store, database, prompter);
    services.readOstrelWordFile();
    services.readInstalledWordFiles(QStringLiteral(GRAVOLUX_WORDS_DIR));

    EXPECT_TRUE(g_WordsFile.endsWith("/Words_English.txt"));
    EXPECT_EQ(g_Words.word(1), "Section data");
    EXPECT_EQ(g_OstrelWordsFile, named);
    EXPECT_EQ(g_OstrelWords.word(1), "Named");
    EXPECT_EQ(g_AashtoWords.word(1), "Save the workbook");
    EXPECT_TRUE(prompter.calls().empty());

    // A folder without the files changes nothing.
    ResetSettingsGlobals();
    services.readInstalledWordFiles(testfiles::outputDir());
    EXPECT_TRUE(g_WordsFile.isEmpty());
    ResetSettingsGlobals();
}

TEST(EngineStartupServices, PackBlockTexts)
{
    const auto texts = EngineStartupServices::blockVersion(
        R"({"FileVersion": "2014.3.17.10", "ProductVersion": "4.2.0.0", "ProductName": "Pack",
            "LegalCopyright": "Copyright © Tolvenhart"})");
    ASSERT_TRUE(texts.has_value());
    EXPECT_EQ(texts->date, "Mar 2014");
    EXPECT_EQ(texts->version, " - Rel. 4.2 - ");
    EXPECT_EQ(texts->productLine, "Pack - Rel. 4.2 - Mar 2014");
    EXPECT_EQ(texts->copyright, QString::fromUtf8("Copyright © Tolvenhart"));
    EXPECT_FALSE(EngineStartupServices::blockVersion(R"({"FileVersion": "2014.13.1.0"})"));
}

} // namespace

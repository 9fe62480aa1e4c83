/*
 * Drives SettingsAppServices over an in-memory settings store and a scripted prompter, checking
 * what it writes under the Settings group, which language pack loadSettings installs, how recent
 * files and shared texts pass through globals, and the choice of English reports. The services
 * work through globals such as g_ReportFile, g_Words and g_VersionStrings, so each test runs
 * between resets of them. The last test uses file-backed stores in the test output folder, read
 * together with the settings file installed beside the program.
 */
#include "app/SettingsAppServices.h"

#include "standards/CADODatabase.h"
#include "standards/MemorySettingsStore.h"
#include "standards/QSettingsStore.h"
#include "standards/WordFiles.h"
#include "standards/ProductCatalogue.h"
#include "app/ProgramStartupServices.h"
#include "standards/Settings.h"
#include "platform/LanguagePack.h"

#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestFiles.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {
using Scope = SettingsStore::Scope;
}

class SettingsAppServicesTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetSettingsGlobals(); }
    // Besides the globals, the language pack a test loaded is uninstalled, so
    // LanguagePack::current() starts empty in the next test.
    void TearDown() override
    {
        LanguagePack::uninstall();
        ResetSettingsGlobals();
    }

    MemorySettingsStore store;
    ScriptedPrompter prompter;
    CADODatabase database;
    // Members are constructed in declaration order, so store, database and prompter exist before
    // startup, and startup before services.
    ProgramStartupServices startup{store, database, prompter};
    SettingsAppServices services{store, prompter, startup, database};
};

TEST_F(SettingsAppServicesTest, AFreshProfileGetsTheValuesItIsGiven)
{
    EXPECT_FALSE(services.hasSettingsGroup());
    EXPECT_FALSE(services.readSetting(QStringLiteral("Cx")).has_value());
    for (const char* name : {"Units", "Wizard", "Cx", "Cy"})
        services.writeSetting(QString::fromLatin1(name), -1);
    EXPECT_TRUE(services.hasSettingsGroup());
    EXPECT_EQ(services.readSetting(QStringLiteral("Units")), -1);
    // Values go to the user scope of the Settings group as text, -1 as "-1".
    EXPECT_EQ(store.readString(Scope::User, QStringLiteral("Settings"), QStringLiteral("Wizard")),
              QStringLiteral("-1"));
}

TEST_F(SettingsAppServicesTest, AProfileWithoutAPackGetsTheInstalledOne)
{
    services.setDefaultLanguagePack(QStringLiteral(ENGLISH_PACK));
    store.set(Scope::User, QStringLiteral("Settings"), QStringLiteral("Units"), "2");
    int units = 1, wizard = 0;
    // With no pack path in the profile, the default pack set above is loaded, and Units is read
    // from the store over the 1 passed in.
    services.loadSettings(units, wizard);
    EXPECT_EQ(units, 2);
    ASSERT_TRUE(LanguagePack::current());
    EXPECT_EQ(LanguagePack::text(128), QStringLiteral("Gravolux"));
    EXPECT_FALSE(g_LanguageLibrary.isEmpty());
    // The pack's version block gives its date and release texts.
    EXPECT_TRUE(g_VersionStrings[4].contains(QRegularExpression("^[A-Z][a-z]{2} 20[0-9]{2}$")))
        << qPrintable(g_VersionStrings[4]);
    EXPECT_EQ(g_VersionStrings[5], QStringLiteral(" - Rel. 1.0 - "));
}

TEST_F(SettingsAppServicesTest, ANamedPackIsNeverReplaced)
{
    services.setDefaultLanguagePack(QStringLiteral(ENGLISH_PACK));
    // A pack path in the Language group naming a missing file leaves no pack loaded; the default
    // is not used instead.
    store.set(Scope::User, QStringLiteral("Language"), QStringLiteral("Path"),
              testfiles::outputDir() + QStringLiteral("/Missing.rcc"));
    int units = 1, wizard = 0;
    services.loadSettings(units, wizard);
    EXPECT_FALSE(LanguagePack::current());
}

TEST_F(SettingsAppServicesTest, AStartUpStoppedByTheDatabaseLoadsNoPack)
{
    // A database file without the version table ends the settings step early.
    const QString db = testfiles::outputDir() + QStringLiteral("/empty.sqlite");
    ASSERT_TRUE(testfiles::writeAll(db, QByteArray()));
    services.setDefaultDatabasePath(db);
    services.setDefaultLanguagePack(QStringLiteral(ENGLISH_PACK));
    int units = 1, wizard = 0;
    // The database check stops the settings step before the language step: no pack is loaded and
    // the prompter gets at least one call.
    services.loadSettings(units, wizard);
    EXPECT_FALSE(startup.reachedLanguageStep());
    EXPECT_FALSE(LanguagePack::current());
    EXPECT_FALSE(prompter.calls().empty());
}

TEST_F(SettingsAppServicesTest, RecentFilesAndSharedTextsGoThroughTheGlobals)
{
    // Only the first four of five are kept, and a later call replaces the list instead of adding
    // to it.
    services.setRecentFiles({"/p/a.grx", "/p/b.grx", "/p/c.grx", "/p/d.grx", "/p/e.grx"});
    EXPECT_EQ(services.recentFiles(),
              (QStringList{"/p/a.grx", "/p/b.grx", "/p/c.grx", "/p/d.grx"}));
    services.setRecentFiles({"/p/z.grx"});
    EXPECT_EQ(services.recentFiles(), (QStringList{"/p/z.grx"}));

    // Written after the services were built, these globals are still what the getters below
    // return.
    g_CatalogueSource = QStringLiteral("/data/products.rnf");
    g_VersionStrings[8] = QStringLiteral("Gravolux 1.0");
    services.setHideExportCommand(0);
    g_ProductCatalogue.clear();
    services.freeCatalogue();
    EXPECT_EQ(g_ProductCatalogue.size(), 0);
    EXPECT_EQ(services.catalogueSource(), QStringLiteral("/data/products.rnf"));
    EXPECT_EQ(services.versionStrings().size(), 10);
    EXPECT_EQ(services.versionStrings()[8], QStringLiteral("Gravolux 1.0"));
    EXPECT_EQ(g_HideExportCommand, 0);
}

TEST_F(SettingsAppServicesTest, TheInstallationAsShippedOffersEnglishReports)
{
    // The settings as the program reads them: the user's own, a system without
    // any, and the file installed beside the program.
    const QString dir = testfiles::outputDir();
    const QString user = dir + QStringLiteral("/user.ini");
    const QString installed =
        SettingsAppServices::installedAllUsersFile(QStringLiteral(GRAVOLUX_BIN_DIR));
    // Without the settings file installed beside the program nothing below applies, so the test
    // stops here.
    ASSERT_TRUE(QFileInfo(installed).isFile()) << qPrintable(installed);
    // Emptied so that the check on g_Words below shows the words were read by the choice.
    g_Words.clear();
    {
        // The block destroys this store and its services before a second store opens the same user
        // file.
        QSettingsStore shipped(user, dir + QStringLiteral("/no-system.ini"), installed);
        ProgramStartupServices programStartup{shipped, database, prompter};
        SettingsAppServices program{shipped, prompter, programStartup, database};
        ASSERT_EQ(program.reportLanguages(), QStringList{QStringLiteral("English")});
        ASSERT_TRUE(program.chooseReportLanguage(QStringLiteral("English")));
        EXPECT_EQ(program.reportLanguage(), QStringLiteral("English"));
    }
    // The template and the words of the language are there, and were read.
    EXPECT_TRUE(QFileInfo(g_ReportFile).isFile()) << qPrintable(g_ReportFile);
    EXPECT_TRUE(g_ReportFile.endsWith(QStringLiteral("Report_English.rtf")));
    EXPECT_TRUE(QFileInfo(g_WordsFile).isFile()) << qPrintable(g_WordsFile);
    EXPECT_FALSE(g_Words.word(1).isEmpty());
    EXPECT_TRUE(prompter.calls().empty());
    // The choice is the user's from now on.
    QSettingsStore again(user, dir + QStringLiteral("/no-system.ini"));
    // This store is opened without the installed file, so these values can only come from the user
    // file.
    EXPECT_EQ(again.readString(Scope::User, QStringLiteral("Settings"), QStringLiteral("Language")),
              QStringLiteral("English"));
    EXPECT_EQ(again.readString(Scope::User, QStringLiteral("Settings"), QStringLiteral("Report")),
              g_ReportFile);
    EXPECT_EQ(again.readString(Scope::User, QStringLiteral("Settings"), QStringLiteral("Words")),
              g_WordsFile);
}

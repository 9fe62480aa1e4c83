#include "app/CMainFrame.h"
#include "app/CTolvenhartApp.h"
#include "app/DStartUp.h"
#include "app/ResourceIds.h"
#include "platform/ui/QtPrompter.h"

#include "FakeAppServices.h"
#include "SplashShown.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace {

// The start-up with a scripted start dialog and a clock that moves only when
// the splash waits.
class TestApp : public CTolvenhartApp
{
public:
    TestApp(AppServices& services, std::vector<std::string>& log)
        : CTolvenhartApp(services), m_log(log)
    {
    }

    int choice = -1;
    qint64 clock = 1200; // ms since the splash appeared, when the wait begins
    int waits = 0;
    bool frameVisibleAtDialog = true;
    bool splashAtDialog = true;

protected:
    int runStartProjectDialog() override
    {
        m_log.push_back("start dialog");
        frameVisibleAtDialog = mainFrame()->isVisible();
        splashAtDialog = SplashShown();
        return choice;
    }
    qint64 splashElapsedMs() const override { return clock; }
    void splashWait(int ms) override
    {
        if (waits++ == 0)
            m_log.push_back("splash wait");
        clock += ms;
    }

private:
    std::vector<std::string>& m_log;
};

} // namespace

class AppStartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        services.packPath = QStringLiteral(ENGLISH_PACK);
        services.log = &log;
        services.onLoad = [this] { splashAtLoad = SplashShown(); };
        QtPrompter::setCurrent(&prompter);
    }
    void TearDown() override
    {
        app.reset();
        QtPrompter::setCurrent(nullptr);
        LanguagePack::uninstall();
    }

    TestApp& start(const QStringList& arguments, bool expected = true)
    {
        app = std::make_unique<TestApp>(services, log);
        EXPECT_EQ(app->InitInstance(arguments), expected);
        return *app;
    }
    int documents() const
    {
        return app->mainFrame() ? int(app->mainFrame()->mdiArea()->subWindowList().size()) : 0;
    }
    // A file holding a small project text (UTF-16 with its mark).
    QString existingFile(const char* name)
    {
        const QString path = testfiles::outputDir() + '/' + name;
        testfiles::writeAll(path, projectText());
        return path;
    }
    static QByteArray projectText()
    {
        return testfiles::fromHex("ff fe 40 00 50 00 72 00 6f 00 6a 00 65 00 63 00 74 00 09 00 "
                                  "50 00 0d 00 0a 00");
    }

    FakeAppServices services;
    ScriptedPrompter prompter;
    std::vector<std::string> log;
    bool splashAtLoad = false;
    std::unique_ptr<TestApp> app;
};

TEST_F(AppStartupTest, AnEmptyProfileShowsSplashThenFrameThenStartDialog)
{
    TestApp& a = start({});
    EXPECT_TRUE(splashAtLoad);
    EXPECT_EQ(log, (std::vector<std::string>{"settings", "splash wait", "start dialog"}));
    EXPECT_EQ(a.waits, 18); // from 1200 ms to 3000 ms in steps of 100 ms
    EXPECT_FALSE(a.splashAtDialog);
    EXPECT_FALSE(a.frameVisibleAtDialog); // the frame shows after the dialog
    EXPECT_TRUE(a.mainFrame()->isVisible());
    EXPECT_FALSE(SplashShown());
    EXPECT_EQ(a.m_nUnitSystem, 1);
    EXPECT_EQ(a.m_nWizard, 0);
    EXPECT_EQ(a.mainFrame()->size(), CMainFrame::defaultSize());
    EXPECT_EQ(documents(), 0);
    EXPECT_EQ(services.hideExport, 1);
}

TEST_F(AppStartupTest, ASlowStartUpDoesNotWaitForTheSplash)
{
    app = std::make_unique<TestApp>(services, log);
    app->clock = 5000;
    ASSERT_TRUE(app->InitInstance({}));
    EXPECT_EQ(app->waits, 0);
}

TEST_F(AppStartupTest, WizardSettingOneSkipsTheDialog)
{
    services.group = true;
    services.values[QStringLiteral("Wizard")] = 1;
    TestApp& a = start({});
    EXPECT_EQ(log, (std::vector<std::string>{"settings", "splash wait"}));
    EXPECT_TRUE(a.mainFrame()->isVisible());
    EXPECT_EQ(documents(), 0);
    // The settings group exists, without a size: 640 x 480.
    EXPECT_EQ(a.mainFrame()->size(), QSize(640, 480));
}

TEST_F(AppStartupTest, AFileOnTheCommandLineOpensWithoutTheDialog)
{
    const QString file = existingFile("wall.txt");
    TestApp& a = start({file});
    EXPECT_EQ(std::count(log.begin(), log.end(), "start dialog"), 0);
    ASSERT_EQ(documents(), 1);
    // The window shows the document's title: the file's name without its extension.
    EXPECT_EQ(a.mainFrame()->mdiArea()->subWindowList().front()->windowTitle(),
              QStringLiteral("wall"));
    EXPECT_EQ(services.recent.value(0), file);
}

TEST_F(AppStartupTest, TheSpecialWordOpensNothingAndKeepsTheExportCommand)
{
    start({QStringLiteral("#FJZALTH#")});
    EXPECT_EQ(services.hideExport, 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "start dialog"), 1);
    EXPECT_EQ(documents(), 0);
}

TEST_F(AppStartupTest, CommandLineFilesThatFailLeaveTheProgramRunning)
{
    const QString damaged = testfiles::outputDir() + QStringLiteral("/damaged.grx");
    testfiles::writeAll(damaged, "not a compound file");
    const QStringList cases[] = {
        {QStringLiteral("#fjzalth#")}, // another case: an ordinary file name
        {QStringLiteral("#FJZALTH#"), QStringLiteral("more")},
        {testfiles::outputDir() + QStringLiteral("/missing.grx")},
        {damaged},
    };
    for (const QStringList& args : cases) {
        const QString file = args.size() == 1 ? args[0] : QStringLiteral("#FJZALTH#");
        log.clear();
        prompter.clear();
        TestApp& a = start(args, true);
        EXPECT_EQ(std::count(log.begin(), log.end(), "start dialog"), 0) << qPrintable(file);
        EXPECT_EQ(services.hideExport, 1);
        ASSERT_EQ(prompter.calls().size(), 1u) << qPrintable(file);
        EXPECT_TRUE(prompter.calls()[0].text.contains(file))
            << qPrintable(prompter.calls()[0].text);
        EXPECT_NE(prompter.calls()[0].icon, Prompter::Icon::None);
        EXPECT_TRUE(a.mainFrame()->isVisible());
        EXPECT_EQ(a.mainFrame()->size(), CMainFrame::defaultSize());
        EXPECT_EQ(documents(), 0);
        EXPECT_FALSE(SplashShown());
        app.reset();
        LanguagePack::uninstall();
    }
}

TEST_F(AppStartupTest, WithoutAUsablePackTheStartUpEnds)
{
    // No pack, one without menu 128, and a damaged one, which counts as none.
    for (const char* pack : {"", NO_MENU_PACK, TEST_DATA_DIR "/lang/damaged/langpack-overread-1"}) {
        services.packPath = QString::fromUtf8(pack);
        start({}, false);
        EXPECT_FALSE(app->mainFrame());
        EXPECT_FALSE(SplashShown());
        EXPECT_EQ(std::count(log.begin(), log.end(), "start dialog"), 0);
        EXPECT_TRUE(prompter.calls().empty()); // ends without a message of its own
        app.reset();
        LanguagePack::uninstall();
    }
}

TEST_F(AppStartupTest, TheStartChoiceSelectsWhatHappens)
{
    struct Case
    {
        int choice;
        int documents;
        bool asksForAFile;
        int choiceAfter; // a wizard's choice is used once
    };
    // The wall wizards are not part of the program yet: choices 1 to 4 say so.
    const Case cases[] = {{-1, 0, false, -1},
                          {0, 0, true, 0},
                          {1, 0, false, -1},
                          {3, 0, false, -1},
                          {5, 1, false, 5}};
    for (const Case& c : cases) {
        prompter.clear();
        app = std::make_unique<TestApp>(services, log);
        app->choice = c.choice;
        ASSERT_TRUE(app->InitInstance({}));
        EXPECT_EQ(app->m_nStartChoice, c.choiceAfter);
        EXPECT_EQ(documents(), c.documents) << c.choice;
        const bool asked = !prompter.calls().empty() &&
                           prompter.calls()[0].kind == ScriptedPrompter::Call::OpenFile;
        EXPECT_EQ(asked, c.asksForAFile) << c.choice;
        app.reset();
        LanguagePack::uninstall();
    }
}

TEST_F(AppStartupTest, OpenChoosesTheTemplateByTheFilesExtension)
{
    services.group = true;
    services.values[QStringLiteral("Wizard")] = 1;
    TestApp& a = start({});
    struct Case
    {
        const char* name;
        bool opens; // project texts; notes have no template yet, project files no reader
    };
    const Case cases[] = {{"note.RTF", false},        {"note.rtf", false},
                          {"project.rtf.grx", false}, {"project", true},
                          {"project.rtf.txt", true},  {"old.wdx", false}};
    for (const Case& c : cases) {
        prompter.clear();
        prompter.answerFile(existingFile(c.name));
        const int before = documents();
        a.OnFileOpen();
        EXPECT_EQ(documents() - before, c.opens ? 1 : 0) << c.name;
        EXPECT_EQ(prompter.calls().size(), c.opens ? 1u : 2u) << c.name; // a refusal says so
    }
    // A dot in a folder's name is no extension.
    const QString dir = testfiles::outputDir() + QStringLiteral("/notes.rtf");
    QDir().mkpath(dir);
    testfiles::writeAll(dir + QStringLiteral("/section"), projectText());
    const int before = documents();
    EXPECT_TRUE(a.OpenDocumentFile(dir + QStringLiteral("/section")));
    EXPECT_EQ(documents(), before + 1);
    EXPECT_EQ(a.recentFiles().files().size(), 3);
}

TEST_F(AppStartupTest, ExitWritesTheSettingsOfAFreshProfile)
{
    TestApp& a = start({});
    a.router().execute(CommandId::ToggleWizard);
    a.router().execute(CommandId::ToggleWizard);
    a.router().execute(CommandId::ToggleWizard);
    EXPECT_FALSE(services.values.contains(QStringLiteral("Wizard"))); // only at exit
    a.mainFrame()->resize(800, 600);
    app.reset();
    EXPECT_TRUE(services.group);
    EXPECT_EQ(services.values.value(QStringLiteral("Wizard")), 1);
    EXPECT_EQ(services.values.value(QStringLiteral("Cx")), 800);
    EXPECT_EQ(services.values.value(QStringLiteral("Cy")), 600);
    EXPECT_TRUE(services.catalogueFreed);
    EXPECT_EQ(log.back(), "free catalogue");
}

TEST_F(AppStartupTest, UnitCommandsAreWrittenAtOnce)
{
    TestApp& a = start({});
    struct Case
    {
        int command;
        int system;
    };
    for (const Case& c : {Case{CommandId::UnitsTonnes, 2}, Case{CommandId::UnitsImperial, -1},
                          Case{CommandId::UnitsKN, 1}}) {
        ASSERT_TRUE(a.router().execute(c.command));
        EXPECT_EQ(a.m_nUnitSystem, c.system);
        EXPECT_EQ(services.values.value(QStringLiteral("Units")), c.system);
    }
}

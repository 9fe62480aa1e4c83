#include "app/CMainFrame.h"
#include "app/CTolvenhartApp.h"
#include "app/CZoomBar.h"
#include "app/ResourceIds.h"
#include "platform/ui/ActionCommandUI.h"
#include "platform/ui/QtPrompter.h"

#include "FakeAppServices.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>

#include "QuietApp.h"

#include <gtest/gtest.h>

namespace {

QAction* menuAction(CMainFrame* frame, int id)
{
    return MenuBuilder::findCommand(frame->menuBar()->actions(), id);
}

QStringList topMenus(CMainFrame* frame)
{
    QStringList texts;
    for (QAction* a : frame->menuBar()->actions())
        texts.push_back(a->text());
    return texts;
}

} // namespace

class MainFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app = StartQuietApp(services, prompter);
        ASSERT_NE(app, nullptr);
        frame = app->mainFrame();
    }
    void TearDown() override
    {
        app.reset();
        QtPrompter::setCurrent(nullptr);
        LanguagePack::uninstall();
    }

    FakeAppServices services;
    ScriptedPrompter prompter;
    std::unique_ptr<QuietApp> app;
    CMainFrame* frame = nullptr;
};

TEST_F(MainFrameTest, MenusComeFromThePackAndFollowTheActiveDocument)
{
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Gravolux"));
    EXPECT_EQ(topMenus(frame), (QStringList{"&File", "&View", "&Options", "&Help"}));
    QAction* open = menuAction(frame, FrameworkCommand::FileOpen);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(open->statusTip(), QStringLiteral("Open an existing project or note"));

    app->OnFileNew();
    EXPECT_EQ(frame->activeMenu(), MenuId::Project);
    EXPECT_EQ(topMenus(frame), (QStringList{"&File", "&View", "&Section", "&Options", "&Analysis",
                                            "&Window", "&Help"}));
    // The document's name is its window's title; the frame's title does not repeat it.
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Gravolux"));
    EXPECT_EQ(frame->mdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("Gravolux1"));
    app->OnFileNew();
    EXPECT_EQ(frame->mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(frame->mdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("Gravolux2"));

    frame->mdiArea()->closeAllSubWindows();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(frame->activeMenu(), MenuId::MainFrame);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Gravolux"));
}

TEST_F(MainFrameTest, UpdateHandlersEnableAndCheckTheItems)
{
    frame->updateCommandUI();
    QAction* si = menuAction(frame, CommandId::UnitsKN);
    QAction* imperial = menuAction(frame, CommandId::UnitsImperial);
    QAction* wizard = menuAction(frame, CommandId::ToggleWizard);
    QAction* secondBar = menuAction(frame, CommandId::SecondStatusBar);
    QAction* language = menuAction(frame, CommandId::Language);
    ASSERT_TRUE(si && imperial && wizard && secondBar && language);
    EXPECT_TRUE(si->isChecked());
    EXPECT_TRUE(si->actionGroup() && si->actionGroup()->isExclusive());
    EXPECT_FALSE(imperial->isChecked());
    EXPECT_FALSE(wizard->isChecked()); // "Wizard" is 1: the dialog is not offered
    EXPECT_FALSE(secondBar->isChecked());
    // The application answers the report language and the catalogue commands.
    EXPECT_TRUE(language->isEnabled());
    for (const int id :
         {CommandId::OpenCatalogue, CommandId::SaveCatalogue, CommandId::EditCatalogue}) {
        if (QAction* a = menuAction(frame, id)) {
            EXPECT_TRUE(a->isEnabled()) << id;
        }
    }

    EXPECT_TRUE(app->router().execute(CommandId::UnitsImperial));
    EXPECT_TRUE(app->router().execute(CommandId::ToggleWizard));
    EXPECT_TRUE(app->router().execute(CommandId::SecondStatusBar));
    frame->updateCommandUI();
    EXPECT_FALSE(si->isChecked());
    EXPECT_TRUE(imperial->isChecked());
    EXPECT_TRUE(wizard->isChecked());
    EXPECT_TRUE(secondBar->isChecked());
    EXPECT_FALSE(frame->secondStatusBar()->isHidden());
    EXPECT_EQ(services.values.value(QStringLiteral("Units")), -1); // written at once

    // The toolbar's buttons follow the same handlers.
    const QList<QAction*> buttons = MenuBuilder::commandActions(frame->zoomBar()->actions());
    QAction* soils = MenuBuilder::findCommand(buttons, CommandId::Soils);
    QAction* newButton = MenuBuilder::findCommand(buttons, FrameworkCommand::FileNew);
    ASSERT_TRUE(soils && newButton);
    EXPECT_FALSE(soils->isEnabled());
    EXPECT_TRUE(newButton->isEnabled());
    EXPECT_FALSE(newButton->icon().isNull());
}

TEST_F(MainFrameTest, ZoomBarHasItsTextsAndAHiddenProgressBar)
{
    CZoomBar* bar = frame->zoomBar();
    ASSERT_TRUE(bar->zoomCombo());
    QStringList texts;
    for (int i = 0; i < bar->zoomCombo()->count(); ++i)
        texts.push_back(bar->zoomCombo()->itemText(i));
    EXPECT_EQ(texts,
              (QStringList{"200%", "175%", "150%", "125%", "100%", "  75%", "  50%", "  25%"}));
    EXPECT_TRUE(bar->zoomCombo()->isEditable());
    EXPECT_EQ(bar->zoomCombo()->objectName(), QStringLiteral("id32769"));
    EXPECT_EQ(bar->progressBar()->objectName(), QStringLiteral("id32770"));
    EXPECT_FALSE(bar->isProgressShown());
}

TEST_F(MainFrameTest, ProgressOperationsDriveTheBar)
{
    CZoomBar* bar = frame->zoomBar();
    app->SetProgressRange(30);
    app->SetProgressStep(7);
    app->SetProgressPos(20);
    app->StepProgress(); // advances while hidden
    EXPECT_FALSE(bar->isProgressShown());
    EXPECT_EQ(bar->progressBar()->value(), 27);
    app->ShowProgress();
    EXPECT_TRUE(bar->isProgressShown());
    EXPECT_EQ(bar->progressBar()->maximum(), 30);
    app->StepProgress(); // 34 passes the end and wraps
    EXPECT_EQ(bar->progressBar()->value(), 4);
    app->SetProgressRange(0);
    EXPECT_EQ(bar->progressBar()->value(), 0);
    EXPECT_GT(bar->progressBar()->maximum(), bar->progressBar()->minimum()); // no busy bar
    app->HideProgress();
    EXPECT_FALSE(bar->isProgressShown());
}

TEST_F(MainFrameTest, StatusBarsHaveTheirPanes)
{
    QStatusBar* status = frame->mainStatusBar();
    EXPECT_EQ(status->currentMessage(), QStringLiteral("Ready"));
    for (int id : {StringId::IndicatorPosition, FrameworkString::IndicatorCaps,
                   FrameworkString::IndicatorNum, FrameworkString::IndicatorScroll})
        EXPECT_TRUE(status->findChild<QLabel*>(QStringLiteral("pane%1").arg(id))) << id;
    frame->setPositionText(QStringLiteral("12.50, 3.00"));
    EXPECT_EQ(frame->positionText(), QStringLiteral("12.50, 3.00"));

    EXPECT_TRUE(frame->secondStatusBar()->isHidden());
    auto* source = frame->secondStatusBar()->findChild<QLabel*>(QStringLiteral("cataloguePane"));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->text(), QStringLiteral("/data/standards.sqlite"));
}

TEST_F(MainFrameTest, WindowSizeIsSavedAndRestored)
{
    frame->show();
    frame->resize(900, 650);
    QApplication::processEvents();
    EXPECT_EQ(frame->rememberedSize(), QSize(900, 650));
    frame->showMinimized();
    QApplication::processEvents();
    EXPECT_EQ(frame->rememberedSize(), QSize(900, 650)); // a minimised window keeps its size
    app.reset();
    EXPECT_EQ(services.values.value(QStringLiteral("Cx")), 900);
    EXPECT_EQ(services.values.value(QStringLiteral("Cy")), 650);

    LanguagePack::uninstall();
    app = std::make_unique<QuietApp>(services);
    ASSERT_TRUE(app->InitInstance({}));
    EXPECT_EQ(app->mainFrame()->size(), QSize(900, 650));
}

TEST_F(MainFrameTest, FileMenuListsTheRecentFiles)
{
    const QString dir = testfiles::outputDir();
    for (const char* name : {"first.txt", "second.txt"}) {
        testfiles::writeAll(dir + '/' + name,
                            testfiles::fromHex("ff fe 40 00 4e 00 56 00 49 00 45 00 "
                                               "57 00 53 00 09 00 31 00"));
        ASSERT_TRUE(app->OpenDocumentFile(dir + '/' + name));
    }
    QMenu* file = frame->menuBar()->actions().front()->menu();
    emit file->aboutToShow();
    emit file->aboutToShow(); // a second opening does not repeat the entries
    QStringList entries;
    for (QAction* a : file->actions())
        if (a->isVisible() && a->data().toInt() >= FrameworkCommand::RecentFileFirst &&
            a->data().toInt() <= FrameworkCommand::RecentFileLast)
            entries.push_back(a->text());
    EXPECT_EQ(entries, (QStringList{"&1 second.txt", "&2 first.txt"}));
    EXPECT_EQ(services.recent.size(), 2);
}

TEST_F(MainFrameTest, AcceleratorsWithoutAMenuItemBelongToTheWindow)
{
    QAction* help = MenuBuilder::findCommand(frame->actions(), FrameworkCommand::Help);
    ASSERT_TRUE(help);
    EXPECT_EQ(help->shortcut(), QKeySequence(QStringLiteral("F1")));
    app->OnFileNew(); // the project's accelerators replace them
    help = MenuBuilder::findCommand(frame->actions(), FrameworkCommand::Help);
    ASSERT_TRUE(help);
    QAction* execute = menuAction(frame, CommandId::Execute);
    ASSERT_TRUE(execute);
    EXPECT_EQ(execute->shortcut(), QKeySequence(QStringLiteral("F5")));
    EXPECT_FALSE(execute->isEnabled()); // no view answers it yet
}

// The program can end with a project window still open (the session ends): the
// window goes with the frame, and its leaving reaches no frame half destroyed.
TEST_F(MainFrameTest, AProjectWindowStillOpenGoesWithTheFrame)
{
    app->OnFileNew();
    ASSERT_EQ(frame->mdiArea()->subWindowList().size(), 1);
    QPointer<QMdiSubWindow> window = frame->mdiArea()->subWindowList().front();
    app.reset();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(services.values.contains(QStringLiteral("Cx")));
}

TEST_F(MainFrameTest, HelpWithoutAHelpFileSaysSo)
{
    prompter.clear();
    ASSERT_TRUE(app->router().execute(FrameworkCommand::HelpIndex));
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.calls()[0].textId, FrameworkString::NoHelp);
}

namespace {

// A document and its view as the project's will be: the view answers first,
// then its document.
class FakeDocument : public CommandTarget
{
public:
    explicit FakeDocument(std::vector<std::string>* log)
    {
        m_commands.on(CommandId::UnitsKN, [log] { log->push_back("document units"); });
        m_commands.onUpdate(CommandId::UnitsKN, [](CommandUI& ui) { ui.setRadio(false); });
    }
};

class FakeView : public QWidget, public CommandTarget
{
public:
    FakeView(FakeDocument* document, std::vector<std::string>* log) : m_document(document)
    {
        m_commands.on(CommandId::Execute, [log] { log->push_back("view execute"); });
    }
    CommandTarget* nextTarget() const override { return m_document; }

private:
    FakeDocument* m_document;
};

} // namespace

TEST_F(MainFrameTest, CommandsReachTheViewThenItsDocumentBeforeTheApplication)
{
    std::vector<std::string> log;
    FakeDocument document(&log);
    frame->addDocumentWindow(new FakeView(&document, &log), QStringLiteral("Wall"),
                             MenuId::Project);
    EXPECT_TRUE(app->router().execute(CommandId::Execute));
    EXPECT_TRUE(app->router().execute(CommandId::UnitsKN));
    EXPECT_EQ(log, (std::vector<std::string>{"view execute", "document units"}));
    EXPECT_FALSE(services.values.contains(QStringLiteral("Units"))); // not the application
    frame->updateCommandUI();
    EXPECT_TRUE(menuAction(frame, CommandId::Execute)->isEnabled());
    EXPECT_FALSE(menuAction(frame, CommandId::UnitsKN)->isChecked()); // the document's handler
    frame->mdiArea()->closeAllSubWindows();
}

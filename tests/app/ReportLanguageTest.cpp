#include "app/CMainFrame.h"
#include "app/ProgramStartupServices.h"
#include "app/SettingsAppServices.h"
#include "dialogs/DLinguaDlg.h"
#include "platform/FrameworkIds.h"
#include "platform/LanguagePack.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/QtPrompter.h"
#include "standards/CADODatabase.h"
#include "standards/LanguageCommand.h"
#include "standards/QSettingsStore.h"
#include "standards/Settings.h"

#include "QuietApp.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Scope = SettingsStore::Scope;

// Waits for the report-language dialog to show, then acts on it once.
class LanguageDialogUser : public QObject
{
public:
    explicit LanguageDialogUser(std::function<void(DLinguaDlg&)> act) : m_act(std::move(act))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<DLinguaDlg*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            m_timer.stop();
            shown = true;
            // As a window manager would, the dialog that opens gets the keys.
            QApplication::setActiveWindow(dialog);
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            m_act(*dialog);
            // A dialog the keys did not close must not hold the test up.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog is still open";
                dialog->reject();
            }
        });
        m_timer.start();
    }
    bool shown = false;

private:
    std::function<void(DLinguaDlg&)> m_act;
    QTimer m_timer;
};

QStringList items(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

} // namespace

// The program as installed: its settings are the user's (a fresh profile here),
// no system-wide file, and the file installed beside the program.
class ReportLanguageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetSettingsGlobals();
        QtPrompter::setCurrent(&prompter);
        services.setDefaultDatabasePath(QStringLiteral(STANDARDS_DB_PATH));
        services.setDefaultLanguagePack(QStringLiteral(ENGLISH_PACK));
        app = std::make_unique<QuietApp>(services);
        ASSERT_TRUE(app->InitInstance({}));
        app->mainFrame()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app->mainFrame()));
    }
    void TearDown() override
    {
        app.reset();
        QtPrompter::setCurrent(nullptr);
        LanguagePack::uninstall();
        ResetSettingsGlobals();
    }

    // Options > Report Language..., chosen from the menu.
    void chooseReportLanguage()
    {
        CMainFrame* frame = app->mainFrame();
        frame->updateCommandUI();
        QAction* item =
            MenuBuilder::findCommand(frame->menuBar()->actions(), LanguageCommand::kCommandId);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        QApplication::processEvents();
    }

    const QString dir = testfiles::outputDir();
    const QString userFile = dir + QStringLiteral("/user.ini");
    const QString noSystemFile = dir + QStringLiteral("/no-system.ini");
    QSettingsStore store{
        userFile, noSystemFile,
        SettingsAppServices::installedAllUsersFile(QStringLiteral(GRAVOLUX_BIN_DIR))};
    ScriptedPrompter prompter;
    CADODatabase database;
    ProgramStartupServices startup{store, database, prompter};
    SettingsAppServices services{store, prompter, startup, database};
    std::unique_ptr<QuietApp> app;
};

TEST_F(ReportLanguageTest, EnglishIsListedChosenAndKept)
{
    QStringList listed;
    LanguageDialogUser chooseEnglish([&](DLinguaDlg& dialog) {
        auto* combo = dialog.itemAs<QComboBox>(DLinguaDlg::kLanguageCombo);
        listed = items(combo);
        // A fresh profile has no report language yet: the user picks one.
        EXPECT_EQ(combo->currentIndex(), -1);
        EXPECT_EQ(QApplication::focusWidget(), combo);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Eng"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    chooseReportLanguage();
    ASSERT_TRUE(chooseEnglish.shown);
    EXPECT_EQ(listed, QStringList{QStringLiteral("English")});

    // The language's template and words are in force, and are the user's now.
    EXPECT_EQ(g_LanguageName, QStringLiteral("English"));
    EXPECT_TRUE(QFileInfo(g_ReportFile).isFile()) << qPrintable(g_ReportFile);
    EXPECT_TRUE(QFileInfo(g_WordsFile).isFile()) << qPrintable(g_WordsFile);
    EXPECT_NE(g_ReportLanguageId, 0);
    QSettingsStore reopened(userFile, noSystemFile);
    EXPECT_EQ(
        reopened.readString(Scope::User, QStringLiteral("Settings"), QStringLiteral("Language")),
        QStringLiteral("English"));
    EXPECT_EQ(
        reopened.readString(Scope::User, QStringLiteral("Settings"), QStringLiteral("Report")),
        g_ReportFile);

    // Asked again, the dialog shows the language in force; Cancel changes nothing.
    QString current;
    LanguageDialogUser look([&](DLinguaDlg& dialog) {
        current = dialog.itemAs<QComboBox>(DLinguaDlg::kLanguageCombo)->currentText();
        QTest::mouseClick(dialog.itemAs<QPushButton>(FrameworkControl::Cancel), Qt::LeftButton);
    });
    chooseReportLanguage();
    ASSERT_TRUE(look.shown);
    EXPECT_EQ(current, QStringLiteral("English"));
    EXPECT_TRUE(prompter.calls().empty());
}

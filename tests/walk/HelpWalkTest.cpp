#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "app/CMainFrame.h"
#include "app/ResourceIds.h"
#include "document/ProjectCommandIds.h"
#include "platform/FrameworkIds.h"
#include "platform/ui/HelpService.h"
#include "platform/ui/HelpWindow.h"
#include "view/DScale.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>

#include <string>

#include <gtest/gtest.h>

// The help as a user reads it: Help > Help Contents and Help > Using Help open
// their pages in the program's help window, and a dialog's Help button, or F1
// in the dialog, opens the part of the book on that dialog, in view.
namespace {

// What the help window shows: its page's file and anchor, and the text in view.
struct ShownHelp
{
    bool open = false;
    std::string file, anchor, title, inView;
};

// What the help window shows now.
ShownHelp readHelp()
{
    ShownHelp shown;
    HelpWindow* window = HelpService::window();
    if (!window || !window->isVisible())
        return shown;
    QTextBrowser* page = window->browser();
    shown.open = true;
    shown.file = page->source().fileName().toStdString();
    shown.anchor = page->source().fragment().toStdString();
    shown.title = window->windowTitle().toStdString();
    const QRect port = page->viewport()->rect();
    const int first = page->cursorForPosition(port.topLeft()).position();
    const int last = page->cursorForPosition(port.bottomRight()).position();
    QTextCursor inView(page->document());
    inView.setPosition(first);
    inView.setPosition(last, QTextCursor::KeepAnchor);
    shown.inView = inView.selectedText().toStdString();
    return shown;
}

// What the help window shows once it shows the page `file` with the text
// `inView` in view (either not asked when null): the window shows, then
// scrolls its page to the part asked for. Read after a few seconds at most,
// whatever it shows then.
ShownHelp shownHelp(const char* file = nullptr, const char* inView = nullptr)
{
    ShownHelp shown;
    (void)waitFor(
        [&] {
            shown = readHelp();
            return shown.open && (!file || shown.file == file) &&
                   (!inView || shown.inView.find(inView) != std::string::npos);
        },
        5000);
    return shown;
}

void closeHelp()
{
    if (HelpWindow* window = HelpService::window())
        if (auto* close = window->findChild<QAbstractButton*>(QStringLiteral("close")))
            QTest::mouseClick(close, Qt::LeftButton);
    // The window goes once the program has handled the click.
    (void)waitFor([] { return HelpService::window() == nullptr; }, 5000);
}

struct MenuCase
{
    const char* name;
    int command;
    const char* file;
    const char* title;
    const char* inView;
};

void PrintTo(const MenuCase& c, std::ostream* os)
{
    *os << c.name;
}

const MenuCase kMenuCases[] = {
    {"HelpContents", FrameworkCommand::HelpIndex, "index.html", "Gravolux Help", "Getting started"},
    {"UsingHelp", FrameworkCommand::HelpUsing, "using-help.html", "Gravolux Help: Using Help",
     "The help opens in its own window"},
};

class HelpMenuWalk : public ::testing::TestWithParam<MenuCase>
{
};

TEST_P(HelpMenuWalk, TheMenuOpensItsPageInTheHelpWindow)
{
    const MenuCase& c = GetParam();
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    ASSERT_TRUE(walk.command(c.command));
    const ShownHelp shown = shownHelp(c.file, c.inView);
    closeHelp();
    EXPECT_TRUE(walk.allAnswered());
    ASSERT_TRUE(shown.open) << "no help window";
    EXPECT_EQ(shown.file, c.file);
    EXPECT_EQ(shown.title, c.title);
    EXPECT_NE(shown.inView.find(c.inView), std::string::npos) << shown.inView;
    EXPECT_EQ(HelpService::window(), nullptr) << "Close leaves the window open";
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

INSTANTIATE_TEST_SUITE_P(Walk, HelpMenuWalk, ::testing::ValuesIn(kMenuCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct DialogCase
{
    const char* name;
    int command;      // of the menu; 0: the start choice's new gabion wall
    const char* file; // the page that opens
    const char* anchor;
    const char* inView; // a text of the part on the dialog
};

void PrintTo(const DialogCase& c, std::ostream* os)
{
    *os << c.name;
}

const DialogCase kDialogCases[] = {
    {"Soils", CommandId::Soils, "section.html", "soils", "Each soil has a name"},
    {"Strata", CommandId::Strata, "section.html", "strata", "A stratum is a line of points"},
    {"Scale", CommandId::Scale, "commands.html", "scale", "the drawing's origin"},
    {"WizardFirstPage", 0, "wizard-walls.html", "project-data",
     "The project, site, section and file texts"},
};

class HelpButtonWalk : public ::testing::TestWithParam<DialogCase>
{
protected:
    // Opens the case's dialog, asks for its help with `ask` and checks the
    // page shown while the dialog stays open.
    void expectHelpOnTheDialog(const ProgramWalk::Action& ask)
    {
        const DialogCase& c = GetParam();
        ProgramWalk walk;
        ShownHelp shown;
        bool dialogOpen = false;
        const ProgramWalk::Action readHelp = [&](Modal& dialog) {
            ask(dialog);
            shown = shownHelp(c.file, c.inView);
            closeHelp();
            dialogOpen = dialog.isOpen();
            dialog.click(FrameworkControl::Cancel);
        };
        if (c.command == 0) {
            walk.answer([](Modal& start) { start.click(ControlId::StartGabion); });
            walk.answer([](Modal& standard) { standard.key(Qt::Key_Return); });
            walk.answer(readHelp);
            ASSERT_TRUE(walk.start());
        } else {
            ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
            walk.answer(readHelp);
            ASSERT_TRUE(walk.command(c.command));
        }
        EXPECT_TRUE(walk.allAnswered());
        ASSERT_TRUE(shown.open) << "no help window";
        EXPECT_EQ(shown.file, c.file);
        EXPECT_EQ(shown.anchor, c.anchor);
        EXPECT_NE(shown.inView.find(c.inView), std::string::npos) << shown.inView;
        EXPECT_TRUE(dialogOpen) << "the help closed its dialog";
        EXPECT_TRUE(walk.mouseReachesMainWindow());
    }
};

TEST_P(HelpButtonWalk, OpensThePartOnTheDialogInView)
{
    expectHelpOnTheDialog([](Modal& dialog) {
        dialog.click(dialog.window()->findChild<QWidget*>(QStringLiteral("id1028")));
    });
}

// F1 where the focus stands in the dialog (its first field) opens what its
// Help button opens.
TEST_P(HelpButtonWalk, F1OpensThePartOnTheDialog)
{
    expectHelpOnTheDialog([](Modal& dialog) { dialog.key(Qt::Key_F1); });
}

INSTANTIATE_TEST_SUITE_P(Walk, HelpButtonWalk, ::testing::ValuesIn(kDialogCases),
                         [](const auto& info) { return std::string(info.param.name); });

// F1 in the main window opens the contents; F1 in the help window then opens
// the page on the help itself.
TEST(HelpKeyWalk, F1InTheMainWindowOpensTheContents)
{
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    (void)waitFor([&] { return QGuiApplication::focusWindow() == walk.frame().windowHandle(); },
                  5000);
    QWindow* keys = QGuiApplication::focusWindow();
    ASSERT_NE(keys, nullptr) << "no window takes the keys";
    ASSERT_EQ(keys, walk.frame().windowHandle());
    QTest::keyClick(keys, Qt::Key_F1);
    const ShownHelp contents = shownHelp("index.html", "Getting started");
    ASSERT_TRUE(contents.open) << "no help window";
    EXPECT_EQ(contents.file, "index.html");
    EXPECT_NE(contents.inView.find("Getting started"), std::string::npos) << contents.inView;

    // F1 is pressed in the help window once it has the keys.
    QWindow* help = HelpService::window()->windowHandle();
    HelpService::window()->activateWindow();
    EXPECT_TRUE(waitFor([help] { return QGuiApplication::focusWindow() == help; }, 5000))
        << "the help window does not take the keys";
    QTest::keyClick(help, Qt::Key_F1);
    const ShownHelp usingHelp = shownHelp("using-help.html");
    closeHelp();
    EXPECT_EQ(usingHelp.file, "using-help.html");
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

// When the help window closes, the window it was opened from takes the keys
// again without a click: what is typed next lands in its field (the dialog's)
// or opens its menu (the main window's).
struct BackCase
{
    const char* name;
    bool fromDialog; // View > Scale..., else the main window
    bool byF1;       // else the dialog's Help button
    bool closeByEsc; // else the help window's Close button
};

void PrintTo(const BackCase& c, std::ostream* os)
{
    *os << c.name;
}

class HelpBackWalk : public ::testing::TestWithParam<BackCase>
{
};

// Closes the help window as the case says: Esc in it, or a click on Close.
void closeHelpAs(const BackCase& c)
{
    // The window deletes itself once closed: watched, never touched after.
    const QPointer<HelpWindow> help = HelpService::window();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->isVisible());
    if (c.closeByEsc) {
        // Esc is the help window's own key: pressed once the window has the keys,
        // as a user presses it.
        EXPECT_TRUE(waitFor(
            [&] { return help && QGuiApplication::focusWindow() == help->windowHandle(); }, 5000))
            << "the help window does not take the keys";
        if (!help)
            return;
        QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
    }
    else if (auto* close = help->findChild<QAbstractButton*>(QStringLiteral("close")))
        Modal(help).click(close);
    EXPECT_TRUE(waitFor([&] { return !help || !help->isVisible(); }, 5000))
        << "the help window stays";
}

TEST_P(HelpBackWalk, TheKeysGoBackToTheWindowItWasOpenedFrom)
{
    const BackCase& c = GetParam();
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    // What the window system does comes when it comes: each step waits for
    // what it needs, a few seconds at most.
    const auto keysIn = [](QWindow* window) {
        return waitFor([window] { return QGuiApplication::focusWindow() == window; }, 5000);
    };
    const auto helpShown = [] {
        return waitFor([] { return HelpService::window() && HelpService::window()->isVisible(); },
                       5000);
    };
    if (!c.fromDialog) {
        ASSERT_TRUE(keysIn(walk.frame().windowHandle()))
            << "the main window does not take the keys";
        QTest::keyClick(walk.frame().windowHandle(), Qt::Key_F1);
        ASSERT_TRUE(helpShown()) << "F1 opened no help";
        closeHelpAs(c);
        (void)keysIn(walk.frame().windowHandle());
        QWindow* keys = QGuiApplication::focusWindow();
        EXPECT_EQ(keys, walk.frame().windowHandle()) << "the keys go nowhere or elsewhere";
        if (keys)
            QTest::keyClick(keys, Qt::Key_F, Qt::AltModifier);
        (void)waitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000);
        QWidget* menu = QApplication::activePopupWidget();
        EXPECT_NE(menu, nullptr) << "Alt+F opened no menu";
        if (menu)
            menu->close();
        EXPECT_TRUE(walk.mouseReachesMainWindow());
        return;
    }
    QString typed;
    QWindow* keys = nullptr;
    bool keysInDialog = false;
    walk.answer([&](Modal& scale) {
        scale.fill(DScale::HorizontalScaleId, QString());
        if (c.byF1)
            scale.key(Qt::Key_F1);
        else
            scale.click(scale.window()->findChild<QWidget*>(QStringLiteral("id1028")));
        EXPECT_TRUE(helpShown()) << "no help opened";
        closeHelpAs(c);
        (void)keysIn(scale.window()->windowHandle());
        keys = QGuiApplication::focusWindow();
        keysInDialog = keys && keys == scale.window()->windowHandle();
        // The click on Help gave that button the focus: the user clicks the
        // field again, as before any typing.
        if (!c.byF1)
            scale.fill(DScale::HorizontalScaleId, QString());
        // Typed where the keys go, as the keyboard types.
        if (keys)
            for (const char ch : {'3', '7'})
                QTest::keyClick(keys, ch);
        if (auto* field = qobject_cast<QLineEdit*>(scale.control(DScale::HorizontalScaleId))) {
            // The field holds the keys once the program has handled them.
            (void)waitFor([field] { return field->text() == QStringLiteral("37"); }, 5000);
            typed = field->text();
        }
        scale.click(FrameworkControl::Cancel);
    });
    ASSERT_TRUE(walk.command(CommandId::Scale));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_TRUE(keysInDialog) << "the keys go nowhere or elsewhere";
    EXPECT_EQ(typed, QStringLiteral("37"));
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

INSTANTIATE_TEST_SUITE_P(
    Walk, HelpBackWalk,
    ::testing::Values(BackCase{"MainWindowF1Close", false, true, false},
                      BackCase{"MainWindowF1Esc", false, true, true},
                      BackCase{"DialogF1Close", true, true, false},
                      BackCase{"DialogF1Esc", true, true, true},
                      BackCase{"DialogHelpButtonClose", true, false, false},
                      BackCase{"DialogHelpButtonEsc", true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

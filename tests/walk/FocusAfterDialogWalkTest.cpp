#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "app/CMainFrame.h"
#include "dialogs/DQuakeDlg.h"
#include "document/ProjectCommandIds.h"
#include "platform/FrameworkIds.h"
#include "platform/ui/WizardSheet.h"
#include "view/CTolvenhartView.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

// After a dialog, a sheet or a wizard of the program closes, the drawing has
// the keyboard again: the view holds the focus and an accelerator typed at
// once (Ctrl+O, File > Open) opens its window without a click into the view.
namespace {

struct ClosedWindow
{
    const char* name;
    int command;
    std::vector<ProgramWalk::Action> (*steps)();
};

void PrintTo(const ClosedWindow& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<ProgramWalk::Action> quakeOk()
{
    return {[](Modal& quake) { quake.fill(DQuakeDlg::kKh, QStringLiteral("0.1")); },
            [](Modal& quake) { quake.click(FrameworkControl::Ok); }};
}

std::vector<ProgramWalk::Action> quakeEscape()
{
    return {[](Modal& quake) { quake.key(Qt::Key_Escape); }};
}

std::vector<ProgramWalk::Action> analysisSheetFinish()
{
    return {[](Modal& options) {
        if (qobject_cast<WizardSheet*>(options.window()))
            options.nextToFinish();
        else
            options.clickButton(QStringLiteral("OK"));
    }};
}

std::vector<ProgramWalk::Action> strataCancel()
{
    return {[](Modal& strata) { strata.click(FrameworkControl::Cancel); }};
}

const ClosedWindow kWindows[] = {
    {"DialogOk", CommandId::Earthquake, quakeOk},
    {"DialogEscape", CommandId::Earthquake, quakeEscape},
    {"ObjectListCancel", CommandId::Strata, strataCancel},
    {"AnalysisWizardFinish", CommandId::GlobalStability, analysisSheetFinish},
};

class FocusAfterDialogWalk : public ::testing::TestWithParam<ClosedWindow>
{
};

TEST_P(FocusAfterDialogWalk, TheViewTakesTheKeysAgain)
{
    const ClosedWindow& c = GetParam();
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    ASSERT_NE(walk.view(), nullptr);
    walk.answer(c.steps());
    ASSERT_TRUE(walk.command(c.command));
    ASSERT_TRUE(walk.allAnswered());
    // The focus comes back when the program has handled the window's closing.
    (void)waitFor(
        [&walk] {
            QWidget* focus = QApplication::focusWidget();
            return focus && (focus == walk.view() || walk.view()->isAncestorOf(focus)) &&
                   QApplication::activeWindow() == &walk.frame();
        },
        5000);

    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && (focus == walk.view() || walk.view()->isAncestorOf(focus)))
        << "the focus is on " << (focus ? focus->metaObject()->className() : "nothing");
    EXPECT_EQ(QApplication::activeWindow(), &walk.frame());

    // Ctrl+O goes where the keyboard's keys go: to the window that has the focus.
    bool opened = false;
    walk.answer([&](Modal& files) {
        opened = qobject_cast<QFileDialog*>(files.window()) != nullptr;
        files.key(Qt::Key_Escape);
    });
    QWindow* keys = QGuiApplication::focusWindow();
    ASSERT_NE(keys, nullptr) << "no window takes the keys";
    QTest::keyClick(keys, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(walk.allAnswered()) << "the file dialog is waited for";
    EXPECT_TRUE(opened);
}

INSTANTIATE_TEST_SUITE_P(Windows, FocusAfterDialogWalk, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

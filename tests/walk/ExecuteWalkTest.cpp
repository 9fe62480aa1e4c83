#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "dialogs/DResultSht.h"
#include "dialogs/DSettlementResultDlg.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "model/OSearch.h"
#include "ostrel/DOstrelStripDlg.h"
#include "platform/office/LibreOfficeSuite.h"
#include "platform/ui/WizardSheet.h"
#include "tests/support/NeededTool.h"
#include "view/CTolvenhartView.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

// Each sample as it stands (no standard to choose, nothing to edit): the
// analysis kind from the Analysis menu, its window answered (Next up to
// Finish, the load combination the sheet offers; OK for the Ostrel wall),
// Execute, the run waited for. The view then holds results, Analysis >
// Results... shows them (Esc closes the window) and the main window still
// takes the mouse. The Ostrel check runs in the spreadsheet: its strip
// dialog is closed with Cancel, which ends the strip loop.
namespace {

struct ExecuteCase
{
    const char* name;
    const char* sample;
    int command; // the kind's item of the Analysis menu
    int kind;
};

void PrintTo(const ExecuteCase& c, std::ostream* os)
{
    *os << c.name;
}

const ExecuteCase kExecuteCases[] = {
    {"SlopeGlobalStability", "document/slope.txt", CommandId::GlobalStability, 4},
    {"GabionWallCheck", "document/gabion.txt", CommandId::GabionWallCheck, 7},
    {"GabionGlobalStability", "document/gabion.txt", CommandId::GlobalStability, 4},
    {"BlockWallCheck", "document/block.txt", CommandId::BlockWallCheck, 1},
    {"BlockSettlement", "document/block.txt", CommandId::Settlement, 5},
    {"OstrelWallCheck", "document/ostrel.txt", CommandId::OstrelWallCheck, 10},
};

// The options of the kind: a wizard sheet goes Next up to Finish; the Ostrel
// wall's choice is confirmed.
void answerOptions(Modal& window)
{
    if (qobject_cast<WizardSheet*>(window.window()))
        window.nextToFinish();
    else
        window.clickButton(QStringLiteral("OK"));
}

// The strip dialog shows the layers' ratios after the workbook's check; Cancel
// ends the strip loop (Enter and Esc never close it).
void endTheStripLoop(Modal& window)
{
    if (!qobject_cast<DOstrelStripDlg*>(window.window())) {
        ADD_FAILURE() << "instead of the strip dialog: \"" << window.title().toStdString() << "\" "
                      << window.text().toStdString();
        window.key(Qt::Key_Return);
        return;
    }
    window.clickButton(QStringLiteral("Cancel"));
}

class ExecuteWalk : public ::testing::TestWithParam<ExecuteCase>
{
};

TEST_P(ExecuteWalk, TheSampleRunsAsItStandsAndShowsItsResults)
{
    const ExecuteCase& c = GetParam();
    const bool office = c.kind == 10;
    if (office && !OfficeInstalled())
        SKIP_WITHOUT_OFFICE("");
    ProgramWalk walk;
    const CurrentFolder folder(walk.folder());
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QString::fromUtf8(c.sample))}));
    ASSERT_NE(walk.document(), nullptr);
    EXPECT_NE(walk.document()->m_nStandardId, 0) << "the sample has a design standard";

    walk.answer(answerOptions);
    ASSERT_TRUE(walk.command(c.command));
    ASSERT_TRUE(walk.allAnswered());
    CTolvenhartView* view = walk.view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->search().Params.Kind, c.kind);

    if (office)
        walk.answer(endTheStripLoop);
    ASSERT_TRUE(walk.command(CommandId::Execute));
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_TRUE(view->HoldsResults());
    EXPECT_TRUE(walk.mouseReachesMainWindow());

    // Kind 10 keeps its results in the wall; the menu offers no result sheet.
    if (office) {
        EXPECT_FALSE(walk.isEnabled(CommandId::Results));
        return;
    }
    bool shown = false;
    walk.answer([&](Modal& results) {
        shown = c.kind == 5 ? qobject_cast<DSettlementResultDlg*>(results.window()) != nullptr
                            : qobject_cast<DResultSht*>(results.window()) != nullptr;
        results.key(Qt::Key_Escape);
    });
    ASSERT_TRUE(walk.command(CommandId::Results));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_TRUE(shown) << "Results... opened no result window of the kind";
    EXPECT_TRUE(view->HoldsResults());
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

INSTANTIATE_TEST_SUITE_P(Samples, ExecuteWalk, ::testing::ValuesIn(kExecuteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The options of a kind walked with the mouse: Next is clicked until Finish
// shows in its place, then Enter is pressed, as a user ends a wizard from the
// keyboard. Finish is the button drawn as the default, so Enter finishes: the
// sheet closes and the view holds the kind. (The clicked Next had the focus
// when it gave way to Finish; Enter must not then reach Cancel and throw the
// options away.)
class EnterFinishesWalk : public ::testing::TestWithParam<ExecuteCase>
{
};

TEST_P(EnterFinishesWalk, EnterOnTheLastPageFinishesTheSheet)
{
    const ExecuteCase& c = GetParam();
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QString::fromUtf8(c.sample))}));
    CTolvenhartView* view = walk.view();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->search().Params.Kind, c.kind) << "the sample holds no analysis of the kind";

    int pages = 0;
    QString focused;
    bool closedByEnter = false;
    walk.answer([&](Modal& sheet) {
        for (; pages < 20 && sheet.isOpen(); ++pages) {
            QWidget* finish = sheet.child(QStringLiteral("finish"));
            if (finish && finish->isVisible())
                break;
            QWidget* next = sheet.child(QStringLiteral("next"));
            ASSERT_NE(next, nullptr);
            ASSERT_TRUE(next->isVisible() && next->isEnabled()) << "page " << pages;
            sheet.click(next);
        }
        ASSERT_TRUE(sheet.isOpen());
        if (auto* button = qobject_cast<QAbstractButton*>(sheet.focus()))
            focused = button->text();
        sheet.key(Qt::Key_Return);
        closedByEnter = !sheet.isOpen();
        if (sheet.isOpen())
            sheet.key(Qt::Key_Escape);
    });
    ASSERT_TRUE(walk.command(c.command));
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_GT(pages, 0) << "the sheet of the kind has a page before its last";
    EXPECT_TRUE(closedByEnter);
    EXPECT_EQ(view->search().Params.Kind, c.kind)
        << "Enter closed the sheet without its options; the focus was on \""
        << focused.toStdString() << '"';
    EXPECT_TRUE(walk.isEnabled(CommandId::Execute));
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

// The kinds whose options are a wizard sheet of several pages.
INSTANTIATE_TEST_SUITE_P(Samples, EnterFinishesWalk,
                         ::testing::Values(kExecuteCases[0], kExecuteCases[1], kExecuteCases[3]),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

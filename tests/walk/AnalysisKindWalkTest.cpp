#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "app/CMainFrame.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "model/OGabionWall.h"
#include "model/OSearch.h"
#include "view/CTolvenhartView.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

// The gabion sample: Section > Design Standard... (the first group and its
// first standard, Yes to the question), then Analysis > Analysis Kind > Gabion
// Wall > Wall Check with the standard's combination and Finish. The search line
// lies on the wall's base course at once; after Section > Gabion Walls... moves
// the wall (a new tilt, Finish, Close) it lies on the wall where it is now. The
// wall-kind menu greys the block-wall kinds, which the project lacks.
namespace {

constexpr int kGroupCombo = 1168, kStandardCombo = 1167, kCombinations = 1166;
constexpr int kTilt = 1074;

// Chooses the entry below the current one of a combo box, as a user does with
// the mouse and the keyboard.
void ChooseNext(Modal& dialog, int combo)
{
    dialog.click(combo);
    dialog.key(Qt::Key_Down);
    dialog.key(Qt::Key_Return);
}

// Analysis > Analysis Kind, as the menu bar holds it.
QMenu* WallKinds(const ProgramWalk& walk)
{
    const QList<QAction*> top = walk.frame().menuBar()->actions();
    if (top.size() < 5 || !top[4]->menu() || top[4]->menu()->actions().isEmpty())
        return nullptr;
    return top[4]->menu()->actions().front()->menu();
}

// The search line of a gabion-wall check starts 1 mm below the front foot of
// its base course, and the search window spans that course.
void ExpectSearchLineOnTheWall(const ProgramWalk& walk)
{
    const OSearch& s = walk.view()->search();
    const OGabionWall& wall = *walk.document()->m_GabionWalls.front();
    const QPoint front = wall.Gabions.front()->Corners[0];
    EXPECT_EQ(s.GabionWall, &wall);
    EXPECT_EQ(s.Params.EntryStartX, front.x());
    EXPECT_EQ(s.Params.ExitStartX, wall.Gabions.front()->Corners[1].x());
    ASSERT_GE(s.SearchPoints.size(), 3u);
    EXPECT_EQ(s.SearchPoints.front()->X, front.x());
    EXPECT_EQ(s.SearchPoints.front()->Y, front.y() - 10);
    EXPECT_FALSE(s.WallPoints.empty());
}

TEST(AnalysisKindWalk, AGabionWallCheckLaysItsSearchLineOnTheWall)
{
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/gabion.txt"))}));
    ASSERT_NE(walk.document(), nullptr);

    QMenu* kinds = WallKinds(walk);
    ASSERT_TRUE(kinds && kinds->actions().size() > 3);
    EXPECT_FALSE(kinds->actions()[2]->isEnabled()) << "block-wall kinds";
    EXPECT_TRUE(kinds->actions()[3]->isEnabled()) << "gabion-wall kinds";

    walk.answer({[](Modal& d) { ChooseNext(d, kGroupCombo); },
                 [](Modal& d) { ChooseNext(d, kStandardCombo); },
                 [](Modal& d) { d.clickButton(QStringLiteral("OK")); }});
    // The dialog offers the project's own standard only: OK on it asks nothing.
    ASSERT_TRUE(walk.command(CommandId::ChangeStandard));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_NE(walk.document()->m_nStandardId, 0);

    walk.answer({[](Modal& sheet) {
                     sheet.click(kCombinations);
                     sheet.key(Qt::Key_Return);
                 },
                 [](Modal& sheet) { sheet.nextToFinish(); }});
    ASSERT_TRUE(walk.command(CommandId::GabionWallCheck));
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_EQ(walk.view()->search().Params.Kind, SearchParameters::KindGabionWallCheck);
    ExpectSearchLineOnTheWall(walk);

    const QPoint before = walk.document()->m_GabionWalls.front()->Gabions.front()->Corners[1];
    walk.answer({[](Modal& list) { list.click(kEdit); }, [](Modal& list) { list.click(kClose); }});
    walk.answer({[](Modal& sheet) { sheet.fill(kTilt, QStringLiteral("10")); },
                 [](Modal& sheet) { sheet.nextToFinish(); }});
    ASSERT_TRUE(walk.command(CommandId::GabionWalls));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_NE(walk.document()->m_GabionWalls.front()->Gabions.front()->Corners[1], before)
        << "the wall did not move";
    ExpectSearchLineOnTheWall(walk);
}

} // namespace

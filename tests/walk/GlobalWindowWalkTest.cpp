#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "dialogs/DGlobalStabilityPrp.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "model/OGabion.h"
#include "model/OGabionWall.h"
#include "model/OSearch.h"
#include "view/CTolvenhartView.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// Analysis > Global stability on the gabion sample, its pages taken as they
// come: the window offered lies clear of the wall (exits in front of its foot,
// entries behind its back), and Execute shows the factor of the slope around
// the wall, the one the same window typed by hand gives. The window offered
// before ran the surfaces through the cages, taken as loose fill, and showed
// 0.600; a user's window clear of the wall gave 1.026.
namespace {

TEST(GlobalWindowWalk, TheDefaultWindowOfAGabionWallKeepsClearOfTheCages)
{
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/gabion.txt"))}));
    CTolvenhartDoc* doc = walk.document();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->m_GabionWalls.size(), 1u);
    // The wall's outline, from its courses' corners.
    qint32 foot = 0, back = 0;
    bool first = true;
    for (const auto& course : doc->m_GabionWalls[0]->Gabions)
        for (const QPoint& c : course->Corners) {
            foot = first ? c.x() : std::min(foot, c.x());
            back = first ? c.x() : std::max(back, c.x());
            first = false;
        }
    // By hand (the sample's toe at 0, its middle course's back top corner at
    // 2 cos 6 + 2 sin 6 = 2.1981 m).
    EXPECT_EQ(foot, 0);
    EXPECT_NEAR(back / 10000.0, 2.1981, 1e-4);

    std::vector<double> offered;
    walk.answer([&](Modal& options) {
        throughPagesToFinish(options, [&] {
            if (options.control(DGlobalStabilityPrp::kEntryStart) && offered.empty())
                for (int id : {DGlobalStabilityPrp::kEntryStart, DGlobalStabilityPrp::kEntryEnd,
                               DGlobalStabilityPrp::kExitStart, DGlobalStabilityPrp::kExitEnd})
                    if (auto* box = qobject_cast<QLineEdit*>(options.control(id)))
                        offered.push_back(box->text().toDouble());
        });
    });
    ASSERT_TRUE(walk.command(CommandId::GlobalStability));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_EQ(offered.size(), 4u);
    EXPECT_GE(offered[0], back / 10000.0 - 0.005) << "entry behind the wall's back";
    EXPECT_LE(offered[3], foot / 10000.0 + 0.005) << "exit in front of the wall's foot";
    EXPECT_LT(offered[0], offered[1]);
    EXPECT_LT(offered[2], offered[3]);

    CTolvenhartView* view = walk.view();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(walk.command(CommandId::Execute));
    ASSERT_TRUE(view->HoldsResults());
    const float byDefault = view->search().MinFs;
    // The wall passes its check and a user's window clear of it gave 1.026: the
    // slope around it stands, where the cages taken as loose fill gave 0.600.
    EXPECT_GT(byDefault, 1.0);

    // The same analysis with the window typed by hand: exits from 1.5 m in front
    // of the toe to the toe, entries from half the 3 m height behind the back,
    // 2.1981 + 1.5 = 3.6981 m, over 1.5 x 3 = 4.5 m: to 8.1981 m.
    walk.answer([](Modal& options) {
        throughPagesToFinish(options, [&] {
            QWidget* entry = options.control(DGlobalStabilityPrp::kEntryStart);
            if (entry && entry->isVisible()) {
                const std::pair<int, const char*> typed[] = {
                    {DGlobalStabilityPrp::kEntryStart, "3.6981"},
                    {DGlobalStabilityPrp::kEntryEnd, "8.1981"},
                    {DGlobalStabilityPrp::kExitStart, "-1.5"},
                    {DGlobalStabilityPrp::kExitEnd, "0"}};
                for (const auto& [id, text] : typed)
                    options.fill(shown(options, id), QString::fromLatin1(text));
            }
        });
    });
    ASSERT_TRUE(walk.command(CommandId::GlobalStability));
    ASSERT_TRUE(walk.allAnswered());
    const SearchParameters& typed = view->search().Params;
    EXPECT_EQ(typed.EntryStartX, 36981);
    EXPECT_EQ(typed.ExitEndX, 0);
    ASSERT_TRUE(walk.command(CommandId::Execute));
    ASSERT_TRUE(view->HoldsResults());
    EXPECT_NEAR(view->search().MinFs, byDefault, 1e-4);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

} // namespace

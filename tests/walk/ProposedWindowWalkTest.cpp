#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "dialogs/DStabilitaInternaPrp.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "model/OBlock.h"
#include "model/OSearch.h"
#include "view/CTolvenhartView.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Every analysis the Analysis menu offers on a sample project or on a wall a
// wizard made, its options taken as the pages propose them (Next up to
// Finish, nothing typed), then Execute: the run goes through, with no
// refusal. The block wizard's wall once got an exit range of one abscissa on
// the internal-stability page ("from 4 to 4"), which Execute refused as
// narrower than 0.1 m at the crest end of the window.
namespace {

// The analyses whose options are the analysis sheet's pages, one after the
// other in the same window, each page starting from what the analysis before
// left: the internal search right after the wall check, as the user who met
// the refusal took them. Given surfaces (the user draws them: the page offers
// none), the Ostrel and the AASHTO checks (their dialogs and workbooks) are
// walked elsewhere.
const std::pair<int, const char*> kKinds[] = {
    {CommandId::BlockWallCheck, "block-wall check"},
    {CommandId::BlockInternalStability, "block internal stability"},
    {CommandId::BlockSliding, "block sliding"},
    {CommandId::GlobalStability, "global stability"},
    {CommandId::Settlement, "settlement"},
    {CommandId::GabionWallCheck, "gabion-wall check"},
    {CommandId::GabionInternalStability, "gabion internal stability"},
    {CommandId::GabionStrength, "gabion mesh strength"},
};

struct ProjectCase
{
    const char* name;
    // Opens the project: a sample of the test data, or a wizard from the start choice.
    std::function<bool(ProgramWalk&)> open;
    int kindsAtLeast; // analyses the project offers
};

void PrintTo(const ProjectCase& c, std::ostream* os)
{
    *os << c.name;
}

std::function<bool(ProgramWalk&)> Sample(const char* relative)
{
    return [relative](ProgramWalk& walk) {
        return walk.start({walk.copyOfTestFile(QString::fromLatin1(relative))});
    };
}

const ProjectCase kProjects[] = {
    {"SlopeSample", Sample("document/slope.txt"), 2},
    {"BlockSample", Sample("document/block.txt"), 5},
    {"GabionSample", Sample("document/gabion.txt"), 5},
    {"GabionAndBlockSample", Sample("document/gabion-block.txt"), 8},
    {"OstrelSample", Sample("document/ostrel.txt"), 2},
    {"BlockWizard",
     [](ProgramWalk& walk) {
         walkBlockWizard(walk, "3", {[](Modal& w) { w.click(w.child(QStringLiteral("finish"))); }});
         return walk.start() && walk.allAnswered();
     },
     5},
    {"AashtoWizard",
     [](ProgramWalk& walk) {
         walkAashtoWizard(walk);
         return walk.start() && walk.allAnswered();
     },
     5},
};

// The exit fields of the internal-stability page, as they are offered.
std::pair<QString, QString> OfferedExit(Modal& options)
{
    auto* start = qobject_cast<QLineEdit*>(options.control(DStabilitaInternaPrp::kExitStart));
    auto* end = qobject_cast<QLineEdit*>(options.control(DStabilitaInternaPrp::kExitEnd));
    return {start ? start->text() : QString(), end ? end->text() : QString()};
}

class ProposedWindowWalk : public ::testing::TestWithParam<ProjectCase>
{
};

TEST_P(ProposedWindowWalk, EveryAnalysisRunsWithWhatItsPagesPropose)
{
    const ProjectCase& c = GetParam();
    ProgramWalk walk;
    ASSERT_TRUE(c.open(walk));
    ASSERT_NE(walk.document(), nullptr);
    CTolvenhartView* view = walk.view();
    ASSERT_NE(view, nullptr);
    int offered = 0;
    for (const auto& [command, name] : kKinds) {
        if (!walk.isEnabled(command))
            continue;
        SCOPED_TRACE(name);
        ++offered;
        std::pair<QString, QString> exit;
        walk.answer([&exit](Modal& options) {
            if (options.control(DStabilitaInternaPrp::kExitStart))
                exit = OfferedExit(options);
            takeOptionsAsTheyCome(options);
        });
        ASSERT_TRUE(walk.command(command));
        ASSERT_TRUE(walk.allAnswered());
        if (command == CommandId::BlockInternalStability) {
            // An exit range over the top of the block, at least 0.1 m wide.
            EXPECT_GE(std::abs(exit.second.toDouble() - exit.first.toDouble()), 0.1 - 1e-9)
                << exit.first.toStdString() << " to " << exit.second.toStdString();
        }
        // Any refusal would be a window the walk does not expect.
        ASSERT_TRUE(walk.command(CommandId::Execute));
        ASSERT_TRUE(walk.allAnswered());
        EXPECT_TRUE(view->HoldsResults());
    }
    EXPECT_GE(offered, c.kindsAtLeast);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

INSTANTIATE_TEST_SUITE_P(Projects, ProposedWindowWalk, ::testing::ValuesIn(kProjects),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

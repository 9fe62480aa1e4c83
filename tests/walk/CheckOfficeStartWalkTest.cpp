#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "app/CTolvenhartApp.h"
#include "document/ProjectCommandIds.h"
#include "platform/FrameworkIds.h"
#include "platform/office/WarmOffice.h"
#include "view/CTolvenhartView.h"

#include <gtest/gtest.h>

#include <memory>

// Execute of the AASHTO and Ostrel checks with an office that takes its time
// to start: as under the Report command, the wait window shows the seconds
// gone, the program's window goes on repainting, and the check says that the
// office did not start the moment its start answers. The wait window says that
// the check waits for the office.
namespace {

// The AASHTO wizard's wall (ten 203 mm blocks with a geogrid, a backslope,
// a surcharge and an earthquake); then Analysis > AASHTO Wall with its
// options as they come.
void startAnAashtoCheck(ProgramWalk& walk)
{
    walkAashtoWizard(walk);
    ASSERT_TRUE(walk.start());
    ASSERT_TRUE(walk.allAnswered());
    walk.answer([](Modal& wall) { wall.click(FrameworkControl::Ok); });
    walk.answer([](Modal& options) { options.click(FrameworkControl::Ok); });
    ASSERT_TRUE(walk.command(CommandId::AashtoWallCheck));
    ASSERT_TRUE(walk.allAnswered());
}

// The Ostrel sample, its wall chosen with Analysis > Ostrel Wall.
void startAnOstrelCheck(ProgramWalk& walk)
{
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/ostrel.txt"))}));
    walk.answer([](Modal& wall) { wall.click(FrameworkControl::Ok); });
    ASSERT_TRUE(walk.command(CommandId::OstrelWallCheck));
    ASSERT_TRUE(walk.allAnswered());
}

struct CheckCase
{
    const char* name;
    void (*begin)(ProgramWalk& walk); // a project whose view's analysis is the check
    const char* refusal;              // how the check's message begins when no office starts
};

class CheckOfficeStartWalk : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(CheckOfficeStartWalk, TheWindowRepaintsUnderTheWaitWindowWhileTheOfficeStarts)
{
    const CheckCase& c = GetParam();
    ProgramWalk walk;
    const CurrentFolder folder(walk.folder());
    ASSERT_NO_FATAL_FAILURE(c.begin(walk));
    ASSERT_NE(walk.document(), nullptr);

    // An office that answers after two seconds that it does not answer, as a
    // hung LibreOffice does when its time is out; the window asked to repaint
    // every 50 ms, and the wait window looked for.
    constexpr int kStartMs = 2000;
    OfficeStartWatch watch(walk);
    walk.app().SetWarmOffice(
        std::make_shared<WarmOffice>(watch.slowStart(kStartMs), WarmOffice::Alive()));

    QString told;
    walk.answer(readMessage(told));
    ASSERT_TRUE(walk.command(CommandId::Execute));
    ASSERT_TRUE(walk.allAnswered());
    watch.stop();

    ASSERT_GE(watch.began.load(), 0) << "the check did not start the office";
    ASSERT_GE(watch.ended.load(), watch.began.load());
    watch.expectTheWaitShown(kStartMs);
    // The check waits, not a report.
    EXPECT_TRUE(watch.waitText.startsWith(
        QStringLiteral("The check waits for the office program: it is given ")))
        << watch.waitText.toStdString();
    EXPECT_TRUE(told.startsWith(QString::fromUtf8(c.refusal))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("does not answer"))) << told.toStdString();
    EXPECT_FALSE(walk.view()->HoldsResults());
    EXPECT_TRUE(walk.keysReachMainWindow());
}

INSTANTIATE_TEST_SUITE_P(Checks, CheckOfficeStartWalk,
                         ::testing::Values(CheckCase{"Ostrel", startAnOstrelCheck,
                                                     "Excel Application doesn't start\n"},
                                           CheckCase{"Aashto", startAnAashtoCheck,
                                                     "Spreadsheet application don't start\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

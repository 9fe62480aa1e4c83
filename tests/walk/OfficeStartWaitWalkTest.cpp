#include "ProgramWalk.h"
#include "WalkSteps.h"
#include "app/CMainFrame.h"

#include "document/ProjectCommandIds.h"
#include "platform/office/OfficePlugin.h"
#include "platform/office/OfficeProgram.h"
#include "reports/ReportCommand.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <dlfcn.h>

// Report with an office that takes its time to start: while it starts, the wait
// window shows how much of the office's time has gone, the program's window
// goes on repainting, and the user hears of the office the moment its start
// answers.
namespace {

struct SlowOfficeCase
{
    const char* name;
    int startMs; // how long the office takes to say that it does not answer
};

class OfficeStartWaitWalk : public ::testing::TestWithParam<SlowOfficeCase>
{
};

TEST_P(OfficeStartWaitWalk, TheWindowRepaintsAndTheWaitShowsItsProgressUntilTheOfficeAnswers)
{
    const SlowOfficeCase& c = GetParam();
    ProgramWalk walk;
    const CurrentFolder folder(walk.folder());
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/ostrel.txt"))}));
    ASSERT_NE(walk.document(), nullptr);
    walk.answer([](Modal& options) { options.clickButton(QStringLiteral("OK")); });
    ASSERT_TRUE(walk.command(CommandId::OstrelWallCheck));
    ASSERT_TRUE(walk.allAnswered());

    // An office whose start answers only after a while, and then that it does
    // not answer, as a hung LibreOffice does when its time is out; what the
    // user sees while it starts: the window asked to repaint every 50 ms, and
    // the wait window with its bar.
    OfficeStartWatch watch(walk);
    ReportCommand::Host host;
    host.startOffice = watch.slowStart(c.startMs);
    ReportCommand::SetHost(host);

    QString told;
    walk.answer(readMessage(told));
    ASSERT_TRUE(walk.command(CommandId::Report));
    ASSERT_TRUE(walk.allAnswered());
    watch.stop();
    ReportCommand::SetHost({});

    ASSERT_GE(watch.began.load(), 0) << "the office was not started";
    ASSERT_GE(watch.ended.load(), watch.began.load());
    watch.expectTheWaitShown(c.startMs);
    EXPECT_EQ(watch.barMaximum, int(OfficeProgram::kStartLimit.count() / 100))
        << "the bar counts tenths of the limit";
    EXPECT_TRUE(told.startsWith(QStringLiteral("The word processor could not be started.\n")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("does not answer"))) << told.toStdString();
    EXPECT_TRUE(walk.keysReachMainWindow());
}

INSTANTIATE_TEST_SUITE_P(Offices, OfficeStartWaitWalk,
                         ::testing::Values(SlowOfficeCase{"AnswersAfterTwoSeconds", 2000},
                                           SlowOfficeCase{"AnswersAfterHalfASecond", 500}),
                         [](const auto& info) { return std::string(info.param.name); });

// A window that the program posts later than a moment (a slow or busy machine)
// is still the window the walk's step answers.
TEST(ProgramWalkSteps, AWindowPostedLateIsWaitedFor)
{
    ProgramWalk walk;
    walk.answer([](Modal& start) { start.click(FrameworkControl::Cancel); });
    ASSERT_TRUE(walk.start());
    ASSERT_TRUE(walk.allAnswered());
    QString seen;
    walk.answer([&](Modal& box) {
        seen = box.text();
        box.key(Qt::Key_Return);
    });
    QTimer::singleShot(800, &walk.frame(), [&walk] {
        QMessageBox::information(&walk.frame(), QStringLiteral("Late"),
                                 QStringLiteral("posted late"));
    });
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_EQ(seen, QStringLiteral("posted late"));
}

// The walks start the program through main()'s own start: after it, the office
// plug-in is loaded, as it is in the program the user starts.
TEST(ProgramWalkSteps, TheProgramStartsAsMainStartsItWithItsOfficePlugin)
{
    const QString plugin = OfficePlugin::path();
    if (!QFileInfo(plugin).isFile())
        SKIP_WITHOUT_OFFICE(" (its plug-in " << plugin.toStdString() << " is not built)");
    ProgramWalk walk;
    walk.answer([](Modal& start) { start.click(FrameworkControl::Cancel); });
    ASSERT_TRUE(walk.start());
    ASSERT_TRUE(walk.allAnswered());
    void* loaded = ::dlopen(QFile::encodeName(plugin).constData(), RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_NE(loaded, nullptr) << plugin.toStdString() << " is not loaded";
    if (loaded)
        ::dlclose(loaded); // the reference NOLOAD took; the program's own stays
}

} // namespace

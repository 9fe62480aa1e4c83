#include "ProgramWalk.h"
#include "WalkSteps.h"
#include "app/CMainFrame.h"

#include "document/ProjectCommandIds.h"
#include "platform/office/OfficePlugin.h"
#include "platform/office/OfficeProgram.h"
#include "platform/office/OfficeSuite.h"
#include "reports/OfficeStartWait.h"
#include "reports/ReportCommand.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <dlfcn.h>

// Report with an office that takes its time to start: while it starts, the wait
// window shows how much of the office's time has gone, the program's window
// goes on repainting, and the user hears of the office the moment its start
// answers.
namespace {

// Counts the paints of a widget, with the time of each on a clock.
class PaintCounter : public QObject
{
public:
    PaintCounter(QWidget* widget, const QElapsedTimer& clock) : m_clock(clock)
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            times.push_back(m_clock.elapsed());
        return false;
    }
    int between(qint64 from, qint64 to) const
    {
        return int(std::count_if(times.begin(), times.end(),
                                 [&](qint64 t) { return t > from && t < to; }));
    }
    std::vector<qint64> times;

private:
    const QElapsedTimer& m_clock;
};

OfficeStartWait* shownWait()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* wait = qobject_cast<OfficeStartWait*>(w); wait && wait->isVisible())
            return wait;
    return nullptr;
}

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
    // not answer, as a hung LibreOffice does when its time is out.
    QElapsedTimer clock;
    clock.start();
    std::atomic<qint64> began{-1}, ended{-1};
    ReportCommand::Host host;
    host.startOffice = [&, ms = c.startMs]() -> Result<std::unique_ptr<OfficeSuite>> {
        began = clock.elapsed();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        ended = clock.elapsed();
        return Error{Error::Failed, QStringLiteral("The office program does not answer.")};
    };
    ReportCommand::SetHost(host);

    // What the user sees while the office starts: the window asked to repaint
    // every 50 ms, and the wait window with its bar.
    PaintCounter paints(&walk.frame(), clock);
    int waitSeen = 0, barMaximum = 0, barValue = 0;
    QString barText;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        walk.frame().update();
        if (OfficeStartWait* wait = shownWait()) {
            ++waitSeen;
            barMaximum = wait->progress()->maximum();
            barValue = std::max(barValue, wait->progress()->value());
            barText = wait->progress()->text();
        }
    });
    watch.start(50);

    QString told;
    walk.answer(readMessage(told));
    ASSERT_TRUE(walk.command(CommandId::Report));
    ASSERT_TRUE(walk.allAnswered());
    watch.stop();
    ReportCommand::SetHost({});

    ASSERT_GE(began.load(), 0) << "the office was not started";
    ASSERT_GE(ended.load(), began.load());
    // A paint at least every 250 ms in the middle of the wait (they are asked
    // for every 50 ms).
    const qint64 middle = ended - began - 400;
    EXPECT_GE(paints.between(began + 200, ended - 200), int(middle / 250))
        << "the window stopped repainting while the office started";
    EXPECT_GE(waitSeen, 3) << "no wait window while the office started";
    EXPECT_EQ(barMaximum, int(OfficeProgram::kStartLimit.count() / 100))
        << "the bar counts tenths of the limit";
    EXPECT_GE(barValue, (c.startMs - 300) / 100) << "the bar does not move";
    const qint64 limitSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(OfficeProgram::kStartLimit).count();
    EXPECT_TRUE(barText.endsWith(QStringLiteral(" / %1 s").arg(limitSeconds)))
        << barText.toStdString();
    EXPECT_EQ(shownWait(), nullptr) << "the wait window is left open";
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

#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "aashto/AashtoDialogs.h"
#include "app/CMainFrame.h"
#include "app/CTolvenhartApp.h"
#include "document/ProjectCommandIds.h"
#include "platform/FrameworkIds.h"
#include "platform/office/OfficeProgram.h"
#include "platform/office/OfficeSuite.h"
#include "platform/office/WarmOffice.h"
#include "reports/OfficeStartWait.h"
#include "view/CTolvenhartView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

// Execute of the AASHTO and Ostrel checks with an office that takes its time
// to start: as under the Report command, the wait window shows the seconds
// gone, the program's window goes on repainting, and the check says that the
// office did not start the moment its start answers.
namespace {

class PaintTimes : public QObject
{
public:
    PaintTimes(QWidget* widget, const QElapsedTimer& clock) : m_clock(clock)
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

OfficeStartWait* waitInSight()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* wait = qobject_cast<OfficeStartWait*>(w); wait && wait->isVisible())
            return wait;
    return nullptr;
}

ProgramWalk::Action checkOkWith(std::vector<std::pair<int, const char*>> fields)
{
    return [fields](Modal& dialog) {
        for (const auto& [id, text] : fields)
            dialog.fill(id, QString::fromUtf8(text));
        dialog.click(FrameworkControl::Ok);
    };
}

ProgramWalk::Action checkType(int id, const char* text)
{
    return [id, text](Modal& w) { w.fill(shown(w, id), QString::fromUtf8(text)); };
}

ProgramWalk::Action checkPress(int id)
{
    return [id](Modal& w) { w.click(shown(w, id)); };
}

ProgramWalk::Action checkNext()
{
    return [](Modal& w) { w.click(w.child(QStringLiteral("next"))); };
}

// The AASHTO wizard's wall (ten 203 mm blocks with a geogrid, a backslope,
// a surcharge and an earthquake), as tests/walk/AashtoWalkTest.cpp walks it;
// then Analysis > AASHTO Wall with its options as they come.
void startAnAashtoCheck(ProgramWalk& walk)
{
    const auto soil = [](const char* name, const char* friction, const char* cohesion) {
        return checkOkWith({{DAashtoSoilDLg::kName, name},
                            {DAashtoSoilDLg::kCohesion, cohesion},
                            {DAashtoSoilDLg::kFriction, friction},
                            {DAashtoSoilDLg::kDryWeight, "19"},
                            {DAashtoSoilDLg::kWetWeight, "19"}});
    };
    walk.answer([](Modal& start) { start.click(ControlId::StartLindgrove); });
    walk.answer({checkType(1116, "Quay"),
                 checkNext(),
                 checkType(1069, "2.032"),
                 checkType(1070, "0.5"),
                 checkType(1071, "1"),
                 checkType(1073, "15"),
                 checkType(1078, "5"),
                 checkPress(1079),
                 checkPress(1228),
                 checkNext(),
                 checkPress(1253),
                 checkPress(1254),
                 checkPress(1255),
                 checkPress(1299),
                 checkNext(),
                 [](Modal& w) {
                     w.window()->activateWindow();
                     Modal::settle();
                 },
                 checkType(1016, "w1"),
                 checkType(1068, "2.5"),
                 checkType(1074, "2"),
                 [](Modal& w) { choose(w, 1063, "Generic Segmental Blocks"); },
                 [](Modal& w) { choose(w, 1051, "Segmental block unit SB"); },
                 [](Modal& w) { choose(w, 1052, "SB 203 x 305"); },
                 checkPress(1301),
                 [](Modal& w) { choose(w, 1064, "Generic Geogrids"); },
                 [](Modal& w) { choose(w, 1053, "PET geogrid GX"); },
                 [](Modal& w) { choose(w, 1054, "GX 35"); },
                 [](Modal& w) { w.click(w.child(QStringLiteral("finish"))); }});
    walk.answer(checkOkWith({{DAashtoLoadDLg::kName, "traffic"},
                             {DAashtoLoadDLg::kLive, "10"},
                             {DAashtoLoadDLg::kDead, "5"}}));
    walk.answer(checkOkWith({{DAashtoQuakeDlg::kValues[0], "0.2"}}));
    walk.answer(soil("reinforced", "34", "0"));
    walk.answer(soil("unit fill", "40", "0"));
    walk.answer(soil("retained", "30", "0"));
    walk.answer(soil("foundation", "30", "5"));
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
    // hung LibreOffice does when its time is out.
    constexpr int kStartMs = 2000;
    QElapsedTimer clock;
    clock.start();
    std::atomic<qint64> began{-1}, ended{-1};
    walk.app().SetWarmOffice(std::make_shared<WarmOffice>(
        [&]() -> Result<std::unique_ptr<OfficeSuite>> {
            began = clock.elapsed();
            std::this_thread::sleep_for(std::chrono::milliseconds(kStartMs));
            ended = clock.elapsed();
            return Error{Error::Failed, QStringLiteral("The office program does not answer.")};
        },
        WarmOffice::Alive()));

    // The window asked to repaint every 50 ms, and the wait window looked for.
    PaintTimes paints(&walk.frame(), clock);
    int waitSeen = 0, barValue = 0;
    QString barText;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        walk.frame().update();
        if (OfficeStartWait* wait = waitInSight()) {
            ++waitSeen;
            barValue = std::max(barValue, wait->progress()->value());
            barText = wait->progress()->text();
        }
    });
    watch.start(50);

    QString told;
    walk.answer(readMessage(told));
    ASSERT_TRUE(walk.command(CommandId::Execute));
    ASSERT_TRUE(walk.allAnswered());
    watch.stop();

    ASSERT_GE(began.load(), 0) << "the check did not start the office";
    ASSERT_GE(ended.load(), began.load());
    // A paint at least every 250 ms in the middle of the start.
    const qint64 middle = ended - began - 400;
    EXPECT_GE(paints.between(began + 200, ended - 200), int(middle / 250))
        << "the window stopped repainting while the office started";
    EXPECT_GE(waitSeen, 3) << "no wait window while the office started";
    EXPECT_GE(barValue, (kStartMs - 300) / 100) << "the bar does not move";
    const qint64 limitSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(OfficeProgram::kStartLimit).count();
    EXPECT_TRUE(barText.endsWith(QStringLiteral(" / %1 s").arg(limitSeconds)))
        << barText.toStdString();
    EXPECT_EQ(waitInSight(), nullptr) << "the wait window is left open";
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

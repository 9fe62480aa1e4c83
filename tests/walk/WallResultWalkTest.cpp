#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "app/CMainFrame.h"
#include "dialogs/DResultSht.h"
#include "dialogs/DStabilitySht.h"
#include "dialogs/controls/CConfigListCtrl.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "model/OGabionWall.h"
#include "model/OOstrel.h"
#include "model/OSearch.h"
#include "ostrel/DOstrelExecuteDlg.h"
#include "ostrel/DOstrelStripDlg.h"
#include "platform/office/LibreOfficeSuite.h"
#include "platform/ui/WizardSheet.h"
#include "view/CTolvenhartView.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QUrl>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

// Wall checks as a user runs them on the samples: the gabion wall's internal
// stability shows the resistance of its fill, Cancel of the Ostrel check's
// first-level question keeps the results and the strip counts typed, and a
// report written tells where it went.
namespace {

double Tan(double degrees)
{
    return std::tan(degrees * M_PI / 180.0);
}

// Course 1 of the sample's gabion wall: the courses above slide on the stone
// fill (40 degrees, no cohesion), so the resisting force is the vertical force
// on the course times the design tan(phi), and the sliding factor is that
// force over the driving one. Results... shows the same force.
TEST(GabionInternalWalk, TheCoursesAboveSlideOnTheStoneFill)
{
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/gabion.txt"))}));
    walk.answer([](Modal& options) { options.nextToFinish(); });
    ASSERT_TRUE(walk.command(CommandId::GabionInternalStability));
    ASSERT_TRUE(walk.allAnswered());
    CTolvenhartView* view = walk.view();
    ASSERT_NE(view, nullptr);
    const OSearch& s = view->search();
    ASSERT_EQ(s.Params.Kind, SearchParameters::KindGabionInternal);
    EXPECT_EQ(s.Params.GabionCourse, 1);

    ASSERT_TRUE(walk.command(CommandId::Execute));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_TRUE(view->HoldsResults());
    EXPECT_GT(s.VerticalForce, 0.0f);
    EXPECT_GT(s.DrivingForce, 0.0f);
    // The design angle of the fill: tan(40) over the factor of its friction class.
    const OGabionWall* wall = walk.document()->FindGabionWall(s.GabionWallName);
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(wall->FillSoil.get(), nullptr);
    EXPECT_FLOAT_EQ(wall->FillSoil->Friction, 40.0f);
    const auto factor = [&](qint32 id) {
        const auto found = s.FactorMap.find(id);
        return found != s.FactorMap.end() ? double(found->second) : 1.0;
    };
    // The courses lean back by the wall's tilt: the interface falls from the
    // front to the back, so the normal force on it is (V - D sin a) / cos a
    // with a = -tilt, V the vertical and D the driving force along it.
    const double a = -wall->Tilt * M_PI / 180.0;
    const double normal = (s.VerticalForce - s.DrivingForce * std::sin(a)) / std::cos(a);
    const double resisting = normal * Tan(40.0) / factor(wall->FillSoil->FrictionClass);
    EXPECT_NEAR(s.ResistingForce, resisting, 0.01 * resisting);
    const double fs = resisting / s.DrivingForce / factor(s.SlidingFsClass);
    EXPECT_NEAR(s.SlidingFs, fs, 0.01 * fs);
    EXPECT_GT(s.SlidingFs, 1.0f);

    QString shown;
    walk.answer([&](Modal& results) {
        if (auto* box = qobject_cast<QLineEdit*>(results.control(1153)))
            shown = box->text();
        results.key(Qt::Key_Escape);
    });
    ASSERT_TRUE(walk.command(CommandId::Results));
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_NEAR(shown.toDouble(), s.ResistingForce, 0.01) << shown.toStdString();
}

// Starts the program on the Ostrel sample and chooses its wall for the view's
// check; none when a step fails.
CTolvenhartView* openOstrelSampleCheck(ProgramWalk& walk)
{
    if (!walk.start({walk.copyOfTestFile(QStringLiteral("document/ostrel.txt"))}))
        return nullptr;
    walk.answer([](Modal& choice) { choice.clickButton(QStringLiteral("OK")); });
    if (!walk.command(CommandId::OstrelWallCheck) || !walk.allAnswered())
        return nullptr;
    return walk.view();
}

struct CourseResults
{
    float sliding = 0, overturning = 0, resisting = 0;
};

// Kind 8 chosen from the Analysis menu (Next up to Finish) and Execute.
CourseResults RunCourses(ProgramWalk& walk)
{
    walk.answer([](Modal& options) { options.nextToFinish(); });
    EXPECT_TRUE(walk.command(CommandId::GabionInternalStability));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_TRUE(walk.command(CommandId::Execute));
    EXPECT_TRUE(walk.allAnswered());
    const CTolvenhartView* view = walk.view();
    if (!view || !view->HoldsResults()) {
        ADD_FAILURE() << "the courses' check gave no results";
        return {};
    }
    const OSearch& s = view->search();
    EXPECT_EQ(s.Params.Kind, SearchParameters::KindGabionInternal);
    return {s.SlidingFs, s.OverturningFs, s.ResistingForce};
}

// A block wall's sliding set up and run in the same view first (base friction
// 30 degrees, adhesion 10 kPa typed on its page) leaves those values in the
// view's set-up; the gabion courses then still slide on their own stone fill:
// the same factors and resisting force as in a view that never ran the block.
TEST(GabionInternalWalk, ABlockSlidingRunBeforeLeavesTheCoursesAlone)
{
    ProgramWalk fresh;
    ASSERT_TRUE(fresh.start({fresh.copyOfTestFile(QStringLiteral("document/gabion-block.txt"))}));
    const CourseResults alone = RunCourses(fresh);
    ASSERT_GT(alone.resisting, 0.0f);

    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/gabion-block.txt"))}));
    walk.answer([](Modal& w) {
        const auto onTheBlockPage = [&w] {
            for (QWidget* c : w.window()->findChildren<QWidget*>(QStringLiteral("id1021")))
                if (c->isVisible())
                    return true;
            return false;
        };
        for (int page = 0; page < 10 && !onTheBlockPage(); ++page)
            w.click(w.child(QStringLiteral("next")));
        w.fill(shown(w, 1021), QStringLiteral("30"));
        w.fill(shown(w, 1020), QStringLiteral("10"));
        w.click(w.child(QStringLiteral("finish")));
    });
    ASSERT_TRUE(walk.command(CommandId::BlockSliding));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_EQ(walk.view()->search().Params.Kind, SearchParameters::KindBlockWallSliding);
    ASSERT_FLOAT_EQ(walk.view()->search().Params.BaseFrictionAngle, 30.0f);
    ASSERT_TRUE(walk.command(CommandId::Execute));
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_TRUE(walk.view()->HoldsResults());

    const CourseResults after = RunCourses(walk);
    EXPECT_FLOAT_EQ(after.sliding, alone.sliding);
    EXPECT_FLOAT_EQ(after.overturning, alone.overturning);
    EXPECT_FLOAT_EQ(after.resisting, alone.resisting);
}

// The strip dialog: a count typed for the top layer and OK, then Cancel ends
// the loop. Execute again asks for the first level's depth; Cancel there runs
// nothing: the results, the factors and the typed count stay.
TEST(OstrelWalk, CancelOfTheFirstLevelQuestionKeepsTheCheck)
{
    if (!OfficeInstalled())
        SKIP_WITHOUT_OFFICE("");
    ProgramWalk walk;
    const CurrentFolder folder(walk.folder());
    CTolvenhartView* view = openOstrelSampleCheck(walk);
    ASSERT_NE(view, nullptr);

    bool typed = false;
    walk.answer([&](Modal& strips) {
                     auto* dialog = qobject_cast<DOstrelStripDlg*>(strips.window());
                     ASSERT_NE(dialog, nullptr);
                     CConfigListCtrl* grid = dialog->grid();
                     ASSERT_NE(grid, nullptr);
                     const int computed = grid->GetItemText(0, 1).toInt();
                     strips.clickAt(grid->viewport(), grid->SubItemRect(0, 1).center());
                     strips.key(Qt::Key_A, Qt::ControlModifier);
                     strips.type(QString::number(computed + 2));
                     strips.key(Qt::Key_Return);
                     typed = grid->GetItemText(0, 1) == QString::number(computed + 2);
                     strips.clickButton(QStringLiteral("OK"));
                 });
    walk.answer([](Modal& strips) { strips.clickButton(QStringLiteral("Cancel")); });
    ASSERT_TRUE(walk.command(CommandId::Execute));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_TRUE(typed) << "the count cell took the typed count";
    ASSERT_TRUE(view->HoldsResults());
    const OOstrel* wall = walk.document()->FindOstrelWall(view->search().OstrelWallName);
    ASSERT_NE(wall, nullptr);
    ASSERT_FALSE(wall->Layers.empty());
    const qint32 userCount = wall->Layers.back()->L4;
    EXPECT_GT(userCount, 0) << "the count typed for the top layer";
    const float sliding = view->search().SlidingFs;
    const float overturning = view->search().OverturningFs;
    const auto tables = wall->ResultTables.T;

    // Execute again: the first-level question, cancelled. No strip dialog, no run.
    bool asked = false;
    walk.answer([&](Modal& question) {
        asked = qobject_cast<DOstrelExecuteDlg*>(question.window()) != nullptr;
        question.clickButton(QStringLiteral("Cancel"));
    });
    ASSERT_TRUE(walk.command(CommandId::Execute));
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_TRUE(asked);
    EXPECT_TRUE(view->HoldsResults());
    EXPECT_EQ(view->search().SlidingFs, sliding);
    EXPECT_EQ(view->search().OverturningFs, overturning);
    EXPECT_EQ(wall->Layers.back()->L4, userCount);
    EXPECT_EQ(wall->ResultTables.T, tables);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

// The gabion sample's wall check, then Analysis > Global stability in the same
// view: the options offer the search window over the section's slope, not the
// one point at each end of the wall base that the wall check searched.
TEST(GlobalOptionsWalk, ANewGlobalAnalysisAfterAWallCheckProposesTheSectionsWindow)
{
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/gabion.txt"))}));
    walk.answer([](Modal& options) { options.nextToFinish(); });
    ASSERT_TRUE(walk.command(CommandId::GabionWallCheck));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_TRUE(walk.command(CommandId::Execute));
    ASSERT_TRUE(walk.allAnswered());
    CTolvenhartView* view = walk.view();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->HoldsResults());
    const SearchParameters wallCheck = view->search().Params;

    std::vector<double> shown;
    walk.answer([&](Modal& options) {
        while (!options.control(DGlobalStabilityPrp::kEntryStart) && options.child(QStringLiteral("next")))
            options.click(options.child(QStringLiteral("next")));
        for (int id : {DGlobalStabilityPrp::kEntryStart, DGlobalStabilityPrp::kEntryEnd,
                       DGlobalStabilityPrp::kExitStart, DGlobalStabilityPrp::kExitEnd})
            if (auto* box = qobject_cast<QLineEdit*>(options.control(id)))
                shown.push_back(box->text().toDouble());
        options.key(Qt::Key_Escape);
    });
    ASSERT_TRUE(walk.command(CommandId::GlobalStability));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_LT(shown[0], shown[1]) << "an entry range, not a point";
    EXPECT_LT(shown[2], shown[3]) << "an exit range, not a point";
    EXPECT_NE(shown[0], wallCheck.EntryStartX / 10000.0);
    EXPECT_NE(shown[2], wallCheck.ExitStartX / 10000.0);
}

// Opening a written report is caught here, so that no program of the desktop starts.
class OpenedFiles : public QObject
{
    Q_OBJECT
public:
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;

public slots:
    void open(const QUrl& url) { paths << url.toLocalFile(); }
};

// The report of the slope sample is written beside the project; the status bar
// says where.
TEST(ReportWalk, TheStatusBarTellsWhereTheReportWasWritten)
{
    if (!OfficeInstalled())
        SKIP_WITHOUT_OFFICE("");
    OpenedFiles opened;
    ProgramWalk walk;
    // A project read from its text form has no file of its own yet: its report
    // goes into the current folder under the project's title.
    const CurrentFolder folder(walk.folder());
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    ASSERT_TRUE(walk.command(CommandId::Report));
    const QString written = QDir(walk.folder()).filePath(QStringLiteral("slope.odt"));
    // The status bar and the opened file come once the command has handed the
    // report on: waited for, a bounded time.
    (void)waitFor(
        [&] {
            return QFileInfo(written).isFile() && !opened.paths.isEmpty() &&
                   walk.frame().statusBar()->currentMessage().contains(
                       QDir::toNativeSeparators(written));
        },
        30000);
    EXPECT_TRUE(QFileInfo(written).isFile()) << written.toStdString();
    const QString message = walk.frame().statusBar()->currentMessage();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(written))) << message.toStdString();
    EXPECT_EQ(opened.paths, QStringList{written});
}

// The Ostrel sample's check without an earthquake: the view shows the factors
// of the static cases, and no other case the workbook computes, and the
// report lists, comes out under them. (The user saw the seismic cases give an
// overturning factor of 5.68 under the view's 6.32.)
TEST(OstrelLoadCasesWalk, NoCaseOfTheSampleIsUnderTheFactorsTheViewShows)
{
    if (!OfficeInstalled())
        SKIP_WITHOUT_OFFICE("");
    ProgramWalk walk;
    const CurrentFolder folder(walk.folder());
    CTolvenhartView* view = openOstrelSampleCheck(walk);
    ASSERT_NE(view, nullptr);
    walk.answer([](Modal& strips) { strips.clickButton(QStringLiteral("Cancel")); });
    ASSERT_TRUE(walk.command(CommandId::Execute));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_TRUE(view->HoldsResults());
    const OOstrel* wall = walk.document()->FindOstrelWall(view->search().OstrelWallName);
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->HorizontalAcceleration, 0.0f) << "the sample has no earthquake";
    const auto& t = wall->ResultTables.T;
    const float sliding = view->search().SlidingFs, overturning = view->search().OverturningFs;
    EXPECT_FLOAT_EQ(sliding, std::min({t[5][0], t[5][1], t[6][0], t[6][1]}));
    EXPECT_FLOAT_EQ(overturning, std::min(t[7][0], t[7][1]));
    // Case 2 is the service case, not a check of the view.
    for (int i : {0, 1, 3, 4, 5, 6}) {
        EXPECT_GE(t[5][i], sliding) << "sliding of case " << i;
        EXPECT_GE(t[6][i], sliding) << "bearing of case " << i;
        EXPECT_GE(t[7][i], overturning) << "overturning of case " << i;
    }
}


// Results... of the block sample's wall check, run without a given bearing
// pressure: the wall page says in a sentence how the bearing capacity was
// found. The sentence wraps onto more than one line, and its box is as high as
// the lines it wraps onto, so that none is cut off.
TEST(WallResultWalk, TheBearingMethodIsShownWhole)
{
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/block.txt"))}));
    walk.answer([](Modal& options) { options.nextToFinish(); });
    ASSERT_TRUE(walk.command(CommandId::BlockWallCheck));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_NE(walk.view(), nullptr);
    ASSERT_EQ(walk.view()->search().Params.GivenBearingPressure, 0.0f);
    ASSERT_TRUE(walk.command(CommandId::Execute));
    ASSERT_TRUE(walk.allAnswered());

    QString text;
    int height = 0, needed = 0, lineHeight = 0;
    walk.answer([&](Modal& results) {
        auto* label = qobject_cast<QLabel*>(results.control(DWallResultPrp::kBearingMethod));
        ASSERT_NE(label, nullptr);
        text = label->text();
        height = label->height();
        needed = label->heightForWidth(label->width());
        lineHeight = label->fontMetrics().lineSpacing();
        results.key(Qt::Key_Escape);
    });
    ASSERT_TRUE(walk.command(CommandId::Results));
    EXPECT_TRUE(walk.allAnswered());
    ASSERT_FALSE(text.isEmpty());
    EXPECT_GT(needed, lineHeight) << "the sentence wraps: " << text.toStdString();
    EXPECT_GE(height, needed) << "cut off: " << text.toStdString();
}

} // namespace

#include "WallResultWalkTest.moc"
#include "tests/support/NeededTool.h"

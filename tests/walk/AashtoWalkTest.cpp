#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "aashto/AashtoDialogs.h"
#include "aashto/CAashtoInterface.h"
#include "app/CMainFrame.h"
#include "app/ResourceIds.h"
#include "dialogs/DAashtoResultPrp.h"
#include "dialogs/DResultSht.h"
#include "dialogs/controls/CConfigListCtrl.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "model/OAashto.h"
#include "model/OBlock.h"
#include "model/OSearch.h"
#include "platform/FrameworkIds.h"
#include "platform/office/LibreOfficeSuite.h"
#include "platform/office/WordDocument.h"
#include "platform/office/Workbook.h"
#include "platform/ui/ActionCommandUI.h"
#include "reports/ReportCommand.h"
#include "standards/Settings.h"
#include "tests/support/NeededTool.h"
#include "view/CTolvenhartView.h"
#include "view/PageOverlays.h"
#include "tests/support/Succeeded.h"
#include "tests/support/TestOffice.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

// A new AASHTO project as a user makes it: start choice 4, the wizard filled
// page by page (a segmental block facing with a geogrid, a backslope, a
// surcharge and a seismic acceleration), Finish. The project is ready to be
// checked: the check's options show what the wizard asked, Execute runs the
// design workbook, and the factor the view's caption gives, with its case, is
// the one of the result sheet, of the report and of the filled workbook copy.
namespace {

// The program started on the wizard's project, with its document and view.
void startFromTheWizard(ProgramWalk& walk, CTolvenhartDoc*& doc, CTolvenhartView*& view)
{
    walkAashtoWizard(walk);
    ASSERT_TRUE(walk.start());
    ASSERT_TRUE(walk.allAnswered());
    doc = walk.document();
    ASSERT_NE(doc, nullptr);
    view = walk.view();
    ASSERT_NE(view, nullptr);
}

// The value of a factor in a text such as "Sliding FS = 1.234 (seismic)".
struct Shown
{
    double value = -1;
    QString which;
};

Shown factorIn(const QString& line, const char* name)
{
    static const QString number = QStringLiteral("([0-9]+\\.[0-9]+)");
    const QRegularExpression re(QString::fromUtf8(name) + QStringLiteral("[^0-9]*") + number +
                                QStringLiteral(" \\((static|seismic)\\)"));
    const auto m = re.match(line);
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toDouble(), m.captured(2)};
}

QString lineStarting(const QString& text, const QString& start)
{
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\\r\\n]"))))
        if (line.startsWith(start))
            return line;
    return {};
}

// The options of the check as its dialog shows them: backslope, slope length,
// foundation soil, embedded toe, live and dead load, acceleration.
ProgramWalk::Action readOptions(QStringList& options)
{
    return [&options](Modal& dialog) {
        auto* grid = qobject_cast<CConfigListCtrl*>(dialog.control(AashtoOptionDlg::kGrid));
        ASSERT_NE(grid, nullptr);
        for (int row : {2, 3, 5, 7, 11, 12, 14})
            options << grid->GetItemText(row, 1);
        dialog.click(FrameworkControl::Ok);
    };
}

// What the wizard asked, as the options show it (soil names in capitals).
QStringList wizardOptions()
{
    return {
        QStringLiteral("15.000"),     QString::number(1.0 / std::tan(15.0 * M_PI / 180.0), 'f', 3),
        QStringLiteral("FOUNDATION"), QStringLiteral("1"),
        QStringLiteral("10.000"),     QStringLiteral("5.000"),
        QStringLiteral("0.200")};
}

// Analysis > AASHTO Wall, the wall taken with OK: the check's options are the
// ones the wizard asked for.
void expectTheWizardsOptions(ProgramWalk& walk)
{
    QStringList options;
    walk.answer([](Modal& wall) { wall.click(FrameworkControl::Ok); });
    walk.answer(readOptions(options));
    ASSERT_TRUE(walk.command(CommandId::AashtoWallCheck));
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_EQ(options.join(QStringLiteral(" | ")).toStdString(),
              wizardOptions().join(QStringLiteral(" | ")).toStdString());
}

// Window > New Window: a second view, other than `first`.
void openASecondWindow(ProgramWalk& walk, CTolvenhartView* first, CTolvenhartView*& second)
{
    ASSERT_TRUE(walk.command(FrameworkCommand::WindowNew));
    second = walk.view();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
}

// A walk from its own folder, on the wizard's project once started: its
// document, its first window and, once opened, a second.
class AashtoWalk : public ::testing::Test
{
protected:
    ProgramWalk walk;
    const CurrentFolder folder{walk.folder()};
    CTolvenhartDoc* doc = nullptr;
    CTolvenhartView* first = nullptr;
    CTolvenhartView* second = nullptr;
};

// The wizard needs no office: its project is ready to check, with the options
// it asked for.
TEST_F(AashtoWalk, TheWizardsProjectIsReadyToCheckWithItsOptions)
{
    ASSERT_NO_FATAL_FAILURE(startFromTheWizard(walk, doc, first));
    EXPECT_EQ(first->search().Params.Kind, SearchParameters::KindAashtoCheck);

    // Ready to check: a design standard, the kind and Execute offered.
    EXPECT_NE(doc->m_nStandardId, 0);
    EXPECT_TRUE(walk.isEnabled(CommandId::AashtoWallCheck));
    EXPECT_TRUE(walk.isEnabled(CommandId::Execute));

    // The check's options show the wizard's backslope, foundation soil, embedded
    // toe, surcharges and acceleration.
    ASSERT_NO_FATAL_FAILURE(expectTheWizardsOptions(walk));
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

// A second window on the wizard's project (Window > New Window), then
// Analysis > AASHTO Wall there: the check begins with the options the project
// already holds (the first window's), not with empty ones; the first window
// keeps its check.
TEST_F(AashtoWalk, ASecondWindowsCheckBeginsWithTheProjectsOptions)
{
    ASSERT_NO_FATAL_FAILURE(startFromTheWizard(walk, doc, first));
    ASSERT_NO_FATAL_FAILURE(openASecondWindow(walk, first, second));
    EXPECT_NE(second->search().Params.Kind, SearchParameters::KindAashtoCheck);

    ASSERT_NO_FATAL_FAILURE(expectTheWizardsOptions(walk));
    EXPECT_EQ(second->search().Params.Kind, SearchParameters::KindAashtoCheck);
    EXPECT_EQ(first->search().Params.Kind, SearchParameters::KindAashtoCheck);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

// The wizard's project saved, closed and opened again from its file, then
// Window > New Window and Analysis > AASHTO Wall there: the options come from
// the file's window only (nothing of the wizard is left), and the new window's
// check begins with them.
TEST_F(AashtoWalk, ASecondWindowOnTheReopenedProjectBeginsWithItsOptions)
{
    ASSERT_NO_FATAL_FAILURE(startFromTheWizard(walk, doc, first));
    ASSERT_NO_FATAL_FAILURE(saveCloseAndOpen(walk, walk.folder() + QStringLiteral("/quay.grx")));
    first = walk.view();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(walk.document()->Views().size(), 1u);
    EXPECT_EQ(first->search().Params.Kind, SearchParameters::KindAashtoCheck);
    ASSERT_NO_FATAL_FAILURE(openASecondWindow(walk, first, second));
    EXPECT_NE(second->search().Params.Kind, SearchParameters::KindAashtoCheck);

    ASSERT_NO_FATAL_FAILURE(expectTheWizardsOptions(walk));
    EXPECT_EQ(second->search().Params.Kind, SearchParameters::KindAashtoCheck);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

// The Window menu's entry of the window that is not active, picked with the
// mouse: that window comes up.
void bringUpTheOtherWindow(CMainFrame& frame)
{
    QAction* top = nullptr;
    for (QAction* a : frame.menuBar()->actions())
        if (QMenu* menu = a->menu())
            for (QAction* item : menu->actions())
                if (ActionCommandUI::commandId(item) == FrameworkCommand::WindowCascade)
                    top = a;
    ASSERT_NE(top, nullptr);
    QMenuBar* bar = frame.menuBar();
    QTest::mouseClick(frame.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      bar->mapTo(&frame, bar->actionGeometry(top).center()));
    ASSERT_TRUE(waitFor([] { return QApplication::activePopupWidget() != nullptr; }))
        << "the Window menu did not open";
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* other = nullptr;
    for (QAction* a : menu->actions())
        if (a->isCheckable() && !a->isChecked())
            other = a;
    ASSERT_NE(other, nullptr);
    QMdiSubWindow* before = frame.mdiArea()->activeSubWindow();
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      menu->actionGeometry(other).center());
    EXPECT_TRUE(waitFor([&] {
        return QApplication::activePopupWidget() == nullptr &&
               frame.mdiArea()->activeSubWindow() != before;
    })) << "the other window did not come up";
}

// The wizard's window closed (Ctrl+F4) after a second one was opened: no
// window holds an AASHTO check any more, and the check begun in the one left
// starts from what the wizard set.
TEST_F(AashtoWalk, WithTheWizardsWindowClosedTheCheckBeginsWithTheWizardsOptions)
{
    ASSERT_NO_FATAL_FAILURE(startFromTheWizard(walk, doc, first));
    ASSERT_NO_FATAL_FAILURE(openASecondWindow(walk, first, second));
    CMainFrame& frame = walk.frame();
    ASSERT_NO_FATAL_FAILURE(bringUpTheOtherWindow(frame));
    ASSERT_EQ(walk.view(), first);
    QTest::keyClick(frame.mdiArea()->activeSubWindow(), Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return frame.mdiArea()->subWindowList().size() == 1; }));
    ASSERT_EQ(frame.mdiArea()->subWindowList().size(), 1);
    ASSERT_EQ(walk.view(), second);
    ASSERT_EQ(doc->Views().size(), 1u);

    ASSERT_NO_FATAL_FAILURE(expectTheWizardsOptions(walk));
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

// The lower wall faced with the segmental block SB 203 x 305, which carries no
// load, and Finish without the reinforcement laid behind it: refused on the
// wall's page, naming the page, the box to tick and the block's strength, with
// the keys on that box (Execute said only that the design strength of the
// reinforcement is 0). With the box ticked and the geogrid GX 35 chosen,
// Finish makes the project, its wall reinforced by the geogrid.
TEST_F(AashtoWalk, AFacingThatCarriesNoLoadIsRefusedAtFinishWithoutItsReinforcement)
{
    bool boxFocused = false;
    std::vector<ProgramWalk::Action> reinforcement{
        [](Modal& w) { w.click(w.child(QStringLiteral("finish"))); },
        [&boxFocused](Modal& w) { boxFocused = w.window()->focusWidget() == shown(w, 1301); }};
    const std::vector<ProgramWalk::Action> geogrid = aashtoGeogridSteps();
    reinforcement.insert(reinforcement.end(), geogrid.begin(), geogrid.end());
    walkAashtoWizard(walk, "0.2", reinforcement);
    QString refusal;
    walk.answer(readMessage(refusal));
    ASSERT_TRUE(walk.start());
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_EQ(refusal.toStdString(),
              "Lower wall, Second reinforcement: the facing unit SB 203 x 305 carries no load (its "
              "strength is 0 kN/m). Tick Second reinforcement and choose the reinforcement laid "
              "behind the facing.");
    EXPECT_TRUE(boxFocused);
    doc = walk.document();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->m_BlockWalls.size(), 1u);
    const OBlock& wall = *doc->m_BlockWalls[0];
    ASSERT_EQ(wall.Rinfos.size(), 2u);
    EXPECT_EQ(wall.Rinfos[1]->Model.toStdString(), "GX 35");
    EXPECT_FLOAT_EQ(wall.Rinfos[1]->Strength, 35.0f);
}

// The wizard's project checked: Execute runs the design workbook (in the
// walk's folder, where the filled copy and the report go).
class AashtoCheckWalk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!OfficeInstalled())
            SKIP_WITHOUT_OFFICE("");
        ASSERT_NO_FATAL_FAILURE(startFromTheWizard(walk, doc, view));
        ASSERT_TRUE(walk.command(CommandId::Execute));
        ASSERT_TRUE(view->HoldsResults());
    }

    ProgramWalk walk;
    const CurrentFolder folder{walk.folder()};
    CTolvenhartDoc* doc = nullptr;
    CTolvenhartView* view = nullptr;
};

TEST_F(AashtoCheckWalk, TheWizardsProjectRunsAndEveryOutputGivesTheSameFactor)
{
    // The caption: each factor with the workbook's case it comes from.
    const QString caption = PageOverlays::ResultsLine(view->search());
    const Shown sliding = factorIn(caption, "Sliding");
    const Shown bearing = factorIn(caption, "Bearing");
    ASSERT_GT(sliding.value, 0.0) << caption.toStdString();
    ASSERT_GT(bearing.value, 0.0) << caption.toStdString();
    const int slidingCase = sliding.which == QStringLiteral("seismic") ? 1 : 0;
    const int bearingCase = bearing.which == QStringLiteral("seismic") ? 1 : 0;

    // The result sheet: a page per case, the caption's factor on its case's page.
    double sheetSliding[2] = {-1, -1}, sheetBearing[2] = {-1, -1};
    walk.answer([&](Modal& results) {
        auto* sheet = qobject_cast<DResultSht*>(results.window());
        ASSERT_NE(sheet, nullptr) << results.title().toStdString();
        for (int c : {0, 1}) {
            DAashtoResultPrp* page = sheet->m_pAashtoPages[c].get();
            ASSERT_NE(page, nullptr) << "no page for case " << c;
            page->ensureCreated();
            sheetSliding[c] =
                page->findChild<QLineEdit*>(QStringLiteral("id1154"))->text().toDouble();
            sheetBearing[c] =
                page->findChild<QLineEdit*>(QStringLiteral("id1161"))->text().toDouble();
        }
        results.key(Qt::Key_Escape);
    });
    ASSERT_TRUE(walk.command(CommandId::Results));
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_NEAR(sheetSliding[slidingCase], sliding.value, 0.0005);
    EXPECT_NEAR(sheetBearing[bearingCase], bearing.value, 0.0005);
    // The case the caption names is the one the check stands by: the smaller
    // of the two factors the sheet shows.
    EXPECT_LE(sheetSliding[slidingCase], sheetSliding[1 - slidingCase]) << caption.toStdString();
    EXPECT_LE(sheetBearing[bearingCase], sheetBearing[1 - bearingCase]) << caption.toStdString();

    // The report, written beside the project.
    const QString reportPath = ReportCommand::ReportPath(*doc, QStringLiteral("odt"));
    ASSERT_TRUE(walk.command(CommandId::Report));
    ASSERT_TRUE(QFileInfo(reportPath).isFile()) << reportPath.toStdString();

    // The filled workbook copy, beside the project.
    const QString copy =
        CAashtoInterface::SavedWorkbookName(doc->GetPathName(), doc->GetTitle(), g_AashtoWorkbook);
    ASSERT_TRUE(QFileInfo(copy).isFile()) << copy.toStdString();

    START_TEST_OFFICE(office);
    QString report;
    {
        auto opened = office->openText(reportPath);
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        auto text = opened.value()->plainText();
        ASSERT_TRUE(Succeeded(text));
        report = text.value();
    }
    CellBlock external, elevations;
    {
        auto opened = office->openWorkbook(copy);
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        auto range =
            opened.value()->getRange(QStringLiteral("ExternalStability"), QStringLiteral("A2:B7"));
        ASSERT_TRUE(range.ok());
        external = range.value();
        auto layers =
            opened.value()->getRange(QStringLiteral("Reinforcement"), QStringLiteral("D2:D11"));
        ASSERT_TRUE(layers.ok());
        elevations = layers.value();
    }
    office->quit();

    // The report's static and seismic columns hold the caption's factors.
    const QStringList slidingRow =
        lineStarting(report, QStringLiteral("Sliding safety factor")).split(u'\t');
    const QStringList bearingRow =
        lineStarting(report, QStringLiteral("Bearing safety factor")).split(u'\t');
    ASSERT_EQ(slidingRow.size(), 3) << report.toStdString();
    ASSERT_EQ(bearingRow.size(), 3) << report.toStdString();
    EXPECT_NEAR(slidingRow[1 + slidingCase].toDouble(), sliding.value, 0.0005);
    EXPECT_NEAR(bearingRow[1 + bearingCase].toDouble(), bearing.value, 0.0005);

    // The workbook copy: row 7 over row 6 for sliding, row 4 over row 5 for bearing.
    ASSERT_EQ(external.size(), 6u);
    const auto cell = [&](int row, int c) {
        return external[size_t(row - 2)][size_t(c)].toDouble();
    };
    EXPECT_NEAR(cell(7, slidingCase) / cell(6, slidingCase), sliding.value, 0.0005);
    EXPECT_NEAR(cell(4, bearingCase) / cell(5, bearingCase), bearing.value, 0.0005);
    EXPECT_LE(cell(7, slidingCase) / cell(6, slidingCase),
              cell(7, 1 - slidingCase) / cell(6, 1 - slidingCase))
        << "the workbook's other case is smaller";
    EXPECT_LE(cell(4, bearingCase) / cell(5, bearingCase),
              cell(4, 1 - bearingCase) / cell(5, 1 - bearingCase))
        << "the workbook's other case is smaller";

    // The report's layer table gives each layer the workbook's elevation: ten
    // layers, from the base up, the workbook's rows from the top layer down.
    const QStringList lines = report.split(QRegularExpression(QStringLiteral("[\\r\\n]")));
    QStringList layerRows;
    static const QRegularExpression layerRow(QStringLiteral("^\\t\\d+\\t1\\t"));
    for (const QString& line : lines)
        if (layerRow.match(line).hasMatch())
            layerRows << line;
    ASSERT_EQ(layerRows.size(), 10) << report.toStdString();
    ASSERT_EQ(elevations.size(), 10u);
    for (int k = 0; k < 10; ++k)
        EXPECT_NEAR(layerRows[k].split(u'\t')[3].toDouble(),
                    elevations[size_t(9 - k)][0].toDouble(), 0.0005)
            << "layer " << k + 1;
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

// The same wall checked in a second window (Window > New Window, Analysis >
// AASHTO Wall, the options as they come, Execute) gives the first window's
// factors, case for case (a check begun with empty options gave 2.380 where
// the first window shows 1.076).
TEST_F(AashtoCheckWalk, ASecondWindowGivesTheSameFactorsForTheSameWall)
{
    const QString firstCaption = PageOverlays::ResultsLine(view->search());
    CTolvenhartView* second = nullptr;
    ASSERT_NO_FATAL_FAILURE(openASecondWindow(walk, view, second));
    walk.answer([](Modal& wall) { wall.click(FrameworkControl::Ok); });
    walk.answer([](Modal& options) { options.click(FrameworkControl::Ok); });
    ASSERT_TRUE(walk.command(CommandId::AashtoWallCheck));
    ASSERT_TRUE(walk.allAnswered());
    // The first check's filled workbook is beside the project: replace it.
    walk.answer([](Modal& replace) { replace.clickButton(QStringLiteral("Yes")); });
    ASSERT_TRUE(walk.command(CommandId::Execute));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_TRUE(second->HoldsResults());
    const QString secondCaption = PageOverlays::ResultsLine(second->search());
    for (const char* name : {"Sliding", "Bearing"}) {
        const Shown a = factorIn(firstCaption, name), b = factorIn(secondCaption, name);
        ASSERT_GT(a.value, 0.0) << firstCaption.toStdString();
        EXPECT_NEAR(b.value, a.value, 0.0005) << name << ": " << secondCaption.toStdString();
        EXPECT_EQ(b.which, a.which) << name;
    }
}

// The wizard's wall under an earthquake of 0.45 g: atan(0.45) = 24.228 degrees
// would leave a level fill a seismic thrust, but with the broken backslope's
// 13.824 degrees (1 m over twice the 2.032 m height) it exceeds the retained
// fill's 30 degrees, so Mononobe-Okabe gives no seismic thrust. Execute says
// so, naming the wall and the angles, before the spreadsheet starts; the view
// holds no results.
TEST_F(AashtoWalk, AnEarthquakeWithoutASeismicThrustIsRefusedWithItsAngles)
{
    walkAashtoWizard(walk, "0.45");
    ASSERT_TRUE(walk.start());
    ASSERT_TRUE(walk.allAnswered());
    CTolvenhartView* view = walk.view();
    ASSERT_NE(view, nullptr);
    const QString message = messageOfCommand(walk, CommandId::Execute);
    EXPECT_NE(message.indexOf(QStringLiteral("Wall W1: the earthquake leaves no seismic earth thrust "
                                             "(Mononobe-Okabe): the friction angle of the retained fill (30 "
                                             "degrees) is less than the seismic angle atan(kh) (24.2277 degrees, "
                                             "kh = 0.45) plus the equivalent backslope angle (13.8237 degrees).")),
              -1)
        << message.toStdString();
    EXPECT_FALSE(view->HoldsResults());
}

// The static page of the wizard's wall, by hand (AASHTO LRFD strength I; the
// options as the wizard leaves them, EV "MAX", but sliding takes its governing
// pairing: the weights at EV 1.00 against the thrusts at EH 1.50; the vertical
// resultant the page shows is the bearing check's, at EV 1.35).
// Wall H = 2.032 m, reinforcement L = 2.5 m; the reinforced soil φ' 34°, the
// retained soil φ' 30°, both 19 kN/m³; a backslope 1 m high at 15° that
// reaches its crest within 2H: β₁ = atan(1 / 2H) = 13.82°.
//   Kaf (Coulomb, vertical back, δ = β = β₁, φ 30°) = 0.36619;
//   h = H + min(L tan 15°, 1) = 2.7019 m; F1 = ½ · 19 · h² · Kaf = 25.396,
//   F2 = 10 · h · Kaf = 9.894 (live), F3 = 5 · h · Kaf = 4.947 (dead) kN/m.
//   Horizontal: (1.5 F1 + 1.75 F2 + 1.5 F3) cos β₁ = 61.008 kN/m.
//   V1 = 19 · H · L = 96.52, V2 = 19 · ½ L² tan 15° = 15.909 (the slope over L);
//   Vertical parts of the thrusts (1.5 F1 + 1.75 F2 + 1.5 F3) sin β₁ = 15.012;
//   bearing ΣV = 1.35 (V1 + V2) + 15.012 = 166.79 kN/m;
//   sliding ΣV = 1.00 (V1 + V2) + 15.012 = 127.44 kN/m, resistance ΣV tan 30°
//   = 73.58; factor 73.58 / 61.008 = 1.206 (at EV 1.35 it would be 1.578).
TEST_F(AashtoCheckWalk, TheStaticPageShowsTheHandComputedSliding)
{
    double resistance = 0, sliding = 0, vertical = 0;
    walk.answer([&](Modal& results) {
        auto* sheet = qobject_cast<DResultSht*>(results.window());
        ASSERT_NE(sheet, nullptr) << results.title().toStdString();
        DAashtoResultPrp* page = sheet->m_pAashtoPages[OAashto::kStaticCase].get();
        ASSERT_NE(page, nullptr);
        page->ensureCreated();
        const auto value = [page](const char* id) {
            auto* box = page->findChild<QLineEdit*>(QLatin1String(id));
            return box ? box->text().toDouble() : 0.0;
        };
        resistance = value("id1153");
        sliding = value("id1154");
        vertical = value("id1201");
        results.key(Qt::Key_Escape);
    });
    ASSERT_TRUE(walk.command(CommandId::Results));
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_NEAR(vertical, 166.79, 0.1) << "vertical resultant";
    EXPECT_NEAR(resistance, 73.58, 0.1) << "sliding resistance";
    EXPECT_NEAR(sliding, 73.58 / 61.008, 0.002) << "sliding factor";
}

// File > Export Project Text of the wizard's project: the text keeps only the
// name of the wall the check addresses, and the export says so, naming the
// view and where the options are set again. File > Open of that text says it
// again for the view; Execute and Report of that check then name what to set
// again (the foundation soil and the options) and where, in place of a bare
// "Foundation soil not found!", and no result is taken.
TEST_F(AashtoWalk, AProjectTextSaysItKeepsOnlyTheCheckedWall)
{
    ASSERT_NO_FATAL_FAILURE(startFromTheWizard(walk, doc, first));
    // The messages name the view, or number it when it has no name.
    const QString viewName =
        QStringLiteral("view ") +
        (first->ViewName().isEmpty() ? QStringLiteral("1") : first->ViewName());
    const QString text = walk.folder() + QStringLiteral("/aashto.txt");
    const QString where = QStringLiteral("Analysis > Analysis Kind > AASHTO Wall");

    QString exported;
    walk.answer([&](Modal& files) {
        files.fill(files.child(QStringLiteral("fileNameEdit")), text);
        files.key(Qt::Key_Return);
    });
    walk.answer([&](Modal& box) {
        exported = box.text();
        box.key(Qt::Key_Return);
    });
    ASSERT_TRUE(walk.command(CommandId::ExportText));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_TRUE(QFileInfo(text).isFile());
    EXPECT_TRUE(exported.contains(viewName)) << exported.toStdString();
    EXPECT_TRUE(exported.contains(QStringLiteral("foundation soil"))) << exported.toStdString();
    EXPECT_TRUE(exported.contains(where)) << exported.toStdString();

    QString opened;
    walk.answer([&](Modal& files) {
        files.type(text);
        files.key(Qt::Key_Return);
    });
    walk.answer([&](Modal& box) {
        opened = box.text();
        box.key(Qt::Key_Return);
    });
    ASSERT_TRUE(walk.command(FrameworkCommand::FileOpen));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_NE(walk.document(), doc) << "the text opens as a project of its own";
    CTolvenhartView* view = walk.view();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->search().Params.Kind, SearchParameters::KindAashtoCheck);
    EXPECT_TRUE(opened.contains(viewName)) << opened.toStdString();
    EXPECT_TRUE(opened.contains(where)) << opened.toStdString();

    for (const int command : {CommandId::Execute, CommandId::Report}) {
        SCOPED_TRACE(command);
        QString told;
        walk.answer([&](Modal& box) {
            told = box.text();
            box.key(Qt::Key_Return);
        });
        ASSERT_TRUE(walk.command(command));
        ASSERT_TRUE(walk.allAnswered());
        EXPECT_TRUE(told.contains(QStringLiteral("project text"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("foundation soil"))) << told.toStdString();
        EXPECT_TRUE(told.contains(where)) << told.toStdString();
        EXPECT_FALSE(view->HoldsResults());
    }
}

} // namespace

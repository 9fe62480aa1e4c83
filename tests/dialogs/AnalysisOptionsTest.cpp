#include "dialogs/AnalysisKindCommand.h"
#include "dialogs/DStabilitySht.h"
#include "dialogs/controls/CFlexGrid.h"
#include "document/factors/StandardClasses.h"
#include "platform/FrameworkIds.h"
#include "platform/ui/QtPrompter.h"
#include "tests/support/PrompterOverride.h"
#include "standards/CADODatabase.h"
#include "tests/support/SampleSections.h"
#include "tests/support/InstalledPack.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <map>

namespace {

using Sheet = DStabilitySht;
constexpr int kFinished = FrameworkControl::WizardFinish;

// Types into an edit of the active page as a user does.
void Type(Sheet& sheet, int id, const QString& text)
{
    QWidget* edit = sheet.activePage()->item(id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

// Chooses an entry of a combo of the active page as a user does (the
// activation signal included).
void Choose(Sheet& sheet, int id, int index)
{
    auto* combo = sheet.activePage()->itemAs<QComboBox>(id);
    ASSERT_NE(combo, nullptr) << id;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void Click(Sheet& sheet, int id)
{
    QWidget* w = sheet.activePage()->item(id);
    ASSERT_NE(w, nullptr) << id;
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
}

// Keys and typed text go to the widget that has the focus, as a user's do.
void Key(int key, Qt::KeyboardModifiers modifiers = {})
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key(key), modifiers);
}

void Keys(const QString& text)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClicks(focus, text);
}

CFlexGrid* PointGrid(Sheet& sheet)
{
    return sheet.activePage()->findChild<CFlexGrid*>();
}

void ClickCell(Sheet& sheet, int row, int col)
{
    CFlexGrid* grid = PointGrid(sheet);
    ASSERT_NE(grid, nullptr);
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, col - 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Types the rows of the point table from its first cell: a click on that cell
// (the current one, so it edits), then X, Tab, Y, Enter for each row.
void TypePoints(Sheet& sheet, const std::vector<QStringList>& rows)
{
    ClickCell(sheet, 1, 1);
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr)
        << "a click on the current cell edits it";
    for (const QStringList& row : rows) {
        Keys(row.value(0));
        Key(Qt::Key_Tab);
        Keys(row.value(1));
        Key(Qt::Key_Return);
    }
}

// The data cells of a column of the active page's point table, from the top.
QStringList Column(Sheet& sheet, int col)
{
    QStringList texts;
    CFlexGrid* grid = PointGrid(sheet);
    for (int r = 1; grid && r < grid->Rows(); ++r)
        texts << grid->TextMatrix(r, col);
    return texts;
}

void ClickFinish(Sheet& sheet)
{
    auto* finish = sheet.findChild<QPushButton*>(QStringLiteral("finish"));
    ASSERT_NE(finish, nullptr);
    ASSERT_TRUE(finish->isEnabled());
    QTest::mouseClick(finish, Qt::LeftButton);
}

class AnalysisOptionsTest : public DeckFixture
{
protected:
    AnalysisOptionsTest() : m_use(prompter) {}

    // Runs the command of `kind` on the analysis; `script` drives the sheet
    // shown on its first page. True when it ended with Finish.
    bool Command(CTolvenhartDoc& doc, OSearch& analysis, int kind,
                 const std::function<void(Sheet&)>& script, CADODatabase* db = nullptr)
    {
        AnalysisKindCommand::ViewHooks hooks;
        hooks.updateWallKindMenu = [this] { ++menuUpdates; };
        hooks.setViewModified = [this] { ++modified; };
        hooks.runSheet = [&](Sheet& sheet) {
            sheet.setResult(FrameworkControl::Cancel);
            EXPECT_TRUE(sheet.activateStartPage());
            sheet.show();
            script(sheet);
            const int code = sheet.result();
            sheet.hide();
            return code;
        };
        return AnalysisKindCommand::Run(doc, analysis, kind, nullptr, hooks, db, 1);
    }

    // The deck of an analysis after its search geometry was prepared.
    QByteArray DeckOf(CTolvenhartDoc& doc, OSearch& analysis, bool water)
    {
        EXPECT_TRUE(SearchGeometry::Prepare(doc, analysis));
        QByteArray deck;
        EXPECT_TRUE(Deck(doc, analysis, water, deck).ok());
        return deck;
    }

    InstalledPack m_pack{ENGLISH_PACK};
    PrompterOverride m_use;
    int menuUpdates = 0;
    int modified = 0;
};

// --- walks: choose the kind, fill the sheet, Finish, write the deck

struct Walk
{
    const char* name;
    const char* project;
    int kind;
    std::function<void(CTolvenhartDoc&, OSearch&)> before; // the section (and any earlier set-up)
    std::function<void(Sheet&)> fill;                      // ends with Finish
    std::function<void(const OSearch&)> expect;
};

void Finish(Sheet& sheet)
{
    EXPECT_TRUE(sheet.finish()) << "Finish refused";
}

const Walk kWalks[] = {
    {"BlockWallCheck", "block.txt", 1, [](CTolvenhartDoc& d, OSearch&) { BlockSection(d, false); },
     [](Sheet& s) {
         Choose(s, DMuroDiSostegnoDlg::kBlock, 1);
         Choose(s, DWallCheckPage::kMethod, 2);
         Click(s, DWallCheckPage::kBearing);
         Finish(s);
     },
     [](const OSearch& a) {
         EXPECT_EQ(a.Params.Kind, 1);
         EXPECT_EQ(a.BlockWallName, QStringLiteral("B2"));
         EXPECT_EQ(a.Params.EntryStartX, Fx(1));
         EXPECT_EQ(a.Params.BaseY, Fx(4));
         EXPECT_EQ(a.Params.ExitStartX, Fx(5));
         EXPECT_EQ(a.BearingMethod, 2);
         EXPECT_EQ(a.CheckBearing, 0);
         EXPECT_EQ(a.CheckSliding, 1);
         EXPECT_FALSE(a.SearchPoints.empty()); // the back line was built on Finish
     }},
    {"BlockSliding", "block.txt", 2, [](CTolvenhartDoc& d, OSearch&) { BlockSection(d, false); },
     [](Sheet& s) {
         Type(s, DStabilitaScorrimentoDlg::kAdhesion, QStringLiteral("5"));
         Type(s, DStabilitaScorrimentoDlg::kAngle, QStringLiteral("30"));
         Finish(s);
     },
     [](const OSearch& a) {
         EXPECT_EQ(a.Params.Kind, 2);
         EXPECT_EQ(a.BlockWallName, QStringLiteral("B1"));
         EXPECT_FLOAT_EQ(a.Params.BaseAdhesion, 5.0f);
         EXPECT_FLOAT_EQ(a.Params.BaseFrictionAngle, 30.0f);
         EXPECT_EQ(a.Params.ExitEndX, Fx(5));
         EXPECT_EQ(a.BaseFrictionClass, 0);
     }},
    {"BlockInternalStability", "block.txt", 3,
     [](CTolvenhartDoc& d, OSearch&) { BlockSection(d, true); },
     [](Sheet& s) {
         Type(s, DStabilitaInternaPrp::kExitStart, QStringLiteral("10"));
         Type(s, DStabilitaInternaPrp::kExitEnd, QStringLiteral("14"));
         Choose(s, DSurfaceSearchPage::kSearchType, 0);
         ASSERT_TRUE(s.next());
         EXPECT_FALSE(s.activePage()->item(DSearchingParameterDlg::kStarts)->isVisible());
         Type(s, DSearchingParameterDlg::kUpper, QStringLiteral("5"));
         Type(s, DSearchingParameterDlg::kLower, QStringLiteral("60"));
         Type(s, DSearchingParameterDlg::kTotal, QStringLiteral("40"));
         Finish(s);
     },
     [](const OSearch& a) {
         EXPECT_EQ(a.Params.Kind, 3);
         EXPECT_EQ(a.BlockWallName, QStringLiteral("B1"));
         EXPECT_EQ(a.Params.ExitStartX, Fx(10));
         EXPECT_EQ(a.Params.ExitEndX, Fx(14));
         EXPECT_FLOAT_EQ(a.Params.UpperLimit, 60.0f);
         EXPECT_FLOAT_EQ(a.Params.LowerLimit, 5.0f);
         EXPECT_EQ(a.Params.StartPointCount, 1);
         EXPECT_EQ(a.Params.SurfacesPerStart, 40);
         EXPECT_EQ(a.Params.SurfaceShape, SearchParameters::ShapePolygonal);
     }},
    {"GlobalStabilityBackwardsWindow",
     "slope.txt",
     4,
     {},
     [](Sheet& s) {
         Type(s, DGlobalStabilityPrp::kEntryStart, QStringLiteral("4"));
         Type(s, DGlobalStabilityPrp::kEntryEnd, QStringLiteral("2"));
         Type(s, DGlobalStabilityPrp::kExitStart, QStringLiteral("30"));
         Type(s, DGlobalStabilityPrp::kExitEnd, QStringLiteral("26"));
         Choose(s, DSurfaceSearchPage::kSearchType, 1);
         ASSERT_TRUE(s.next());
         Type(s, DSearchingParameterDlg::kStarts, QStringLiteral("5"));
         Type(s, DSearchingParameterDlg::kTotal, QStringLiteral("50"));
         Type(s, DSearchingParameterDlg::kUpper, QStringLiteral("45"));
         Type(s, DSearchingParameterDlg::kLower, QStringLiteral("10"));
         Finish(s);
     },
     [](const OSearch& a) {
         EXPECT_EQ(a.Params.Kind, 4);
         EXPECT_EQ(a.Params.EntryStartX, Fx(2));
         EXPECT_EQ(a.Params.EntryEndX, Fx(4));
         EXPECT_EQ(a.Params.ExitStartX, Fx(26));
         EXPECT_EQ(a.Params.ExitEndX, Fx(30));
         EXPECT_EQ(a.Params.SearchType, SearchParameters::SearchCircular);
         EXPECT_EQ(a.Params.SurfaceShape, SearchParameters::ShapeCircular);
         EXPECT_EQ(a.Params.StartPointCount, 5);
         EXPECT_EQ(a.Params.SurfacesPerStart, 10);
     }},
    {"Settlement",
     "slope.txt",
     5,
     {},
     [](Sheet& s) {
         Type(s, DCedimentoDlg::kAbscissa, QStringLiteral("15"));
         Finish(s);
     },
     [](const OSearch& a) {
         EXPECT_EQ(a.Params.Kind, 5);
         EXPECT_EQ(a.Params.EntryStartX, Fx(15));
         EXPECT_FALSE(a.SearchPoints.empty()); // the ground outline, as none was typed
     }},
    {"GivenSurface",
     "slope.txt",
     6,
     {},
     [](Sheet& s) {
         TypePoints(s, {{"28", "5"}, {"18", "-1.5"}, {"6", "0"}});
         Finish(s);
     },
     [](const OSearch& a) {
         EXPECT_EQ(a.Params.Kind, 6);
         ASSERT_EQ(a.SearchPoints.size(), 3u);
         EXPECT_EQ(a.SearchPoints[1]->Y, Fx(-1.5));
         EXPECT_EQ(a.Params.EntryStartX, Fx(28));
         EXPECT_EQ(a.Params.ExitEndX, Fx(6));
     }},
    {"GabionWallCheck", "gabion.txt", 7,
     [](CTolvenhartDoc& d, OSearch& a) {
         GabionSection(d);
         a.Params.GabionCourse = 2;
     },
     [](Sheet& s) {
         Type(s, DWallCheckPage::kPressure, QStringLiteral("150"));
         Finish(s);
     },
     [](const OSearch& a) {
         EXPECT_EQ(a.Params.Kind, 7);
         EXPECT_EQ(a.GabionWallName, QStringLiteral("GW1"));
         EXPECT_EQ(a.Params.GabionCourse, 0);
         EXPECT_FLOAT_EQ(a.Params.GivenBearingPressure, 150.0f);
         EXPECT_FALSE(a.SearchPoints.empty());
     }},
    {"GabionInternalStability", "gabion.txt", 8,
     [](CTolvenhartDoc& d, OSearch&) { GabionSection(d); },
     [](Sheet& s) {
         Choose(s, DGabionCoursePage::kCourse, 1);
         Click(s, DGabionCoursePage::kAllLevels);
         Finish(s);
     },
     [](const OSearch& a) {
         EXPECT_EQ(a.Params.Kind, 8);
         EXPECT_EQ(a.Params.GabionCourse, 2);
         EXPECT_EQ(a.Params.AllLevels, 1);
     }},
    {"GabionMeshStrength", "gabion.txt", 9, [](CTolvenhartDoc& d, OSearch&) { GabionSection(d); },
     [](Sheet& s) {
         Choose(s, DGabionCoursePage::kCourse, 1);
         Finish(s);
     },
     [](const OSearch& a) {
         EXPECT_EQ(a.Params.Kind, 9);
         EXPECT_EQ(a.Params.GabionCourse, 1);
         EXPECT_FLOAT_EQ(a.Params.GivenBearingPressure, 1.0f);
     }},
};

class AnalysisWalkTest : public AnalysisOptionsTest, public ::testing::WithParamInterface<Walk>
{
};

TEST_P(AnalysisWalkTest, FinishStoresTheSheetAndTheDeckCarriesIt)
{
    const Walk& w = GetParam();
    auto doc = Load(w.project);
    OSearch analysis;
    if (w.before)
        w.before(*doc, analysis);
    ASSERT_TRUE(Command(*doc, analysis, w.kind, w.fill));
    w.expect(analysis);
    EXPECT_EQ(modified, 1);
    const QByteArray deck = DeckOf(*doc, analysis, false);
    EXPECT_TRUE(deck.endsWith("END\r\n"));
    EXPECT_TRUE(prompter.calls().empty() || w.kind == 6);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AnalysisWalkTest, ::testing::ValuesIn(kWalks),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A sheet left by Next up to the page that offers Finish, then Finish: the
// values the analysis already held go through every page unchanged.
void NextToFinish(Sheet& sheet)
{
    for (int guard = 0; guard < 6 && !(sheet.wizardButtons() & WizardSheet::Finish); ++guard)
        ASSERT_TRUE(sheet.next());
    Finish(sheet);
}

struct GoldenWalk
{
    const char* deck;
    const char* project;
    bool water;
    std::function<void(CTolvenhartDoc&, OSearch&)> setUp;
    // Lines (from 1) where the values the pages always give differ from the
    // golden set-up, with the text the sheet's values put there.
    std::map<int, const char*> forced;
};

const GoldenWalk kGoldenWalks[] = {
    {"kind1-block.deck",
     "block.txt",
     false,
     [](CTolvenhartDoc& d, OSearch& a) { BlockWall(d, a, 1); },
     {{82, "100 2 0.500000"}}},
    {"kind2-block.deck",
     "block.txt",
     false,
     BlockSlidingSetUp,
     // 100 surfaces; the exit range ends at the block's back.
     {{51, "100 2 1.000000"},
      {53, "61.6666 79.9990 65.0000 79.9990 0."},
      {59, "65.0000 79.9990 65.0000 79.9990 0."}}},
    {"kind3-stacked.deck",
     "block.txt",
     false,
     StackedInternalSetUp,
     // One starting point on every level.
     {{63, "1 50"}, {68, "1 50"}, {73, "1 50"}}},
    {"kind4-polygonal.deck", "slope.txt", true, PolygonalSlopeSetUp, {}},
    {"kind5-settlement.deck", "slope.txt", true, SettlementSetUp, {}},
    {"kind7-gabion.deck",
     "gabion.txt",
     false,
     [](CTolvenhartDoc& d, OSearch& a) { GabionWall(d, a, 7, 0); },
     {{65, "100 2 0.250000"}}},
    {"kind9-gabion.deck", "gabion.txt", false, GabionMeshSetUp, {{45, "100 2 0.250000"}}},
};

class GoldenWalkTest : public AnalysisOptionsTest, public ::testing::WithParamInterface<GoldenWalk>
{
};

TEST_P(GoldenWalkTest, DeckAfterFinishAgreesWithTheGoldenDeck)
{
    const GoldenWalk& g = GetParam();
    auto doc = Load(g.project);
    OSearch analysis;
    g.setUp(*doc, analysis);
    ASSERT_TRUE(Command(*doc, analysis, analysis.Params.Kind, NextToFinish));
    const QByteArray deck = DeckOf(*doc, analysis, g.water);
    const QList<QByteArray> got = deck.split('\n');
    const QList<QByteArray> want =
        testfiles::readAll(testfiles::dataPath(QStringLiteral("deck/") + g.deck)).split('\n');
    ASSERT_EQ(got.size(), want.size()) << g.deck;
    for (qsizetype i = 0; i < got.size(); ++i) {
        const auto forced = g.forced.find(int(i + 1));
        const QByteArray expected =
            forced != g.forced.end() ? QByteArray(forced->second) : want[i].trimmed();
        EXPECT_EQ(got[i].trimmed(), expected) << g.deck << " line " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Decks, GoldenWalkTest, ::testing::ValuesIn(kGoldenWalks),
                         [](const auto& info) {
                             std::string name = info.param.deck;
                             name = name.substr(0, name.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace

namespace {

// --- bad values keep the page open with their message

struct Refusal
{
    const char* name;
    const char* project;
    int kind;
    std::function<void(CTolvenhartDoc&, OSearch&)> before;
    std::function<void(Sheet&)> fill; // leaves the page the values are on
    int message;
    int caption;
    // A refusal that names its fields: the start of its text and its caption
    // (message and caption are then 0).
    const char* text = nullptr;
    const char* captionText = nullptr;
};

bool Leave(Sheet& sheet)
{
    return (sheet.wizardButtons() & WizardSheet::Finish) ? sheet.finish() : sheet.next();
}

void SetRows(Sheet& s, std::initializer_list<std::pair<const char*, const char*>> rows)
{
    std::vector<QStringList> typed;
    for (const auto& [x, y] : rows)
        typed.push_back({QString::fromLatin1(x), QString::fromLatin1(y)});
    TypePoints(s, typed);
}

const Refusal kRefusals[] = {
    {"WallCheckWithoutBlock", "slope.txt", 1, {}, [](Sheet&) {}, 2113, 2065},
    {"SlidingWithoutAdhesionOrFriction",
     "block.txt",
     2,
     {},
     [](Sheet& s) {
         Type(s, DStabilitaScorrimentoDlg::kAdhesion, QStringLiteral("0"));
         Type(s, DStabilitaScorrimentoDlg::kAngle, QStringLiteral("0"));
     },
     0,
     0,
     "Base adhesion [kPa] is 0 and Base friction angle [deg] is 0: ",
     "Block wall sliding"},
    {"SlidingWithANegativeAngle",
     "block.txt",
     2,
     {},
     [](Sheet& s) {
         Type(s, DStabilitaScorrimentoDlg::kAdhesion, QStringLiteral("5"));
         Type(s, DStabilitaScorrimentoDlg::kAngle, QStringLiteral("-1"));
     },
     0,
     0,
     "Base adhesion [kPa] is 5 and Base friction angle [deg] is -1: ",
     "Block wall sliding"},
    {"InternalStabilityWithoutBlock", "slope.txt", 3, {}, [](Sheet&) {}, 2113, 2069},
    {"SettlementAbscissasNotIncreasing",
     "slope.txt",
     5,
     {},
     [](Sheet& s) {
         SetRows(s, {{"0", "1"}, {"2", "1"}, {"2", "3"}});
     },
     2074,
     2077},
    {"GivenSurfaceTurningBack",
     "slope.txt",
     6,
     {},
     [](Sheet& s) {
         SetRows(s, {{"10", "1"}, {"8", "0"}, {"9", "1"}});
     },
     2074,
     2069},
    {"GivenSurfaceOfTwoPoints",
     "slope.txt",
     6,
     {},
     [](Sheet& s) {
         SetRows(s, {{"10", "1"}, {"8", "0"}});
     },
     2121,
     2069},
    {"GabionCheckWithoutWall", "block.txt", 7, {}, [](Sheet&) {}, 2143, 2142},
    // (An analysis without a course, as a gabion-wall check leaves it, is
    // offered the first course: the choice is taken out of the list here.)
    {"GabionCourseNotChosen", "gabion.txt", 8,
     [](CTolvenhartDoc& d, OSearch& a) {
         GabionSection(d);
         a.Params.GabionCourse = 0;
     },
     [](Sheet& s) {
         auto* courses =
             qobject_cast<QComboBox*>(s.activePage()->item(DGabionCoursePage::kCourse));
         ASSERT_NE(courses, nullptr);
         courses->setCurrentIndex(-1);
     },
     2143, 2142},
    {"GabionMeshWithoutWall", "slope.txt", 9, {}, [](Sheet&) {}, 2143, 2142},
};

class RefusalTest : public AnalysisOptionsTest, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(RefusalTest, PageStaysWithItsMessageAndTheAnalysisIsUntouched)
{
    const Refusal& r = GetParam();
    auto doc = Load(r.project);
    OSearch analysis;
    if (r.before)
        r.before(*doc, analysis);
    const SearchParameters before = analysis.Params;
    const bool finished = Command(*doc, analysis, r.kind, [&](Sheet& s) {
        PropertyPage* page = s.activePage();
        r.fill(s);
        EXPECT_FALSE(Leave(s));
        EXPECT_EQ(s.activePage(), page);
        s.reject();
    });
    EXPECT_FALSE(finished);
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.calls()[0].textId, r.message);
    EXPECT_EQ(prompter.calls()[0].captionId, r.caption);
    if (r.text) {
        EXPECT_TRUE(prompter.calls()[0].text.startsWith(QString::fromLatin1(r.text)))
            << prompter.calls()[0].text.toStdString();
        EXPECT_EQ(prompter.calls()[0].caption.toStdString(), r.captionText);
    }
    EXPECT_EQ(analysis.Params, before);
    EXPECT_EQ(modified, 0);
}

INSTANTIATE_TEST_SUITE_P(Pages, RefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// Values the search pages take in and how they store them.
TEST_F(AnalysisOptionsTest, SearchPagesRefuseWhatCannotBeReadAndNormaliseTheRest)
{
    auto doc = Load("slope.txt");
    OSearch analysis;
    ASSERT_TRUE(Command(*doc, analysis, 4, [&](Sheet& s) {
        Type(s, DGlobalStabilityPrp::kEntryStart, QStringLiteral("abc"));
        EXPECT_FALSE(s.next()); // a number that does not read
        EXPECT_EQ(prompter.calls().size(), 1u);
        Type(s, DGlobalStabilityPrp::kEntryStart, QStringLiteral("0"));
        Type(s, DGlobalStabilityPrp::kEntryEnd, QStringLiteral("10"));
        Choose(s, DSurfaceSearchPage::kMethod, 1); // incremental: displacement page joins
        EXPECT_EQ(s.pageCount(), 3);
        EXPECT_FALSE(s.activePage()->item(DSurfaceSearchPage::kSearchType)->isEnabled());
        ASSERT_TRUE(s.next());
        EXPECT_EQ(s.m_Params.StartPointCount, 21); // one per 0.5 m
        EXPECT_EQ(s.m_Params.SurfacesPerStart, 10);
        EXPECT_EQ(s.m_Params.SearchType, SearchParameters::SearchCircular);
        EXPECT_TRUE(s.wizardButtons() & WizardSheet::Next);
        Type(s, DSearchingParameterDlg::kStarts, QStringLiteral("-1"));
        EXPECT_FALSE(s.next()); // counts are unsigned
        Type(s, DSearchingParameterDlg::kStarts, QStringLiteral("0"));
        Type(s, DSearchingParameterDlg::kTotal, QStringLiteral("30"));
        Type(s, DSearchingParameterDlg::kUpper, QStringLiteral("10"));
        Type(s, DSearchingParameterDlg::kLower, QStringLiteral("25"));
        ASSERT_TRUE(s.next());
        EXPECT_EQ(s.m_Params.StartPointCount, 1);
        EXPECT_EQ(s.m_Params.SurfacesPerStart, 30);
        EXPECT_FLOAT_EQ(s.m_Params.UpperLimit, 25.0f);
        Type(s, DDisplacementmethodPrp::kValue, QStringLiteral("-0.5"));
        EXPECT_FALSE(s.finish()); // below zero
        EXPECT_EQ(prompter.calls().size(), 3u);
        Type(s, DDisplacementmethodPrp::kValue, QStringLiteral("1.2"));
        Finish(s);
    }));
    EXPECT_EQ(analysis.Params.DisplacementMethod, SearchParameters::MethodIncremental);
    EXPECT_FLOAT_EQ(analysis.Params.DisplacementIncrement, 1.2f);
    EXPECT_EQ(analysis.Params.FixedDisplacement, 0.0f);
}

TEST_F(AnalysisOptionsTest, BackToTheRigidMethodTakesTheDisplacementPageOut)
{
    auto doc = Load("slope.txt");
    OSearch analysis;
    analysis.Params.DisplacementMethod = SearchParameters::MethodIncremental;
    ASSERT_TRUE(Command(*doc, analysis, 4, [&](Sheet& s) {
        EXPECT_EQ(s.pageCount(), 3);
        Choose(s, DSurfaceSearchPage::kMethod, 0);
        EXPECT_EQ(s.pageCount(), 2);
        EXPECT_TRUE(s.activePage()->item(DSurfaceSearchPage::kSearchType)->isEnabled());
        Choose(s, DSurfaceSearchPage::kMethod, 2);
        EXPECT_EQ(s.pageCount(), 2);
        EXPECT_FALSE(s.activePage()->item(DSurfaceSearchPage::kSearchType)->isEnabled());
        ASSERT_TRUE(s.next());
        EXPECT_TRUE(s.wizardButtons() & WizardSheet::Finish); // no displacement page
        Finish(s);
    }));
    EXPECT_EQ(analysis.Params.DisplacementMethod, SearchParameters::MethodFixedDisplacement);
}

// --- the command around the sheet

TEST_F(AnalysisOptionsTest, StandardWithoutCombinationsStopsBeforeTheSheet)
{
    CADODatabase db(true);
    ASSERT_TRUE(
        db.Open(CADODatabase::BuildConnectionString(QStringLiteral(STANDARDS_DB_PATH), {})));
    auto doc = Load("slope.txt");
    doc->m_nStandardId = 99;
    OSearch analysis;
    bool shown = false;
    EXPECT_FALSE(Command(
        *doc, analysis, 4, [&](Sheet&) { shown = true; }, &db));
    EXPECT_FALSE(shown);
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.calls()[0].textId, 2104);
    EXPECT_EQ(prompter.calls()[0].captionId, 2103);
}

TEST_F(AnalysisOptionsTest, CombinationPageComesFirstAndGivesTheChecksOfItsFactors)
{
    CADODatabase db(true);
    ASSERT_TRUE(
        db.Open(CADODatabase::BuildConnectionString(QStringLiteral(STANDARDS_DB_PATH), {})));
    auto doc = Load("block.txt");
    BlockSection(*doc, false);
    doc->m_nStandardId = 2;
    StandardClasses::LoadStandardClasses(*doc, db, 1);
    OSearch analysis;
    ASSERT_TRUE(Command(
        *doc, analysis, 1,
        [&](Sheet& s) {
            ASSERT_NE(s.m_pCombination, nullptr);
            EXPECT_EQ(s.activePage(), s.m_pCombination.get());
            auto* combo = s.activePage()->itemAs<QComboBox>(DCombinationPrp::kCombo);
            EXPECT_EQ(combo->count(), 4); // the wall-check combinations of the standard
            combo->setCurrentIndex(-1);
            EXPECT_FALSE(s.next()); // nothing chosen: stays, silently
            EXPECT_TRUE(prompter.calls().empty());
            combo->setCurrentIndex(combo->findData(206));
            ASSERT_TRUE(s.next());
            EXPECT_TRUE(s.wizardButtons() & WizardSheet::Back);
            EXPECT_FALSE(s.activePage()->item(DWallCheckPage::kSliding)->isEnabled());
            Finish(s);
        },
        &db));
    EXPECT_EQ(analysis.CombinationId, 206);
    EXPECT_EQ(analysis.CombinationName, QStringLiteral("EQU (overturning)"));
    EXPECT_EQ(analysis.OverturningFsClass, StandardClasses::TypeClass(*doc, 6));
    EXPECT_EQ(analysis.SlidingFsClass, StandardClasses::TypeClass(*doc, 5));
    EXPECT_EQ(analysis.BearingFsClass, StandardClasses::TypeClass(*doc, 7));
    EXPECT_EQ(analysis.StabilityFsClass, 0);
}

// An analysis without a combination of the standard is offered the first one,
// so that Next leads on at once; one that has a combination keeps it.
TEST_F(AnalysisOptionsTest, CombinationPageOffersTheFirstCombinationToANewAnalysis)
{
    CADODatabase db(true);
    ASSERT_TRUE(
        db.Open(CADODatabase::BuildConnectionString(QStringLiteral(STANDARDS_DB_PATH), {})));
    auto doc = Load("slope.txt");
    OSearch analysis;
    QString first;
    qint32 firstId = 0;
    ASSERT_TRUE(Command(
        *doc, analysis, 4,
        [&](Sheet& s) {
            auto* combo = s.activePage()->itemAs<QComboBox>(DCombinationPrp::kCombo);
            ASSERT_NE(combo, nullptr);
            ASSERT_GT(combo->count(), 1);
            EXPECT_EQ(combo->currentIndex(), 0);
            first = combo->itemText(0);
            firstId = combo->itemData(0).toInt();
            NextToFinish(s);
        },
        &db));
    EXPECT_EQ(analysis.CombinationId, firstId);
    EXPECT_EQ(analysis.CombinationName, first);
    EXPECT_TRUE(prompter.calls().empty());

    ASSERT_TRUE(Command(
        *doc, analysis, 4,
        [&](Sheet& s) {
            auto* combo = s.activePage()->itemAs<QComboBox>(DCombinationPrp::kCombo);
            ASSERT_NE(combo, nullptr);
            combo->setCurrentIndex(combo->count() - 1);
            NextToFinish(s);
        },
        &db));
    const qint32 chosen = analysis.CombinationId;
    EXPECT_NE(chosen, firstId);
    EXPECT_FALSE(Command(
        *doc, analysis, 4,
        [&](Sheet& s) {
            auto* combo = s.activePage()->itemAs<QComboBox>(DCombinationPrp::kCombo);
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->currentData().toInt(), chosen);
            s.reject();
        },
        &db));
}

// A new global analysis starts from ranges over the slope of the section (the
// slope sample: toe at 10 m, crest at 20 m, 5 m high); an analysis that is
// already global shows its own ranges.
TEST_F(AnalysisOptionsTest, GlobalPageOffersANewAnalysisAWindowOverTheSlope)
{
    auto doc = Load("slope.txt");
    const auto fields = [](Sheet& s) {
        std::vector<double> values;
        for (int id : {DGlobalStabilityPrp::kEntryStart, DGlobalStabilityPrp::kEntryEnd,
                       DGlobalStabilityPrp::kExitStart, DGlobalStabilityPrp::kExitEnd})
            if (auto* edit = s.activePage()->itemAs<QLineEdit>(id))
                values.push_back(edit->text().toDouble());
        return values;
    };
    for (const int previousKind : {0, 6}) {
        OSearch analysis;
        analysis.Params.Kind = previousKind;
        std::vector<double> shown;
        ASSERT_TRUE(Command(*doc, analysis, 4, [&](Sheet& s) {
            shown = fields(s);
            NextToFinish(s);
        }));
        EXPECT_EQ(shown, (std::vector<double>{20, 27.5, 7.5, 12.5})) << "kind " << previousKind;
        EXPECT_EQ(analysis.Params.EntryStartX, Fx(20));
        EXPECT_EQ(analysis.Params.EntryEndX, Fx(27.5));
        EXPECT_EQ(analysis.Params.ExitStartX, Fx(7.5));
        EXPECT_EQ(analysis.Params.ExitEndX, Fx(12.5));
        EXPECT_EQ(analysis.Params.StartPointCount, 16); // one per 0.5 m of entry range
    }

    OSearch global;
    global.Params.Kind = 4;
    Window(global, 2, 4, 26, 30);
    std::vector<double> shown;
    ASSERT_TRUE(Command(*doc, global, 4, [&](Sheet& s) {
        shown = fields(s);
        NextToFinish(s);
    }));
    EXPECT_EQ(shown, (std::vector<double>{2, 4, 26, 30}));
    EXPECT_EQ(global.Params.EntryStartX, Fx(2));
}

TEST_F(AnalysisOptionsTest, CancelLeavesTheAnalysisAsItWas)
{
    auto doc = Load("slope.txt");
    OSearch analysis;
    analysis.CombinationName = QStringLiteral("Kept");
    analysis.SearchPoints.push_back(std::make_unique<OPoint>(Fx(1), Fx(2)));
    const SearchParameters before = analysis.Params;
    EXPECT_FALSE(Command(*doc, analysis, 6, [&](Sheet& s) {
        SetRows(s, {{"28", "5"}, {"18", "-1.5"}, {"6", "0"}});
        s.reject();
    }));
    EXPECT_EQ(analysis.Params, before);
    EXPECT_EQ(analysis.CombinationName, QStringLiteral("Kept"));
    ASSERT_EQ(analysis.SearchPoints.size(), 1u);
    EXPECT_EQ(analysis.SearchPoints[0]->X, Fx(1));
}

TEST_F(AnalysisOptionsTest, FinishClearsResultsAndTheCountNeverGoesBelowZero)
{
    struct Case
    {
        int kind;
        const char* project;
        int countBefore;
        int countAfter;
    };
    for (const Case c :
         {Case{5, "slope.txt", 0, 0}, Case{5, "slope.txt", 2, 1}, Case{4, "slope.txt", 0, 0}}) {
        auto doc = Load(c.project);
        doc->m_nViewsWithResults = c.countBefore;
        OSearch analysis;
        analysis.HasResults = 1;
        analysis.MinFs = 1.3f;
        ASSERT_TRUE(Command(*doc, analysis, c.kind, NextToFinish)) << c.kind;
        EXPECT_EQ(analysis.HasResults, 0) << c.kind;
        EXPECT_EQ(doc->m_nViewsWithResults, c.countAfter) << c.kind << " from " << c.countBefore;
    }
}

TEST_F(AnalysisOptionsTest, InternalStabilityRefreshesTheWallKindMenu)
{
    auto doc = Load("block.txt");
    BlockSection(*doc, false);
    OSearch analysis;
    ASSERT_TRUE(Command(*doc, analysis, 3, NextToFinish));
    EXPECT_EQ(menuUpdates, 1);
    ASSERT_TRUE(Command(*doc, analysis, 1, NextToFinish));
    EXPECT_EQ(menuUpdates, 1);
}

TEST_F(AnalysisOptionsTest, CircularGivenSurfaceAsksHowCloseToACircleItIs)
{
    // Points on a circle of radius 10 m about (10, 10), and three points only.
    struct Case
    {
        const char* name;
        std::vector<std::pair<double, double>> points;
        int fit;
    };
    const double s = std::sqrt(0.5) * 10.0;
    const Case cases[] = {
        {"OnOneCircle", {{0, 10}, {10 - s, 10 - s}, {10, 0}, {10 + s, 10 - s}, {20, 10}}, 2},
        {"ThreePoints", {{0, 10}, {10, 0}, {20, 10}}, 0},
        {"Straight", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 0},
    };
    for (const Case& c : cases) {
        OPointList points;
        for (const auto& [x, y] : c.points)
            points.push_back(std::make_unique<OPoint>(Fx(x), Fx(y)));
        EXPECT_EQ(DSurfaceStabilityPrp::CircleFit(points), c.fit) << c.name;
    }
    EXPECT_TRUE(DSurfaceStabilityPrp::IsColumnMonotonic({10, 10, 9}, 3));
    EXPECT_FALSE(DSurfaceStabilityPrp::IsColumnMonotonic({10, 8, 9}, 3));
    EXPECT_FALSE(DSurfaceStabilityPrp::IsColumnMonotonic({}, 1));
    EXPECT_TRUE(DCedimentoDlg::IsColumnIncreasing({0, 2}));
    EXPECT_FALSE(DCedimentoDlg::IsColumnIncreasing({0, 2, 2}));

    // Asked on Finish: No stays on the page, Yes goes on.
    auto doc = Load("slope.txt");
    OSearch analysis;
    prompter.answer(Prompter::No);
    ASSERT_TRUE(Command(*doc, analysis, 6, [&](Sheet& sh) {
        Choose(sh, DSurfaceStabilityPrp::kSearchType, 1); // circular, second form
        SetRows(sh, {{"0", "10"}, {"10", "0"}, {"20", "10"}});
        EXPECT_FALSE(sh.finish());
        Finish(sh);
    }));
    EXPECT_EQ(prompter.messageIds(), (std::vector<int>{2125, 2125}));
    EXPECT_EQ(analysis.Params.CircularVariant, 1);
    EXPECT_EQ(analysis.SearchPoints.size(), 3u);
}

} // namespace

namespace {

// --- the point tables of the settlement and given-surface pages, driven by keys

struct TablePage
{
    const char* name;
    int kind;
    std::function<void(Sheet&)> prepare; // choices of the page besides its table
};

class PointTableTest : public AnalysisOptionsTest, public ::testing::WithParamInterface<TablePage>
{
};

TEST_P(PointTableTest, TypedPointsReachTheAnalysisOnFinishAndComeBackWhenReopened)
{
    const TablePage& t = GetParam();
    auto doc = Load("slope.txt");
    OSearch analysis;
    ASSERT_TRUE(Command(*doc, analysis, t.kind, [&](Sheet& s) {
        t.prepare(s);
        TypePoints(s, {{"2", "9.5"}, {"12", "4"}, {"30", "1.25"}});
        ClickFinish(s);
    }));
    ASSERT_EQ(analysis.SearchPoints.size(), 3u);
    EXPECT_EQ(analysis.SearchPoints[0]->X, Fx(2));
    EXPECT_EQ(analysis.SearchPoints[1]->Y, Fx(4));
    EXPECT_EQ(analysis.SearchPoints[2]->X, Fx(30));
    EXPECT_EQ(analysis.SearchPoints[2]->Y, Fx(1.25));

    ASSERT_TRUE(Command(*doc, analysis, t.kind, [&](Sheet& s) {
        EXPECT_EQ(Column(s, 1), QStringList({"2", "12", "30"}));
        EXPECT_EQ(Column(s, 2), QStringList({"9.5", "4", "1.25"}));
        ClickFinish(s);
    }));
    ASSERT_EQ(analysis.SearchPoints.size(), 3u);
    EXPECT_EQ(analysis.SearchPoints[1]->X, Fx(12));
}

// A surface copied from a spreadsheet, then a row deleted and one inserted.
TEST_P(PointTableTest, RowsArePastedDeletedAndInsertedWithTheirKeys)
{
    const TablePage& t = GetParam();
    auto doc = Load("slope.txt");
    OSearch analysis;
    QApplication::clipboard()->setText(QStringLiteral("0\t10\r\n5\t6\r\n10\t5\r\n20\t9\r\n"));
    ASSERT_TRUE(Command(*doc, analysis, t.kind, [&](Sheet& s) {
        t.prepare(s);
        ClickCell(s, 1, 1);
        Key(Qt::Key_Escape); // the click edits the current cell: back to the grid
        ASSERT_EQ(QApplication::focusWidget(), PointGrid(s));
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Column(s, 1), QStringList({"0", "5", "10", "20"}));
        EXPECT_EQ(Column(s, 2), QStringList({"10", "6", "5", "9"}));

        ClickCell(s, 2, 1);
        Key(Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_EQ(Column(s, 1), QStringList({"0", "10", "20"}));
        EXPECT_EQ(Column(s, 0), QStringList({"1", "2", "3"}));

        Key(Qt::Key_Insert, Qt::ShiftModifier); // a new row 2, edited at once
        Keys(QStringLiteral("4"));
        Key(Qt::Key_Tab);
        Keys(QStringLiteral("7"));
        Key(Qt::Key_Tab);
        Key(Qt::Key_Escape);
        EXPECT_EQ(Column(s, 1), QStringList({"0", "4", "10", "20"}));
        EXPECT_EQ(Column(s, 0), QStringList({"1", "2", "3", "4"}));
        ClickFinish(s);
    }));
    ASSERT_EQ(analysis.SearchPoints.size(), 4u);
    EXPECT_EQ(analysis.SearchPoints[1]->X, Fx(4));
    EXPECT_EQ(analysis.SearchPoints[1]->Y, Fx(7));
    EXPECT_EQ(analysis.SearchPoints[3]->Y, Fx(9));
}

// A cell that is not a number keeps the sheet open with a message that names
// it; once mended, Finish goes through.
TEST_P(PointTableTest, ACellThatIsNotANumberIsRefusedWithItsMessage)
{
    const TablePage& t = GetParam();
    auto doc = Load("slope.txt");
    OSearch analysis;
    ASSERT_TRUE(Command(*doc, analysis, t.kind, [&](Sheet& s) {
        t.prepare(s);
        TypePoints(s, {{"0", "1"}, {"4,5", "2"}, {"9", "3"}});
        ClickFinish(s);
        EXPECT_EQ(s.result(), FrameworkControl::Cancel) << "the sheet stays";
        ASSERT_EQ(prompter.calls().size(), 1u);
        EXPECT_TRUE(prompter.calls()[0].text.contains(QStringLiteral("\"4,5\" in row 2")))
            << prompter.calls()[0].text.toStdString();
        EXPECT_TRUE(analysis.SearchPoints.empty());
        // The refused cell is the current one: Enter edits it.
        ASSERT_EQ(PointGrid(s)->Row(), 2);
        Key(Qt::Key_Return);
        Keys(QStringLiteral("4.5"));
        Key(Qt::Key_Tab);
        ClickFinish(s);
    }));
    ASSERT_EQ(analysis.SearchPoints.size(), 3u);
    EXPECT_EQ(analysis.SearchPoints[1]->X, Fx(4.5));
}

const TablePage kTablePages[] = {
    {"Settlement", 5, [](Sheet&) {}},
    {"GivenSurface", 6,
     [](Sheet& s) { Choose(s, DSurfaceStabilityPrp::kSearchType, 0); }}, // polygonal
};

INSTANTIATE_TEST_SUITE_P(Pages, PointTableTest, ::testing::ValuesIn(kTablePages),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "dialogs/DStabilitySht.h"
#include "dialogs/ObjectListDlg.h"
#include "dialogs/controls/CFlexGrid.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "model/OSearch.h"
#include "model/OStrata.h"
#include "model/OWater.h"
#include "model/Units.h"
#include "platform/FrameworkIds.h"
#include "view/CTolvenhartView.h"
#include "walls/DBlockPrp.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <QStringList>

#include <gtest/gtest.h>

// The point tables of the program as a user fills them: a click on a cell
// selects it, a click on the selected cell or Enter edits it, Tab and Enter move
// on; what is typed reaches the project and is there when the window opens again.
namespace {

CFlexGrid* shownPointGrid(Modal& window)
{
    auto* grid = qobject_cast<CFlexGrid*>(window.control(DPointTablePage::kGrid));
    EXPECT_NE(grid, nullptr) << "no point grid in \"" << window.title().toStdString() << '"';
    return grid;
}

void clickCell(Modal& window, int row, int col)
{
    if (CFlexGrid* grid = shownPointGrid(window))
        window.clickAt(grid->viewport(),
                       grid->visualRect(grid->model()->index(row - 1, col - 1)).center());
}

QStringList column(Modal& window, int col)
{
    QStringList texts;
    CFlexGrid* grid = shownPointGrid(window);
    for (int r = 1; grid && r < grid->Rows(); ++r)
        texts << grid->TextMatrix(r, col);
    return texts;
}

// The slope sample opened, with its strata and water lines.
void openTheSlope(ProgramWalk& walk, CTolvenhartDoc*& doc)
{
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    doc = walk.document();
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->m_Strata.empty());
    ASSERT_FALSE(doc->m_WaterLines.empty());
}

// A cell of the point table clicked, edited (Enter when the click did not),
// its text replaced by `text` and left with Enter.
void typeIntoCell(Modal& window, int row, int col, const QString& text)
{
    clickCell(window, row, col);
    if (!qobject_cast<QLineEdit*>(window.focus()))
        window.key(Qt::Key_Return); // edits
    window.key(Qt::Key_A, Qt::ControlModifier);
    window.type(text);
    window.key(Qt::Key_Return);
}

// A '4' typed where the keys go after a refusal: the text of the cell editor
// it lands in (empty when it lands in none), which Escape then drops.
QString typedWhereTheKeysGo(Modal& window)
{
    if (QWindow* keys = QGuiApplication::focusWindow())
        QTest::keyClick(keys, '4');
    Modal::settle();
    QString typed;
    if (auto* edit = qobject_cast<QLineEdit*>(window.focus()))
        typed = edit->text();
    window.key(Qt::Key_Escape); // drops it
    return typed;
}

// Analysis > Analysis Kind > Given Surfaces: X, Tab, Y, Enter row after row from
// the first cell, then Finish; the view's analysis holds the surface, and the
// sheet opened again shows it.
TEST(PointTableWalk, GivenSurfaceTypedInTheTableReachesTheViewAndComesBack)
{
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    walk.answer({chooseCombination,
                 [](Modal& sheet) {
                     clickCell(sheet, 1, 1); // the current cell: the click edits it
                     ASSERT_NE(qobject_cast<QLineEdit*>(sheet.focus()), nullptr);
                     for (const auto& [x, y] : {std::pair{"28", "5"}, {"18", "-1.5"}, {"6", "0"}}) {
                         sheet.type(QString::fromLatin1(x));
                         sheet.key(Qt::Key_Tab);
                         sheet.type(QString::fromLatin1(y));
                         sheet.key(Qt::Key_Return);
                     }
                 },
                 [](Modal& sheet) { sheet.click(sheet.child(QStringLiteral("finish"))); }});
    ASSERT_TRUE(walk.command(CommandId::SurfaceStability));
    EXPECT_TRUE(walk.allAnswered());
    ASSERT_NE(walk.view(), nullptr);
    const OSearch& analysis = walk.view()->search();
    EXPECT_EQ(analysis.Params.Kind, SearchParameters::KindGivenSurfaces);
    ASSERT_EQ(analysis.SearchPoints.size(), 3u);
    EXPECT_EQ(analysis.SearchPoints[0]->X, UserLengthToFixed(28, kUnitsSI));
    EXPECT_EQ(analysis.SearchPoints[1]->Y, UserLengthToFixed(-1.5, kUnitsSI));
    EXPECT_EQ(analysis.SearchPoints[2]->X, UserLengthToFixed(6, kUnitsSI));

    QStringList xs, ys;
    walk.answer({chooseCombination,
                 [&](Modal& sheet) {
                     xs = column(sheet, 1);
                     ys = column(sheet, 2);
                 },
                 [](Modal& sheet) { sheet.click(FrameworkControl::Cancel); }});
    ASSERT_TRUE(walk.command(CommandId::SurfaceStability));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_EQ(xs, QStringList({"28", "18", "6"}));
    EXPECT_EQ(ys, QStringList({"5", "-1.5", "0"}));
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

// Section > Strata...: Tab from the last cell of the table opens a new row and
// edits its first cell: what is typed then is a value of the table, and the
// name stays as it was.
TEST(PointTableWalk, TabPastTheLastCellOpensANewRowAndLeavesTheNameAlone)
{
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    CTolvenhartDoc* doc = walk.document();
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->m_Strata.empty());
    const QString name = doc->m_Strata.front()->Name;
    QStringList xs, ys;
    QString nameShown;
    int rowsBefore = 0;
    walk.answer({[&](Modal& strata) {
                     CFlexGrid* grid = shownPointGrid(strata);
                     ASSERT_NE(grid, nullptr);
                     const int last = grid->Rows() - 1;
                     ASSERT_GE(last, 2);
                     rowsBefore = last;
                     clickCell(strata, last, 1); // selects
                     EXPECT_EQ(strata.focus(), grid);
                     strata.key(Qt::Key_Tab); // to the last cell, not out of the grid
                     EXPECT_EQ(strata.focus(), grid);
                     EXPECT_EQ(grid->Col(), 2);
                     strata.key(Qt::Key_Return); // edits it
                     strata.type(QStringLiteral("7.5"));
                     strata.key(Qt::Key_Tab); // past the last cell: a new row
                     EXPECT_EQ(grid->Row(), last + 1);
                     EXPECT_EQ(grid->Col(), 1);
                     ASSERT_NE(qobject_cast<QLineEdit*>(strata.focus()), nullptr);
                     EXPECT_EQ(strata.focus()->objectName(),
                               QStringLiteral("id%1").arg(DPointTablePage::kEditor));
                     strata.type(QStringLiteral("zz"));
                     strata.key(Qt::Key_Tab);
                     xs = column(strata, 1);
                     ys = column(strata, 2);
                     if (auto* edit =
                             qobject_cast<QLineEdit*>(strata.control(ObjectListDlg::kNewName)))
                         nameShown = edit->text();
                 },
                 [](Modal& strata) { strata.click(FrameworkControl::Cancel); }});
    ASSERT_TRUE(walk.command(CommandId::Strata));
    EXPECT_TRUE(walk.allAnswered());
    ASSERT_EQ(ys.size(), rowsBefore + 1);
    EXPECT_EQ(ys[rowsBefore - 1], QStringLiteral("7.5"));
    EXPECT_EQ(xs.back(), QStringLiteral("zz")) << "typed into the new row";
    EXPECT_EQ(ys.back(), QString());
    EXPECT_FALSE(nameShown.contains(QStringLiteral("zz"))) << nameShown.toStdString();
    EXPECT_EQ(walk.document()->m_Strata.front()->Name, name);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}


// Section > Strata... and Water Lines...: letters typed in any column of a
// point table (X, Y, the water line's lower Y and pressure) are refused with a
// message when OK is clicked, the window stays open, and the project keeps its
// points (the letters used to be stored as 0, or as Y in the lower Y).
struct LettersCase
{
    const char* name;
    int command;
    int col;
    const char* typed = "abc";
};

void PrintTo(const LettersCase& c, std::ostream* os)
{
    *os << c.name;
}

class LettersInPointTableWalk : public ::testing::TestWithParam<LettersCase>
{
};

TEST_P(LettersInPointTableWalk, AreRefusedAndThePointsStay)
{
    const LettersCase c = GetParam();
    ProgramWalk walk;
    CTolvenhartDoc* doc = nullptr;
    ASSERT_NO_FATAL_FAILURE(openTheSlope(walk, doc));
    const auto pointsOf = [&]() {
        QStringList out;
        const OPointList& points = c.command == CommandId::Strata
                                       ? doc->m_Strata.front()->Points
                                       : doc->m_WaterLines.front()->Points;
        for (const auto& p : points)
            out << QStringLiteral("%1 %2 %3 %4").arg(p->X).arg(p->Y).arg(p->Z).arg(p->W);
        return out;
    };
    const QStringList before = pointsOf();
    ASSERT_FALSE(before.isEmpty());
    doc->SetModifiedFlag(false);
    QString question, message;
    bool stayed = false;
    walk.answer({[&](Modal& window) {
                     clickCell(window, 2, c.col); // selects
                     window.key(Qt::Key_Return);  // edits
                     window.type(QString::fromLatin1(c.typed));
                     window.key(Qt::Key_Return);
                 },
                 [](Modal& window) { window.click(FrameworkControl::Ok); },
                 [&](Modal& window) {
                     stayed = column(window, c.col).value(1) == QString::fromLatin1(c.typed);
                     window.click(FrameworkControl::Cancel);
                 }});
    walk.answer([&](Modal& keep) {
        question = keep.text();
        keep.key(Qt::Key_Return); // yes, keep them
    });
    walk.answer(readMessage(message));
    ASSERT_TRUE(walk.command(c.command));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_TRUE(message.contains(QString::fromLatin1(c.typed))) << message.toStdString();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(pointsOf(), before);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

INSTANTIATE_TEST_SUITE_P(Walk, LettersInPointTableWalk,
                         ::testing::Values(LettersCase{"StratumX", CommandId::Strata, 1},
                                           LettersCase{"StratumY", CommandId::Strata, 2},
                                           LettersCase{"WaterX", CommandId::WaterLines, 1},
                                           LettersCase{"WaterY", CommandId::WaterLines, 2},
                                           LettersCase{"WaterLowerY", CommandId::WaterLines, 3},
                                           LettersCase{"WaterLowerYComma", CommandId::WaterLines,
                                                       3, "1,5"},
                                           LettersCase{"WaterPressure", CommandId::WaterLines, 4},
                                           LettersCase{"WaterPressureComma",
                                                       CommandId::WaterLines, 4, "1,5"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A number copied from a spreadsheet comes with a no-break space beside it:
// pasted into a point table it is the number, the cell looks filled and the
// point takes it at OK. By hand: Top's third point (20, 5) gets Y = 6 m, 60000
// in 1e-4 m; the water line's second point a pressure of 9.81 kPa, a head of
// 9.81 / 9.81 = 1 m of water, 10000.
struct PastedCase
{
    const char* name;
    int command;
    int row, col;
    const char* pasted;
    qint32 stored; // the value the point keeps, 1e-4 m
};

void PrintTo(const PastedCase& c, std::ostream* os)
{
    *os << c.name;
}

class NoBreakSpaceInPointTableWalk : public ::testing::TestWithParam<PastedCase>
{
};

TEST_P(NoBreakSpaceInPointTableWalk, IsTrimmedAndTheNumberTaken)
{
    const PastedCase c = GetParam();
    ProgramWalk walk;
    CTolvenhartDoc* doc = nullptr;
    ASSERT_NO_FATAL_FAILURE(openTheSlope(walk, doc));
    QString shown;
    walk.answer({[&](Modal& window) {
                     clickCell(window, c.row, c.col); // selects
                     QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
                     window.key(Qt::Key_V, Qt::ControlModifier);
                     shown = column(window, c.col).value(c.row - 1);
                 },
                 [](Modal& window) { window.click(FrameworkControl::Ok); }});
    walk.answer([](Modal& keep) { keep.key(Qt::Key_Return); }); // keep the changes
    ASSERT_TRUE(walk.command(c.command));
    EXPECT_TRUE(walk.allAnswered()) << "the paste or OK was refused";
    EXPECT_EQ(shown.trimmed(), QString::fromUtf8(c.pasted).trimmed());
    if (c.command == CommandId::Strata) {
        const OPointList& points = doc->m_Strata.front()->Points;
        ASSERT_GE(points.size(), size_t(c.row));
        EXPECT_EQ(points[size_t(c.row - 1)]->Y, c.stored);
    } else {
        const OPointList& points = doc->m_WaterLines.front()->Points;
        ASSERT_GE(points.size(), size_t(c.row));
        EXPECT_NEAR(points[size_t(c.row - 1)]->Z, c.stored, 1);
    }
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

INSTANTIATE_TEST_SUITE_P(
    Walk, NoBreakSpaceInPointTableWalk,
    ::testing::Values(PastedCase{"StratumYAfter", CommandId::Strata, 3, 2, "6\u00a0", 60000},
                      PastedCase{"StratumYBefore", CommandId::Strata, 3, 2, "\u00a06", 60000},
                      PastedCase{"WaterPressure", CommandId::WaterLines, 2, 4, "9.81\u00a0",
                                 10000}),
    [](const auto& info) { return std::string(info.param.name); });

// A number beyond the section typed into a point table is refused at OK (Finish
// on an analysis page) with a message that names the value, its row, its column
// and the range: 100 000 m either side of the origin, the section's reach. The
// window stays; the keys then go to the cell the message named, and the project
// keeps its points.
struct TableRangeCase
{
    const char* name;
    int command;
    bool sheet; // an analysis sheet, closed with Finish; else OK with a question
    int row, col;
    const char* typed;
    const char* heading;
    const char* range;
    bool feet = false; // a project in feet
};

void PrintTo(const TableRangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class OutOfRangeInPointTableWalk : public ::testing::TestWithParam<TableRangeCase>
{
};

TEST_P(OutOfRangeInPointTableWalk, IsRefusedNamingTheCellAndTheKeysGoThere)
{
    const TableRangeCase c = GetParam();
    ProgramWalk walk;
    CTolvenhartDoc* doc = nullptr;
    ASSERT_NO_FATAL_FAILURE(openTheSlope(walk, doc));
    const auto pointsOf = [&]() {
        QStringList out;
        for (const auto& p : doc->m_Strata.front()->Points)
            out << QStringLiteral("%1 %2").arg(p->X).arg(p->Y);
        for (const auto& p : doc->m_WaterLines.front()->Points)
            out << QStringLiteral("%1 %2 %3 %4").arg(p->X).arg(p->Y).arg(p->W).arg(p->Z);
        return out;
    };
    const QStringList before = pointsOf();
    if (c.feet)
        doc->m_nUnitSystem = kUnitsImperial; // as a project written in feet
    QString message, cellAfter, typedAfter;
    bool stayed = false, gridHasFocus = false;
    std::vector<ProgramWalk::Action> steps;
    if (c.sheet)
        steps.push_back(chooseCombination);
    steps.push_back([&](Modal& window) {
        CFlexGrid* grid = shownPointGrid(window);
        ASSERT_NE(grid, nullptr);
        typeIntoCell(window, c.row, c.col, QString::fromLatin1(c.typed));
        grid->SetRowCol(1, 1); // the cursor elsewhere, as after more typing
    });
    steps.push_back([&](Modal& window) {
        if (c.sheet)
            window.click(window.child(QStringLiteral("finish")));
        else
            window.click(FrameworkControl::Ok);
    });
    steps.push_back([&](Modal& window) {
        stayed = true;
        CFlexGrid* grid = shownPointGrid(window);
        ASSERT_NE(grid, nullptr);
        cellAfter = QStringLiteral("%1,%2").arg(grid->Row()).arg(grid->Col());
        gridHasFocus = window.focus() == grid;
        // Typed where the keys go: the named cell is edited with it.
        typedAfter = typedWhereTheKeysGo(window);
        window.click(FrameworkControl::Cancel);
    });
    walk.answer(steps);
    if (!c.sheet)
        walk.answer([](Modal& keep) { keep.key(Qt::Key_Return); }); // keep the changes
    walk.answer(readMessage(message));
    ASSERT_TRUE(walk.command(c.command));
    EXPECT_TRUE(walk.allAnswered());
    const std::string said = message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromLatin1(c.typed))) << said;
    EXPECT_TRUE(message.contains(QStringLiteral("row %1").arg(c.row))) << said;
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.heading))) << said;
    EXPECT_TRUE(message.contains(QString::fromLatin1(c.range))) << said;
    EXPECT_TRUE(stayed);
    EXPECT_EQ(cellAfter, QStringLiteral("%1,%2").arg(c.row).arg(c.col));
    EXPECT_TRUE(gridHasFocus) << "the keys do not reach the table";
    EXPECT_EQ(typedAfter, QStringLiteral("4"));
    EXPECT_EQ(pointsOf(), before);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

// The ranges by hand: lengths within 100 000 m, in feet 100 000 / 0.3048 =
// 328 083.99, whole feet 328 083; a pressure of water within the weight of
// 100 000 m of water, 9.81 kN/m3 x 100 000 m = 981 000 kPa.
INSTANTIATE_TEST_SUITE_P(
    Walk, OutOfRangeInPointTableWalk,
    ::testing::Values(
        TableRangeCase{"StratumY", CommandId::Strata, false, 2, 2, "1e12", "Y [m]", "-100000 to 100000"},
        TableRangeCase{"StratumX", CommandId::Strata, false, 1, 1, "-100001", "X [m]",
                  "-100000 to 100000"},
        TableRangeCase{"WaterX", CommandId::WaterLines, false, 2, 1, "2e5", "X [m]",
                  "-100000 to 100000"},
        TableRangeCase{"WaterLowerY", CommandId::WaterLines, false, 1, 3, "-3e9", "Y lower [m]",
                  "-100000 to 100000"},
        TableRangeCase{"WaterPressure", CommandId::WaterLines, false, 2, 4, "1e7", "P [kPa]",
                  "-981000 to 981000"},
        TableRangeCase{"GivenSurfaceY", CommandId::SurfaceStability, true, 1, 2, "1e12", "Y [m]",
                  "-100000 to 100000"},
        TableRangeCase{"StratumYInFeet", CommandId::Strata, false, 2, 2, "328084", "Y [ft]",
                  "-328083 to 328083", true},
        TableRangeCase{"WaterXInFeet", CommandId::WaterLines, false, 1, 1, "-4e5", "X [ft]",
                  "-328083 to 328083", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Section > Strata... and Water Lines...: an X typed below the one before is
// refused at OK ("X must increase"); the keys then go to the table, not to the
// OK button, and what is typed lands in its current cell.
class XNotIncreasingWalk : public ::testing::TestWithParam<LettersCase>
{
};

TEST_P(XNotIncreasingWalk, TheTableTakesTheKeysAfterTheMessage)
{
    const LettersCase c = GetParam();
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    QString message;
    bool gridHasFocus = false;
    QString typedAfter;
    walk.answer({[&](Modal& window) { typeIntoCell(window, 2, 1, QStringLiteral("-999")); },
                 [](Modal& window) { window.click(FrameworkControl::Ok); },
                 [&](Modal& window) {
                     gridHasFocus = window.focus() == shownPointGrid(window);
                     typedAfter = typedWhereTheKeysGo(window);
                     window.click(FrameworkControl::Cancel);
                 }});
    walk.answer([](Modal& keep) { keep.key(Qt::Key_Return); }); // keep the changes
    walk.answer(readMessage(message));
    ASSERT_TRUE(walk.command(c.command));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_FALSE(message.isEmpty());
    EXPECT_TRUE(gridHasFocus) << "the keys do not reach the table";
    EXPECT_EQ(typedAfter, QStringLiteral("4"));
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

INSTANTIATE_TEST_SUITE_P(Walk, XNotIncreasingWalk,
                         ::testing::Values(LettersCase{"Stratum", CommandId::Strata, 1},
                                           LettersCase{"Water", CommandId::WaterLines, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tables of the wall editors refuse such a number the same way when the
// page is left: Section > Gabion Walls... or Block Walls..., Edit, Next up to the
// first page with a table, a number beyond the section typed into its first
// cell, Next.
struct WallTableCase
{
    const char* name;
    const char* sample;
    int command;
    const char* height; // typed first when the stored height is no whole number of courses
};

void PrintTo(const WallTableCase& c, std::ostream* os)
{
    *os << c.name;
}

class OutOfRangeInWallTableWalk : public ::testing::TestWithParam<WallTableCase>
{
};

TEST_P(OutOfRangeInWallTableWalk, IsRefusedWhenThePageIsLeft)
{
    const WallTableCase c = GetParam();
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QString::fromLatin1(c.sample))}));
    QString message, cellAfter, typedAfter;
    bool gridHasFocus = false;
    CFlexGrid* grid = nullptr;
    const auto shownGrid = [](Modal& sheet) -> CFlexGrid* {
        for (auto* g : sheet.window()->findChildren<CFlexGrid*>())
            if (g->isVisible())
                return g;
        return nullptr;
    };
    walk.answer({[](Modal& list) { list.click(kEdit); }, [](Modal& list) { list.click(kClose); }});
    walk.answer(
        {[&](Modal& sheet) {
             if (c.height)
                 sheet.fill(DBlockPrp::kHeight, QString::fromLatin1(c.height));
             for (int page = 0; page < 12 && !shownGrid(sheet); ++page)
                 sheet.click(sheet.child(QStringLiteral("next")));
             grid = shownGrid(sheet);
             ASSERT_NE(grid, nullptr) << "no page with a table";
             sheet.clickAt(grid->viewport(),
                           grid->visualRect(grid->model()->index(0, 0)).center());
             if (!qobject_cast<QLineEdit*>(sheet.focus()))
                 sheet.key(Qt::Key_Return); // edits
             sheet.key(Qt::Key_A, Qt::ControlModifier);
             sheet.type(QStringLiteral("1e12"));
             sheet.key(Qt::Key_Tab);
             grid->SetRowCol(grid->Rows() - 1, grid->Cols() - 1); // the cursor elsewhere
         },
         [](Modal& sheet) { sheet.click(sheet.child(QStringLiteral("next"))); },
         [&](Modal& sheet) {
             ASSERT_NE(grid, nullptr);
             cellAfter = QStringLiteral("%1,%2").arg(grid->Row()).arg(grid->Col());
             gridHasFocus = sheet.focus() == grid;
             typedAfter = typedWhereTheKeysGo(sheet);
             sheet.click(2);
         }});
    walk.answer(readMessage(message));
    ASSERT_TRUE(walk.command(c.command));
    EXPECT_TRUE(walk.allAnswered());
    const std::string said = message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("1e12"))) << said;
    EXPECT_TRUE(message.contains(QStringLiteral("row 1"))) << said;
    EXPECT_TRUE(message.contains(QStringLiteral("-100000 to 100000"))) << said;
    EXPECT_EQ(cellAfter, QStringLiteral("1,1"));
    EXPECT_TRUE(gridHasFocus) << "the keys do not reach the table";
    EXPECT_EQ(typedAfter, QStringLiteral("4"));
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

INSTANTIATE_TEST_SUITE_P(
    Walk, OutOfRangeInWallTableWalk,
    ::testing::Values(WallTableCase{"GabionCourses", "document/gabion.txt", CommandId::GabionWalls,
                                    nullptr},
                      WallTableCase{"BlockWallPoints", "document/block.txt", CommandId::BlockWalls,
                                    "4.2"}),
    [](const auto& info) { return std::string(info.param.name); });

// Section > Strata... and Water Lines...: New, a name, then a table that
// gives no line: one X, or one whole point, left with Enter until Enter opens
// a second row (so that the X column counts two rows), or one value pasted
// over the whole table. OK is refused with a message that asks for two points,
// the window stays, and the project gets no such object (it used to get a
// line of no points, or of one).
struct TooFewPointsCase
{
    const char* name;
    int command;
    int columns;
    enum Keys
    {
        OneX,
        OnePoint,
        OneValuePasted
    } keys;
};

void PrintTo(const TooFewPointsCase& c, std::ostream* os)
{
    *os << c.name;
}

class TooFewPointsWalk : public ::testing::TestWithParam<TooFewPointsCase>
{
};

TEST_P(TooFewPointsWalk, AreRefusedAtOkAndNoObjectIsMade)
{
    const TooFewPointsCase c = GetParam();
    ProgramWalk walk;
    CTolvenhartDoc* doc = nullptr;
    ASSERT_NO_FATAL_FAILURE(openTheSlope(walk, doc));
    const std::size_t strata = doc->m_Strata.size();
    const std::size_t waterLines = doc->m_WaterLines.size();
    QString message;
    bool stayed = false;
    walk.answer({[](Modal& window) { window.click(ObjectListDlg::kNew); },
                 [](Modal& window) { window.fill(ObjectListDlg::kNewName, QStringLiteral("few")); },
                 [&c](Modal& window) {
                     CFlexGrid* grid = shownPointGrid(window);
                     ASSERT_NE(grid, nullptr);
                     clickCell(window, 1, 1);
                     if (c.keys == TooFewPointsCase::OneValuePasted) {
                         if (qobject_cast<QLineEdit*>(window.focus()))
                             window.key(
                                 Qt::Key_Escape); // the editor closed: the keys go to the table
                         window.key(Qt::Key_A, Qt::ControlModifier);
                         QGuiApplication::clipboard()->setText(QStringLiteral("5"));
                         window.key(Qt::Key_V, Qt::ControlModifier);
                         window.key(Qt::Key_Return);
                         window.key(Qt::Key_Return);
                         return;
                     }
                     if (!qobject_cast<QLineEdit*>(window.focus()))
                         window.key(Qt::Key_Return); // edits
                     window.type(QStringLiteral("5"));
                     window.key(Qt::Key_Return);
                     if (c.keys == TooFewPointsCase::OnePoint)
                         window.type(QStringLiteral("2"));
                     for (int col = 2; col <= c.columns; ++col)
                         window.key(Qt::Key_Return);
                     EXPECT_EQ(grid->Rows(), 3) << "Enter past the row opens a second one";
                 },
                 [](Modal& window) { window.click(FrameworkControl::Ok); },
                 [&](Modal& window) {
                     stayed = true;
                     window.click(FrameworkControl::Cancel); // leaves the new object
                 },
                 [](Modal& window) { window.click(FrameworkControl::Cancel); }});
    walk.answer(readMessage(message));
    ASSERT_TRUE(walk.command(c.command));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_TRUE(message.contains(QStringLiteral("at least two points"))) << message.toStdString();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(doc->m_Strata.size(), strata);
    EXPECT_EQ(doc->m_WaterLines.size(), waterLines);
    for (const auto& stratum : doc->m_Strata)
        EXPECT_GE(stratum->Points.size(), 2u) << stratum->Name.toStdString();
    for (const auto& line : doc->m_WaterLines)
        EXPECT_GE(line->Points.size(), 2u) << line->Name.toStdString();
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

INSTANTIATE_TEST_SUITE_P(
    Walk, TooFewPointsWalk,
    ::testing::Values(
        TooFewPointsCase{"StratumOneX", CommandId::Strata, 2, TooFewPointsCase::OneX},
        TooFewPointsCase{"StratumOnePoint", CommandId::Strata, 2, TooFewPointsCase::OnePoint},
        TooFewPointsCase{"StratumOneValuePasted", CommandId::Strata, 2,
                         TooFewPointsCase::OneValuePasted},
        TooFewPointsCase{"WaterOneX", CommandId::WaterLines, 4, TooFewPointsCase::OneX},
        TooFewPointsCase{"WaterOnePoint", CommandId::WaterLines, 4, TooFewPointsCase::OnePoint},
        TooFewPointsCase{"WaterOneValuePasted", CommandId::WaterLines, 4,
                         TooFewPointsCase::OneValuePasted}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

#include "dialogs/controls/CFlexGridEditor.h"
#include "dialogs/controls/CFlexGrid.h"
#include "platform/ui/QtPrompter.h"
#include "tests/support/InstalledPack.h"
#include "tests/support/ScriptedPrompter.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// An owner with a point grid of two data columns and three filled rows.
class PointGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pack.ok());
        QtPrompter::setCurrent(&prompter);
        owner.resize(400, 340);
        name = new QLineEdit(&owner);
        name->setGeometry(0, 0, 400, 30);
        grid = new CFlexGrid(&owner);
        grid->setGeometry(0, 40, 400, 260);
        auto* edit = new QLineEdit(&owner);
        editor = new CFlexGridEditor(grid, edit, &modified, &owner);
        editor->Setup({QStringLiteral("X [m]"), QStringLiteral("Y [m]")});
        editor->Load({{"0", "1"}, {"2", "3"}, {"4", "5"}});
        after = new QLineEdit(&owner);
        after->setGeometry(0, 305, 400, 30);
        owner.show();
        owner.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
        connect();
    }
    void TearDown() override { QtPrompter::setCurrent(nullptr); }

    void connect()
    {
        QObject::connect(grid, &CFlexGrid::LeaveCell, [this] {
            events << QStringLiteral("leave %1,%2").arg(grid->Row()).arg(grid->Col());
        });
        QObject::connect(grid, &CFlexGrid::EnterCell, [this] {
            events << QStringLiteral("enter %1,%2").arg(grid->Row()).arg(grid->Col());
        });
    }

    QPoint cellCentre(int row, int col) const
    {
        return grid->visualRect(grid->model()->index(row - 1, col - 1)).center();
    }
    void click(int row, int col)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(row, col));
    }
    void doubleClick(int row, int col)
    {
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(row, col));
    }
    QLineEdit* edit() const { return editor->editor(); }
    // Keys and text go where the focus is, as a user's do.
    static QWidget* focus() { return QApplication::focusWidget(); }
    static void key(int k, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(focus(), Qt::Key(k), modifiers);
    }
    static void type(const QString& text) { QTest::keyClicks(focus(), text); }
    QString current() const { return QStringLiteral("%1,%2").arg(grid->Row()).arg(grid->Col()); }
    QStringList column(int col) const
    {
        QStringList texts;
        for (int r = 1; r < grid->Rows(); ++r)
            texts << grid->TextMatrix(r, col);
        return texts;
    }
    QStringList numbers() const { return column(0); }

    InstalledPack pack{ENGLISH_PACK};
    ScriptedPrompter prompter;
    QWidget owner;
    QLineEdit* name = nullptr; // the controls before and after the grid
    QLineEdit* after = nullptr;
    CFlexGrid* grid = nullptr;
    CFlexGridEditor* editor = nullptr;
    int modified = 0;
    QStringList events;
};

} // namespace

TEST_F(PointGridTest, EveryMoveRaisesLeaveCellOnTheOldCellThenEnterCellOnTheNew)
{
    click(2, 1);
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Down);
    grid->SetRow(1);
    EXPECT_EQ(events, QStringList({"leave 1,1", "enter 2,1", "leave 2,1", "enter 2,2", "leave 2,2",
                                   "enter 3,2", "leave 3,2", "enter 1,2"}));
    events.clear();
    grid->SetRow(1); // no move, no event
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(PointGridTest, EnterCommitsTheTypedValueAndOpensTheEditorOnTheNextCell)
{
    doubleClick(1, 2);
    ASSERT_TRUE(edit()->isVisible());
    EXPECT_EQ(edit()->text(), QStringLiteral("1"));
    QTest::keyClicks(edit(), QStringLiteral("7.25"));
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("7.25"));
    EXPECT_EQ(modified, 1);
    // The last column wraps to the first data column of the next row.
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_TRUE(edit()->isVisible());
    EXPECT_EQ(edit()->text(), QStringLiteral("2"));
}

TEST_F(PointGridTest, EscInTheEditorKeepsTheCellsValue)
{
    doubleClick(2, 1);
    QTest::keyClicks(edit(), QStringLiteral("99"));
    QTest::keyClick(edit(), Qt::Key_Escape);
    EXPECT_FALSE(edit()->isVisible());
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("2"));
    EXPECT_EQ(modified, 0);
    // Leaving the cell afterwards commits nothing either.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("2"));
}

TEST_F(PointGridTest, EditorKeysMoveCommitAndGrowTheTable)
{
    doubleClick(3, 1);
    QTest::keyClick(edit(), Qt::Key_Delete); // empties the editor only
    EXPECT_EQ(grid->TextMatrix(3, 1), QStringLiteral("4"));
    QTest::keyClick(edit(), Qt::Key_Down); // last row: a new row 4
    EXPECT_EQ(grid->TextMatrix(3, 1), QString());
    EXPECT_EQ(numbers(), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_TRUE(edit()->isVisible());

    grid->SetRow(1);
    doubleClick(1, 1);
    QTest::keyClicks(edit(), QStringLiteral("8"));
    QTest::keyClick(edit(), Qt::Key_Up); // first row: commits and reopens in place
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("8"));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_TRUE(edit()->isVisible());
}

TEST_F(PointGridTest, EnterOnTheLastCellAppendsARowAndWrapsToTheFirstColumn)
{
    click(3, 2);
    QTest::keyClick(grid, Qt::Key_Return); // edits the cell
    EXPECT_EQ(grid->Rows(), 4);
    ASSERT_EQ(focus(), edit());
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_EQ(grid->Rows(), 5);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->TextMatrix(4, 0), QStringLiteral("4"));
    EXPECT_TRUE(edit()->isVisible());
}

TEST_F(PointGridTest, AClickSelectsAndASecondClickOnTheSameCellEdits)
{
    click(2, 1);
    EXPECT_EQ(current(), QStringLiteral("2,1"));
    EXPECT_FALSE(edit()->isVisible());
    EXPECT_EQ(focus(), grid);
    type(QStringLiteral("9")); // a selected cell takes no text
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("2"));

    click(2, 1);
    ASSERT_TRUE(edit()->isVisible());
    ASSERT_EQ(focus(), edit());
    type(QStringLiteral("9"));
    key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("9"));
    EXPECT_EQ(modified, 1);

    // A block selected from the current cell is no click on it.
    key(Qt::Key_Escape);
    click(3, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(3, 2));
    EXPECT_FALSE(edit()->isVisible());
}

TEST_F(PointGridTest, EnterEditsTheCurrentCellAndEnterInTheEditorCommits)
{
    click(2, 2);
    key(Qt::Key_Return);
    ASSERT_EQ(focus(), edit());
    EXPECT_EQ(edit()->text(), QStringLiteral("3"));
    type(QStringLiteral("-7.5"));
    key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("-7.5"));
    EXPECT_EQ(current(), QStringLiteral("3,1")); // and edits the next cell
    EXPECT_EQ(focus(), edit());
}

// Tab and Shift+Tab walk the cells row by row; Tab past the last cell opens a
// new numbered row, Shift+Tab past the first leaves the grid, Ctrl+Tab goes on
// to the next control; the focus that comes back lands on the first (last) cell.
TEST_F(PointGridTest, TabMovesFromCellToCellAndLeavesOnlyPastTheEnds)
{
    name->setFocus();
    key(Qt::Key_Tab);
    ASSERT_EQ(focus(), grid);
    QStringList cells{current()};
    for (int i = 0; i < 5; ++i) {
        key(Qt::Key_Tab);
        cells << current();
    }
    EXPECT_EQ(cells, QStringList({"1,1", "1,2", "2,1", "2,2", "3,1", "3,2"}));
    EXPECT_EQ(focus(), grid);
    key(Qt::Key_Tab);
    EXPECT_EQ(focus(), grid);
    EXPECT_EQ(current(), QStringLiteral("4,1"));
    EXPECT_EQ(grid->TextMatrix(4, 0), QStringLiteral("4"));
    EXPECT_EQ(column(1), QStringList({"0", "2", "4", ""}));
    key(Qt::Key_Delete, Qt::ShiftModifier); // the empty row goes again
    ASSERT_EQ(grid->Rows(), 4);
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(focus(), after);

    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focus(), grid);
    cells = QStringList{current()};
    for (int i = 0; i < 5; ++i) {
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        cells << current();
    }
    EXPECT_EQ(cells, QStringList({"3,2", "3,1", "2,2", "2,1", "1,2", "1,1"}));
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focus(), name);
    EXPECT_FALSE(edit()->isVisible());
}

// Tab in the editor commits and edits the next cell; past the last cell it edits
// the first cell of a new row, and Ctrl+Tab closes the editor and what is typed
// next goes to the next control.
TEST_F(PointGridTest, TabInTheEditorCommitsAndEditsTheNextCell)
{
    doubleClick(3, 1);
    type(QStringLiteral("40"));
    key(Qt::Key_Tab);
    EXPECT_EQ(grid->TextMatrix(3, 1), QStringLiteral("40"));
    EXPECT_EQ(current(), QStringLiteral("3,2"));
    ASSERT_EQ(focus(), edit());
    EXPECT_EQ(edit()->text(), QStringLiteral("5"));

    type(QStringLiteral("50"));
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("50"));
    EXPECT_EQ(current(), QStringLiteral("3,1"));
    ASSERT_EQ(focus(), edit());

    key(Qt::Key_Tab);
    type(QStringLiteral("55"));
    key(Qt::Key_Tab); // past the last cell: the first cell of a new row
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("55"));
    EXPECT_EQ(current(), QStringLiteral("4,1"));
    ASSERT_EQ(focus(), edit());
    type(QStringLiteral("60"));
    key(Qt::Key_Tab, Qt::ControlModifier); // commits and leaves for the next control
    EXPECT_EQ(grid->TextMatrix(4, 1), QStringLiteral("60"));
    EXPECT_FALSE(edit()->isVisible());
    ASSERT_EQ(focus(), after);
    type(QStringLiteral("next"));
    EXPECT_EQ(after->text(), QStringLiteral("next"));
    EXPECT_EQ(grid->Rows(), 5);

    // Shift+Tab from the first cell leaves for the control before.
    grid->SetRowCol(1, 1);
    grid->setFocus();
    key(Qt::Key_Return);
    type(QStringLiteral("-1"));
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("-1"));
    EXPECT_EQ(focus(), name);
}

TEST_F(PointGridTest, DoubleClickOnANumberOpensNothing)
{
    QTest::mouseDClick(grid->verticalHeader()->viewport(), Qt::LeftButton, {},
                       QPoint(5, grid->rowViewportPosition(0) + 5));
    EXPECT_FALSE(edit()->isVisible());
}

TEST_F(PointGridTest, CopyOfASelectionGivesTabsBetweenCellsAndCrLfBetweenRows)
{
    editor->Load({{"a", "b"}, {"c", "d"}, {"e", "f"}});
    click(1, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(2, 2));
    EXPECT_EQ(grid->RowSel(), 1);
    EXPECT_EQ(grid->ColSel(), 1);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a\tb\r\nc\td"));
}

TEST_F(PointGridTest, PasteOfABlockLargerThanTheGridIntoTheWholeTableGrowsIt)
{
    QApplication::clipboard()->setText(QStringLiteral("1\t2\r\n3\t4\r\n5\t6\r\n7\t8\t9\r\n"));
    click(1, 1);
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(column(1), QStringList({"1", "3", "5", "7"}));
    EXPECT_EQ(column(2), QStringList({"2", "4", "6", "8"})); // 9 had no column
    EXPECT_EQ(numbers(), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(modified, 1);
}

TEST_F(PointGridTest, PasteIntoAPartOfTheTableFillsOnlyTheSelection)
{
    QApplication::clipboard()->setText(QStringLiteral("9\t8\n7\t6\n5\t4\n3\t2\n"));
    click(2, 1);
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(column(1), QStringList({"0", "9", "4"}));
    EXPECT_EQ(column(2), QStringList({"1", "3", "5"}));

    // A one-line text in a selection of three rows empties the two below.
    QApplication::clipboard()->setText(QStringLiteral("1\t1"));
    click(1, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(3, 1));
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(column(1), QStringList({"1", "", ""}));
    EXPECT_EQ(column(2), QStringList({"1", "3", "5"}));
}

TEST_F(PointGridTest, StreamPasteCarriesFieldsIntoTheNextRow)
{
    grid->SetRowCol(1, 1);
    grid->SetRowSel(3);
    grid->SetColSel(2);
    QApplication::clipboard()->clear();
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(column(1), QStringList({"0", "2", "4"})); // an empty clipboard pastes nothing
    QApplication::clipboard()->setText(QStringLiteral("1\t2\t3\n4\t5"));
    grid->SetRowCol(1, 1);
    grid->SetRowSel(3);
    grid->SetColSel(2);
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(column(1), QStringList({"1", "3", "5"}));
    EXPECT_EQ(column(2), QStringList({"2", "4", ""}));
}

// What a paste into the whole table does with each kind of text.
struct PasteCase
{
    const char* name;
    const char* text;
    QStringList xs;      // column 1 afterwards
    QStringList ys;      // column 2 afterwards
    const char* message; // part of the message shown, "" for none
};

void PrintTo(const PasteCase& c, std::ostream* os)
{
    *os << c.name;
}

class PasteInputs : public PointGridTest, public ::testing::WithParamInterface<PasteCase>
{
};

TEST_P(PasteInputs, GiveTheirCellsOrARefusalThatSaysWhy)
{
    const PasteCase& c = GetParam();
    grid->SetRowCol(1, 1);
    grid->SetRowSel(3);
    grid->SetColSel(2);
    const bool pasted = editor->PasteText(QString::fromUtf8(c.text), false);
    EXPECT_EQ(column(1), c.xs);
    EXPECT_EQ(column(2), c.ys);
    const QString expected = QString::fromUtf8(c.message);
    if (expected.isEmpty()) {
        EXPECT_TRUE(pasted);
        EXPECT_TRUE(prompter.calls().empty());
        EXPECT_EQ(modified, 1);
    } else {
        EXPECT_FALSE(pasted);
        ASSERT_EQ(prompter.calls().size(), 1u);
        EXPECT_TRUE(prompter.calls()[0].text.contains(expected))
            << prompter.calls()[0].text.toStdString();
        EXPECT_EQ(modified, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PointGrid, PasteInputs,
    ::testing::Values(PasteCase{"Good", "1.5\t-2\r\n3e1\t4\r\n", {"1.5", "3e1"}, {"-2", "4"}, ""},
                      PasteCase{"CommaDecimal",
                                "1,5\t2\r\n",
                                {"0", "2", "4"},
                                {"1", "3", "5"},
                                "\"1,5\" in row 1, column X [m] has a comma"},
                      PasteCase{"Text",
                                "1\t2\nabc\t4\n",
                                {"0", "2", "4"},
                                {"1", "3", "5"},
                                "\"abc\" in row 2, column X [m] is not a number"},
                      PasteCase{"EmptyCells", "\t2\r\n3\t\r\n", {"", "3"}, {"2", ""}, ""},
                      PasteCase{
                          "ExtraColumns", "1\t2\tjunk\t4\n5\t6\n", {"1", "5"}, {"2", "6"}, ""}),
    [](const ::testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.name); });

TEST_F(PointGridTest, CutDeletesRowsOnlyWhenWholeRowsAreSelected)
{
    // Only the Y cells of rows 1 and 2: the X values must stay.
    grid->SetRowCol(1, 2);
    grid->SetRowSel(2);
    QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1\r\n3"));
    EXPECT_EQ(column(1), QStringList({"0", "2", "4"}));
    EXPECT_EQ(column(2), QStringList({"", "", "5"}));

    // Rows 1 and 2 across every column are deleted.
    grid->SetRowCol(1, 1);
    grid->SetRowSel(2);
    grid->SetColSel(2);
    QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(column(1), QStringList({"4"}));
    EXPECT_EQ(column(2), QStringList({"5"}));
}

TEST_F(PointGridTest, RowsAreInsertedAndDeletedAroundTheSelection)
{
    grid->SetRowCol(2, 1);
    grid->SetRowSel(3);
    QTest::keyClick(grid, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(column(1), QStringList({"0", "", "", "2", "4"}));
    EXPECT_EQ(numbers(), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(grid->Row(), 2);

    EXPECT_TRUE(edit()->isVisible()); // the editor opens on the first new row
    grid->SetRowCol(1, 1);
    EXPECT_FALSE(edit()->isVisible());
    grid->SetRowSel(5);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(numbers(), QStringList({"1"}));
    EXPECT_EQ(column(1), QStringList({""}));
}

TEST_F(PointGridTest, ClearingTheTableReadsBackNoPoints)
{
    EXPECT_EQ(editor->ReadRows({1, 2}).size(), 3u);
    grid->SetRowCol(1, 1);
    grid->SetRowSel(3);
    grid->SetColSel(2);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_TRUE(editor->ReadRows({1, 2}).empty());
    EXPECT_EQ(modified, 1);
}

TEST_F(PointGridTest, NumbersAreCheckedBeforeTheyAreRead)
{
    grid->SetTextMatrix(2, 2, QStringLiteral("2,5"));
    EXPECT_FALSE(editor->CheckNumbers({1, 2}));
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 2);
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_TRUE(prompter.calls()[0].text.contains(QStringLiteral("comma")));
    grid->SetTextMatrix(2, 2, QStringLiteral("2.5"));
    EXPECT_TRUE(editor->CheckNumbers({1, 2}));
    EXPECT_EQ(editor->ReadRows({1, 2})[1], std::vector<double>({2.0, 2.5}));
}

TEST_F(PointGridTest, PointsAreShownAndReadInTheUsersLengths)
{
    // 3.048 m is 10 ft; 1.25 m; -0.5 m.
    const std::vector<std::pair<qint32, qint32>> points = {{30480, 12500}, {0, -5000}};
    editor->LoadPoints(points, kUnitsImperial);
    EXPECT_EQ(column(1), QStringList({"10", "0"}));
    EXPECT_EQ(column(2), QStringList({"4.10105", "-1.64042"}));
    grid->SetTextMatrix(1, 1, QStringLiteral("20"));
    const auto read = editor->ReadPoints(kUnitsImperial);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].first, 60960);
    EXPECT_NEAR(read[0].second, 12500, 1);
    editor->LoadPoints(points, kUnitsSI);
    EXPECT_EQ(column(1), QStringList({"3.048", "0"}));
    EXPECT_EQ(editor->ReadPoints(kUnitsSI), points);
}

TEST_F(PointGridTest, ColumnAscendingSkipsEmptyCells)
{
    struct Case
    {
        std::vector<QStringList> rows;
        int expected;
    };
    const Case cases[] = {
        {{{"1", "0"}}, 0},                        // one data row
        {{{"", ""}, {"", ""}}, 1},                // empty rows
        {{{"1", ""}, {"2", ""}, {"2", ""}}, 0},   // equal values
        {{{"1", ""}, {"", ""}, {"3", ""}}, 1},    // gap
        {{{"-1", ""}, {"1e1", ""}, {"9", ""}}, 0} // 10 then 9
    };
    for (const Case& c : cases) {
        editor->Load(c.rows);
        EXPECT_EQ(editor->IsColumnAscending(1), c.expected) << c.rows.size() << " rows";
    }
}

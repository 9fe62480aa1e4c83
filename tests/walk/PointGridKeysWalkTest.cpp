#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "dialogs/DStabilitySht.h"
#include "dialogs/controls/CFlexGrid.h"
#include "document/ProjectCommandIds.h"
#include "platform/FrameworkIds.h"

#include <QLineEdit>
#include <QStringList>

#include <gtest/gtest.h>

// The point grids of the section's dialogs and of the analysis pages, keyed in
// as a user does after one click on a cell: a number typed at once goes into
// the cell, Enter edits the selected cell and then moves on (the dialog stays),
// Shift+Insert on a cell inserts a row above it. What the grid shows afterwards
// is compared with what was typed.
namespace {

struct GridDialog
{
    const char* name;
    const char* sample;
    int command;
    bool sheet; // an analysis sheet: Next up to its page of points
};

void PrintTo(const GridDialog& d, std::ostream* os)
{
    *os << d.name;
}

const GridDialog kDialogs[] = {
    {"Strata", "document/slope.txt", CommandId::Strata, false},
    {"WaterLines", "document/slope.txt", CommandId::WaterLines, false},
    {"Settlement", "document/block.txt", CommandId::Settlement, true},
    {"GivenSurfaces", "document/slope.txt", CommandId::SurfaceStability, true},
};

// Next > up to the page that shows a point grid.
void nextToGrid(Modal& sheet)
{
    for (int page = 0; page < 10; ++page) {
        auto* grid = qobject_cast<CFlexGrid*>(sheet.control(DPointTablePage::kGrid));
        if (grid && grid->isVisible())
            return;
        QWidget* next = sheet.child(QStringLiteral("next"));
        ASSERT_TRUE(next && next->isVisible() && next->isEnabled()) << "no page with points";
        sheet.click(next);
    }
}

CFlexGrid* gridOf(Modal& window)
{
    auto* grid = qobject_cast<CFlexGrid*>(window.control(DPointTablePage::kGrid));
    EXPECT_NE(grid, nullptr) << "no point grid in \"" << window.title().toStdString() << '"';
    return grid;
}

void clickGridCell(Modal& window, CFlexGrid* grid, int row, int col)
{
    window.clickAt(grid->viewport(),
                   grid->visualRect(grid->model()->index(row - 1, col - 1)).center());
}

QStringList rowTexts(CFlexGrid* grid, int row)
{
    QStringList texts;
    for (int c = 1; c < grid->Cols(); ++c)
        texts << grid->TextMatrix(row, c);
    return texts;
}

// Opens the dialog through its menu item, lets `keyIn` work on its grid, then
// cancels it; the dialog must still be open when `keyIn` is done.
void walkGrid(const GridDialog& d, const std::function<void(Modal&, CFlexGrid*)>& keyIn)
{
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QString::fromLatin1(d.sample))}));
    std::vector<ProgramWalk::Action> steps;
    if (d.sheet) {
        steps.push_back(chooseCombination);
        steps.push_back(nextToGrid);
    }
    steps.push_back([&](Modal& window) {
        CFlexGrid* grid = gridOf(window);
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->Row(), 1);
        ASSERT_EQ(grid->Col(), 1);
        keyIn(window, grid);
        EXPECT_TRUE(window.isOpen()) << "the dialog closed under the grid's keys";
    });
    steps.push_back([](Modal& window) {
        if (qobject_cast<QLineEdit*>(window.focus()))
            window.key(Qt::Key_Escape); // drops the cell being edited
        window.click(FrameworkControl::Cancel);
    });
    walk.answer(steps);
    ASSERT_TRUE(walk.command(d.command));
    EXPECT_TRUE(walk.allAnswered());
}

class PointGridKeysWalk : public ::testing::TestWithParam<GridDialog>
{
};

// One click on a cell that is not the current one, then a number and Tab.
TEST_P(PointGridKeysWalk, ANumberTypedAfterOneClickGoesIntoTheCell)
{
    walkGrid(GetParam(), [](Modal& window, CFlexGrid* grid) {
        clickGridCell(window, grid, 1, 2);
        EXPECT_EQ(grid->Col(), 2);
        window.type(QStringLiteral("7.25"));
        window.key(Qt::Key_Tab);
        EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("7.25"));
    });
}

// Enter on the selected cell opens its editor; the next Enter writes the
// number into the cell and edits the next one.
TEST_P(PointGridKeysWalk, EnterEditsTheSelectedCellAndMovesOn)
{
    walkGrid(GetParam(), [](Modal& window, CFlexGrid* grid) {
        clickGridCell(window, grid, 1, 2);
        window.key(Qt::Key_Return);
        ASSERT_TRUE(window.isOpen());
        EXPECT_NE(qobject_cast<QLineEdit*>(window.focus()), nullptr) << "no cell editor";
        window.key(Qt::Key_A, Qt::ControlModifier);
        window.type(QStringLiteral("4.5"));
        window.key(Qt::Key_Return);
        ASSERT_TRUE(window.isOpen());
        EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("4.5"));
        EXPECT_EQ(grid->Row() * 100 + grid->Col(), grid->Cols() > 3 ? 103 : 201)
            << "the next cell: the third column, or the next row of a grid of two";
        EXPECT_NE(qobject_cast<QLineEdit*>(window.focus()), nullptr)
            << "no editor on the next cell";
    });
}

// Enter as the first key, wherever the window put the focus: the table's
// current cell is edited, the dialog stays.
TEST_P(PointGridKeysWalk, EnterBeforeAnyClickStaysInTheTable)
{
    walkGrid(GetParam(), [](Modal& window, CFlexGrid* grid) {
        window.key(Qt::Key_Return);
        ASSERT_TRUE(window.isOpen());
        QWidget* focus = window.focus();
        EXPECT_TRUE(focus &&
                    focus->objectName() == QStringLiteral("id%1").arg(DPointTablePage::kEditor))
            << "the focus is on " << (focus ? focus->objectName().toStdString() : "nothing");
        window.type(QStringLiteral("2.5"));
        window.key(Qt::Key_Return);
        EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("2.5"));
    });
}

// Shift+Insert after a click on a data cell, selected or being edited.
TEST_P(PointGridKeysWalk, ShiftInsertOnACellInsertsAnEmptyRowThere)
{
    walkGrid(GetParam(), [](Modal& window, CFlexGrid* grid) {
        const int rows = grid->Rows();
        const QStringList first = rowTexts(grid, 1);
        const QStringList empty(grid->Cols() - 1, QString());
        clickGridCell(window, grid, 1, 2); // selects the cell
        window.key(Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(grid->Rows(), rows + 1);
        EXPECT_EQ(rowTexts(grid, 1), empty);
        EXPECT_EQ(rowTexts(grid, 2), first);
        window.key(Qt::Key_Escape);

        clickGridCell(window, grid, 2, 1);
        clickGridCell(window, grid, 2, 1); // the current cell: the click edits it
        ASSERT_NE(qobject_cast<QLineEdit*>(window.focus()), nullptr);
        window.key(Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(grid->Rows(), rows + 2);
        EXPECT_EQ(rowTexts(grid, 2), empty);
        EXPECT_EQ(rowTexts(grid, 3), first);
        EXPECT_EQ(grid->TextMatrix(3, 0), QStringLiteral("3"));
    });
}

// Edits a cell as a user does: a click on it, and Enter when the click only
// selected it.
void editCell(Modal& window, CFlexGrid* grid, int row, int col)
{
    clickGridCell(window, grid, row, col);
    if (!qobject_cast<QLineEdit*>(window.focus()))
        window.key(Qt::Key_Return);
    ASSERT_NE(qobject_cast<QLineEdit*>(window.focus()), nullptr) << "no cell editor";
}

// Rows typed as "X Tab Y Enter", twice from the first cell: each Enter goes on
// to the first column of the next row, where the row's typing began, so every
// number lands in the column it was typed for; the other columns of a row keep
// what they held.
TEST_P(PointGridKeysWalk, TabThenEnterStartsTheNextRowAtItsFirstColumn)
{
    walkGrid(GetParam(), [](Modal& window, CFlexGrid* grid) {
        const QStringList first = rowTexts(grid, 1);
        const QStringList second = grid->Rows() > 2 ? rowTexts(grid, 2) : QStringList();
        editCell(window, grid, 1, 1);
        window.key(Qt::Key_A, Qt::ControlModifier);
        window.type(QStringLiteral("0"));
        window.key(Qt::Key_Tab);
        window.type(QStringLiteral("22"));
        window.key(Qt::Key_Return);
        EXPECT_EQ(grid->Row() * 100 + grid->Col(), 201) << "Enter went elsewhere";
        window.type(QStringLiteral("30"));
        window.key(Qt::Key_Tab);
        window.type(QStringLiteral("22"));
        window.key(Qt::Key_Return);
        EXPECT_EQ(grid->Row() * 100 + grid->Col(), 301) << "Enter went elsewhere";
        ASSERT_TRUE(window.isOpen());
        EXPECT_NE(qobject_cast<QLineEdit*>(window.focus()), nullptr) << "no editor on row 3";
        QStringList row1 = first, row2 = second;
        while (row2.size() < first.size())
            row2 << QString();
        row1[0] = QStringLiteral("0");
        row1[1] = QStringLiteral("22");
        row2[0] = QStringLiteral("30");
        row2[1] = QStringLiteral("22");
        EXPECT_EQ(rowTexts(grid, 1), row1);
        EXPECT_EQ(rowTexts(grid, 2), row2);
        if (grid->Cols() <= 3)
            return;
        // A row typed from its second column goes on from the second column.
        window.key(Qt::Key_Escape);
        editCell(window, grid, 3, 2);
        window.type(QStringLiteral("8"));
        window.key(Qt::Key_Tab);
        window.type(QStringLiteral("7"));
        window.key(Qt::Key_Return);
        EXPECT_EQ(grid->Row() * 100 + grid->Col(), 402) << "Enter went elsewhere";
        EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("8"));
        EXPECT_EQ(grid->TextMatrix(3, 3), QStringLiteral("7"));
    });
}

// Tab from the last cell of the table goes on to the first cell of a new row:
// what is typed next is a value of that row, never a text of another field.
TEST_P(PointGridKeysWalk, TabFromTheLastCellGoesToANewRow)
{
    walkGrid(GetParam(), [](Modal& window, CFlexGrid* grid) {
        const int rows = grid->Rows();
        const int last = rows - 1;
        const int lastCol = grid->Cols() - 1;
        std::vector<QString> fields;
        const auto edits = window.window()->findChildren<QLineEdit*>();
        for (QLineEdit* e : edits)
            fields.push_back(e->text());
        editCell(window, grid, last, lastCol);
        window.key(Qt::Key_A, Qt::ControlModifier);
        window.type(QStringLiteral("5"));
        window.key(Qt::Key_Tab);
        EXPECT_EQ(grid->TextMatrix(last, lastCol), QStringLiteral("5"));
        EXPECT_EQ(grid->Rows(), rows + 1) << "no new row";
        EXPECT_EQ(grid->TextMatrix(rows, 0), QString::number(rows)) << "the new row's number";
        EXPECT_EQ(grid->Row() * 100 + grid->Col(), rows * 100 + 1);
        EXPECT_NE(qobject_cast<QLineEdit*>(window.focus()), nullptr) << "the focus left the table";
        window.type(QStringLiteral("61"));
        window.key(Qt::Key_Tab);
        EXPECT_EQ(grid->TextMatrix(rows, 1), QStringLiteral("61"));
        // No other field took a key.
        const QString cellEditor = QStringLiteral("id%1").arg(DPointTablePage::kEditor);
        for (qsizetype i = 0; i < edits.size(); ++i) {
            if (edits[i]->objectName() != cellEditor) {
                EXPECT_EQ(edits[i]->text(), fields[size_t(i)]) << edits[i]->objectName().toStdString();
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Dialogs, PointGridKeysWalk, ::testing::ValuesIn(kDialogs),
                         [](const auto& info) { return std::string(info.param.name); });

// Section > Water Lines...: the columns of the grid say which value they hold.
TEST(PointGridKeysWalk, WaterLineColumnsHaveHeadingsOfTheirOwn)
{
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    QStringList headings;
    walk.answer([&](Modal& water) {
        if (CFlexGrid* grid = gridOf(water))
            headings = rowTexts(grid, 0);
        water.click(FrameworkControl::Cancel);
    });
    ASSERT_TRUE(walk.command(CommandId::WaterLines));
    EXPECT_TRUE(walk.allAnswered());
    ASSERT_EQ(headings.size(), 4);
    EXPECT_EQ(headings[0], QStringLiteral("X [m]"));
    EXPECT_EQ(headings[1], QStringLiteral("Y [m]"));
    EXPECT_EQ(headings.removeDuplicates(), 0) << headings.join(u'|').toStdString();
}

} // namespace

#pragma once

#include "model/Units.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>
#include <vector>

class CFlexGrid;
class Prompter;
class QLineEdit;
class QWidget;

// The editing of a point grid: an editor laid over the current cell while a value
// is typed and written back into the cell when the cell is left, keyboard moves,
// insertion and deletion of rows, clearing, and copy, cut and paste of tab- and
// line-separated text. Numbers are written and read in the C locale.
// A click selects a cell; a click on the selected cell, a double click or Enter
// edits it, and so does typing on it (the typed text replaces its value). Tab and
// Shift+Tab move from cell to cell, editing or not. Shift+Insert inserts rows at
// the selection, also while a cell is edited.
class CFlexGridEditor : public QObject
{
    Q_OBJECT
public:
    // The grid and the editor belong to the owner; `modified` is the owner's
    // pending-edit flag, set to 1 whenever the editor changes the grid's contents.
    CFlexGridEditor(CFlexGrid* grid, QLineEdit* editor, int* modified, QObject* parent = nullptr);

    // Headings of the data columns; the rows are numbered from 1.
    void Setup(const QStringList& headings);
    // Fills the data rows (one list of texts per row); no rows leave one empty row.
    void Load(const std::vector<QStringList>& rows);

    void ShowCellEditor();
    void OnEnterCellGrid();
    void OnDblClickGrid();
    void OnScrollGrid();
    void OnLeaveCellGrid();
    // Text typed on the grid while no cell is edited: the current cell is
    // edited, the text taking the place of its value.
    void OnTypedInGrid(const QString& text);
    // Keys typed in the editor and in the grid; true when the key was consumed.
    bool OnKeyDownCellEditor(int key, Qt::KeyboardModifiers shift);
    bool OnKeyDownGrid(int key, Qt::KeyboardModifiers shift);
    // Enter in the editor: commits, then edits the next cell (a new row after the
    // last); after Tabs within the row, the next row's cell where they began.
    void MoveToNextCell();
    // Tab or Shift+Tab in the editor: commits, then edits the next (previous)
    // cell (past the last, the first of a new row), or closes the editor and lets
    // the focus leave the grid before the first cell. Enter after Tabs within a
    // row edits the next row at the column where the Tabs began.
    void TabFromCellEditor(bool forward);

    void ClearSelectedCells();
    void InsertGridRows();
    void DeleteGridRows();
    // The selection as text: cells joined by tabs, rows by CR LF, no line break at the end.
    QString SelectionText() const;
    void CopyGridSelection();
    // Copies, then deletes the selected rows when the selection spans every data
    // column, else empties the selected cells only.
    void CutGridSelection();
    // Pastes the clipboard's text into the selection (a selection of the whole
    // table first takes the size of the text). `stream`: line ends separate fields
    // like tabs. A field that is not a number in the C locale refuses the whole
    // paste with a message and changes nothing. True when pasted.
    bool PasteFromClipboard(bool stream);
    bool PasteText(const QString& text, bool stream);

    // 1 when the non-empty cells of the column rise strictly from top to bottom
    // (at least two data rows); else 0.
    int IsColumnAscending(int col) const;

    // The range the numbers of a column must keep, ends included.
    void SetColumnRange(int col, double min, double max);
    // The columns hold lengths of the section, in the length of `units`: they keep
    // within MaxLength, so that every point fits the section's fixed-point plane
    // with room for the differences the geometry takes.
    void SetLengthColumns(const std::vector<int>& columns, UnitSystem units);
    // 100 000 m, in the length of the unit system (whole feet, rounded down).
    static double MaxLength(UnitSystem units);

    // The first data cell of the columns whose text is not a number, or of any
    // column with a range whose number lies outside it (nothing when all are
    // good or empty). A message names the cell's row, column and the range; the
    // cell then becomes current and the grid takes the focus.
    bool CheckNumbers(const std::vector<int>& columns);
    // The same over every data column.
    bool CheckNumbers();
    // Makes the cell current and gives the grid the keys, after a message on the
    // table took them.
    void FocusCell(int row, int col);

    // The values of the data rows whose cells in `columns` are all filled, in row
    // order; an emptied table gives none, and the caller replaces its points with
    // what it gets.
    std::vector<std::vector<double>> ReadRows(const std::vector<int>& columns) const;

    // Points as fixed-point lengths (1e-4 m), shown and read in the lengths of the
    // unit system; column 1 holds X, column 2 Y. Reading skips rows without both.
    void LoadPoints(const std::vector<std::pair<qint32, qint32>>& points, UnitSystem units);
    std::vector<std::pair<qint32, qint32>> ReadPoints(UnitSystem units) const;

    // The number a cell holds, read in the C locale after the blanks around it
    // (every kind QString::trimmed drops) are cut; nullopt when it is no number.
    static std::optional<double> CellNumber(const QString& text);
    // "%.*g" with 6 digits, in the C locale.
    static QString FormatNumber(double value);

    int Editing() const { return m_editing; }
    CFlexGrid* grid() const { return m_grid; }
    QLineEdit* editor() const { return m_editor; }

    // Message ids of a refused value.
    static constexpr int kNotNumberText = 2450;
    static constexpr int kCommaDecimalText = 2451;
    static constexpr int kPasteCaption = 2452;
    static constexpr int kOutOfRangeText = 2630;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void commit();
    void setModified();
    void appendRow();
    void numberRows(int from);
    // Selection bounds r1..r2, c1..c2 within the data area.
    void selection(int& r1, int& r2, int& c1, int& c2) const;
    bool refuseField(const QString& field, int row, int col);
    bool refuseRange(const QString& field, int row, int col);
    // Whether the current cell was reached by Tab from the editor within its row.
    bool tabbedHere() const;

    CFlexGrid* m_grid;
    QLineEdit* m_editor;
    int* m_modified;
    int m_editing = 0;
    struct Range
    {
        double min, max;
    };
    std::map<int, Range> m_ranges;
    // The column where Tabs within a row began (0: none), and the cell they reached.
    int m_tabStartCol = 0;
    int m_tabRow = 0;
    int m_tabCol = 0;
};

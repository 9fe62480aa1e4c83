#pragma once

#include <QTableWidget>

// The point grid: one fixed header row (row 0) and one fixed number column
// (column 0) around the data cells. Rows and columns are counted with the fixed
// ones, so data row r is row r here. Every move of the current cell, by the user or
// by the program, raises LeaveCell while Row and Col still name the old cell and
// EnterCell once they name the new one. The grid itself never edits a cell.
// Tab and Shift+Tab move from cell to cell, row by row; Tab on the last cell opens
// a new row, Shift+Tab on the first cell moves the focus back to the previous
// control, Ctrl+Tab (Ctrl+Shift+Tab) on to the next (previous) one, and the focus
// that comes back by Tab (Shift+Tab) lands on the first (last) cell.
class CFlexGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit CFlexGrid(QWidget* parent = nullptr);

    int Rows() const { return rowCount() + 1; }
    int Cols() const { return columnCount() + 1; }
    // At least one data row and column stay; the current cell is kept in range.
    void SetRows(int rows);
    void SetCols(int cols);

    int Row() const { return m_row; }
    int Col() const { return m_col; }
    // Moving the current cell also collapses the selection onto it.
    void SetRow(int row);
    void SetCol(int col);
    void SetRowCol(int row, int col);

    // The other corner of the selected rectangle.
    int RowSel() const { return m_rowSel; }
    int ColSel() const { return m_colSel; }
    void SetRowSel(int row);
    void SetColSel(int col);

    // Text of any cell, the fixed ones included; empty outside the grid.
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    QString Text() const { return TextMatrix(m_row, m_col); }
    void SetText(const QString& text) { SetTextMatrix(m_row, m_col, text); }

    // The cell under the mouse at the last double click.
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }

    // The current cell's rectangle in the grid's own coordinates.
    QRect CellRect() const;

    // Tab (forward) or Shift+Tab: the next or previous data cell becomes current;
    // forward from the last cell a new numbered row is added and its first cell
    // becomes current; back from the first cell the focus leaves the grid for the
    // previous control of the window. True when a cell became current.
    bool TabToCell(bool forward);

signals:
    void LeaveCell();
    void EnterCell();
    void Scroll();
    void DblClick();
    // A click on the cell that already was the current one, alone in the selection.
    void SelectedClick();
    // Raised before the grid handles a key; a handler that sets key to 0 consumes it.
    void KeyDown(int& key, Qt::KeyboardModifiers shift);
    // Printable text typed on the grid that no KeyDown handler consumed (no Ctrl
    // or Alt held); the grid itself does nothing with it.
    void TypedText(const QString& text);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QTableWidgetItem* cellItem(int row, int col, bool create);
    void selectRectangle();

    int m_row = 1;
    int m_col = 1;
    int m_rowSel = 1;
    int m_colSel = 1;
    int m_mouseRow = 0;
    int m_mouseCol = 0;
    bool m_pressOnCurrent = false;
};

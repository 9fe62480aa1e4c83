#pragma once

#include <QTableWidget>

// The read-only grid of the result lists: row 0 holds the column headers and
// every column is a data column (no fixed number column), so cell (r, c) of the
// grid's properties is table cell (r - 1, c). Moves of the current cell raise
// EnterCell; keys are offered to KeyDown before the grid handles them.
class CResultGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit CResultGrid(QWidget* parent = nullptr);

    // Rows with the header row; at least the header row stays.
    int Rows() const { return rowCount() + 1; }
    int Cols() const { return columnCount(); }
    void SetRows(int rows);
    void SetCols(int cols);

    // The current cell; row 0 while the grid has no data row.
    int Row() const;
    int Col() const;
    void SetRowCol(int row, int col);
    // The other corner of the selected block (the current cell when nothing
    // else is selected).
    int RowSel() const;
    int ColSel() const;
    // Selects the block from the current cell to (row, col).
    void SetSelection(int row, int col);

    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    // Background of a data cell, 0x00BBGGRR; 0 restores the grid's own.
    void SetCellBackColor(int row, int col, quint32 colour);
    quint32 CellBackColor(int row, int col) const;

    // Room for the header row, kVisibleRows rows and every column, so that a
    // window laid out around the grid shows a list rather than a slit.
    static constexpr int kVisibleRows = 8;
    static constexpr int kMinimumRows = 3;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void EnterCell();
    // A handler that sets key to 0 consumes it.
    void KeyDown(int& key, Qt::KeyboardModifiers shift);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTableWidgetItem* cellItem(int row, int col);
    QSize sizeForRows(int rows) const;
};

#include "dialogs/CResultGrid.h"

#include <QColor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

QColor FromColorRef(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

quint32 ToColorRef(const QColor& c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

} // namespace

CResultGrid::CResultGrid(QWidget* parent) : QTableWidget(0, 1, parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

void CResultGrid::SetRows(int rows)
{
    setRowCount(std::max(rows, 1) - 1);
}

void CResultGrid::SetCols(int cols)
{
    setColumnCount(std::max(cols, 1));
}

int CResultGrid::Row() const
{
    return currentIndex().isValid() ? currentRow() + 1 : 0;
}

int CResultGrid::Col() const
{
    return currentIndex().isValid() ? currentColumn() : 0;
}

void CResultGrid::SetRowCol(int row, int col)
{
    if (rowCount() == 0)
        return;
    setCurrentCell(std::clamp(row, 1, Rows() - 1) - 1, std::clamp(col, 0, Cols() - 1));
}

int CResultGrid::RowSel() const
{
    const QModelIndex at = currentIndex();
    for (const QTableWidgetSelectionRange& r : selectedRanges())
        if (at.isValid() && r.topRow() <= at.row() && at.row() <= r.bottomRow() &&
            r.leftColumn() <= at.column() && at.column() <= r.rightColumn())
            return (r.topRow() == at.row() ? r.bottomRow() : r.topRow()) + 1;
    return Row();
}

int CResultGrid::ColSel() const
{
    const QModelIndex at = currentIndex();
    for (const QTableWidgetSelectionRange& r : selectedRanges())
        if (at.isValid() && r.topRow() <= at.row() && at.row() <= r.bottomRow() &&
            r.leftColumn() <= at.column() && at.column() <= r.rightColumn())
            return r.leftColumn() == at.column() ? r.rightColumn() : r.leftColumn();
    return Col();
}

void CResultGrid::SetSelection(int row, int col)
{
    const int r0 = Row();
    const int c0 = Col();
    if (r0 == 0)
        return;
    row = std::clamp(row, 1, Rows() - 1);
    col = std::clamp(col, 0, Cols() - 1);
    clearSelection();
    setRangeSelected(QTableWidgetSelectionRange(std::min(r0, row) - 1, std::min(c0, col),
                                                std::max(r0, row) - 1, std::max(c0, col)),
                     true);
}

QString CResultGrid::TextMatrix(int row, int col) const
{
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols())
        return {};
    const QTableWidgetItem* it = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    return it ? it->text() : QString();
}

void CResultGrid::SetTextMatrix(int row, int col, const QString& text)
{
    if (row == 0 && col >= 0 && col < Cols()) {
        if (!horizontalHeaderItem(col))
            setHorizontalHeaderItem(col, new QTableWidgetItem);
        horizontalHeaderItem(col)->setText(text);
        return;
    }
    if (QTableWidgetItem* it = cellItem(row, col))
        it->setText(text);
}

void CResultGrid::SetCellBackColor(int row, int col, quint32 colour)
{
    if (QTableWidgetItem* it = cellItem(row, col))
        it->setBackground(colour ? QBrush(FromColorRef(colour)) : QBrush());
}

quint32 CResultGrid::CellBackColor(int row, int col) const
{
    if (row < 1 || col < 0 || row >= Rows() || col >= Cols())
        return 0;
    const QTableWidgetItem* it = item(row - 1, col);
    if (!it || it->background().style() == Qt::NoBrush)
        return 0;
    return ToColorRef(it->background().color());
}

QTableWidgetItem* CResultGrid::cellItem(int row, int col)
{
    if (row < 1 || col < 0 || row >= Rows() || col >= Cols())
        return nullptr;
    if (!item(row - 1, col))
        setItem(row - 1, col, new QTableWidgetItem);
    return item(row - 1, col);
}

void CResultGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableWidget::currentChanged(current, previous);
    if (current.isValid() && current.row() != previous.row())
        emit EnterCell();
    else if (current.isValid() && !previous.isValid())
        emit EnterCell();
}

void CResultGrid::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    emit KeyDown(key, event->modifiers());
    if (key == 0)
        event->accept();
    else
        QTableWidget::keyPressEvent(event);
}

QSize CResultGrid::sizeForRows(int rows) const
{
    const int frame = 2 * frameWidth();
    const int width =
        horizontalHeader()->length() + verticalScrollBar()->sizeHint().width() + frame;
    const int height = horizontalHeader()->sizeHint().height() +
                       rows * verticalHeader()->defaultSectionSize() + frame;
    return {width, height};
}

QSize CResultGrid::sizeHint() const
{
    return sizeForRows(kVisibleRows);
}

QSize CResultGrid::minimumSizeHint() const
{
    return QSize(QTableWidget::minimumSizeHint().width(), sizeForRows(kMinimumRows).height());
}

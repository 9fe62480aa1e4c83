#include "dialogs/controls/CFlexGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

CFlexGrid::CFlexGrid(QWidget* parent) : QTableWidget(1, 1, parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setTabKeyNavigation(false);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CFlexGrid::Scroll);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &CFlexGrid::Scroll);
    setCurrentCell(0, 0);
}

void CFlexGrid::SetRows(int rows)
{
    rows = std::max(rows, 2);
    if (m_row >= rows)
        SetRow(rows - 1);
    m_rowSel = std::min(m_rowSel, rows - 1);
    setRowCount(rows - 1);
}

void CFlexGrid::SetCols(int cols)
{
    cols = std::max(cols, 2);
    if (m_col >= cols)
        SetCol(cols - 1);
    m_colSel = std::min(m_colSel, cols - 1);
    setColumnCount(cols - 1);
}

void CFlexGrid::SetRow(int row)
{
    SetRowCol(row, m_col);
}

void CFlexGrid::SetCol(int col)
{
    SetRowCol(m_row, col);
}

void CFlexGrid::SetRowCol(int row, int col)
{
    row = std::clamp(row, 1, Rows() - 1);
    col = std::clamp(col, 1, Cols() - 1);
    setCurrentCell(row - 1, col - 1);
    m_rowSel = row;
    m_colSel = col;
    selectRectangle();
}

void CFlexGrid::SetRowSel(int row)
{
    m_rowSel = std::clamp(row, 1, Rows() - 1);
    selectRectangle();
}

void CFlexGrid::SetColSel(int col)
{
    m_colSel = std::clamp(col, 1, Cols() - 1);
    selectRectangle();
}

void CFlexGrid::selectRectangle()
{
    const QModelIndex a = model()->index(m_row - 1, m_col - 1);
    const QModelIndex b = model()->index(m_rowSel - 1, m_colSel - 1);
    const int rowSel = m_rowSel;
    const int colSel = m_colSel;
    selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
    m_rowSel = rowSel;
    m_colSel = colSel;
}

QString CFlexGrid::TextMatrix(int row, int col) const
{
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols() || (row == 0 && col == 0))
        return {};
    const QTableWidgetItem* item = row == 0   ? horizontalHeaderItem(col - 1)
                                   : col == 0 ? verticalHeaderItem(row - 1)
                                              : this->item(row - 1, col - 1);
    return item ? item->text() : QString();
}

void CFlexGrid::SetTextMatrix(int row, int col, const QString& text)
{
    if (QTableWidgetItem* item = cellItem(row, col, true))
        item->setText(text);
}

QTableWidgetItem* CFlexGrid::cellItem(int row, int col, bool create)
{
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols() || (row == 0 && col == 0))
        return nullptr;
    if (row == 0) {
        if (!horizontalHeaderItem(col - 1) && create)
            setHorizontalHeaderItem(col - 1, new QTableWidgetItem);
        return horizontalHeaderItem(col - 1);
    }
    if (col == 0) {
        if (!verticalHeaderItem(row - 1) && create)
            setVerticalHeaderItem(row - 1, new QTableWidgetItem);
        return verticalHeaderItem(row - 1);
    }
    if (!item(row - 1, col - 1) && create)
        setItem(row - 1, col - 1, new QTableWidgetItem);
    return item(row - 1, col - 1);
}

QRect CFlexGrid::CellRect() const
{
    const QRect r = visualRect(model()->index(m_row - 1, m_col - 1));
    return r.translated(viewport()->geometry().topLeft());
}

void CFlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (current.isValid() && (current.row() + 1 != m_row || current.column() + 1 != m_col)) {
        emit LeaveCell();
        m_row = current.row() + 1;
        m_col = current.column() + 1;
        emit EnterCell();
    }
    QTableWidget::currentChanged(current, previous);
}

void CFlexGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableWidget::selectionChanged(selected, deselected);
    // The corner of the selected block opposite the current cell.
    m_rowSel = m_row;
    m_colSel = m_col;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (!range.contains(model()->index(m_row - 1, m_col - 1)))
            continue;
        m_rowSel = (range.top() == m_row - 1 ? range.bottom() : range.top()) + 1;
        m_colSel = (range.left() == m_col - 1 ? range.right() : range.left()) + 1;
    }
}

bool CFlexGrid::TabToCell(bool forward)
{
    const int lastRow = Rows() - 1;
    const int lastCol = Cols() - 1;
    if (forward && m_col < lastCol)
        SetCol(m_col + 1);
    else if (forward && m_row < lastRow)
        SetRowCol(m_row + 1, 1);
    else if (forward) {
        // Past the last cell a new numbered row opens: what is typed next
        // belongs to the table, never to the control after it.
        SetRows(Rows() + 1);
        SetTextMatrix(Rows() - 1, 0, QString::number(Rows() - 1));
        SetRowCol(Rows() - 1, 1);
    } else if (m_col > 1)
        SetCol(m_col - 1);
    else if (m_row > 1)
        SetRowCol(m_row - 1, lastCol);
    else {
        focusNextPrevChild(false);
        return false;
    }
    return true;
}

bool CFlexGrid::event(QEvent* event)
{
    // Tab is taken here, before the widget would hand the focus on.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            TabToCell(forward);
            event->accept();
            return true;
        }
        // Ctrl+Tab is the way on to the next control, Ctrl+Shift+Tab back.
        if (tab && (key->modifiers() & Qt::ControlModifier) &&
            !(key->modifiers() & Qt::AltModifier)) {
            focusNextPrevChild(forward);
            event->accept();
            return true;
        }
    }
    return QTableWidget::event(event);
}

void CFlexGrid::focusInEvent(QFocusEvent* event)
{
    if (event->reason() == Qt::TabFocusReason)
        SetRowCol(1, 1);
    else if (event->reason() == Qt::BacktabFocusReason)
        SetRowCol(Rows() - 1, Cols() - 1);
    QTableWidget::focusInEvent(event);
}

void CFlexGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    m_pressOnCurrent = event->button() == Qt::LeftButton &&
                       !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) &&
                       at.isValid() && at == currentIndex() && m_rowSel == m_row &&
                       m_colSel == m_col;
    QTableWidget::mousePressEvent(event);
}

void CFlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // A drag from the current cell ends elsewhere or with a larger selection.
    const bool click = m_pressOnCurrent && event->button() == Qt::LeftButton &&
                       indexAt(event->position().toPoint()) == currentIndex() &&
                       m_rowSel == m_row && m_colSel == m_col;
    m_pressOnCurrent = false;
    QTableWidget::mouseReleaseEvent(event);
    if (click)
        emit SelectedClick();
}

void CFlexGrid::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    emit KeyDown(key, event->modifiers());
    if (key == 0) {
        event->accept();
        return;
    }
    const QString text = event->text();
    const bool printable = !text.isEmpty() && text.front().isPrint();
    if (printable &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        event->accept();
        emit TypedText(text);
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void CFlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_pressOnCurrent = false;
    const QModelIndex at = indexAt(event->position().toPoint());
    m_mouseRow = at.isValid() ? at.row() + 1 : 0;
    m_mouseCol = at.isValid() ? at.column() + 1 : 0;
    if (at.isValid() && (m_mouseRow != m_row || m_mouseCol != m_col))
        SetRowCol(m_mouseRow, m_mouseCol);
    event->accept();
    emit DblClick();
}

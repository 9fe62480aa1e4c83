#include "dialogs/controls/CFlexGridEditor.h"

#include "dialogs/controls/CFlexGrid.h"
#include "dialogs/controls/PasteToken.h"
#include "model/LengthLimit.h"
#include "platform/CFormat.h"
#include "platform/LanguagePack.h"
#include "platform/ui/QtPrompter.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

CFlexGridEditor::CFlexGridEditor(CFlexGrid* grid, QLineEdit* editor, int* modified, QObject* parent)
    : QObject(parent), m_grid(grid), m_editor(editor), m_modified(modified)
{
    m_editor->hide();
    // The editor floats over the grid's cells: a layout of the template must not
    // place it.
    if (QWidget* host = m_editor->parentWidget(); host && host->layout()) {
        m_editor->setParent(nullptr);
        m_editor->setParent(host);
    }
    m_editor->installEventFilter(this);
    m_grid->installEventFilter(this);
    connect(m_grid, &CFlexGrid::EnterCell, this, &CFlexGridEditor::OnEnterCellGrid);
    connect(m_grid, &CFlexGrid::LeaveCell, this, &CFlexGridEditor::OnLeaveCellGrid);
    connect(m_grid, &CFlexGrid::Scroll, this, &CFlexGridEditor::OnScrollGrid);
    connect(m_grid, &CFlexGrid::DblClick, this, &CFlexGridEditor::OnDblClickGrid);
    connect(m_grid, &CFlexGrid::SelectedClick, this, &CFlexGridEditor::ShowCellEditor);
    connect(m_grid, &CFlexGrid::TypedText, this, &CFlexGridEditor::OnTypedInGrid);
    connect(m_grid, &CFlexGrid::KeyDown, this, [this](int& key, Qt::KeyboardModifiers shift) {
        if (OnKeyDownGrid(key, shift))
            key = 0;
    });
}

void CFlexGridEditor::Setup(const QStringList& headings)
{
    m_grid->SetCols(int(headings.size()) + 1);
    for (int c = 0; c < headings.size(); ++c)
        m_grid->SetTextMatrix(0, c + 1, headings[c]);
    numberRows(1);
}

void CFlexGridEditor::Load(const std::vector<QStringList>& rows)
{
    m_grid->SetRows(int(std::max<size_t>(rows.size(), 1)) + 1);
    for (int r = 1; r < m_grid->Rows(); ++r)
        for (int c = 1; c < m_grid->Cols(); ++c) {
            const QStringList* row = size_t(r - 1) < rows.size() ? &rows[r - 1] : nullptr;
            m_grid->SetTextMatrix(r, c, row && c - 1 < row->size() ? row->at(c - 1) : QString());
        }
    numberRows(1);
}

void CFlexGridEditor::numberRows(int from)
{
    for (int r = std::max(from, 1); r < m_grid->Rows(); ++r)
        m_grid->SetTextMatrix(r, 0, QString::number(r));
}

void CFlexGridEditor::setModified()
{
    if (m_modified)
        *m_modified = 1;
}

void CFlexGridEditor::ShowCellEditor()
{
    m_editor->setText(m_grid->Text());
    const QRect cell = m_grid->CellRect();
    QWidget* host = m_editor->parentWidget();
    const QPoint at =
        host ? host->mapFromGlobal(m_grid->mapToGlobal(cell.topLeft())) : cell.topLeft();
    m_editor->setGeometry(QRect(at, cell.size()));
    m_editor->show();
    m_editor->raise();
    m_editor->selectAll();
    m_editor->setFocus();
    m_editing = 1;
}

void CFlexGridEditor::commit()
{
    if (m_editor->text() != m_grid->Text()) {
        m_grid->SetText(m_editor->text());
        setModified();
    }
    const bool hadFocus = m_editor->hasFocus();
    m_editor->hide();
    if (hadFocus)
        m_grid->setFocus();
}

void CFlexGridEditor::OnEnterCellGrid()
{
    if (m_editing) {
        m_editing = 0;
        ShowCellEditor();
    } else if (m_editor->isVisible()) {
        m_editor->hide();
    }
}

void CFlexGridEditor::OnDblClickGrid()
{
    if (m_grid->MouseRow() >= 1 && m_grid->MouseCol() >= 1)
        ShowCellEditor();
}

void CFlexGridEditor::OnScrollGrid()
{
    if (m_editor->isVisible())
        commit();
}

void CFlexGridEditor::OnLeaveCellGrid()
{
    if (m_editing) {
        commit();
        m_editing = 0;
    }
}

void CFlexGridEditor::OnTypedInGrid(const QString& text)
{
    ShowCellEditor();
    m_editor->insert(text);
}

void CFlexGridEditor::appendRow()
{
    m_grid->SetRows(m_grid->Rows() + 1);
    numberRows(m_grid->Rows() - 1);
}

bool CFlexGridEditor::OnKeyDownCellEditor(int key, Qt::KeyboardModifiers shift)
{
    if (isEnter(key)) {
        MoveToNextCell();
        return true;
    }
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (shift & Qt::AltModifier)
            return false;
        if (shift & Qt::ControlModifier) {
            // Commits, then leaves the grid as Ctrl+Tab on the grid does.
            OnLeaveCellGrid();
            m_grid->setFocus();
            QKeyEvent leave(QEvent::KeyPress, key, shift);
            QApplication::sendEvent(m_grid, &leave);
            return true;
        }
        TabFromCellEditor(key == Qt::Key_Tab && !(shift & Qt::ShiftModifier));
        return true;
    case Qt::Key_Up:
        OnLeaveCellGrid();
        if (m_grid->Row() > 1) {
            m_grid->setFocus();
            m_editing = 1;
            m_grid->SetRow(m_grid->Row() - 1);
        }
        ShowCellEditor();
        return true;
    case Qt::Key_Down:
        OnLeaveCellGrid();
        if (m_grid->Row() >= m_grid->Rows() - 1)
            appendRow();
        m_grid->setFocus();
        m_editing = 1;
        m_grid->SetRow(m_grid->Row() + 1);
        ShowCellEditor();
        return true;
    case Qt::Key_Insert:
        m_grid->setFocus();
        OnLeaveCellGrid();
        // As on the grid: rows are inserted at the cell, which is then edited.
        if ((shift & (Qt::ShiftModifier | Qt::ControlModifier)) == Qt::ShiftModifier) {
            InsertGridRows();
            ShowCellEditor();
        }
        return true;
    case Qt::Key_Delete:
        m_editor->clear();
        return true;
    case Qt::Key_Escape:
        // Drops what was typed; the cell keeps its value.
        m_editing = 0;
        m_editor->hide();
        m_grid->setFocus();
        return true;
    default:
        return false;
    }
}

void CFlexGridEditor::TabFromCellEditor(bool forward)
{
    const int row = m_grid->Row();
    const int col = m_grid->Col();
    const int start = tabbedHere() ? m_tabStartCol : col;
    OnLeaveCellGrid();
    m_grid->setFocus();
    // No editor opens when the focus leaves the grid.
    if (!m_grid->TabToCell(forward)) {
        m_tabStartCol = 0;
        return;
    }
    // Within the row, Enter then goes back to where the row's typing began.
    if (m_grid->Row() == row) {
        m_tabStartCol = std::min(start, m_grid->Col());
        m_tabRow = row;
        m_tabCol = m_grid->Col();
    } else {
        m_tabStartCol = 0;
    }
    ShowCellEditor();
}

bool CFlexGridEditor::tabbedHere() const
{
    return m_tabStartCol > 0 && m_grid->Row() == m_tabRow && m_grid->Col() == m_tabCol;
}

void CFlexGridEditor::MoveToNextCell()
{
    const bool tabbed = tabbedHere();
    const int startCol = m_tabStartCol;
    m_tabStartCol = 0;
    if (m_editing)
        OnLeaveCellGrid();
    m_grid->setFocus();
    if (tabbed) {
        // A row typed with Tab between its values: the next row, from the
        // column where this one began.
        if (m_grid->Row() >= m_grid->Rows() - 1)
            appendRow();
        m_editing = 1;
        m_grid->SetRowCol(m_grid->Row() + 1, startCol);
    } else if (m_grid->Col() < m_grid->Cols() - 1) {
        m_editing = 1;
        m_grid->SetCol(m_grid->Col() + 1);
    } else {
        if (m_grid->Row() >= m_grid->Rows() - 1)
            appendRow();
        m_editing = 1;
        m_grid->SetRowCol(m_grid->Row() + 1, 1);
    }
    ShowCellEditor();
}

bool CFlexGridEditor::OnKeyDownGrid(int key, Qt::KeyboardModifiers shift)
{
    OnScrollGrid();
    if (isEnter(key)) {
        ShowCellEditor();
        return true;
    }
    const Qt::KeyboardModifiers mods = shift & (Qt::ShiftModifier | Qt::ControlModifier);
    switch (key) {
    case Qt::Key_Insert:
        if (mods == Qt::ShiftModifier)
            InsertGridRows();
        ShowCellEditor();
        return true;
    case Qt::Key_Delete:
        if (mods == Qt::ShiftModifier)
            DeleteGridRows();
        else
            ClearSelectedCells();
        return true;
    case Qt::Key_C:
        if (!(mods & Qt::ControlModifier))
            return false;
        CopyGridSelection();
        return true;
    case Qt::Key_X:
        if (!(mods & Qt::ControlModifier))
            return false;
        CutGridSelection();
        return true;
    case Qt::Key_V:
        if (mods == Qt::ControlModifier)
            PasteFromClipboard(false);
        else if (mods == (Qt::ControlModifier | Qt::ShiftModifier))
            PasteFromClipboard(true);
        else
            return false;
        return true;
    default:
        return false;
    }
}

bool CFlexGridEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        return OnKeyDownCellEditor(key->key(), key->modifiers());
    }
    // Keep Enter from reaching the dialog's default button.
    if (watched == m_grid && event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isEnter(key->key()))
            event->accept();
    }
    return QObject::eventFilter(watched, event);
}

void CFlexGridEditor::selection(int& r1, int& r2, int& c1, int& c2) const
{
    const int lastRow = m_grid->Rows() - 1;
    const int lastCol = m_grid->Cols() - 1;
    r1 = std::clamp(std::min(m_grid->Row(), m_grid->RowSel()), 1, lastRow);
    r2 = std::clamp(std::max(m_grid->Row(), m_grid->RowSel()), 1, lastRow);
    c1 = std::clamp(std::min(m_grid->Col(), m_grid->ColSel()), 1, lastCol);
    c2 = std::clamp(std::max(m_grid->Col(), m_grid->ColSel()), 1, lastCol);
}

void CFlexGridEditor::ClearSelectedCells()
{
    int r1, r2, c1, c2;
    selection(r1, r2, c1, c2);
    for (int r = r2; r >= r1; --r)
        for (int c = c2; c >= c1; --c)
            m_grid->SetTextMatrix(r, c, QString());
    m_grid->SetRowCol(r1, c1);
    setModified();
}

void CFlexGridEditor::InsertGridRows()
{
    int r1, r2, c1, c2;
    selection(r1, r2, c1, c2);
    const int n = r2 - r1 + 1;
    m_grid->SetRows(m_grid->Rows() + n);
    for (int i = m_grid->Rows() - 1; i > r2; --i) {
        m_grid->SetTextMatrix(i, 0, QString::number(i));
        for (int c = 1; c < m_grid->Cols(); ++c)
            m_grid->SetTextMatrix(i, c, m_grid->TextMatrix(i - n, c));
    }
    for (int r = r1; r <= r2; ++r)
        for (int c = 1; c < m_grid->Cols(); ++c)
            m_grid->SetTextMatrix(r, c, QString());
    m_grid->SetRowCol(r1, 1);
}

void CFlexGridEditor::DeleteGridRows()
{
    int r1, r2, c1, c2;
    selection(r1, r2, c1, c2);
    const int dataRows = m_grid->Rows() - 1;
    const int n = r2 - r1 + 1;
    for (int r = r2 + 1; r <= dataRows; ++r)
        for (int c = 1; c < m_grid->Cols(); ++c)
            m_grid->SetTextMatrix(r - n, c, m_grid->TextMatrix(r, c));
    if (n >= dataRows) {
        for (int c = 1; c < m_grid->Cols(); ++c)
            m_grid->SetTextMatrix(1, c, QString());
        m_grid->SetRowCol(1, 1);
        m_grid->SetRows(2);
    } else {
        m_grid->SetRowCol(std::min(r1, dataRows - n), c1);
        m_grid->SetRows(m_grid->Rows() - n);
    }
    setModified();
}

QString CFlexGridEditor::SelectionText() const
{
    int r1, r2, c1, c2;
    selection(r1, r2, c1, c2);
    QStringList rows;
    for (int r = r1; r <= r2; ++r) {
        QStringList cells;
        for (int c = c1; c <= c2; ++c)
            cells << m_grid->TextMatrix(r, c);
        rows << cells.join(u'\t');
    }
    return rows.join(QStringLiteral("\r\n"));
}

void CFlexGridEditor::CopyGridSelection()
{
    if (QClipboard* clipboard = QApplication::clipboard())
        clipboard->setText(SelectionText());
}

void CFlexGridEditor::CutGridSelection()
{
    CopyGridSelection();
    int r1, r2, c1, c2;
    selection(r1, r2, c1, c2);
    if (c1 == 1 && c2 == m_grid->Cols() - 1)
        DeleteGridRows();
    else
        ClearSelectedCells();
}

bool CFlexGridEditor::PasteFromClipboard(bool stream)
{
    QClipboard* clipboard = QApplication::clipboard();
    const QString text = clipboard ? clipboard->text() : QString();
    if (text.isEmpty()) {
        setModified();
        return false;
    }
    return PasteText(text, stream);
}

bool CFlexGridEditor::refuseField(const QString& field, int row, int col)
{
    if (field.trimmed().isEmpty() || CellNumber(field))
        return false;
    QString comma = field;
    comma.replace(u',', u'.');
    const bool isComma = field.contains(u',') && CellNumber(comma);
    QString message = LanguagePack::text(isComma ? kCommaDecimalText : kNotNumberText);
    message = message.arg(field.trimmed()).arg(row).arg(m_grid->TextMatrix(0, col));
    QtPrompter::current().messageText(message, LanguagePack::text(kPasteCaption),
                                      Prompter::Icon::Warning, Prompter::Buttons::Ok);
    return true;
}

bool CFlexGridEditor::PasteText(const QString& text, bool stream)
{
    int r1, r2, c1, c2;
    selection(r1, r2, c1, c2);
    const int lastCol = m_grid->Cols() - 1;
    const qsizetype end = text.indexOf(QChar(0)) < 0 ? text.size() : text.indexOf(QChar(0));
    const QStringView body = QStringView(text).left(end);
    bool resize = false;
    if (r1 == 1 && c1 == 1 && r2 == m_grid->Rows() - 1 && c2 == lastCol) {
        const bool endsWithLine = body.endsWith(u'\n');
        int count = 0;
        if (!stream) {
            count = 1 + int(body.count(u'\n')) - (endsWithLine ? 1 : 0);
        } else {
            const int tokens =
                1 + int(body.count(u'\n') + body.count(u'\t')) - (endsWithLine ? 1 : 0);
            const int w = c2 - c1 + 1;
            count = (tokens + w - 1) / w;
        }
        r2 = std::max(count, 1);
        resize = true;
    }

    // Read every field first, so that a refused one leaves the grid as it was.
    std::vector<QStringList> cells(size_t(r2 - r1 + 1));
    qsizetype cursor = 0;
    int e = 0;
    QString field;
    for (int r = r1; r <= r2; ++r) {
        QStringList& row = cells[size_t(r - r1)];
        for (int c = c1; c <= c2; ++c) {
            if (e != 0) {
                row << QString();
                continue;
            }
            e = GetNextPasteToken(text, cursor, field);
            if (refuseField(field, r, c))
                return false;
            row << field;
            if (!stream && c == c2)
                while (e == 0)
                    e = GetNextPasteToken(text, cursor, field);
            if (stream && e == 1)
                e = 0;
        }
        if (e == 1)
            e = 0;
    }

    OnScrollGrid();
    if (resize) {
        m_grid->SetRows(r2 + 1);
        numberRows(1);
    }
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            m_grid->SetTextMatrix(r, c, cells[size_t(r - r1)][c - c1]);
    setModified();
    return true;
}

int CFlexGridEditor::IsColumnAscending(int col) const
{
    if (m_grid->Rows() - 1 < 2)
        return 0;
    bool havePrevious = false;
    double previous = 0;
    for (int r = 1; r < m_grid->Rows(); ++r) {
        const QString text = m_grid->TextMatrix(r, col);
        if (text.trimmed().isEmpty())
            continue;
        const double value = CellNumber(text).value_or(0.0);
        if (havePrevious && value <= previous)
            return 0;
        previous = value;
        havePrevious = true;
    }
    return 1;
}

void CFlexGridEditor::SetColumnRange(int col, double min, double max)
{
    m_ranges[col] = Range{min, max};
}

double CFlexGridEditor::MaxLength(UnitSystem units)
{
    return MaxUserLength(units);
}

void CFlexGridEditor::SetLengthColumns(const std::vector<int>& columns, UnitSystem units)
{
    const double limit = MaxLength(units);
    for (int c : columns)
        SetColumnRange(c, -limit, limit);
}

bool CFlexGridEditor::refuseRange(const QString& field, int row, int col)
{
    const auto range = m_ranges.find(col);
    if (range == m_ranges.end() || field.trimmed().isEmpty())
        return false;
    const std::optional<double> value = CellNumber(field);
    if (!value || (*value >= range->second.min && *value <= range->second.max))
        return false;
    const QString message = LanguagePack::text(kOutOfRangeText)
                                .arg(field.trimmed())
                                .arg(row)
                                .arg(m_grid->TextMatrix(0, col))
                                .arg(FormatNumber(range->second.min), FormatNumber(range->second.max));
    QtPrompter::current().messageText(message, LanguagePack::text(kPasteCaption),
                                      Prompter::Icon::Warning, Prompter::Buttons::Ok);
    return true;
}

void CFlexGridEditor::FocusCell(int row, int col)
{
    m_grid->SetRowCol(row, col);
    // The message box took the keys: they come back to the cell it named.
    if (QWidget* window = m_grid->window(); window && !window->isActiveWindow())
        window->activateWindow();
    m_grid->setFocus(Qt::OtherFocusReason);
}

bool CFlexGridEditor::CheckNumbers(const std::vector<int>& columns)
{
    OnScrollGrid();
    for (int r = 1; r < m_grid->Rows(); ++r)
        for (int c = 1; c < m_grid->Cols(); ++c) {
            const QString text = m_grid->TextMatrix(r, c);
            const bool checked = std::find(columns.begin(), columns.end(), c) != columns.end();
            if ((checked && refuseField(text, r, c)) || refuseRange(text, r, c)) {
                FocusCell(r, c);
                return false;
            }
        }
    return true;
}

bool CFlexGridEditor::CheckNumbers()
{
    std::vector<int> columns;
    for (int c = 1; c < m_grid->Cols(); ++c)
        columns.push_back(c);
    return CheckNumbers(columns);
}

std::vector<std::vector<double>> CFlexGridEditor::ReadRows(const std::vector<int>& columns) const
{
    std::vector<std::vector<double>> rows;
    for (int r = 1; r < m_grid->Rows(); ++r) {
        std::vector<double> values;
        for (int c : columns) {
            const QString text = m_grid->TextMatrix(r, c);
            if (text.trimmed().isEmpty())
                break;
            values.push_back(CellNumber(text).value_or(0.0));
        }
        if (values.size() == columns.size())
            rows.push_back(std::move(values));
    }
    return rows;
}

void CFlexGridEditor::LoadPoints(const std::vector<std::pair<qint32, qint32>>& points,
                                 UnitSystem units)
{
    std::vector<QStringList> rows;
    rows.reserve(points.size());
    for (const auto& [x, y] : points)
        rows.push_back(
            {FormatNumber(FixedToLength(x, units)), FormatNumber(FixedToLength(y, units))});
    Load(rows);
}

std::vector<std::pair<qint32, qint32>> CFlexGridEditor::ReadPoints(UnitSystem units) const
{
    std::vector<std::pair<qint32, qint32>> points;
    for (const std::vector<double>& row : ReadRows({1, 2}))
        points.emplace_back(UserLengthToFixed(row[0], units), UserLengthToFixed(row[1], units));
    return points;
}

std::optional<double> CFlexGridEditor::CellNumber(const QString& text)
{
    // The blanks the emptiness test ignores (a no-break space copied from a
    // spreadsheet among them) are no part of the number.
    return cParseDouble(text.trimmed());
}

QString CFlexGridEditor::FormatNumber(double value)
{
    return cFormatText("%.*g", 6, value);
}

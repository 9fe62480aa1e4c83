#include "dialogs/DPointTablePage.h"

#include "dialogs/DStabilitySht.h"
#include "dialogs/StabilityKit.h"
#include "dialogs/controls/CFlexGrid.h"
#include "dialogs/controls/CFlexGridEditor.h"
#include "dialogs/controls/GridEnterKey.h"
#include "dialogs/controls/ReplaceControl.h"
#include "model/OBlock.h"
#include "model/OGabionWall.h"
#include "model/OSearch.h"
#include "platform/CFormat.h"
#include "platform/LanguagePack.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/QtPrompter.h"
#include "standards/CADODatabase.h"
#include "standards/ComboResource.h"
#include "standards/tables/TClassiMoltiplicatori.h"
#include "standards/tables/TQueryMoltiplicatori.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <type_traits>

DPointTablePage::DPointTablePage(DStabilitySht& sheet, int templateId)
    : DStabilityPage(sheet, templateId)
{
}

void DPointTablePage::InitGrid(bool fromSearch)
{
    auto* edit = itemAs<QLineEdit>(kEditor);
    m_pGrid = replaceControl<CFlexGrid>(item(kGrid));
    if (!m_pGrid)
        return;
    if (!edit) {
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("id%1").arg(kEditor));
    }
    m_pGrid->setMinimumSize(240, 160);
    m_pEditor = new CFlexGridEditor(m_pGrid, edit, &m_bEdited, this);
    new GridEnterKey(*this, *m_pEditor);
    const QString unit = StabilityKit::LengthUnit(Units());
    m_pEditor->Setup({QStringLiteral("X") + unit, QStringLiteral("Y") + unit});
    m_pEditor->SetLengthColumns({1, 2}, Units());
    std::vector<std::pair<qint32, qint32>> points;
    if (fromSearch)
        for (const auto& point : m_sheet.m_Search.SearchPoints) {
            point->Z = 0;
            points.emplace_back(point->X, point->Y);
        }
    m_pEditor->LoadPoints(points, Units());
    m_pEditor->OnEnterCellGrid();
}

void DPointTablePage::FocusGridWhenShown()
{
    // After the sheet has shown the page and set its buttons, which take the
    // focus otherwise: the table is what the page is for.
    if (m_pGrid)
        QTimer::singleShot(0, m_pGrid, [grid = m_pGrid] {
            if (grid->isVisible())
                grid->setFocus(Qt::OtherFocusReason);
        });
}

bool DPointTablePage::CheckCells()
{
    if (!m_pEditor || m_pEditor->CheckNumbers({1, 2}))
        return true;
    m_pGrid->setFocus();
    return false;
}

int DPointTablePage::DataRows() const
{
    return m_pGrid ? m_pGrid->Rows() - 1 : 0;
}

std::vector<double> DPointTablePage::ColumnValues(int column) const
{
    std::vector<double> values;
    for (int r = 1; r <= DataRows(); ++r) {
        const QString text = m_pGrid->TextMatrix(r, column);
        if (!text.trimmed().isEmpty())
            values.push_back(CFlexGridEditor::CellNumber(text).value_or(0.0));
    }
    return values;
}

void DPointTablePage::ReadGridPoints()
{
    if (!m_pEditor)
        return;
    const auto points = m_pEditor->ReadPoints(Units());
    if (points.empty())
        return;
    m_Points.clear();
    for (const auto& [x, y] : points)
        m_Points.push_back(std::make_unique<OPoint>(x, y));
}

void DPointTablePage::ApplyToSearch(OSearch& search)
{
    search.BlockWall = nullptr;
    search.BlockWallName.clear();
    search.SearchPoints = CopyPoints(m_Points);
}

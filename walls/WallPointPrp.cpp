#include "walls/WallPointPrp.h"

#include "dialogs/controls/CFlexGrid.h"
#include "dialogs/controls/CFlexGridEditor.h"
#include "dialogs/controls/GridEnterKey.h"
#include "dialogs/controls/ReplaceControl.h"
#include "platform/CFormat.h"

#include <QLineEdit>
#include <QTableWidget>

namespace {

constexpr int kXNotIncreasing = 2074;

} // namespace

WallGridPage::WallGridPage(WallSheet& sheet, int templateId) : WallPage(sheet, templateId) {}

bool WallGridPage::InitGrid(const QStringList& headings, const std::vector<QStringList>& rows)
{
    m_bChanged = 0;
    if (auto* name = itemAs<QLineEdit>(kName)) {
        name->setText(m_base.WallName());
        name->setReadOnly(true);
    }
    auto* edit = itemAs<QLineEdit>(kEditor);
    m_pGrid = replaceControl<CFlexGrid>(item(kGrid));
    if (!edit || !m_pGrid)
        return false;
    m_pGrid->setMinimumSize(360, 200);
    m_pEditor = new CFlexGridEditor(m_pGrid, edit, &m_bChanged, this);
    new GridEnterKey(*this, *m_pEditor);
    m_pEditor->Setup(headings);
    // Every column of the wall tables is a length.
    std::vector<int> lengths;
    for (int c = 1; c <= int(headings.size()); ++c)
        lengths.push_back(c);
    m_pEditor->SetLengthColumns(lengths, m_base.m_nUnitSystem);
    m_pEditor->Load(rows);
    m_pEditor->OnEnterCellGrid();
    return true;
}

void WallGridPage::CommitEditor()
{
    if (m_pEditor && m_pEditor->editor()->isVisible())
        m_pEditor->OnScrollGrid();
}

bool WallGridPage::CheckNumbers(int columns)
{
    if (!m_pEditor)
        return true;
    std::vector<int> list;
    for (int c = 1; c <= columns; ++c)
        list.push_back(c);
    return m_pEditor->CheckNumbers(list);
}

WallPointPrp::WallPointPrp(WallSheet& sheet, int templateId, OPointList& points, int captionId,
                           std::function<int()> buttons, bool finishes)
    : WallGridPage(sheet, templateId), m_Points(points), m_nCaptionId(captionId),
      m_Buttons(std::move(buttons)), m_bFinishes(finishes)
{
}

bool WallPointPrp::onInitDialog()
{
    WallGridPage::onInitDialog();
    const QString unit =
        m_base.m_nUnitSystem <= 0 ? QStringLiteral(" [ft]") : QStringLiteral(" [m]");
    std::vector<QStringList> rows;
    for (const auto& p : m_Points)
        rows.push_back({CFlexGridEditor::FormatNumber(FixedToLength(p->X, m_base.m_nUnitSystem)),
                        CFlexGridEditor::FormatNumber(FixedToLength(p->Y, m_base.m_nUnitSystem))});
    InitGrid({QStringLiteral("X") + unit, QStringLiteral("Y") + unit}, rows);
    return true;
}

bool WallPointPrp::onSetActive()
{
    if (m_Buttons) {
        // The excavation pages set their buttons in every mode: they may end the sheet.
        if (m_bFinishes)
            m_base.setWizardButtons(m_Buttons());
        else
            SetButtons(m_Buttons());
    }
    return true;
}

bool WallPointPrp::IsXIncreasing(const QStringList& column)
{
    bool first = true;
    double previous = 0.0;
    for (const QString& text : column) {
        if (text.trimmed().isEmpty())
            continue;
        const double x = cParseDouble(text.trimmed()).value_or(0.0);
        if (!first && !(x > previous))
            return false;
        first = false;
        previous = x;
    }
    return true;
}

bool WallPointPrp::onKillActive()
{
    if (!m_pGrid)
        return true;
    CommitEditor();
    if (!CheckNumbers(2))
        return false;
    QStringList xs;
    for (int r = 1; r < m_pGrid->Rows(); ++r)
        xs << m_pGrid->TextMatrix(r, 1);
    if (!IsXIncreasing(xs))
        return Refuse(kXNotIncreasing, m_nCaptionId, kGrid);
    return true;
}

bool WallPointPrp::onWizardFinish()
{
    return onKillActive() && m_base.SaveData();
}

bool WallPointPrp::Commit()
{
    if (!isCreated() || !m_pEditor)
        return true;
    m_Points.clear();
    for (const auto& [x, y] : m_pEditor->ReadPoints(m_base.m_nUnitSystem))
        m_Points.push_back(std::make_unique<OPoint>(x, y, kAbsentFixed, 0));
    return true;
}

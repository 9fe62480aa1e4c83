#include "dialogs/DWaterDlg.h"

#include "dialogs/controls/CFlexGrid.h"
#include "dialogs/controls/CFlexGridEditor.h"
#include "dialogs/controls/DColorButton.h"
#include "model/WSegList.h"
#include "model/WSegment.h"
#include "platform/CFormat.h"
#include "platform/LanguagePack.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QComboBox>

#include <algorithm>
#include <cmath>

namespace {

QString pressureHeading(UnitSystem units)
{
    return units == kUnitsImperial ? QStringLiteral("P [psf]")
           : units == kUnitsTonne  ? QStringLiteral("P [t/m²]")
                                   : QStringLiteral("P [kPa]");
}

// The upper (levels) or lower (second levels) boundary of a line as a profile.
void buildBoundary(const OPointList& points, bool lower, WSegList& list)
{
    for (size_t i = 1; i < points.size(); ++i)
        list.AddSegment(*points[i - 1], *points[i], nullptr, lower);
    list.ComputeProfile();
}

} // namespace

DWaterDlg::DWaterDlg(UnitSystem units, std::vector<std::unique_ptr<OWater>>& lines,
                     QWidget* parent)
    : ObjectListOf<OWater>(kTemplateId, units, 0, parent), m_lines(lines)
{
}

bool DWaterDlg::onInitDialog()
{
    attachSwatch();
    // The second ordinate is the lower end of the water's zone.
    if (CFlexGridEditor* grid = attachPointGrid(
            {lengthHeading(QStringLiteral("X"), units()), lengthHeading(QStringLiteral("Y"), units()),
             lengthHeading(QStringLiteral("Y lower"), units()), pressureHeading(units())})) {
        grid->SetLengthColumns({1, 2, 3}, units());
        // The pressure is kept as a head of water, a length of the section.
        const double head = CFlexGridEditor::MaxLength(kUnitsSI) * g_WaterUnitWeight;
        const double limit = std::floor(ToUserUnits(head, kQtyStress, units()));
        grid->SetColumnRange(4, -limit, limit);
    }
    for (auto& line : m_lines)
        addCopy(std::make_unique<OWater>(*line));
    const bool result = ObjectListDlg::onInitDialog();
    if (pointGrid())
        pointGrid()->OnEnterCellGrid();
    return result;
}

void DWaterDlg::showObject(ArchiveObject& object)
{
    const auto& line = static_cast<OWater&>(object);
    if (swatch())
        swatch()->SetColor(quint32(line.Colour));
    m_strLegend = line.Legend;
    std::vector<QStringList> rows;
    for (const auto& p : line.Points) {
        const auto length = [this](qint32 v) {
            return CFlexGridEditor::FormatNumber(FixedToLength(v, units()));
        };
        const double kPa = FixedToLength(p->Z, kUnitsSI) * g_WaterUnitWeight;
        rows.push_back({length(p->X), length(p->Y), p->W == kAbsentFixed ? QString() : length(p->W),
                        p->Z == 0 ? QString()
                                  : CFlexGridEditor::FormatNumber(
                                        ToUserUnits(kPa, kQtyStress, units()))});
    }
    if (CFlexGridEditor* grid = pointGrid())
        grid->Load(rows);
    updateData(false);
}

void DWaterDlg::setNewDefaults()
{
    if (swatch())
        swatch()->SetColor(0);
    if (CFlexGridEditor* grid = pointGrid())
        grid->Load({});
}

OPointList DWaterDlg::ReadGridPoints() const
{
    OPointList points;
    const CFlexGridEditor* editor = pointGrid();
    if (!editor)
        return points;
    const CFlexGrid* grid = editor->grid();
    for (int r = 1; r < grid->Rows(); ++r) {
        const QString xs = grid->TextMatrix(r, 1).trimmed();
        const QString ys = grid->TextMatrix(r, 2).trimmed();
        if (xs.isEmpty() || ys.isEmpty())
            continue;
        const double x = cParseDouble(xs).value_or(0.0);
        const double y = cParseDouble(ys).value_or(0.0);
        const QString ws = grid->TextMatrix(r, 3).trimmed();
        qint32 w = kAbsentFixed;
        if (!ws.isEmpty())
            w = UserLengthToFixed(std::min(cParseDouble(ws).value_or(y), y), units());
        const double p = cParseDouble(grid->TextMatrix(r, 4).trimmed()).value_or(0.0);
        const double head = FromUserUnits(p, kQtyStress, units()) / g_WaterUnitWeight;
        points.push_back(std::make_unique<OPoint>(UserLengthToFixed(x, units()),
                                                  UserLengthToFixed(y, units()), w,
                                                  UserLengthToFixed(head, kUnitsSI)));
    }
    return points;
}

int DWaterDlg::CheckWaterLines(const QString& name)
{
    if (copyCount() == 0)
        return 0;
    const OPointList points = ReadGridPoints();
    if (points.empty())
        return 0;
    const qint32 x0 = points.front()->X;
    const qint32 xN = points.back()->X;
    WSegList upper;
    WSegList lower;
    buildBoundary(points, false, upper);
    buildBoundary(points, true, lower);

    int reported = 0;
    for (int i = 0; i < copyCount(); ++i) {
        if (!m_bNewMode && i == m_nCurrentIndex)
            continue;
        const auto* other = static_cast<const OWater*>(copyAt(i));
        if (!other || other->Points.size() < 2 || other->Points.front()->X >= xN)
            continue;
        const QString text =
            LanguagePack::text(kConflictText).arg(name, other->Name);
        for (size_t k = 1; k < other->Points.size(); ++k) {
            const OPoint& p = *other->Points[k - 1];
            const OPoint& q = *other->Points[k];
            if (!(q.X > x0 && p.X <= xN))
                continue;
            const WSegment onY(p, q, nullptr, 1, false);
            const WSegment onW(p, q, nullptr, 1, true);
            if (upper.Crosses(onY) || upper.Crosses(onW) || lower.Crosses(onY) ||
                lower.Crosses(onW)) {
                refuseText(text, kCrossCaption);
                ++reported;
                break;
            }
            bool overlap = false;
            for (qint32 x : {std::max(p.X, x0), std::min(q.X, xN)}) {
                const qint32 ourY = upper.ProfileYAt(x);
                const qint32 ourW = lower.ProfileYAt(x);
                const qint32 otherY = onY.YAt(x);
                const qint32 otherW = onW.YAt(x);
                if ((otherY < ourY || otherW < ourY) && ourW < otherY)
                    overlap = true;
            }
            if (overlap) {
                refuseText(text, kOverlapCaption);
                ++reported;
                break;
            }
        }
    }
    return reported ? 1 : 0;
}

bool DWaterDlg::checkFields(Store store)
{
    // Text that is no number is refused in every column; an empty lower level
    // or pressure still means the level and no pressure.
    if (CFlexGridEditor* grid = pointGrid(); grid && !grid->CheckNumbers())
        return false;
    if (!checkPoints(store))
        return false;
    if (CFlexGridEditor* grid = pointGrid(); grid && !grid->IsColumnAscending(1)) {
        refuse(kXNotIncreasing);
        grid->FocusCell(grid->grid()->Row(), grid->grid()->Col());
        return false;
    }
    const QString name =
        store == Store::Create ? m_strNewName.toUpper() : listCombo()->itemText(m_nCurrentIndex);
    return CheckWaterLines(name) == 0;
}

bool DWaterDlg::checkOnSelectionChange()
{
    if (!checkPoints(Store::Selection))
        return false;
    return CheckWaterLines(listCombo()->itemText(m_nCurrentIndex)) == 0;
}

bool DWaterDlg::checkPoints(Store store)
{
    if (!pointGrid())
        return true;
    const OWater* shown = store == Store::Create ? nullptr : current();
    return hasTwoPoints(ReadGridPoints().size(), shown ? shown->Points.size() : 0);
}

void DWaterDlg::storeFields(ArchiveObject& object, Store store)
{
    auto& line = static_cast<OWater&>(object);
    line.Legend = m_strLegend;
    if (swatch())
        line.Colour = qint32(swatch()->GetColor());
    if (store == Store::Create)
        line.Number = -1;
    OPointList points = ReadGridPoints();
    if (!points.empty())
        line.Points = std::move(points);
}

void DWaterDlg::commitList()
{
    m_lines.clear();
    for (auto& copy : takeTypedCopies())
        m_lines.push_back(std::move(copy));
}

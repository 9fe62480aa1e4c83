#include "dialogs/DPressureDlg.h"

#include "model/FieldRanges.h"
#include "model/LengthLimit.h"
#include "model/Units.h"
#include "platform/ui/DataExchange.h"

#include <QLineEdit>

#include <utility>

DPressureDlg::DPressureDlg(int standardId, UnitSystem units,
                           std::vector<std::unique_ptr<OPressure>>& pressures, QWidget* parent)
    : ObjectListOf<OPressure>(kTemplateId, units, standardId, parent), m_pressures(pressures)
{
}

std::vector<ObjectListDlg::ClassCombo> DPressureDlg::classCombos() const
{
    return {{kClassCombo, kClassLabel, 1}};
}

std::vector<qint32> DPressureDlg::classIdsOf(const ArchiveObject& object) const
{
    return {static_cast<const OPressure&>(object).Class};
}

void DPressureDlg::setClassId(ArchiveObject& object, size_t, qint32 classId)
{
    static_cast<OPressure&>(object).Class = classId;
}

bool DPressureDlg::onInitDialog()
{
    appendToLabel(kLengthLabel, lengthSuffix(units()));
    appendToLabel(kIntensityLabel, stressSuffix(units()));
    for (int id : {kFrom, kTo, kIntensity, kSlope})
        if (auto* edit = itemAs<QLineEdit>(id))
            connect(edit, &QLineEdit::textEdited, this, [this] { OnModified(); });
    for (auto& pressure : m_pressures)
        addCopy(std::make_unique<OPressure>(*pressure));
    return ObjectListDlg::onInitDialog();
}

void DPressureDlg::doDataExchange(DataExchange& dx)
{
    ObjectListDlg::doDataExchange(dx);
    dx.length(kFrom, m_fFrom, MaxUserLength(units()));
    dx.length(kTo, m_fTo, MaxUserLength(units()));
    dx.number(kIntensity, m_fIntensity);
    dx.range(kIntensity, m_fIntensity,
             InUserUnits(FieldRanges::kSurchargeIntensity, kQtyStress, units()));
    dx.number(kSlope, m_fSlope);
    dx.range(kSlope, m_fSlope, FieldRanges::kSurchargeSlope);
}

void DPressureDlg::showObject(ArchiveObject& object)
{
    const auto& pressure = static_cast<OPressure&>(object);
    m_strLegend = pressure.Legend;
    m_fFrom = float(FixedToLength(pressure.FromX, units()));
    m_fTo = float(FixedToLength(pressure.ToX, units()));
    m_fIntensity = float(ToUserUnits(pressure.Intensity, kQtyStress, units()));
    m_fSlope = pressure.Slope;
    updateData(false);
}

void DPressureDlg::setNewDefaults()
{
    m_fFrom = m_fTo = m_fIntensity = m_fSlope = 0.0f;
}

bool DPressureDlg::checkFields(Store)
{
    if (m_fFrom == m_fTo) {
        refuse(kSameEnds);
        return false;
    }
    return true;
}

void DPressureDlg::storeFields(ArchiveObject& object, Store store)
{
    auto& pressure = static_cast<OPressure&>(object);
    pressure.Legend = m_strLegend;
    pressure.Slope = m_fSlope;
    pressure.Class = selectedClass(kClassCombo);
    float from = m_fFrom;
    float to = m_fTo;
    // A new strip is kept from left to right; an edited one as typed.
    if (store == Store::Create && to < from)
        std::swap(from, to);
    pressure.FromX = UserLengthToFixed(from, units());
    pressure.ToX = UserLengthToFixed(to, units());
    pressure.Intensity = float(FromUserUnits(m_fIntensity, kQtyStress, units()));
}

void DPressureDlg::commitList()
{
    m_pressures.clear();
    for (auto& copy : takeTypedCopies())
        m_pressures.push_back(std::move(copy));
}

#include "dialogs/DForceDlg.h"

#include "model/FieldRanges.h"
#include "model/LengthLimit.h"
#include "model/Units.h"
#include "platform/LanguagePack.h"
#include "platform/ui/DataExchange.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kLoadClassType = 1;

QuantityKind intensityKind(qint32 type)
{
    return type == OForce::kLinear ? kQtyLineLoad : kQtyForce;
}

QString intensitySuffix(qint32 type, UnitSystem units)
{
    if (type != OForce::kLinear)
        return ObjectListDlg::forceSuffix(units);
    return units == kUnitsImperial ? QStringLiteral(" [lb/ft]:")
           : units == kUnitsTonne  ? QStringLiteral(" [t/m]:")
                                   : QStringLiteral(" [kN/m]:");
}

} // namespace

DForceDlg::DForceDlg(int standardId, UnitSystem units, std::vector<std::unique_ptr<OForce>>& forces,
                     QWidget* parent)
    : ObjectListOf<OForce>(kTemplateId, units, standardId, parent), m_forces(forces)
{
}

std::vector<ObjectListDlg::ClassCombo> DForceDlg::classCombos() const
{
    return {{kClassCombo, kClassLabel, kLoadClassType}};
}

std::vector<qint32> DForceDlg::classIdsOf(const ArchiveObject& object) const
{
    return {static_cast<const OForce&>(object).Class};
}

void DForceDlg::setClassId(ArchiveObject& object, size_t, qint32 classId)
{
    static_cast<OForce&>(object).Class = classId;
}

bool DForceDlg::onInitDialog()
{
    if (auto* label = itemAs<QLabel>(kIntensityLabel))
        m_strIntensityLabel = label->text();
    appendToLabel(kAbscissaLabel, lengthSuffix(units()));
    appendToLabel(kPitchLabel, lengthSuffix(units()));
    if (auto* types = itemAs<QComboBox>(kType)) {
        types->clear();
        for (qint32 type : {OForce::kLinear, OForce::kRepeated, OForce::kSingle})
            types->addItem(LanguagePack::text(kFirstTypeName + type - 1), type);
        connect(types, &QComboBox::activated, this, [this] { OnTypeChange(); });
    }
    for (int id : {kSlope, kIntensity, kPitch, kAbscissa})
        if (auto* edit = itemAs<QLineEdit>(id))
            connect(edit, &QLineEdit::textEdited, this, [this] { OnModified(); });
    for (auto& force : m_forces)
        if (force->Type != OForce::kTie)
            addCopy(std::make_unique<OForce>(*force));
    return ObjectListDlg::onInitDialog();
}

void DForceDlg::doDataExchange(DataExchange& dx)
{
    ObjectListDlg::doDataExchange(dx);
    dx.length(kAbscissa, m_fAbscissa, MaxUserLength(units()));
    dx.number(kIntensity, m_fIntensity);
    dx.range(kIntensity, m_fIntensity,
             InUserUnits(selectedType() == OForce::kLinear ? FieldRanges::kLinearForceIntensity
                                                           : FieldRanges::kForceIntensity,
                         intensityKind(selectedType()), units()));
    dx.length(kPitch, m_fPitch, MaxUserLength(units()));
    dx.number(kSlope, m_fSlope);
    dx.rangeCheckedOnStore(kSlope, FieldRanges::kForceSlope);
}

qint32 DForceDlg::selectedType() const
{
    const auto* types = itemAs<QComboBox>(kType);
    return types && types->currentIndex() >= 0 ? types->currentData().toInt() : OForce::kLinear;
}

void DForceDlg::OnTypeChange()
{
    const qint32 type = selectedType();
    if (auto* label = itemAs<QLabel>(kIntensityLabel))
        label->setText(m_strIntensityLabel + intensitySuffix(type, units()));
    for (int id : {kPitch, kPitchLabel})
        if (QWidget* w = item(id))
            w->setVisible(type == OForce::kRepeated);
    m_bEditPending = 1;
}

void DForceDlg::showObject(ArchiveObject& object)
{
    const auto& force = static_cast<OForce&>(object);
    if (auto* types = itemAs<QComboBox>(kType)) {
        const int at = types->findData(force.Type);
        types->setCurrentIndex(at >= 0 ? at : 2);
    }
    OnTypeChange();
    m_strLegend = force.Legend;
    m_fAbscissa = float(FixedToLength(force.X, units()));
    m_fIntensity = float(ToUserUnits(force.Intensity, intensityKind(force.Type), units()));
    m_fPitch = float(ToUserUnits(force.Pitch, kQtyLength, units()));
    m_fSlope = force.Slope;
    updateData(false);
}

void DForceDlg::setNewDefaults()
{
    m_fAbscissa = m_fIntensity = m_fPitch = m_fSlope = 0.0f;
    if (auto* types = itemAs<QComboBox>(kType))
        types->setCurrentIndex(0);
    OnTypeChange();
}

bool DForceDlg::checkFields(Store store)
{
    // The slope keeps its own message, in the order below.
    const bool slopeBad = !FieldRanges::kForceSlope.Holds(m_fSlope);
    const bool pitchBad = selectedType() == OForce::kRepeated && m_fPitch == 0.0f;
    // A new force is checked for its pitch first, an edited one for its slope.
    if (store == Store::Create) {
        if (pitchBad) {
            refuse(kPitchNeeded);
            return false;
        }
        if (slopeBad) {
            refuse(kSlopeRange, kNewName);
            return false;
        }
        return true;
    }
    if (slopeBad) {
        refuse(kSlopeRange);
        return false;
    }
    if (pitchBad) {
        refuse(kPitchNeeded);
        return false;
    }
    return true;
}

void DForceDlg::storeFields(ArchiveObject& object, Store store)
{
    auto& force = static_cast<OForce&>(object);
    force.Legend = m_strLegend;
    force.Type = selectedType();
    force.Class = selectedClass(kClassCombo);
    force.X = UserLengthToFixed(m_fAbscissa, units());
    const double intensity = FromUserUnits(m_fIntensity, intensityKind(force.Type), units());
    // OK stores the size of the force; the slope gives its direction.
    force.Intensity = float(store == Store::Selection ? intensity : std::abs(intensity));
    force.Pitch = float(FromUserUnits(m_fPitch, kQtyLength, units()));
    force.Slope = m_fSlope;
}

void DForceDlg::commitList()
{
    std::erase_if(m_forces, [](const auto& f) { return f->Type != OForce::kTie; });
    for (auto& copy : takeTypedCopies())
        m_forces.push_back(std::move(copy));
}

#include "walls/DWizardDialogs.h"

#include "dialogs/controls/ClassCombo.h"

#include "dialogs/controls/DColorButton.h"
#include "dialogs/controls/ReplaceControl.h"
#include "document/CTolvenhartDoc.h"
#include "model/FieldRanges.h"
#include "model/LengthLimit.h"
#include "model/OForce.h"
#include "model/OPressure.h"
#include "model/OSoil.h"
#include "model/Units.h"
#include "platform/LanguagePack.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/QtPrompter.h"
#include "standards/tables/TClassiMoltiplicatori.h"
#include "walls/DWizardSht.h"

#include <QComboBox>
#include <QLabel>

#include <cmath>

namespace {

constexpr int kWizardMsgNoName = 1028;
constexpr int kMsgNameUsed = 1029;
constexpr int kWizardCaptionSoil = 2053;
constexpr int kWizardCaptionLoad = 2055;
constexpr int kMsgZeroPitch = 2137;
constexpr int kMsgSlope = 2089;
constexpr int kStringLinear = 1032; // then repeated force, force
constexpr int kWizardStringGravel = 1054; // then sand, silt, clay
constexpr int kWizardLoadClassType = 1;

void AppendToLabel(QLabel* label, const QString& suffix)
{
    if (label)
        label->setText(label->text() + suffix);
}

QString StressSuffix(UnitSystem units)
{
    return units == kUnitsImperial ? QStringLiteral(" [psf]:")
           : units == kUnitsTonne  ? QStringLiteral(" [t/m²]:")
                                   : QStringLiteral(" [kPa]:");
}

std::optional<qint32> FirstClass(CADODatabase* db, qint32 language, int standard, int type)
{
    if (!db || standard == 0)
        return std::nullopt;
    TClassiMoltiplicatori table(*db);
    if (!table.Open(table.FormatSelect(language, standard, type)) || table.IsEof())
        return std::nullopt;
    qint32 id = 0;
    if (!table.GetFieldValue(QStringLiteral("ID Classe"), id))
        return std::nullopt;
    return id;
}

void Refuse(int textId, int captionId, QWidget* focus = nullptr)
{
    QtPrompter::current().message(textId, captionId, Prompter::Icon::Error, Prompter::Buttons::Ok);
    if (focus)
        focus->setFocus();
}

} // namespace


static qint32 SelectedData(const QComboBox* combo)
{
    return combo && combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
}

// --- soil

DWizardSoilDLg::DWizardSoilDLg(DWizardSht& sheet, OSoil& soil, int captionId, int withClass,
                               QWidget* parent)
    : Dialog(kTemplateId, parent), m_strName(soil.Name), m_strLegend(soil.Legend),
      m_fCohesion(float(ToUserUnits(soil.Cohesion, kQtyStress, sheet.m_nUnitSystem))),
      m_fFriction(soil.Friction),
      m_fDry(float(ToUserUnits(soil.DryUnitWeight, kQtyUnitWeight, sheet.m_nUnitSystem))),
      m_fWet(float(ToUserUnits(soil.WetUnitWeight, kQtyUnitWeight, sheet.m_nUnitSystem))),
      m_sheet(sheet), m_Soil(soil), m_nCaptionId(captionId), m_bWithClass(withClass)
{
    m_nClass2 =
        FirstClass(sheet.m_pDatabase, sheet.m_nLanguageId, sheet.m_nStandardId, 2).value_or(0);
}

bool DWizardSoilDLg::onInitDialog()
{
    setWindowTitle(LanguagePack::text(m_nCaptionId));
    if (auto* classes = itemAs<QComboBox>(kSoilClass)) {
        if (m_bWithClass) {
            classes->clear();
            for (int i = 0; i < 4; ++i)
                classes->addItem(LanguagePack::text(kWizardStringGravel + i));
            classes->setCurrentIndex(std::clamp(m_nSoilClass - 1, 0, 3));
        } else {
            classes->hide();
            if (QWidget* label = item(kSoilClassLabel))
                label->hide();
        }
    }
    if (auto* swatch = replaceControl<DColorButton>(item(kSwatch))) {
        swatch->SetColor(static_cast<quint32>(m_Soil.Colour));
        if (auto* b = itemAs<QAbstractButton>(kColour))
            connect(b, &QAbstractButton::clicked, swatch, [swatch] { swatch->ChooseColor(); });
    }
    const UnitSystem units = m_sheet.m_nUnitSystem;
    AppendToLabel(itemAs<QLabel>(kCohesionLabel), StressSuffix(units));
    AppendToLabel(itemAs<QLabel>(kWeightLabel), units == kUnitsImperial ? QStringLiteral(" [pcf]")
                                                : units == kUnitsTonne
                                                    ? QStringLiteral(" [t/m³]")
                                                    : QStringLiteral(" [kN/m³]"));
    const auto db = m_sheet.m_pDatabase;
    auto* unitWeight = itemAs<QComboBox>(kClass3);
    auto* friction = itemAs<QComboBox>(kClass8);
    FillClassCombo(friction, item(kClass8Edit), db, m_sheet.m_nLanguageId, m_sheet.m_nStandardId, 8,
                   false);
    FillClassCombo(unitWeight, item(kClass3Edit), db, m_sheet.m_nLanguageId, m_sheet.m_nStandardId,
                   3, false);
    // The combos show the classes the soil holds, and a new soil the standard's
    // first: what they show is what OK stores, and a project the wizard made
    // runs without its soils being opened again.
    SelectClass(unitWeight, m_Soil.UnitWeightClass);
    SelectClass(friction, m_Soil.FrictionClass);
    return Dialog::onInitDialog();
}

void DWizardSoilDLg::doDataExchange(DataExchange& dx)
{
    dx.text(kName, m_strName);
    dx.text(kLegend, m_strLegend);
    // The ranges of the soils of the section, in the user's units.
    const UnitSystem units = m_sheet.m_nUnitSystem;
    const auto inUnits = [units](double v, QuantityKind quantity) {
        return ToUserUnits(v, quantity, units);
    };
    dx.number(kCohesion, m_fCohesion);
    dx.minMax(kCohesion, double(m_fCohesion), inUnits(FieldRanges::kCohesion.Min, kQtyStress),
              inUnits(FieldRanges::kCohesion.Max, kQtyStress));
    dx.number(kFriction, m_fFriction);
    dx.minMax(kFriction, double(m_fFriction), FieldRanges::kFriction.Min,
              FieldRanges::kFriction.Max);
    for (auto [id, value] : {std::pair{kDry, &m_fDry}, {kWet, &m_fWet}}) {
        dx.number(id, *value);
        dx.minMax(id, double(*value), inUnits(FieldRanges::kUnitWeight.Min, kQtyUnitWeight),
                  inUnits(FieldRanges::kUnitWeight.Max, kQtyUnitWeight));
    }
}

bool DWizardSoilDLg::Store()
{
    if (!updateData(true))
        return false;
    if (m_strName.isEmpty()) {
        Refuse(kWizardMsgNoName, kWizardCaptionSoil, item(kName));
        return false;
    }
    m_strName = m_strName.toUpper();
    for (const auto& other : m_sheet.m_pDoc->m_Soils)
        if (other.get() != &m_Soil && other->Name == m_strName) {
            Refuse(kMsgNameUsed, kWizardCaptionSoil, item(kName));
            return false;
        }
    const UnitSystem units = m_sheet.m_nUnitSystem;
    m_Soil.Name = m_strName;
    m_Soil.Legend = m_strLegend;
    // The unit weights take the soil-weight class (type 3), tan phi the
    // friction class (type 8), the cohesion the standard's first class of type 2.
    m_Soil.UnitWeightClass = SelectedData(itemAs<QComboBox>(kClass3));
    m_Soil.FrictionClass = SelectedData(itemAs<QComboBox>(kClass8));
    m_Soil.CohesionClass = m_nClass2;
    if (auto* swatch = itemAs<DColorButton>(kSwatch))
        m_Soil.Colour = static_cast<qint32>(swatch->GetColor());
    m_Soil.Cohesion = float(FromUserUnits(m_fCohesion, kQtyStress, units));
    m_Soil.DryUnitWeight = float(FromUserUnits(m_fDry, kQtyUnitWeight, units));
    m_Soil.WetUnitWeight = float(FromUserUnits(m_fWet, kQtyUnitWeight, units));
    m_Soil.Friction = m_fFriction;
    if (m_Soil.Ru > 0)
        m_Soil.DryUnitWeight = m_Soil.WetUnitWeight;
    return true;
}

void DWizardSoilDLg::onOK()
{
    if (!Store())
        return;
    if (m_bWithClass)
        if (auto* classes = itemAs<QComboBox>(kSoilClass))
            m_nSoilClass = classes->currentIndex() >= 0 ? classes->currentIndex() + 1 : 1;
    endDialog(1);
}

void DWizardSoilDLg::onCancel()
{
    // Cancel keeps a soil that is still unnamed as it was, rather than holding
    // the user in the dialog; otherwise it stores like OK.
    QString name;
    if (auto* edit = item(kName))
        name = edit->property("text").toString();
    if (m_Soil.Name.isEmpty() && name.trimmed().isEmpty()) {
        endDialog(2);
        return;
    }
    if (Store())
        endDialog(1);
}

// --- surcharge

DWizardLoadDLg::DWizardLoadDLg(DWizardSht& sheet, OPressure& surcharge, QWidget* parent)
    : Dialog(kTemplateId, parent), m_strName(surcharge.Name), m_strLegend(surcharge.Legend),
      m_fIntensity(float(ToUserUnits(surcharge.Intensity, kQtyStress, sheet.m_nUnitSystem))),
      m_fSlope(surcharge.Slope), m_sheet(sheet), m_Pressure(surcharge)
{
}

bool DWizardLoadDLg::onInitDialog()
{
    AppendToLabel(itemAs<QLabel>(kIntensityLabel), StressSuffix(m_sheet.m_nUnitSystem));
    auto* classes = itemAs<QComboBox>(kClass);
    FillClassCombo(classes, item(kClassEdit), m_sheet.m_pDatabase, m_sheet.m_nLanguageId,
                   m_sheet.m_nStandardId, kWizardLoadClassType, true);
    SelectClass(classes, m_Pressure.Class);
    return Dialog::onInitDialog();
}

void DWizardLoadDLg::doDataExchange(DataExchange& dx)
{
    dx.text(kName, m_strName);
    dx.text(kLegend, m_strLegend);
    dx.number(kIntensity, m_fIntensity);
    dx.range(kIntensity, m_fIntensity,
             InUserUnits(FieldRanges::kSurchargeIntensity, kQtyStress, m_sheet.m_nUnitSystem));
    dx.number(kSlope, m_fSlope);
    dx.range(kSlope, m_fSlope, FieldRanges::kSurchargeSlope);
}

void DWizardLoadDLg::onOK()
{
    if (!updateData(true))
        return;
    if (m_strName.isEmpty()) {
        Refuse(kWizardMsgNoName, kWizardCaptionLoad, item(kName));
        return;
    }
    m_Pressure.Name = m_strName.toUpper();
    m_Pressure.Legend = m_strLegend;
    m_Pressure.Intensity = float(FromUserUnits(m_fIntensity, kQtyStress, m_sheet.m_nUnitSystem));
    m_Pressure.Slope = m_fSlope;
    m_Pressure.Class = SelectedData(itemAs<QComboBox>(kClass));
    endDialog(1);
}

// --- force

DWizardForceDLg::DWizardForceDLg(DWizardSht& sheet, OForce& force, QWidget* parent)
    : Dialog(kTemplateId, parent), m_strName(force.Name), m_strLegend(force.Legend),
      m_fIntensity(float(ToUserUnits(force.Intensity,
                                     force.Type == OForce::kLinear ? kQtyLineLoad : kQtyForce,
                                     sheet.m_nUnitSystem))),
      m_fPitch(float(ToUserUnits(force.Pitch, kQtyLength, sheet.m_nUnitSystem))),
      m_fSlope(force.Slope), m_sheet(sheet), m_Force(force)
{
}

bool DWizardForceDLg::onInitDialog()
{
    AppendToLabel(itemAs<QLabel>(kPitchLabel), m_sheet.m_nUnitSystem == kUnitsImperial
                                                   ? QStringLiteral(" [ft]:")
                                                   : QStringLiteral(" [m]:"));
    if (auto* label = itemAs<QLabel>(kIntensityLabel))
        m_strIntensityLabel = label->text();
    if (auto* types = itemAs<QComboBox>(kType)) {
        types->clear();
        for (int i = 0; i < 3; ++i)
            types->addItem(LanguagePack::text(kStringLinear + i), i + 1);
        types->setCurrentIndex(0);
        connect(types, &QComboBox::currentIndexChanged, this, [this] { OnSelectType(); });
    }
    auto* classes = itemAs<QComboBox>(kClass);
    FillClassCombo(classes, item(kClassEdit), m_sheet.m_pDatabase, m_sheet.m_nLanguageId,
                   m_sheet.m_nStandardId, kWizardLoadClassType, true);
    OnSelectType();
    SelectClass(classes, m_Force.Class);
    return Dialog::onInitDialog();
}

int DWizardForceDLg::SelectedType() const
{
    const auto* types = itemAs<QComboBox>(kType);
    return types && types->currentIndex() >= 0 ? types->currentData().toInt() : OForce::kLinear;
}

void DWizardForceDLg::OnSelectType()
{
    const int type = SelectedType();
    const UnitSystem u = m_sheet.m_nUnitSystem;
    QString unit;
    if (type == OForce::kLinear)
        unit = u == kUnitsImperial ? QStringLiteral(" [lb/ft]:")
               : u == kUnitsTonne  ? QStringLiteral(" [t/m]:")
                                   : QStringLiteral(" [kN/m]:");
    else
        unit = u == kUnitsImperial ? QStringLiteral(" [lb]:")
               : u == kUnitsTonne  ? QStringLiteral(" [t]:")
                                   : QStringLiteral(" [kN]:");
    if (auto* label = itemAs<QLabel>(kIntensityLabel))
        label->setText(m_strIntensityLabel + unit);
    const bool repeated = type == OForce::kRepeated;
    for (int id : {kPitch, kPitchLabel})
        if (QWidget* w = item(id))
            w->setVisible(repeated);
}

void DWizardForceDLg::doDataExchange(DataExchange& dx)
{
    dx.text(kName, m_strName);
    dx.text(kLegend, m_strLegend);
    dx.number(kIntensity, m_fIntensity);
    const bool linear = SelectedType() == OForce::kLinear;
    dx.range(kIntensity, m_fIntensity,
             InUserUnits(linear ? FieldRanges::kLinearForceIntensity : FieldRanges::kForceIntensity,
                         linear ? kQtyLineLoad : kQtyForce, m_sheet.m_nUnitSystem));
    dx.length(kPitch, m_fPitch, MaxUserLength(m_sheet.m_nUnitSystem));
    dx.number(kSlope, m_fSlope);
    dx.rangeCheckedOnStore(kSlope, FieldRanges::kForceSlope);
}

void DWizardForceDLg::onOK()
{
    if (!updateData(true))
        return;
    const int type = SelectedType();
    if (m_strName.isEmpty()) {
        Refuse(kWizardMsgNoName, kWizardCaptionLoad, item(kName));
        return;
    }
    if (type == OForce::kRepeated && m_fPitch == 0) {
        Refuse(kMsgZeroPitch, kWizardCaptionLoad, item(kPitch));
        return;
    }
    // The slope keeps its own message, after the name and the pitch.
    if (!FieldRanges::kForceSlope.Holds(m_fSlope)) {
        Refuse(kMsgSlope, kWizardCaptionLoad, item(kSlope));
        return;
    }
    const UnitSystem u = m_sheet.m_nUnitSystem;
    m_Force.Name = m_strName.toUpper();
    m_Force.Legend = m_strLegend;
    m_Force.Type = type;
    m_Force.Intensity = float(FromUserUnits(std::abs(m_fIntensity),
                                            type == OForce::kLinear ? kQtyLineLoad : kQtyForce, u));
    m_Force.Pitch = float(FromUserUnits(m_fPitch, kQtyLength, u));
    m_Force.Slope = m_fSlope;
    m_Force.Class = SelectedData(itemAs<QComboBox>(kClass));
    endDialog(1);
}

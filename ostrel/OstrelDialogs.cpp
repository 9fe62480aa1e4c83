#include "ostrel/OstrelDialogs.h"

#include "dialogs/controls/DColorButton.h"
#include "dialogs/controls/FormHelpers.h"
#include "dialogs/controls/ReplaceControl.h"
#include "model/FieldRanges.h"
#include "model/OOstrel.h"
#include "model/OPressure.h"
#include "model/OSoil.h"
#include "model/Units.h"
#include "platform/LanguagePack.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/QtPrompter.h"
#include "standards/ComboResource.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>

namespace {

constexpr int kOstrelDialogMsgNoName = 1028;
constexpr int kOstrelCaptionLoad = 2055;
constexpr int kLoadTypes = 224;

QString stressSuffix(UnitSystem u)
{
    return u == kUnitsImperial ? QStringLiteral(" [psf]:")
           : u == kUnitsSI     ? QStringLiteral(" [kPa]:")
           : u == kUnitsTonne  ? QStringLiteral(" [t/m²]:")
                               : QString();
}

QString weightSuffix(UnitSystem u)
{
    return u == kUnitsImperial ? QStringLiteral(" [pcf]")
           : u == kUnitsSI     ? QStringLiteral(" [kN/m³]")
           : u == kUnitsTonne  ? QStringLiteral(" [t/m³]")
                               : QString();
}

void hideControls(QWidget* root, std::initializer_list<int> ids)
{
    for (int id : ids)
        if (auto* w = root->findChild<QWidget*>(QStringLiteral("id%1").arg(id)))
            w->hide();
}

} // namespace

// --- surcharge

DOstrelLoadDLg::DOstrelLoadDLg(UnitSystem units, OPressure& surcharge, int loadType, QWidget* parent)
    : Dialog(kTemplateId, parent), m_nLoadType(loadType),
      m_fIntensity(static_cast<float>(ToUserUnits(surcharge.Intensity, kQtyStress, units))),
      m_nUnits(units), m_surcharge(surcharge), m_strName(surcharge.Name), m_strLegend(surcharge.Legend)
{
}

bool DOstrelLoadDLg::onInitDialog()
{
    AppendToLabel(this, kIntensityLabel, stressSuffix(m_nUnits));
    if (auto* types = itemAs<QComboBox>(kLoadType)) {
        types->clear();
        if (const auto items = FillComboFromResource(kLoadTypes, 0, -1))
            types->addItems(*items);
        types->setCurrentIndex(m_nLoadType >= 0 && m_nLoadType < types->count() ? m_nLoadType : -1);
    }
    return Dialog::onInitDialog();
}

void DOstrelLoadDLg::doDataExchange(DataExchange& dx)
{
    dx.text(kName, m_strName);
    dx.text(kLegend, m_strLegend);
    dx.number(kIntensity, m_fIntensity);
    dx.range(kIntensity, m_fIntensity,
             InUserUnits(FieldRanges::kWallSurcharge, kQtyStress, m_nUnits));
}

QString DOstrelLoadDLg::CheckedName()
{
    const QString name = m_strName.trimmed().toUpper();
    if (name.isEmpty()) {
        QtPrompter::current().message(kOstrelDialogMsgNoName, kOstrelCaptionLoad,
                                      Prompter::Icon::Error, Prompter::Buttons::Ok);
        if (QWidget* w = item(kName))
            w->setFocus();
    }
    return name;
}

void DOstrelLoadDLg::Store(OPressure& surcharge, const QString& name)
{
    surcharge.Name = name;
    surcharge.Legend = m_strLegend;
    surcharge.Intensity = static_cast<float>(FromUserUnits(m_fIntensity, kQtyStress, m_nUnits));
    const auto* types = itemAs<QComboBox>(kLoadType);
    m_nLoadType = types && types->currentIndex() >= 0 ? types->currentIndex() : 0;
    endDialog(1);
}

void DOstrelLoadDLg::onOK()
{
    if (!updateData(true))
        return;
    const QString name = CheckedName();
    if (!name.isEmpty())
        Store(m_surcharge, name);
}

// --- soil

DOstrelSoilDLg::DOstrelSoilDLg(UnitSystem units, OSoil& soil, float firstWeight, float secondWeight,
                               bool twoWeights, int captionId, QWidget* parent)
    : DOstrelSoilDLg(units, &soil, firstWeight, secondWeight, twoWeights, captionId, parent)
{
}

DOstrelSoilDLg::DOstrelSoilDLg(UnitSystem units, OSoil* soil, float firstWeight, float secondWeight,
                               bool twoWeights, int captionId, QWidget* parent)
    : Dialog(kTemplateId, parent), m_fFriction(0.0f), m_fCohesion(0.0f),
      m_fFirstWeight(static_cast<float>(ToUserUnits(firstWeight, kQtyUnitWeight, units))),
      m_fSecondWeight(static_cast<float>(ToUserUnits(secondWeight, kQtyUnitWeight, units))),
      m_fWeight(0.0f), m_nUnits(units), m_pSoil(soil), m_bTwoWeights(twoWeights),
      m_strCaption(LanguagePack::text(captionId))
{
    if (soil)
        TakeSoil(*soil);
}

void DOstrelSoilDLg::TakeSoil(OSoil& soil)
{
    m_pSoil = &soil;
    m_fFriction = soil.Friction;
    m_fCohesion = static_cast<float>(ToUserUnits(soil.Cohesion, kQtyStress, m_nUnits));
    m_fWeight = static_cast<float>(ToUserUnits(soil.DryUnitWeight, kQtyUnitWeight, m_nUnits));
    m_strName = soil.Name;
    m_strLegend = soil.Legend;
}

bool DOstrelSoilDLg::onInitDialog()
{
    hideControls(this, {kSoils});
    InitControls(true);
    return Dialog::onInitDialog();
}

void DOstrelSoilDLg::InitControls(bool hideUnitWeight)
{
    if (!m_strCaption.isEmpty())
        setWindowTitle(m_strCaption);
    AppendToLabel(this, kCohesionLabel, stressSuffix(m_nUnits));
    AppendToLabel(this, kWeightsLabel, weightSuffix(m_nUnits));
    AppendToLabel(this, kWeightLabel, weightSuffix(m_nUnits));
    if (!m_bTwoWeights)
        hideControls(this, {kWeightsLabel, kFirstLabel, kSecondLabel, kFirstWeight, kSecondWeight});
    else if (hideUnitWeight)
        hideControls(this, {kWeightLabel, kWeight});
    m_pColour = replaceControl<DColorButton>(item(kColour));
    if (m_pColour) {
        m_pColour->SetColor(static_cast<quint32>(m_pSoil ? m_pSoil->Colour : 0));
        connect(m_pColour, &QAbstractButton::clicked, this, [this] { m_pColour->ChooseColor(); });
    }
    if (auto* button = qobject_cast<QAbstractButton*>(item(kColourButton)))
        connect(button, &QAbstractButton::clicked, this, [this] {
            if (m_pColour)
                m_pColour->ChooseColor();
        });
}

void DOstrelSoilDLg::doDataExchange(DataExchange& dx)
{
    const FieldRange weight = InUserUnits(FieldRanges::kUnitWeight, kQtyUnitWeight, m_nUnits);
    dx.number(kFriction, m_fFriction);
    dx.range(kFriction, m_fFriction, FieldRanges::kFriction);
    dx.number(kCohesion, m_fCohesion);
    dx.range(kCohesion, m_fCohesion, InUserUnits(FieldRanges::kCohesion, kQtyStress, m_nUnits));
    dx.number(kFirstWeight, m_fFirstWeight);
    dx.range(kFirstWeight, m_fFirstWeight, weight);
    dx.number(kSecondWeight, m_fSecondWeight);
    dx.range(kSecondWeight, m_fSecondWeight, weight);
    dx.number(kWeight, m_fWeight);
    dx.range(kWeight, m_fWeight, weight);
    dx.text(kLegend, m_strLegend);
    dx.text(kName, m_strName);
}

void DOstrelSoilDLg::onOK()
{
    if (!updateData(true))
        return;
    if (!m_pSoil)
        return;
    m_pSoil->Name = m_strName.trimmed().toUpper();
    m_pSoil->Legend = m_strLegend;
    m_pSoil->Friction = m_fFriction;
    if (m_pColour)
        m_pSoil->Colour = static_cast<qint32>(m_pColour->GetColor());
    endDialog(1);
}

// --- seismic values

DOstrelQuakeDlg::DOstrelQuakeDlg(float horizontal, float vertical, float reduction, float dynamic,
                                 QWidget* parent)
    : Dialog(kTemplateId, parent), m_fValues{horizontal, vertical, reduction, dynamic}
{
}

void DOstrelQuakeDlg::doDataExchange(DataExchange& dx)
{
    const FieldRange ranges[4] = {FieldRanges::kSeismicKh, FieldRanges::kSeismicKv,
                                  FieldRanges::kOstrelReduction, FieldRanges::kOstrelDynamicFactor};
    for (int i = 0; i < 4; ++i) {
        dx.number(kValues[i], m_fValues[i]);
        // With a horizontal coefficient the check of the wall divides it by
        // the reduction factor r, which it takes from 1 to 2: refused here,
        // where it is typed, rather than by Execute. Without one r is not
        // used, and its default of 0 stands.
        if (i == 2 && m_fValues[0] > 0.0f)
            dx.minMax(kValues[2], double(m_fValues[2]), 1.0, 2.0);
        else
            dx.range(kValues[i], m_fValues[i], ranges[i]);
    }
}

// --- wall choice

DOstrelCheckDLg::DOstrelCheckDLg(const QString& current,
                                 const std::vector<std::unique_ptr<OOstrel>>& walls, QWidget* parent)
    : Dialog(kTemplateId, parent), m_strName(current), m_walls(walls)
{
}

bool DOstrelCheckDLg::onInitDialog()
{
    if (auto* combo = itemAs<QComboBox>(kWalls)) {
        combo->clear();
        int selected = -1;
        for (const auto& wall : m_walls) {
            combo->addItem(wall->Name);
            if (wall->Name.compare(m_strName, Qt::CaseInsensitive) == 0)
                selected = combo->count() - 1;
        }
        combo->setCurrentIndex(selected >= 0 ? selected : (combo->count() ? 0 : -1));
    }
    return Dialog::onInitDialog();
}

void DOstrelCheckDLg::onOK()
{
    const auto* combo = itemAs<QComboBox>(kWalls);
    if (combo && combo->count() > 0)
        m_strName = combo->itemText(combo->currentIndex() >= 0 ? combo->currentIndex() : 0);
    endDialog(1);
}

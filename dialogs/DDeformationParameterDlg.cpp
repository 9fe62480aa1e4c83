#include "dialogs/DDeformationParameterDlg.h"

#include "model/FieldRanges.h"
#include "model/OSoil.h"
#include "model/Units.h"
#include "platform/ui/DataExchange.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

QString stressUnit(UnitSystem units)
{
    return units == kUnitsImperial ? QStringLiteral(" [psf]")
           : units == kUnitsTonne  ? QStringLiteral(" [t/m²]")
                                   : QStringLiteral(" [kPa]");
}

} // namespace

DDeformationParameterDlg::DDeformationParameterDlg(UnitSystem units, OSoil& soil, QWidget* parent)
    : Dialog(kTemplateId, parent),
      m_fModulus(float(ToUserUnits(soil.ElasticModulus, kQtyStress, units))),
      m_fPoisson(soil.Poisson), m_fCompression(soil.Compression),
      m_fRecompression(soil.Recompression),
      m_fPreconsolidation(float(ToUserUnits(soil.Preconsolidation, kQtyStress, units))),
      m_fSkempton(soil.Skempton), m_fAlpha(soil.Alpha), m_nUnits(units), m_soil(soil)
{
}

bool DDeformationParameterDlg::onInitDialog()
{
    for (int id : {kModulusLabel, kPreconsolidationLabel})
        if (auto* label = itemAs<QLabel>(id))
            label->setText(label->text() + stressUnit(m_nUnits));
    const bool consolidation = m_soil.Model == 3;
    if (auto* b = itemAs<QRadioButton>(kConsolidation))
        b->setChecked(consolidation);
    if (auto* b = itemAs<QRadioButton>(kElastic))
        b->setChecked(!consolidation);
    for (int id : {kElastic, kConsolidation})
        if (auto* b = itemAs<QRadioButton>(id))
            connect(b, &QRadioButton::clicked, this, [this] { OnModelChange(); });
    for (int id : {kModulus, kPoisson, kCompression, kRecompression, kPreconsolidation, kSkempton,
                   kAlpha})
        if (auto* edit = itemAs<QLineEdit>(id))
            connect(edit, &QLineEdit::textEdited, this, [this] { m_bModified = 1; });
    OnModelChange();
    Dialog::onInitDialog();
    m_bModified = 0;
    return true;
}

void DDeformationParameterDlg::OnModelChange()
{
    const auto* elastic = itemAs<QRadioButton>(kElastic);
    const bool isElastic = elastic && elastic->isChecked();
    for (int id : {kModulus, kPoisson})
        if (QWidget* w = item(id))
            w->setEnabled(isElastic);
    for (int id : {kCompression, kRecompression, kSkempton, kAlpha, kPreconsolidation})
        if (QWidget* w = item(id))
            w->setEnabled(!isElastic);
    m_bModified = 1;
}

void DDeformationParameterDlg::doDataExchange(DataExchange& dx)
{
    // Only the fields of the chosen model are checked: the others are greyed
    // and keep what they hold.
    const auto* elastic = itemAs<QRadioButton>(kElastic);
    const bool isElastic = !elastic || elastic->isChecked();
    const auto ranged = [&](int id, float& value, const FieldRange& range, bool shown) {
        dx.number(id, value);
        dx.range(id, shown ? value : range.Max, range);
    };
    const FieldRange modulus = InUserUnits(FieldRanges::kElasticModulus, kQtyStress, m_nUnits);
    ranged(kModulus, m_fModulus, modulus, isElastic);
    ranged(kPoisson, m_fPoisson, FieldRanges::kPoisson, isElastic);
    ranged(kCompression, m_fCompression, FieldRanges::kCompressionIndex, !isElastic);
    ranged(kRecompression, m_fRecompression, FieldRanges::kCompressionIndex, !isElastic);
    ranged(kPreconsolidation, m_fPreconsolidation,
           InUserUnits(FieldRanges::kPreconsolidation, kQtyStress, m_nUnits), !isElastic);
    ranged(kSkempton, m_fSkempton, FieldRanges::kSkempton, !isElastic);
    ranged(kAlpha, m_fAlpha, FieldRanges::kConsolidationAlpha, !isElastic);
}

void DDeformationParameterDlg::onOK()
{
    if (!updateData(true))
        return;
    const auto* consolidation = itemAs<QRadioButton>(kConsolidation);
    m_soil.Model = consolidation && consolidation->isChecked() ? 3 : 4;
    m_soil.ElasticModulus = float(FromUserUnits(m_fModulus, kQtyStress, m_nUnits));
    m_soil.Poisson = m_fPoisson;
    m_soil.Compression = m_fCompression;
    m_soil.Recompression = m_fRecompression;
    m_soil.Preconsolidation = float(FromUserUnits(m_fPreconsolidation, kQtyStress, m_nUnits));
    m_soil.Preconsolidation2 = m_soil.Preconsolidation;
    m_soil.Skempton = m_fSkempton;
    m_soil.Alpha = m_fAlpha;
    m_soil.NormallyConsolidated = m_fPreconsolidation > 0.0f ? 0 : 1;
    endDialog(1);
}

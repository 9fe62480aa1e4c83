#include "walls/DBearingPrp.h"

#include "model/LengthLimit.h"
#include "platform/ui/DataExchange.h"

#include <QCheckBox>

#include <cmath>

DBearingPrp::DBearingPrp(WallSheet& sheet, int templateId, float& foundationDepth,
                         float& waterDepth, float& frontSlope)
    : WallPage(sheet, templateId), m_rDepth(foundationDepth), m_rWaterDepth(waterDepth),
      m_rSlope(frontSlope)
{
    m_fDepth = ToDisplay(foundationDepth);
    m_fWaterDepth = ToDisplay(waterDepth);
    m_fSlope = frontSlope;
}

bool DBearingPrp::onInitDialog()
{
    AppendUnit(kDepthLabel);
    AppendUnit(kWaterCheck);
    m_bWater = m_rWaterDepth >= 0 ? 1 : 0;
    if (!m_bWater)
        m_fWaterDepth = 0.0;
    if (auto* check = itemAs<QCheckBox>(kWaterCheck))
        connect(check, &QCheckBox::clicked, this, [this] { OnWaterCheck(); });
    updateData(false);
    EnableItem(kWaterDepth, m_bWater != 0);
    return true;
}

bool DBearingPrp::onSetActive()
{
    SetButtons(WizardSheet::Back | WizardSheet::Next);
    return true;
}

void DBearingPrp::OnWaterCheck()
{
    updateData(true);
    EnableItem(kWaterDepth, m_bWater != 0);
}

void DBearingPrp::doDataExchange(DataExchange& dx)
{
    dx.length(kDepth, m_fDepth, MaxUserLength(m_base.m_nUnitSystem));
    dx.check(kWaterCheck, m_bWater);
    dx.length(kWaterDepth, m_fWaterDepth, MaxUserLength(m_base.m_nUnitSystem));
    dx.number(kSlope, m_fSlope);
    dx.minMax(kSlope, double(m_fSlope), FieldRanges::kGroundSlope.Min,
              FieldRanges::kGroundSlope.Max);
}

bool DBearingPrp::onKillActive()
{
    if (!updateData(true))
        return false;
    const auto differs = [](double a, double b) { return std::fabs(a - b) > 0.0001; };
    if (differs(m_rDepth, ToMetres(m_fDepth)) || differs(m_rSlope, m_fSlope))
        m_bChanged = 1;
    if (m_bWater && (m_rWaterDepth < 0 || differs(m_rWaterDepth, ToMetres(m_fWaterDepth))))
        m_bChanged = 1;
    if (!m_bWater && m_rWaterDepth >= 0)
        m_bChanged = 1;
    return true;
}

bool DBearingPrp::Commit()
{
    if (!isCreated() || !m_bChanged)
        return true;
    m_rDepth = ToMetres(m_fDepth);
    m_rWaterDepth = m_bWater ? ToMetres(m_fWaterDepth) : -1.0f;
    m_rSlope = m_fSlope;
    return true;
}

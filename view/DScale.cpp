#include "view/DScale.h"

#include "model/LengthLimit.h"
#include "platform/CFormat.h"
#include "platform/ui/DataExchange.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <cmath>

DScale::DScale(QWidget* parent) : Dialog(TemplateId, parent) {}

bool DScale::onInitDialog()
{
    m_ShownX = ToUserUnits(m_OriginX, kQtyLength, m_nUnitSystem);
    m_ShownY = ToUserUnits(m_OriginY, kQtyLength, m_nUnitSystem);
    const bool result = Dialog::onInitDialog();
    const std::pair<int, void (DScale::*)()> buttons[] = {
        {FitId, &DScale::OnFit}, {CentreXId, &DScale::OnCentreX}, {CentreYId, &DScale::OnCentreY}};
    for (auto [id, handler] : buttons)
        if (auto* button = itemAs<QAbstractButton>(id))
            connect(button, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
    if (auto* edit = itemAs<QLineEdit>(HorizontalScaleId))
        connect(edit, &QLineEdit::textEdited, this, [this] { OnChangeHorizontalScale(); });
    return result;
}

void DScale::doDataExchange(DataExchange& dx)
{
    dx.number(HorizontalScaleId, m_ScaleX);
    dx.minMax(HorizontalScaleId, m_ScaleX, MinScale, MaxScale);
    dx.number(VerticalScaleId, m_ScaleY);
    dx.minMax(VerticalScaleId, m_ScaleY, MinScale, MaxScale);
    dx.length(OriginXId, m_ShownX, MaxUserLength(m_nUnitSystem));
    dx.length(OriginYId, m_ShownY, MaxUserLength(m_nUnitSystem));
    if (dx.saving() && !dx.failed()) {
        m_OriginX = FromUserUnits(m_ShownX, kQtyLength, m_nUnitSystem);
        m_OriginY = FromUserUnits(m_ShownY, kQtyLength, m_nUnitSystem);
    }
}

double DScale::CentredOrigin(double extent, qint32 area, double n, double start) const
{
    const double metres = (extent - area * n / 10.0) / 20000.0 + start;
    // Two decimals, cut toward zero.
    return std::trunc(ToUserUnits(metres, kQtyLength, m_nUnitSystem) * 100.0) / 100.0;
}

void DScale::OnFit()
{
    m_ScaleX = m_FitScaleX;
    m_ScaleY = m_FitScaleY;
    m_ShownX = CentredOrigin(m_SectionWidth, m_DrawingWidth, m_ScaleX, m_SectionLeft);
    m_ShownY = CentredOrigin(m_SectionHeight, m_DrawingHeight, m_ScaleY, m_SectionBottom);
    updateData(false);
}

void DScale::OnCentreX()
{
    if (!updateData(true))
        return;
    m_ShownX = CentredOrigin(m_SectionWidth, m_DrawingWidth, m_ScaleX, m_SectionLeft);
    updateData(false);
}

void DScale::OnCentreY()
{
    if (!updateData(true))
        return;
    m_ShownY = CentredOrigin(m_SectionHeight, m_DrawingHeight, m_ScaleY, m_SectionBottom);
    updateData(false);
}

void DScale::OnChangeHorizontalScale()
{
    // The vertical scale follows the horizontal one as it is typed. A number still
    // being typed ("1e") is left alone, without a message at every key.
    auto* horizontal = itemAs<QLineEdit>(HorizontalScaleId);
    auto* vertical = itemAs<QLineEdit>(VerticalScaleId);
    if (!horizontal || !vertical)
        return;
    const std::optional<double> n = cParseDouble(horizontal->text().trimmed());
    if (!n)
        return;
    m_ScaleX = m_ScaleY = *n;
    vertical->setText(horizontal->text().trimmed());
}

#include "dialogs/DSettlementResultDlg.h"

#include "platform/ui/DataExchange.h"

#include <QLabel>

DSettlementResultDlg::DSettlementResultDlg(UnitSystem units, double settlement, QWidget* parent)
    : Dialog(kTemplateId, parent), m_fSettlement(float(ToUserUnits(settlement, kQtyLength, units))),
      m_nUnits(units)
{
}

bool DSettlementResultDlg::onInitDialog()
{
    if (auto* label = itemAs<QLabel>(kLabel))
        label->setText(label->text() + (m_nUnits == kUnitsImperial ? QStringLiteral(" [ft]:")
                                                                   : QStringLiteral(" [m]:")));
    return Dialog::onInitDialog();
}

void DSettlementResultDlg::doDataExchange(DataExchange& dx)
{
    dx.number(kValue, m_fSettlement);
}

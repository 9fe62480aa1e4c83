#pragma once

#include "model/Units.h"
#include "platform/ui/Dialog.h"

// The single result of a settlement analysis, in the document's length unit.
// Nothing typed into the box is kept.
class DSettlementResultDlg : public Dialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 162;
    static constexpr int kValue = 1158;
    static constexpr int kLabel = 1159;

    // `settlement` in metres.
    DSettlementResultDlg(UnitSystem units, double settlement, QWidget* parent = nullptr);

    float m_fSettlement;
    UnitSystem m_nUnits;

protected:
    bool onInitDialog() override;
    void doDataExchange(DataExchange& dx) override;
};

#pragma once

#include "model/Units.h"
#include "platform/ui/Dialog.h"

// The seismic values of a project: horizontal and vertical coefficients (as
// typed), the seismic surcharge (kPa to the caller, shown in the project's unit)
// and the switch of the critical-acceleration search.
class DQuakeDlg : public Dialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 149;
    static constexpr int kKh = 1093;
    static constexpr int kKv = 1094;
    static constexpr int kGravityLabel = 1095;
    static constexpr int kGravityValue = 1098;
    static constexpr int kThird = 1096;
    static constexpr int kThirdLabel = 1097;
    static constexpr int kCritical = 1211;

    DQuakeDlg(UnitSystem units, float kh, float kv, float thirdKPa, int critical,
              QWidget* parent = nullptr);

    float m_fKh;
    float m_fKv;
    float m_fThird; // in the shown unit while the dialog runs; kPa after OK
    int m_bCritical;

protected:
    bool onInitDialog() override;
    void doDataExchange(DataExchange& dx) override;
    void onOK() override;

private:
    UnitSystem m_nUnits;
};

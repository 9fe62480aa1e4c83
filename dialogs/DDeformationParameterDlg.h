#pragma once

#include "model/Units.h"
#include "platform/ui/Dialog.h"

class OSoil;

// The deformation model of a soil with its parameters: elastic (modulus and
// Poisson coefficient) or consolidation (compression and recompression
// coefficients, preconsolidation pressure, Skempton and alpha parameters).
// Stresses are shown in the unit system's stress unit. OK stores the values into
// the soil; Cancel leaves the soil as it was.
class DDeformationParameterDlg : public Dialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 161;
    static constexpr int kElastic = 1139;
    static constexpr int kConsolidation = 1140;
    static constexpr int kModulus = 1142;
    static constexpr int kPoisson = 1143;
    static constexpr int kCompression = 1147;
    static constexpr int kRecompression = 1145;
    static constexpr int kPreconsolidation = 1038;
    static constexpr int kSkempton = 1150;
    static constexpr int kAlpha = 1151;
    static constexpr int kModulusLabel = 1141;
    static constexpr int kPreconsolidationLabel = 1148;

    DDeformationParameterDlg(UnitSystem units, OSoil& soil, QWidget* parent = nullptr);

    // 1 once the model or a value was changed in the dialog.
    int m_bModified = 0;

    float m_fModulus;
    float m_fPoisson;
    float m_fCompression;
    float m_fRecompression;
    float m_fPreconsolidation;
    float m_fSkempton;
    float m_fAlpha;

    void OnModelChange();

protected:
    bool onInitDialog() override;
    void doDataExchange(DataExchange& dx) override;
    void onOK() override;

private:
    UnitSystem m_nUnits;
    OSoil& m_soil;
};

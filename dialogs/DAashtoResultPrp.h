#pragma once

#include "dialogs/DResultSht.h"

// One case of the external stability that the AASHTO design workbook computed
// (the static one or the seismic one), on the wall-check template: the sliding
// resistance and factor, the vertical resultant of the bearing check, the
// eccentricity of the eccentricity check with its limit (in the lever arm's
// row), the effective width B' of the bearing check with the bearing pressure
// on it and the bearing factor. The wall check's moment and overturning factor
// have no AASHTO counterpart and are hidden.
class DAashtoResultPrp : public DResultPage
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 160;

    // `column`: OAashto::kStaticCase or OAashto::kSeismicCase.
    DAashtoResultPrp(DResultSht& sheet, int column);

    int m_nCase;
    float m_fForce = 0;
    float m_fSlidingFs = 0;
    float m_fPressure = 0;
    float m_fBearingFs = 0;
    float m_fWidth = 0;
    float m_fEccentricity = 0;
    float m_fEccentricityLimit = 0;
    // The results hold the eccentricity check; else m_fEccentricity is the
    // bearing check's (results saved by an older version).
    bool m_bEccentricityCheck = true;
    // The eccentricity check has a resultant and |e| is beyond its limit.
    bool m_bEccentricityShown = false;
    bool m_bEccentricityExceeds = false;
    float m_fVertical = 0;

protected:
    bool onInitDialog() override;
    void doDataExchange(DataExchange& dx) override;
};

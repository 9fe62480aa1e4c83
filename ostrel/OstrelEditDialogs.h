#pragma once

#include "ostrel/OstrelDialogs.h"

class CTolvenhartDoc;
class DOstrelSht;

// The surcharge of an edited Ostrel wall. A name that another surcharge of the
// project has makes the dialog edit that surcharge instead: without a question
// for the edit sheet's new surcharge, after a question for a named one. The
// surcharge the dialog ends on is `m_pSurcharge`.
class DOstrelCaricoDLg : public DOstrelLoadDLg
{
    Q_OBJECT
public:
    static constexpr int kMsgOtherSurcharge = 2156;

    DOstrelCaricoDLg(UnitSystem units, OPressure& surcharge, int loadType, DOstrelSht& sheet,
                     QWidget* parent = nullptr);

    OPressure* m_pSurcharge;

protected:
    void onOK() override;

private:
    DOstrelSht& m_sheet;
};

// One soil of an edited Ostrel wall, chosen among the project's soils: its
// legend, colour, friction, cohesion and unit weight are written into that
// soil on OK (its name stays). The soil the dialog ends on is `m_pSoil`.
class DOstrelTerrenoDLg : public DOstrelSoilDLg
{
    Q_OBJECT
public:
    static constexpr int kMsgNoSoils = 2162;

    DOstrelTerrenoDLg(CTolvenhartDoc& doc, UnitSystem units, OSoil* soil, float firstWeight,
                      float secondWeight, bool twoWeights, int captionId, QWidget* parent = nullptr);

    OSoil* Soil() const { return m_pSoil; }
    void OnSelChangeSoil();

protected:
    bool onInitDialog() override;
    void onOK() override;

private:
    CTolvenhartDoc& m_doc;
};

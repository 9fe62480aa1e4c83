#pragma once

#include "model/Units.h"
#include "platform/ui/Dialog.h"

#include <QString>

#include <memory>
#include <vector>

class DColorButton;
class OOstrel;
class OPressure;
class OSoil;

// The surcharge of a new Ostrel wall: name, legend, load type and intensity
// (shown in the user's stress unit, written back in kPa).
class DOstrelLoadDLg : public Dialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 224;
    static constexpr int kName = 1016;
    static constexpr int kLegend = 1009;
    static constexpr int kIntensity = 1147;
    static constexpr int kIntensityLabel = 1148;
    static constexpr int kLoadType = 1135;

    DOstrelLoadDLg(UnitSystem units, OPressure& surcharge, int loadType, QWidget* parent = nullptr);

    int m_nLoadType;
    float m_fIntensity; // in the user's unit

protected:
    bool onInitDialog() override;
    void doDataExchange(DataExchange& dx) override;
    void onOK() override;
    // The typed name in upper case; empty after the message that asks for one.
    QString CheckedName();
    // The surcharge takes the typed name, legend and intensity; the load type
    // is the chosen one. Ends the dialog with OK.
    void Store(OPressure& surcharge, const QString& name);

    UnitSystem m_nUnits;
    OPressure& m_surcharge;
    QString m_strName;
    QString m_strLegend;
};

// One soil of a new Ostrel wall: name, legend, colour, friction, cohesion and
// either one unit weight or a minimum and a maximum (the structural fill). The
// caller takes the numbers (in the user's units) after OK.
class DOstrelSoilDLg : public Dialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 226;
    static constexpr int kName = 1016;
    static constexpr int kLegend = 1009;
    static constexpr int kFriction = 1021;
    static constexpr int kCohesion = 1020;
    static constexpr int kCohesionLabel = 1026;
    static constexpr int kFirstWeight = 1264;
    static constexpr int kSecondWeight = 1265;
    static constexpr int kWeightsLabel = 1263;
    static constexpr int kFirstLabel = 1261;
    static constexpr int kSecondLabel = 1262;
    static constexpr int kWeight = 1024;
    static constexpr int kWeightLabel = 1182;
    static constexpr int kColour = 1015;
    static constexpr int kColourButton = 1014;

    static constexpr int kSoils = 1293;

    DOstrelSoilDLg(UnitSystem units, OSoil& soil, float firstWeight, float secondWeight,
                   bool twoWeights, int captionId, QWidget* parent = nullptr);

    float m_fFriction;
    float m_fCohesion;
    float m_fFirstWeight;
    float m_fSecondWeight;
    float m_fWeight;

protected:
    // The soil may be none (the soil dialog of an edited wall).
    DOstrelSoilDLg(UnitSystem units, OSoil* soil, float firstWeight, float secondWeight,
                   bool twoWeights, int captionId, QWidget* parent);

    bool onInitDialog() override;
    void doDataExchange(DataExchange& dx) override;
    void onOK() override;
    // Caption, unit labels, the colour swatch; hides the weights not asked for
    // (the unit weight too with two weights when `hideUnitWeight`).
    void InitControls(bool hideUnitWeight);
    // The dialog's values from a soil.
    void TakeSoil(OSoil& soil);

    UnitSystem m_nUnits;
    OSoil* m_pSoil;
    bool m_bTwoWeights;
    QString m_strCaption;
    QString m_strName;
    QString m_strLegend;
    DColorButton* m_pColour = nullptr;
};

// The seismic values of an Ostrel wall: horizontal and vertical coefficients,
// reduction factor and dynamic factor, as typed.
class DOstrelQuakeDlg : public Dialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 225;
    static constexpr int kValues[4] = {1093, 1094, 1260, 1261};

    DOstrelQuakeDlg(float horizontal, float vertical, float reduction, float dynamic,
                    QWidget* parent = nullptr);

    float m_fValues[4];

protected:
    void doDataExchange(DataExchange& dx) override;
};

// The choice of the Ostrel wall a view checks.
class DOstrelCheckDLg : public Dialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 231;
    static constexpr int kWalls = 1008;

    DOstrelCheckDLg(const QString& current, const std::vector<std::unique_ptr<OOstrel>>& walls,
                    QWidget* parent = nullptr);

    QString m_strName;

protected:
    bool onInitDialog() override;
    void onOK() override;

private:
    const std::vector<std::unique_ptr<OOstrel>>& m_walls;
};

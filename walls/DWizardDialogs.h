#pragma once

#include "model/Units.h"
#include "platform/ui/Dialog.h"

#include <QString>

class CADODatabase;
class DWizardSht;
class OForce;
class OPressure;
class OSoil;
class QComboBox;


// One soil of the wizard. OK and Cancel both store a valid soil and close with OK.
class DWizardSoilDLg : public Dialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 213;
    static constexpr int kName = 1016, kLegend = 1009, kCohesion = 1020, kFriction = 1021;
    static constexpr int kDry = 1022, kWet = 1023, kSwatch = 1015, kColour = 1014;
    static constexpr int kSoilClass = 1127, kSoilClassLabel = 1257;
    static constexpr int kClass3 = 1135, kClass8 = 1136, kClass3Edit = 1051, kClass8Edit = 1052;
    static constexpr int kCohesionLabel = 1026, kWeightLabel = 1027;

    DWizardSoilDLg(DWizardSht& sheet, OSoil& soil, int captionId, int withClass,
                   QWidget* parent = nullptr);

    QString m_strName, m_strLegend;
    float m_fCohesion, m_fFriction, m_fDry, m_fWet;
    int m_nSoilClass = 1;

protected:
    bool onInitDialog() override;
    void doDataExchange(DataExchange& dx) override;
    void onOK() override;
    void onCancel() override;

private:
    bool Store();

    DWizardSht& m_sheet;
    OSoil& m_Soil;
    int m_nCaptionId;
    int m_bWithClass;
    qint32 m_nClass2 = 0;
};

// The surcharge of the geometry page.
class DWizardLoadDLg : public Dialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 215;
    static constexpr int kName = 1016, kLegend = 1009, kIntensity = 1038, kSlope = 1042;
    static constexpr int kClass = 1135, kClassEdit = 1051, kIntensityLabel = 1148;

    DWizardLoadDLg(DWizardSht& sheet, OPressure& surcharge, QWidget* parent = nullptr);

    QString m_strName, m_strLegend;
    float m_fIntensity, m_fSlope;

protected:
    bool onInitDialog() override;
    void doDataExchange(DataExchange& dx) override;
    void onOK() override;

private:
    DWizardSht& m_sheet;
    OPressure& m_Pressure;
};

// The force of the geometry page: a linear force, a repeated force or a force.
class DWizardForceDLg : public Dialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 235;
    static constexpr int kName = 1016, kLegend = 1009, kType = 1037, kIntensity = 1049;
    static constexpr int kPitch = 1043, kSlope = 1042, kClass = 1135, kClassEdit = 1051;
    static constexpr int kIntensityLabel = 1050, kPitchLabel = 1045;

    DWizardForceDLg(DWizardSht& sheet, OForce& force, QWidget* parent = nullptr);

    void OnSelectType();

    QString m_strName, m_strLegend;
    float m_fIntensity, m_fPitch, m_fSlope;

protected:
    bool onInitDialog() override;
    void doDataExchange(DataExchange& dx) override;
    void onOK() override;

private:
    int SelectedType() const;

    DWizardSht& m_sheet;
    OForce& m_Force;
    QString m_strIntensityLabel;
};

#pragma once

#include "model/Units.h"
#include "platform/ui/Dialog.h"

#include <QString>

#include <memory>
#include <vector>

class CConfigListCtrl;
class CTolvenhartDoc;
class DColorButton;
class OAashto;
class OBlock;
class OPressure;
class OSoil;

// What the AASHTO dialogs need of the wizard or view that opens them: the unit
// system, the design standard and the project (for the soil names in use).
struct AashtoContext
{
    UnitSystem units = kUnitsSI;
    int standardId = 0;
    const CTolvenhartDoc* doc = nullptr;
    // Soils of the project being built that are not in the document yet (the
    // wizard's other soils): their names are taken too.
    std::vector<const OSoil*> otherSoils;
};

// The first partial-factor class of a type of the project's standard (0 without
// a standard or a database row).
qint32 AashtoFirstClass(int standardId, int type);

// One soil of an AASHTO project, with its soil class when asked for. Cancel and
// Esc store valid values too and end with OK: the wizard's soil buttons always
// take what the dialog shows.
class DAashtoSoilDLg : public Dialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 244;
    static constexpr int kName = 1016;
    static constexpr int kLegend = 1009;
    static constexpr int kCohesion = 1020;
    static constexpr int kCohesionLabel = 1026;
    static constexpr int kFriction = 1021;
    static constexpr int kDryWeight = 1022;
    static constexpr int kWeightLabel = 1027;
    static constexpr int kWetWeight = 1023;
    static constexpr int kColourButton = 1014;
    static constexpr int kColour = 1015;
    static constexpr int kSoilClass = 1127;
    static constexpr int kSoilClassLabel = 1257;
    static constexpr int kUnitWeightClass = 1135;
    static constexpr int kUnitWeightClassEdit = 1051;
    static constexpr int kFrictionClass = 1136;
    static constexpr int kFrictionClassEdit = 1052;

    DAashtoSoilDLg(const AashtoContext& context, OSoil& soil, int captionId, bool withClass,
                   QWidget* parent = nullptr);

    int m_nSoilClass = 1;

protected:
    bool onInitDialog() override;
    void doDataExchange(DataExchange& dx) override;
    void onOK() override;
    void onCancel() override;

private:
    bool store();

    AashtoContext m_context;
    OSoil& m_soil;
    bool m_bWithClass;
    QString m_strCaption;
    QString m_strLegend;
    QString m_strName;
    float m_fCohesion;
    float m_fFriction;
    float m_fDryWeight;
    float m_fWetWeight;
    qint32 m_nCohesionClass = 0;
    qint32 m_nUndrainedClass = 0;
    DColorButton* m_pColour = nullptr;
};

// The surcharge of an AASHTO project: name, legend, live and dead values in the
// user's stress unit, and its load class.
class DAashtoLoadDLg : public Dialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 241;
    static constexpr int kName = 1016;
    static constexpr int kLegend = 1009;
    static constexpr int kLive = 1313;
    static constexpr int kDead = 1039;
    static constexpr int kLiveLabel = 1311;
    static constexpr int kDeadLabel = 1312;
    static constexpr int kClass = 1135;
    static constexpr int kClassEdit = 1051;

    DAashtoLoadDLg(const AashtoContext& context, OPressure& surcharge, QWidget* parent = nullptr);

    float m_fLive = 0.0f;
    float m_fDead = 0.0f;

protected:
    bool onInitDialog() override;
    void doDataExchange(DataExchange& dx) override;
    void onOK() override;

private:
    AashtoContext m_context;
    OPressure& m_surcharge;
    QString m_strName;
    QString m_strLegend;
};

// The seismic values of an AASHTO project: the peak ground acceleration
// coefficient, the vertical coefficient and the two seismic factors.
class DAashtoQuakeDlg : public Dialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 247;
    static constexpr int kValues[4] = {1093, 1094, 1260, 1261};

    DAashtoQuakeDlg(float first, float second, float third, float fourth,
                    QWidget* parent = nullptr);

    float m_fValues[4];

protected:
    void doDataExchange(DataExchange& dx) override;
};

// The choice of the block wall an AASHTO check addresses.
class DAashtoDlg : public Dialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 185;
    static constexpr int kWalls = 1106;

    DAashtoDlg(const std::vector<std::unique_ptr<OBlock>>& walls, const QString& current,
               QWidget* parent = nullptr);

    OBlock* m_pChosen = nullptr;

protected:
    bool onInitDialog() override;
    void onOK() override;

private:
    const std::vector<std::unique_ptr<OBlock>>& m_walls;
    QString m_strCurrent;
};

// The options of an AASHTO check in a grid of 25 rows. Enter and Esc act on the
// grid and never close the dialog.
class AashtoOptionDlg : public Dialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 246;
    static constexpr int kGrid = 1001;
    static constexpr int kLabelHeader = 1331;
    static constexpr int kValueHeader = 1033;
    static constexpr int kRows = 25;

    AashtoOptionDlg(UnitSystem units, OAashto& aashto,
                    const std::vector<std::unique_ptr<OSoil>>& soils, const OBlock* wall,
                    QWidget* parent = nullptr);

    CConfigListCtrl* grid() const { return m_pGrid; }

protected:
    bool onInitDialog() override;
    void onOK() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void buildRows();

    UnitSystem m_nUnits;
    OAashto& m_aashto;
    const std::vector<std::unique_ptr<OSoil>>& m_soils;
    const OBlock* m_pWall;
    CConfigListCtrl* m_pGrid = nullptr;
};

// Unit suffixes of the AASHTO dialogs: " [ft]:" or " [m]:" for lengths, the
// stress suffix " [psf]:", " [kPa]:" or " [t/m²]:"; empty for other systems.
QString AashtoLengthSuffix(UnitSystem units);
QString AashtoStressSuffix(UnitSystem units);

#pragma once

#include "model/OOstrel.h"
#include "model/OPressure.h"
#include "ostrel/OstrelPages.h"
#include "platform/ui/WizardSheet.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

class CTolvenhartDoc;
class DOstrelSht;
class QComboBox;

// General data of an edited Ostrel wall: position and side of its face, its
// name (a new wall only), standard, category, life, facing and products.
class DOstrelDatiGeneraliPrp : public PropertyPage
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 229;
    static constexpr int kName = OstrelGeneralFields::kName;
    static constexpr int kAbscissa = 1072;
    static constexpr int kOrdinate = 1053;
    static constexpr int kSide = 1090;

    explicit DOstrelDatiGeneraliPrp(DOstrelSht& sheet);

    float m_fAbscissa; // in the user's length unit
    float m_fOrdinate;
    QString m_strName;

protected:
    bool onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    void doDataExchange(DataExchange& dx) override;

private:
    DOstrelSht& m_sheet;
    OstrelGeneralFields m_fields;
    bool m_bFirst = true;
};

// Wall height and embedment, backfill slope, toe ground, the wall's surcharge
// among the project's and the seismic values of an edited wall.
class DOstrelGeometriaPrp : public OstrelGeometryPage
{
    Q_OBJECT
public:
    explicit DOstrelGeometriaPrp(DOstrelSht& sheet);

    // Reads the typed backfill, toe and load distance into the wall.
    bool SaveData();
    void OnLoad() override;
    void OnQuake() override;

protected:
    bool onInitDialog() override;
    bool onKillActive() override;

private:
    // A horizontal coefficient with a reduction factor outside 1 to 2 is
    // refused, naming the field and the range.
    bool checkReductionFactor();

    DOstrelSht& m_sheet;
};

// The three soils of an edited wall, each one of the project's soils.
class DOstrelTerrenoPrp : public OstrelSoilPage
{
    Q_OBJECT
public:
    explicit DOstrelTerrenoPrp(DOstrelSht& sheet);

    void OnSoil(Which which) override;

protected:
    bool onInitDialog() override;
    bool onKillActive() override;

private:
    DOstrelSht& m_sheet;
};

// Heights, coping, blocks with their layer counts and reinforcement lengths of
// an edited wall; going Back does not keep the page's last typing.
class DOstrelMuroPrp : public OstrelWallPage
{
    Q_OBJECT
public:
    explicit DOstrelMuroPrp(DOstrelSht& sheet);

protected:
    bool SaveSheet() override;

private:
    DOstrelSht& m_sheet;
};

// The edit sheet of one Ostrel wall (a working copy that belongs to the
// caller). Finish recomputes the wall's outline, layers and backfill profile,
// places its surcharge and adds it to the project when it is new. The project's
// soils and surcharges that the sheet's dialogs edit in place get their values
// back when the sheet ends any other way.
class DOstrelSht : public WizardSheet
{
    Q_OBJECT
public:
    static constexpr int kNewCaption = 1036;
    static constexpr int kEditCaption = 1035;

    DOstrelSht(UnitSystem units, OOstrel& wall, CTolvenhartDoc& doc, QComboBox* walls,
               int captionId, QWidget* parent = nullptr);
    ~DOstrelSht() override;

    bool SaveData();
    // The first surcharge of the project with that name in any letter case.
    OPressure* FindSurcharge(const QString& name) const;
    // The wall's surcharge becomes `load`; the sheet's own new one is dropped
    // when it is not that one.
    void SetLoad(OPressure* load);

    OOstrel& m_Wall;
    CTolvenhartDoc& m_doc;
    OPressure* m_pLoad = nullptr;
    int m_bNew;
    UnitSystem m_nUnitSystem;
    QComboBox* m_pWalls;
    // The project's surcharges renamed by a finished sheet: old and new name.
    std::vector<std::pair<QString, QString>> m_Renamed;

    std::unique_ptr<DOstrelDatiGeneraliPrp> m_pGeneral;
    std::unique_ptr<DOstrelGeometriaPrp> m_pGeometry;
    std::unique_ptr<DOstrelTerrenoPrp> m_pSoils;
    std::unique_ptr<DOstrelMuroPrp> m_pWallPage;

private:
    struct SoilValues
    {
        OSoil* soil;
        QString legend;
        float friction, cohesion, dry;
        qint32 colour;
    };

    void AddPages();
    void Restore();

    std::unique_ptr<OPressure> m_pOwnedLoad;
    std::vector<SoilValues> m_SoilsBefore;
    std::vector<std::pair<OPressure*, OPressure>> m_LoadsBefore;
    bool m_bFinished = false;
};

#pragma once

#include "aashto/DAashtoWizardSht.h"
#include "model/OOstrel.h"
#include "model/OPressure.h"
#include "model/OSoil.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/WizardSheet.h"

#include <array>
#include <memory>

class CTolvenhartDoc;
class DOstrelWizardSht;
class QComboBox;
class QLineEdit;

// General data of a new Ostrel project: the project texts and date, the wall's
// name, its reference standard, structure category, design life, facing and
// reinforcement products.
class DOstrelGeneralDataPrp : public DAashtoGeneralDataPrp
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 222;
    static constexpr int kName = 1016;
    static constexpr int kStandard = 1260;
    static constexpr int kCategory = 1258;
    static constexpr int kLife = 1259;
    static constexpr int kFacingType = 1261;
    static constexpr int kFacingStandard = 1262;
    static constexpr int kReinforceType = 1263;
    static constexpr int kProductCount = 1267;
    static constexpr int kProducts[3] = {1264, 1265, 1266};

    explicit DOstrelGeneralDataPrp(DOstrelWizardSht& sheet);

    void FillFacingStandards(qint32 id);
    void FillProducts(qint32 id1, qint32 id2, qint32 id3);
    void OnSelChangeProductCount();
    void OnSelChangeReinforceType();

protected:
    bool onInitDialog() override;
    bool onKillActive() override;

private:
    void fillStrips(bool polymeric, const std::array<qint32, 3>& ids);

    DOstrelWizardSht& m_sheet;
};

// Wall height and embedment, backfill slope, toe ground, surcharge and seismic values.
class DOstrelGeometryPrp : public PropertyPage
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 236;
    enum Field
    {
        WallHeight,
        EmbeddedDepth,
        BackingFillHeight,
        BackingFillSlope,
        BackingFillBacking,
        ToeBacking,
        ToeSlope,
        LoadBacking,
        LoadLength,
        kFieldCount
    };
    static constexpr int kEdits[kFieldCount] = {1069, 1070, 1071, 1073, 1072, 1075, 1076, 1077, 1078};
    static constexpr int kLoadButton = 1079;
    static constexpr int kQuakeButton = 1228;
    static constexpr int kPicture = 1173;

    explicit DOstrelGeometryPrp(DOstrelWizardSht& sheet);

    // Reads the typed backfill, toe and load values into the wall.
    bool SaveData();
    void OnLoad();
    void OnQuake();

    std::array<QString, kFieldCount> m_str;
    OPressure m_Surcharge;
    bool m_bValidated = true;

protected:
    bool onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    int onWizardNext() override;
    void doDataExchange(DataExchange& dx) override;

private:
    QLineEdit* edit(int field) const;
    void readFields(std::initializer_list<int> fields);

    DOstrelWizardSht& m_sheet;
    QString m_strQuakeCaption;
    bool m_bFirst = true;
};

// The three soils of the wall: structural fill, backfill and foundation.
class DOstrelSoilPrp : public PropertyPage
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 220;
    static constexpr int kStructural = 1253;
    static constexpr int kBackfill = 1255;
    static constexpr int kFoundation = 1228;
    static constexpr int kPicture = 1173;

    explicit DOstrelSoilPrp(DOstrelWizardSht& sheet);

    void OnStructuralSoil();
    void OnBackFillSoil();
    void OnFoundationSoil();

    bool m_bValidated = true;

protected:
    bool onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    int onWizardNext() override;

private:
    DOstrelWizardSht& m_sheet;
};

// Heights, coping, blocks with their layer counts and reinforcement lengths.
class DOstrelWallPrp : public PropertyPage
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 227;
    static constexpr int kWallHeight = 1266, kPanelHeight = 1267, kMechanicalHeight = 1268,
                         kEmbeddedDepth = 1269, kCopingHeight = 1270, kRealCopingHeight = 1271,
                         kBlocks = 1272, kTotalLayers = 1273;
    static constexpr int kLengths[3] = {1274, 1275, 1276};
    static constexpr int kLayers[3] = {1277, 1278, 1279};
    static constexpr int kLabels[9] = {1280, 1281, 1282, 1202, 1284, 1285, 1286, 1287, 1288};

    explicit DOstrelWallPrp(DOstrelWizardSht& sheet);

    bool ExchangeValues(bool store);
    void UpdateLayout();
    void OnSelChangeBlocks();
    void OnKillFocusBlock1Layers();
    void OnKillFocusBlock2Layers();

    bool m_bValidated = true;

protected:
    bool onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    int onWizardNext() override;
    bool onWizardFinish() override;
    void doDataExchange(DataExchange& dx) override;

private:
    float m_f[9] = {}; // heights and lengths in the user's unit

    DOstrelWizardSht& m_sheet;
};

// The new Ostrel project: one wall with its soils, the foundation ground, the
// surcharge, the project texts and the seismic coefficient, written into the
// document on Finish.
class DOstrelWizardSht : public WizardSheet
{
    Q_OBJECT
public:
    explicit DOstrelWizardSht(CTolvenhartDoc& doc, QWidget* parent = nullptr);
    ~DOstrelWizardSht() override;

    bool SaveData();

    CTolvenhartDoc& m_doc;
    UnitSystem m_nUnitSystem;
    int m_StandardId = 0;
    OOstrel m_Wall;
    std::unique_ptr<OSoil> m_pBackfillSoil;
    std::unique_ptr<OSoil> m_pFoundationSoil;
    std::unique_ptr<OSoil> m_pStructuralSoil;

    std::unique_ptr<DOstrelGeneralDataPrp> m_pGeneral;
    std::unique_ptr<DOstrelGeometryPrp> m_pGeometry;
    std::unique_ptr<DOstrelSoilPrp> m_pSoils;
    std::unique_ptr<DOstrelWallPrp> m_pWallPage;

private:
    void AddPages();
};

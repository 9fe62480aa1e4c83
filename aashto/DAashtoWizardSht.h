#pragma once

#include "aashto/AashtoDialogs.h"
#include "dialogs/DAashtoGeneralDataPrp.h"
#include "model/OBlock.h"
#include "model/ORinfo.h"
#include "model/OPressure.h"
#include "model/OSoil.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/WizardSheet.h"

#include <QDate>
#include <QString>

#include <array>
#include <memory>

class CTolvenhartDoc;
class DAashtoWizardSht;
class Geotessuto;
class OAashto;
class QComboBox;
class QLineEdit;

// Ground, wall heights, improvement layer, backslope, toe slope and surcharge
// width, with the surcharge and seismic dialogs.
class DAashtoGeometryPrp : public PropertyPage
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 238;
    enum Field
    {
        H,     // height of the lower wall
        D,     // embedment depth
        Hu,    // height of the upper wall, 0 = none
        T,     // thickness of the improvement layer, 0 = none
        Hs,    // height of the backslope
        Beta,  // backslope angle (degrees)
        Alpha, // toe-slope angle (degrees)
        B,     // width of the surcharge
        kFieldCount
    };
    static constexpr int kEdits[kFieldCount] = {1069, 1070, 1074, 1072, 1071, 1073, 1076, 1078};
    static constexpr int kSurchargeButton = 1079;
    static constexpr int kSeismicButton = 1228;
    static constexpr int kPicture = 1173;

    explicit DAashtoGeometryPrp(DAashtoWizardSht& sheet);

    bool SaveData();

    std::array<float, kFieldCount> m_f{};
    std::array<QString, kFieldCount> m_str;
    OPressure m_Surcharge;
    float m_fLive = 0.0f;
    float m_fDead = 0.0f;
    bool m_bValidated = true;

    // The surcharge and seismic buttons, callable from tests.
    void OnSurcharge();
    void OnSeismic();

protected:
    bool onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    int onWizardNext() override;
    void doDataExchange(DataExchange& dx) override;

private:
    QLineEdit* edit(int field) const;
    void parseModified(std::initializer_list<int> fields);

    DAashtoWizardSht& m_sheet;
    QString m_strSeismicCaption;
};

// The five soils of the project and the soil class of the embankment.
class DAashtoSoilPrp : public PropertyPage
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 239;
    enum Soil
    {
        Embankment,
        CageFill,
        Backfill,
        Improvement,
        Foundation,
        kSoilCount
    };
    static constexpr int kButtons[kSoilCount] = {1253, 1254, 1255, 1228, 1299};
    static constexpr int kCaptions[kSoilCount] = {1087, 1086, 1084, 1083, 1088};
    static constexpr int kPicture = 1173;

    explicit DAashtoSoilPrp(DAashtoWizardSht& sheet);

    // Puts the soils into the document, replacing its soils.
    bool SaveData();
    // Opens the soil dialog of one soil (a button of the page).
    void OnSoil(int soil);

    std::array<std::unique_ptr<OSoil>, kSoilCount> m_Soils;
    int m_nSoilClass = 1;
    bool m_bImprovementInUse = false;
    bool m_bValidated = true;

protected:
    bool onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    int onWizardNext() override;

private:
    void showNames();

    DAashtoWizardSht& m_sheet;
};

// The manufacturer, family and model choices of catalogue products of one kind.
struct AashtoCascade
{
    QComboBox* producers = nullptr;
    QComboBox* families = nullptr;
    QComboBox* models = nullptr;
    bool facing = true;      // facing units (type 1 or less), else reinforcements (3 or more)
    float requiredW = -1.0f; // facing units of this block width only; negative: any

    bool passes(const Geotessuto& product) const;
    void FillProducers() const;
    void FillFamilies() const;
    void FillModels() const;
    qint32 SelectedId() const;
    void SetEnabled(bool on) const;
    // Takes the selections of another cascade, one combo after the other.
    void CopySelection(const AashtoCascade& from) const;
};

// The lower block wall: its size, batter, facing units and reinforcements.
class DAashtoBlockPrp : public PropertyPage
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 242;
    static constexpr int kName = 1016;
    static constexpr int kHeight = 1069;
    static constexpr int kWidth = 1068;
    static constexpr int kBatter = 1074;
    static constexpr int kLength = 1060;
    static constexpr int kBlockHeight = 1059;
    static constexpr int kBlockWidth = 1065;
    static constexpr int kProducer1 = 1063, kFamily1 = 1051, kModel1 = 1052;
    static constexpr int kProducer2 = 1064, kFamily2 = 1053, kModel2 = 1054;
    static constexpr int kSecond = 1301;
    static constexpr int kUnitLabels[4] = {1070, 1075, 1045, 1079};

    DAashtoBlockPrp(DAashtoWizardSht& sheet, int templateId = kTemplateId);

    // Appends " [ft]:" or " [m]:" to a label of the page.
    void AppendLengthUnit(int id);

    bool SaveData();

    OBlock m_Lower;
    OBlock m_Upper;
    std::unique_ptr<ORinfo> m_pFirst = std::make_unique<ORinfo>();
    std::unique_ptr<ORinfo> m_pSecond = std::make_unique<ORinfo>();
    QString m_strName;
    float m_fHeight = 0.0f;
    float m_fWidth = 0.0f;
    float m_fBatter = 0.0f;
    float m_fLength = 0.0f;
    float m_fBlockHeight = 0.0f;
    float m_fBlockWidth = 0.0f;
    int m_bSecond = 0;
    bool m_bValidated = true;

    AashtoCascade first() const;
    AashtoCascade second() const;

protected:
    bool onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    int onWizardNext() override;
    bool onWizardFinish() override;
    void doDataExchange(DataExchange& dx) override;

    // The wall the page edits (the lower or the upper one).
    virtual OBlock& wall() { return m_Lower; }
    void OnFirstModel();
    void OnSecondModel();
    void OnSecondChanged();
    void connectCascades();
    // Checks of both wall pages; false keeps the page.
    bool checkWall(float height, int heightId);
    // Whether the reinforcement the layers take carries a load; message and
    // focus when not.
    bool checkLoadBearing();
    // The definitions of the page from its choices, in metres.
    void takeDefinitions(bool keepEmptySecond);

    DAashtoWizardSht& m_sheet;
};

// The upper (piggy-back) block wall standing on the lower one.
class DAashtoPiggybackBlockPrp : public DAashtoBlockPrp
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 245;

    explicit DAashtoPiggybackBlockPrp(DAashtoWizardSht& sheet);

    bool SaveData();

    float m_fLowerBlockWidth = -1.0f;

protected:
    bool onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    int onWizardNext() override { return -1; }
    OBlock& wall() override;

private:
    void takeLowerBlockWidth();
};

// The new AASHTO project: general data, geometry, soils, the lower wall and,
// when an upper wall height is given, the upper wall. Finish writes the whole
// section into the document and fills the AASHTO inputs; Cancel writes nothing
// (the seismic dialog of the geometry page sets the document's coefficients at
// once).
class DAashtoWizardSht : public WizardSheet
{
    Q_OBJECT
public:
    DAashtoWizardSht(CTolvenhartDoc& doc, OAashto& aashto, QWidget* parent = nullptr);
    ~DAashtoWizardSht() override;

    // Runs the page commits in order, then builds the strata and the remaining
    // AASHTO inputs. False (with the failing page shown) when a commit fails.
    bool SaveData();

    AashtoContext Context() const;
    // Gives a document without a design standard the AASHTO one of the
    // standards database (its checks and classes too); returns the document's
    // standard id.
    static int AdoptAashtoStandard(CTolvenhartDoc& doc);

    CTolvenhartDoc& m_doc;
    OAashto& m_aashto;
    UnitSystem m_nUnitSystem;
    int m_nStandardId;
    // The block wall the AASHTO check addresses, set on Finish.
    QString m_strCheckWall;
    // The soils in the document after the soil commit.
    OSoil* m_pImprovementSoil = nullptr;
    OSoil* m_pFoundationSoil = nullptr;
    std::array<OSoil*, DAashtoSoilPrp::kSoilCount> m_DocSoils{};

    std::unique_ptr<DAashtoGeneralDataPrp> m_pGeneral;
    std::unique_ptr<DAashtoGeometryPrp> m_pGeometry;
    std::unique_ptr<DAashtoSoilPrp> m_pSoils;
    std::unique_ptr<DAashtoBlockPrp> m_pBlock;
    std::unique_ptr<DAashtoPiggybackBlockPrp> m_pPiggyback;

    // A length typed on a page, in metres.
    double Metres(float userLength) const;

private:
    void AddPages();
    void BuildStrata();
    void SetRemainingInputs();
};

#pragma once

#include "model/OOstrel.h"
#include "model/Units.h"
#include "platform/ui/PropertyPage.h"

#include <QString>

#include <array>
#include <initializer_list>

class QComboBox;
class QLineEdit;

// What the general-data pages of the Ostrel wizard and of the Ostrel edit sheet
// share: the standard, category, life, facing and product combos, and reading
// them back into the wall.
class OstrelGeneralFields
{
public:
    static constexpr int kName = 1016;
    static constexpr int kStandard = 1260;
    static constexpr int kCategory = 1258;
    static constexpr int kLife = 1259;
    static constexpr int kFacingType = 1261;
    static constexpr int kFacingStandard = 1262;
    static constexpr int kReinforceType = 1263;
    static constexpr int kProductCount = 1267;
    static constexpr int kProducts[3] = {1264, 1265, 1266};

    OstrelGeneralFields(PropertyPage& page, OOstrel& wall) : m_page(page), m_wall(wall) {}

    // Fills every combo from the standards database and the word file and
    // selects the wall's values; connects the two combos that act.
    void Fill();
    void FillFacingStandards(qint32 id);
    void FillProducts(qint32 id1, qint32 id2, qint32 id3);
    void OnSelChangeProductCount();
    void OnSelChangeReinforceType();

    // Reads the standard, category, life, facing, reinforcement type and
    // products into the wall, with the facing unit's values from the standards
    // database. Refuses (message, focus, false) a design life that is not in
    // the life table and a facing unit whose values cannot be read.
    bool Read();

private:
    void fillStrips(bool polymeric, const std::array<qint32, 3>& ids);

    PropertyPage& m_page;
    OOstrel& m_wall;
};

// What the geometry pages of both sheets share: nine edits that show their unit
// until a value is typed, read into the wall only when typed.
class OstrelGeometryPage : public PropertyPage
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

    virtual void OnLoad() = 0;
    virtual void OnQuake() = 0;

    std::array<QString, kFieldCount> m_str;
    bool m_bValidated = true;
    // The vertical seismic coefficient the seismic dialog last confirmed.
    float m_fVertical = 0.0f;
    bool m_bVerticalSet = false;

protected:
    OstrelGeometryPage(OOstrel& wall, UnitSystem units);

    bool onInitDialog() override;
    bool onSetActive() override;
    int onWizardNext() override;
    void doDataExchange(DataExchange& dx) override;

    QLineEdit* edit(int field) const;
    float* field(int f) const;
    void readFields(std::initializer_list<int> fields);
    // The embedded depth against the wall height after reading both; `equalOk`
    // lets them be equal. Message and focus when refused.
    bool checkDepth(bool equalOk);
    // The typed lengths against the range a length of the section takes: the
    // first beyond it is refused, naming the field and the range, and has the
    // keys.
    bool checkLengths();
    // The seismic dialog on the wall's values and the given vertical value;
    // the button shows the horizontal value or its own caption.
    void runQuake(float vertical);
    void setLoadCaption(const QString& name);

    OOstrel& m_wall;
    UnitSystem m_nUnitSystem;
    QString m_strQuakeCaption;
    bool m_bFirst = true;
};

// What the soil pages of both sheets share: three buttons that open the soil
// dialog of the structural fill, the backfill and the foundation.
class OstrelSoilPage : public PropertyPage
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 220;
    static constexpr int kStructural = 1253;
    static constexpr int kBackfill = 1255;
    static constexpr int kFoundation = 1228;
    static constexpr int kPicture = 1173;

    enum Which
    {
        Structural,
        Backfill,
        Foundation
    };

    void OnStructuralSoil() { OnSoil(Structural); }
    void OnBackFillSoil() { OnSoil(Backfill); }
    void OnFoundationSoil() { OnSoil(Foundation); }
    virtual void OnSoil(Which which) = 0;

    bool m_bValidated = true;

protected:
    OstrelSoilPage(OOstrel& wall, UnitSystem units);

    bool onInitDialog() override;
    bool onSetActive() override;
    int onWizardNext() override;

    static int ButtonOf(Which which);
    static int CaptionOf(Which which);
    // The wall's weights the dialog starts with: min and max of the structural
    // fill, else the unit weight and 0.
    std::pair<float, float> WeightsOf(Which which) const;
    // The dialog's values (user units) into the wall: friction, cohesion and
    // the weights.
    void StoreValues(Which which, float friction, float cohesion, float first, float second,
                     float weight);
    void SetButtonText(Which which, const QString& text);

    OOstrel& m_wall;
    UnitSystem m_nUnitSystem;
};

// What the wall pages of both sheets share: heights, coping, blocks with their
// layer counts and reinforcement lengths, and the layout they give.
class OstrelWallPage : public PropertyPage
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

    bool ExchangeValues(bool store);
    void UpdateLayout();
    void OnSelChangeBlocks();
    void OnKillFocusBlock1Layers();
    void OnKillFocusBlock2Layers();

    bool m_bValidated = true;

protected:
    // `storeOnLeave`: the page's edits reach the wall also when it is left with
    // Back (the wizard's form).
    OstrelWallPage(OOstrel& wall, UnitSystem units, bool storeOnLeave);

    // The sheet's Finish.
    virtual bool SaveSheet() = 0;

    bool onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    int onWizardNext() override;
    bool onWizardFinish() override;
    void doDataExchange(DataExchange& dx) override;

    OOstrel& m_wall;
    UnitSystem m_nUnitSystem;

private:
    float m_f[9] = {}; // heights and lengths in the user's unit
    bool m_bStoreOnLeave;
};

namespace OstrelPageText {
// "[m]" or "[ft]", the cue of a length edit.
QString LengthCue(UnitSystem u);
// An error box with the current prompter.
void ErrorBox(int text, int caption);
} // namespace OstrelPageText

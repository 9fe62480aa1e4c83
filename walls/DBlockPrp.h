#pragma once

#include "model/ORinfo.h"
#include "walls/WallSheet.h"

class DBlockSht;
class Geotessuto;
class OBlock;
class QComboBox;

// The first page of the block-wall editor: name, side, the wall it stands on,
// the facing product, the sizes and the facing reinforcement. The wall takes
// the page's values when the page is left; the commit rebuilds the wall's
// definitions (the facing first) and its corners.
class DBlockPrp : public WallPage
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 145;
    static constexpr int kName = 1016, kSide = 1090, kBaseWall = 1112;
    static constexpr int kProducer = 1063, kFamily = 1051, kModel = 1052;
    static constexpr int kHeight = 1069, kWidth = 1068, kOriginX = 1072, kOriginY = 1053;
    static constexpr int kSlope = 1074, kLength = 1060, kPitch = 1059, kFlap = 1065;
    static constexpr int kSegmentCheck = 1179, kSegmentValue = 1158, kProducts = 1192;
    static constexpr int kHeightLabel = 1070, kWidthLabel = 1071, kLengthLabel = 1075;
    static constexpr int kPitchLabel = 1045, kFlapLabel = 1079;
    static constexpr int kOriginXLabel = 1113, kOriginYLabel = 1054, kBackingLabel = 1114;

    explicit DBlockPrp(DBlockSht& sheet);

    bool Commit();
    ORinfo m_Facing;

    void OnSelectProducer();
    void OnSelectFamily();
    void OnSelectModel();
    void OnSelectBaseWall();
    void OnSelectSide();
    void OnSegmentCheck();

protected:
    bool onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    void doDataExchange(DataExchange& dx) override;

private:
    bool RefuseCourses(const Geotessuto& product);
    OBlock& Wall() const;
    const Geotessuto* ChosenProduct() const;
    OBlock* ChosenBase() const;
    void FillBaseWalls();
    void ShowOrigin(bool hasBase);
    void SetPitchLabels(int pitchTextId, int flapTextId);
    void SelectText(int comboId, const QString& text);

    DBlockSht& m_sheet;
    QString m_strName;
    // Shown values, in the lengths of the unit system.
    float m_fHeight, m_fWidth, m_fOriginX, m_fOriginY, m_fSlope;
    float m_fLength, m_fPitch, m_fFlap;
    // Height, pitch and flap as the wall held them: a wall read as it is may
    // stand on part of a course, or have a facing without flap. Only a height
    // or pitch the user changes is held to whole courses, and only a flap the
    // user types must be above zero.
    float m_fHeldHeight, m_fHeldPitch, m_fHeldFlap;
    int m_bSegment = 0;
    float m_fSegment = 0;
    bool m_bFilling = false;
};

// The soils of a block wall: reinforced fill, backfill, cover, foundation and
// the fill of the facing cage (units of type 1 only), and the soil class.
class DRiempimentiPrp : public WallPage
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 144;
    static constexpr int kEmbankment = 1078, kBackfill = 1019, kCover = 1020;
    static constexpr int kFoundation = 1021, kCageFill = 1022, kSoilClass = 1127;
    static constexpr int kCageLegend = 1013, kCageLabel = 1160;

    explicit DRiempimentiPrp(DBlockSht& sheet);
    bool Commit() { return true; }

protected:
    bool onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;

private:
    void OnSelectSoil(int comboId);
    void StoreSoils();

    DBlockSht& m_sheet;
};

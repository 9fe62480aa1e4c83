#pragma once

#include "walls/WallSheet.h"

// The bearing-capacity inputs of a wall: foundation depth, an optional depth of
// the water table (-1 when there is none) and the slope of the ground in front.
// The wall's values change only when the page changed them by more than 0.0001.
class DBearingPrp : public WallPage
{
    Q_OBJECT
public:
    static constexpr int kBlockTemplate = 248;
    static constexpr int kGabionTemplate = 207;
    static constexpr int kDepth = 1000, kWaterDepth = 1001, kSlope = 1002;
    static constexpr int kDepthLabel = 1003, kWaterCheck = 1004;

    DBearingPrp(WallSheet& sheet, int templateId, float& foundationDepth, float& waterDepth,
                float& frontSlope);

    bool Commit();
    int m_bChanged = 0;

protected:
    bool onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    void doDataExchange(DataExchange& dx) override;

private:
    void OnWaterCheck();

    float& m_rDepth;
    float& m_rWaterDepth;
    float& m_rSlope;
    float m_fDepth;
    float m_fWaterDepth;
    float m_fSlope;
    int m_bWater = 0;
};

using DBlockCPPrp = DBearingPrp;
using DWallCPPrp = DBearingPrp;

#include "model/OstrelLayout.h"
#include "model/OOstrel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Values chosen exact in binary, so that every truncation is the one worked by hand.
struct LayoutCase
{
    const char* name;
    float height, coping, pneight, pitch, deight, deightEven, beight;
    int zoneCase;
    int totalLayers;
    float panelHeight;
    std::array<float, 4> topZone;
};

// The case's name stands for it in the test log, not the bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

void SetFacing(OOstrel& w, const LayoutCase& c)
{
    w.WallHeight = c.height;
    w.CopingHeight = c.coping;
    w.FacingPNeight = c.pneight;
    w.FacingPitch = c.pitch;
    w.FacingDoublePitch = 2 * c.pitch;
    w.FacingDeight = c.deight;
    w.FacingDeightEven = c.deightEven;
    w.FacingBeight = c.beight;
    w.FacingOffset = c.pitch / 2;
}

OOstrel MakeWall(const LayoutCase& c)
{
    OOstrel w;
    SetFacing(w, c);
    return w;
}

class Layout : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(Layout, SplitsTheWallIntoPanelsAndTopZone)
{
    const LayoutCase& c = GetParam();
    OOstrel wall = MakeWall(c);
    const Result<int> zone = OstrelLayout::ComputeLayout(wall);
    ASSERT_TRUE(zone.ok());
    EXPECT_EQ(zone.value(), c.zoneCase);
    EXPECT_EQ(wall.TopZoneCase, c.zoneCase);
    EXPECT_EQ(wall.TotalLayers, c.totalLayers);
    EXPECT_FLOAT_EQ(wall.PanelHeight, c.panelHeight);
    EXPECT_FLOAT_EQ(wall.RealCopingHeight, c.height - c.panelHeight);
    EXPECT_EQ(wall.TopZone, c.topZone);
}

// (panels: e whole modules below the coping, one fewer when the rest is lower
// than PNeight; then the top zone r from PNeight, Deight and DeightEven.)
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    testing::Values(
        // e = 3, rest 0.5 < 0.625: two modules; r = 1.0; r - 2u = 0.25 -> case 1.
        LayoutCase{"case_1",
                   3.0f,
                   0.25f,
                   0.625f,
                   0.375f,
                   0.375f,
                   0.375f,
                   0.375f,
                   1,
                   5,
                   2.5f,
                   {1.0f, 0.375f, 0.0f, 0.0f}},
        // r = 1.375 above the rest 1.25: one Deight less -> r = 0.875; case 2.
        LayoutCase{"case_2_top_zone_lowered",
                   3.0f,
                   0.25f,
                   0.625f,
                   0.375f,
                   0.25f,
                   0.5f,
                   0.25f,
                   2,
                   6,
                   2.375f,
                   {0.875f, 0.25f, 0.625f, 0.0f}},
        // e = 7, rest 0.25: six modules (4.5 m); r = 1.0; r - 2u = 0.75 > pitch -> case 3.
        LayoutCase{"case_3",
                   6.0f,
                   0.5f,
                   0.625f,
                   0.375f,
                   0.375f,
                   0.375f,
                   0.125f,
                   3,
                   15,
                   5.5f,
                   {1.0f, 0.125f, 0.5f, 0.875f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OstrelLayout, RefusesAFacingWithoutPanelModule)
{
    const LayoutCase missingRow{"", 6.0f, 0.5f, 0, 0, 0, 0, 0, 0, 0, 0, {}};
    OOstrel wall = MakeWall(missingRow);
    wall.TotalLayers = 7;
    EXPECT_FALSE(OstrelLayout::ComputeLayout(wall).ok());
    EXPECT_EQ(wall.TotalLayers, 7);

    LayoutCase noDeight{"", 6.0f, 0.5f, 0.625f, 0.375f, 0.0f, 0.375f, 0.125f, 0, 0, 0, {}};
    OOstrel flat = MakeWall(noDeight);
    EXPECT_FALSE(OstrelLayout::ComputeLayout(flat).ok());

    LayoutCase huge{"", 1.0e6f, 0.5f, 0.625f, 0.375f, 0.375f, 0.375f, 0.125f, 0, 0, 0, {}};
    OOstrel high = MakeWall(huge);
    EXPECT_FALSE(OstrelLayout::ComputeLayout(high).ok());
}

std::vector<qint32> Elevations(const OOstrel& w)
{
    std::vector<qint32> e;
    for (const auto& layer : w.Layers)
        e.push_back(layer->Elevation);
    return e;
}

std::vector<float> Lengths(const OOstrel& w)
{
    std::vector<float> e;
    for (const auto& layer : w.Layers)
        e.push_back(layer->Length);
    return e;
}

class Layers : public testing::Test
{
protected:
    void SetUp() override
    {
        const LayoutCase c{"", 6.0f, 0.5f, 0.625f, 0.375f, 0.375f, 0.375f, 0.125f, 3, 15, 5.5f, {}};
        SetFacing(wall, c);
        wall.CornersA[0] = QPoint(0, 0);
        wall.CornersA[3] = QPoint(600, 60000);
        wall.NumberOfBlocks = 3;
        wall.Block3Layers = 4;
        wall.Block2Layers = 3;
        wall.Block1Layers = 8;
        wall.Block1LayerLength = 4.2f;
        wall.Block2LayerLength = 3.5f;
        wall.Block3LayerLength = 3.0f;
        ASSERT_TRUE(OOstrel::ComputeLayout(wall).ok());
    }

    OOstrel wall;
};

TEST_F(Layers, RiseByThePitchThenFillTheTopZone)
{
    ASSERT_EQ(wall.GenerateLayers().valueOr(-1), 15);
    std::vector<qint32> expected;
    for (int i = 0; i < 12; ++i)
        expected.push_back(1875 + 3750 * i);
    // Top of the panels at 4.5 m, then the top zone at 0.125, 0.5 and 0.875 m.
    expected.insert(expected.end(), {46250, 50000, 53750});
    EXPECT_EQ(Elevations(wall), expected);
}

TEST_F(Layers, TakeTheLengthOfTheirBlockFromTheBottom)
{
    ASSERT_TRUE(OstrelLayout::GenerateLayers(wall).ok());
    std::vector<float> expected(15, 4.2f);
    std::fill_n(expected.begin(), 4, 3.0f);
    std::fill_n(expected.begin() + 4, 3, 3.5f);
    EXPECT_EQ(Lengths(wall), expected);

    wall.NumberOfBlocks = 2;
    ASSERT_TRUE(OstrelLayout::GenerateLayers(wall).ok());
    EXPECT_EQ(Lengths(wall)[6], 3.5f);
    EXPECT_EQ(Lengths(wall)[7], 4.2f);

    wall.NumberOfBlocks = 1;
    ASSERT_TRUE(OstrelLayout::GenerateLayers(wall).ok());
    EXPECT_EQ(Lengths(wall), std::vector<float>(15, 4.2f));
}

TEST_F(Layers, FirstLevelDepthAndExtraLayerBelowTheTop)
{
    wall.ResultFlag = 1;
    wall.FirstLevelDepth = 0.3f;
    wall.ExtraValue = 1.0f;
    ASSERT_EQ(OstrelLayout::GenerateLayers(wall).valueOr(-1), 16);
    EXPECT_EQ(wall.Layers[14]->Elevation, 57000);
    EXPECT_EQ(wall.Layers[15]->Elevation, 50000);
    EXPECT_EQ(wall.Layers[15]->Length, 4.2f);
}

TEST_F(Layers, RefusedLayoutsLeaveNoLayers)
{
    ASSERT_TRUE(OstrelLayout::GenerateLayers(wall).ok());
    for (const auto& [total, zoneCase] :
         std::vector<std::pair<int, int>>{{2, 3}, {15, 5}, {15, -1}, {5000, 3}}) {
        wall.TotalLayers = total;
        wall.TopZoneCase = zoneCase;
        EXPECT_FALSE(OstrelLayout::GenerateLayers(wall).ok()) << total << " " << zoneCase;
        EXPECT_TRUE(wall.Layers.empty());
    }
    // A layout never computed: every layer one pitch above the other.
    wall.TotalLayers = 3;
    wall.TopZoneCase = 0;
    ASSERT_EQ(OstrelLayout::GenerateLayers(wall).valueOr(-1), 3);
    EXPECT_EQ(Elevations(wall), (std::vector<qint32>{1875, 5625, 9375}));
}

} // namespace

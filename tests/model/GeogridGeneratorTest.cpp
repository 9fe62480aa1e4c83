#include "model/GeogridGenerator.h"
#include "model/OBlock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Definition
{
    float length = 2.5f;
    float offset = 0.0f;
    float pitch = 0.5f;
    float flap = 0.0f;
    float wrapHeight = 0.0f;
};

// A block wall whose face leans 2 cm over its height: corners c1 = (0, 0),
// c2 = (side * width, 0), c3 and c4 at `height`. Width and height in metres.
std::unique_ptr<OBlock> MakeWall(int side, double width, double height,
                                 const std::vector<Definition>& defs)
{
    auto w = std::make_unique<OBlock>();
    const int s = side < 0 ? -1 : 1;
    const qint32 W = LengthToFixed(width);
    const qint32 H = LengthToFixed(height);
    w->Side = side;
    w->Corners = {QPoint(0, 0), QPoint(s * W, 0), QPoint(side == 0 ? W - 200 : s * (W + 200), H),
                  QPoint(s * 200, H)};
    for (const Definition& d : defs) {
        auto r = std::make_unique<ORinfo>();
        r->Length = d.length;
        r->Offset = d.offset;
        r->Pitch = d.pitch;
        r->Flap = d.flap;
        r->WrapHeight = d.wrapHeight;
        r->Strength = 40.0f;
        w->Rinfos.push_back(std::move(r));
    }
    if (!defs.empty()) {
        w->PitchP = LengthToFixed(defs.front().pitch);
        w->FlapJ = LengthToFixed(defs.front().flap);
    }
    return w;
}

std::vector<qint32> Levels(const OBlock& w)
{
    std::vector<qint32> levels;
    for (const auto& g : w.Geogrids)
        levels.push_back(g->Level);
    return levels;
}

struct CountCase
{
    const char* name;
    double height;
    Definition def;
    int layers;
};

// The case's name stands for it in the test log, not the bytes of the struct.
void PrintTo(const CountCase& c, std::ostream* os)
{
    *os << c.name;
}

class LayerCount : public testing::TestWithParam<CountCase>
{
};

// Layers are laid while the level stays a first pitch below the top of the back.
TEST_P(LayerCount, FollowsThePitch)
{
    const CountCase& c = GetParam();
    auto wall = MakeWall(1, 3.0, c.height, {c.def});
    const Result<int> made = GeogridGenerator::Generate(*wall);
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(made.value(), c.layers);
    EXPECT_EQ(static_cast<int>(wall->Geogrids.size()), c.layers);
}

INSTANTIATE_TEST_SUITE_P(
    Pitches, LayerCount,
    testing::Values(CountCase{"pitch_0_gives_one", 2.0, {2.5f, 0.0f, 0.0f}, 1},
                    CountCase{"pitch_over_half_gives_one", 2.0, {2.5f, 0.0f, 1.5f}, 1},
                    CountCase{"top_level_kept", 2.0, {2.5f, 0.0f, 0.5f}, 4},
                    CountCase{"offset_above_the_last", 2.0, {2.5f, 1.7f, 0.5f}, 0},
                    CountCase{"height_0_gives_none", 0.0, {2.5f, 0.0f, 0.5f}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GeogridGenerator, WrapsTheFacingOfTheFirstDefinition)
{
    auto wall = MakeWall(1, 3.0, 2.0, {{2.5f, 0.0f, 0.5f, 0.3f}});
    ASSERT_EQ(GeogridGenerator::Generate(*wall).valueOr(-1), 4);
    const OGeoGriglia& g = *wall->Geogrids[1];
    EXPECT_EQ(g.Level, 5000);
    EXPECT_EQ(g.m_bFaceWrap, 1);
    EXPECT_EQ(g.Direction, 1.0f);
    ASSERT_EQ(g.VertexCount, 4);
    // Face at 0.5 m is x = 50, at 1 m (one wall pitch up) x = 100.
    EXPECT_EQ(g.Vertices[0], QPoint(3100, 10000));
    EXPECT_EQ(g.Vertices[1], QPoint(100, 10000));
    EXPECT_EQ(g.Vertices[2], QPoint(50, 5000));
    EXPECT_EQ(g.Vertices[3], QPoint(25050, 5000));
}

// Product type 1 loops the first definition around a facing block of the
// wall's flap and pitch; behind the cage, later layers start one flap back.
TEST(GeogridGenerator, LoopAroundTheFacingBlockAndLayersBehindTheCage)
{
    auto wall = MakeWall(1, 3.0, 2.0, {{2.5f, 0.0f, 0.5f, 0.3f}, {2.0f, 0.25f, 0.5f}});
    wall->ProductType = 1;
    wall->m_bLayersBehindCage = 1;
    ASSERT_EQ(GeogridGenerator::Generate(*wall).valueOr(-1), 7);
    const OGeoGriglia& loop = *wall->Geogrids[0];
    EXPECT_EQ(loop.m_bFaceWrap, 1);
    EXPECT_EQ(loop.FaceX2, 3000);
    ASSERT_EQ(loop.VertexCount, 5);
    const std::vector<QPoint> expected{{3000, 0}, {3000, 5000}, {0, 5000}, {0, 0}, {25000, 0}};
    EXPECT_EQ(std::vector<QPoint>(loop.Vertices.begin(), loop.Vertices.begin() + 5), expected);

    const OGeoGriglia& strip = *wall->Geogrids[4];
    EXPECT_EQ(strip.FaceX, 3025);
    EXPECT_EQ(strip.Vertices[1], QPoint(23025, 2500));
}

TEST(GeogridGenerator, MirroredWallRunsTowardsMinusX)
{
    auto wall = MakeWall(-1, 3.0, 2.0, {{2.5f, 0.0f, 0.5f}, {2.0f, 0.25f, 0.5f}});
    ASSERT_TRUE(GeogridGenerator::Generate(*wall).ok());
    const OGeoGriglia& strip = *wall->Geogrids.back();
    EXPECT_EQ(strip.Direction, -1.0f);
    ASSERT_EQ(strip.VertexCount, 2);
    EXPECT_EQ(strip.Vertices[0], QPoint(-125, 12500));
    EXPECT_EQ(strip.Vertices[1], QPoint(-20125, 12500));
}

// Later definitions with a flap wrap at one face (shape 1) or, across a
// symmetric wall, at both (shape 3).
TEST(GeogridGenerator, ShapesOfLaterDefinitions)
{
    auto one = MakeWall(1, 3.0, 2.0, {{2.5f, 0.0f, 0.5f}, {2.0f, 0.25f, 0.5f, 0.4f, 0.3f}});
    ASSERT_TRUE(GeogridGenerator::Generate(*one).ok());
    const OGeoGriglia& wrap = *one->Geogrids.back();
    EXPECT_EQ(wrap.m_nShape, 1);
    ASSERT_EQ(wrap.VertexCount, 4);
    EXPECT_EQ(wrap.Vertices[0], QPoint(4125, 15500));

    auto across = MakeWall(0, 3.0, 2.0, {{4.0f, 0.0f, 0.5f}, {4.0f, 0.25f, 0.5f, 0.4f, 0.3f}});
    ASSERT_TRUE(GeogridGenerator::Generate(*across).ok());
    const OGeoGriglia& both = *across->Geogrids.back();
    EXPECT_EQ(both.m_nShape, 3);
    EXPECT_EQ(both.VertexCount, 6);
    EXPECT_FLOAT_EQ(both.LayerLength, 2.975f);
}

TEST(GeogridGenerator, ShortReinforcementOfASymmetricWallMakesPairs)
{
    auto wall = MakeWall(0, 3.0, 2.0, {{1.0f, 0.0f, 0.5f}, {1.2f, 0.25f, 0.5f}});
    ASSERT_EQ(GeogridGenerator::Generate(*wall).valueOr(-1), 14);
    // The back layer comes before its front layer, linked to it.
    const OGeoGriglia& back = *wall->Geogrids[12];
    const OGeoGriglia& front = *wall->Geogrids[13];
    EXPECT_EQ(back.Source.get(), &front);
    EXPECT_EQ(back.Direction, -1.0f);
    EXPECT_EQ(front.Direction, 1.0f);
    EXPECT_EQ(back.Level, front.Level);
    EXPECT_EQ(back.FaceX, 29875);
    EXPECT_EQ(back.Vertices[1], QPoint(17875, 12500));
    EXPECT_EQ(front.Vertices[1], QPoint(12125, 12500));

    auto longer = MakeWall(0, 3.0, 2.0, {{1.0f, 0.0f, 0.5f}, {1.6f, 0.25f, 0.5f}});
    ASSERT_EQ(GeogridGenerator::Generate(*longer).valueOr(-1), 11);
    EXPECT_EQ(longer->Geogrids.back()->VertexCount, 2);
    EXPECT_EQ(longer->Geogrids.back()->Vertices[1].x(), 29875);
}

TEST(GeogridGenerator, NearDuplicateStripsKeepTheLonger)
{
    // Within 1 cm of level: the second definition's layers replace the first
    // strips when longer, and are dropped when shorter.
    auto wall = MakeWall(
        1, 3.0, 2.0,
        {{2.5f, 0.0f, 0.5f}, {2.0f, 0.25f, 0.5f}, {2.2f, 0.255f, 0.5f}, {1.0f, 0.259f, 0.5f}});
    ASSERT_EQ(GeogridGenerator::Generate(*wall).valueOr(-1), 7);
    EXPECT_EQ(Levels(*wall), (std::vector<qint32>{0, 5000, 10000, 15000, 2550, 7550, 12550}));
    EXPECT_FLOAT_EQ(wall->Geogrids.back()->LayerLength, 2.2f);

    // A strip 1 cm away is another layer.
    auto apart = MakeWall(1, 3.0, 2.0, {{2.5f, 0.0f, 0.5f}, {2.0f, 0.25f, 0.5f}, {2.2f, 0.26f}});
    EXPECT_EQ(GeogridGenerator::Generate(*apart).valueOr(-1), 10);
}

TEST(GeogridGenerator, StripOnAFacingWrapMarksTheWrapDoubled)
{
    auto wall = MakeWall(1, 3.0, 2.0, {{2.5f, 0.0f, 0.5f}, {2.0f, 0.0f, 0.5f}});
    ASSERT_EQ(GeogridGenerator::Generate(*wall).valueOr(-1), 8);
    EXPECT_EQ(wall->Geogrids[0]->m_bDoubled, 1);
    EXPECT_EQ(wall->Geogrids[4]->m_bFaceWrap, 0);
}

TEST(GeogridGenerator, RemovedFrontLayerClearsTheLinkOfItsPair)
{
    auto wall = MakeWall(0, 3.0, 2.0, {{1.0f, 0.0f, 0.5f}});
    ASSERT_TRUE(wall->GenerateGeogrids().ok());
    OGeoGriglia& back = *wall->Geogrids[0];
    ASSERT_EQ(back.Source.get(), wall->Geogrids[1].get());
    wall->Geogrids.erase(wall->Geogrids.begin() + 1);
    EXPECT_EQ(back.Source.get(), nullptr);
}

TEST(GeogridGenerator, RefusesPitchesThatCannotEnd)
{
    auto negative = MakeWall(1, 3.0, 2.0, {{2.5f, 0.0f, 0.5f}, {2.0f, 0.25f, -0.5f}});
    const Result<int> refused = GeogridGenerator::Generate(*negative);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(negative->Geogrids.empty());

    // A pitch of 0.1 mm would lay 200000 layers.
    auto tiny = MakeWall(1, 3.0, 20.0, {{2.5f, 0.0f, 0.0001f}});
    EXPECT_FALSE(GeogridGenerator::Generate(*tiny).ok());
    EXPECT_TRUE(tiny->Geogrids.empty());

    auto none = MakeWall(1, 3.0, 2.0, {});
    EXPECT_EQ(GeogridGenerator::Generate(*none).valueOr(-1), 0);
}

} // namespace

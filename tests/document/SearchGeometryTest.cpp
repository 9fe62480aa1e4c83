#include "SmallSectionFixture.h"

#include "model/OGabion.h"

#include <cmath>

namespace {

using SearchGeometryTest = SmallSectionFixture;

OPointList Line(std::initializer_list<std::pair<double, double>> points)
{
    OPointList line;
    for (const auto& [x, y] : points)
        line.push_back(std::make_unique<OPoint>(Fx(x), Fx(y)));
    return line;
}

// A block whose foot lies below the ground gets a first point 1 mm in front of
// its face on the ground; a back below the ground ends on the ground 1 mm behind.
TEST_F(SearchGeometryTest, BlockBackLineOfABuriedBlock)
{
    auto block = std::make_unique<OBlock>();
    block->Name = QStringLiteral("B1");
    block->Corners = {QPoint(Fx(4), Fx(1)), QPoint(Fx(8), Fx(1)), QPoint(Fx(8), Fx(1.5)),
                      QPoint(Fx(4), Fx(1.5))};
    doc.m_BlockWalls.push_back(std::move(block));
    analysis.Params.Kind = 1;
    analysis.BlockWallName = QStringLiteral("B1");
    ASSERT_TRUE(SearchGeometry::Prepare(doc, analysis));
    const OPointList expected = Line({{3.999, 2}, {4, 1}, {8, 1}, {8, 1.5}, {8.001, 2}});
    ASSERT_EQ(analysis.SearchPoints.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(*analysis.SearchPoints[i], *expected[i]) << i;
    EXPECT_EQ(analysis.Params.EntryStartX, Fx(4));
    EXPECT_EQ(analysis.Params.ExitEndX, Fx(8));
    EXPECT_EQ(analysis.Params.BaseY, Fx(1));

    analysis.Params.Kind = 2;
    ASSERT_TRUE(SearchGeometry::Prepare(doc, analysis));
    EXPECT_EQ(analysis.Params.ExitStartX, (Fx(8) + 2 * Fx(4)) / 3);
}

TEST_F(SearchGeometryTest, AMissingWallResetsTheAnalysis)
{
    for (int kind : {1, 2, 7, 8, 9}) {
        analysis.Params.Kind = kind;
        analysis.BlockWallName = QStringLiteral("none");
        analysis.GabionWallName = QStringLiteral("none");
        EXPECT_FALSE(SearchGeometry::Prepare(doc, analysis)) << kind;
        EXPECT_EQ(analysis.Params.Kind, 0) << kind;
    }
}

TEST_F(SearchGeometryTest, BackInclinationStaysFinite)
{
    const struct
    {
        OPointList line;
        double bias, fallback, expected;
    } cases[] = {
        // A vertical back above the pivot: only the fallback slope is left.
        {Line({{2, 0}, {2, 1}, {2, 3}}), 1.0001, 999.0,
         90.0 - std::atan(999.0) * 45 / std::atan(1.0)},
        // A lone pivot.
        {Line({{2, 0}}), 0.9999, 999.0, 90.0 - std::atan(999.0) * 45 / std::atan(1.0)},
        // A back leaning 45 degrees: the single slope 1 gives 90 - 45 x 1.0001.
        {Line({{0, 0}, {1, 1}}), 0.9999, 999.0, 90.0 - std::atan(0.9999) * 45 / std::atan(1.0)},
    };
    for (const auto& c : cases) {
        const float inclination = SearchGeometry::BackInclination(c.line, c.bias, c.fallback);
        EXPECT_TRUE(std::isfinite(inclination));
        EXPECT_NEAR(inclination, c.expected, 1e-4);
    }
}

// A gabion wall of one course without width: the base line has no slope to
// follow, and nothing divides by zero.
TEST_F(SearchGeometryTest, ACourseWithoutWidthIsBuiltWithoutDividingByZero)
{
    auto wall = std::make_unique<OGabionWall>();
    wall->Name = QStringLiteral("GW");
    for (int i = 0; i < 3; ++i) {
        auto course = std::make_unique<OGabion>();
        course->Corners = {QPoint(Fx(5), Fx(2 + i)), QPoint(Fx(5), Fx(2 + i)),
                           QPoint(Fx(5), Fx(3 + i)), QPoint(Fx(5), Fx(3 + i))};
        wall->Gabions.push_back(std::move(course));
    }
    doc.m_GabionWalls.push_back(std::move(wall));
    analysis.GabionWallName = QStringLiteral("gw");
    for (int kind : {7, 8, 9}) {
        analysis.Params.Kind = kind;
        analysis.Params.GabionCourse = 0;
        ASSERT_TRUE(SearchGeometry::Prepare(doc, analysis)) << kind;
        EXPECT_TRUE(std::isfinite(analysis.Params.BackInclination)) << kind;
        EXPECT_GE(analysis.SearchPoints.size(), 3u) << kind;
        bool ok = false;
        const QByteArray deck = Write(false, &ok);
        EXPECT_TRUE(ok) << kind;
        EXPECT_TRUE(deck.endsWith("END\r\n")) << kind;
    }
    analysis.Params.GabionCourse = 3;
    EXPECT_FALSE(SearchGeometry::Prepare(doc, analysis));
}

// Kind 8 on a course whose base lies below the ground starts where the profile
// meets the wall's fill soil.
TEST_F(SearchGeometryTest, ABuriedCourseStartsWhereTheProfileMeetsTheFill)
{
    auto stone = std::make_unique<OSoil>();
    stone->Name = QStringLiteral("Stone");
    OSoil* fill = stone.get();
    doc.m_Soils.push_back(std::move(stone));
    doc.m_Strata.clear();
    AddStratum({{0, 2}, {10, 2.5}, {12, 3}});
    AddStratum({{12, 3}, {20, 6}});
    doc.m_Strata.back()->Soil = fill;
    Rebuild();
    auto wall = std::make_unique<OGabionWall>();
    wall->Name = QStringLiteral("GW");
    wall->FillSoil = fill;
    auto course = std::make_unique<OGabion>();
    course->Corners = {QPoint(Fx(5), Fx(1)), QPoint(Fx(7), Fx(1)), QPoint(Fx(7), Fx(2)),
                       QPoint(Fx(5), Fx(2))};
    wall->Gabions.push_back(std::move(course));
    doc.m_GabionWalls.push_back(std::move(wall));
    analysis.GabionWallName = QStringLiteral("GW");
    analysis.Params.Kind = 8;
    analysis.Params.GabionCourse = 0;
    ASSERT_TRUE(SearchGeometry::Prepare(doc, analysis));
    const QByteArray deck = Write();
    // Origin (-40, -78): the entry box moves from x = 5 to x = 12 at the course
    // level; the exit box stays at the back of the course.
    EXPECT_TRUE(deck.contains("BLOCK\r\n0\r\n50 2 0.500000\r\n"
                              "52.0000 79.0000 52.0000 79.0000 0.\r\n"
                              "47.0000 79.0000 47.0000 79.0000 0.\r\n"))
        << deck.toStdString();
    // The view's analysis keeps its own window.
    EXPECT_EQ(analysis.Params.EntryStartX, Fx(5));
}

TEST_F(SearchGeometryTest, SettlementOutlineFollowsTheStrata)
{
    SearchGeometry::BuildSettlementOutline(doc, analysis);
    const OPointList expected = Line({{0, 2}, {10, 2}, {20, 6}});
    ASSERT_EQ(analysis.SearchPoints.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(*analysis.SearchPoints[i], *expected[i]) << i;
}

} // namespace

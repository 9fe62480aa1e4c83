// The soil at a slice base, the order of the deck's boundary segments, where slices are cut,
// the checks of Bishop's bases, the corrected non-circular method, searches on several workers
// and the record numbers.

#include "DeckReader.h"
#include "LimitEquilibrium.h"
#include "NumberText.h"
#include "Section.h"
#include "SliceBuilder.h"
#include "SlipSurface.h"
#include "SolverTestSupport.h"
#include "SurfaceEvaluator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <iostream>

using namespace solvertest;

namespace {

using solvertest::f4;

using Ground = std::vector<std::pair<double, double>>;

std::string givenPolyline(const std::vector<std::pair<double, double>>& pts)
{
    std::string s = "SURFAC\r\n" + std::to_string(pts.size()) + "\r\n";
    for (const auto& p : pts)
        s += f4(p.first) + " " + f4(p.second) + "\r\n";
    return s + "EXECUT\r\n";
}

// A slope 10 m high (toe (40, 100), crest (60, 110)) on a weak seam 2 m thick between the
// levels 96 and 94, with a water table at 99 m: strong soil above and below the seam.
std::string seamDeck(const std::string& extra)
{
    Ground g = {{20.0, 100.0}, {40.0, 100.0}, {60.0, 110.0}, {100.0, 110.0}};
    std::string boundaries = "20.0000 96.0000 100.0000 96.0000 3\r\n"
                             "20.0000 94.0000 100.0000 94.0000 4\r\n";
    std::string water = "WATER\r\n1 9.8100 2\r\n2\r\n20.0000 99.0000 0.0000 0.0000\r\n"
                        "100.0000 99.0000 0.0000 0.0000\r\n";
    return slopeDeck(g,
                     {soilLine(19.0, 20.0, 15.0, 34.0), soilLine(18.0, 18.5, 2.0, 14.0),
                      soilLine(20.0, 21.0, 25.0, 32.0)},
                     water + extra, boundaries, 2);
}

// A composite surface from the toe down to level y, along it and up to the crest.
double seamFactor(double y)
{
    Records r = runDeck(seamDeck(givenPolyline(
        {{24.0, 100.0}, {36.0, y}, {64.0, y}, {70.0, 110.0}})));
    EXPECT_EQ(r.curves.size(), 1u) << r.text.substr(0, 300);
    return r.curves.empty() ? 0.0 : r.curves[0].fs();
}

struct BoundaryCase
{
    const char* name;
    double level;     // the boundary the surface runs along
    double weakSide;  // +1: the weak soil lies above it, -1: below
};

std::ostream& operator<<(std::ostream& out, const BoundaryCase& c)
{
    return out << c.name;
}

class SurfaceAlongBoundary : public ::testing::TestWithParam<BoundaryCase>
{
};

} // namespace

// A base lying on a boundary shears through the weaker of the two soils: its factor is the
// limit of the factors of surfaces just inside the weak soil, and below that of a surface just
// inside the strong one.
TEST_P(SurfaceAlongBoundary, TakesTheWeakerSoil)
{
    const auto& c = GetParam();
    double on = seamFactor(c.level);
    double weak = seamFactor(c.level + 0.001 * c.weakSide);
    double strong = seamFactor(c.level - 0.001 * c.weakSide);
    EXPECT_NEAR(on, weak, 0.002 * weak);
    EXPECT_LT(on, 0.9 * strong);
    // Continuous as the surface approaches the boundary through the weak soil.
    double previous = seamFactor(c.level + 0.05 * c.weakSide);
    for (double d : {0.02, 0.01, 0.005}) {
        double f = seamFactor(c.level + d * c.weakSide);
        EXPECT_NEAR(f, previous, 0.01 * previous) << "offset " << d;
        previous = f;
    }
}

INSTANTIATE_TEST_SUITE_P(WeakSeam, SurfaceAlongBoundary,
                         ::testing::Values(BoundaryCase{"BottomOfTheSeam", 94.0, 1.0},
                                           BoundaryCase{"TopOfTheSeam", 96.0, -1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct SegmentOrder
{
    const char* name;
    std::vector<int> order;
};

std::ostream& operator<<(std::ostream& out, const SegmentOrder& c)
{
    return out << c.name;
}

class PinchedOutSoil : public ::testing::TestWithParam<SegmentOrder>
{
};

int soilAt(const solver::Section& section, double x, double y)
{
    solver::Column c;
    return section.columnAt(x, y, c) ? c.baseSoil : -1;
}

std::string acadsCircles()
{
    return "CIRCLE\r\n0\r\n3 60\r\n24.0000 30.0000 50.0000 70.0000\r\n"
           "0.0000 0.5000 0.0000 0.0000\r\n";
}

} // namespace

// Where one soil pinches out along the top of another their boundaries coincide; the soil
// under them, and so every answer, does not depend on the order of the segments in the deck.
TEST_P(PinchedOutSoil, AnswerDoesNotDependOnSegmentOrder)
{
    std::string reference = acadsDeck(acadsCircles());
    std::string permuted = acadsDeck(acadsCircles(), GetParam().order);
    auto read = solver::DeckReader::read(permuted);
    ASSERT_TRUE(read.ok) << read.message;
    solver::Section section(read.deck.section);
    // Soil numbers of the deck: 2 top, 3 middle (pinched out left of x = 40), 4 lowest.
    EXPECT_EQ(soilAt(section, 10.0, 24.0), 4);
    EXPECT_EQ(soilAt(section, 35.0, 25.5), 4);
    EXPECT_EQ(soilAt(section, 35.0, 26.5), 2);
    EXPECT_EQ(soilAt(section, 45.0, 26.5), 3);
    EXPECT_EQ(soilAt(section, 45.0, 25.0), 4);
    EXPECT_EQ(soilAt(section, 45.0, 29.0), 2);
    Records a = runDeck(reference);
    Records b = runDeck(permuted);
    ASSERT_EQ(a.error, 0) << a.text.substr(0, 300);
    EXPECT_EQ(a.text, b.text);
}

INSTANTIATE_TEST_SUITE_P(
    Acads1c, PinchedOutSoil,
    ::testing::Values(SegmentOrder{"AsListed", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
                      SegmentOrder{"Reversed", {8, 7, 6, 5, 4, 3, 2, 1, 0}},
                      SegmentOrder{"LowerSoilFirst", {4, 5, 6, 7, 0, 1, 2, 3, 8}},
                      SegmentOrder{"Interleaved", {4, 0, 5, 1, 8, 6, 2, 7, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

solver::Deck layeredDeck()
{
    return solver::DeckReader::read(readFile(std::string(TEST_DATA_DIR) +
                                             "/solver/layered-slope.deck"))
        .deck;
}

// A circle through two ground points (xa, ya), (xb, yb) with half central angle theta.
solver::SlipSurface circleThrough(double xa, double ya, double xb, double yb, double theta,
                                  int divisions)
{
    double c = std::hypot(xb - xa, yb - ya), r = 0.5 * c / std::sin(theta);
    double h = r * std::cos(theta);
    double xc = 0.5 * (xa + xb) - (yb - ya) / c * h, yc = 0.5 * (ya + yb) + (xb - xa) / c * h;
    return solver::SlipSurface::arc(xc, yc, r, xa, xb, divisions);
}

} // namespace

// A level asked at no real abscissa (a NaN from overflowing geometry) gives the
// first point's level, never a read past the last point.
TEST(SlipSurfaceLevel, NotANumberTakesTheFirstPoint)
{
    const auto surface = solver::SlipSurface::polyline({{0.0, 5.0}, {1.0, 2.0}, {3.0, 4.0}});
    EXPECT_EQ(surface.yAt(std::nan("")), 5.0);
    EXPECT_EQ(surface.yAt(2.0), 3.0);
}

// Every slice sees straight lines only: an edge at the toe, the profile vertex and the crest,
// where the circle crosses the soil boundary and the water line, and where the water line
// meets the ground; at least the slices asked for.
TEST(SliceEdges, LieAtEveryBreak)
{
    solver::Deck deck = layeredDeck();
    solver::Section section(deck.section);
    solver::SliceBuilder builder(section, deck.loads);
    auto surface = circleThrough(57.0, 90.0, 88.0, 100.0, 0.6, 50);
    std::vector<solver::Slice> slices;
    ASSERT_TRUE(builder.build(surface, 50, slices));
    EXPECT_GE(slices.size(), 50u);
    std::vector<double> edges;
    for (const auto& s : slices) {
        edges.push_back(s.x - 0.5 * s.width);
        edges.push_back(s.x + 0.5 * s.width);
    }
    double xc = surface.centreX(), yc = surface.centreY(), r = surface.radius();
    auto arcCrossing = [&](double level) { return xc + std::sqrt(r * r - (yc - level) * (yc - level)); };
    // The water line runs from (40, 89) to (70, 91) and on to (120, 96); the face from (60, 90)
    // to (70, 95): they meet where 89 + (x - 40) / 15 = 90 + (x - 60) / 2, x = 790 / 13.
    // The circle meets the water line beyond x = 70 where its level is 91 + (x - 70) / 10.
    double lo = 70.0, hi = 88.0;
    for (int i = 0; i < 100; ++i) {
        double m = 0.5 * (lo + hi);
        double below = yc - std::sqrt(r * r - (m - xc) * (m - xc)) - (91.0 + (m - 70.0) / 10.0);
        (below < 0.0 ? lo : hi) = m;
    }
    struct Break
    {
        const char* what;
        double x;
    };
    for (const Break& b : {Break{"toe", 60.0}, Break{"vertex of the face", 70.0},
                           Break{"crest", 80.0}, Break{"soil boundary at 95", arcCrossing(95.0)},
                           Break{"water line meets the ground", 790.0 / 13.0},
                           Break{"water line meets the circle", lo}}) {
        double nearest = 1e30;
        for (double e : edges)
            nearest = std::min(nearest, std::fabs(e - b.x));
        EXPECT_LT(nearest, 1e-6) << b.what << " at x = " << b.x;
    }
}

namespace {

// A level ground at 100 m from x = 0 to 100 over one line below it, the whole section one
// strip; the circle about (50, 110) of radius 25 enters and leaves the ground at
// 50 -+ sqrt(25^2 - 10^2) and reaches down to 85 m.
struct CrossedLine
{
    const char* name;
    std::string boundary; // the line below the ground, a deck line
    std::string water;    // a water section, or none
    std::vector<double> crossings; // where the lower half of the circle meets it, by hand
};

void PrintTo(const CrossedLine& c, std::ostream* os)
{
    *os << c.name;
}

// The roots of a x^2 + b x + c = 0, the smaller first.
std::vector<double> roots(double a, double b, double c)
{
    const double d = std::sqrt(b * b - 4.0 * a * c);
    return {(-b - d) / (2.0 * a), (-b + d) / (2.0 * a)};
}

class CircleCrossingALine : public ::testing::TestWithParam<CrossedLine>
{
};

} // namespace

// A circle crossing a line twice within its span, once on each side of its lowest point, has
// an edge at both crossings; a line lying wholly below the circle gives none. Every edge is an
// end of one of the 50 equal parts or one of those crossings.
TEST_P(CircleCrossingALine, EdgesAtBothCrossings)
{
    const CrossedLine& c = GetParam();
    const std::string deckText =
        slopeDeck({{0.0, 100.0}, {100.0, 100.0}}, {soilLine(19.0, 20.0, 10.0, 30.0)}, c.water,
                  c.boundary, 1);
    solver::Deck deck = solver::DeckReader::read(deckText).deck;
    solver::Section section(deck.section);
    solver::SliceBuilder builder(section, deck.loads);
    const double half = std::sqrt(25.0 * 25.0 - 10.0 * 10.0);
    const double xa = 50.0 - half, xb = 50.0 + half;
    const auto surface = solver::SlipSurface::arc(50.0, 110.0, 25.0, xa, xb, 50);
    std::vector<solver::Slice> slices;
    ASSERT_TRUE(builder.build(surface, 50, slices));
    std::vector<double> edges;
    for (const auto& s : slices) {
        edges.push_back(s.x - 0.5 * s.width);
        edges.push_back(s.x + 0.5 * s.width);
    }
    std::vector<double> expected = c.crossings;
    for (int i = 0; i <= 50; ++i)
        expected.push_back(xa + (xb - xa) * i / 50.0);
    auto nearest = [](const std::vector<double>& in, double x) {
        double d = 1e30;
        for (double e : in)
            d = std::min(d, std::fabs(e - x));
        return d;
    };
    for (double x : c.crossings)
        EXPECT_LT(nearest(edges, x), 1e-9) << "no edge at the crossing x = " << x;
    for (double e : edges)
        EXPECT_LT(nearest(expected, e), 1e-9) << "an edge at x = " << e << " crosses nothing";
    EXPECT_EQ(slices.size(), 50u + c.crossings.size());
}

INSTANTIATE_TEST_SUITE_P(
    SliceEdges, CircleCrossingALine,
    ::testing::Values(
        // Level 90: (x - 50)^2 + 20^2 = 25^2.
        CrossedLine{"LevelLine", "0.0000 90.0000 100.0000 90.0000 3\r\n", "", {35.0, 65.0}},
        // y = 86 + 0.08 x: (x - 50)^2 + (0.08 x - 24)^2 = 25^2.
        CrossedLine{"SlopedLine",
                    "0.0000 86.0000 100.0000 94.0000 3\r\n",
                    "",
                    roots(1.0064, -103.84, 2451.0)},
        // Level 80, below the circle's lowest point; the water line at 92 crosses it twice.
        CrossedLine{"LineBelowWaterLineAcross",
                    "0.0000 80.0000 100.0000 80.0000 3\r\n",
                    "WATER\r\n1 9.8100 2\r\n2\r\n0.0000 92.0000 0.0000 0.0000\r\n"
                    "100.0000 92.0000 0.0000 0.0000\r\n",
                    {50.0 - std::sqrt(25.0 * 25.0 - 18.0 * 18.0),
                     50.0 + std::sqrt(25.0 * 25.0 - 18.0 * 18.0)}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct ConvergenceCase
{
    const char* name;
    std::string deck;
    std::vector<std::pair<double, double>> points; // circle ends (ground points)
    double theta;
};

std::ostream& operator<<(std::ostream& out, const ConvergenceCase& c)
{
    return out << c.name;
}

class SliceRefinement : public ::testing::TestWithParam<ConvergenceCase>
{
};

double factorWith(const solver::Deck& deck, const solver::Section& section,
                  const ConvergenceCase& c, int slices)
{
    solver::SurfaceEvaluator evaluator(section, deck, slices);
    auto s = circleThrough(c.points[0].first, c.points[0].second, c.points[1].first,
                           c.points[1].second, c.theta, slices);
    solver::SurfaceResult result;
    return evaluator.evaluate(s, result) ? result.ranking() : -1.0;
}

} // namespace

// The factor converges as the slices are refined: 50, 100 and 200 slices against 3200, each
// step closer, 50 slices within 0.1 %.
TEST_P(SliceRefinement, FactorConverges)
{
    const auto& c = GetParam();
    auto read = solver::DeckReader::read(c.deck);
    ASSERT_TRUE(read.ok) << read.message;
    solver::Section section(read.deck.section);
    double reference = factorWith(read.deck, section, c, 3200);
    ASSERT_GT(reference, 0.0);
    double previous = 1e30;
    std::cout << c.name << ": 3200 slices " << std::fixed << std::setprecision(6) << reference;
    for (int n : {50, 100, 200}) {
        double f = factorWith(read.deck, section, c, n);
        double error = std::fabs(f - reference);
        std::cout << ", " << n << " slices " << f;
        EXPECT_LT(error, 0.001 * reference) << n << " slices";
        EXPECT_LE(error, previous + 1e-9) << n << " slices";
        previous = error;
    }
    std::cout << "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Slopes, SliceRefinement,
    ::testing::Values(
        ConvergenceCase{"LayeredSlopeWithWater",
                        readFile(std::string(TEST_DATA_DIR) + "/solver/layered-slope.deck"),
                        {{57.0, 90.0}, {88.0, 100.0}}, 0.6},
        ConvergenceCase{"Acads1c", acadsDeck(""), {{28.0, 25.0}, {58.0, 35.0}}, 0.55},
        ConvergenceCase{"Acads1dSeismic", acadsDeck("EQUAKE\r\n0.1500 0.0000 0.0000\r\n"),
                        {{28.0, 25.0}, {58.0, 35.0}}, 0.55}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

solver::Slice slice(double x, double width, double tanAlpha, double weight, double c,
                    double phi, double u)
{
    solver::Slice s;
    s.x = x;
    s.width = width;
    s.tanAlpha = tanAlpha;
    s.weight = weight;
    s.cohesion = c;
    s.tanPhi = std::tan(phi * 3.14159265358979323846 / 180.0);
    s.pore = u;
    return s;
}

// Janbu's simplified factor without correction, by plain fixed-point iteration.
double simplifiedJanbu(const std::vector<solver::Slice>& slices)
{
    double driving = 0.0;
    for (const auto& s : slices)
        driving += s.weight * s.tanAlpha;
    double f = 1.0;
    for (int i = 0; i < 500; ++i) {
        double sum = 0.0;
        for (const auto& s : slices) {
            double cos2 = 1.0 / (1.0 + s.tanAlpha * s.tanAlpha);
            double n = cos2 * (1.0 + s.tanAlpha * s.tanPhi / f);
            sum += (s.cohesion * s.width + (s.weight - s.pore * s.width) * s.tanPhi) / n;
        }
        f = sum / driving;
    }
    return f;
}

} // namespace

// Janbu (1973): the correction factor f0 multiplies the converged factor of the simplified
// method; it does not enter the iteration.
TEST(CorrectedJanbu, CorrectionMultipliesTheConvergedFactor)
{
    // A mass sliding toward -x: the toe rising out at the left, a flat middle, a steep back.
    std::vector<solver::Slice> slices = {
        slice(1.0, 2.0, -0.6, 40.0, 8.0, 25.0, 5.0), slice(3.0, 2.0, -0.1, 120.0, 8.0, 25.0, 12.0),
        slice(5.0, 2.0, 0.0, 150.0, 3.0, 30.0, 15.0), slice(7.0, 2.0, 0.2, 130.0, 3.0, 30.0, 10.0),
        slice(9.0, 2.0, 1.2, 60.0, 8.0, 25.0, 0.0)};
    solver::Actions actions;
    const double length = 10.5, depth = 2.6;
    double ratio = depth / length;
    double f0 = 1.0 + 0.5 * (ratio - 1.4 * ratio * ratio);
    double expected = f0 * simplifiedJanbu(slices);
    EXPECT_NEAR(solver::LimitEquilibrium::janbu(slices, 1, length, depth, actions), expected,
                1e-6 * expected);
}

namespace {

// Three slices of width 1 and weight 100 at x = 1, 2, 3 under a centre at (0, 10) of radius
// 10, the mass sliding toward -x, each as a letter says: 'c' a base rising toward the motion at
// 45 degrees (tan a = -1) with c' = 10 and no friction; 's' the same base with tan phi' =
// 1 - 5e-7 and no cohesion, whose m-alpha, cos a (F + tan a tan phi'), is about 3.5e-7 at
// F = 1, below 0.05 cos a; 'v' a nearly vertical base (tan a = 1e7) carrying no strength,
// whose m-alpha, F cos a, stays below 1e-6 F whatever F.
struct BishopBaseCase
{
    const char* name;
    const char* bases;
    double expected;
};

std::ostream& operator<<(std::ostream& out, const BishopBaseCase& c)
{
    return out << c.name;
}

class BishopBases : public ::testing::TestWithParam<BishopBaseCase>
{
};

} // namespace

// By hand, with 'c' bases only: F = R sum(c b / cos a) / sum(W (x - xc)) = 10 * 30 sqrt(2) /
// 600 = sqrt(2) / 2. A base that cannot carry its normal force ('v') or is too steep for it
// at the start of the iteration ('s') fails the surface, wherever it lies among the slices
// (the iteration takes them two at a time, the last alone).
TEST_P(BishopBases, FactorOrFailure)
{
    std::vector<solver::Slice> slices;
    const std::string bases = GetParam().bases;
    for (std::size_t i = 0; i < bases.size(); ++i) {
        solver::Slice s = slice(1.0 + static_cast<double>(i), 1.0, -1.0, 100.0, 10.0, 0.0, 0.0);
        if (bases[i] == 's') {
            s.cohesion = 0.0;
            s.tanPhi = 1.0 - 5e-7;
        } else if (bases[i] == 'v') {
            s.cohesion = 0.0;
            s.tanAlpha = 1e7;
        }
        slices.push_back(s);
    }
    solver::Actions actions;
    const double f = solver::LimitEquilibrium::bishop(slices, 0.0, 10.0, 10.0, 1, actions);
    EXPECT_NEAR(f, GetParam().expected, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Bases, BishopBases,
    ::testing::Values(BishopBaseCase{"Sound", "ccc", 0.70710678118654752},
                      BishopBaseCase{"SteepFirst", "scc", solver::LimitEquilibrium::kFailed},
                      BishopBaseCase{"SteepLast", "ccs", solver::LimitEquilibrium::kFailed},
                      BishopBaseCase{"VerticalFirst", "vcc", solver::LimitEquilibrium::kFailed},
                      BishopBaseCase{"VerticalSecond", "cvc", solver::LimitEquilibrium::kFailed},
                      BishopBaseCase{"VerticalLast", "ccv", solver::LimitEquilibrium::kFailed}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct SpreadCase
{
    const char* name;
    std::string deck;
};

std::ostream& operator<<(std::ostream& out, const SpreadCase& c)
{
    return out << c.name;
}

class SearchOnEveryWorker : public ::testing::TestWithParam<SpreadCase>
{
};

std::string withTrials(std::string deck, const std::string& from, const std::string& to)
{
    auto at = deck.find(from);
    return at == std::string::npos ? deck : deck.replace(at, from.size(), to);
}

} // namespace

// The searches spread over several workers answer byte for byte as on one: circles, the
// second circular variant and random polygons, with reinforcement and more trials than one
// block holds.
TEST_P(SearchOnEveryWorker, AnswersAsOnOne)
{
    std::string one = runText(GetParam().deck, 1);
    ASSERT_NE(one.find("CURVA"), std::string::npos) << one.substr(0, 300);
    for (int workers : {2, 3, 8})
        EXPECT_TRUE(runText(GetParam().deck, workers) == one) << workers << " workers";
}

INSTANTIATE_TEST_SUITE_P(
    Searches, SearchOnEveryWorker,
    ::testing::Values(
        SpreadCase{"Circles",
                   withTrials(readFile(std::string(TEST_DATA_DIR) + "/solver/layered-slope.deck"),
                              "10 40\r\n", "3 2000\r\n")},
        // Four blocks of trials, a starting point ending inside the second, then a second
        // search: each block's records are written while the next block is evaluated.
        SpreadCase{"CirclesOverFourBlocksThenASecondSearch",
                   withTrials(readFile(std::string(TEST_DATA_DIR) + "/solver/layered-slope.deck"),
                              "10 40\r\n52.0000 62.0000 82.0000 110.0000\r\n0.0000 0.5000 "
                              "0.0000 0.0000\r\n",
                              "3 5000\r\n52.0000 62.0000 82.0000 110.0000\r\n0.0000 0.5000 "
                              "0.0000 0.0000\r\nCIRCLE\r\n0\r\n2 2100\r\n54.0000 60.0000 "
                              "84.0000 100.0000\r\n0.0000 0.5000 0.0000 0.0000\r\n")},
        SpreadCase{"RandomPolygons",
                   withTrials(withTrials(readFile(std::string(TEST_DATA_DIR) +
                                                  "/solver/layered-slope.deck"),
                                         "CIRCLE\r\n0\r\n10 40", "RANDOM\r\n0\r\n4 60"),
                              "0.0000 0.5000 0.0000 0.0000", "0.0000 2.0000 0.0000 0.0000")},
        SpreadCase{"ReinforcedSections",
                   readFile(std::string(TEST_DATA_DIR) + "/solver/full-sections.deck")},
        SpreadCase{"Acads1cCircles", acadsDeck("CIRCLE\r\n0\r\n12 200\r\n20.0000 31.0000 "
                                               "48.0000 75.0000\r\n0.0000 0.5000 0.0000 "
                                               "0.0000\r\n")}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// The correctly rounded conversion, as printf("%.*f") writes it in the C locale, without "-0".
std::string printedFixed(double v, int decimals)
{
    char buffer[64];
    if (v == 0.0)
        v = 0.0;
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    return std::string(buffer, r.ptr);
}

} // namespace

// Records are written with two fast paths for four and six decimals; they give the digits
// the correctly rounded conversion gives, also for values a hair from a half.
TEST(RecordNumbers, FixedDecimalsAreCorrectlyRounded)
{
    const auto& reference = printedFixed;
    std::vector<double> values = {0.0, -0.0, 0.00005, -0.00005, 0.000049999, 1.23455, 2.5e-7,
                                  -2.5e-7, 999999999.99995, -999999999.99995, 0.5, 1e-300,
                                  // the whole part gains a tenth digit on rounding
                                  999999999.99996, -999999999.99996, 999999999.9999999,
                                  -999999999.99995001, 99999999.9999995, -99999999.9999995,
                                  123.45675, 0.1 + 0.2,
                                  // where the number gains a digit before the point
                                  9.99995, 99.99995, 999.99995, 9999.99995, -9999.99995,
                                  9999.999949, 10000.0, 0.9999995, 9.9999995, 99.9999995,
                                  -99.9999995, 99.99999949, 100.0, 1234.5678, 57.0,
                                  // true halves of the last decimal, to the even digit
                                  0.03125, -0.03125, 1.40625, 0.21875, -0.21875, 9999.96875,
                                  0.0078125, 0.0234375, -0.0234375, 99.9921875};
    unsigned long long state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        double base = static_cast<double>(state >> 20) / 1e4 - 1e8;
        values.push_back(base);
        values.push_back(std::round(base) / 1e4 + 5e-5);     // near a half of the 4th decimal
        values.push_back(std::round(base) / 1e6 + 5e-7);     // near a half of the 6th decimal
        values.push_back(std::ldexp(base, -static_cast<int>(state % 60)));
    }
    int mismatches = 0;
    for (double v : values)
        for (int d : {4, 6})
            if (solver::NumberText::fixed(v, d) != reference(v, d) && ++mismatches < 5)
                ADD_FAILURE() << "value " << std::setprecision(17) << v << ", " << d
                              << " decimals: " << solver::NumberText::fixed(v, d) << " instead of "
                              << reference(v, d);
    EXPECT_EQ(mismatches, 0);
}

// A point is written as its two numbers are, one by one, and as printf writes them clamped
// to the bound, whichever way each pair takes: both numbers at once, near a half of the last
// decimal, beyond 9 999 or beyond the bound; nothing is written before the buffer.
TEST(RecordNumbers, PointsAreWrittenAsTheirNumbers)
{
    std::vector<double> values = {0.0, -0.0, 0.00005, -0.00005, 0.00004999, 9998.99995,
                                  9998.99994, 9999.0, -9999.0, 9999.99995, 9999.99996,
                                  -9999.99997, 9999.9999999, 1e9, -1e12, 0.03125,
                                  -0.21875, 1e-300, std::nan(""), HUGE_VAL, -HUGE_VAL,
                                  // the fuzzer's point: rounded, the whole part has ten digits
                                  999999999.99996, -999999999.99996, 999999999.99995,
                                  -999999999.99995, 999999999.9999999, -999999999.9999999};
    for (int whole = -9998; whole <= 9998; ++whole) // whole numbers, and just below them
        for (double v : {static_cast<double>(whole), whole - 0.00001, whole + 0.99996})
            values.push_back(v);
    unsigned long long state = 4321;
    for (int i = 0; i < 200000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const double base = static_cast<double>(state >> 20) / 1e9 - 1e4; // within +-10 000
        values.push_back(base);
        values.push_back(std::round(base * 1e4) / 1e4 + 5e-5);         // near a half
        values.push_back(std::round(base * 1e4) / 1e4 + 5e-5 + 1.1e-12 * (i % 20 - 10));
        values.push_back(std::ldexp(base, -static_cast<int>(state % 40)));
    }
    // Each buffer starts after a guard that no writer may touch.
    constexpr char kGuard = '#';
    char pointBuffer[129], singleBuffer[129];
    char* const point = pointBuffer + 1;
    char* const single = singleBuffer + 1;
    pointBuffer[0] = singleBuffer[0] = kGuard;
    const auto clampedText = [](double v) {
        return printedFixed(std::isnan(v) ? 0.0 : std::clamp(v, -1e9, 1e9), 4);
    };
    int mismatches = 0;
    for (std::size_t k = 0; k + 1 < values.size(); ++k) {
        const double x = values[k], y = values[values.size() - 1 - k];
        char* end = solver::NumberText::writePoint4Clamped(point, x, y, 1e9);
        char* q = solver::NumberText::writeFixed4Clamped(single, x, 1e9);
        *q++ = ' ';
        q = solver::NumberText::writeFixed4Clamped(q, y, 1e9);
        const std::string got(point, end), oneByOne(single, q);
        const std::string printed = clampedText(x) + " " + clampedText(y);
        const bool guarded = pointBuffer[0] == kGuard && singleBuffer[0] == kGuard;
        if ((got != oneByOne || got != printed || !guarded) && ++mismatches < 5)
            ADD_FAILURE() << std::setprecision(17) << "point (" << x << ", " << y << "): " << got
                          << ", one by one " << oneByOne << ", printed " << printed
                          << (guarded ? "" : ", written before the buffer");
        pointBuffer[0] = singleBuffer[0] = kGuard;
    }
    EXPECT_EQ(mismatches, 0);
}

namespace {

struct WaterCase
{
    const char* name;
    std::vector<solver::WaterLine> lines;
};

solver::WaterLine waterLine(std::vector<solver::WaterPoint> points)
{
    return solver::WaterLine{std::move(points)};
}

class WaterLookUps : public ::testing::TestWithParam<WaterCase>
{
protected:
    // Two level soils from 30 to 130 m under the case's water lines.
    static solver::Section section()
    {
        solver::DeckSection deck;
        deck.segments = {{30.0, 100.0, 130.0, 100.0, 1}, {30.0, 80.0, 130.0, 80.0, 2}};
        deck.soils.resize(2);
        deck.water = GetParam().lines;
        return solver::Section(deck);
    }
};

} // namespace

// The slices look the water up from the piece of the previous slice and take the pore
// pressure from the table already known; both answer to the bit as the look-ups from scratch,
// walking either way and whatever the water lines.
TEST_P(WaterLookUps, AnswerAsTheLookUpsFromScratch)
{
    const solver::Section section = WaterLookUps::section();
    std::vector<double> xs;
    for (double x = 25.0; x <= 135.0; x += 0.37)
        xs.push_back(x);
    for (double x : {40.0, 70.0, 70.0, 120.0, 119.99999, 40.00001})
        xs.push_back(x); // on the points and a hair off them
    std::vector<double> back(xs.rbegin(), xs.rend());
    xs.insert(xs.end(), back.begin(), back.end());
    std::size_t hint = 0;
    int mismatches = 0;
    for (double x : xs) {
        const double table = section.waterTable(x);
        if (section.waterTable(x, hint) != table && ++mismatches < 5)
            ADD_FAILURE() << "water table at x = " << x;
        for (double y : {70.0, 85.0, 90.0, 92.5, 95.0, 99.0, table, table - 1e-9})
            if (section.porePressure(x, y, table) != section.porePressure(x, y) && ++mismatches < 5)
                ADD_FAILURE() << "pore pressure at (" << x << ", " << y << ")";
    }
    EXPECT_EQ(mismatches, 0);
}

// A walk told the stretch it rises over looks the water table up without looking at the
// line's ends where the line reaches beyond both ends of the stretch; over a stretch inside
// the line, over one reaching past either end of it or past both, the tables are those of the
// look-ups from scratch, to the bit.
TEST_P(WaterLookUps, RisingOverAStretchAnswerAsTheLookUpsFromScratch)
{
    const solver::Section section = WaterLookUps::section();
    int mismatches = 0;
    for (auto [xa, xb] : {std::pair{41.0, 119.0}, {40.00001, 119.99999}, {35.0, 100.0},
                          {55.0, 125.0}, {30.0, 130.0}, {70.0, 70.5}}) {
        solver::Section::Walk walk(section);
        walk.risingOver(xa, xb);
        std::vector<double> xs;
        for (double x = xa; x < xb; x += 0.37)
            xs.push_back(x);
        for (double x : {69.99999, 70.0, 70.0, 70.00001, xb})
            if (x >= xs.back() && x <= xb)
                xs.push_back(x); // on the points and a hair off them, in order
        for (double x : xs)
            if (walk.waterTable<true>(x) != section.waterTable(x) && ++mismatches < 5)
                ADD_FAILURE() << "water table at x = " << x << " rising from " << xa << " to "
                              << xb;
    }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, WaterLookUps,
    ::testing::Values(
        WaterCase{"OnePlainLine",
                  {waterLine({{40.0, 89.0}, {70.0, 91.0}, {70.0, 93.0}, {120.0, 96.0}})}},
        WaterCase{"OnePoint", {waterLine({{70.0, 91.0}})}},
        WaterCase{"LowerLimit",
                  {waterLine({{40.0, 89.0, 82.0}, {70.0, 91.0, 84.0}, {120.0, 96.0, 85.0}})}},
        WaterCase{"AddedPressure",
                  {waterLine({{40.0, 89.0}, {70.0, 91.0, 0.0, 5.0}, {120.0, 96.0}})}},
        WaterCase{
            "TwoLines",
            {waterLine({{40.0, 89.0}, {120.0, 96.0}}), waterLine({{40.0, 84.0}, {120.0, 83.0}})}},
        WaterCase{"AnEmptyLineBeforeIt", {waterLine({}), waterLine({{40.0, 89.0}, {120.0, 96.0}})}},
        WaterCase{"PointsOutOfOrder",
                  {waterLine({{40.0, 89.0}, {90.0, 93.0}, {70.0, 91.0}, {120.0, 96.0}})}}),
    [](const auto& info) { return std::string(info.param.name); });

// Wall checks: earth pressure coefficients against published tables and an independent trial
// wedge, bearing capacity factors, and the checks of sample walls against hand computations.

#include "BearingCapacity.h"
#include "EarthThrust.h"
#include "Section.h"
#include "SolverTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

using namespace solver;
using namespace solvertest;

namespace {

constexpr double kRad = 3.14159265358979323846 / 180.0;

using solvertest::dataFile;

// Coulomb's trial wedge behind a vertical back under level backfill, with pseudo-static
// inertia: the force on the back from the equilibrium of each wedge (weight, inertia, the
// reaction on the slip plane at phi from its normal, the thrust at delta from the normal of the
// back), maximised over the inclination of the slip plane. K = 2 P / (gamma H^2 (1 - kv)).
double trialWedge(double phi, double delta, double kh, double kv)
{
    double best = 0.0;
    double t = std::tan(phi * kRad), d = delta * kRad;
    for (double rho = 1.0; rho < 89.99; rho += 0.001) {
        double r = rho * kRad;
        double w = 0.5 / std::tan(r); // weight of the wedge for gamma = H = 1
        // P (cos d, sin d) + N (t cos r - sin r, cos r + t sin r) = (kh w, (1 - kv) w)
        double a1 = t * std::cos(r) - std::sin(r), a2 = std::cos(r) + t * std::sin(r);
        double det = std::cos(d) * a2 - std::sin(d) * a1;
        double p = (kh * w * a2 - (1.0 - kv) * w * a1) / det;
        best = std::max(best, p);
    }
    return 2.0 * best / (1.0 - kv);
}

} // namespace

// Das, B.M., Principles of Foundation Engineering, table of Coulomb's active pressure
// coefficient for a vertical back and level backfill (theta = 0, alpha = 0), row phi = 30 deg.
struct CoulombRow
{
    double delta, ka;
};

void PrintTo(const CoulombRow& c, std::ostream* os)
{
    *os << "delta " << c.delta << ", Ka " << c.ka;
}

class CoulombTable : public ::testing::TestWithParam<CoulombRow>
{
};

TEST_P(CoulombTable, PublishedCoefficient)
{
    ThrustGeometry g;
    g.phi = 30.0;
    g.delta = GetParam().delta;
    EXPECT_NEAR(EarthThrust::coefficient(g), GetParam().ka, 5e-5);
}

INSTANTIATE_TEST_SUITE_P(Das, CoulombTable,
                         ::testing::Values(CoulombRow{0.0, 0.3333}, CoulombRow{10.0, 0.3085},
                                           CoulombRow{20.0, 0.2973}),
                         [](const auto& info) {
                             return "delta" + std::to_string(static_cast<int>(info.param.delta));
                         });

// Mononobe-Okabe (Kramer 1996, eq. 11.7) against the trial wedge it solves in closed form.
struct QuakeCase
{
    double phi, delta, kh, kv;
};

void PrintTo(const QuakeCase& c, std::ostream* os)
{
    *os << "phi " << c.phi << ", delta " << c.delta << ", kh " << c.kh << ", kv " << c.kv;
}

// A number as part of a test name: "17.5" -> "17p5", "-0.1" -> "m0p1".
std::string nameToken(double value)
{
    std::ostringstream text;
    text << value;
    std::string token = text.str();
    for (char& ch : token)
        ch = ch == '.' ? 'p' : ch == '-' ? 'm' : ch;
    return token;
}

class MononobeOkabe : public ::testing::TestWithParam<QuakeCase>
{
};

TEST_P(MononobeOkabe, EqualsTheMaximumOfTheTrialWedge)
{
    const auto& c = GetParam();
    ThrustGeometry g;
    g.phi = c.phi;
    g.delta = c.delta;
    g.kh = c.kh;
    g.kv = c.kv;
    EXPECT_NEAR(EarthThrust::coefficient(g), trialWedge(c.phi, c.delta, c.kh, c.kv), 2e-4);
}

INSTANTIATE_TEST_SUITE_P(Wedges, MononobeOkabe,
                         ::testing::Values(QuakeCase{30.0, 0.0, 0.0, 0.0},
                                           QuakeCase{30.0, 15.0, 0.2, 0.0},
                                           QuakeCase{35.0, 17.5, 0.15, 0.1},
                                           QuakeCase{40.0, 20.0, 0.3, -0.1}),
                         [](const auto& info) {
                             const QuakeCase& c = info.param;
                             return "phi" + nameToken(c.phi) + "_delta" + nameToken(c.delta) +
                                    "_kh" + nameToken(c.kh) + "_kv" + nameToken(c.kv);
                         });

// Hand computation of eq. 11.7 for phi = 30, delta = 15, kh = 0.2, kv = 0: psi = 11.310 deg;
// numerator cos^2(18.690) = 0.89730; cos(psi) cos(26.310) = 0.98058 x 0.89641 = 0.87900;
// root term sqrt(sin 45 sin 18.690 / cos 26.310) = sqrt(0.70711 x 0.32046 / 0.89641)
// = 0.50277; K_AE = 0.89730 / (0.87900 x 1.50277^2) = 0.4520.
TEST(MononobeOkabe, HandComputedCase)
{
    ThrustGeometry g;
    g.phi = 30.0;
    g.delta = 15.0;
    g.kh = 0.2;
    EXPECT_NEAR(EarthThrust::coefficient(g), 0.4520, 1e-4);
}

// Published values of K_AE, each with its source.
struct PublishedThrust
{
    const char* name;
    ThrustGeometry geometry;
    double coefficient;
    const char* source;
};

std::ostream& operator<<(std::ostream& out, const PublishedThrust& c)
{
    return out << c.name;
}

class PublishedMononobeOkabe : public ::testing::TestWithParam<PublishedThrust>
{
};

TEST_P(PublishedMononobeOkabe, Coefficient)
{
    const auto& p = GetParam();
    EXPECT_NEAR(EarthThrust::coefficient(p.geometry), p.coefficient, 1e-4) << p.source;
}

INSTANTIATE_TEST_SUITE_P(
    Published, PublishedMononobeOkabe,
    ::testing::Values(
        // kv acts downward (-0.12 with kv upward positive): psi = atan(0.24 / 1.12).
        PublishedThrust{"VerticalBackLevelBackfillDownwardKv",
                        ThrustGeometry{30.0, 0.0, 0.0, 0.0, 0.24, -0.12}, 0.4856,
                        "EN 1998-5:2004 Annex E, worked example of a gravity wall: phi' = 30, "
                        "delta = 0, vertical back, level backfill, kh = 0.24, kv = -0.12"}),
    [](const auto& info) { return std::string(info.param.name); });

// The back inclination and the backfill slope enter as Arango's rotation says: K_AE equals
// the static coefficient with theta and beta turned by psi, times cos^2(theta + psi) /
// (cos psi cos^2 theta). A back the backfill rests on (theta > 0) carries more thrust.
TEST(MononobeOkabe, RotatedGeometryAndSignOfTheBack)
{
    ThrustGeometry g{32.0, 16.0, 8.0, 10.0, 0.15, 0.0};
    double psi = EarthThrust::inertiaAngle(g.kh, g.kv);
    ThrustGeometry s{32.0, 16.0, 8.0 + psi, 10.0 + psi, 0.0, 0.0};
    double scale = std::pow(std::cos((g.theta + psi) * kRad), 2) /
                   (std::cos(psi * kRad) * std::pow(std::cos(g.theta * kRad), 2));
    EXPECT_NEAR(EarthThrust::coefficient(g), EarthThrust::coefficient(s) * scale, 1e-9);
    ThrustGeometry vertical{32.0, 16.0, 0.0, 0.0, 0.0, 0.0};
    ThrustGeometry over = vertical, resting = vertical;
    over.theta = -10.0;
    resting.theta = 10.0;
    EXPECT_LT(EarthThrust::coefficient(over), EarthThrust::coefficient(vertical));
    EXPECT_GT(EarthThrust::coefficient(resting), EarthThrust::coefficient(vertical));
}

// A slope steeper than the wedge can stand and a vertical acceleration that lifts the soil
// give finite answers, never NaN.
TEST(MononobeOkabe, ImpossibleWedgesStayFinite)
{
    ThrustGeometry steep{30.0, 0.0, 0.0, 28.0, 0.2, 0.0};
    EXPECT_TRUE(std::isfinite(EarthThrust::coefficient(steep)));
    EXPECT_GT(EarthThrust::coefficient(steep), 0.0);
    ThrustGeometry lifted{30.0, 0.0, 0.0, 0.0, 0.1, 1.5};
    EXPECT_TRUE(std::isfinite(EarthThrust::coefficient(lifted)));
}

// Das, Principles of Foundation Engineering, table of bearing capacity factors (Nc and Nq of
// Prandtl and Reissner, Ngamma of Vesic): phi = 30 deg gives 30.14, 18.40, 22.40; phi = 0 gives
// 5.14, 1.00, 0.00.
TEST(BearingCapacity, PublishedFactors)
{
    BearingFactors f = BearingCapacity::factors(30.0);
    EXPECT_NEAR(f.nc, 30.14, 0.005);
    EXPECT_NEAR(f.nq, 18.40, 0.005);
    EXPECT_NEAR(f.ngamma, 22.40, 0.005);
    BearingFactors clay = BearingCapacity::factors(0.0);
    EXPECT_NEAR(clay.nc, 5.14, 0.005);
    EXPECT_NEAR(clay.nq, 1.0, 1e-12);
    EXPECT_NEAR(clay.ngamma, 0.0, 1e-12);
}

namespace {

// The wall records of a run, as the document reads them: for wall checks the first surface
// is passed over and the others are numbered from 1.
struct WallRun
{
    Records records;
    std::vector<double> line(const char* head, std::size_t k) const
    {
        auto it = records.walls.find(head);
        if (it == records.walls.end() || k >= it->second.size())
            return {};
        return it->second[k];
    }
};

WallRun runWall(const std::string& deck)
{
    WallRun w{runDeck(deck)};
    EXPECT_EQ(w.records.error, 0) << w.records.text.substr(0, 300);
    return w;
}

} // namespace

// Rectangular block wall 2 m wide and 4 m high (22 kN/m3) on sand (phi 30), level backfill
// (18 kN/m3, phi 30, delta 0), given allowable pressure 300 kPa. By hand, with the base 1 mm
// below 100 as the deck's boxes put it (H = 4.001 m, 1 mm of sand under the block):
//   W = 22 x 2 x 4 + 18 x 2 x 0.001 = 176.036, arm 1.0 m about the toe
//   Ka = 1/3, P = 0.5 x 18 x 4.001^2 / 3 = 48.024 at H/3 = 1.3337 m
//   sliding: R = 176.036 tan 30 = 101.63, FS = 101.63 / 48.024 = 2.1163
//   overturning: Mr = 176.04, Mo = 48.024 x 1.3337 = 64.05, FS = 2.7485
//   e = 1 - (176.04 - 64.05) / 176.036 = 0.3638, B' = 2 - 2e = 1.2723, p = V / B' = 138.36
//   bearing FS = 300 / 138.36 = 2.168
TEST(WallCheck, BlockWallByHand)
{
    WallRun w = runWall(dataFile("block-wall-check.deck"));
    auto l1 = w.line("MURO", 0), l2 = w.line("MURO", 1), l3 = w.line("MURO", 2);
    auto ids = w.line("MURO", 3);
    ASSERT_EQ(l1.size(), 5u);
    ASSERT_EQ(l2.size(), 5u);
    ASSERT_EQ(l3.size(), 4u);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_NEAR(l1[0], 176.036, 0.01);
    EXPECT_NEAR(l1[2], 101.63, 0.02);
    EXPECT_NEAR(l1[3], 48.024, 0.01);
    EXPECT_NEAR(l1[4], 2.1163, 0.001);
    // The block's back is where its fill ends, to the printed digits (not a micron in front).
    EXPECT_NEAR(l1[0], 176.036, 2e-6);
    EXPECT_NEAR(l1[3], 0.5 * 18.0 * 4.001 * 4.001 / 3.0, 2e-6);
    EXPECT_NEAR(l2[0], 64.05, 0.02);
    EXPECT_NEAR(l2[1], 176.04, 0.01);
    EXPECT_NEAR(l2[2], 2.7485, 0.001);
    EXPECT_NEAR(l2[3], 0.3638, 0.001);
    EXPECT_NEAR(l2[4], 300.0, 1e-9);
    EXPECT_NEAR(l3[0], 138.36, 0.05);
    EXPECT_NEAR(l3[1], 2.168, 0.001);
    EXPECT_NEAR(l3[3], 1.2723, 0.001);
    // The sliding surface is the base, the overturning one the base with the wedge.
    ASSERT_GE(w.records.curves.size(), 3u);
    EXPECT_EQ(ids[0], 1.0);
    EXPECT_EQ(ids[1], 2.0);
    EXPECT_NEAR(w.records.curves[1].fs(), l1[4], 1e-6);
    EXPECT_NEAR(w.records.curves[2].fs(), l2[2], 1e-6);
}

// The block wall above with water behind it, with a seismic coefficient and with a surcharge,
// by hand.
// Water: the table runs at 99.999 in front, rises through the wall and stands at 102 behind.
//   soil: K [0.5 x 18 x 2^2 + 36 x 2.001 + 0.5 x (20 - 9.81) x 2.001^2] = 42.81 (K = 1/3),
//   water 0.5 x 9.81 x 2.001^2 = 19.64, H = 62.45, Mo = 73.67 (each part at its centroid)
//   uplift 0.5 x 19.63 x 2 = 19.63 at 4/3 m: V = 176.04 - 19.63 = 156.41, Mr = 149.87
//   FS sliding = 156.41 tan 30 / 62.45 = 1.4460, FS overturning = 2.0343
// Earthquake kh = 0.1, kv = 0: psi = 5.711 deg, K_AE = 0.39655 (Mononobe-Okabe),
//   P = 0.5 x 18 x 4.001^2 x 0.39655 = 57.13 at H/3, inertia 0.1 x 176.04 at 2.001 m:
//   H = 74.74, FS sliding = 176.04 tan 30 / 74.74 = 1.3599, Mo = 111.41, FS = 1.5800
// Surcharge 10 kPa behind the back: K q H = 13.337 at H/2, H = 61.361, FS sliding = 1.6563,
//   Mo = 64.048 + 13.337 x 2.0005 = 90.73, FS overturning = 176.04 / 90.73 = 1.9402
struct WallVariant
{
    const char* name;
    const char* before; // inserted before this text of the deck
    const char* insert;
    double horizontal, slidingFs, overturning, overturningFs;
};

// The case's name stands for it in the test log, not the bytes of the struct.
void PrintTo(const WallVariant& c, std::ostream* os)
{
    *os << c.name;
}

class BlockWallVariant : public ::testing::TestWithParam<WallVariant>
{
};

TEST_P(BlockWallVariant, ByHand)
{
    const auto& v = GetParam();
    std::string deck = dataFile("block-wall-check.deck");
    deck.insert(deck.find(v.before), v.insert);
    WallRun w = runWall(deck);
    auto l1 = w.line("MURO", 0), l2 = w.line("MURO", 1);
    ASSERT_EQ(l1.size(), 5u);
    ASSERT_EQ(l2.size(), 5u);
    EXPECT_NEAR(l1[3], v.horizontal, 0.003 * v.horizontal);
    EXPECT_NEAR(l1[4], v.slidingFs, 0.002 * v.slidingFs);
    EXPECT_NEAR(l2[0], v.overturning, 0.003 * v.overturning);
    EXPECT_NEAR(l2[2], v.overturningFs, 0.002 * v.overturningFs);
}

INSTANTIATE_TEST_SUITE_P(
    Hand, BlockWallVariant,
    ::testing::Values(WallVariant{"water", "SURFAC",
                                  "WATER\r\n1 9.8100 5\r\n4\r\n0.0000 99.9990 0.0000 0.0000\r\n"
                                  "40.0000 99.9990 0.0000 0.0000\r\n42.0000 102.0000 0.0000 "
                                  "0.0000\r\n80.0000 102.0000 0.0000 0.0000\r\n",
                                  62.45, 1.4460, 73.67, 2.0343},
                      WallVariant{"earthquake", "SURFAC", "EQUAKE\r\n0.1000 0.0000 0.0000\r\n",
                                  74.74, 1.3599, 111.41, 1.5800},
                      WallVariant{"surcharge", "SURFAC",
                                  "LOADS\r\n1 \r\n42.0000 80.0000 10.0000 0.00 0\r\n", 61.361,
                                  1.6563, 90.73, 1.9402}),
    [](const auto& info) { return std::string(info.param.name); });

// The gabion wall deck with its section from the profile up to `upTo` (the soils or the back
// line) given instead.
std::string gabionDeckWith(const std::string& section, const char* upTo)
{
    std::string deck = dataFile("gabion-wall-check.deck");
    const auto from = deck.find("PROFIL\r\n\r\n11 8");
    const auto to = from == std::string::npos ? from : deck.find(upTo, from);
    EXPECT_NE(to, std::string::npos) << upTo;
    if (to != std::string::npos)
        deck.replace(from, to - from, section);
    return deck;
}

// The soils of the gabion wall deck (1 bedrock, 2 sand, 3 the courses' fill, 4 the backfill,
// 5 water) with a sixth given.
std::string gabionSoils(const std::string& sixth)
{
    return "SOIL\r\n6\r\n" + bedrockLine() + "\r\n" + soilLine(18.0, 20.0, 0.0, 30.0) + "\r\n" +
           soilLine(17.0, 17.0, 0.0, 40.0) + "\r\n" + soilLine(18.0, 20.0, 0.0, 30.0) + "\r\n" +
           waterSoilLine() + "\r\n" + sixth + "\r\n";
}

// The wall check of the deck: its thrust p and driving force d as given by hand; `first`
// takes the record's first line.
void expectThrust(const std::string& deck, double p, double d, std::vector<double>& first)
{
    WallRun w = runWall(deck);
    first = w.line("MURO", 0);
    const auto l3 = w.line("MURO", 2);
    ASSERT_EQ(first.size(), 5u) << w.records.text.substr(0, 400);
    ASSERT_EQ(l3.size(), 4u) << w.records.text.substr(0, 400);
    EXPECT_NEAR(l3[2], p, 0.002 * p) << "the thrust";
    EXPECT_NEAR(first[3], d, 0.002 * d) << "the driving force";
}

// Bearing mode 2 on the block wall: the foundation sub-deck (the section without the wall and
// what lies above its base) gives the soil below the base. By hand: i = atan(48.024 / 176.036)
// = 15.26 deg, i_gamma = (1 - 15.26/30)^2 = 0.2414, i_q = (1 - 15.26/90)^2 = 0.6896,
// q = 18 x 0.001 beside the toe: q_ult = 0.5 x 18 x 1.2723 x 22.40 x 0.2414 + 0.018 x 18.40
// x 0.6896 = 62.16 kPa, FS = 62.16 / 138.36 = 0.449.
TEST(WallCheck, BearingFromTheFoundationSubDeck)
{
    std::string deck = dataFile("block-wall-check.deck");
    const std::string given = "1 300.0000 0. 0. 1 1 1 1\r\n";
    auto at = deck.find(given);
    ASSERT_NE(at, std::string::npos);
    auto soils = deck.substr(deck.find("SOIL\r\n"));
    soils = soils.substr(0, soils.find("SURFAC"));
    deck.replace(at, given.size(),
                 "2 0.0000 0. 0. 1 1 1 1\r\nPROFIL\r\n\r\n4 3\r\n"
                 "0.0000 100.0000 39.9700 100.0000 2\r\n39.9700 100.0000 40.0000 99.9990 2\r\n"
                 "40.0000 99.9990 80.0000 99.9990 2\r\n0.0000 90.0000 80.0000 90.0000 1\r\n" +
                     soils + "END\r\n");
    WallRun w = runWall(deck);
    auto l2 = w.line("MURO", 1), l3 = w.line("MURO", 2);
    ASSERT_EQ(l2.size(), 5u);
    ASSERT_EQ(l3.size(), 4u);
    EXPECT_NEAR(l2[4], 62.16, 0.05);
    EXPECT_NEAR(l3[1], 0.449, 0.001);
}

// Gabion wall of three 1 m courses (17 kN/m3) 3, 2 and 1 m wide, stepped at the front, vertical
// back, backfill phi 30 with delta 20, bearing computed from the foundation sub-deck.
//   W = 17 x 6 = 102, moment about the toe 17 (3 x 1.5 + 2 x 2 + 1 x 2.5) = 187
//   Ka (Coulomb, phi 30, delta 20) = 0.2973, P = 0.5 x 18 x 3.001^2 x 0.2973 = 24.10
//   Ph = P cos 20 = 22.65 at 1.0003 m, Pv = P sin 20 = 8.24 at 3 m from the toe
//   V = 102.04 + 8.24 = 110.28 (1 mm of sand below the base), R = V tan 30 = 63.67,
//   FS sliding = 2.81; Mr = 187.06 + 24.72 = 211.8, Mo = 22.65, FS overturning = 9.35
//   e = 1.5 - (211.8 - 22.65) / 110.28 = -0.215, B' = 2.570, p = 42.9 kPa
//   bearing: inclination atan(22.65 / 110.28) = 11.61 deg, i_gamma = (1 - 11.61/30)^2 = 0.3757,
//   q_ult = 0.5 x 18 x 2.570 x 22.40 x 0.3757 = 194.7 (no cohesion, no embedment)
TEST(WallCheck, GabionWallByHand)
{
    WallRun w = runWall(dataFile("gabion-wall-check.deck"));
    auto l1 = w.line("MURO", 0), l2 = w.line("MURO", 1), l3 = w.line("MURO", 2);
    ASSERT_EQ(l1.size(), 5u);
    ASSERT_EQ(l2.size(), 5u);
    ASSERT_EQ(l3.size(), 4u);
    EXPECT_NEAR(l1[0], 110.28, 0.05);
    EXPECT_NEAR(l1[3], 22.65, 0.01);
    EXPECT_NEAR(l1[4], 2.81, 0.005);
    EXPECT_NEAR(l2[2], 9.35, 0.01);
    EXPECT_NEAR(l2[3], 0.215, 0.001); // printed as |e|
    EXPECT_NEAR(l2[4], 194.7, 0.6);
    EXPECT_NEAR(l3[0], 42.9, 0.05);
    EXPECT_NEAR(l3[3], 2.570, 0.001);
}

// The gabion wall above with its back stepped (courses 3, 2.5 and 2 m wide, face flush at
// 40) and the back line still drawn upright at 43 behind the steps. The thrust acts on the
// chord from the heel (43, 99.999) to the top course's back corner (42, 103), theta =
// atan(1 / 3.001) = 18.4292 deg, delta 20, level backfill (18 kN/m3, phi 30):
//   K = cos^2(11.5708) / (cos^2 theta cos 38.4292 (1 + sqrt(sin 50 sin 30 / (cos 38.4292
//   cos 18.4292)))^2) = 0.95977 / (0.90006 x 0.78338 x 1.71789^2) = 0.46125,
//   P = 0.5 x 18 x 3.001^2 x 0.46125 = 37.386, 38.4292 deg below the horizontal:
//   Ph = 29.287 at 1.0003 m, Pv = 23.237 at the chord, 42.6667 (2.6667 from the toe).
// The backfill on the steps behind the chord is the wedge's; in front of it rest the
// triangles 0.5 x 0.3332 x 1 = 0.1666 m2 at x 42.1111 (on the course at 102) and
// 0.5 x 0.1665 x 0.4995 = 0.0416 m2 at 42.5555 (at 101): 3.747 kN, 8.243 kN.m.
// Sliding and overturning leave the soil on the steps out:
//   W = 17 (3 + 2.5 + 2) = 127.5, moment 17 (3 x 1.5 + 2.5 x 1.25 + 2 x 1) = 163.625, with
//   1 mm of sand 0.054 at 1.5 m: V = 127.554 + 23.237 = 150.791, R = V tan 30 = 87.059,
//   FS sliding = 2.9726; Mr = 163.706 + 23.237 x 2.6667 = 225.672, Mo = 29.297, FS
//   overturning = 7.7029.
// The base carries it (the first vertical force of the record): N = 154.538, Mr = 233.915,
//   e = 1.5 - (233.915 - 29.297) / 154.538 = 0.1759, B' = 2.6481, p = 58.36;
//   i = atan(29.287 / 154.538) = 10.731 deg,
//   q_ult = 0.5 x 18 x 2.6481 x 22.40 x (1 - 10.731/30)^2 + 0.018 x 18.40 x (1 - 10.731/90)^2
//   = 220.5.
// (On the upright line, as before the thrust took the top course's corner: P = 24.10, FS
// sliding 3.4623, overturning 8.3187, the whole 27 kN of the steps on the base.)
TEST(WallCheck, SoilOnTheStepsOfTheBackBearsButDoesNotHold)
{
    const std::string deck = gabionDeckWith(
        "PROFIL\r\n\r\n9 4\r\n0.0000 100.0000 40.0000 100.0000 2\r\n"
        "40.0000 100.0000 40.0000 103.0000 3\r\n40.0000 103.0000 42.0000 103.0000 3\r\n"
        "42.0000 103.0000 80.0000 103.0000 4\r\n42.0000 102.0000 42.5000 102.0000 3\r\n"
        "42.5000 101.0000 43.0000 101.0000 3\r\n40.0000 100.0000 43.0000 100.0000 2\r\n"
        "43.0000 100.0000 80.0000 100.0000 2\r\n0.0000 90.0000 80.0000 90.0000 1\r\n",
        "SOIL");
    WallRun w = runWall(deck);
    auto l1 = w.line("MURO", 0), l2 = w.line("MURO", 1), l3 = w.line("MURO", 2);
    ASSERT_EQ(l1.size(), 5u);
    ASSERT_EQ(l2.size(), 5u);
    ASSERT_EQ(l3.size(), 4u);
    EXPECT_NEAR(l1[0], 154.538, 0.05) << "the vertical force the base carries";
    EXPECT_NEAR(l1[1], 150.791, 0.02) << "the vertical force of sliding and overturning";
    EXPECT_NEAR(l1[3], 29.287, 0.01);
    EXPECT_NEAR(l1[4], 2.9726, 0.002);
    EXPECT_NEAR(l2[0], 29.297, 0.01);
    EXPECT_NEAR(l2[1], 225.672, 0.03);
    EXPECT_NEAR(l2[2], 7.7029, 0.005);
    EXPECT_NEAR(l2[3], 0.1759, 0.001);
    EXPECT_NEAR(l2[4], 220.5, 0.6);
    EXPECT_NEAR(l3[0], 58.36, 0.05);
    EXPECT_NEAR(l3[2], 37.386, 0.02);
    EXPECT_NEAR(l3[3], 2.6481, 0.002);
}

// The base friction reduction of a gabion wall: the document writes 1 / (1 - r) as the factor
// of tan phi (here r = 0.2), so the resisting force drops to 0.8 of the unreduced one.
TEST(WallCheck, GabionBaseFrictionFactor)
{
    std::string deck = dataFile("gabion-wall-check.deck");
    auto at = deck.find("1.0000 1.0000\r\n");
    ASSERT_NE(at, std::string::npos);
    WallRun plain = runWall(deck);
    deck.replace(at, 13, "1.2500 1.0000");
    WallRun reduced = runWall(deck);
    auto a = plain.line("MURO", 0), b = reduced.line("MURO", 0);
    ASSERT_EQ(a.size(), 5u);
    ASSERT_EQ(b.size(), 5u);
    EXPECT_NEAR(b[2], 0.8 * a[2], 1e-4);
    EXPECT_NEAR(b[4], 0.8 * a[4], 1e-5);
}

// The circles searched below the wall pass under its whole base (front foot 40, back foot 43,
// base 99.999) and end on the ground on both sides; the bearing id names the smallest.
TEST(WallCheck, GlobalCirclesPassBelowTheBase)
{
    WallRun w = runWall(dataFile("gabion-wall-check.deck"));
    auto ids = w.line("MURO", 3);
    ASSERT_EQ(ids.size(), 3u);
    const auto& curves = w.records.curves; // curves[k] has the document's id k
    ASSERT_GT(curves.size(), 3u);
    int bearing = static_cast<int>(ids[2]);
    ASSERT_GE(bearing, 3);
    ASSERT_LT(bearing, static_cast<int>(curves.size()));
    for (std::size_t k = 3; k < curves.size(); ++k) {
        const auto& pts = curves[k].points;
        EXPECT_LT(pts.front().first, 40.0);
        EXPECT_GT(pts.back().first, 43.0);
        EXPECT_NEAR(pts.front().second, 100.0, 1e-3);
        EXPECT_NEAR(pts.back().second, 103.0, 1e-3);
        for (const auto& [x, y] : pts) {
            if (x >= 40.0 && x <= 43.0) {
                EXPECT_LT(y, 99.99);
            }
        }
        EXPECT_GE(curves[k].fs(), curves[static_cast<std::size_t>(bearing)].fs());
    }
}

// The same wall above its second course, with gabion-on-gabion friction 35 deg:
//   W = 17 (2 + 1) = 51, moment about the front foot 17 (2 x 1 + 1 x 1.5) = 59.5
//   P = 0.5 x 18 x 2^2 x 0.2973 = 10.70: Ph = 10.06 at 2/3 m, Pv = 3.66 at 2 m
//   V = 54.66, R = V tan 35 = 38.27, FS sliding = 3.805, Mr = 66.82, Mo = 6.71, FS = 9.96
//   e = 1 - (66.82 - 6.71) / 54.66 = -0.0997; edge stress V/B (1 + 6e/B) = 35.5 kPa
TEST(WallCheck, GabionCoursesByHand)
{
    WallRun w = runWall(dataFile("gabion-courses.deck"));
    auto l1 = w.line("GABION", 0), l2 = w.line("GABION", 1);
    ASSERT_EQ(l1.size(), 4u);
    ASSERT_EQ(l2.size(), 7u);
    EXPECT_NEAR(l1[0], 3.805, 0.002);
    EXPECT_NEAR(l1[2], 10.06, 0.01);
    EXPECT_NEAR(l1[3], 38.27, 0.02);
    EXPECT_NEAR(l2[0], 9.96, 0.01);
    EXPECT_NEAR(l2[2], 6.71, 0.01);
    EXPECT_NEAR(l2[3], 66.82, 0.01);
    EXPECT_NEAR(l2[4], 54.66, 0.01);
    EXPECT_NEAR(l2[6], 35.5, 0.1);
}

// Reinforced block 6 m wide, 5 m high (19 kN/m3, phi 34) with five 6 m layers of 40 kN/m.
// Along the whole base the layers hold nothing behind the block and the check is the
// external one: W = 19 x 6 x 5.001 = 570.1, Ka = 1/3, P = 0.5 x 18 x 5.001^2 / 3 = 75.03,
// FS = 570.1 tan 30 / 75.03 = 4.387. With the back plane 2 m from the face the front part
// (190.0 kN) is pushed by the reinforced fill (Ka(34) = 0.2827, P = 67.17) and held by the
// five layers, each anchored 4 m (pull-out above 40): FS = (109.7 + 200) / 67.17 = 4.61.
TEST(BlockSliding, ReinforcedBlockByHand)
{
    WallRun w = runWall(dataFile("block-sliding.deck"));
    auto s = w.line("SCORRI", 0);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_NEAR(s[0], 4.387, 0.002);
    EXPECT_NEAR(s[2], 75.03, 0.01);
    EXPECT_NEAR(s[3], 329.15, 0.05);
    ASSERT_FALSE(w.records.curves.empty());
    EXPECT_NEAR(w.records.curves.front().fs(), 4.61, 0.005);
    // The id names the surface of the smallest factor (ids count every surface from 1).
    int id = static_cast<int>(s[1]);
    ASSERT_GE(id, 1);
    ASSERT_LE(id, static_cast<int>(w.records.curves.size()));
    EXPECT_NEAR(w.records.curves[static_cast<std::size_t>(id - 1)].fs(), s[0], 1e-6);
    for (const auto& c : w.records.curves)
        EXPECT_GE(c.fs(), s[0] - 1e-6);
}

// An inner plane of the block sliding check a few centimetres in front of the back of an
// upper block set back on the lower one: the plane cuts the blocks' fill from the base to the
// ground, and that fill pushes it, not the retained soil just behind the upper block's back.
// Lower block 40-46 x 100-105, upper block 40.5-44.02 (44.04 at its top) x 105-107, both of
// fill (19 kN/m3, phi 34), the retained soil (18, phi 30) behind, level ground at 107, no
// wall friction; planes every 0.5 m from 42, the fifth at 44.00, 2 to 4 cm in front of the
// upper block's back. On it, h = 107 - 99.999 = 7.001, Ka(34) = tan^2 28 = 0.282715, the
// stress 19 z down to 100 and 1 mm of the ground (18) below: the integral of sigma is
// 19 x 7^2 / 2 + 19 x 7 x 0.001 = 465.633, P = 131.641; in front of it W = 19 x 4 x 5
// + 19 x 3.5 x 2 + 18 x 4 x 0.001 = 513.072, FS = 513.072 tan 30 / 131.641 = 2.2502.
// (The retained soil from 105 up would give P = 130.071 and FS 2.2774.)
TEST(BlockSliding, InnerPlaneBeforeAnUpperBlocksBackIsPushedByTheFill)
{
    WallRun w = runWall(dataFile("block-sliding-set-back.deck"));
    ASSERT_EQ(w.records.curves.size(), 9u) << w.records.text.substr(0, 400);
    EXPECT_NEAR(w.records.curves[4].fs(), 2.2502, 0.0005);
    // The first plane, at 42, cuts only the fill: the same thrust, P = 131.641.
    auto s = w.line("SCORRI", 0);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(static_cast<int>(s[1]), 1);
    EXPECT_NEAR(s[2], 131.641, 0.01);
}

namespace {

// A block 4 m wide and 5 m high of fill (19 kN/m3 below the water, phi 34), upright, on the
// foundation (20 kN/m3 below the water, c 5, phi 28) level at 100, the retained soil (19 kN/m3
// below the water, phi 30) level with its top at 105; water at 105.5 on both sides and over
// the top, a 30 kPa strip on the top from 41.05 to 42.55. The sliding deck's planes are
// upright, with no wall friction, every 0.75 m from 41 to the back at 44 (code 2); the wall
// check's back line is the block's back (code 1). The base boxes lie 1 mm below the block.
std::string waterOverBlockSection()
{
    return "PROFIL\r\n\r\n8 4\r\n0.0000 100.0000 40.0000 100.0000 4\r\n"
           "40.0000 100.0000 40.0000 105.0000 2\r\n40.0000 105.0000 44.0000 105.0000 2\r\n"
           "44.0000 105.0000 80.0000 105.0000 3\r\n44.0000 100.0000 44.0000 105.0000 3\r\n"
           "40.0000 100.0000 44.0000 100.0000 4\r\n44.0000 100.0000 80.0000 100.0000 4\r\n"
           "0.0000 90.0000 80.0000 90.0000 1\r\nSOIL\r\n5\r\n" +
           bedrockLine() + "\r\n" + soilLine(18.0, 19.0, 0.0, 34.0) + "\r\n" +
           soilLine(18.0, 19.0, 0.0, 30.0) + "\r\n" + soilLine(19.0, 20.0, 5.0, 28.0) + "\r\n" +
           waterSoilLine() +
           "\r\nWATER\r\n1 9.8100 2\r\n2\r\n0.0000 105.5000 0.0000 0.0000\r\n"
           "80.0000 105.5000 0.0000 0.0000\r\nLOADS\r\n1 \r\n41.0500 42.5500 30.0000 0.00 0\r\n";
}

} // namespace

// The block above, by hand (water 9.81 kN/m3; u = 9.81 x 5.501 = 53.9648 kPa under the base):
// on every plane from the base box up to the ground, h = 5.001, the water pushes
// 9.81 (5.501^2 - 0.5^2) / 2 = 147.2040 toward the toe, and the water in front pushes the
// face from 100 to 105 with 9.81 (5.5^2 - 0.5^2) / 2 = 147.15 toward the back; the effective
// stress behind is 9.19 (105 - z) (the free water over the ground weighs as much as it
// presses), its integral 9.19 x 5.001^2 / 2 = 114.9210. The free water over the top in front
// of a plane at x weighs 9.81 x 0.5 (x - 40) = 4.905 (x - 40); a load on the top in front of
// the plane does not hold it, the strip behind it is a surcharge on the plane.
//   The plane at 41.75: W = 19 x 1.75 x 5 + 20 x 1.75 x 0.001 = 166.285, U = 53.9648 x 1.75
//     = 94.4384, the water over the top 4.905 x 1.75 = 8.5838: V = 80.4303; the fill it cuts
//     (phi 34, delta 0, level: K = tan^2 28 = 0.282715), with the strip behind it from 41.75
//     to 42.55 (30 x 0.8 = 24 over the plane's height): P = 0.282715 (114.9210 + 24) =
//     39.2751; H = 39.2751 + 147.2040 - 147.15 = 39.3290; R = 80.4303 tan 28 + 5 x 1.75 =
//     51.5155; FS = 1.30986.
//   The back at 44 (the wall check; the retained soil, phi 30, K = 1/3, no load behind it):
//     W = 19 x 4 x 5 + 20 x 4 x 0.001 = 380.08, U = 215.8592, the water over the top 19.62:
//     V = 183.8408; P = 114.9210 / 3 = 38.3070, H = 38.3610; R = 183.8408 tan 28 + 5 x 4 =
//     117.7499; FS = 3.06953, the last plane's too.
// (Each plane read with the water over the top in strips of its own width dropped the strip
// at the head of the face: 0.0215 kN/m on the plane at 41.75, FS 1.30957.)
TEST(BlockSliding, PlanesTakeTheWaterAndTheLoadInFrontOfThem)
{
    const double u = 9.81 * 5.501, earth = 9.19 * 5.001 * 5.001 / 2.0;
    const double behind = 9.81 * (5.501 * 5.501 - 0.25) / 2.0, front = 9.81 * (30.25 - 0.25) / 2.0;
    const double tan28 = std::tan(28.0 * kRad);
    const double k34 = std::pow(std::tan(28.0 * kRad), 2.0);
    const double innerV = 19.0 * 1.75 * 5.0 + 20.0 * 1.75 * 0.001 - u * 1.75 + 4.905 * 1.75;
    const double innerH = k34 * (earth + 30.0 * 0.8) + behind - front;
    const double inner = (innerV * tan28 + 5.0 * 1.75) / innerH;
    EXPECT_NEAR(inner, 1.30986, 0.00001);
    const double backV = 19.0 * 4.0 * 5.0 + 20.0 * 4.0 * 0.001 - u * 4.0 + 4.905 * 4.0;
    const double backH = earth / 3.0 + behind - front;
    const double back = (backV * tan28 + 5.0 * 4.0) / backH;
    EXPECT_NEAR(back, 3.06953, 0.00001);
    const std::string section = waterOverBlockSection();
    const std::string boxes = "40.0000 99.9990 40.0000 99.9990 0.\r\n"
                              "41.0000 99.9990 44.0000 99.9990 0.\r\n";
    WallRun slide = runWall("$Gravolux\r\nOPTIO\r\n2 0 0\r\n28.0000 5.0000 0.0000 0.0000\r\n" +
                            section + "BLOCK\r\n0\r\n4 2 1.000000\r\n" + boxes +
                            "BLOCK2\r\n0\r\n100 2 0.500000\r\n100\r\n" + boxes + "END\r\n");
    const std::string wallBoxes = "40.0000 99.9990 40.0000 99.9990 0.\r\n"
                                  "44.0000 99.9990 44.0000 99.9990 0.\r\n";
    WallRun wall = runWall("$Gravolux\r\nOPTIO\r\n1 0 0\r\n1 300.0000 0. 0. 1 1 1 1\r\n" + section +
                           "SURFAC\r\n2\r\n44.0000 99.9990\r\n44.0000 105.0000\r\nEXECUT\r\n"
                           "BLOCK2\r\n0\r\n100 2 0.500000\r\n100\r\n" +
                           wallBoxes + "BLOCK\r\n0\r\n50 2 0.500000\r\n" + wallBoxes + "END\r\n");
    ASSERT_EQ(slide.records.curves.size(), 5u) << slide.records.text.substr(0, 400);
    const auto muro = wall.line("MURO", 0);
    ASSERT_EQ(muro.size(), 5u) << wall.records.text.substr(0, 400);
    EXPECT_NEAR(muro[1], backV, 0.0005) << "the wall check's V";
    EXPECT_NEAR(muro[3], backH, 0.0005) << "the wall check's driving force";
    EXPECT_NEAR(muro[4], back, 0.0001) << "the wall check's sliding factor";
    EXPECT_NEAR(slide.records.curves[4].fs(), muro[4], 1e-5 * muro[4]) << "the last plane";
    EXPECT_NEAR(slide.records.curves[1].fs(), inner, 0.0001) << "the plane at 41.75";
}

// The same course when the option line gives no strength between the courses (as the
// document writes it for the course analyses): the courses slide on the stone fill below
// (phi 40), R = 54.66 tan 40 = 45.87, FS = 45.87 / 10.06 = 4.559; the rest is unchanged.
TEST(WallCheck, GabionCoursesWithoutAGivenStrengthSlideOnTheFill)
{
    std::string deck = dataFile("gabion-courses.deck");
    const std::string given = "35.0000 0.0000 0.0000 20.0000";
    const auto at = deck.find(given);
    ASSERT_NE(at, std::string::npos);
    deck.replace(at, given.size(), "0.0000 0.0000 0.0000 20.0000");
    WallRun w = runWall(deck);
    auto l1 = w.line("GABION", 0), l2 = w.line("GABION", 1);
    ASSERT_EQ(l1.size(), 4u);
    ASSERT_EQ(l2.size(), 7u);
    EXPECT_NEAR(l1[3], 54.66 * std::tan(40 * kRad), 0.02);
    EXPECT_NEAR(l1[0], 54.66 * std::tan(40 * kRad) / 10.06, 0.005);
    EXPECT_NEAR(l1[2], 10.06, 0.01);
    EXPECT_NEAR(l2[4], 54.66, 0.01);
}

// A gabion wall checked at its bottom course (code 8, as the mesh-strength analysis writes it)
// gets the same forces and moments as its external check (code 7): only the base friction
// differs (here 40 deg between courses against the foundation's 30 deg).
TEST(WallCheck, BottomCourseAgreesWithTheExternalCheck)
{
    std::string external = dataFile("gabion-wall-check.deck");
    std::string course = external;
    auto from = course.find("OPTIO\r\n");
    auto to = course.find("PROFIL\r\n\r\n11 8");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    course.replace(from, to - from,
                   "OPTIO\r\n8 0 0\r\n0.0000 0.0000\r\n40.0000 0.0000 0.0000 20.0000\r\n");
    WallRun wall = runWall(external), bottom = runWall(course);
    auto m1 = wall.line("MURO", 0), m2 = wall.line("MURO", 1);
    auto g1 = bottom.line("GABION", 0), g2 = bottom.line("GABION", 1);
    ASSERT_EQ(m1.size(), 5u);
    ASSERT_EQ(g2.size(), 7u);
    EXPECT_NEAR(g1[2], m1[3], 1e-6); // driving force
    EXPECT_NEAR(g2[2], m2[0], 1e-6); // overturning moment
    EXPECT_NEAR(g2[3], m2[1], 1e-6); // stabilising moment
    EXPECT_NEAR(g2[4], m1[0], 1e-6); // vertical force
    EXPECT_NEAR(g2[5], m2[3], 1e-6); // eccentricity
    EXPECT_NEAR(g1[3], m1[2] * std::tan(40 * kRad) / std::tan(30 * kRad), 1e-4);
}

// Every number of a wall deck replaced by a huge value of either sign: the program answers or
// ends with an error line; it never crashes, hangs or prints a non-finite value.
TEST(WallCheck, SurvivesAbsurdNumbersInEveryField)
{
    for (const char* file : {"block-wall-check.deck", "gabion-wall-check.deck",
                             "block-sliding.deck", "gabion-courses.deck"}) {
        std::string deck = dataFile(file);
        std::size_t start = deck.find("PROFIL");
        for (std::size_t at = start; at < deck.size();) {
            std::size_t end = deck.find_first_of(" \r\n", at);
            if (end == std::string::npos)
                break;
            bool number =
                end > at && (std::isdigit(static_cast<unsigned char>(deck[at])) || deck[at] == '-');
            for (const char* value : {"1e300", "-1e300"}) {
                if (!number)
                    break;
                std::string damaged = deck;
                damaged.replace(at, end - at, value);
                Records r = runDeck(damaged);
                EXPECT_TRUE(r.error != 0 || !r.walls.empty()) << file << " at " << at;
                for (const auto& [head, lines] : r.walls)
                    for (const auto& line : lines)
                        for (double v : line)
                            ASSERT_TRUE(std::isfinite(v)) << file << " at " << at;
            }
            at = end + 1;
        }
    }
}

// The document's back line starts with a 1 mm stub beside the heel, on the left or on the
// right depending on how it walked the wall; a kind-1 line may start with a ground point in
// front of a buried toe. None of them changes the wall.
TEST(WallCheck, BackLineStartsAreIgnored)
{
    std::string gabion = dataFile("gabion-wall-check.deck");
    std::string right = gabion;
    right.replace(right.find("42.9990 99.9990"), 15, "43.0010 99.9990");
    std::string block = dataFile("block-wall-check.deck");
    std::string buried = block;
    buried.replace(buried.find("SURFAC\r\n3\r\n"), 11, "SURFAC\r\n4\r\n39.9990 100.0000\r\n");
    for (const auto& [plain, changed] : {std::pair{gabion, right}, std::pair{block, buried}}) {
        auto a = runWall(plain).line("MURO", 0), b = runWall(changed).line("MURO", 0);
        ASSERT_EQ(a.size(), 5u);
        ASSERT_EQ(b.size(), 5u);
        for (std::size_t k = 0; k < a.size(); ++k)
            EXPECT_NEAR(a[k], b[k], 1e-9);
    }
}

// A course of 20 kN/m3, 1 m square, tilted 6 deg about its toe (40, 100) and standing free
// (the soil behind it weighs nothing, so nothing pushes), as code 8 checks it. Corners to four
// decimals (cos 6 = 0.99452, sin 6 = 0.10453):
//   tilted back: heel (40.9945, 99.8955), back top (41.0990, 100.8900), face top
//   (40.1045, 100.9945);
//   tilted forward: heel (40.9945, 100.1045), back top (40.8900, 101.0990), face top
//   (39.8955, 100.9945): the face leans out over the ground in front of the toe, and the
//   section gives the gap below that face the fill's soil (its segments are the fill's).
// By hand, the same for both:
//   area 0.9945^2 + 0.1045^2 = 0.99995, W = V = 19.999 (the front triangle in front of the
//   toe's vertical, 0.5 x 0.1045 x 0.9945 = 0.05196 m2 = 1.039 kN, is part of it; the gap
//   below the face is not), centroid 0.5 (0.99452 -+ 0.10453) = 0.5495 / 0.4450 from the toe;
//   base B = 0.99998 at a = -+6.0 deg: N = V cos a = 19.999 x 0.99453 = 19.890;
//   the resultant meets the base 0.5495 / 0.99453 = 0.55252 (0.4450 / 0.99453 = 0.44746)
//   from the toe along it, |e| = 0.05253 (exact geometry: (h / 2) tan 6 = 0.05255);
//   edge stress N / B (1 + 6 |e| / B) = 19.8904 x 1.31519 = 26.160 kPa.
// (Horizontal lever arms against the inclined length and V for N give |e| = 0.0495
// and 25.94 kPa; the forward course cut at the toe's vertical gives V of about 18.95.)
struct TiltedCourse
{
    const char* name;
    const char* segments; // the wall's segments, between the ground in front and the bedrock
    const char* back;     // the back line: stub, heel, top
    const char* heel;
};

void PrintTo(const TiltedCourse& c, std::ostream* os)
{
    *os << c.name;
}

class TiltedCourseCheck : public ::testing::TestWithParam<TiltedCourse>
{
};

const TiltedCourse kTiltedCourses[] = {
    TiltedCourse{"tiltedBack",
                 "40.0000 100.0000 40.1045 100.9945 3\r\n"
                 "40.1045 100.9945 41.0990 100.8900 3\r\n"
                 "41.0990 100.8900 80.0000 100.8900 4\r\n"
                 "40.9945 99.8955 41.0990 100.8900 4\r\n"
                 "40.0000 100.0000 40.9945 99.8955 2\r\n"
                 "40.9945 99.8955 80.0000 99.8955 2\r\n",
                 "40.9935 99.8955\r\n40.9945 99.8955\r\n41.0990 100.8900\r\n", "40.9945 99.8955"},
    TiltedCourse{"tiltedForward",
                 "39.8955 100.9945 40.0000 100.0000 3\r\n"
                 "39.8955 100.9945 40.8900 101.0990 3\r\n"
                 "40.8900 101.0990 80.0000 101.0990 4\r\n"
                 "40.8900 101.0990 40.9945 100.1045 3\r\n"
                 "40.0000 100.0000 40.9945 100.1045 2\r\n"
                 "40.9945 100.1045 80.0000 100.1045 2\r\n",
                 "40.8900 101.0990\r\n40.9945 100.1045\r\n40.9955 100.1045\r\n",
                 "40.9945 100.1045"}};

// The soils of a tilted course: 2 sand below and in front, 3 the course's fill, 4 a backfill
// (phi 30) that weighs nothing unless a weight is given.
std::string tiltedCourseSoils(double backfill = 0.0)
{
    return "SOIL\r\n5\r\n" + bedrockLine() + "\r\n" + soilLine(18.0, 20.0, 0.0, 30.0) + "\r\n" +
           soilLine(20.0, 20.0, 0.0, 40.0) + "\r\n" + soilLine(backfill, backfill, 0.0, 30.0) +
           "\r\n" + waterSoilLine() + "\r\n";
}

// The deck of a tilted course: by default the course check (code 8), or the option lines
// given.
std::string tiltedCourseDeck(const TiltedCourse& c,
                             const std::string& options = "8 0 0\r\n0.0000 0.0000\r\n"
                                                          "35.0000 0.0000 -6.0000 0.0000\r\n",
                             double backfill = 0.0)
{
    return "$Gravolux\r\nOPTIO\r\n" + options +
           "PROFIL\r\n\r\n8 4\r\n0.0000 100.0000 40.0000 100.0000 2\r\n" + c.segments +
           "0.0000 90.0000 80.0000 90.0000 1\r\n" + tiltedCourseSoils(backfill) +
           "SURFAC\r\n3\r\n" + c.back +
           "EXECUT\r\nBLOCK\r\n0\r\n20 2 0.250000\r\n40.0000 100.0000 40.0000 100.0000 0.\r\n" +
           c.heel + " " + c.heel + " 0.\r\nBLOCK2\r\n0\r\n100 2 0.250000\r\n100\r\n" +
           "40.0000 100.0000 40.0000 100.0000 0.\r\n" + c.heel + " " + c.heel + " 0.\r\nEND\r\n";
}

// The course check of the 1 m square course tilted 6 degrees, by hand: V, |e|
// and the largest edge stress on its base.
void expectTheTiltedCourseByHand(const std::string& deck)
{
    WallRun w = runWall(deck);
    auto l2 = w.line("GABION", 1);
    ASSERT_EQ(l2.size(), 7u) << w.records.text.substr(0, 400);
    EXPECT_NEAR(l2[4], 19.999, 0.002);   // V
    EXPECT_NEAR(l2[5], 0.05253, 0.0002); // |e|
    EXPECT_NEAR(l2[6], 26.160, 0.02);    // largest edge stress
}

TEST_P(TiltedCourseCheck, ResultantAlongTheBase)
{
    expectTheTiltedCourseByHand(tiltedCourseDeck(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Hand, TiltedCourseCheck, ::testing::ValuesIn(kTiltedCourses),
                         [](const auto& info) { return std::string(info.param.name); });

// The course tilted back with its toe buried 0.3 m under soil that weighs nothing (so that the
// wedge over its face leaning back adds no load): the ground in front at 100.3 meets its face
// at (40.0315, 100.3) (0.3 x 0.1045 / 0.9945 = 0.0315 behind the toe), and the course check's
// toe box lies there, at the toe's level 100, as the document writes a buried course's. The
// course is still the same 1 m square on the base from its toe (40, 100): the hand values
// above hold, V = 19.999, |e| = 0.05253, edge stress 26.160 kPa.
std::string buriedTiltedCourseDeck(double backfill = 0.0)
{
    return "$Gravolux\r\nOPTIO\r\n8 0 0\r\n0.0000 0.0000\r\n35.0000 0.0000 -6.0000 0.0000\r\n"
           "PROFIL\r\n\r\n10 4\r\n0.0000 100.3000 40.0315 100.3000 4\r\n"
           "40.0315 100.3000 40.1045 100.9945 3\r\n40.1045 100.9945 41.0990 100.8900 3\r\n"
           "41.0990 100.8900 80.0000 100.8900 4\r\n40.0000 100.0000 40.0315 100.3000 3\r\n"
           "40.9945 99.8955 41.0990 100.8900 4\r\n40.0000 100.0000 40.9945 99.8955 2\r\n"
           "40.9945 99.8955 80.0000 99.8955 2\r\n0.0000 100.0000 40.0000 100.0000 2\r\n"
           "0.0000 90.0000 80.0000 90.0000 1\r\n" +
           tiltedCourseSoils(backfill) +
           "SURFAC\r\n3\r\n40.9935 99.8955\r\n40.9945 99.8955\r\n41.0990 100.8900\r\n"
           "EXECUT\r\nBLOCK\r\n0\r\n20 2 0.250000\r\n40.0315 100.0000 40.0315 100.0000 0.\r\n"
           "40.9945 99.8955 40.9945 99.8955 0.\r\nBLOCK2\r\n0\r\n100 2 0.250000\r\n100\r\n"
           "40.0315 100.0000 40.0315 100.0000 0.\r\n40.9945 99.8955 40.9945 99.8955 0.\r\nEND\r\n";
}

TEST(WallCheck, BuriedTiltedCourseStandsOnItsToe)
{
    expectTheTiltedCourseByHand(buriedTiltedCourseDeck());
}

// The course tilted back with water under it: a water line at the toe's level, 100, with
// 5 kPa added to the hydrostatic pressure up to the heel's abscissa and none from the back's
// top on (so the backfill column, at 41.149, has the plain table). By hand:
//   u = 5 at the toe, 5 + 9.81 x 0.1045 = 6.0251 at the heel; U = 0.5 (5 + 6.0251) x 0.99998
//   = 5.5124 normal to the base, acting 0.99998 (5 + 2 x 6.0251) / (3 x 11.0251) = 0.51548
//   along it from the toe; components with cos a = 0.99452, sin a = -0.10450: upward
//   U cos a = 5.4822, toward the toe U sin a = -0.5760 (it pushes the wall back);
//   water on the back below 100, normal to the back (it leans 0.1045 / 0.9945 = 0.10508
//   over the backfill): 0.5 x 9.81 x 0.1045^2 = 0.05356 toward the toe and 0.05356 x
//   0.10508 = 0.00563 upward, 0.99816 from the toe (a third of the way up the back);
//   V = 19.999 - 5.4822 - 0.0056 = 14.5111, H = 0.0536 - 0.5760 = -0.5225;
//   N = V cos a - H sin a = 14.3771 (= 19.999 cos a - U - 0.0536 sin a - 0.0056 cos a:
//   the uplift takes U off the normal force), T = H cos a + V sin a = -2.0361, R = N tan 35
//   = 10.0669;
//   Mr = 19.999 x 0.5495 - 5.5124 x 0.51548 - 0.00563 x 0.99816 = 8.1423, Mo = -0.0037 (the
//   water on the back acts below the toe), the resultant 8.1460 / 14.3771 = 0.56660 along
//   the base, |e| = 0.06661, edge stress 14.3771 / 0.99998 (1 + 6 x 0.06661 / 0.99998)
//   = 20.124 kPa.
// (Uplift applied vertically: V = 14.4810, T = -1.4600, R = 10.0881, 20.157 kPa.)
TEST(WallCheck, WaterPressesNormalToATiltedBase)
{
    std::string deck = tiltedCourseDeck(kTiltedCourses[0]);
    const auto at = deck.find("SURFAC");
    ASSERT_NE(at, std::string::npos);
    deck.insert(at, "WATER\r\n1 9.8100 5\r\n4\r\n0.0000 100.0000 0.0000 5.0000\r\n"
                    "40.9945 100.0000 0.0000 5.0000\r\n41.0990 100.0000 0.0000 0.0000\r\n"
                    "80.0000 100.0000 0.0000 0.0000\r\n");
    WallRun w = runWall(deck);
    auto l1 = w.line("GABION", 0), l2 = w.line("GABION", 1);
    ASSERT_EQ(l1.size(), 4u) << w.records.text.substr(0, 400);
    ASSERT_EQ(l2.size(), 7u);
    EXPECT_NEAR(l1[2], -2.0361, 0.002);  // driving force along the base
    EXPECT_NEAR(l1[3], 10.0669, 0.002);  // resisting
    EXPECT_NEAR(l2[3], 8.1423, 0.002);   // stabilising moment
    EXPECT_NEAR(l2[4], 14.5111, 0.002);  // V
    EXPECT_NEAR(l2[5], 0.06661, 0.0002); // |e|
    EXPECT_NEAR(l2[6], 20.124, 0.01);    // largest edge stress
}

// The course tilted back under water at 101.5 on both sides, its backfill weighing as much as
// the water (9.81 kN/m3: no effective stress, no earth thrust); standing on the ground, and
// with its toe buried 0.3 m under that soil (the free water over the ground in front of the
// buried toe stands on that ground, not on the wall: the same values). The water on its top,
// which falls 0.1045 m toward the back, pushes it toward the toe as the water behind does;
// both moments overturn. By hand, with s the height above the toe (100) and u = 9.81 (1.5 -
// s), the integral of u s ds being 9.81 (0.75 s^2 - s^3 / 3):
//   on the back, from the heel (s = -0.1045) to its top (s = 0.89): 9.81 x (0.359085 -
//   0.008570) = 3.43855 kN m/m; on the top, from 0.89 up to the face's head (0.9945):
//   9.81 x (0.413907 - 0.359085) = 0.53782; Mo = 3.97637;
//   the water all round the course is its buoyancy, 9.81 x 0.99995 m2 = 9.80951 kN/m up
//   through its centre (0.5495 from the toe, as its weight 19.999): Mr - Mo = (19.999 -
//   9.80951) x 0.5495 = 5.59913, Mr = 9.57550, FS = 9.57550 / 3.97637 = 2.4081;
//   V = 19.999 - 9.80951 = 10.18949; no horizontal force, so along the base (sin a =
//   -0.10450, cos a = 0.99452) D = V sin a = -1.06483 and R = V cos a tan 35 = 7.09570.
// (The top's moment taken off Mr instead: Mo 3.43855, Mr 9.03768, FS 2.6283. The water over
// the buried toe's ground on the wall: 9.81 x 1.2 x 0.0315 = 0.37 kN/m more in V.)
class TiltedCourseUnderWater : public ::testing::TestWithParam<bool>
{
};

TEST_P(TiltedCourseUnderWater, TheWaterOnItsTopPushesTowardTheToe)
{
    const double mo = 9.81 * (0.359085 - 0.008570) + 9.81 * (0.413907 - 0.359085);
    const double mr = mo + (19.999 - 9.81 * 0.99995) * 0.5495;
    EXPECT_NEAR(mo, 3.97637, 3e-5);
    std::string deck = GetParam() ? buriedTiltedCourseDeck(9.81)
                                  : tiltedCourseDeck(kTiltedCourses[0],
                                                     "8 0 0\r\n0.0000 0.0000\r\n"
                                                     "35.0000 0.0000 -6.0000 0.0000\r\n",
                                                     9.81);
    const auto at = deck.find("SURFAC");
    ASSERT_NE(at, std::string::npos);
    deck.insert(at, "WATER\r\n1 9.8100 5\r\n2\r\n0.0000 101.5000 0.0000 0.0000\r\n"
                    "80.0000 101.5000 0.0000 0.0000\r\n");
    WallRun w = runWall(deck);
    auto l1 = w.line("GABION", 0), l2 = w.line("GABION", 1);
    ASSERT_EQ(l1.size(), 4u) << w.records.text.substr(0, 400);
    ASSERT_EQ(l2.size(), 7u);
    EXPECT_NEAR(l1[2], -1.06483, 0.003); // D
    EXPECT_NEAR(l1[3], 7.09570, 0.01);   // R
    EXPECT_NEAR(l2[2], mo, 0.003 * mo);  // overturning moment
    EXPECT_NEAR(l2[3], mr, 0.003 * mr);  // stabilising moment
    EXPECT_NEAR(l2[0], mr / mo, 0.003 * mr / mo);
    EXPECT_NEAR(l2[4], 10.18949, 0.01); // V
}

INSTANTIATE_TEST_SUITE_P(Hand, TiltedCourseUnderWater, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Buried" : "OnTheGround"; });

// Water standing behind each tilted course up to the ground behind it, over a backfill that
// weighs nothing (so no earth pressure): the table runs at 100 in front and rises through the
// course to the ground level behind, reached where the retained ground's pore pressure is
// taken. The water presses normal to the back, 0.9945 m high:
//   Hw = 0.5 x 9.81 x 0.9945^2 = 4.8512 toward the toe at a third of the height,
//   Vw = Hw x run/rise of the back = 4.8512 x 0.1045 / 0.9945 = 0.50975, upward where the back
//   leans over the backfill (it lifts the wall), downward where the backfill rests on it, at
//   the back's abscissa a third of the way up.
// Tilted back (heel 40.9945/99.8955, table 100 at the heel, 100.89 behind): uplift from u = 0
//   at the toe to 9.81 x 0.1045 = 1.0251 at the heel, U = 0.5 x 1.0251 x 0.99998 = 0.51256
//   at 2/3 of the base (0.66665), upward 0.50975;
//   V = 19.999 - 0.50975 - 0.50975 = 18.9795, Mo = 4.8512 x (99.8955 + 0.3315 - 100)
//   = 1.1012, Mr = 19.999 x 0.5495 - 0.50975 x 1.02933 - 0.51256 x 0.66665 = 10.1230.
// Tilted forward (heel 40.9945/100.1045, table 101.099 behind from 40.94 on): uplift from 0
//   at the toe to 9.81 x 0.9945 = 9.7560 at the heel, U = 4.8779 at 0.66665, upward
//   4.8512; V = 19.999 + 0.50975 - 4.8512 = 15.6576, Mo = 4.8512 x 0.4360 = 2.1151,
//   Mr = 19.999 x 0.4450 + 0.50975 x 0.95967 - 4.8779 x 0.66665 = 6.1369 (the body's
//   centre is the mean of its corners, 40.445).
// (Water taken horizontal only: V 19.4892 and 15.1478, Mr 10.6478 and 5.6477.)
struct WaterOnTheBack
{
    const char* name;
    const TiltedCourse& course;
    const char* table; // the water line's points
    double overturning, stabilising, vertical;
};

void PrintTo(const WaterOnTheBack& c, std::ostream* os)
{
    *os << c.name;
}

class WaterOnTheBackCheck : public ::testing::TestWithParam<WaterOnTheBack>
{
};

const WaterOnTheBack kWaterOnTheBack[] = {
    {"tiltedBack", kTiltedCourses[0],
     "0.0000 100.0000 0.0000 0.0000\r\n40.9945 100.0000 0.0000 0.0000\r\n"
     "41.0990 100.8900 0.0000 0.0000\r\n80.0000 100.8900 0.0000 0.0000\r\n",
     1.1012, 10.1230, 18.9795},
    {"tiltedForward", kTiltedCourses[1],
     "0.0000 100.0000 0.0000 0.0000\r\n40.0000 100.0000 0.0000 0.0000\r\n"
     "40.9400 101.0990 0.0000 0.0000\r\n80.0000 101.0990 0.0000 0.0000\r\n",
     2.1151, 6.1369, 15.6576}};

TEST_P(WaterOnTheBackCheck, PressesNormalToTheBack)
{
    const WaterOnTheBack& c = GetParam();
    std::string deck = tiltedCourseDeck(c.course);
    const auto at = deck.find("SURFAC");
    ASSERT_NE(at, std::string::npos);
    deck.insert(at, std::string("WATER\r\n1 9.8100 5\r\n4\r\n") + c.table);
    WallRun w = runWall(deck);
    auto l2 = w.line("GABION", 1);
    ASSERT_EQ(l2.size(), 7u) << w.records.text.substr(0, 400);
    EXPECT_NEAR(l2[2], c.overturning, 0.002);
    EXPECT_NEAR(l2[3], c.stabilising, 0.002);
    EXPECT_NEAR(l2[4], c.vertical, 0.002);
}

INSTANTIATE_TEST_SUITE_P(Hand, WaterOnTheBackCheck, ::testing::ValuesIn(kWaterOnTheBack),
                         [](const auto& info) { return std::string(info.param.name); });

// The course tilted back as an external check (code 7) with the bearing capacity computed
// from the foundation (sand, 18 kN/m3, phi 30, ground level with the toe in front, so no
// overburden). Nothing pushes: the load on the base is the weight alone, vertical, and so
// inclined at the tilt to the base's normal. By hand:
//   N = 19.999 cos 6 = 19.8895, T = 19.999 sin 6 = 2.0899 along the base (toward the heel),
//   i = atan(2.0899 / 19.8895) = 5.9985 deg; B' = 0.99998 - 2 x 0.05253 = 0.89492;
//   i_gamma = (1 - 5.9985 / 30)^2 = 0.64008;
//   q_ult = 0.5 x 18 x 0.89492 x 22.40 x 0.64008 = 115.48 kPa; p = N / B' = 22.225 kPa,
//   FS bearing = 5.196; the record's width in plan B' cos 6 = 0.89492 x 0.99452 = 0.89002
//   (the document divides it by cos 6 again for the width along the base).
// (i = atan(H / V) = 0 would give q_ult = 180.41 and FS 8.118.)
TEST(WallCheck, BearingTakesTheLoadInclinationToTheBase)
{
    const std::string options =
        "7 0 0\r\n0.0000 0.0000\r\n2 0.0000 0.0000 0.0000 1 1 1 1\r\n1.0000 1.0000\r\n"
        "PROFIL\r\n\r\n4 3\r\n0.0000 100.0000 40.0000 100.0000 2\r\n"
        "40.0000 100.0000 40.9945 99.8955 2\r\n40.9945 99.8955 80.0000 99.8955 2\r\n"
        "0.0000 90.0000 80.0000 90.0000 1\r\n" +
        tiltedCourseSoils() + "END\r\n";
    WallRun w = runWall(tiltedCourseDeck(kTiltedCourses[0], options));
    auto l2 = w.line("MURO", 1), l3 = w.line("MURO", 2);
    ASSERT_EQ(l2.size(), 5u) << w.records.text.substr(0, 400);
    ASSERT_EQ(l3.size(), 4u);
    EXPECT_NEAR(l2[3], 0.05253, 0.0002); // |e|
    EXPECT_NEAR(l2[4], 115.48, 0.1);     // q_ult
    EXPECT_NEAR(l3[0], 22.225, 0.01);    // p
    EXPECT_NEAR(l3[1], 5.196, 0.005);    // FS bearing
    EXPECT_NEAR(l3[3], 0.89002, 0.0002); // B' in plan
}

// The same course with its toe buried 0.3 m in the foundation (ground at 100.3 in front) and
// the water table at 100.8, 0.5 m over that ground; the main section has no water, so the
// wall's forces are those above (N = 19.8895, T = 2.0899, i = 6.0 deg, B' = 0.89492,
// p = 22.225 kPa). The overburden of the q Nq term is the effective stress at the toe's level
// beside it: total 0.3 x 20 + 0.5 x 9.81 (the free water) = 10.905, less u = 0.8 x 9.81 =
// 7.848: q = 3.057 kPa = 0.3 x (20 - 9.81). With Nq = 18.401, iq = (1 - 6/90)^2 = 0.87111,
// the buoyant gamma 20 - 9.81 = 10.19 below the water, Ngamma = 22.402, igamma = 0.64:
//   q_ult = 3.057 x 18.401 x 0.87111 + 0.5 x 10.19 x 0.89492 x 22.402 x 0.64
//         = 49.002 + 65.374 = 114.376 kPa, FS bearing = 114.376 / 22.225 = 5.146.
// (The soil's total weight, q = 6, gave 161.55 kPa; the total less u, clamped, q = 0.)
TEST(WallCheck, BearingOverburdenIsEffectiveUnderWater)
{
    const std::string options =
        "7 0 0\r\n0.0000 0.0000\r\n2 0.0000 0.0000 0.0000 1 1 1 1\r\n1.0000 1.0000\r\n"
        "PROFIL\r\n\r\n5 4\r\n0.0000 100.3000 39.9900 100.3000 2\r\n"
        "39.9900 100.3000 40.0000 100.0000 2\r\n"
        "40.0000 100.0000 40.9945 99.8955 2\r\n40.9945 99.8955 80.0000 99.8955 2\r\n"
        "0.0000 90.0000 80.0000 90.0000 1\r\n" +
        tiltedCourseSoils() +
        "WATER\r\n1 9.8100 0\r\n2\r\n0.0000 100.8000 0.0000 0.0000\r\n"
        "80.0000 100.8000 0.0000 0.0000\r\nEND\r\n";
    WallRun w = runWall(tiltedCourseDeck(kTiltedCourses[0], options));
    auto l2 = w.line("MURO", 1), l3 = w.line("MURO", 2);
    ASSERT_EQ(l2.size(), 5u) << w.records.text.substr(0, 400);
    ASSERT_EQ(l3.size(), 4u);
    EXPECT_NEAR(l3[0], 22.225, 0.01); // p, the wall's own
    EXPECT_NEAR(l2[4], 114.376, 0.1); // q_ult
    EXPECT_NEAR(l3[1], 5.146, 0.005); // FS bearing
}

// The document's deck of the block sample (tests/data/deck/kind1-block.deck): two blocks
// of reinforced fill (phi 34), the upper one set back at the face, their backs leaning 1 %
// (65 to 65.04 to 65.06) behind a back line drawn upright at 65 (its last piece rises from
// (65, 84) to (65.001, 86): the upper block's back, not a stub up to the ground). The
// retained soil (18 kN/m3, phi 30) stands level at 86 and the base box lies at 79.999;
// kind 1 writes a vertical back without wall friction. The back is the blocks' as built,
// the chord from the heel box to the upper block's back top (65.06, 86), as the sliding
// check takes it (the upright line drawn at 65 gave K = 1/3, P = 108.036). By hand:
//   theta = -atan(0.06 / 6.001) = -0.5728, cos^2(30.5728) = 0.741292, cos^2 theta =
//   0.999900, cos theta = 0.999950, root = 0.5 / cos theta = 0.500025,
//   K = 0.741292 / (0.999900 x 0.999950 x 1.500025^2) = 0.32950,
//   P = 0.5 x 18 x 6.001^2 x 0.32950 = 106.794 kN/m, inclined at theta: Ph = 106.789.
TEST(WallCheck, BlockSampleDeckIsPushedByTheRetainedSoil)
{
    WallRun w = runWall(readFile(std::string(TEST_DATA_DIR) + "/deck/kind1-block.deck"));
    auto l1 = w.line("MURO", 0), l3 = w.line("MURO", 2);
    ASSERT_EQ(l1.size(), 5u);
    ASSERT_EQ(l3.size(), 4u);
    EXPECT_NEAR(l3[2], 106.794, 0.05);
    EXPECT_NEAR(l1[3], 106.789, 0.05);
}

// The course tilted back 6 degrees as a one-course wall check (code 7), as the document
// writes it: a single course has no back line of its own to measure, so the option line
// carries 90 - atan(999) = 0.0573 degrees whatever the tilt. The backfill (18 kN/m3, phi 30,
// level at the top of the back, delta 0) meets the real back, from the heel 40.9945/99.8955 to
// the top 41.0990/100.8900: it leans atan(0.1045 / 0.9945) = 5.9985 deg over the backfill,
// Coulomb's theta = -5.9985 deg. By hand, with beta = delta = 0:
//   cos^2(phi - theta) = cos^2(35.9985) = 0.654533, cos^2 theta = 0.989079,
//   sin^2 phi / cos^2 theta = 0.25 / 0.989079 = 0.252760, (1 + 0.502753)^2 = 2.258266,
//   K = 0.654533 / (0.989079 x 0.994525 x 2.258266) = 0.294652
//   P = 0.5 x 18 x 0.9945^2 x 0.294652 = 2.6228, normal to the back: 2.6084 toward the toe
//   at a third of the height (0.2270 above the toe), 0.2741 upward at 1.02933 from the toe;
//   Mo = 2.6084 x 0.2270 = 0.5921, V = 19.999 - 0.2741 = 19.7249,
//   Mr = 19.999 x 0.5495 - 0.2741 x 1.02933 = 10.7073.
// (The back taken upright, K = 0.33295: P = 2.9637, Mo = 0.6728, V = 19.9960.)
TEST(WallCheck, TiltedCourseIsPushedOnItsRealBack)
{
    const std::string options = "7 0 0\r\n0.0000 0.0000\r\n1 300.0000 0.0573 0.0000 1 1 1 1\r\n"
                                "1.0000 1.0000\r\n";
    WallRun w = runWall(tiltedCourseDeck(kTiltedCourses[0], options, 18.0));
    auto l1 = w.line("MURO", 0), l2 = w.line("MURO", 1), l3 = w.line("MURO", 2);
    ASSERT_EQ(l3.size(), 4u) << w.records.text.substr(0, 400);
    ASSERT_EQ(l1.size(), 5u);
    ASSERT_EQ(l2.size(), 5u);
    EXPECT_NEAR(l3[2], 2.6228, 0.002);  // thrust
    EXPECT_NEAR(l2[0], 0.5921, 0.001);  // overturning moment
    EXPECT_NEAR(l1[0], 19.7249, 0.002); // V
    EXPECT_NEAR(l2[1], 10.7073, 0.002); // stabilising moment
}

// The document's deck of the gabion sample (tests/data/deck/kind7-gabion.deck): three courses
// tilted back 6 degrees about the toe (60, 80.2091), the top course set back at the back, on a
// foundation (19 kN/m3, phi 28, c 5) whose ground behind the wall stands at 80.2082, with the
// backfill (18 kN/m3, phi 30) above it up to 83.0383 behind the top. The back line, as the
// document writes it, runs from the heel box (61.9890, 79.9990) past course 1's back top
// (62.0936, 80.9946), dips to 62.1981/79.9771 and rises 3.06 m to the ground at 62.1991/83.0383:
// that rise is no stub up to the ground. The back is the chord from the heel to the top
// course's back corner (61.8054, 83.0359), as the course checks (code 8) take it: run -0.1836
// over a rise of 3.0369, the backfill resting on it, Coulomb's theta = atan(0.1836 / 3.0369)
// = 3.4597 deg; beta = atan(0.1732 / 28.1946) = 0.3520 deg (the backfill's ground), delta 20:
//   phi 30: cos^2(26.5403) = 0.800345, cos^2 theta = 0.996358, cos 23.4597 = 0.917340,
//     root sqrt(sin 50 sin 29.648 / (cos 23.4597 cos 3.1077)) = 0.643190,
//     K30 = 0.800345 / (0.996358 x 0.917340 x 1.643190^2) = 0.32431;
//   phi 28: cos^2(24.5403) = 0.827498, root 0.613576, K28 = 0.34773.
// The column behind the back (behind the courses tilted back, which overhang it) holds the
// backfill down to the foundation's ground at 80.2082 and the foundation (19 kN/m3) below:
//   P = 0.5 x 18 x 2.8277^2 x 0.32431 + 0.34773 x (18 x 2.8277 x 0.2092 + 0.5 x 19 x 0.2092^2)
//     = 23.338 + 3.847 = 27.185 kN/m (the foundation's cohesion left out),
// whatever the friction of the stone fill. (The back taken upright, K30 = 0.29855, gives 25.09;
// the chord to the top of the back line, theta = -3.95, 22.80.)
struct GabionSampleFill
{
    const char* name;
    const char* fill; // the stone fill's soil line, after its weights
};

void PrintTo(const GabionSampleFill& c, std::ostream* os)
{
    *os << c.name;
}

class GabionSampleBack : public ::testing::TestWithParam<GabionSampleFill>
{
};

TEST_P(GabionSampleBack, IsTheChordOfTheCourseChecks)
{
    std::string deck = readFile(std::string(TEST_DATA_DIR) + "/deck/kind7-gabion.deck");
    const std::string stone = "17.0000 17.0000 0.0000 40.0000";
    for (auto at = deck.find(stone); at != std::string::npos; at = deck.find(stone, at + 1))
        deck.replace(at, stone.size(), GetParam().fill);
    WallRun w = runWall(deck);
    auto l3 = w.line("MURO", 2);
    ASSERT_EQ(l3.size(), 4u) << w.records.text.substr(0, 400);
    EXPECT_NEAR(l3[2], 27.185, 0.03);
}

INSTANTIATE_TEST_SUITE_P(
    Hand, GabionSampleBack,
    ::testing::Values(GabionSampleFill{"fill40", "17.0000 17.0000 0.0000 40.0000"},
                      GabionSampleFill{"fill45", "17.0000 17.0000 0.0000 45.0000"},
                      GabionSampleFill{"fill30", "17.0000 17.0000 0.0000 30.0000"}),
    [](const auto& info) { return std::string(info.param.name); });

// The block wall of BlockWallByHand with its back battered 10 degrees, its top 0.7053 m
// (4 tan 10) behind the heel or in front of it, the back line along the real back from the
// heel box (42, 99.999) to the top at 104. The option line writes the back upright; the back
// is the real one: theta = -/+ atan(0.7053 / 4.001) = -/+ 9.9974 deg, delta 0, level backfill.
// By hand, K = cos^2(30 - theta) / (cos^2 theta cos theta (1 + sqrt(sin^2 30 / cos^2 theta))^2):
//   leaning over the backfill: 0.58687 / (0.96986 x 0.98482 x (1 + 0.50771)^2) = 0.27030,
//     P = 0.5 x 18 x 4.001^2 x 0.27030 = 38.942, inclined 10 deg above the horizontal:
//     Ph = 38.942 cos 10 = 38.351;
//   the backfill resting on it: 0.88299 / (0.96986 x 0.98482 x 2.27319) = 0.40668,
//     P = 58.592, Ph = 57.702.
// (The back upright: K = 1/3, P = 48.024 both.)
struct BatteredBlock
{
    const char* name;
    const char* segments; // face, top and back, between the ground in front and the base
    const char* back;     // the back line
    double thrust, horizontal;
};

void PrintTo(const BatteredBlock& c, std::ostream* os)
{
    *os << c.name;
}

class BatteredBlockCheck : public ::testing::TestWithParam<BatteredBlock>
{
};

TEST_P(BatteredBlockCheck, IsPushedOnItsRealBack)
{
    const BatteredBlock& c = GetParam();
    std::string deck = dataFile("block-wall-check.deck");
    const auto from = deck.find("PROFIL\r\n\r\n7 4");
    const auto to = deck.find("SOIL", from);
    ASSERT_NE(to, std::string::npos);
    deck.replace(from, to - from,
                 std::string("PROFIL\r\n\r\n8 4\r\n0.0000 100.0000 40.0000 100.0000 2\r\n") +
                     c.segments +
                     "40.0000 100.0000 42.0000 100.0000 2\r\n"
                     "42.0000 100.0000 80.0000 100.0000 2\r\n0.0000 90.0000 80.0000 90.0000 1\r\n");
    const auto line = deck.find("SURFAC");
    deck.replace(line, deck.find("EXECUT") - line, std::string("SURFAC\r\n2\r\n") + c.back);
    WallRun w = runWall(deck);
    auto l1 = w.line("MURO", 0), l3 = w.line("MURO", 2);
    ASSERT_EQ(l3.size(), 4u) << w.records.text.substr(0, 400);
    EXPECT_NEAR(l3[2], c.thrust, 0.002 * c.thrust);
    EXPECT_NEAR(l1[3], c.horizontal, 0.002 * c.horizontal);
}

INSTANTIATE_TEST_SUITE_P(
    Hand, BatteredBlockCheck,
    ::testing::Values(
        BatteredBlock{
            "leansOverTheBackfill",
            "40.0000 100.0000 40.7053 104.0000 3\r\n40.7053 104.0000 42.7053 104.0000 3\r\n"
            "42.7053 104.0000 80.0000 104.0000 4\r\n42.0000 100.0000 42.7053 104.0000 4\r\n",
            "42.0000 99.9990\r\n42.7053 104.0000\r\n", 38.942, 38.351},
        BatteredBlock{
            "backfillRestsOnIt",
            "40.0000 100.0000 40.0010 104.0000 3\r\n40.0010 104.0000 41.2947 104.0000 3\r\n"
            "41.2947 104.0000 80.0000 104.0000 4\r\n41.2947 104.0000 42.0000 100.0000 3\r\n",
            "41.2947 104.0000\r\n42.0000 99.9990\r\n", 58.592, 57.702}),
    [](const auto& info) { return std::string(info.param.name); });

// Backfill rising at 15 degrees from the top of the back of the gabion wall of GabionWallByHand
// (H = 3.001, delta 20): Coulomb's P = 0.5 gamma H^2 K with K for beta = 15, the pressure
// growing with the depth below the top of the back (the slope enters through K alone).
//   vertical back (the courses stepped at the front): theta 0, K(30, 20, 0, 15) = 0.37068,
//     P = 0.5 x 18 x 3.001^2 x 0.37068 = 30.045;
//   the courses 3, 2.5 and 2 m wide stepped at the back, the back line along the steps from
//     the heel (43, 99.999) to the top (42, 103): the chord leans toward the toe, theta =
//     atan(1 / 3.001) = 18.429 deg, K(30, 20, 18.429, 15) = cos^2(11.571) / (cos^2 18.429
//     cos 38.429 (1 + sqrt(sin 50 sin 15 / (cos 38.429 cos 3.429)))^2) = 0.60214,
//     P = 48.806.
// (The depth taken below the sloping ground over the point behind the back counts the slope
// a second time: 30.31 and, where that point lies up to 1 m behind the top, 54.03.)
struct SlopingBackfill
{
    const char* name;
    const char* profile; // the main section up to the soils
    const char* back;    // the back line
    double thrust;
};

void PrintTo(const SlopingBackfill& c, std::ostream* os)
{
    *os << c.name;
}

class SlopingBackfillCheck : public ::testing::TestWithParam<SlopingBackfill>
{
};

TEST_P(SlopingBackfillCheck, CoulombOnTheBack)
{
    const SlopingBackfill& c = GetParam();
    std::string deck = gabionDeckWith(c.profile, "SOIL");
    const auto line = deck.find("SURFAC");
    deck.replace(line, deck.find("EXECUT") - line, c.back);
    WallRun w = runWall(deck);
    auto l3 = w.line("MURO", 2);
    ASSERT_EQ(l3.size(), 4u) << w.records.text.substr(0, 400);
    EXPECT_NEAR(l3[2], c.thrust, 0.002 * c.thrust);
}

INSTANTIATE_TEST_SUITE_P(
    Hand, SlopingBackfillCheck,
    ::testing::Values(
        SlopingBackfill{
            "verticalBack",
            "PROFIL\r\n\r\n11 8\r\n0.0000 100.0000 40.0000 100.0000 2\r\n"
            "40.0000 100.0000 40.0000 101.0000 3\r\n40.0000 101.0000 41.0000 101.0000 3\r\n"
            "41.0000 101.0000 41.0000 102.0000 3\r\n41.0000 102.0000 42.0000 102.0000 3\r\n"
            "42.0000 102.0000 42.0000 103.0000 3\r\n42.0000 103.0000 43.0000 103.0000 3\r\n"
            "43.0000 103.0000 80.0000 112.9141 4\r\n40.0000 100.0000 43.0000 100.0000 2\r\n"
            "43.0000 100.0000 80.0000 100.0000 2\r\n0.0000 90.0000 80.0000 90.0000 1\r\n",
            "SURFAC\r\n4\r\n42.9990 99.9990\r\n43.0000 99.9990\r\n43.0000 101.0000\r\n"
            "43.0000 103.0000\r\n",
            30.045},
        SlopingBackfill{
            "steppedBack",
            "PROFIL\r\n\r\n9 4\r\n0.0000 100.0000 40.0000 100.0000 2\r\n"
            "40.0000 100.0000 40.0000 103.0000 3\r\n40.0000 103.0000 42.0000 103.0000 3\r\n"
            "42.0000 103.0000 80.0000 113.1821 4\r\n42.0000 102.0000 42.5000 102.0000 3\r\n"
            "42.5000 101.0000 43.0000 101.0000 3\r\n40.0000 100.0000 43.0000 100.0000 2\r\n"
            "43.0000 100.0000 80.0000 100.0000 2\r\n0.0000 90.0000 80.0000 90.0000 1\r\n",
            "SURFAC\r\n6\r\n42.0000 103.0000\r\n42.0000 102.0000\r\n42.5000 102.0000\r\n"
            "42.5000 101.0000\r\n43.0000 101.0000\r\n43.0000 99.9990\r\n",
            48.806}),
    [](const auto& info) { return std::string(info.param.name); });

// FHWA-NHI-10-025 Example E1 as a reinforced block sliding on its base (code 2): H = 20 ft
// (6.096 m), reinforcement 18 ft (5.4864 m), a 2H:1V slope from the top of the face to its
// crest 9 ft (2.7432 m) higher above the end of the reinforcement, level behind, every soil
// 125 pcf (19.636 kN/m3), retained soil phi 30, base friction 30 deg, no layers; the base box
// 1 mm below the base, exits at L/3 and at the back of the block. Published: I = 12.7 deg,
// Kab = 0.360, F1 = 18.92 k/ft, FH1 = 18.46 k/ft. By hand at the back of the block, on the
// plane from 99.999 up to the ground at 108.8392 (h = 8.8402):
//   I = atan(2.7432 / (2 x 6.097)) = 12.678 deg, K(30, I, 0, I) = 0.36041,
//   F1 = 0.5 x 19.636 x 8.8402^2 x 0.36041 = 276.53 (18.95 k/ft), FH1 = F1 cos I = 269.79
//   (18.49 k/ft), FV1 = F1 sin I = 60.70;
//   W = 19.636 (6.096 x 5.4864 + 0.5 x 5.4864 x 2.7432 + 0.001 x 5.4864) = 804.60 (less the
//   sliver in front of the face, 19.636 x 0.5 x 0.001 x 6.096 = 0.06),
//   FS = (804.54 + 60.70) tan 30 / 269.79 = 1.8516.
// (The local slope behind the top, level there, and the deck's delta 0 give FH = 252.1 and no
// FV: FS 1.816.)
TEST(BlockSliding, BrokenBackslopeOfTheModularBlockExample)
{
    const std::string deck =
        "$Gravolux\r\nOPTIO\r\n2 0 0\r\n30.0000 0.0000 0.0000 0.0000\r\nPROFIL\r\n\r\n7 4\r\n"
        "0.0000 100.0000 40.0000 100.0000 4\r\n40.0000 100.0000 40.0010 106.0960 2\r\n"
        "40.0010 106.0960 45.4864 108.8392 3\r\n45.4864 108.8392 80.0000 108.8392 3\r\n"
        "40.0010 106.0960 45.4864 106.0960 2\r\n40.0000 100.0000 80.0000 100.0000 4\r\n"
        "0.0000 90.0000 80.0000 90.0000 1\r\nSOIL\r\n5\r\n" +
        bedrockLine() + "\r\n" + soilLine(19.636, 19.636, 0.0, 34.0) + "\r\n" +
        soilLine(19.636, 19.636, 0.0, 30.0) + "\r\n" + soilLine(19.636, 19.636, 0.0, 30.0) +
        "\r\n" + waterSoilLine() +
        "\r\nBLOCK\r\n0\r\n1 2 1.000000\r\n40.0000 99.9990 40.0000 99.9990 0.\r\n"
        "41.8288 99.9990 45.4864 99.9990 0.\r\nBLOCK2\r\n0\r\n100 2 0.500000\r\n100\r\n"
        "40.0000 99.9990 40.0000 99.9990 0.\r\n41.8288 99.9990 45.4864 99.9990 0.\r\nEND\r\n";
    WallRun w = runWall(deck);
    ASSERT_EQ(w.records.curves.size(), 2u) << w.records.text.substr(0, 400);
    EXPECT_NEAR(w.records.curves[1].points.back().second, 108.8392, 1e-3); // up to the ground
    EXPECT_NEAR(w.records.curves[1].fs(), 1.8516, 0.002);
}

// Three gabion courses 1.5 m high, 3, 2.5 and 1.5 m wide, the face flush and the back stepped,
// tilted back 6 degrees about the toe (40, 100) on a foundation (19 kN/m3, phi 28, c 5) level
// at 100, the backfill (18 kN/m3, phi 30) level at the top course's back corner. Corners
// (x = 40 + u cos 6 + v sin 6, y = 100 - u sin 6 + v cos 6): heel (42.9836, 99.6864), the
// courses' back tops 43.1404/101.1782, 42.7999/102.7222, the top course's back corner
// 41.9622/104.3186. The lowest 0.31 m of the back lies below the ground in front of the toe,
// against the foundation; the stone fill (phi 40 or 45) must never push. By hand, the chord
// from the heel box (42.9836, 99.6854) to the corner, the backfill resting on it:
//   theta = atan(1.0214 / 4.6332) = 12.4321 deg, delta 20, beta 0;
//   phi 30: cos^2(17.5679) = 0.908896, cos^2 theta = 0.953653, cos 32.4321 = 0.844027,
//     root sqrt(sin 50 sin 30 / (cos 32.4321 cos 12.4321)) = 0.681689,
//     K30 = 0.908896 / (0.953653 x 0.844027 x 1.681689^2) = 0.39928;
//   phi 28: cos^2(15.5679) = 0.927972, root 0.650602, K28 = 0.42316;
//   P = 0.5 x 18 x 4.3186^2 x 0.39928 + 0.42316 x (18 x 4.3186 x 0.3146 + 0.5 x 19 x 0.3146^2)
//     = 67.020 + 10.746 = 77.766 kN/m.
// (Taking the foundation below the tilted base for the wall's own soil put the stone fill
// behind the lowest part of the back: 75.31 at phi 40, 74.74 at 45.)
std::string steppedTiltedGabion(const char* fillFriction)
{
    return std::string(
               "$Gravolux\r\nOPTIO\r\n7 0 0\r\n0.0000 0.0000\r\n"
               "1 300.0000 0.0000 20.0000 1 1 1 1\r\n1.0000 1.0000\r\nPROFIL\r\n\r\n13 4\r\n"
               "0.0000 100.0000 40.0000 100.0000 4\r\n40.0000 100.0000 40.4704 104.4753 2\r\n"
               "40.4704 104.4753 41.9622 104.3186 2\r\n41.9622 104.3186 80.0000 104.3186 3\r\n"
               "41.8054 102.8268 41.9622 104.3186 3\r\n41.8054 102.8268 42.7999 102.7222 2\r\n"
               "42.6431 101.2305 42.7999 102.7222 3\r\n42.6431 101.2305 43.1404 101.1782 2\r\n"
               "42.9836 99.6864 43.0166 100.0000 4\r\n43.0166 100.0000 43.1404 101.1782 3\r\n"
               "43.0166 100.0000 80.0000 100.0000 4\r\n40.0000 100.0000 42.9836 99.6864 4\r\n"
               "0.0000 90.0000 80.0000 90.0000 1\r\nSOIL\r\n5\r\n") +
           bedrockLine() + "\r\n17.0000 17.0000 0.0000 " + fillFriction +
           " 0.00 0.0 0 4 1 15000.0000 0.3000 0.0 0.0 0.0 0.0\r\n" +
           soilLine(18.0, 19.0, 0.0, 30.0) + "\r\n" + soilLine(19.0, 20.0, 5.0, 28.0) + "\r\n" +
           waterSoilLine() +
           "\r\nSURFAC\r\n6\r\n42.9836 99.6854\r\n43.1404 101.1782\r\n42.6431 101.2305\r\n"
           "42.7999 102.7222\r\n41.8054 102.8268\r\n41.9622 104.3186\r\nEXECUT\r\nBLOCK\r\n0\r\n"
           "20 2 0.250000\r\n40.0000 99.9990 40.0000 99.9990 0.\r\n"
           "42.9836 99.6854 42.9836 99.6854 0.\r\nBLOCK2\r\n0\r\n100 2 0.250000\r\n100\r\n"
           "40.0000 99.9990 40.0000 99.9990 0.\r\n42.9836 99.6854 42.9836 99.6854 0.\r\nEND\r\n";
}

class SteppedTiltedGabion : public ::testing::TestWithParam<const char*>
{
};

TEST_P(SteppedTiltedGabion, IsPushedByTheFoundationAndTheBackfill)
{
    WallRun w = runWall(steppedTiltedGabion(GetParam()));
    auto l3 = w.line("MURO", 2);
    ASSERT_EQ(l3.size(), 4u) << w.records.text.substr(0, 400);
    EXPECT_NEAR(l3[2], 77.766, 0.08);
}

INSTANTIATE_TEST_SUITE_P(FillFriction, SteppedTiltedGabion, ::testing::Values("40.0000", "45.0000"),
                         [](const auto& info) {
                             return "phi" + std::string(info.param).substr(0, 2);
                         });

namespace {

// Coulomb's active coefficient (Das, Principles of Foundation Engineering): theta the back's
// inclination from the vertical, positive where the backfill rests on it, beta the backfill
// slope.
double coulombK(double phi, double delta, double theta, double beta)
{
    const double p = phi * kRad, d = delta * kRad, t = theta * kRad, b = beta * kRad;
    const double root =
        std::sqrt(std::sin(d + p) * std::sin(p - b) / (std::cos(d + t) * std::cos(t - b)));
    return std::pow(std::cos(p - t), 2) /
           (std::pow(std::cos(t), 2) * std::cos(d + t) * std::pow(1.0 + root, 2));
}

std::string fixed4(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

// A reinforced block 5 m wide and 6 m high on the foundation level at 100 (19 kN/m3, phi 30),
// face and back battered `batter` degrees (the block leans back over the retained soil), its
// fill 19 kN/m3 with the friction asked; the retained soil (18 kN/m3, phi 30) level with the
// top at 106 behind it, a surcharge q on it from the top of the back on. The profile and the
// soils of its decks.
std::string batteredBlockSection(double batter, const char* fillFriction)
{
    const std::string face = fixed4(40.0 + 6.0 * std::tan(batter * kRad));
    const std::string back = fixed4(45.0 + 6.0 * std::tan(batter * kRad));
    return "PROFIL\r\n\r\n8 4\r\n0.0000 100.0000 40.0000 100.0000 4\r\n"
           "40.0000 100.0000 " +
           face + " 106.0000 2\r\n" + face + " 106.0000 " + back + " 106.0000 2\r\n" + back +
           " 106.0000 80.0000 106.0000 3\r\n"
           "45.0000 100.0000 " +
           back +
           " 106.0000 3\r\n40.0000 100.0000 45.0000 100.0000 4\r\n"
           "45.0000 100.0000 80.0000 100.0000 4\r\n0.0000 90.0000 80.0000 90.0000 1\r\n"
           "SOIL\r\n5\r\n" +
           bedrockLine() + "\r\n19.0000 19.0000 0.0000 " + fillFriction +
           " 0.00 0.0 0 4 1 15000.0000 0.3000 0.0 0.0 0.0 0.0\r\n" +
           soilLine(18.0, 19.0, 0.0, 30.0) + "\r\n" + soilLine(19.0, 20.0, 0.0, 30.0) + "\r\n" +
           waterSoilLine() + "\r\n";
}

std::string blockSurcharge(double batter, double q)
{
    if (!(q > 0.0))
        return "";
    return "LOADS\r\n1 \r\n" + fixed4(45.0 + 6.0 * std::tan(batter * kRad)) + " 80.0000 " +
           fixed4(q) + " 0.00 0\r\n";
}

struct BatteredBlockSliding
{
    const char* name;
    double batter;
    const char* fillFriction;
    double q;
};

void PrintTo(const BatteredBlockSliding& c, std::ostream* os)
{
    *os << c.name;
}

class BatteredBlockSlidingCheck : public ::testing::TestWithParam<BatteredBlockSliding>
{
};

} // namespace

// The block sliding check (code 2) at the back of the block is the external sliding check: its
// plane is the block's real back, pushed by the retained soil, as the wall check (code 1) of
// the same block takes it, whatever the batter and the friction of the block's fill. The
// sliding deck writes the back upright with the wall friction of the planes through the fill
// (20 deg); the wall check writes delta 0 and its back line along the real back.
// By hand, on the chord from the heel box (45, 99.999) to the back top (45 + 6 tan w, 106),
// h = 6.001, theta = -atan(6 tan w / 6.001), level ground: I = 0, the thrust parallel to it
// (delta = 0), K = Coulomb (30, 0, theta, 0), P = K (0.5 x 18 x h^2 + q h), inclined at theta
// (above the horizontal: Pv pulls up); W = 19 x 5 x 6 + 19 x 5 x 0.001 (the foundation below
// the block down to the base box) = 570.095; FS = (W + P sin theta) tan 30 / (P cos theta):
//   w  0: theta 0,        K 0.33333, P 108.036, Ph 108.036, V 570.095, FS 3.0466;
//   w  5: theta -4.9992,  K 0.30090, P  97.523, Ph  97.152, V 561.597, FS 3.3374;
//   w 12: theta -11.9981, K 0.25842, P  83.756, Ph  81.926, V 552.684, FS 3.8949;
//   w 12, q 10 kPa: P = 0.25842 (324.108 + 60.01) = 99.264, Ph 97.095, V 549.460, FS 3.2672.
// (The plane vertical at 45, pushed 5 cm behind it, takes the block's fill above 0.57 m of a
// 5 deg batter and leaves the battered part of the block out.)
TEST_P(BatteredBlockSlidingCheck, BackPlaneTakesTheWallCheckThrust)
{
    const BatteredBlockSliding& c = GetParam();
    const double h = 6.001, run = 6.0 * std::tan(c.batter * kRad);
    const double theta = -std::atan(run / h) / kRad;
    const double p = coulombK(30.0, 0.0, theta, 0.0) * (0.5 * 18.0 * h * h + c.q * h);
    const double ph = p * std::cos(theta * kRad), v = 570.095 + p * std::sin(theta * kRad);
    const double fs = v * std::tan(30.0 * kRad) / ph;
    const std::string section = batteredBlockSection(c.batter, c.fillFriction);
    const std::string boxes = "40.0000 99.9990 40.0000 99.9990 0.\r\n"
                              "41.6666 99.9990 45.0000 99.9990 0.\r\n";
    const std::string sliding = "$Gravolux\r\nOPTIO\r\n2 0 0\r\n30.0000 0.0000 0.0000 20.0000\r\n" +
                                section + blockSurcharge(c.batter, c.q) +
                                "BLOCK\r\n0\r\n1 2 1.000000\r\n" + boxes +
                                "BLOCK2\r\n0\r\n100 2 0.500000\r\n100\r\n" + boxes + "END\r\n";
    // The wall check's base runs from the toe to the heel, the starts of its two boxes.
    const std::string wallBoxes = "40.0000 99.9990 40.0000 99.9990 0.\r\n"
                                  "45.0000 99.9990 45.0000 99.9990 0.\r\n";
    const std::string check = "$Gravolux\r\nOPTIO\r\n1 0 0\r\n1 300.0000 0. 0. 1 1 1 1\r\n" +
                              section + blockSurcharge(c.batter, c.q) +
                              "SURFAC\r\n2\r\n45.0000 99.9990\r\n" + fixed4(45.0 + run) +
                              " 106.0000\r\nEXECUT\r\nBLOCK2\r\n0\r\n"
                              "100 2 0.500000\r\n100\r\n" +
                              wallBoxes + "BLOCK\r\n0\r\n50 2 0.500000\r\n" + wallBoxes + "END\r\n";
    WallRun slide = runWall(sliding), wall = runWall(check);
    ASSERT_EQ(slide.records.curves.size(), 2u) << slide.records.text.substr(0, 400);
    const auto muro = wall.line("MURO", 0);
    ASSERT_EQ(muro.size(), 5u) << wall.records.text.substr(0, 400);
    EXPECT_NEAR(muro[3], ph, 0.002 * ph) << "the wall check's driving force";
    EXPECT_NEAR(muro[4], fs, 0.002 * fs) << "the wall check's sliding factor";
    // The last plane, at the back of the block.
    EXPECT_NEAR(slide.records.curves[1].fs(), fs, 0.002 * fs);
    EXPECT_NEAR(slide.records.curves[1].fs(), muro[4], 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Hand, BatteredBlockSlidingCheck,
    ::testing::Values(BatteredBlockSliding{"upright_fill34", 0.0, "34.0000", 0.0},
                      BatteredBlockSliding{"upright_fill45", 0.0, "45.0000", 0.0},
                      BatteredBlockSliding{"battered5_fill34", 5.0, "34.0000", 0.0},
                      BatteredBlockSliding{"battered5_fill45", 5.0, "45.0000", 0.0},
                      BatteredBlockSliding{"battered12_fill34", 12.0, "34.0000", 0.0},
                      BatteredBlockSliding{"battered12_fill45", 12.0, "45.0000", 0.0},
                      BatteredBlockSliding{"battered12_surcharge_fill34", 12.0, "34.0000", 10.0},
                      BatteredBlockSliding{"battered12_surcharge_fill45", 12.0, "45.0000", 10.0}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// A block wall on the foundation level at 100 (soil 4: 19 kN/m3, phi 30), the lower block of
// soil 2 (19 kN/m3, phi 34), an upper one of soil 2 or of soil 5 (19 kN/m3, phi 38), the
// retained soil 3 (18 kN/m3, phi 30) behind; faces and backs lean 1 mm as the program places
// blocks. The wall check (code 1) takes the back line the document writes up the stack (from
// the lower block's corners, up the upper block's back or 1 mm behind the last corner to the
// level of the upper block's top, and 1 mm on to the ground above a buried top); the sliding
// check (code 2) has the boxes alone.
struct StackedBlock
{
    const char* name;
    const char* segments; // the profile first
    const char* back;     // the code 1 back line: its point count, then the points
    double height;        // of the back, from the heel box at 99.999 to the ground behind it
    double run;           // of the chord the inclination is taken on, and its rise
    double rise;
    double slope; // equivalent backslope I, degrees
    double weight;
    bool heavyStepSoil = false; // the section has a soil 7 of 100 kN/m3, phi 30, after the water
};

void PrintTo(const StackedBlock& c, std::ostream* os)
{
    *os << c.name;
}

class StackedBlockCheck : public ::testing::TestWithParam<StackedBlock>
{
};

std::string stackedBlockSection(const StackedBlock& c)
{
    return std::string("PROFIL\r\n\r\n") + c.segments + "SOIL\r\n" + (c.heavyStepSoil ? "7" : "6") +
           "\r\n" + bedrockLine() + "\r\n" + soilLine(19.0, 19.0, 0.0, 34.0) + "\r\n" +
           soilLine(18.0, 19.0, 0.0, 30.0) + "\r\n" + soilLine(19.0, 20.0, 0.0, 30.0) + "\r\n" +
           soilLine(19.0, 19.0, 0.0, 38.0) + "\r\n" + waterSoilLine() + "\r\n" +
           (c.heavyStepSoil ? soilLine(100.0, 100.0, 0.0, 30.0) + "\r\n" : std::string());
}

// Stacked blocks: (a) B1 5 m x 3 m, B2 3 m x 3 m on it, the face flush, the retained soil level
// at 106; (b) B1 5 m x 3 m, B2 5 m x 2 m of soil 5 set back 0.5 m, so that it overhangs B1's
// back by 0.5 m, the retained soil level at 105 and under the overhang; (c) one block 5 m x 3 m
// buried under the retained soil rising 1:2 from the top of its face to 106, level behind.
const char* const kStackedA =
    "12 5\r\n0.0000 100.0000 40.0000 100.0000 4\r\n40.0000 100.0000 40.0010 103.0000 2\r\n"
    "40.0010 103.0000 40.0020 106.0000 %s\r\n40.0020 106.0000 43.0020 106.0000 %s\r\n"
    "43.0020 106.0000 80.0000 106.0000 3\r\n43.0010 103.0000 43.0020 106.0000 3\r\n"
    "40.0010 103.0000 43.0010 103.0000 2\r\n43.0010 103.0000 45.0010 103.0000 2\r\n"
    "45.0000 100.0000 45.0010 103.0000 3\r\n40.0000 100.0000 45.0000 100.0000 4\r\n"
    "45.0000 100.0000 80.0000 100.0000 4\r\n0.0000 90.0000 80.0000 90.0000 1\r\n";

std::string stackedA(const char* upperFill)
{
    char text[1024];
    std::snprintf(text, sizeof text, kStackedA, upperFill, upperFill);
    return text;
}

const std::string kStackedAOfOneFill = stackedA("2"), kStackedAOfTwoFills = stackedA("5");

// (a) with a layer 14 mm thick of a soil of 100 kN/m3 (soil 7) on the lower block's step, under
// the retained soil, from the upper block's back to the lower block's back: the levels the
// pressure on the back is summed at (every 30 mm from the heel) pass above and below it.
std::string stackedAWithAStepLayer()
{
    std::string text = kStackedAOfOneFill;
    const std::string upperBack = "43.0010 103.0000 43.0020 106.0000 3\r\n";
    text.replace(text.find(upperBack), upperBack.size(),
                 "43.0010 103.0000 43.0010 103.0140 7\r\n43.0010 103.0140 43.0020 106.0000 3\r\n"
                 "43.0010 103.0140 45.0010 103.0140 7\r\n");
    text.replace(0, 4, "14 5");
    return text;
}

const std::string kStackedAWithAStepLayer = stackedAWithAStepLayer();

} // namespace

// Both checks read the back and the top of the face from the blocks as built: the top of the
// face is the top of the highest block (at the toe's abscissa), the back the chord from the
// heel to the furthest-back top corner of the blocks' fills (whatever their soils), on to the
// ground by 1 mm where the ground stands above that corner. The wall check's thrust and
// sliding factor and the factor of the sliding check's last plane (the back of the block) are
// those of that back. By hand, Coulomb on the chord (theta from the heel to the corner,
// negative where the back leans over the retained soil), K = cos^2(30 - theta) /
// (cos^2 theta cos(delta + theta) (1 + root)^2), root = sqrt(sin(delta + 30) sin(30 - I) /
// (cos(delta + theta) cos(theta - I))), delta = beta = I (the thrust parallel to the equivalent
// backslope), P = 0.5 x 18 x h^2 x K on the retained soil up to the ground, inclined at
// delta + theta below the horizontal; FS = (W + P sin(delta + theta)) tan 30 /
// (P cos(delta + theta)), W the blocks' fill (and the soil over a buried top) in front of the
// back, with the 1 mm of foundation above the base box, without the retained soil on the
// lower block's step or under the overhang:
//   (a) top of the face 106 (B2's top, not B1's corner at 103, which gave I = atan(3 / 6) =
//     26.6 deg and a thrust 61 % high), the ground 12 m behind the face at 106: I = 0;
//     corner B1's (45.001, 103) with the 3 m rise to the ground, h = 6.001,
//     theta = -atan(0.001 / 3.001) = -0.0191; cos^2(30.0191) = 0.749711, root 0.500000,
//     K = 0.749711 / 2.250000 = 0.33321, P = 0.5 x 18 x 6.001^2 x 0.33321 = 107.99;
//     W = 19 (15 + 9 + 5 x 0.001) = 456.095, FS = (456.095 - 0.036) tan 30 / 107.99 = 2.4381
//     (B2 of its own fill alike; and with a heavy layer on the step under the retained soil,
//     which is retained soil resting on the step as well: neither W nor P changes);
//   (b) top of the face 105 (B2's), I = 0; corner B2's back top (45.502, 105): h = 5.001,
//     theta = -atan(0.502 / 5.001) = -5.7321, cos^2(35.7321) = 0.658948, cos^2 theta =
//     0.990024, cos theta = 0.995000, root = 0.5 / cos theta = 0.502513,
//     K = 0.658948 / (0.990024 x 0.995000 x 1.502513^2) = 0.29631,
//     P = 0.5 x 18 x 5.001^2 x 0.29631 = 66.696, Ph 66.363, Pv -6.661 (upward);
//     W = 19 (15 + 10 + 5.502 x 0.001) = 475.105, FS = 468.443 tan 30 / 66.363 = 4.0754
//     (the lower block's corner at 103 with the upper block's fill pushing gave 30 % more);
//   (c) top of the face 103 (the block's, below the cover), the ground 6.002 m behind the face
//     at 106: I = atan(3 / 6.002) = 26.5574; corner (45.001, 103), the stub up to the slope at
//     105.5005: h = 5.5015, theta = -0.0191; cos(delta + theta) = 0.894636, root 0.250250,
//     K = 0.749711 / (1.0 x 0.894636 x 1.250250^2) = 0.53611,
//     P = 0.5 x 18 x 5.5015^2 x 0.53611 = 146.04, inclined 26.5383: Ph 130.65, Pv 65.25;
//     W = 19 (15 + 5.001 x 0.001) + 18 x 5.0005^2 / 4 (the cover in front of the back) =
//     397.618, FS = 462.866 tan 30 / 130.65 = 2.0455 (as before: the block's own top).
TEST_P(StackedBlockCheck, BothChecksTakeTheBackOfTheBlocksAsBuilt)
{
    const StackedBlock& c = GetParam();
    const double theta = -std::atan(c.run / c.rise) / kRad;
    const double p = 0.5 * 18.0 * c.height * c.height * coulombK(30.0, c.slope, theta, c.slope);
    const double inclined = (c.slope + theta) * kRad;
    const double ph = p * std::cos(inclined), pv = p * std::sin(inclined);
    const double fs = (c.weight + pv) * std::tan(30.0 * kRad) / ph;
    const std::string section = stackedBlockSection(c);
    const std::string boxes = "40.0000 99.9990 40.0000 99.9990 0.\r\n"
                              "41.6666 99.9990 45.0000 99.9990 0.\r\n";
    const std::string sliding = "$Gravolux\r\nOPTIO\r\n2 0 0\r\n30.0000 0.0000 0.0000 20.0000\r\n" +
                                section + "BLOCK\r\n0\r\n1 2 1.000000\r\n" + boxes +
                                "BLOCK2\r\n0\r\n100 2 0.500000\r\n100\r\n" + boxes + "END\r\n";
    const std::string wallBoxes = "40.0000 99.9990 40.0000 99.9990 0.\r\n"
                                  "45.0000 99.9990 45.0000 99.9990 0.\r\n";
    const std::string check = "$Gravolux\r\nOPTIO\r\n1 0 0\r\n1 300.0000 0. 0. 1 1 1 1\r\n" +
                              section + "SURFAC\r\n" + c.back +
                              "EXECUT\r\nBLOCK2\r\n0\r\n"
                              "100 2 0.500000\r\n100\r\n" +
                              wallBoxes + "BLOCK\r\n0\r\n50 2 0.500000\r\n" + wallBoxes + "END\r\n";
    WallRun slide = runWall(sliding), wall = runWall(check);
    ASSERT_EQ(slide.records.curves.size(), 2u) << slide.records.text.substr(0, 400);
    const auto muro = wall.line("MURO", 0), thrust = wall.line("MURO", 2);
    ASSERT_EQ(muro.size(), 5u) << wall.records.text.substr(0, 400);
    ASSERT_EQ(thrust.size(), 4u) << wall.records.text.substr(0, 400);
    EXPECT_NEAR(thrust[2], p, 0.002 * p) << "the wall check's thrust";
    EXPECT_NEAR(muro[3], ph, 0.002 * ph) << "the wall check's driving force";
    EXPECT_NEAR(muro[4], fs, 0.002 * fs) << "the wall check's sliding factor";
    EXPECT_NEAR(slide.records.curves[1].fs(), fs, 0.002 * fs) << "the last plane's factor";
    EXPECT_NEAR(slide.records.curves[1].fs(), muro[4], 2e-4 * fs);
}

INSTANTIATE_TEST_SUITE_P(
    Hand, StackedBlockCheck,
    ::testing::Values(
        StackedBlock{"flushFaceNarrowerUpperBlock", kStackedAOfOneFill.c_str(),
                     "4\r\n40.0000 100.0000\r\n45.0000 100.0000\r\n45.0010 103.0000\r\n"
                     "45.0020 106.0000\r\n",
                     6.001, 0.001, 3.001, 0.0, 456.095},
        StackedBlock{"flushFaceNarrowerUpperBlockWithAHeavyLayerOnTheStep",
                     kStackedAWithAStepLayer.c_str(),
                     "4\r\n40.0000 100.0000\r\n45.0000 100.0000\r\n45.0010 103.0000\r\n"
                     "45.0020 106.0000\r\n",
                     6.001, 0.001, 3.001, 0.0, 456.095, true},
        StackedBlock{"flushFaceNarrowerUpperBlockOfItsOwnFill", kStackedAOfTwoFills.c_str(),
                     "4\r\n40.0000 100.0000\r\n45.0000 100.0000\r\n45.0010 103.0000\r\n"
                     "45.0020 106.0000\r\n",
                     6.001, 0.001, 3.001, 0.0, 456.095},
        StackedBlock{
            "upperBlockOfItsOwnFillSetBackOverTheBack",
            "13 6\r\n0.0000 100.0000 40.0000 100.0000 4\r\n"
            "40.0000 100.0000 40.0010 103.0000 2\r\n40.0010 103.0000 40.5010 103.0000 2\r\n"
            "40.5010 103.0000 40.5020 105.0000 5\r\n40.5020 105.0000 45.5020 105.0000 5\r\n"
            "45.5020 105.0000 80.0000 105.0000 3\r\n40.5010 103.0000 45.0010 103.0000 2\r\n"
            "45.0010 103.0000 45.5010 103.0000 3\r\n45.5010 103.0000 45.5020 105.0000 3\r\n"
            "45.0000 100.0000 45.0010 103.0000 3\r\n40.0000 100.0000 45.0000 100.0000 4\r\n"
            "45.0000 100.0000 80.0000 100.0000 4\r\n0.0000 90.0000 80.0000 90.0000 1\r\n",
            "5\r\n40.0000 100.0000\r\n45.0000 100.0000\r\n45.0010 103.0000\r\n"
            "45.5010 103.0000\r\n45.5020 105.0000\r\n",
            5.001, 0.502, 5.001, 0.0, 475.105},
        StackedBlock{
            "oneBlockUnderACover",
            "9 4\r\n0.0000 100.0000 40.0000 100.0000 4\r\n"
            "40.0000 100.0000 40.0010 103.0000 2\r\n40.0010 103.0000 46.0010 106.0000 3\r\n"
            "46.0010 106.0000 80.0000 106.0000 3\r\n40.0010 103.0000 45.0010 103.0000 2\r\n"
            "45.0000 100.0000 45.0010 103.0000 3\r\n40.0000 100.0000 45.0000 100.0000 4\r\n"
            "45.0000 100.0000 80.0000 100.0000 4\r\n0.0000 90.0000 80.0000 90.0000 1\r\n",
            "4\r\n40.0000 100.0000\r\n45.0000 100.0000\r\n45.0010 103.0000\r\n"
            "45.0020 105.5005\r\n",
            5.5015, 0.001, 3.001, 26.557414, 397.618}),
    [](const auto& info) { return std::string(info.param.name); });

// The soil lying on a point from the front is read from the boundaries above it, however thin
// the layer: a cover 1 cm thick (soil 3) over a fill (soil 2) whose top is level at 102 up to
// x 40 and falls 1 in 10 behind, the foundation (soil 1) below 100. On the fill's top corner
// (40, 102) lies the cover; 0.5 m under it, the fill; above the ground, nothing; behind the
// section's end, nothing.
TEST(Section, SoilOverAPointIsThatOfTheBoundaryAboveIt)
{
    DeckSection deck;
    deck.segments = {{30.0, 102.01, 40.0, 102.01, 3},
                     {40.0, 102.01, 50.0, 101.01, 3},
                     {30.0, 102.0, 40.0, 102.0, 2},
                     {40.0, 102.0, 50.0, 101.0, 2},
                     {30.0, 100.0, 50.0, 100.0, 1}};
    deck.profileCount = 2;
    deck.soils.resize(3);
    const Section section(deck);
    EXPECT_EQ(section.soilOver(40.0, 102.0), 3);
    EXPECT_EQ(section.soilOver(40.0, 101.5), 2);
    EXPECT_EQ(section.soilOver(45.0, 101.5), 3); // the fill's top is at 101.5 there
    EXPECT_EQ(section.soilOver(45.0, 101.0), 2);
    EXPECT_EQ(section.soilOver(40.0, 102.5), 0);
    EXPECT_EQ(section.soilOver(30.0, 101.0), 0); // no strip ends at the section's start
    EXPECT_EQ(section.soilOver(60.0, 101.0), 0);
}

namespace {

// The block wall of BlockWallByHand (22 kN/m3, 40-42 x 100-104, the base boxes at 99.999) with
// the retained ground behind its back changing within a few centimetres of it: soil 6, a
// weaker backfill (18 kN/m3, phi 20), right behind the back. The profile (its first `profile`
// segments) and the boundaries, each ending in its soil.
struct NearBackLayer
{
    const char* name;
    int segments, profile;
    const char* lines;
    // The integral of sigma over the heights pushed by soil 6 and by the soils of phi 30.
    double underK20, underK30;
    double thrust; // by hand, kN/m
};

void PrintTo(const NearBackLayer& c, std::ostream* os)
{
    *os << c.name;
}

class NearBackLayerCheck : public ::testing::TestWithParam<NearBackLayer>
{
};

// Each level of the back is pushed by the soil lying at that level right behind the wall,
// K = tan^2(45 - phi / 2) (vertical back, level ground, delta 0), sigma = 18 (104 - z), the
// lowest 1 mm (the foundation, phi 30, 18 kN/m3, below the block) at K30 = 1/3:
// K20 = tan^2 35 = 0.490290.
//   a stratum 3 cm thick (42 to 42.03) of soil 6 against the whole back, the retained soil 4
//     (phi 30) behind it: P = K20 x 0.5 x 18 x 4^2 + K30 x 18 x 4 x 0.001
//     = 70.602 + 0.024 = 70.626 kN/m;
//   soil 6 up to 102 against the back, its top stepping down to 101 2 cm behind it, soil 4
//     above: P = K30 x 0.5 x 18 x 2^2 + K20 x (18 x 2 x 2 + 0.5 x 18 x 2^2) + K30 x 0.072
//     = 12 + 52.951 + 0.024 = 64.975 kN/m.
// The thrust is horizontal (delta 0): D = P; sliding, R = 176.036 tan 30 = 101.633 (the
// block and 1 mm of foundation, as BlockWallByHand), FS = R / P.
// (The retained soil read 5 cm behind the back gave 48.024, K30 over the whole height, and
// 57.917, soil 6 below 101 only.)
TEST_P(NearBackLayerCheck, IsReadAsItLiesRightBehindTheBack)
{
    const NearBackLayer& c = GetParam();
    const double k20 = std::pow(std::tan(35.0 * kRad), 2), k30 = 1.0 / 3.0;
    EXPECT_NEAR(k20, 0.490290, 1e-6);
    EXPECT_NEAR(k20 * c.underK20 + k30 * c.underK30, c.thrust, 0.001);
    const double resisting = 176.036 * std::tan(30.0 * kRad);
    const std::string deck =
        "$Gravolux\r\nOPTIO\r\n1 0 0\r\n1 300.0000 0. 0. 1 1 1 1\r\nPROFIL\r\n\r\n" +
        std::to_string(c.segments) + " " + std::to_string(c.profile) + "\r\n" +
        "0.0000 100.0000 40.0000 100.0000 2\r\n40.0000 100.0000 40.0000 104.0000 3\r\n"
        "40.0000 104.0000 42.0000 104.0000 3\r\n" +
        c.lines +
        "40.0000 100.0000 42.0000 100.0000 2\r\n42.0000 100.0000 80.0000 100.0000 2\r\n"
        "0.0000 90.0000 80.0000 90.0000 1\r\n"
        "SOIL\r\n6\r\n" +
        bedrockLine() + "\r\n" + soilLine(18.0, 20.0, 0.0, 30.0) + "\r\n" +
        "22.0000 22.0000 200.0000 40.0000 0.00 0.0 0 4 1 15000.0000 0.3000 0.0 0.0 0.0 0.0\r\n" +
        soilLine(18.0, 20.0, 0.0, 30.0) + "\r\n" + waterSoilLine() + "\r\n" +
        soilLine(18.0, 20.0, 0.0, 20.0) +
        "\r\nSURFAC\r\n3\r\n40.0000 100.0000\r\n42.0000 100.0000\r\n42.0000 104.0000\r\n"
        "EXECUT\r\nBLOCK2\r\n0\r\n100 2 0.500000\r\n100\r\n"
        "40.0000 99.9990 40.0000 99.9990 0.\r\n42.0000 99.9990 42.0000 99.9990 0.\r\n"
        "BLOCK\r\n0\r\n50 2 0.500000\r\n"
        "40.0000 99.9990 40.0000 99.9990 0.\r\n42.0000 99.9990 42.0000 99.9990 0.\r\nEND\r\n";
    WallRun w = runWall(deck);
    const auto muro = w.line("MURO", 0), thrust = w.line("MURO", 2);
    ASSERT_EQ(muro.size(), 5u) << w.records.text.substr(0, 400);
    ASSERT_EQ(thrust.size(), 4u) << w.records.text.substr(0, 400);
    EXPECT_NEAR(thrust[2], c.thrust, 0.001 * c.thrust) << "the thrust";
    EXPECT_NEAR(muro[3], c.thrust, 0.001 * c.thrust) << "the driving force";
    EXPECT_NEAR(muro[4], resisting / c.thrust, 0.001 * resisting / c.thrust) << "sliding";
}

INSTANTIATE_TEST_SUITE_P(
    Hand, NearBackLayerCheck,
    ::testing::Values(NearBackLayer{"weakStratum3cmThickAgainstTheBack", 9, 5,
                                    "42.0000 104.0000 42.0300 104.0000 6\r\n"
                                    "42.0300 104.0000 80.0000 104.0000 4\r\n"
                                    "42.0300 104.0000 42.0300 100.0000 4\r\n",
                                    0.5 * 18.0 * 4.0 * 4.0, 18.0 * 4.0 * 0.001, 70.626},
                      NearBackLayer{"backfillsBoundaryStepping2cmBehindTheBack", 10, 4,
                                    "42.0000 104.0000 80.0000 104.0000 4\r\n"
                                    "42.0000 102.0000 42.0200 102.0000 6\r\n"
                                    "42.0200 102.0000 42.0200 101.0000 4\r\n"
                                    "42.0200 101.0000 80.0000 101.0000 6\r\n",
                                    18.0 * 2.0 * 2.0 + 0.5 * 18.0 * 2.0 * 2.0,
                                    0.5 * 18.0 * 2.0 * 2.0 + 18.0 * 4.0 * 0.001, 64.975}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The strip right behind a point is read however thin: ground level at 102 over the
// foundation (soil 1) below 100, soil 2 but for a strip 3 cm wide of soil 3 from x 40 to
// 40.03. Right behind 40 (or a tenth of a micron in front of it, the edge being taken for the
// point) lies soil 3 with 18 x 1 kN/m2 over the level 101, right behind 40.03 soil 2; nothing
// lies behind the section's end at 50. The boundaries behind 40 are the sliver's top and the
// foundation's, in front of it soil 2's and the foundation's.
TEST(Section, TheStripRightBehindAPointIsReadHoweverThin)
{
    DeckSection deck;
    deck.segments = {{30.0, 102.0, 40.0, 102.0, 2},
                     {40.0, 102.0, 40.03, 102.0, 3},
                     {40.03, 102.0, 50.0, 102.0, 2},
                     {30.0, 100.0, 50.0, 100.0, 1}};
    deck.profileCount = 3;
    deck.soils.resize(3);
    for (auto& soil : deck.soils)
        soil.dryWeight = soil.wetWeight = 18.0;
    const Section section(deck);
    struct Look
    {
        double x;
        bool found;
        int soil;
    };
    for (const Look& look : {Look{40.0, true, 3}, Look{40.0 - 5e-8, true, 3}, Look{40.015, true, 3},
                             Look{40.03, true, 2}, Look{50.0, false, 0}}) {
        SCOPED_TRACE(look.x);
        Column c;
        ASSERT_EQ(section.columnBehind(look.x, 101.0, c), look.found);
        if (!look.found)
            continue;
        EXPECT_EQ(c.baseSoil, look.soil);
        EXPECT_NEAR(c.weight, 18.0, 1e-9);
    }
    const auto behind = section.boundariesAt(40.0, false), ahead = section.boundariesAt(40.0, true);
    ASSERT_EQ(behind.size(), 2u);
    ASSERT_EQ(ahead.size(), 2u);
    EXPECT_EQ(behind[0].soil, 3);
    EXPECT_EQ(ahead[0].soil, 2);
    EXPECT_NEAR(behind[0].level, 102.0, 1e-9);
    EXPECT_EQ(behind[1].soil, 1);
    EXPECT_NEAR(ahead[1].level, 100.0, 1e-9);
    EXPECT_TRUE(section.boundariesAt(30.0, true).empty()); // nothing ends at the start
}

// The gabion wall of GabionWallByHand with courses 3, 1.5 and 1 m wide, flush at the face and
// stepped at the back (their backs upright at 43, 41.5 and 41), the back line drawn upright at
// 43 behind the steps, the backfill (soil 4, 18 kN/m3, phi 30) level with the top course's
// corner (41, 103) and on the steps; behind the base course a weaker backfill (soil 6,
// 18 kN/m3, phi 20) from the foundation at 100 up to 101.55 against the course's back, its
// top falling to 101.25 within 4 cm behind it and level beyond. The chord from the heel box
// (43, 99.999) to the corner leans theta = atan(2 / 3.001) = 33.6813 deg toward the face.
// At mid-height (101.5) the soil right behind the wall is soil 6, the slip plane of its
// Rankine zone rising at 45 - 20 / 2 = 35 deg from the vertical, beyond the chord: Coulomb's
// wedge slides on the chord, each level pushed by the soil lying right behind the wall
// (delta 20, beta 0, sigma = 18 (103 - z)):
//   K20 = Coulomb (20, 20, 33.6813, 0) = 0.82747, K30 = Coulomb (30, 20, 33.6813, 0) = 0.68589;
//   P = K30 x 0.5 x 18 x 1.45^2 + K20 x (18 x 1.45 x 1.551 + 0.5 x 18 x 1.551^2)
//     = 0.68589 x 18.9225 + 0.82747 x 62.1315 = 12.979 + 51.412 = 64.391 kN/m (the lowest
//     millimetre, the foundation's, at K20: 0.004 more), inclined at 53.6813 deg below the
//     horizontal: D = P cos 53.6813 = 38.137 kN/m.
// (The retained soil read 5 cm behind the back, phi 30 at mid-height with its slip plane at
// 30 deg, put the thrust on the vertical plane through the heel: Rankine's, horizontal,
// soil 6 up to 101.25 only, D = P = 35.386.)
TEST(WallCheck, TheSoilRightBehindAGabionWallDecidesItsSlipPlaneAndPushesIt)
{
    const double theta = std::atan(2.0 / 3.001) / kRad;
    const double k20 = coulombK(20.0, 20.0, theta, 0.0), k30 = coulombK(30.0, 20.0, theta, 0.0);
    EXPECT_NEAR(theta, 33.6813, 1e-4);
    EXPECT_NEAR(k20, 0.82747, 5e-5);
    EXPECT_NEAR(k30, 0.68589, 5e-5);
    const double p =
        k30 * 0.5 * 18.0 * 1.45 * 1.45 + k20 * (18.0 * 1.45 * 1.551 + 0.5 * 18.0 * 1.551 * 1.551);
    const double d = p * std::cos((20.0 + theta) * kRad);
    EXPECT_NEAR(p, 64.391, 0.001);
    EXPECT_NEAR(d, 38.137, 0.001);
    const std::string deck = gabionDeckWith(
        "PROFIL\r\n\r\n14 4\r\n0.0000 100.0000 40.0000 100.0000 2\r\n"
        "40.0000 100.0000 40.0000 103.0000 3\r\n40.0000 103.0000 41.0000 103.0000 3\r\n"
        "41.0000 103.0000 80.0000 103.0000 4\r\n41.0000 102.0000 41.5000 102.0000 3\r\n"
        "41.5000 101.0000 43.0000 101.0000 3\r\n41.0000 102.0000 41.0000 103.0000 3\r\n"
        "41.5000 101.0000 41.5000 102.0000 3\r\n43.0000 100.0000 43.0000 101.0000 3\r\n"
        "43.0000 101.5500 43.0400 101.2500 6\r\n43.0400 101.2500 80.0000 101.2500 6\r\n"
        "40.0000 100.0000 43.0000 100.0000 2\r\n43.0000 100.0000 80.0000 100.0000 2\r\n"
        "0.0000 90.0000 80.0000 90.0000 1\r\n" +
            gabionSoils(soilLine(18.0, 20.0, 0.0, 20.0)),
        "SURFAC");
    std::vector<double> first;
    expectThrust(deck, p, d, first);
}

// One gabion course 3 m wide and 1 m high (17 kN/m3) on sand (phi 30, 18 kN/m3), its face at
// 40 and its back at 43, upright, with a gravel drain 5 cm wide (20 kN/m3, phi 40) standing
// against its back over its whole height, the backfill (phi 30) behind the drain, all level
// with the top at 101; delta 20, the base boxes 1 mm below the course. The drain's back is
// no course's back: the course ends at 43, the drain is the soil right behind it. By hand:
//   K = Coulomb (40, 20, 0, 0) = 0.19941 over the drain, Coulomb (30, 20, 0, 0) = 0.29731 over
//   the millimetre of sand below the course: P = 0.19941 x 0.5 x 20 x 1^2 + 0.29731 x 20 x
//   0.001 = 2.000, D = P cos 20 = 1.8794, Pv = P sin 20 = 0.6840;
//   W = 17 x 3 x 1 + 18 x 3 x 0.001 = 51.054, V = 51.738, R = V tan 30 = 29.871,
//   FS sliding = 15.894.
// (The drain read as part of the course: W 52.05 and the backfill pushing, D 2.52.)
TEST(WallCheck, AnUprightDrainBehindAGabionCourseIsNoPartOfIt)
{
    const double p = coulombK(40.0, 20.0, 0.0, 0.0) * 0.5 * 20.0 +
                     coulombK(30.0, 20.0, 0.0, 0.0) * 20.0 * 0.001;
    const double d = p * std::cos(20.0 * kRad), v = 51.054 + p * std::sin(20.0 * kRad);
    const double fs = v * std::tan(30.0 * kRad) / d;
    EXPECT_NEAR(p, 2.000, 0.001);
    EXPECT_NEAR(d, 1.8794, 0.0001);
    EXPECT_NEAR(fs, 15.894, 0.001);
    const std::string deck = gabionDeckWith(
        "PROFIL\r\n\r\n11 5\r\n0.0000 100.0000 40.0000 100.0000 2\r\n"
        "40.0000 100.0000 40.0000 101.0000 3\r\n40.0000 101.0000 43.0000 101.0000 3\r\n"
        "43.0000 101.0000 43.0500 101.0000 6\r\n43.0500 101.0000 80.0000 101.0000 4\r\n"
        "43.0000 100.0000 43.0000 101.0000 3\r\n43.0500 100.0000 43.0500 101.0000 6\r\n"
        "40.0000 100.0000 43.0000 100.0000 2\r\n43.0000 100.0000 43.0500 100.0000 2\r\n"
        "43.0500 100.0000 80.0000 100.0000 2\r\n0.0000 90.0000 80.0000 90.0000 1\r\n" +
            gabionSoils(soilLine(20.0, 20.0, 0.0, 40.0)) +
            "SURFAC\r\n3\r\n42.9990 99.9990\r\n43.0000 99.9990\r\n43.0000 101.0000\r\n",
        "EXECUT");
    std::vector<double> first;
    expectThrust(deck, p, d, first);
    ASSERT_EQ(first.size(), 5u);
    EXPECT_NEAR(first[1], v, 0.001 * v) << "V of sliding";
    EXPECT_NEAR(first[4], fs, 0.002 * fs) << "FS sliding";
}

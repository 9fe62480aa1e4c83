// Safety factors of the calculation program against published slope-stability results and
// against hand computations that do not share the program's slicing.

#include "SolverTestSupport.h"

#include "NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace solvertest;

namespace {

constexpr double kPi = 3.14159265358979323846;
using Ground = std::vector<std::pair<double, double>>;

using solvertest::f4;

std::string circleSearch(double x1, double x2, double x3, double x4, int trials,
                         const char* keyword = "CIRCLE")
{
    std::string zero = std::string(keyword) == "CIRCL2" ? "" : "0\r\n";
    return std::string(keyword) + "\r\n" + zero + "1 " + std::to_string(trials) + "\r\n" + f4(x1) +
           " " + f4(x2) + " " + f4(x3) + " " + f4(x4) + "\r\n" + "0.0000 0.5000 0.0000 0.0000\r\n";
}

// A simple slope of height h and inclination beta (degrees) with its toe at (60, 90).
Ground simpleSlope(double h, double beta, double& crestX)
{
    double run = h / std::tan(beta * kPi / 180.0);
    crestX = 60.0 + run;
    return {{30.0, 90.0}, {60.0, 90.0}, {crestX, 90.0 + h}, {crestX + 40.0, 90.0 + h}};
}

double groundY(const Ground& g, double x)
{
    for (std::size_t i = 0; i + 1 < g.size(); ++i)
        if (x >= g[i].first && x <= g[i + 1].first) {
            double dx = g[i + 1].first - g[i].first;
            return dx <= 0 ? std::min(g[i].second, g[i + 1].second)
                           : g[i].second + (g[i + 1].second - g[i].second) * (x - g[i].first) / dx;
        }
    return 0.0;
}

// The two abscissas where a circle cuts the ground (first and last crossing).
std::pair<double, double> circleEnds(const Ground& g, double xc, double yc, double r)
{
    auto f = [&](double x) {
        return groundY(g, x) - (yc - std::sqrt(r * r - (x - xc) * (x - xc)));
    };
    std::vector<double> xs;
    double a = std::max(g.front().first, xc - r + 1e-9),
           b = std::min(g.back().first, xc + r - 1e-9);
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        double x0 = a + (b - a) * i / n, x1 = a + (b - a) * (i + 1) / n;
        if ((f(x0) > 0) == (f(x1) > 0))
            continue;
        for (int k = 0; k < 80; ++k) {
            double m = 0.5 * (x0 + x1);
            ((f(x0) > 0) == (f(m) > 0) ? x0 : x1) = m;
        }
        xs.push_back(0.5 * (x0 + x1));
    }
    return {xs.front(), xs.back()};
}

// A given circular surface as the document writes it (points on the arc, ascending x).
std::string givenCircle(const Ground& g, double xc, double yc, double r)
{
    auto [a, b] = circleEnds(g, xc, yc, r);
    std::string s = "SURBIS\r\n61\r\n";
    for (int i = 0; i <= 60; ++i) {
        double x = a + (b - a) * i / 60.0;
        s += f4(x) + " " + f4(yc - std::sqrt(r * r - (x - xc) * (x - xc))) + "\r\n";
    }
    return s + "EXECUT\r\n";
}

} // namespace

// Taylor's stability numbers m = c / (F gamma H) for toe circles, from Taylor, D.W. (1937),
// "Stability of earth slopes", Journal of the Boston Society of Civil Engineers 24(3),
// 197-246, reproduced in Taylor, D.W. (1948), Fundamentals of Soil Mechanics, Wiley, table of
// stability numbers in chapter 16. With c = m gamma H the published factor of safety is 1.
// For phi = 0 the circle is in exact moment equilibrium, so Bishop's method must give the
// same value (1 %); for phi > 0 Taylor used the friction circle, which differs slightly from
// Bishop's simplified method (2 % here).
struct TaylorCase
{
    double beta, phi, m, tolerance;
};

void PrintTo(const TaylorCase& c, std::ostream* os)
{
    *os << "beta " << c.beta << ", phi " << c.phi << ", m " << c.m;
}

class TaylorChart : public ::testing::TestWithParam<TaylorCase>
{
};

TEST_P(TaylorChart, CriticalToeCircleHasFactorOne)
{
    const TaylorCase& t = GetParam();
    const double h = 10.0, gamma = 20.0;
    double crest = 0.0;
    Ground g = simpleSlope(h, t.beta, crest);
    std::string deck = slopeDeck(g, {soilLine(gamma, gamma, t.m * gamma * h, t.phi)},
                                 circleSearch(60.0, 60.0, crest + 0.2, crest + 30.0, 400));
    Records r = runDeck(deck);
    ASSERT_EQ(r.error, 0) << r.text.substr(0, 200);
    EXPECT_NEAR(r.minFs(), 1.0, t.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    PublishedStabilityNumbers, TaylorChart,
    ::testing::Values(TaylorCase{90, 0, 0.261, 0.01}, TaylorCase{75, 0, 0.219, 0.01},
                      TaylorCase{60, 0, 0.191, 0.01}, TaylorCase{60, 20, 0.097, 0.02},
                      TaylorCase{45, 10, 0.108, 0.02}, TaylorCase{30, 5, 0.110, 0.02}),
    [](const auto& info) {
        return "beta" + std::to_string(int(info.param.beta)) + "_phi" +
               std::to_string(int(info.param.phi));
    });

// The example slope of Fredlund, D.G. and Krahn, J. (1977), "Comparison of slope stability
// methods of analysis", Canadian Geotechnical Journal 14(3), 429-439: a 2:1 slope 40 ft high
// (toe at (100, 20) ft, crest at (180, 60) ft), c' = 600 psf, phi' = 20 degrees,
// gamma = 120 pcf, one slip circle of centre (120, 90) ft and radius 80 ft, dry (case 1) and
// with ru = 0.25 (case 3). Published factors: simplified Bishop 2.080 and 1.766, Janbu's
// simplified method with correction 2.041 and 1.735. Written in SI units here
// (1 ft = 0.3048 m, 1 pcf = 0.157087 kN/m3, 1 psf = 0.0478803 kPa); a factor of safety does
// not depend on the units. Here the correction multiplies the converged factor of the
// simplified method, as Janbu (1973) gives it; with pore pressures the published corrected
// factor lies 1.4 % above that (the paper's slices and reading of the depth d differ), hence
// the wider margin of that row.
struct PublishedCase
{
    double ru, bishop, janbu, janbuMargin;
};

void PrintTo(const PublishedCase& c, std::ostream* os)
{
    *os << "ru " << c.ru << ", Bishop " << c.bishop << ", Janbu " << c.janbu;
}

class FredlundKrahn1977 : public ::testing::TestWithParam<PublishedCase>
{
};

TEST_P(FredlundKrahn1977, CircleOfTheExample)
{
    const double ft = 0.3048, ox = 40.0, oy = 90.0; // deck origin shift keeps values positive
    auto at = [&](double x, double y) { return std::make_pair(ox + x * ft, oy + y * ft); };
    Ground g = {at(-100, 20), at(100, 20), at(180, 60), at(400, 60)};
    std::string soil =
        soilLine(120 * 0.157087, 120 * 0.157087, 600 * 0.0478803, 20.0, GetParam().ru);
    auto [xc, yc] = at(120, 90);
    std::string circle = givenCircle(g, xc, yc, 80 * ft);
    std::string polygon = circle;
    polygon.replace(0, 6, "SURFAC");

    Records bishop = runDeck(slopeDeck(g, {soil}, circle));
    ASSERT_EQ(bishop.curves.size(), 1u) << bishop.text.substr(0, 300);
    EXPECT_NEAR(bishop.curves[0].fs(), GetParam().bishop, 0.01 * GetParam().bishop);
    Records janbu = runDeck(slopeDeck(g, {soil}, polygon));
    ASSERT_EQ(janbu.curves.size(), 1u);
    EXPECT_NEAR(janbu.curves[0].fs(), GetParam().janbu, GetParam().janbuMargin * GetParam().janbu);
}

INSTANTIATE_TEST_SUITE_P(PublishedFactors, FredlundKrahn1977,
                         ::testing::Values(PublishedCase{0.0, 2.080, 2.041, 0.01},
                                           PublishedCase{0.25, 1.766, 1.735, 0.015}),
                         [](const auto& info) {
                             // "ru0p25": ru = 0.25
                             std::string ru = std::to_string(info.param.ru).substr(0, 4);
                             ru[1] = 'p';
                             return "ru" + ru;
                         });

namespace {

// Area and centroid of the part of a polygon above (keepAbove) or below level y0.
void clippedMoments(const std::vector<std::pair<double, double>>& poly, double y0, bool keepAbove,
                    double& area, double& cx, double& cy)
{
    std::vector<std::pair<double, double>> out;
    auto in = [&](const std::pair<double, double>& p) {
        return keepAbove ? p.second >= y0 : p.second < y0;
    };
    for (std::size_t i = 0; i < poly.size(); ++i) {
        auto a = poly[i], b = poly[(i + 1) % poly.size()];
        if (in(a))
            out.push_back(a);
        if (in(a) != in(b)) {
            double t = (y0 - a.second) / (b.second - a.second);
            out.push_back({a.first + t * (b.first - a.first), y0});
        }
    }
    double a2 = 0, sx = 0, sy = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto p = out[i], q = out[(i + 1) % out.size()];
        double cr = p.first * q.second - q.first * p.second;
        a2 += cr;
        sx += (p.first + q.first) * cr;
        sy += (p.second + q.second) * cr;
    }
    area = std::fabs(a2) / 2.0;
    cx = a2 != 0 ? sx / (3.0 * a2) : 0;
    cy = a2 != 0 ? sy / (3.0 * a2) : 0;
}

} // namespace

// Two undrained clay layers under a 45-degree slope, with a horizontal seismic coefficient.
// For phi = 0 Bishop's method reduces to moment equilibrium of the whole mass about the centre:
// F = R (c1 L1 + c2 L2) / (sum W (xG - xc) + kh sum W (yc - yG)), computed here from the exact
// arc lengths in each layer and the areas and centroids of the sliding mass (Green's theorem on
// a finely drawn outline), without slices.
TEST(HandComputation, LayeredUndrainedSlopeWithSeismicCoefficient)
{
    const double xc = 63.0, yc = 108.0, r = 17.5, level = 95.0;
    const double g1 = 18.0, c1 = 30.0, g2 = 20.0, c2 = 45.0, kh = 0.1;
    Ground g = {{30.0, 90.0}, {60.0, 90.0}, {65.0, 95.0}, {70.0, 100.0}, {110.0, 100.0}};
    // Profile: soil 3 (lower clay) below the toe and the lower face, soil 2 above level 95.
    std::string d = "$Gravolux\r\nOPTIO\r\n4 0 0\r\nPROFIL\r\n\r\n5 4\r\n"
                    "30.0000 90.0000 60.0000 90.0000 3\r\n"
                    "60.0000 90.0000 65.0000 95.0000 3\r\n"
                    "65.0000 95.0000 70.0000 100.0000 2\r\n"
                    "70.0000 100.0000 110.0000 100.0000 2\r\n"
                    "65.0000 95.0000 110.0000 95.0000 3\r\n"
                    "SOIL\r\n4\r\n" +
                    bedrockLine() + "\r\n" + soilLine(g1, g1, c1, 0) + "\r\n" +
                    soilLine(g2, g2, c2, 0) + "\r\n" + waterSoilLine() + "\r\n" + "EQUAKE\r\n" +
                    f4(kh) + " 0.0000 0.0000\r\n" + givenCircle(g, xc, yc, r) + "END\r\n";
    Records rec = runDeck(d);
    ASSERT_EQ(rec.error, 0) << rec.text.substr(0, 300);
    ASSERT_EQ(rec.curves.size(), 1u);

    auto [a, b] = circleEnds(g, xc, yc, r);
    std::vector<std::pair<double, double>> mass;
    const int n = 20000;
    for (int i = 0; i <= n; ++i) { // the arc from a to b
        double x = a + (b - a) * i / n;
        mass.push_back({x, yc - std::sqrt(r * r - (x - xc) * (x - xc))});
    }
    for (int k = static_cast<int>(g.size()) - 1; k >= 0; --k) // the ground back from b to a
        if (g[k].first < b && g[k].first > a)
            mass.push_back(g[k]);
    double aUp, xUp, yUp, aLow, xLow, yLow;
    clippedMoments(mass, level, true, aUp, xUp, yUp);
    clippedMoments(mass, level, false, aLow, xLow, yLow);
    double drive = g1 * aUp * (xUp - xc) + g2 * aLow * (xLow - xc) +
                   kh * (g1 * aUp * (yc - yUp) + g2 * aLow * (yc - yLow));
    // Arc lengths: the arc runs between the angles of its ends; the part above the level lies
    // between the two crossings of y = 95 that fall inside it.
    auto angle = [&](double x) {
        return std::atan2((yc - std::sqrt(r * r - (x - xc) * (x - xc))) - yc, x - xc);
    };
    double ta = angle(a), tb = angle(b);
    double tl = -std::asin((yc - level) / r); // crossing on the right half of the circle
    double upper = std::max(0.0, tb - std::max(tl, ta));
    double lower = (tb - ta) - upper;
    double expected = r * (c1 * r * upper + c2 * r * lower) / drive;
    EXPECT_NEAR(rec.curves[0].fs(), expected, 0.01 * expected);
}

// A slope under still water: the water's weight on the ground, its thrust on the face and the
// pore pressure on the base add up to the buoyant weight (a closed hydrostatic field, whose
// pressure on the circle passes through the centre), so the safety factor equals that of the
// dry slope with the submerged unit weight gamma_sat - gamma_w.
TEST(HandComputation, SubmergedSlopeEqualsBuoyantSlope)
{
    double crest = 0.0;
    Ground g = simpleSlope(10.0, 30.0, crest);
    const double gammaSat = 20.0, gammaW = 9.81, xc = 66.0, yc = 118.0, r = 28.0;
    std::string water = "WATER\r\n1 " + f4(gammaW) +
                        " 2\r\n2\r\n20.0000 115.0000 0.0000 "
                        "0.0000\r\n200.0000 115.0000 0.0000 0.0000\r\n";
    Records wet = runDeck(
        slopeDeck(g, {soilLine(18.0, gammaSat, 8.0, 28.0)}, water + givenCircle(g, xc, yc, r)));
    double buoyant = gammaSat - gammaW;
    Records dry =
        runDeck(slopeDeck(g, {soilLine(buoyant, buoyant, 8.0, 28.0)}, givenCircle(g, xc, yc, r)));
    ASSERT_EQ(wet.curves.size(), 1u) << wet.text.substr(0, 300);
    ASSERT_EQ(dry.curves.size(), 1u);
    EXPECT_NEAR(wet.curves[0].fs(), dry.curves[0].fs(), 0.01 * dry.curves[0].fs());
}

namespace {

// Bishop's simplified method on a circle, written out independently of the program: 4000
// slices, exact ground and arc, u = ru gamma h.
double independentBishop(const Ground& g, double xc, double yc, double r, double gamma, double c,
                         double phi, double ru)
{
    auto [a, b] = circleEnds(g, xc, yc, r);
    const int n = 4000;
    double tanPhi = std::tan(phi * kPi / 180.0), drive = 0.0;
    std::vector<double> w(n), u(n), sinA(n), cosA(n), bw(n);
    for (int i = 0; i < n; ++i) {
        double x = a + (b - a) * (i + 0.5) / n;
        double yb = yc - std::sqrt(r * r - (x - xc) * (x - xc));
        double h = std::max(0.0, groundY(g, x) - yb);
        bw[i] = (b - a) / n;
        w[i] = gamma * h * bw[i];
        u[i] = ru * gamma * h;
        sinA[i] = (x - xc) / r;
        cosA[i] = std::sqrt(1.0 - sinA[i] * sinA[i]);
        drive += w[i] * sinA[i];
    }
    double f = 1.0;
    for (int it = 0; it < 200; ++it) {
        double sum = 0.0;
        for (int i = 0; i < n; ++i)
            sum += (c * bw[i] + (w[i] - u[i] * bw[i]) * tanPhi) / (cosA[i] + sinA[i] * tanPhi / f);
        double next = sum / drive;
        if (std::fabs(next - f) < 1e-10)
            break;
        f = next;
    }
    return f;
}

} // namespace

// A 2:1 slope 12 m high with a pore-pressure ratio of 0.25 on one given circle, against the
// independent computation above.
TEST(HandComputation, PorePressureRatioOnGivenCircle)
{
    double crest = 0.0;
    Ground g = simpleSlope(12.0, std::atan(0.5) * 180.0 / kPi, crest);
    const double xc = 68.0, yc = 125.0, r = 36.0;
    for (double ru : {0.0, 0.25, 0.5}) {
        Records rec =
            runDeck(slopeDeck(g, {soilLine(19, 19, 10, 25, ru)}, givenCircle(g, xc, yc, r)));
        ASSERT_EQ(rec.curves.size(), 1u) << rec.text.substr(0, 300);
        double expected = independentBishop(g, xc, yc, r, 19, 10, 25, ru);
        EXPECT_NEAR(rec.curves[0].fs(), expected, 0.01 * expected) << "ru " << ru;
    }
}

// A long planar slip parallel to a 20-degree slope (1500 m, so that its two ends weigh
// little): the infinite-slope solution
// F = [c'/cos b + gamma z (cos b - ru / cos b) tan phi'] / (gamma z sin b) holds for every
// slice, and Janbu's simplified method returns it times his correction factor
// f0 = 1 + b1 (d/L - 1.4 (d/L)^2) (Janbu, N. 1973, "Slope stability computations", in
// Embankment-Dam Engineering, Casagrande volume, Wiley, 47-86; b1 = 0.50 for c-phi soils).
TEST(HandComputation, InfiniteSlopeWithPorePressureRatioByJanbu)
{
    const double beta = 20.0 * kPi / 180.0, z = 3.0, gamma = 20.0, c = 5.0, phi = 30.0;
    const double x0 = 50.0, length = 1500.0, t = std::tan(beta);
    Ground g = {{20.0, 90.0},
                {x0, 90.0},
                {x0 + length + 20.0, 90.0 + (length + 20.0) * t},
                {x0 + length + 60.0, 90.0 + (length + 20.0) * t}};
    auto ground = [&](double x) { return 90.0 + (x - x0) * t; };
    // Entry and exit at 45 degrees, the rest parallel to the ground at vertical depth z.
    double xa = x0 + 10.0, xb = xa + length;
    double dz = z / (1.0 + t); // horizontal run of a 45-degree drop of z below a rising ground
    std::vector<std::pair<double, double>> pts = {
        {xa, ground(xa)}, {xa + dz, ground(xa + dz) - z}, {xb - dz, ground(xb - dz) - z}};
    double rise = z / (1.0 - t);
    pts.push_back({xb - dz + rise, ground(xb - dz + rise)});
    for (double ru : {0.0, 0.3}) {
        std::string s = "SURFAC\r\n" + std::to_string(pts.size()) + "\r\n";
        for (auto& p : pts)
            s += f4(p.first) + " " + f4(p.second) + "\r\n";
        s += "EXECUT\r\n";
        Records rec = runDeck(slopeDeck(g, {soilLine(gamma, gamma, c, phi, ru)}, s));
        ASSERT_EQ(rec.curves.size(), 1u) << rec.text.substr(0, 300);
        double tp = std::tan(phi * kPi / 180.0);
        double fInf =
            (c / std::cos(beta) + gamma * z * (std::cos(beta) - ru / std::cos(beta)) * tp) /
            (gamma * z * std::sin(beta));
        double chord = std::hypot(pts.back().first - pts.front().first,
                                  pts.back().second - pts.front().second);
        double ratio = z * std::cos(beta) / chord;
        double f0 = 1.0 + 0.5 * (ratio - 1.4 * ratio * ratio);
        EXPECT_NEAR(rec.curves[0].fs(), fInf * f0, 0.01 * fInf) << "ru " << ru;
    }
}

namespace {

// The document's critical-acceleration search over the searched minima: doubling kh from 0.1
// until the minimum falls to 1, then bisection until 0.999 < F < 1.004 or a relative bracket
// below 0.001. Returns the kh it ends at, -1 when doubling never brings the minimum to 1.
double criticalAcceleration(const std::function<double(double)>& minFs)
{
    double lo = 0.0, hi = 0.1, fs = minFs(hi);
    for (int i = 0; i < 20 && fs > 1.0; ++i) {
        lo = hi;
        hi *= 2.0;
        fs = minFs(hi);
    }
    if (fs > 1.0)
        return -1.0;
    for (int i = 0; i < 20; ++i) {
        double mid = 0.5 * (lo + hi);
        fs = minFs(mid);
        if (fs > 0.999 && fs < 1.004)
            return mid;
        (fs < 1.0 ? hi : lo) = mid;
        if ((hi - lo) / (hi + lo) < 0.001)
            break;
    }
    return lo;
}

} // namespace

// The searched minimum falls as the horizontal seismic coefficient grows, and the document's
// critical-acceleration search (doubling from 0.1, then bisection until 0.999 < F < 1.004 or
// a relative bracket below 0.001) run over the program's answers ends at F = 1.
TEST(PseudoStatic, CriticalAccelerationSearchConverges)
{
    double crest = 0.0;
    Ground g = simpleSlope(10.0, 30.0, crest);
    auto minFs = [&](double kh) {
        std::string quake =
            kh > 0 ? "EQUAKE\r\n" + f4(kh) + " " + f4(0.5 * kh) + " 0.0000\r\n" : "";
        Records r =
            runDeck(slopeDeck(g, {soilLine(19, 20, 12, 28)},
                              quake + circleSearch(50.0, 60.0, crest + 0.5, crest + 25, 200)));
        return r.minFs();
    };
    double previous = minFs(0.0);
    ASSERT_GT(previous, 1.0);
    for (double kh : {0.05, 0.1, 0.2, 0.3}) {
        double fs = minFs(kh);
        EXPECT_LT(fs, previous) << "kh " << kh;
        previous = fs;
    }
    double kc = criticalAcceleration(minFs);
    ASSERT_GE(kc, 0.0) << "no acceleration brings the minimum to 1";
    EXPECT_NEAR(minFs(kc), 1.0, 0.01);
    EXPECT_GT(kc, 0.0);
}

namespace {

// Circles from the toe region (x 20 to 31) to the top behind the crest (x 48 to 75), twelve
// starting points of 200 trials each.
std::string acadsSearch()
{
    return "CIRCLE\r\n0\r\n12 200\r\n20.0000 31.0000 48.0000 75.0000\r\n"
           "0.0000 0.5000 0.0000 0.0000\r\n";
}

std::string quake(double kh)
{
    return kh > 0.0 ? "EQUAKE\r\n" + f4(kh) + " 0.0000 0.0000\r\n" : "";
}

struct AcadsCase
{
    const char* name;
    double kh;
    double bishop;     // published minimum by simplified Bishop
    const char* about; // the published values
};

std::ostream& operator<<(std::ostream& out, const AcadsCase& c)
{
    return out << c.name;
}

class AcadsReferee : public ::testing::TestWithParam<AcadsCase>
{
};

} // namespace

// ACADS referee problems 1(c) and 1(d) (Donald, I.B. and Giam, P. 1989, "ACADS soil slope
// stability programs review", Association for Computer Aided Design, Melbourne): a
// three-layer slope where the middle soil pinches out, dry (c) and with kh = 0.15 (d). The
// searched Bishop minimum lies within 1 % of the published Bishop minimum.
TEST_P(AcadsReferee, SearchedBishopMinimum)
{
    const auto& c = GetParam();
    Records r = runDeck(acadsDeck(quake(c.kh) + acadsSearch()));
    ASSERT_EQ(r.error, 0) << r.text.substr(0, 300);
    EXPECT_NEAR(r.minFs(), c.bishop, 0.01 * c.bishop) << c.about;
}

INSTANTIATE_TEST_SUITE_P(
    PublishedFactors, AcadsReferee,
    ::testing::Values(AcadsCase{"Problem1cDry", 0.0, 1.405,
                                "referee 1.39, published Bishop minimum 1.405 (another code 1.414)"},
                      AcadsCase{"Problem1dSeismic", 0.15, 1.016,
                                "referee 1.00, published Bishop minimum 1.016 (another code 1.02)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The document's critical-acceleration search (doubling from 0.1, then bisection until
// 0.999 < F < 1.004 or a relative bracket below 0.001) on the slope of 1(d) ends where the
// searched Bishop minimum is 1; problem 1(d) puts that a little above kh = 0.15 (F = 1.016).
TEST(PseudoStatic, CriticalAccelerationOfAcadsSlope)
{
    auto minFs = [](double kh) { return runDeck(acadsDeck(quake(kh) + acadsSearch())).minFs(); };
    double kc = criticalAcceleration(minFs);
    ASSERT_GE(kc, 0.0) << "no acceleration brings the minimum to 1";
    EXPECT_NEAR(minFs(kc), 1.0, 0.01);
    EXPECT_GT(kc, 0.15);
    EXPECT_LT(kc, 0.18);
}

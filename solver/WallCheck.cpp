#include "WallCheck.h"

#include "BearingCapacity.h"
#include "EarthThrust.h"

#include <algorithm>
#include <cmath>

namespace solver {
namespace {

constexpr double kRad = 3.14159265358979323846 / 180.0;
constexpr double kTiny = 1e-9;
constexpr double kProbe = 0.05; // m beside a line, to find the soil on its other side

// A safety factor: resisting over acting, 999 when nothing acts.
double factorOf(double resisting, double acting)
{
    if (!(acting > kTiny))
        return WallCheck::kLargestFactor;
    return std::clamp(resisting / acting, 0.0, WallCheck::kLargestFactor);
}

} // namespace

bool WallCheck::baseSoil(const WallShape& wall, DeckSoil& soil) const
{
    Column c;
    double x = 0.5 * (wall.toe.x + wall.heel.x);
    double y = 0.5 * (wall.toe.y + wall.heel.y) - kProbe;
    if (!m_Section.columnAt(x, y, c) || !m_Section.soil(c.baseSoil))
        return false;
    soil = *m_Section.soil(c.baseSoil);
    return true;
}

double WallCheck::backfillSlope(const Point& top, double height) const
{
    double g1 = 0.0, g2 = 0.0;
    double reach = std::max(height, 0.1);
    if (!m_Section.groundAt(top.x + kProbe, g1) || !m_Section.groundAt(top.x + reach, g2))
        return 0.0;
    return std::atan((g2 - g1) / (reach - kProbe)) / kRad;
}

// Vertical surcharge on the ground behind the back, spread over the width of the wedge.
double WallCheck::surcharge(double x0, double width) const
{
    if (!(width > kTiny))
        return 0.0;
    double total = 0.0;
    for (const auto& load : m_Deck.loads) {
        double overlap = std::min(load.x2, x0 + width) - std::max(load.x1, x0);
        if (overlap > 0.0)
            total += load.intensity * std::cos(load.slope * kRad) * overlap;
    }
    return std::max(0.0, total / width);
}

WallCheck::Thrust WallCheck::thrust(const WallShape& wall, const WallInput& input) const
{
    Thrust t;
    const Point& top = wall.top();
    double h = top.y - wall.heel.y;
    Column c;
    Point mid{0.5 * (wall.heel.x + top.x), 0.5 * (wall.heel.y + top.y)};
    const DeckSoil* soil = nullptr;
    if (m_Section.columnAt(mid.x + kProbe, mid.y, c))
        soil = m_Section.soil(c.baseSoil);
    if (!soil || !(h > 0.0))
        return t;
    t.friction = soil->friction;
    ThrustGeometry g;
    g.phi = soil->friction;
    g.delta = std::clamp(input.wallFriction, 0.0, soil->friction);
    g.theta = -input.backAngle;
    g.beta = std::clamp(backfillSlope(top, h), -soil->friction, soil->friction);
    g.kh = m_Deck.quake.kh;
    g.kv = m_Deck.quake.kv;
    double k = EarthThrust::coefficient(g);
    double down = std::max(0.0, 1.0 - g.kv);
    double fromSoil = 0.5 * soil->dryWeight * h * h * down * k;
    double fromLoad = surcharge(top.x, h) * h * down * k;
    t.force = fromSoil + fromLoad;
    // The soil's share acts at a third of the height, the surcharge's at half of it.
    double lever = t.force > kTiny ? (fromSoil * h / 3.0 + fromLoad * h / 2.0) / t.force : h / 3;
    double s = lever / h;
    t.at = {wall.heel.x + s * (top.x - wall.heel.x), wall.heel.y + s * h};
    double slope = (g.delta + g.theta) * kRad; // below the horizontal, toward the wall
    t.horizontal = t.force * std::cos(slope);
    t.vertical = t.force * std::sin(slope);
    return t;
}

void WallCheck::base(const WallShape& wall, const WallInput& input, WallResult& r) const
{
    double b = wall.baseLength();
    double ca = (wall.heel.x - wall.toe.x) / b, sa = (wall.heel.y - wall.toe.y) / b;
    double normal = r.vertical * ca - r.horizontal * sa;
    r.driving = r.horizontal * ca + r.vertical * sa;
    r.resisting =
        std::max(0.0, normal) * std::tan(input.baseFriction * kRad) + input.baseAdhesion * b;
    r.slidingFs = factorOf(r.resisting, r.driving);
    // Resultant on the base: its distance from the toe, from the moments about the toe.
    double fromToe = r.vertical > kTiny ? (r.stabilising - r.overturning) / r.vertical : 0.0;
    r.eccentricity = 0.5 * b - fromToe;
    r.effectiveWidth = std::max(0.0, b - 2.0 * std::fabs(r.eccentricity));
    double e = std::fabs(r.eccentricity);
    if (r.effectiveWidth > kTiny) {
        r.basePressure = r.vertical / r.effectiveWidth;
        r.maxStress = e <= b / 6.0 ? r.vertical / b * (1.0 + 6.0 * e / b)
                                   : 4.0 * r.vertical / (3.0 * r.effectiveWidth);
    } else {
        r.basePressure = r.maxStress = 1e9; // the resultant leaves the base
    }
}

void WallCheck::bearing(const WallShape& wall, const WallInput& input, WallResult& r) const
{
    if (input.bearingMode == 1) {
        r.bearingCapacity = input.givenPressure;
    } else if (input.bearingMode == 2) {
        const Section& ground = input.foundation ? *input.foundation : m_Section;
        Column below, beside;
        double xm = 0.5 * (wall.toe.x + wall.heel.x), ym = 0.5 * (wall.toe.y + wall.heel.y);
        if (!ground.columnAt(xm, ym - kProbe, below) || !ground.soil(below.baseSoil))
            return;
        const DeckSoil& soil = *ground.soil(below.baseSoil);
        BearingInput in;
        in.cohesion = soil.cohesion;
        in.friction = soil.friction;
        bool wet = ground.waterTable(xm) > ym;
        in.gamma = wet ? std::max(0.0, soil.wetWeight - ground.waterWeight()) : soil.dryWeight;
        if (ground.columnAt(wall.toe.x - kProbe, wall.toe.y, beside))
            in.overburden = beside.weight;
        in.width = r.effectiveWidth;
        in.inclination = r.vertical > kTiny ? std::atan(r.horizontal / r.vertical) / kRad : 90;
        r.bearingCapacity = BearingCapacity::ultimate(in);
    } else {
        return;
    }
    r.bearingFs = factorOf(r.bearingCapacity, r.basePressure);
}

WallResult WallCheck::run(const WallShape& wall, const WallInput& input) const
{
    WallResult r;
    BodyWeight body = WallBody::weigh(m_Section, wall);
    Thrust t = thrust(wall, input);
    double kh = m_Deck.quake.kh, kv = m_Deck.quake.kv;
    double down = 1.0 - kv;
    r.weight = body.weight;
    r.thrust = t.force;
    r.vertical = body.weight * down + t.vertical;
    r.horizontal = t.horizontal + kh * body.weight;
    r.stabilising = body.weight * down * (body.x - wall.toe.x) + t.vertical * (t.at.x - wall.toe.x);
    r.overturning = t.horizontal * (t.at.y - wall.toe.y) + kh * body.weight * (body.y - wall.toe.y);
    r.overturningFs = factorOf(r.stabilising, r.overturning);
    base(wall, input, r);
    bearing(wall, input, r);
    double rise = (45.0 + 0.5 * t.friction) * kRad;
    double h = wall.top().y - wall.heel.y;
    r.wedge = {wall.heel.x + h / std::tan(rise), wall.top().y};
    return r;
}

} // namespace solver

#include "Section.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace solver {
namespace {

constexpr double kTiny = 1e-9;
constexpr double kNoLevel = -1e30;

// A water line level at x, extended horizontally beyond its ends.
double interpolate(const std::vector<WaterPoint>& points, double x, double WaterPoint::*field,
                   bool& present)
{
    present = true;
    if (points.size() == 1 || x <= points.front().x) {
        present = points.front().*field != 0.0 || field != &WaterPoint::lower;
        return points.front().*field;
    }
    if (x >= points.back().x) {
        present = points.back().*field != 0.0 || field != &WaterPoint::lower;
        return points.back().*field;
    }
    auto it = std::upper_bound(points.begin(), points.end(), x,
                               [](double v, const WaterPoint& p) { return v < p.x; });
    const WaterPoint& b = *it;
    const WaterPoint& a = *(it - 1);
    double dx = b.x - a.x;
    double t = dx > kTiny ? (x - a.x) / dx : 0.0;
    if (field == &WaterPoint::lower)
        present = a.lower != 0.0 && b.lower != 0.0;
    return a.*field + t * (b.*field - a.*field);
}

} // namespace

Section::Section(const DeckSection& deck)
    : m_Soils(deck.soils), m_Water(deck.water), m_Limits(deck.limits),
      m_WaterWeight(deck.waterWeight)
{
    buildStrips(deck);
}

void Section::buildStrips(const DeckSection& deck)
{
    std::vector<double> xs;
    double bottom = std::numeric_limits<double>::max();
    for (const auto& s : deck.segments) {
        bottom = std::min({bottom, s.y1, s.y2});
        if (s.x2 - s.x1 > kTiny) {
            xs.push_back(s.x1);
            xs.push_back(s.x2);
        }
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end(),
                         [](double a, double b) { return std::fabs(a - b) < 1e-7; }),
             xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        Strip strip{xs[i], xs[i + 1], {}};
        double mid = 0.5 * (strip.x1 + strip.x2);
        for (const auto& s : deck.segments) {
            double dx = s.x2 - s.x1;
            if (dx <= kTiny || s.x1 > strip.x1 + 1e-7 || s.x2 < strip.x2 - 1e-7)
                continue;
            double b = (s.y2 - s.y1) / dx;
            strip.lines.push_back({s.y1 - b * s.x1, b, s.soil});
        }
        if (strip.lines.empty())
            continue;
        std::sort(strip.lines.begin(), strip.lines.end(),
                  [mid](const Line& p, const Line& q) { return p.at(mid) > q.at(mid); });
        m_Strips.push_back(std::move(strip));
    }
    if (!m_Strips.empty()) {
        m_MinX = m_Strips.front().x1;
        m_MaxX = m_Strips.back().x2;
        m_Bottom = bottom - 80.0; // the deck origin lies 80 m below the section
    }
}

const Section::Strip* Section::stripAt(double x) const
{
    if (m_Strips.empty() || x < m_MinX - 1e-9 || x > m_MaxX + 1e-9)
        return nullptr;
    auto it = std::upper_bound(m_Strips.begin(), m_Strips.end(), x,
                               [](double v, const Strip& s) { return v < s.x2; });
    if (it == m_Strips.end())
        it = m_Strips.end() - 1;
    if (x < it->x1 - 1e-9)
        return nullptr; // a gap between two parts of the section
    return &*it;
}

bool Section::groundAt(double x, double& y) const
{
    const Strip* strip = stripAt(x);
    if (!strip)
        return false;
    y = strip->lines.front().at(x);
    // On a vertical face the lower of the two grounds meeting there is the ground.
    if (std::fabs(x - strip->x1) < 1e-9 && strip != &m_Strips.front() &&
        std::fabs((strip - 1)->x2 - x) < 1e-9)
        y = std::min(y, (strip - 1)->lines.front().at(x));
    return true;
}

double Section::layerWeight(const DeckSoil* soil, double top, double bottom, double table,
                            double& moment) const
{
    if (!soil || top <= bottom)
        return 0.0;
    double weight = 0.0;
    auto add = [&](double hi, double lo, double gamma) {
        if (hi <= lo)
            return;
        double w = gamma * (hi - lo);
        weight += w;
        moment += w * 0.5 * (hi + lo);
    };
    double split = std::clamp(table, bottom, top);
    add(top, split, soil->dryWeight);
    add(split, bottom, soil->wetWeight);
    return weight;
}

bool Section::columnAt(double x, double y, Column& column) const
{
    const Strip* strip = stripAt(x);
    if (!strip)
        return false;
    const auto& lines = strip->lines;
    column = Column();
    column.ground = lines.front().at(x);
    double table = m_Water.empty() ? kNoLevel : waterTable(x);
    double moment = 0.0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        double top = lines[k].at(x);
        double bottom = k + 1 < lines.size() ? lines[k + 1].at(x) : -1e30;
        if (top <= y)
            break;
        const DeckSoil* s = soil(lines[k].soil);
        column.weight += layerWeight(s, top, std::max(bottom, y), table, moment);
        if (bottom < y)
            column.baseSoil = lines[k].soil;
    }
    column.centroid = column.weight > kTiny ? moment / column.weight : 0.5 * (column.ground + y);
    return true;
}

double Section::waterTable(double x) const
{
    double level = kNoLevel;
    for (const auto& line : m_Water) {
        if (line.points.empty())
            continue;
        bool present = false;
        level = std::max(level, interpolate(line.points, x, &WaterPoint::y, present));
    }
    return level;
}

double Section::porePressure(double x, double y) const
{
    for (const auto& line : m_Water) {
        if (line.points.empty())
            continue;
        bool present = false;
        double top = interpolate(line.points, x, &WaterPoint::y, present);
        if (y > top)
            continue;
        bool limited = false;
        double lower = interpolate(line.points, x, &WaterPoint::lower, limited);
        if (limited && y < lower)
            continue;
        double extra = interpolate(line.points, x, &WaterPoint::pressure, present);
        return m_WaterWeight * (top - y) + extra;
    }
    return 0.0;
}

bool Section::belowLimit(double x, double y) const
{
    for (const auto& limit : m_Limits) {
        double dx = limit.x2 - limit.x1;
        if (dx <= kTiny || x < limit.x1 || x > limit.x2)
            continue;
        double ly = limit.y1 + (limit.y2 - limit.y1) * (x - limit.x1) / dx;
        if (y < ly)
            return true;
    }
    return false;
}

const DeckSoil* Section::soil(int number) const
{
    if (number < 1 || number > static_cast<int>(m_Soils.size()))
        return nullptr;
    return &m_Soils[static_cast<std::size_t>(number - 1)];
}

} // namespace solver

/*
 * Searches circular slip surfaces that pass below a wall's whole base. Each entry point on the
 * ground in front of the toe is tried against a grid of exit points on the ground behind the
 * wall's top and a range of sags. The best arc for each entry point is printed, and the id of the
 * best one overall is returned. The search runs on a copy of the section that drops the limit
 * lines lying along the wall's back.
 */
#include "WallGlobalSearch.h"

#include "NumberText.h"
#include "Section.h"
#include "SlipSurface.h"
#include "SolverRun.h"
#include "SurfaceEvaluator.h"

#include <algorithm>
#include <cmath>

namespace solver {
namespace {

constexpr double kClearance = 0.01; // m the circle stays below the base
constexpr double kOnBack = 0.003;   // m: a limit end this close to the back lies along it

double segmentDistance(const Point& p, const Point& a, const Point& b)
{
    double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // The foot of the perpendicular is clamped to the segment; a zero-length segment measures from
    // a.
    double t =
        len2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The circle below the chord a-b whose greatest depth below it is sag; false when it does not
// fit the lower half of its circle.
bool circleBelow(const Point& a, const Point& b, double sag, SlipSurface& out)
{
    double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    if (!(len > 1e-6) || !(sag > 0.0))
        return false;
    // This is the radius from the half-chord c and the sag s, r = (c² + s²) / 2s; for example a
    // chord of 4 with a sag of 1 gives r = (4 + 1) / 2 = 2.5.
    double r = (0.25 * len * len + sag * sag) / (2.0 * sag);
    // The centre lies r − sag from the midpoint along the normal (−dy, dx)/len, which points up
    // when a lies left of b.
    double xc = 0.5 * (a.x + b.x) - dy / len * (r - sag);
    double yc = 0.5 * (a.y + b.y) + dx / len * (r - sag);
    // Both ends must lie at or below the centre, so the arc stays in the circle's lower half.
    if (a.y > yc || b.y > yc)
        return false;
    out = SlipSurface::arc(xc, yc, r, a.x, b.x, SolverRun::kSlices);
    return true;
}

} // namespace

bool WallGlobalSearch::nearBack(const Point& p) const
{
    const auto& back = m_Wall.back;
    for (std::size_t k = 0; k + 1 < back.size(); ++k)
        if (segmentDistance(p, back[k], back[k + 1]) < kOnBack)
            return true;
    return false;
}

DeckSection WallGlobalSearch::sectionBelow() const
{
    DeckSection s = m_Deck.section;
    std::erase_if(s.limits, [this](const Limit& l) {
        // A limit is dropped only when both of its ends lie within kOnBack of the back line.
        return nearBack({l.x1, l.y1}) && nearBack({l.x2, l.y2});
    });
    return s;
}

int WallGlobalSearch::run(RecordWriter& out, int firstId)
{
    Section section(sectionBelow());
    SurfaceEvaluator evaluator(section, m_Deck, SolverRun::kSlices);
    double height = std::max(m_Wall.top().y - m_Wall.toe.y, 1.0);
    // The deck's box counts: trial circles per entry point and entry points.
    const BlockBoxes* second = WallBody::boxes(m_Deck, true);
    const BlockBoxes* first = WallBody::boxes(m_Deck, false);
    int trials = second ? second->count : 100;
    // With the default counts of 100 and 50, this gives 10 exit points × 10 sags for each of 10
    // entry points.
    int side = NumberText::clampToInt(std::sqrt(std::max(trials, 1)), 3, 20);
    int entries = NumberText::clampToInt((first ? first->count : 50) / 5.0, 3, 10);
    double baseLow = std::min(m_Wall.toe.y, m_Wall.heel.y) - kClearance;
    int id = firstId, best = 0;
    double bestFs = 1e30;
    for (int i = 0; i < entries; ++i) {
        // Entry points sit at the midpoints of equal steps over 1.5 heights in front of the toe.
        double xa = m_Wall.toe.x - 1.5 * height * (i + 0.5) / entries;
        double ya = 0.0;
        if (!section.groundAt(xa, ya))
            continue;
        SlipSurface keep;
        SurfaceResult keepResult;
        keepResult.factors[0] = 1e30;
        for (int j = 0; j < side; ++j) {
            double xb = m_Wall.top().x + 2.5 * height * (j + 0.5) / side;
            double yb = 0.0;
            if (!section.groundAt(xb, yb))
                continue;
            for (int k = 0; k < side; ++k) {
                // The sag runs from 5% to 45% of the chord length.
                double sag = (0.05 + 0.4 * (k + 0.5) / side) * std::hypot(xb - xa, yb - ya);
                SlipSurface arc;
                SurfaceResult result;
                // The arc must pass kClearance below the lower base corner at both the toe and the
                // heel.
                if (!circleBelow({xa, ya}, {xb, yb}, sag, arc) || arc.yAt(m_Wall.toe.x) > baseLow ||
                    arc.yAt(m_Wall.heel.x) > baseLow || !evaluator.evaluate(arc, result) ||
                    result.ranking() >= keepResult.ranking())
                    continue;
                keep = arc;
                keepResult = result;
            }
        }
        out.progress(i + 1);
        // An entry point with no admissible arc prints nothing and takes no id.
        if (keepResult.ranking() >= 1e29)
            continue;
        out.curve(keep, keepResult);
        if (keepResult.ranking() < bestFs) {
            bestFs = keepResult.ranking();
            best = id;
        }
        ++id;
    }
    return best;
}

} // namespace solver

#include "SolverRun.h"

#include "DeckReader.h"
#include "Section.h"
#include "Settlement.h"
#include "SlopeSearch.h"
#include "SurfaceEvaluator.h"
#include "WallRun.h"
#include "WorkerPool.h"

#include <cmath>
#include <memory>

namespace solver {
namespace {

// Least-squares circle through the points (algebraic fit); false when they are collinear.
bool fitCircle(const std::vector<Point>& pts, double& xc, double& yc, double& r)
{
    if (pts.size() < 3)
        return false;
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0, sz = 0, sxz = 0, syz = 0;
    double ox = pts.front().x, oy = pts.front().y; // shift for conditioning
    for (const auto& p : pts) {
        double x = p.x - ox, y = p.y - oy, z = x * x + y * y;
        sx += x, sy += y, sxx += x * x, syy += y * y, sxy += x * y;
        sz += z, sxz += x * z, syz += y * z;
    }
    double n = static_cast<double>(pts.size());
    // Normal equations of x^2 + y^2 + D x + E y + F = 0.
    double a[3][4] = {{sxx, sxy, sx, -sxz}, {sxy, syy, sy, -syz}, {sx, sy, n, -sz}};
    for (int c = 0; c < 3; ++c) {
        int pivot = c;
        for (int k = c + 1; k < 3; ++k)
            if (std::fabs(a[k][c]) > std::fabs(a[pivot][c]))
                pivot = k;
        if (std::fabs(a[pivot][c]) < 1e-12)
            return false;
        for (int j = 0; j < 4; ++j)
            std::swap(a[c][j], a[pivot][j]);
        for (int k = 0; k < 3; ++k) {
            if (k == c)
                continue;
            double f = a[k][c] / a[c][c];
            for (int j = c; j < 4; ++j)
                a[k][j] -= f * a[c][j];
        }
    }
    double d = a[0][3] / a[0][0], e = a[1][3] / a[1][1], f = a[2][3] / a[2][2];
    double r2 = 0.25 * (d * d + e * e) - f;
    if (!(r2 > 0.0) || !std::isfinite(r2))
        return false;
    xc = ox - 0.5 * d;
    yc = oy - 0.5 * e;
    r = std::sqrt(r2);
    return true;
}

bool givenSurface(const GivenSurface& given, bool circular, SlipSurface& surface)
{
    const auto& pts = given.points;
    if (pts.size() < 2)
        return false;
    for (std::size_t i = 1; i < pts.size(); ++i)
        if (pts[i].x <= pts[i - 1].x)
            return false;
    double xc = 0, yc = 0, r = 0;
    if (circular && fitCircle(pts, xc, yc, r) && pts.front().y <= yc && pts.back().y <= yc) {
        surface = SlipSurface::arc(xc, yc, r, pts.front().x, pts.back().x, SolverRun::kSlices);
        return true;
    }
    surface = SlipSurface::polyline(pts);
    return true;
}

} // namespace

int SolverRun::refuse(int line, const std::string& message)
{
    m_Out.error(kDeckUnreadable, "deck line " + std::to_string(line) + ": " + message);
    return 1;
}

int SolverRun::run(std::string_view deckText)
{
    DeckResult read = DeckReader::read(deckText);
    if (!read.ok) {
        m_Out.error(kDeckUnreadable,
                    "deck line " + std::to_string(read.line) + ": " + read.message);
        return 1;
    }
    if (read.deck.kindCode == 4)
        return stability(read.deck);
    if (read.deck.kindCode == 5)
        return settlement(read.deck);
    WallRun walls(m_Out);
    if (read.deck.kindCode == 1 || read.deck.kindCode == 7)
        return walls.check(read.deck);
    if (read.deck.kindCode == 2)
        return walls.sliding(read.deck);
    if (read.deck.kindCode == 8)
        return walls.courses(read.deck);
    m_Out.error(kNotComputed, "deck kind " + std::to_string(read.deck.kindCode) +
                                  " is not computed by this program");
    return 1;
}

int SolverRun::stability(const Deck& deck)
{
    Section section(deck.section);
    if (section.empty() || (deck.searches.empty() && deck.surfaces.empty())) {
        m_Out.error(kNotComputed, "no section or no surface to compute");
        return 1;
    }
    SurfaceEvaluator evaluator(section, deck, kSlices);
    SurfaceResult critical;
    double best = 1e30;
    int admissible = 0, done = 0;
    auto visit = [&](const SlipSurface& surface, const SurfaceResult& result,
                     const std::string& record) {
        ++admissible;
        if (record.empty())
            m_Out.curve(surface, result);
        else
            m_Out.text(record);
        if (result.ranking() < best) {
            best = result.ranking();
            critical = result;
        }
    };
    auto progress = [&](int n) { m_Out.progress(n); };
    SlopeSearch search(section, evaluator, kSlices);
    std::unique_ptr<WorkerPool> pool;
    if (m_Workers > 1 && !deck.searches.empty()) {
        pool = std::make_unique<WorkerPool>(m_Workers);
        search.spread(pool.get(), deck, &RecordWriter::formatCurve);
    }
    for (const auto& window : deck.searches)
        search.run(window, visit, progress, done);
    for (const auto& given : deck.surfaces) {
        SlipSurface surface;
        SurfaceResult result;
        bool circular = given.circular || deck.surfaceShape == 1;
        if (givenSurface(given, circular, surface) && evaluator.evaluate(surface, result))
            visit(surface, result, {});
        m_Out.progress(++done);
    }
    if (admissible == 0) {
        m_Out.error(kNoSurface, "no admissible slip surface");
        return 1;
    }
    if (!deck.reinforcements.empty())
        m_Out.layerLoads(critical, deck.displacementCode);
    return 0;
}

int SolverRun::settlement(const Deck& deck)
{
    Section section(deck.section);
    Settlement model(section, deck);
    double value = 0.0;
    if (deck.options.empty() || !model.compute(deck.options.front(), value)) {
        m_Out.error(kNotComputed, "the settlement abscissa lies outside the section");
        return 1;
    }
    m_Out.settlement(value);
    return 0;
}

} // namespace solver

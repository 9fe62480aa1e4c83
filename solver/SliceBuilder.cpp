#include "SliceBuilder.h"
#include "Angles.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace solver {

namespace {

// Sorts a few values in increasing order as std::sort does them (it inserts up to 16 one by
// one); more, by std::sort.
[[gnu::always_inline]] inline void sortFew(double* first, std::size_t count)
{
    if (count > 16) {
        std::sort(first, first + count);
        return;
    }
    for (std::size_t i = 1; i < count; ++i) {
        const double v = first[i];
        std::size_t j = i;
        for (; j > 0 && v < first[j - 1]; --j)
            first[j] = first[j - 1];
        first[j] = v;
    }
}

} // namespace

SliceBuilder::SliceBuilder(const Section& section, const std::vector<Surcharge>& loads)
    : m_Section(section), m_Loads(loads),
      m_CircleRoom(section.crossingRoom() + section.breakRoom() + 2 * loads.size())
{
    m_Extra.resize(m_CircleRoom + 1); // and the end mark of a circle's crossings
}

void SliceBuilder::boundaries(const SlipSurface& surface, int divisions)
{
    // Equal widths, and an edge wherever the ground, a boundary, the water or a load changes
    // its course above or along the base, so that every slice sees straight lines only.
    const auto& pts = surface.points();
    const double xa = pts.front().x, xb = pts.back().x;
    const int n = std::max(divisions, 1);
    m_Rising = false;
    // The breaks, crossings and loads written into storage that holds as many as there can be.
    std::size_t count = 0;
    bool sorted = false;
    if (surface.circular()) {
        // Without loads the breaks, which are sorted, are merged with the few crossings
        // sorted, a crossing first on a tie: the order of sorting them all together. The
        // crossings are written behind room for the breaks, where the merge ends.
        const double *first = nullptr, *last = nullptr;
        m_Section.breaksBetween(xa, xb, first, last);
        const std::size_t breaks = static_cast<std::size_t>(last - first);
        double* const crossings = m_Extra.data() + breaks;
        const std::size_t found = m_Section.circleCrossings(
            surface.centreX(), surface.centreY(), surface.radius(), xa, xb, crossings);
        if (m_Loads.empty()) {
            sortFew(crossings, found);
            // An infinite crossing after the last lets every break left pass.
            crossings[found] = std::numeric_limits<double>::infinity();
            double* out = m_Extra.data();
            const double* c = crossings;
            while (first != last)
                *out++ = *first < *c ? *first++ : *c++;
            m_ExtraCount = found + breaks; // the crossings left are in place
            sorted = true;
        } else {
            count = found;
            if (breaks != 0) // to the front, the breaks and loads after them
                std::copy(crossings, crossings + found, m_Extra.data());
        }
    } else {
        const std::size_t room = m_CircleRoom + pts.size() * (1 + m_Section.crossingRoom());
        if (m_Extra.size() < room)
            m_Extra.resize(room);
        for (std::size_t i = 1; i + 1 < pts.size(); ++i)
            m_Extra[count++] = pts[i].x;
        count += m_Section.polylineCrossings(pts, m_Extra.data() + count);
    }
    double* const extra = m_Extra.data();
    if (!sorted) {
        count += m_Section.breaks(xa, xb, extra + count);
        for (const auto& load : m_Loads)
            for (double x : {load.x1, load.x2})
                if (x > xa && x < xb)
                    extra[count++] = x;
        sortFew(extra, count);
        m_ExtraCount = count;
    }
    count = m_ExtraCount;
    // An arc cut into the same parts has its points at the equal edges, with their levels, and
    // its breaks lie strictly between its ends. Where its parts are wider than 2 microns (and
    // the abscissas below 1e6 m, so that their rounding stays below a nanometre) no two equal
    // edges can be joined, and only an edge next to a break needs the test.
    const double part = (xb - xa) / n;
    if (count != 0 && surface.evenlyCut(n) && part >= 2e-6 &&
        std::fabs(xa) + std::fabs(xb) <= 1e6) {
        mergeIntoArc(surface, part);
        m_Rising = m_Section.spans(xa, xb);
        return;
    }
    // The equal edges are sorted already: merge the breaks in.
    auto& xs = m_Xs;
    xs.resize(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i)
        xs[static_cast<std::size_t>(i)] = xa + (xb - xa) * i / n;
    if (count != 0) {
        m_Merged.resize(xs.size() + count);
        std::merge(xs.begin(), xs.end(), extra, extra + count, m_Merged.begin());
        xs.swap(m_Merged);
        // Edges closer than a micron are one edge; the ends stay where they are.
        std::size_t kept = 1;
        for (std::size_t i = 1; i < xs.size(); ++i) {
            if (xs[i] - xs[kept - 1] < 1e-6) {
                if (i + 1 == xs.size())
                    xs[kept - 1] = xs[i];
                continue;
            }
            xs[kept++] = xs[i];
        }
        xs.resize(kept);
    }
    if (m_Edges.size() < xs.size())
        m_Edges.resize(xs.size());
    m_EdgeCount = xs.size();
    for (std::size_t i = 0; i < xs.size(); ++i)
        m_Edges[i] = {xs[i], surface.yAt(xs[i])};
}

void SliceBuilder::mergeIntoArc(const SlipSurface& surface, double part)
{
    // The merge of the sorted breaks into the arc's points, edges closer than a micron joined
    // as above: an equal edge goes before a break unless the break is less.
    const Point* const pts = surface.points().data();
    const std::size_t equal = surface.points().size();
    const double* const extra = m_Extra.data();
    const std::size_t count = m_ExtraCount;
    if (m_Edges.size() < equal + count)
        m_Edges.resize(equal + count);
    Point* const edges = m_Edges.data();
    Point* out = edges;
    *out++ = pts[0];
    const Point* p = pts + 1; // the next point to copy
    const Point* const last = pts + (equal - 1);
    auto run = [&](const Point* end) {
        if (p == end)
            return;
        if (p->x - out[-1].x < 1e-6) {
            if (p == last) // the last edge is always the end
                out[-1] = *p;
            ++p;
        }
        out = std::copy(p, end, out);
        p = end;
    };
    // The points lie a part apart: start the search for the first point beyond x near it. The
    // breaks lie strictly between the ends, so that it is the last point at the furthest, and
    // p never passes it.
    const double xa = pts[0].x;
    const std::ptrdiff_t top = last - pts;
    for (const double* it = extra; it != extra + count; ++it) {
        const double x = *it;
        const std::ptrdiff_t guess = static_cast<std::ptrdiff_t>((x - xa) / part) + 1; // x > xa
        const Point* end = pts + std::clamp(guess, p - pts, top);
        // Rarely one too far: both tests made before one branch (end[-1] is a point even at
        // p), then the walk back.
        if ((end > p) & (x < end[-1].x))
            do
                --end;
            while (end > p && x < end[-1].x);
        while (!(x < end->x))
            ++end;
        run(end);
        if (!(x - out[-1].x < 1e-6))
            *out++ = {x, surface.yAt(x)};
    }
    run(last + 1);
    m_EdgeCount = static_cast<std::size_t>(out - edges);
}

bool SliceBuilder::build(const SlipSurface& surface, int divisions, std::vector<Slice>& slices)
{
    std::size_t count = 0;
    const bool built = build(surface, divisions, slices, count);
    slices.resize(count);
    return built;
}

bool SliceBuilder::build(const SlipSurface& surface, int divisions, std::vector<Slice>& storage,
                         std::size_t& count, BishopPass* pass)
{
    count = 0;
    if (surface.points().size() < 2)
        return false;
    boundaries(surface, divisions);
    if (pass) {
        pass->room(m_EdgeCount);
        return cut<true>(storage, count, pass);
    }
    return cut<false>(storage, count, pass);
}

template <bool Pass>
bool SliceBuilder::cut(std::vector<Slice>& slices, std::size_t& count, BishopPass* pass)
{
    if (m_Rising && !m_Section.hasLimits() && m_Loads.empty())
        return m_Centroids ? cutSlices<true, true, Pass, true>(slices, count, pass)
                           : cutSlices<false, true, Pass, true>(slices, count, pass);
    if (m_Rising)
        return m_Centroids ? cutSlices<true, true, Pass, false>(slices, count, pass)
                           : cutSlices<false, true, Pass, false>(slices, count, pass);
    return m_Centroids ? cutSlices<true, false, Pass, false>(slices, count, pass)
                       : cutSlices<false, false, Pass, false>(slices, count, pass);
}

template <bool Centroid, bool Rising, bool Pass, bool Bare>
bool SliceBuilder::cutSlices(std::vector<Slice>& slices, std::size_t& made, BishopPass* pass)
{
    // The slices are made in place in the vector, which keeps its length from one surface to
    // the next (a slice is written whole); made is the number kept. Handed to a pass, they are
    // not kept: each is made where the pass takes it from, none is written to the vector.
    Section::Walk walk(m_Section);
    double total = 0.0;
    const Point* edges = m_Edges.data();
    const std::size_t count = m_EdgeCount;
    if (!Pass && slices.size() < count)
        slices.resize(count);
    Slice* out = Pass ? nullptr : slices.data();
    Slice passed;
    std::size_t kept = 0;
    const Frame frame{m_Section.bottom(),     m_Section.hasLimits(),  m_Section.hasWater(),
                      !m_Loads.empty(),       m_Section.plainWater(), m_Section.waterWeight()};
    if constexpr (Rising)
        walk.risingOver(edges[0].x, edges[count - 1].x);
    double driving = Pass ? pass->driving() : 0.0;
    double xl = edges[0].x, yl = edges[0].y;
    for (std::size_t i = 1; i < count; ++i) {
        double xr = edges[i].x, yr = edges[i].y;
        Slice& slice = Pass ? passed : out[kept];
        double cosA = 0.0;
        const int result =
            makeSlice<Centroid, Rising, Pass, Bare>(walk, frame, xl, yl, xr, yr, slice, cosA);
        if (result < 0) {
            made = Pass ? 0 : kept;
            if constexpr (Pass)
                pass->setDriving(driving);
            return false;
        }
        xl = xr;
        yl = yr;
        if (result == 0 || slice.weight <= 0.0)
            continue; // the surface runs above the ground here
        total += slice.weight;
        if constexpr (Pass)
            pass->add(slice, cosA, driving);
        ++kept;
    }
    if constexpr (Pass)
        pass->setDriving(driving);
    made = Pass ? 0 : kept;
    return total > 0.0;
}

template <bool Centroid, bool Rising, bool Cosine, bool Bare>
[[gnu::always_inline]] inline int SliceBuilder::makeSlice(Section::Walk& walk, const Frame& frame,
                                                          double xl, double yl, double xr,
                                                          double yr, Slice& slice, double& cosA)
{
    const double width = xr - xl;
    // Rising, the edges are those of an arc merged with its breaks: a micron apart at least.
    if (!Rising && width <= 1e-9)
        return 0;
    const double x = 0.5 * (xl + xr), baseY = 0.5 * (yl + yr);
    slice.width = width;
    slice.x = x;
    slice.baseY = baseY;
    const double tanAlpha = (yr - yl) / width;
    slice.tanAlpha = tanAlpha;
    // Bishop's cos a, begun here so that its square root and division are done by the time
    // the slice is handed over at the end.
    if constexpr (Cosine)
        cosA = BishopPass::cosine(tanAlpha);
    if (baseY < frame.bottom || (!Bare && frame.limits && m_Section.belowLimit(x, baseY)))
        return -1;
    const bool wet = frame.wet;
    const double table = wet ? walk.waterTable<Rising>(x) : -1e30;
    Column column;
    if (!walk.columnAt<Centroid, Rising>(x, baseY, table, column))
        return -1;
    const double top = column.ground;
    slice.topY = top;
    if (top <= baseY)
        return 0;
    slice.weight = column.weight * width;
    slice.centroidY = column.centroid;
    double cohesion = 0.0, tanPhi = 0.0, pore = 0.0;
    if (const SoilStrength* soil = walk.strength(column.baseSoil)) {
        cohesion = soil->cohesion;
        tanPhi = soil->tanPhi;
        if (soil->ru > 0.0)
            pore = soil->ru * column.weight;
        else if (wet && baseY <= table)
            pore = frame.plain && table > section_detail::kNoLevel
                       ? frame.waterWeight * (table - baseY) + 0.0
                       : m_Section.porePressure(x, baseY, table);
    }
    slice.cohesion = cohesion;
    slice.tanPhi = tanPhi;
    slice.pore = pore;
    double loadDown = 0.0, loadX = 0.0;
    if (!Bare && frame.loads)
        addSurcharges(xl, xr, loadDown, loadX);
    if (wet && !(table - top <= 0.0))
        addFreeWater(walk, xl, xr, table - top, loadDown, loadX);
    slice.loadDown = loadDown;
    slice.loadX = loadX;
    return 1;
}

void SliceBuilder::addFreeWater(Section::Walk& walk, double xl, double xr, double depth,
                                double& loadDown, double& loadX)
{
    // Water standing above the ground presses on it normal to the surface: its weight on
    // top and, on a sloping ground, a horizontal thrust.
    double gl = 0.0, gr = 0.0;
    if (depth <= 0.0 || !walk.groundAt(xl, gl) || !walk.groundAt(xr, gr))
        return;
    double pressure = m_Section.waterWeight() * depth;
    loadDown += pressure * (xr - xl);
    loadX += pressure * (gr - gl);
}

void SliceBuilder::addSurcharges(double xl, double xr, double& loadDown, double& loadX) const
{
    for (const auto& load : m_Loads) {
        double overlap = std::min(load.x2, xr) - std::max(load.x1, xl);
        if (overlap <= 0.0)
            continue;
        double force = load.intensity * overlap;
        loadDown += force * std::cos(load.slope * kDegree);
        loadX += force * std::sin(load.slope * kDegree);
    }
}

} // namespace solver

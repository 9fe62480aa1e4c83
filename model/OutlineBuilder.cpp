#include "model/OutlineBuilder.h"

#include "model/FixedMath.h"
#include "model/OSoil.h"
#include "model/SegmentMath.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// Draw flag of every outline segment that the builders do not flag otherwise.
constexpr qint32 kDrawn = 1;
// The face of a wall standing in the air starts this far below its foot, so
// that the ground line meets the foundation slope.
constexpr qint32 kFaceBelowFoot = 10;

QPoint Place(QPoint reference, const OPoint& relative, bool mirrored)
{
    const OPoint base(reference.x(), reference.y());
    const OPoint p = mirrored ? base.AddMirrored(relative) : base + relative;
    return {p.X, p.Y};
}

bool Advances(QPoint from, QPoint to, OutlineBuilder::Back back)
{
    return back == OutlineBuilder::Back::TowardsPlusX ? to.x() > from.x() : to.x() < from.x();
}

} // namespace

void OutlineBuilder::Excavate(const OPointList& points, QPoint reference, bool mirrored,
                              WSegList& pieces)
{
    WSegList copies;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPoint a = Place(reference, *points[i - 1], mirrored);
        const QPoint b = Place(reference, *points[i], mirrored);
        Insert(pieces, a, b, nullptr, kDrawn, false);
        copies.AddUnique(std::make_unique<WSegment>(a.x(), a.y(), b.x(), b.y(), nullptr, kDrawn));
    }
    m_section.SplitUnderAndAssignSoils(pieces);
    std::vector<const WSegment*> soilless;
    for (const auto& piece : pieces)
        if (!piece->Soil)
            soilless.push_back(piece.get());
    for (const WSegment* piece : soilless)
        pieces.Take(piece);

    // Only segments whose x-range meets a copy's can lie above it.
    std::vector<const WSegment*> above;
    for (const auto& c : copies)
        for (const WSegment* s : m_section.Meeting(c->X1, c->X2))
            if (s->Compare(*c) > 0)
                above.push_back(s);
    std::sort(above.begin(), above.end());
    above.erase(std::unique(above.begin(), above.end()), above.end());
    for (const WSegment* s : above)
        DeleteFromSection(s);
}

void OutlineBuilder::Insert(WSegList& dest, QPoint a, QPoint b, OSoil* soil, qint32 drawFlag,
                            bool takeOver)
{
    m_section.Insert(std::make_unique<WSegment>(a.x(), a.y(), b.x(), b.y(), soil, drawFlag), dest,
                     takeOver);
}

bool OutlineBuilder::AddGroundLine(WSegList& dest, QPoint a, QPoint b, OSoil* soil,
                                   bool leftToRight)
{
    return m_section.AddSurfaceLine(dest, a.x(), a.y(), b.x(), b.y(), soil, leftToRight);
}

void OutlineBuilder::AddFoundationSlope(WSegList& dest, QPoint foot, Back back, OSoil* soil)
{
    const qint32 low = m_section.GetMinY();
    const qint64 drop = qint64(foot.y()) - low;
    // A foot at or below the lowest level has nothing to slope down to; the
    // line would rise into the wall.
    if (drop <= 0)
        return;
    if (back == Back::TowardsPlusX) {
        const QPoint toe(FixedClamp(foot.x() - drop), low);
        AddGroundLine(dest, toe, foot, soil, false);
    } else {
        const QPoint toe(FixedClamp(foot.x() + drop), low);
        AddGroundLine(dest, foot, toe, soil, true);
    }
}

bool OutlineBuilder::AddLineToEdge(WSegList& dest, QPoint from, Back back, OSoil* soil)
{
    const QPoint edge(BackEdge(back), from.y());
    return AddGroundLine(dest, from, edge, soil, back == Back::TowardsPlusX);
}

void OutlineBuilder::AddFace(WSegList& dest, QPoint c1, QPoint c4, OSoil* soil)
{
    if (HasAbove(c1)) {
        Insert(dest, c1, c4, soil, kDrawn, true);
        return;
    }
    const QPoint below(c1.x(), FixedClamp(qint64(c1.y()) - kFaceBelowFoot));
    AddGroundLine(dest, below, c4, soil, c1.x() <= c4.x());
}

bool OutlineBuilder::HasAbove(QPoint p) const
{
    return m_section.FindSegmentAbove(p.x(), p.y()) != nullptr;
}

bool OutlineBuilder::HasArea(QPoint a, QPoint b, QPoint c, QPoint d)
{
    // Twice the signed area is the cross product of the diagonals; a quadrilateral
    // folded onto itself also has none.
    const segmath::Wide cross = segmath::Wide(qint64(c.x()) - a.x()) * (qint64(d.y()) - b.y()) -
                                segmath::Wide(qint64(c.y()) - a.y()) * (qint64(d.x()) - b.x());
    return cross != 0;
}

namespace {

// Whether the midpoint of a segment lies inside. The exact midpoint may fall
// between two fixed-point units, and a segment lying on the outline may pass a
// fraction of a unit inside it (a stratum drawn along a sloping top, through a
// corner rounded onto that top), so the corners of the square a unit wider on
// each side than the unit points around the midpoint must all be inside. An
// edge passing within a unit of the midpoint meets that square's interior and
// so has one of its corners on or outside it. (The unit points alone are not
// enough: where a half sum is whole they lie on one line, both a fraction of a
// unit below a sloping top.)
bool MidpointInside(const WSegment& s, const std::function<bool(QPoint)>& contains)
{
    const qint64 sumX = qint64(s.X1) + s.X2;
    const qint64 sumY = qint64(s.Y1) + s.Y2;
    auto unit = [](qint64 v) {
        return static_cast<qint32>(std::clamp<qint64>(v, INT_MIN, INT_MAX));
    };
    // Floor and ceiling of half the sums, widened by a unit.
    const qint32 xs[2] = {unit((sumX >> 1) - 1), unit(((sumX + 1) >> 1) + 1)};
    const qint32 ys[2] = {unit((sumY >> 1) - 1), unit(((sumY + 1) >> 1) + 1)};
    for (qint32 x : xs)
        for (qint32 y : ys)
            if (!contains(QPoint(x, y)))
                return false;
    return true;
}

} // namespace

void OutlineBuilder::RemoveInside(const std::function<bool(QPoint)>& contains,
                                  std::initializer_list<QPoint> corners)
{
    qint32 minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (QPoint c : corners) {
        minX = std::min(minX, c.x());
        maxX = std::max(maxX, c.x());
        minY = std::min(minY, c.y());
        maxY = std::max(maxY, c.y());
    }
    std::vector<const WSegment*> inside;
    // A midpoint within the corners' x-range lies on a segment meeting that range.
    for (const WSegment* s : m_section.Meeting(minX, maxX)) {
        // MidpointInside asks the point of the floors of the half sums first.
        const qint32 x = static_cast<qint32>((qint64(s->X1) + s->X2) >> 1);
        const qint32 y = static_cast<qint32>((qint64(s->Y1) + s->Y2) >> 1);
        if (x < minX || x > maxX || y < minY || y > maxY)
            continue;
        if (MidpointInside(*s, contains))
            inside.push_back(s);
    }
    for (const WSegment* s : inside)
        DeleteFromSection(s);
}

void OutlineBuilder::AddBackfillGround(const WSegList& backFace, WSegList& dest, QPoint c3,
                                       Back back, OSoil* backfill)
{
    const WSegment* top = backFace.FindSegmentWithEnd(c3.x(), c3.y());
    if (top && top->Soil == backfill)
        AddLineToEdge(dest, c3, back, backfill);
}

QPoint OutlineBuilder::AddCover(WSegList& dest, const OPointList& points, std::size_t skip,
                                QPoint reference, bool mirrored, Back back, OSoil* soil)
{
    const qint32 limit = BackEdge(back);
    const bool ltr = back == Back::TowardsPlusX;
    QPoint prev = reference;
    for (std::size_t i = skip; i < points.size(); ++i) {
        if (ltr ? prev.x() >= limit : prev.x() <= limit)
            break;
        QPoint cur = Place(reference, *points[i], mirrored);
        if (!Advances(prev, cur, back))
            continue;
        if (ltr ? cur.x() > limit : cur.x() < limit) {
            const WSegment line(prev.x(), prev.y(), cur.x(), cur.y(), nullptr, 0);
            cur = QPoint(limit, line.YAt(limit));
        }
        const bool whole = AddGroundLine(dest, prev, cur, soil, ltr);
        prev = cur;
        if (!whole)
            break;
    }
    return prev;
}

void OutlineBuilder::MergeIntoSection(WSegList& list)
{
    while (!list.IsEmpty()) {
        std::unique_ptr<WSegment> s = list.Take(list.At(0));
        if (s->IsPoint())
            continue;
        // AddUnique replaces the first section segment with the same ends; only
        // a remembered one with those ends can be the one to forget.
        const bool mayForget = std::any_of(m_remembered.begin(), m_remembered.end(),
                                           [&](const WSegment* r) { return r->SameEnds(*s); });
        if (mayForget)
            if (const WSegment* existing = m_section.FindSameEnds(*s))
                Forget(existing);
        m_section.AddUnique(std::move(s));
    }
}

void OutlineBuilder::Remember(const WSegment* segment)
{
    if (segment && m_section.Holds(segment))
        m_remembered.push_back(segment);
}

void OutlineBuilder::DeleteRemembered()
{
    const std::vector<const WSegment*> remembered = m_remembered;
    for (const WSegment* s : remembered)
        DeleteFromSection(s);
    m_remembered.clear();
}

qint32 OutlineBuilder::BackEdge(Back back) const
{
    return back == Back::TowardsPlusX ? m_section.GetMaxX() : m_section.GetMinX();
}

void OutlineBuilder::Forget(const WSegment* segment)
{
    std::erase(m_remembered, segment);
}

void OutlineBuilder::DeleteFromSection(const WSegment* segment)
{
    Forget(segment);
    m_section.Take(segment);
}

#pragma once

#include "model/OPoint.h"
#include "model/WSegList.h"

#include <QPoint>
#include <QtGlobal>

#include <functional>
#include <initializer_list>
#include <vector>

class OSoil;

// The steps shared by the wall outline builders, carried out on the section's
// arrangement (fixed point, 1e-4 m). A step builds its segments into a list of
// its own: the section is cut where they meet it but does not hold them until
// the builder hands the list over with MergeIntoSection. Every segment has one
// owner at any time; a segment the builder wants to find again later is
// remembered with Remember and forgotten as soon as the section drops it, so
// the builder never touches a segment that is gone.
class OutlineBuilder
{
public:
    // Which way the back of a wall faces: its backfill and cover run that way.
    enum class Back
    {
        TowardsPlusX,
        TowardsMinusX
    };

    explicit OutlineBuilder(WSegList& section) : m_section(section) {}
    OutlineBuilder(const OutlineBuilder&) = delete;
    OutlineBuilder& operator=(const OutlineBuilder&) = delete;

    WSegList& Section() { return m_section; }

    // Carves an excavation: the polyline of `points` (relative to `reference`,
    // mirrored in x when asked) is cut into the section, what lies above it is
    // deleted, and its pieces that have soil above them go to `pieces`.
    void Excavate(const OPointList& points, QPoint reference, bool mirrored, WSegList& pieces);

    // Segment a-b (draw flag given) inserted into the section with `dest` as
    // destination. Equal ends only split the section there.
    void Insert(WSegList& dest, QPoint a, QPoint b, OSoil* soil, qint32 drawFlag, bool takeOver);

    // AddSurfaceLine of the section into `dest`: false when the line went under
    // the ground (or the section is empty) and was cut there.
    bool AddGroundLine(WSegList& dest, QPoint a, QPoint b, OSoil* soil, bool leftToRight);

    // 45-degree ground line from the foot of the face down to the section's
    // lowest level, on the side away from the back; walked from the foot.
    // Nothing when the foot is not above that level.
    void AddFoundationSlope(WSegList& dest, QPoint foot, Back back, OSoil* soil);

    // Horizontal ground line from `from` to the section's edge on the back side.
    bool AddLineToEdge(WSegList& dest, QPoint from, Back back, OSoil* soil);

    // Face c1-c4: inserted with takeover when something lies above c1, else a
    // ground line from 1 mm below c1 up to c4.
    void AddFace(WSegList& dest, QPoint c1, QPoint c4, OSoil* soil);

    // True when some section segment lies at or above the point.
    bool HasAbove(QPoint p) const;

    // True when the quadrilateral a b c d encloses an area. A wall without area
    // holds nothing, and its hit test would take the line it lies on for inside.
    static bool HasArea(QPoint a, QPoint b, QPoint c, QPoint d);

    // Deletes every section segment whose midpoint lies inside the wall (a
    // segment on the wall's outline is never inside). The wall's corners bound
    // every point it holds: a segment whose midpoint lies beyond them is not
    // asked about.
    void RemoveInside(const std::function<bool(QPoint)>& contains,
                      std::initializer_list<QPoint> corners);

    // Backfill ground: when the back-face piece ending at c3 has kept the
    // backfill soil, a horizontal ground line from c3 to the back edge.
    void AddBackfillGround(const WSegList& backFace, WSegList& dest, QPoint c3, Back back,
                           OSoil* backfill);

    // The cover line through `points` (relative to `reference`, mirrored in x
    // when asked), from the reference towards the back edge, cut at the edge and
    // ended where it goes under the ground. `skip` points are passed over first.
    // Returns the last point reached (the reference when none was).
    QPoint AddCover(WSegList& dest, const OPointList& points, std::size_t skip, QPoint reference,
                    bool mirrored, Back back, OSoil* soil);

    // Hands every segment of `list` over to the section (AddUnique: a section
    // segment with the same ends is replaced) and deletes what was refused.
    void MergeIntoSection(WSegList& list);

    // Remembers a section segment to be found again; forgotten when the section
    // drops it.
    void Remember(const WSegment* segment);
    // Deletes every remembered segment the section still holds.
    void DeleteRemembered();

private:
    qint32 BackEdge(Back back) const;
    void Forget(const WSegment* segment);
    void DeleteFromSection(const WSegment* segment);

    WSegList& m_section;
    std::vector<const WSegment*> m_remembered;
};

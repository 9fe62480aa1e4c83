#pragma once

#include "model/ObjectLink.h"
#include "model/Units.h"

#include <QPoint>
#include <QtGlobal>

#include <memory>
#include <optional>

class OPoint;
class OSoil;
class WDC;

// A straight boundary segment of the section, in fixed point (1e-4 m), with the
// soil that lies below it. The ends are kept ordered by x (X1 <= X2); a vertical
// segment starts at the point it was given second. An ordinate may be absent
// (kAbsentFixed): such a segment is a line "without a level" (the lower limit of
// a water zone that has none); it never enters a product and meets only another
// such segment.
class WSegment
{
public:
    // Ends as given when xa < xb, otherwise exchanged. IsProfile is 0.
    WSegment(qint32 xa, qint32 ya, qint32 xb, qint32 yb, OSoil* soil, qint32 drawFlag);
    // Ends from two points, ordinates from their Y, or from their W with useW.
    WSegment(const OPoint& a, const OPoint& b, OSoil* soil, qint32 drawFlag, bool useW);
    // Copies every field but IsProfile, which is reset to 0.
    WSegment(const WSegment& other);
    WSegment& operator=(const WSegment&) = delete;

    // Ordinate at x, not limited to [X1, X2]; truncated toward zero. A vertical
    // segment gives the mean of its ordinates whatever x is. Absent when either
    // ordinate is absent.
    qint32 YAt(qint32 x) const;

    // 1 when this segment lies above the other over their common x-range, -1
    // below, 0 when the open x-ranges do not overlap. Segments equal at the middle
    // of the range are told apart at its ends; coinciding segments give -1 both ways.
    int Compare(const WSegment& other) const;

    bool EndsNotAfter(const WSegment& other) const { return X2 <= other.X2; }
    bool StartsNotBefore(const WSegment& other) const { return X1 >= other.X1; }

    // The point where the two segments meet within their common x-range: a touch
    // at one end of the range counts; coinciding segments give one end of the
    // range. None when the x-ranges merely touch. The point is on this segment,
    // or on the other one when this one is vertical.
    std::optional<QPoint> IntersectPoint(const WSegment& other) const;
    // The same point as a new OPoint (W absent, Z 0), or null.
    std::unique_ptr<OPoint> Intersect(const WSegment& other) const;

    bool IsVertical() const { return X1 == X2; }
    bool IsPoint() const { return X1 == X2 && Y1 == Y2; }
    bool HasAbsentOrdinate() const { return Y1 == kAbsentFixed || Y2 == kAbsentFixed; }
    bool StartsAt(qint32 x, qint32 y) const { return X1 == x && Y1 == y; }
    bool EndsAt(qint32 x, qint32 y) const { return X2 == x && Y2 == y; }
    bool SameEnds(const WSegment& other) const
    {
        return X1 == other.X1 && Y1 == other.Y1 && X2 == other.X2 && Y2 == other.Y2;
    }
    // True when (x, y) lies on the line through the segment (exact cross product).
    // A segment with an absent ordinate holds only points of absent ordinate.
    bool LineHolds(qint32 x, qint32 y) const;
    // Moves one end; the caller keeps X1 <= X2.
    void SetStart(qint32 x, qint32 y);
    void SetEnd(qint32 x, qint32 y);
    // Draws the soil band below the segment and, with DrawFlag, its line (view/).
    void Draw(WDC& dc) const;

    qint32 X1 = 0;
    qint32 Y1 = 0;
    qint32 X2 = 0;
    qint32 Y2 = 0;
    ObjectLink<OSoil> Soil; // not owned; null once the soil dies
    qint32 DrawFlag = 0;
    quint8 IsProfile = 0; // set only by WSegList::ComputeProfile

private:
    // Kept by the list that holds the segment, never copied: a number that grows
    // from the head to the tail, so that list order is told without a walk; and,
    // once the list keeps its profile up to date, how many segments nearer the
    // head whose x-range overlaps this one's it lies above and below (Compare),
    // and where it stood when last placed.
    qint64 m_order = 0;
    qint32 m_above = 0;
    qint32 m_below = 0;
    qint32 m_runX = 0;    // X1 when placed in the profile run
    qint64 m_walked = 0;  // m_order in the walked order, while placing
    quint64 m_stamp = 0;  // the placing that last kept m_walked of an untouched one
    quint8 m_dirty = 0;   // to be placed again at the next ComputeProfile
    quint8 m_placing = 0; // while placing: 1 to be numbered, 2 numbered
    quint8 m_where = 0;   // 0 neither set, 1 in the run, 2 after it
    quint8 m_waiting = 0; // due in the walk of the raised segments
    qint32 m_raisedAt = -1; // place among the list's raised segments, -1 when not there

private:
    friend class WSegList;

    QPoint CrossingInFirstUnit(const WSegment& other, qint32 lo, qint32 hi) const;
};

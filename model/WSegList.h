#pragma once

#include "model/SegmentXIndex.h"
#include "model/WSegment.h"

#include <QtGlobal>

#include <list>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class OPoint;
class OSoil;
class WDC;

// The section as a planar arrangement of boundary segments (fixed point, 1e-4 m).
// The list owns its segments. After ComputeProfile it begins with the run of
// top-profile segments ordered by ascending X1; the others follow in the order the
// walk leaves them. A computation on the list one left may move some of those
// (ComputeSettledProfile computes until nothing moves).
// Crossings are cut at points of whole units, on the line of the segment being
// inserted; a list segment cut there bends slightly and is not tested again
// against the others, so three lines meeting within a unit or two may leave one
// crossing uncut.
//
// Walk rules the operations rely on (std::list keeps every iterator valid when
// another node is added or removed): a walk from the head never sees pieces added
// at the head while it runs, and always sees pieces appended at the tail. A
// segment is removed only through the list (RemoveVertical, AddUnique, Take,
// DeleteAll), so a caller holding a raw pointer loses it only by those.
//
// The list keeps an index of its segments by x-range, a number per segment that
// tells list order, and its extents. Every change of a segment's ends goes
// through the list (no caller moves the ends of a segment the list holds), so
// the index never goes stale. Questions about a point or a range look only at
// the segments near it and answer in list order, as a walk from the head would.
// After its first ComputeProfile the list also keeps, for each segment, how many
// overlapping segments nearer the head it lies above and below; a later
// ComputeProfile then places again only the segments an edit touched, in the
// order the whole walk would give.
class WSegList
{
public:
    using Container = std::list<std::unique_ptr<WSegment>>;

    WSegList() = default;
    WSegList(const WSegList&) = delete;
    WSegList& operator=(const WSegList&) = delete;

    Container::const_iterator begin() const { return m_items.begin(); }
    Container::const_iterator end() const { return m_items.end(); }
    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    // Segment at a 0-based position, or null.
    WSegment* At(int index) const;

    // Extents. X of profile segments only when asked. When no segment counts:
    // 0 for the minima, 1000000 for the maxima. Absent ordinates are not levels
    // and are left out of GetMinY and GetMaxY.
    qint32 GetMinX(bool profileOnly = false) const;
    qint32 GetMaxX(bool profileOnly = false) const;
    qint32 GetMinY() const;
    qint32 GetMaxY() const;
    // (X1, Y1) of the first segment with the smallest X1, or (0, 0) for an empty
    // list; W absent, Z 0. GetRightPoint: (X2, Y2) of the first with the largest
    // X2, or (1000000, 0).
    OPoint GetLeftPoint() const;
    OPoint GetRightPoint() const;

    // Among segments with X1 <= x <= X2 and YAt(x) >= y, the one with the smallest
    // YAt(x); the first in list order on equal values. Null when none.
    WSegment* FindSegmentAbove(qint32 x, qint32 y) const;
    // First segment with an end at (x, y), or null.
    WSegment* FindSegmentWithEnd(qint32 x, qint32 y) const;
    // First segment with the same four end coordinates as the given one, or null.
    WSegment* FindSameEnds(const WSegment& segment) const;
    // The segments whose closed x-range meets [lo, hi], in list order.
    std::vector<WSegment*> Meeting(qint32 lo, qint32 hi) const;
    // True when the list holds this segment (the pointer is not followed).
    bool Holds(const WSegment* segment) const { return m_nodes.count(segment) != 0; }

    // Splits every non-vertical segment passing strictly inside through (x, y):
    // the left piece is added at the head, the segment keeps the right piece.
    void SplitAt(qint32 x, qint32 y);
    // As SplitAt for every segment whose line passes less than one unit above or
    // below (x, y) but not through it (told exactly, whichever way the segment
    // runs): both pieces end at the point, so the segment bends onto it by less
    // than a unit. A segment through the point is left as it is.
    void SplitNear(qint32 x, qint32 y);

    // Marks the top profile, brings it to the head ordered by X1, and returns its
    // length (0 for an empty list). Always ends, also for segments that cross.
    int ComputeProfile();
    // ComputeProfile, then again while a computation still moves a segment or
    // changes a flag, kSettleTimes computations at most: the list a rebuild
    // leaves, which a later ComputeProfile leaves as it is (that of this list or
    // of a list that kept nothing). Segments that cross may never settle: the
    // list is then left as the last computation leaves it.
    int ComputeSettledProfile();
    static constexpr int kSettleTimes = 8;

    // Exchange sorts of the whole list: by ascending X1, by descending X2 (the
    // order of equal keys is the exchange sort's own).
    void SortByStart();
    void SortByEndDescending();

    // Profile ordinate at x: Y1 or Y2 at an end, else the interpolation;
    // kAbsentFixed when no profile segment covers x.
    qint32 ProfileYAt(qint32 x) const;
    // 1-based position of the first segment from the head covering x; the walk
    // ends after the first segment that is not a profile segment. 0 when none.
    int ProfileIndexAt(qint32 x) const;
    // Ground level at x: YAt(x) of the segment ProfileIndexAt finds, 0 when none.
    qint32 SurfaceYAt(qint32 x) const;
    // As SurfaceYAt, but no value when no segment covers x, so that ground at
    // level 0 and no ground can be told apart.
    std::optional<qint32> FindSurfaceYAt(qint32 x) const;

    // 1-based position of a segment, 0 when absent.
    int IndexOf(const WSegment* segment) const;
    // The profile segment after the given one, null when the given one is last in
    // the profile run or not in it.
    WSegment* NextProfileSegment(const WSegment* segment) const;
    // True when the segment meets some list segment whose start point is not on
    // the segment's line.
    bool Crosses(const WSegment& segment) const;

    // Refuses (and deletes) a zero-length segment: false. Otherwise deletes the
    // first segment with the same four end coordinates and appends the new one.
    bool AddUnique(std::unique_ptr<WSegment> segment);
    // Adds at the head, without any test.
    WSegment* AddHead(std::unique_ptr<WSegment> segment);
    // Removes a segment from the list and hands it over; null when absent.
    std::unique_ptr<WSegment> Take(const WSegment* segment);
    void RemoveVertical();
    void DeleteAll();
    // Reflects every segment about x = 0 (x negated exactly, the ends exchanged so
    // that X1 <= X2 holds), keeping list order and every flag.
    void Mirror();
    // Becomes a copy of other in every respect that decides what later
    // operations do: the segments with their flags, soils and order, the index
    // with its buckets in the same order, the extremes and the profile kept up
    // to date. Other operations on the copy then give what they give on other.
    void CopyFrom(const WSegList& other);
    // AddUnique of every segment of other, in order; each accepted one leaves
    // other (a segment has one owner). Refused ones stay in other.
    void Merge(WSegList& other);
    // Draws every segment in list order, profile first (view/).
    void Draw(WDC& dc) const;

    // Adds a segment to the arrangement: cuts it and the list at every crossing,
    // merges overlaps starting at a common point (tolerance 3 units) and puts
    // what remains of it into dest (usually this list). With takeOver the part
    // of the list it covers takes its soil and draw flag. A zero-length segment
    // only splits the list at its point.
    void Insert(std::unique_ptr<WSegment> segment, WSegList& dest, bool takeOver);
    // A new segment a-b (ordinates Y, or W with useW), draw flag 1, inserted into
    // this list without takeover.
    void AddSegment(const OPoint& a, const OPoint& b, OSoil* soil, bool useW);

    // Cuts the segments of g where segments of this list lying above them begin
    // or end, then gives each the soil of the segment above its midpoint.
    void SplitUnderAndAssignSoils(WSegList& g);
    // Adds the line (x1, y1)-(x2, y2) with the soil to dest up to where it goes
    // under the ground of this list, walking left to right or right to left.
    // False when something was dropped or this list is empty.
    bool AddSurfaceLine(WSegList& dest, qint32 x1, qint32 y1, qint32 x2, qint32 y2, OSoil* soil,
                        bool leftToRight);

private:
    using Iter = Container::iterator;

    // The least or the greatest of some values of the segments, with how many
    // hold it; stale once the last of them left, until the next question.
    struct Extreme
    {
        qint32 value = 0;
        qint64 count = 0;
        bool stale = false;
    };

    // A list shorter than this is walked; the index is built when it grows to it.
    static constexpr int kIndexFrom = 32;
    // Calls visit(WSegment*) for every segment whose closed x-range meets [lo, hi].
    template <class Visit> void ForEachMeeting(qint32 lo, qint32 hi, Visit visit) const
    {
        if (m_indexed) {
            m_index.ForEachMeeting(lo, hi, visit);
            return;
        }
        for (const auto& s : m_items)
            if (s->X1 <= hi && lo <= s->X2)
                visit(s.get());
    }

    // Numbers of list order: far apart, so that a segment added at either end, or
    // placed between two, gets one without renumbering the others.
    static constexpr qint64 kOrderStep = qint64(1) << 20;

    // Every segment enters and leaves the list, and every end moves, through these.
    WSegment* AttachFront(std::unique_ptr<WSegment> segment);
    WSegment* AttachBack(std::unique_ptr<WSegment> segment);
    std::unique_ptr<WSegment> Detach(Iter it);
    void MoveStart(WSegment& s, qint32 x, qint32 y);
    void MoveEnd(WSegment& s, qint32 x, qint32 y);
    void MoveEndPoint(WSegment& s, bool start, qint32 x, qint32 y);
    static bool ShrinksOnLine(const WSegment& s, qint32 x, qint32 y);
    void Enter(Iter it);
    void NoteEnds(const WSegment& s, int sign);
    // Numbers the segments in list order, after the order changed.
    void Renumber();
    // Sorts the nodes [first, last) by a key as the exchange sort does.
    void SortNodes(Iter first, Iter last, qint32 (*key)(const WSegment&), bool ascending);
    const Extreme& Fresh(Extreme& e, int which) const;

    // The profile kept up to date (see the .cpp).
    struct RunKey
    {
        qint32 x;
        int tier;
        qint64 order;
    };
    struct RunLess
    {
        using is_transparent = void;
        bool operator()(const WSegment* a, const WSegment* b) const;
        bool operator()(const RunKey& k, const WSegment* b) const;
        bool operator()(const WSegment* a, const RunKey& k) const;
    };
    struct OrderLess
    {
        bool operator()(const WSegment* a, const WSegment* b) const
        {
            return a->m_order < b->m_order;
        }
    };
    void StartTracking(const WSegment* left, const WSegment* right);
    void StopTracking();
    int UpdateProfile();
    void WalkRaised();
    // The segments after the head, numbered below `before`, whose x-ranges meet
    // head's, into `found`, walking the list from the head; false when more stand
    // there than the index would look at for head's range.
    bool EarlierMeeting(const WSegment& head, qint64 before, std::vector<WSegment*>& found) const;
    static constexpr int kEarlierWalk = 64;
    // The touched segments numbered below `before` whose x-ranges meet c's but
    // do not stand over its start, each once, into `found`.
    void TouchedMeetingBefore(const WSegment& c, qint64 before, std::vector<WSegment*>& found) const;
    int PlaceDirty(const std::vector<WSegment*>& dirty, const WSegment* node1,
                   const WSegment* node2);
    // An untouched segment a placed one passed, and whether it now stands before.
    struct Passed
    {
        WSegment* segment;
        bool nowBefore;
    };
    // Placing asks every pair of touched segments when no more than this many
    // were touched, and walks this many list steps at most to find what one passed.
    static constexpr std::size_t kFewPlaced = 64;
    static constexpr int kPassedWalk = 16;
    bool FindPassed(WSegment* d, std::vector<Passed>& passed) const;
    void LabelPlaced(const std::vector<WSegment*>& placed);
    void NumberWhilePlacing(WSegment& s, qint64 order);
    void MarkDirty(WSegment* s);
    void CountPair(WSegment& later, const WSegment& earlier, int sign, bool dirty);
    void CountPairsWith(WSegment& t, const std::vector<WSegment*>& others, int sign);
    void UpdateRaised(WSegment* s);
    void Unraise(WSegment* s);
    void Link(WSegment* t);
    void Unlink(WSegment* t);

    // Meeting into `found`, which it empties first.
    void MeetingInto(qint32 lo, qint32 hi, std::vector<WSegment*>& found) const;
    void AddSegment(qint32 x1, qint32 y1, qint32 x2, qint32 y2, OSoil* soil);
    bool CutAgainstList(WSegList& pieces, WSegment& q, bool takeOver);
    bool MergeAtCommonStart(WSegList& pieces, WSegment& q, WSegment& s, bool takeOver);
    void ClassifyProfile();
    // Whether s, starting (ending) where the choice so far does, takes its place
    // as the leftmost (rightmost) segment of the profile.
    static bool TakesLeftEnd(const WSegment& s, const WSegment& choice);
    static bool TakesRightEnd(const WSegment& s, const WSegment& choice);
    std::pair<WSegment*, WSegment*> MarkExtremes();
    void GatherProfileAtHead();
    int SortProfileRun();
    void SplitUnder(WSegList& g, WSegment& piece) const;
    void CutSurfaceLine(WSegList& pieces, qint32 lo, qint32 hi);
    // The profile segments whose closed x-ranges meet [lo, hi], in no set order.
    void ProfileMeeting(qint32 lo, qint32 hi, std::vector<WSegment*>& found) const;
    bool KeepAboveGround(WSegList& pieces, bool leftToRight) const;

    Container m_items;
    SegmentXIndex m_index;
    bool m_indexed = false;
    std::unordered_map<const WSegment*, Iter> m_nodes;
    // Least X1, greatest X2, least and greatest ordinate (absent ones left out).
    mutable Extreme m_extremes[4];

    bool m_tracking = false;
    std::set<WSegment*, RunLess> m_run;   // profile run segments placed and not touched since
    std::set<WSegment*, OrderLess> m_rest; // the others placed and not touched since
    std::vector<WSegment*> m_dirtyList;    // touched since; may name segments gone
    // Lying above a segment nearer the head, in no set order (each knows its place).
    std::vector<WSegment*> m_raised;
    const WSegment* m_lastLeft = nullptr;
    const WSegment* m_lastRight = nullptr;
    quint64 m_placeStamp = 0; // placings so far

    // Vectors the profile's update fills anew on every call, kept for their room.
    struct Scratch
    {
        std::vector<WSegment*> due, earlier, dirty, ends, profile, rest, restNext, runNext;
        std::vector<Passed> passed;
        std::vector<std::size_t> passedFrom;
        std::vector<char> byOverlap;
    };
    Scratch m_scratch;
};

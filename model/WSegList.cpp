#include "model/WSegList.h"

#include "model/OPoint.h"
#include "model/OSoil.h"
#include "model/SegmentMath.h"

#include <algorithm>
#include <iterator>
#include <utility>

using namespace segmath;

namespace {

constexpr qint32 kEmptyMaxX = 1000000;
constexpr qint32 kEmptyMaxY = 1000000;
// Two lines that start together and end within this distance (exclusive) merge.
constexpr qint64 kMergeTolerance = 4;

bool Covers(const WSegment& s, qint32 x)
{
    return s.X1 <= x && x <= s.X2;
}

qint32 StartKey(const WSegment& s)
{
    return s.X1;
}

qint32 EndKey(const WSegment& s)
{
    return s.X2;
}

// The positions of items in the order the list's exchange sort gives by a key
// (for each position, every later element whose key is not greater, or not
// smaller when descending, is exchanged into it). That sort puts equal keys in
// the reverse of their order before it, so it is one sort by the key and then by
// descending position, in n log n.
template <class Vec>
std::vector<std::size_t> ExchangeSortOrder(const Vec& items, qint32 (*key)(const WSegment&),
                                           bool ascending)
{
    std::vector<std::pair<qint32, std::size_t>> keyed;
    keyed.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        keyed.emplace_back(key(*items[i]), i);
    std::sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
        if (a.first != b.first)
            return ascending ? a.first < b.first : a.first > b.first;
        return a.second > b.second;
    });
    std::vector<std::size_t> order;
    order.reserve(keyed.size());
    for (const auto& k : keyed)
        order.push_back(k.second);
    return order;
}

// The exchange sort of a vector of segments by a key.
void SortAsExchange(std::vector<WSegment*>& items, qint32 (*key)(const WSegment&), bool ascending)
{
    const std::vector<std::size_t> order = ExchangeSortOrder(items, key, ascending);
    std::vector<WSegment*> sorted;
    sorted.reserve(items.size());
    for (std::size_t i : order)
        sorted.push_back(items[i]);
    items = std::move(sorted);
}

// The lowest segment of [first, last) covering x at or above y; first on ties.
template <class It> WSegment* LowestAtOrAbove(It first, It last, qint32 x, qint32 y)
{
    WSegment* best = nullptr;
    qint32 bestY = 0;
    for (It it = first; it != last; ++it) {
        WSegment& s = **it;
        if (!Covers(s, x))
            continue;
        const qint32 sy = s.YAt(x);
        if (sy >= y && (!best || sy < bestY)) {
            best = &s;
            bestY = sy;
        }
    }
    return best;
}

std::unique_ptr<WSegment> Piece(qint32 xa, qint32 ya, qint32 xb, qint32 yb, const WSegment& from,
                                qint32 drawFlag)
{
    return std::make_unique<WSegment>(xa, ya, xb, yb, from.Soil, drawFlag);
}

enum ExtremeKind
{
    kMinX1,
    kMaxX2,
    kMinY,
    kMaxY
};

bool Better(int which, qint32 a, qint32 b)
{
    return which == kMinX1 || which == kMinY ? a < b : a > b;
}

template <class Visit> void ForEachValue(const WSegment& s, int which, Visit visit)
{
    switch (which) {
    case kMinX1:
        visit(s.X1);
        break;
    case kMaxX2:
        visit(s.X2);
        break;
    default:
        for (qint32 y : {s.Y1, s.Y2})
            if (y != kAbsentFixed)
                visit(y);
    }
}

} // namespace

WSegment* WSegList::AttachFront(std::unique_ptr<WSegment> segment)
{
    const qint64 order = m_items.empty() ? 0 : m_items.front()->m_order - kOrderStep;
    m_items.push_front(std::move(segment));
    m_items.front()->m_order = order;
    Enter(m_items.begin());
    return m_items.front().get();
}

WSegment* WSegList::AttachBack(std::unique_ptr<WSegment> segment)
{
    const qint64 order = m_items.empty() ? 0 : m_items.back()->m_order + kOrderStep;
    m_items.push_back(std::move(segment));
    m_items.back()->m_order = order;
    Enter(std::prev(m_items.end()));
    return m_items.back().get();
}

void WSegList::Enter(Iter it)
{
    WSegment* s = it->get();
    s->m_above = s->m_below = 0;
    s->m_dirty = s->m_where = 0;
    m_nodes.emplace(s, it);
    if (m_indexed) {
        m_index.Add(s);
    } else if (Count() >= kIndexFrom) {
        for (auto& item : m_items)
            m_index.Add(item.get());
        m_indexed = true;
    }
    NoteEnds(*s, +1);
    if (m_tracking)
        Link(s);
}

std::unique_ptr<WSegment> WSegList::Detach(Iter it)
{
    WSegment* t = it->get();
    if (m_tracking) {
        Unlink(t);
        if (t->m_where == 1)
            m_run.erase(t);
        else if (t->m_where == 2)
            m_rest.erase(t);
        t->m_where = 0;
        Unraise(t);
    }
    std::unique_ptr<WSegment> s = std::move(*it);
    m_items.erase(it);
    m_nodes.erase(s.get());
    if (m_indexed)
        m_index.Remove(s.get());
    NoteEnds(*s, -1);
    return s;
}

void WSegList::MoveStart(WSegment& s, qint32 x, qint32 y)
{
    MoveEndPoint(s, true, x, y);
}

void WSegList::MoveEnd(WSegment& s, qint32 x, qint32 y)
{
    MoveEndPoint(s, false, x, y);
}

// A segment cut at a point of its own line keeps its ordinates over what is
// left: YAt adds the truncated rise to the nearer start, and the whole units
// between the old start and the point on the line have the sign of the rest.
// The point lies strictly inside, whichever end moves to it.
bool WSegList::ShrinksOnLine(const WSegment& s, qint32 x, qint32 y)
{
    if (s.HasAbsentOrdinate() || y == kAbsentFixed || s.X1 >= s.X2)
        return false;
    return s.X1 < x && x < s.X2 && s.LineHolds(x, y);
}

void WSegList::MoveEndPoint(WSegment& s, bool start, qint32 x, qint32 y)
{
    const qint32 oldX1 = s.X1;
    const qint32 oldX2 = s.X2;
    // Cut on its own line, the segment compares as before with every segment
    // whose common x-range with it stays the same: only those meeting the part
    // cut off are counted again (a long line cut near one end would otherwise
    // count everything under it).
    const bool onLine = m_tracking && ShrinksOnLine(s, x, y);
    std::vector<WSegment*> near;
    if (onLine) {
        ForEachMeeting(start ? oldX1 : x, start ? x : oldX2, [&](WSegment* o) {
            if (o != &s)
                near.push_back(o);
        });
        CountPairsWith(s, near, -1);
    } else if (m_tracking) {
        Unlink(&s);
    }
    NoteEnds(s, -1);
    if (start)
        s.SetStart(x, y);
    else
        s.SetEnd(x, y);
    NoteEnds(s, +1);
    if (m_indexed)
        m_index.Update(&s, oldX1, oldX2);
    if (onLine) {
        CountPairsWith(s, near, +1);
        UpdateRaised(&s);
        MarkDirty(&s);
    } else if (m_tracking) {
        Link(&s);
    }
}

// A value joining (sign +1) or leaving (-1) an extreme: the extreme stays known
// while some segment holds it.
void WSegList::NoteEnds(const WSegment& s, int sign)
{
    for (int which = 0; which < 4; ++which) {
        Extreme& e = m_extremes[which];
        if (e.stale)
            continue;
        ForEachValue(s, which, [&](qint32 v) {
            if (sign > 0) {
                if (e.count == 0 || Better(which, v, e.value)) {
                    e.value = v;
                    e.count = 1;
                } else if (v == e.value) {
                    ++e.count;
                }
            } else if (e.count > 0 && v == e.value && --e.count == 0) {
                e.stale = true;
            }
        });
    }
}

const WSegList::Extreme& WSegList::Fresh(Extreme& e, int which) const
{
    if (!e.stale)
        return e;
    e = Extreme();
    for (const auto& s : m_items)
        ForEachValue(*s, which, [&](qint32 v) {
            if (e.count == 0 || Better(which, v, e.value)) {
                e.value = v;
                e.count = 1;
            } else if (v == e.value) {
                ++e.count;
            }
        });
    return e;
}

void WSegList::Renumber()
{
    qint64 order = 0;
    for (auto& s : m_items) {
        s->m_order = order;
        order += kOrderStep;
    }
}

void WSegList::SortNodes(Iter first, Iter last, qint32 (*key)(const WSegment&), bool ascending)
{
    std::vector<Iter> nodes;
    for (Iter it = first; it != last; ++it)
        nodes.push_back(it);
    std::vector<const WSegment*> segs;
    segs.reserve(nodes.size());
    for (Iter it : nodes)
        segs.push_back(it->get());
    // Each node in turn goes before `last`: they end up there in sorted order.
    for (std::size_t i : ExchangeSortOrder(segs, key, ascending))
        m_items.splice(last, m_items, nodes[i]);
}

WSegment* WSegList::At(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return std::next(m_items.begin(), index)->get();
}

qint32 WSegList::GetMinX(bool profileOnly) const
{
    if (!profileOnly) {
        const Extreme& e = Fresh(m_extremes[kMinX1], kMinX1);
        return e.count > 0 ? e.value : 0;
    }
    std::optional<qint32> v;
    for (const auto& s : m_items)
        if (s->IsProfile)
            v = v ? std::min(*v, s->X1) : s->X1;
    return v.value_or(0);
}

qint32 WSegList::GetMaxX(bool profileOnly) const
{
    if (!profileOnly) {
        const Extreme& e = Fresh(m_extremes[kMaxX2], kMaxX2);
        return e.count > 0 ? e.value : kEmptyMaxX;
    }
    std::optional<qint32> v;
    for (const auto& s : m_items)
        if (s->IsProfile)
            v = v ? std::max(*v, s->X2) : s->X2;
    return v.value_or(kEmptyMaxX);
}

qint32 WSegList::GetMinY() const
{
    const Extreme& e = Fresh(m_extremes[kMinY], kMinY);
    return e.count > 0 ? e.value : 0;
}

qint32 WSegList::GetMaxY() const
{
    const Extreme& e = Fresh(m_extremes[kMaxY], kMaxY);
    return e.count > 0 ? e.value : kEmptyMaxY;
}

OPoint WSegList::GetLeftPoint() const
{
    const WSegment* left = nullptr;
    for (const auto& s : m_items)
        if (!left || s->X1 < left->X1)
            left = s.get();
    return left ? OPoint(left->X1, left->Y1, kAbsentFixed, 0) : OPoint(0, 0, kAbsentFixed, 0);
}

OPoint WSegList::GetRightPoint() const
{
    const WSegment* right = nullptr;
    for (const auto& s : m_items)
        if (!right || s->X2 > right->X2)
            right = s.get();
    return right ? OPoint(right->X2, right->Y2, kAbsentFixed, 0)
                 : OPoint(kEmptyMaxX, 0, kAbsentFixed, 0);
}

std::vector<WSegment*> WSegList::Meeting(qint32 lo, qint32 hi) const
{
    std::vector<WSegment*> found;
    MeetingInto(lo, hi, found);
    return found;
}

void WSegList::MeetingInto(qint32 lo, qint32 hi, std::vector<WSegment*>& found) const
{
    found.clear();
    ForEachMeeting(lo, hi, [&](WSegment* s) { found.push_back(s); });
    if (m_indexed)
        std::sort(found.begin(), found.end(),
                  [](const WSegment* a, const WSegment* b) { return a->m_order < b->m_order; });
}

WSegment* WSegList::FindSegmentAbove(qint32 x, qint32 y) const
{
    WSegment* best = nullptr;
    qint32 bestY = 0;
    ForEachMeeting(x, x, [&](WSegment* s) {
        const qint32 sy = s->YAt(x);
        if (sy < y)
            return;
        if (!best || sy < bestY || (sy == bestY && s->m_order < best->m_order)) {
            best = s;
            bestY = sy;
        }
    });
    return best;
}

WSegment* WSegList::FindSegmentWithEnd(qint32 x, qint32 y) const
{
    WSegment* first = nullptr;
    ForEachMeeting(x, x, [&](WSegment* s) {
        if ((s->StartsAt(x, y) || s->EndsAt(x, y)) && (!first || s->m_order < first->m_order))
            first = s;
    });
    return first;
}

WSegment* WSegList::FindSameEnds(const WSegment& segment) const
{
    WSegment* first = nullptr;
    ForEachMeeting(segment.X1, segment.X1, [&](WSegment* s) {
        if (s->SameEnds(segment) && (!first || s->m_order < first->m_order))
            first = s;
    });
    return first;
}

void WSegList::SplitAt(qint32 x, qint32 y)
{
    // Pieces go to the head, behind the walk: each segment is visited once.
    for (WSegment* item : Meeting(x, x)) {
        WSegment& s = *item;
        if (!(s.X1 < x && x < s.X2))
            continue;
        const bool horizontalThrough = s.Y1 == s.Y2 && s.Y1 == y;
        if (!horizontalThrough && (y == kAbsentFixed || !s.LineHolds(x, y)))
            continue;
        AttachFront(Piece(s.X1, s.Y1, x, y, s, s.DrawFlag));
        MoveStart(s, x, y);
    }
}

void WSegList::SplitNear(qint32 x, qint32 y)
{
    if (y == kAbsentFixed)
        return;
    for (WSegment* item : Meeting(x, x)) {
        WSegment& s = *item;
        if (!(s.X1 < x && x < s.X2) || s.HasAbsentOrdinate())
            continue;
        // The line's ordinate at x is (Y1 (X2 - x) + Y2 (x - X1)) / (X2 - X1);
        // compared without a division, so that no rounding favours an end.
        const Wide span = Wide(qint64(s.X2) - s.X1);
        const Wide off = Wide(s.Y1) * (qint64(s.X2) - x) + Wide(s.Y2) * (qint64(x) - s.X1) -
                         Wide(y) * span;
        if (off == 0 || (off < 0 ? -off : off) >= span)
            continue;
        AttachFront(Piece(s.X1, s.Y1, x, y, s, s.DrawFlag));
        MoveStart(s, x, y);
    }
}

int WSegList::ComputeProfile()
{
    if (m_items.empty())
        return 0;
    if (m_tracking)
        return UpdateProfile();
    ClassifyProfile();
    const auto [left, right] = MarkExtremes();
    GatherProfileAtHead();
    const int length = SortProfileRun();
    Renumber();
    StartTracking(left, right);
    return length;
}

// A computation after the first walks the list the first one left: where that
// one brought a segment to the head that others lie above (the leftmost or the
// rightmost end, marked on the profile though something nearer the head lies
// over it), the next one moves those before it. After the first, the list keeps
// its counts, so each further computation only places again what it must.
int WSegList::ComputeSettledProfile()
{
    int length = ComputeProfile();
    std::vector<std::pair<const WSegment*, quint8>> before;
    before.reserve(m_items.size());
    for (int done = 1; done < kSettleTimes; ++done) {
        before.clear();
        for (const auto& s : m_items)
            before.emplace_back(s.get(), s->IsProfile);
        length = ComputeProfile();
        bool same = true;
        auto was = before.begin();
        for (const auto& s : m_items) {
            if (was->first != s.get() || was->second != s->IsProfile) {
                same = false;
                break;
            }
            ++was;
        }
        if (same)
            break;
    }
    return length;
}

namespace {

// For every segment of the list (by its 0-based position), the positions of the
// segments whose open x-range overlaps its own: the only ones WSegment::Compare
// does not answer 0 for. Built by a sweep over the starts, so the cost follows
// the number of overlapping pairs rather than the square of the count. The lists
// stand one after the other in `items`, segment i's from first[i] to first[i + 1].
struct OverlapLists
{
    explicit OverlapLists(const std::vector<const WSegment*>& segs)
    {
        const int n = int(segs.size());
        struct Span
        {
            qint32 x1;
            qint32 x2;
            int index;
        };
        std::vector<Span> byStart(n);
        for (int i = 0; i < n; ++i)
            byStart[i] = {segs[i]->X1, segs[i]->X2, i};
        std::sort(byStart.begin(), byStart.end(),
                  [](const Span& a, const Span& b) { return a.x1 < b.x1; });
        std::vector<std::pair<int, int>> pairs;
        for (int k = 0; k < n; ++k) {
            const Span& a = byStart[k];
            for (int m = k + 1; m < n && byStart[m].x1 < a.x2; ++m)
                if (a.x1 < byStart[m].x2)
                    pairs.emplace_back(a.index, byStart[m].index);
        }
        first.assign(n + 1, 0);
        for (const auto& [a, b] : pairs) {
            ++first[a + 1];
            ++first[b + 1];
        }
        for (int i = 0; i < n; ++i)
            first[i + 1] += first[i];
        items.resize(pairs.size() * 2);
        std::vector<int> fill(first.begin(), first.end() - 1);
        for (const auto& [a, b] : pairs) {
            items[fill[a]++] = b;
            items[fill[b]++] = a;
        }
    }

    std::vector<int> first;
    std::vector<int> items;
};

} // namespace

// Walks from the tail toward the head. A segment lying above one nearer the head
// moves to the head and is met again there; one lying below another is not
// profile. The nodes from the head to the walk's position form the region still
// to classify: a move keeps its size, a stay shrinks it. After as many moves in a
// row as the region holds, the region is back in the order it had before them,
// so the walk would repeat itself forever (segments that cross, each above the
// other by Compare); the segment at hand then stays where it is.
//
// The walk runs on the positions of the segments, linked as the list is; the list
// takes the order it ends with. Only segments whose x-ranges overlap can tell
// anything, and only those nearer the head, which a rank per segment tells: ranks
// follow the order, and a segment moved to the head takes one below all others.
// In which order they are asked does not matter: a segment moves when any of them
// lies below it, whichever it is, and is then met again, its flag set afresh;
// otherwise it is profile unless any of them lies above it.
void WSegList::ClassifyProfile()
{
    const int n = int(m_items.size());
    std::vector<Iter> nodes;
    std::vector<const WSegment*> segs;
    nodes.reserve(n);
    segs.reserve(n);
    for (Iter it = m_items.begin(); it != m_items.end(); ++it) {
        nodes.push_back(it);
        segs.push_back(it->get());
    }
    const OverlapLists overlaps(segs);
    std::vector<int> prevOf(n), nextOf(n);
    std::vector<qint64> rank(n);
    for (int i = 0; i < n; ++i) {
        prevOf[i] = i - 1;
        nextOf[i] = i + 1 < n ? i + 1 : -1;
        rank[i] = i;
    }
    int head = 0;
    qint64 headRank = 0;

    int cur = n - 1;
    int region = n;
    int movesInRow = 0;
    for (;;) {
        WSegment& s = **nodes[cur];
        s.IsProfile = 1;
        const bool atHead = cur == head;
        const int prev = prevOf[cur];
        const bool mayMove = movesInRow < region;
        bool moved = false;
        bool under = false;
        for (int k = overlaps.first[cur]; k < overlaps.first[cur + 1]; ++k) {
            const int other = overlaps.items[k];
            if (rank[other] >= rank[cur])
                continue;
            const int c = s.Compare(*segs[other]);
            if (c < 0) {
                under = true;
                if (!mayMove)
                    break;
            } else if (c > 0 && mayMove) {
                moved = true;
                break;
            }
        }
        if (under)
            s.IsProfile = 0;
        if (moved) {
            nextOf[prev] = nextOf[cur];
            if (nextOf[cur] >= 0)
                prevOf[nextOf[cur]] = prev;
            prevOf[cur] = -1;
            nextOf[cur] = head;
            prevOf[head] = cur;
            head = cur;
            rank[cur] = --headRank;
            ++movesInRow;
        } else {
            movesInRow = 0;
            --region;
        }
        if (atHead)
            break;
        cur = prev;
    }
    for (int i = head; i >= 0; i = nextOf[i])
        m_items.splice(m_items.end(), m_items, nodes[i]);
}

// On equal abscissas the one lying above the choice wins. Two that lie on one
// line there (each lies below the other by Compare) would leave the choice to
// list order, and the profile computed again from the list it leaves would take
// the other one (a piece of a wall's top and the ground line laid back over it
// from the top's end): the shorter one wins, the piece that only reaches the end.
bool WSegList::TakesLeftEnd(const WSegment& s, const WSegment& choice)
{
    const int c = s.Compare(choice);
    return c == 1 || (c == -1 && choice.Compare(s) == -1 && s.X2 < choice.X2);
}

bool WSegList::TakesRightEnd(const WSegment& s, const WSegment& choice)
{
    const int c = s.Compare(choice);
    return c == 1 || (c == -1 && choice.Compare(s) == -1 && s.X1 > choice.X1);
}

// The leftmost and the rightmost segments always belong to the profile.
std::pair<WSegment*, WSegment*> WSegList::MarkExtremes()
{
    WSegment* left = nullptr;
    WSegment* right = nullptr;
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        WSegment& s = **it;
        if (!left || s.X1 < left->X1 || (s.X1 == left->X1 && TakesLeftEnd(s, *left)))
            left = &s;
        if (!right || s.X2 > right->X2 || (s.X2 == right->X2 && TakesRightEnd(s, *right)))
            right = &s;
    }
    left->IsProfile = 1;
    right->IsProfile = 1;
    return {left, right};
}

void WSegList::GatherProfileAtHead()
{
    if (m_items.size() <= 2)
        return;
    Iter it = std::next(m_items.begin(), 2);
    while (it != m_items.end()) {
        const Iter next = std::next(it);
        if ((*it)->IsProfile)
            m_items.splice(m_items.begin(), m_items, it);
        it = next;
    }
}

int WSegList::SortProfileRun()
{
    Iter runEnd = m_items.begin();
    int length = 0;
    while (runEnd != m_items.end() && (*runEnd)->IsProfile) {
        ++runEnd;
        ++length;
    }
    SortNodes(m_items.begin(), runEnd, StartKey, true);
    return length;
}

void WSegList::SortByStart()
{
    StopTracking();
    SortNodes(m_items.begin(), m_items.end(), StartKey, true);
    Renumber();
}

void WSegList::SortByEndDescending()
{
    StopTracking();
    SortNodes(m_items.begin(), m_items.end(), EndKey, false);
    Renumber();
}

qint32 WSegList::ProfileYAt(qint32 x) const
{
    for (const auto& item : m_items) {
        const WSegment& s = *item;
        if (!s.IsProfile)
            break;
        if (!Covers(s, x))
            continue;
        if (x == s.X1)
            return s.Y1;
        if (x == s.X2)
            return s.Y2;
        return s.YAt(x);
    }
    return kAbsentFixed;
}

int WSegList::ProfileIndexAt(qint32 x) const
{
    int index = 0;
    for (const auto& item : m_items) {
        ++index;
        if (Covers(*item, x))
            return index;
        if (!item->IsProfile)
            break;
    }
    return 0;
}

std::optional<qint32> WSegList::FindSurfaceYAt(qint32 x) const
{
    const int index = ProfileIndexAt(x);
    if (index == 0)
        return std::nullopt;
    return At(index - 1)->YAt(x);
}

qint32 WSegList::SurfaceYAt(qint32 x) const
{
    return FindSurfaceYAt(x).value_or(0);
}

int WSegList::IndexOf(const WSegment* segment) const
{
    int index = 0;
    for (const auto& item : m_items) {
        ++index;
        if (item.get() == segment)
            return index;
    }
    return 0;
}

WSegment* WSegList::NextProfileSegment(const WSegment* segment) const
{
    for (auto it = m_items.begin(); it != m_items.end() && (*it)->IsProfile; ++it) {
        if (it->get() != segment)
            continue;
        const auto next = std::next(it);
        return next != m_items.end() && (*next)->IsProfile ? next->get() : nullptr;
    }
    return nullptr;
}

bool WSegList::Crosses(const WSegment& segment) const
{
    bool crosses = false;
    // Segments meet only where their x-ranges do.
    ForEachMeeting(segment.X1, segment.X2, [&](const WSegment* s) {
        if (!crosses && segment.IntersectPoint(*s) && !segment.LineHolds(s->X1, s->Y1))
            crosses = true;
    });
    return crosses;
}

bool WSegList::AddUnique(std::unique_ptr<WSegment> segment)
{
    if (!segment || segment->IsPoint())
        return false;
    if (const WSegment* same = FindSameEnds(*segment))
        Detach(m_nodes.at(same));
    AttachBack(std::move(segment));
    return true;
}

WSegment* WSegList::AddHead(std::unique_ptr<WSegment> segment)
{
    return AttachFront(std::move(segment));
}

std::unique_ptr<WSegment> WSegList::Take(const WSegment* segment)
{
    const auto node = m_nodes.find(segment);
    if (node == m_nodes.end())
        return nullptr;
    return Detach(node->second);
}

void WSegList::RemoveVertical()
{
    for (Iter it = m_items.begin(); it != m_items.end();) {
        const Iter next = std::next(it);
        if ((*it)->IsVertical())
            Detach(it);
        it = next;
    }
}

void WSegList::DeleteAll()
{
    StopTracking();
    m_items.clear();
    m_nodes.clear();
    m_index.Clear();
    m_indexed = false;
    for (Extreme& e : m_extremes)
        e = Extreme();
}

void WSegList::Mirror()
{
    // The segments leave and come back in the same order, so that the index and
    // the extremes are built anew over the reflected ends.
    Container items;
    items.swap(m_items);
    DeleteAll();
    for (auto& s : items) {
        const qint32 x1 = s->X1;
        const qint32 y1 = s->Y1;
        if (s->X1 < s->X2) {
            s->SetStart(FixedNegate(s->X2), s->Y2);
            s->SetEnd(FixedNegate(x1), y1);
        } else {
            s->SetStart(FixedNegate(x1), y1);
            s->SetEnd(FixedNegate(s->X2), s->Y2);
        }
        AttachBack(std::move(s));
    }
}

void WSegList::Merge(WSegList& other)
{
    if (&other == this)
        return;
    for (Iter it = other.m_items.begin(); it != other.m_items.end();) {
        const Iter next = std::next(it);
        if (!(*it)->IsPoint())
            AddUnique(other.Detach(it));
        it = next;
    }
}

void WSegList::Insert(std::unique_ptr<WSegment> segment, WSegList& dest, bool takeOver)
{
    if (!segment)
        return;
    if (segment->IsPoint()) {
        SplitAt(segment->X1, segment->Y1);
        return;
    }
    WSegList pieces;
    pieces.AttachBack(std::move(segment));
    if (!IsEmpty()) {
        // Pieces appended while cutting are visited too.
        for (Iter q = pieces.m_items.begin(); q != pieces.m_items.end();) {
            if (CutAgainstList(pieces, **q, takeOver)) {
                const Iter next = std::next(q);
                pieces.Detach(q);
                q = next;
            } else {
                ++q;
            }
        }
    }
    dest.Merge(pieces);
}

// Cuts piece q and the list at every meeting point. True when q merged into a
// list segment and is to be dropped.
//
// Only segments whose x-range meets q's can meet it, and q only shrinks; pieces
// split off go to the head, where the walk from the head would not see them.
bool WSegList::CutAgainstList(WSegList& pieces, WSegment& q, bool takeOver)
{
    for (WSegment* item : Meeting(q.X1, q.X2)) {
        WSegment& s = *item;
        const std::optional<QPoint> p = q.IntersectPoint(s);
        if (!p)
            continue;
        const qint32 px = p->x();
        const qint32 py = p->y();
        if (s.X1 < px && px < s.X2) {
            AttachFront(Piece(s.X1, s.Y1, px, py, s, s.DrawFlag));
            MoveStart(s, px, py);
        }
        if (q.X1 < px && px < q.X2) {
            pieces.AddUnique(Piece(px, py, q.X2, q.Y2, q, q.DrawFlag));
            pieces.MoveEnd(q, px, py);
        }
        if (q.StartsAt(s.X1, s.Y1) && MergeAtCommonStart(pieces, q, s, takeOver))
            return true;
    }
    return false;
}

// q and s start at the same point. Where one runs along the other to within the
// tolerance, the shorter one's span is shared. True when q is used up.
bool WSegList::MergeAtCommonStart(WSegList& pieces, WSegment& q, WSegment& s, bool takeOver)
{
    if (s.X2 < q.X2 && std::abs(qint64(q.YAt(s.X2)) - s.Y2) < kMergeTolerance) {
        pieces.MoveStart(q, s.X2, s.Y2);
        return false;
    }
    if (s.X2 == q.X2 && s.Y2 == q.Y2) {
        if (takeOver) {
            s.Soil = q.Soil;
            s.DrawFlag = q.DrawFlag;
        }
        return true;
    }
    if (s.X2 > q.X2 && std::abs(qint64(s.YAt(q.X2)) - q.Y2) < kMergeTolerance) {
        // The shared span is the part q covers: with takeOver it is the part that
        // takes q's soil, as for identical segments; s keeps the rest.
        auto shared = Piece(s.X1, s.Y1, q.X2, q.Y2, s, s.DrawFlag);
        if (takeOver) {
            shared->Soil = q.Soil;
            shared->DrawFlag = q.DrawFlag;
        }
        AttachFront(std::move(shared));
        MoveStart(s, q.X2, q.Y2);
        return true;
    }
    return false;
}

void WSegList::AddSegment(const OPoint& a, const OPoint& b, OSoil* soil, bool useW)
{
    Insert(std::make_unique<WSegment>(a, b, soil, 1, useW), *this, false);
}

void WSegList::AddSegment(qint32 x1, qint32 y1, qint32 x2, qint32 y2, OSoil* soil)
{
    Insert(std::make_unique<WSegment>(x1, y1, x2, y2, soil, 1), *this, false);
}

void WSegList::SplitUnderAndAssignSoils(WSegList& g)
{
    if (&g == this)
        return;
    // Pieces appended to g while cutting are visited too.
    for (auto& piece : g.m_items)
        SplitUnder(g, *piece);
    for (auto& piece : g.m_items) {
        const qint32 mx = Half(piece->X1, piece->X2);
        const qint32 my = Half(piece->Y1, piece->Y2);
        if (const WSegment* above = FindSegmentAbove(mx, my))
            piece->Soil = above->Soil;
    }
}

// Cuts `piece` where a segment lying above it is the lowest one above the cut.
void WSegList::SplitUnder(WSegList& g, WSegment& piece) const
{
    std::vector<WSegment*> above;
    for (WSegment* s : Meeting(piece.X1, piece.X2))
        if (s->Compare(piece) > 0)
            above.push_back(s);
    SortAsExchange(above, StartKey, true);
    for (WSegment* s : above) {
        const qint32 y1 = piece.YAt(s->X1);
        if (LowestAtOrAbove(above.begin(), above.end(), s->X1, y1) == s && piece.X1 < s->X1 &&
            s->X1 < piece.X2) {
            g.AttachFront(Piece(piece.X1, piece.Y1, s->X1, y1, piece, 1));
            g.MoveStart(piece, s->X1, y1);
        }
        const qint32 y2 = piece.YAt(s->X2);
        if (LowestAtOrAbove(above.begin(), above.end(), s->X2, y2) == s && piece.X1 < s->X2 &&
            s->X2 < piece.X2) {
            g.AddUnique(Piece(s->X2, y2, piece.X2, piece.Y2, piece, 1));
            g.MoveEnd(piece, s->X2, y2);
        }
    }
}

bool WSegList::AddSurfaceLine(WSegList& dest, qint32 x1, qint32 y1, qint32 x2, qint32 y2,
                              OSoil* soil, bool leftToRight)
{
    if (IsEmpty())
        return false;
    WSegList pieces;
    pieces.AddSegment(x1, y1, x2, y2, soil);
    ComputeProfile();
    CutSurfaceLine(pieces, std::min(x1, x2), std::max(x1, x2));
    const bool whole = KeepAboveGround(pieces, leftToRight);
    for (const auto& piece : pieces.m_items)
        dest.AddSegment(piece->X1, piece->Y1, piece->X2, piece->Y2, piece->Soil);
    return whole;
}

// Cuts the line's pieces where the profile meets them: at an end of a piece the
// profile is split there; inside a piece the piece ends there and the rest is
// inserted into the arrangement, its pieces joining the line's.
//
// The pieces stay within the line's x-range, so only profile segments meeting it
// can meet them; pieces of the list split off go to the head, behind the walk.
void WSegList::CutSurfaceLine(WSegList& pieces, qint32 lo, qint32 hi)
{
    // Cutting leaves every flag as it is: the profile segments are known first.
    std::vector<WSegment*> profile;
    ProfileMeeting(lo, hi, profile);
    std::sort(profile.begin(), profile.end(), OrderLess());
    for (WSegment* item : profile) {
        WSegment& s = *item;
        for (auto& qItem : pieces.m_items) {
            WSegment& q = *qItem;
            const std::optional<QPoint> p = s.IntersectPoint(q);
            if (!p)
                continue;
            if (p->x() == q.X1 || p->x() == q.X2) {
                SplitAt(p->x(), p->y());
            } else {
                auto rest = std::make_unique<WSegment>(p->x(), p->y(), q.X2, q.Y2, q.Soil, 1);
                rest->IsProfile = 1;
                pieces.MoveEnd(q, p->x(), p->y());
                Insert(std::move(rest), pieces, false);
            }
            break;
        }
    }
}

// A line reaching the section's edge meets nearly every segment: its profile
// segments are gathered from the run, kept in the order of their starts, rather
// than from every segment the index holds in its range.
void WSegList::ProfileMeeting(qint32 lo, qint32 hi, std::vector<WSegment*>& found) const
{
    found.clear();
    const auto take = [&](WSegment* s) {
        if (s->IsProfile)
            found.push_back(s);
    };
    if (!m_tracking || lo >= hi) {
        ForEachMeeting(lo, hi, take);
        return;
    }
    // Those standing over lo, then the placed run segments starting after it up
    // to hi, then the touched ones not yet placed.
    ForEachMeeting(lo, lo, take);
    // A placed run segment starts where it was placed: touching it takes it out.
    for (auto it = m_run.lower_bound(RunKey{lo + 1, 0, 0});
         it != m_run.end() && (*it)->m_runX <= hi; ++it)
        take(*it);
    const std::size_t placed = found.size();
    for (WSegment* s : m_dirtyList)
        if (s->m_dirty && s->X1 > lo && s->X1 <= hi && m_nodes.count(s))
            take(s);
    // A touched segment may be named twice in the list.
    if (found.size() > placed + 1) {
        std::sort(found.begin() + qsizetype(placed), found.end());
        found.erase(std::unique(found.begin() + qsizetype(placed), found.end()), found.end());
    }
}

// Orders the pieces and drops the first one that lies under a segment of this
// list, with every later one. True when none was dropped.
bool WSegList::KeepAboveGround(WSegList& pieces, bool leftToRight) const
{
    if (leftToRight)
        pieces.SortByStart();
    else
        pieces.SortByEndDescending();
    for (Iter it = pieces.m_items.begin(); it != pieces.m_items.end(); ++it) {
        const WSegment& q = **it;
        if (FindSegmentAbove(Half(q.X1, q.X2), Half(q.Y1, q.Y2))) {
            while (it != pieces.m_items.end()) {
                const Iter next = std::next(it);
                pieces.Detach(it);
                it = next;
            }
            return false;
        }
    }
    return true;
}

// The copy keeps all that decides the later operations: the order of the
// segments and their numbers, the index's buckets in their order (questions
// answer in the order they hold), the extremes and the kept profile.
void WSegList::CopyFrom(const WSegList& other)
{
    if (&other == this)
        return;
    DeleteAll();
    // The numbers grow from the head to the tail: a segment of other is found
    // among them by its number, its copy at the same place.
    std::vector<qint64> orders;
    std::vector<const WSegment*> originals;
    std::vector<WSegment*> copies;
    orders.reserve(other.m_items.size());
    originals.reserve(other.m_items.size());
    copies.reserve(other.m_items.size());
    m_nodes.reserve(other.m_items.size());
    for (const auto& item : other.m_items) {
        const WSegment& from = *item;
        auto s = std::make_unique<WSegment>(from);
        s->IsProfile = from.IsProfile;
        s->m_order = from.m_order;
        s->m_above = from.m_above;
        s->m_below = from.m_below;
        s->m_runX = from.m_runX;
        s->m_walked = from.m_walked;
        s->m_stamp = from.m_stamp;
        s->m_dirty = from.m_dirty;
        s->m_placing = from.m_placing;
        s->m_where = from.m_where;
        orders.push_back(from.m_order);
        originals.push_back(&from);
        copies.push_back(s.get());
        m_items.push_back(std::move(s));
        m_nodes.emplace(m_items.back().get(), std::prev(m_items.end()));
    }
    const auto copyOf = [&](const WSegment* s) {
        const auto at = std::size_t(std::lower_bound(orders.begin(), orders.end(), s->m_order) -
                                    orders.begin());
        if (at < originals.size() && originals[at] == s)
            return copies[at];
        // Numbers out of order: found by a walk.
        return copies[std::size_t(std::find(originals.begin(), originals.end(), s) -
                                  originals.begin())];
    };
    // The other list may still name segments it no longer holds; such a name is
    // only ever looked up among the held ones, so it is the copy's name of the
    // held segment at that address, if any, and else nothing (and it is not
    // followed).
    const auto heldCopy = [&](const WSegment* s) -> WSegment* {
        return other.m_nodes.count(s) ? copyOf(s) : nullptr;
    };

    m_indexed = other.m_indexed;
    if (m_indexed)
        m_index.CopyFrom(other.m_index, copyOf);
    for (int i = 0; i < 4; ++i)
        m_extremes[i] = other.m_extremes[i];

    m_tracking = other.m_tracking;
    m_placeStamp = other.m_placeStamp;
    for (const WSegment* s : other.m_run)
        m_run.insert(m_run.end(), copyOf(s));
    for (const WSegment* s : other.m_rest)
        m_rest.insert(m_rest.end(), copyOf(s));
    m_dirtyList.reserve(other.m_dirtyList.size());
    for (const WSegment* s : other.m_dirtyList)
        if (WSegment* copy = heldCopy(s))
            m_dirtyList.push_back(copy);
    m_raised.reserve(other.m_raised.size());
    for (const WSegment* s : other.m_raised) {
        WSegment* copy = copyOf(s);
        copy->m_raisedAt = qint32(m_raised.size());
        m_raised.push_back(copy);
    }
    m_lastLeft = heldCopy(other.m_lastLeft);
    m_lastRight = heldCopy(other.m_lastRight);
}

#include "model/WSegList.h"

#include "model/OPoint.h"
#include "model/OSoil.h"
#include "model/SegmentMath.h"

#include <algorithm>
#include <iterator>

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

// Exchange sort as the list has always done it: every later element for which
// swapIn(current, later) holds is exchanged into the current position.
template <class It, class SwapIn> void ExchangeSort(It first, It last, SwapIn swapIn)
{
    for (It i = first; i != last; ++i)
        for (It j = std::next(i); j != last; ++j)
            if (swapIn(**i, **j))
                std::iter_swap(i, j);
}

qint32 StartKey(const WSegment& s)
{
    return s.X1;
}

qint32 EndKey(const WSegment& s)
{
    return s.X2;
}

// The order the exchange sort gives by a key (ascending, or descending): with
// keys all different that is the one sorted order, found in n log n; equal keys
// leave their elements in the order only the exchange sort itself tells.
template <class Vec> void SortAsExchange(Vec& items, qint32 (*key)(const WSegment&), bool ascending)
{
    // One sort of the keys with their positions tells both whether the keys
    // differ and, when they do, where each element goes.
    std::vector<std::pair<qint32, std::size_t>> keyed;
    keyed.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        keyed.emplace_back(key(*items[i]), i);
    std::sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
        return ascending ? a.first < b.first : a.first > b.first;
    });
    const auto same =
        std::adjacent_find(keyed.begin(), keyed.end(),
                           [](const auto& a, const auto& b) { return a.first == b.first; });
    if (same == keyed.end()) {
        Vec sorted;
        sorted.reserve(items.size());
        for (const auto& k : keyed)
            sorted.push_back(std::move(items[k.second]));
        items = std::move(sorted);
        return;
    }
    ExchangeSort(items.begin(), items.end(), [&](const WSegment& current, const WSegment& later) {
        return ascending ? key(current) >= key(later) : key(later) >= key(current);
    });
}

// SortAsExchange of the list nodes [first, last), done on their values in a vector.
void SortRangeAsExchange(std::list<std::unique_ptr<WSegment>>::iterator first,
                         std::list<std::unique_ptr<WSegment>>::iterator last,
                         qint32 (*key)(const WSegment&), bool ascending)
{
    std::vector<std::unique_ptr<WSegment>> items;
    for (auto it = first; it != last; ++it)
        items.push_back(std::move(*it));
    SortAsExchange(items, key, ascending);
    auto it = first;
    for (auto& item : items)
        *it++ = std::move(item);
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

} // namespace

WSegment* WSegList::At(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return std::next(m_items.begin(), index)->get();
}

qint32 WSegList::GetMinX(bool profileOnly) const
{
    std::optional<qint32> v;
    for (const auto& s : m_items)
        if (!profileOnly || s->IsProfile)
            v = v ? std::min(*v, s->X1) : s->X1;
    return v.value_or(0);
}

qint32 WSegList::GetMaxX(bool profileOnly) const
{
    std::optional<qint32> v;
    for (const auto& s : m_items)
        if (!profileOnly || s->IsProfile)
            v = v ? std::max(*v, s->X2) : s->X2;
    return v.value_or(kEmptyMaxX);
}

qint32 WSegList::GetMinY() const
{
    std::optional<qint32> v;
    for (const auto& s : m_items)
        for (qint32 y : {s->Y1, s->Y2})
            if (y != kAbsentFixed)
                v = v ? std::min(*v, y) : y;
    return v.value_or(0);
}

qint32 WSegList::GetMaxY() const
{
    std::optional<qint32> v;
    for (const auto& s : m_items)
        for (qint32 y : {s->Y1, s->Y2})
            if (y != kAbsentFixed)
                v = v ? std::max(*v, y) : y;
    return v.value_or(kEmptyMaxY);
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

WSegment* WSegList::FindSegmentAbove(qint32 x, qint32 y) const
{
    return LowestAtOrAbove(m_items.begin(), m_items.end(), x, y);
}

WSegment* WSegList::FindSegmentWithEnd(qint32 x, qint32 y) const
{
    for (const auto& s : m_items)
        if (s->StartsAt(x, y) || s->EndsAt(x, y))
            return s.get();
    return nullptr;
}

void WSegList::SplitAt(qint32 x, qint32 y)
{
    // Pieces go to the head, behind the walk: each segment is visited once.
    for (auto& item : m_items) {
        WSegment& s = *item;
        if (!(s.X1 < x && x < s.X2))
            continue;
        const bool horizontalThrough = s.Y1 == s.Y2 && s.Y1 == y;
        if (!horizontalThrough && (y == kAbsentFixed || !s.LineHolds(x, y)))
            continue;
        m_items.push_front(Piece(s.X1, s.Y1, x, y, s, s.DrawFlag));
        s.SetStart(x, y);
    }
}

int WSegList::ComputeProfile()
{
    if (m_items.empty())
        return 0;
    ClassifyProfile();
    MarkExtremes();
    GatherProfileAtHead();
    return SortProfileRun();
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

// The leftmost and the rightmost segments always belong to the profile; on equal
// abscissas the one lying above the current choice wins.
void WSegList::MarkExtremes()
{
    WSegment* left = nullptr;
    WSegment* right = nullptr;
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        WSegment& s = **it;
        if (!left || s.X1 < left->X1 || (s.X1 == left->X1 && s.Compare(*left) == 1))
            left = &s;
        if (!right || s.X2 > right->X2 || (s.X2 == right->X2 && s.Compare(*right) == 1))
            right = &s;
    }
    left->IsProfile = 1;
    right->IsProfile = 1;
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
    SortRangeAsExchange(m_items.begin(), runEnd, StartKey, true);
    return length;
}

void WSegList::SortByStart()
{
    SortRangeAsExchange(m_items.begin(), m_items.end(), StartKey, true);
}

void WSegList::SortByEndDescending()
{
    SortRangeAsExchange(m_items.begin(), m_items.end(), EndKey, false);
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
    for (const auto& item : m_items) {
        const WSegment& s = *item;
        if (segment.IntersectPoint(s) && !segment.LineHolds(s.X1, s.Y1))
            return true;
    }
    return false;
}

bool WSegList::AddUnique(std::unique_ptr<WSegment> segment)
{
    if (!segment || segment->IsPoint())
        return false;
    const auto same = std::find_if(m_items.begin(), m_items.end(),
                                   [&](const auto& s) { return s->SameEnds(*segment); });
    if (same != m_items.end())
        m_items.erase(same);
    m_items.push_back(std::move(segment));
    return true;
}

WSegment* WSegList::AddHead(std::unique_ptr<WSegment> segment)
{
    m_items.push_front(std::move(segment));
    return m_items.front().get();
}

std::unique_ptr<WSegment> WSegList::Take(const WSegment* segment)
{
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [&](const auto& s) { return s.get() == segment; });
    if (it == m_items.end())
        return nullptr;
    std::unique_ptr<WSegment> taken = std::move(*it);
    m_items.erase(it);
    return taken;
}

void WSegList::RemoveVertical()
{
    m_items.remove_if([](const auto& s) { return s->IsVertical(); });
}

void WSegList::DeleteAll()
{
    m_items.clear();
}

void WSegList::Merge(WSegList& other)
{
    if (&other == this)
        return;
    for (Iter it = other.m_items.begin(); it != other.m_items.end();) {
        if ((*it)->IsPoint()) {
            ++it;
            continue;
        }
        AddUnique(std::move(*it));
        it = other.m_items.erase(it);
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
    pieces.m_items.push_back(std::move(segment));
    if (!IsEmpty()) {
        // Pieces appended while cutting are visited too.
        for (Iter q = pieces.m_items.begin(); q != pieces.m_items.end();) {
            if (CutAgainstList(pieces, **q, takeOver))
                q = pieces.m_items.erase(q);
            else
                ++q;
        }
    }
    dest.Merge(pieces);
}

// Cuts piece q and the list at every meeting point. True when q merged into a
// list segment and is to be dropped.
bool WSegList::CutAgainstList(WSegList& pieces, WSegment& q, bool takeOver)
{
    for (auto& item : m_items) {
        WSegment& s = *item;
        const std::optional<QPoint> p = q.IntersectPoint(s);
        if (!p)
            continue;
        const qint32 px = p->x();
        const qint32 py = p->y();
        if (s.X1 < px && px < s.X2) {
            m_items.push_front(Piece(s.X1, s.Y1, px, py, s, s.DrawFlag));
            s.SetStart(px, py);
        }
        if (q.X1 < px && px < q.X2) {
            pieces.AddUnique(Piece(px, py, q.X2, q.Y2, q, q.DrawFlag));
            q.SetEnd(px, py);
        }
        if (q.StartsAt(s.X1, s.Y1) && MergeAtCommonStart(q, s, takeOver))
            return true;
    }
    return false;
}

// q and s start at the same point. Where one runs along the other to within the
// tolerance, the shorter one's span is shared. True when q is used up.
bool WSegList::MergeAtCommonStart(WSegment& q, WSegment& s, bool takeOver)
{
    if (s.X2 < q.X2 && std::abs(qint64(q.YAt(s.X2)) - s.Y2) < kMergeTolerance) {
        q.SetStart(s.X2, s.Y2);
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
        m_items.push_front(std::move(shared));
        s.SetStart(q.X2, q.Y2);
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
    for (const auto& s : m_items)
        if (s->Compare(piece) > 0)
            above.push_back(s.get());
    SortAsExchange(above, StartKey, true);
    for (WSegment* s : above) {
        const qint32 y1 = piece.YAt(s->X1);
        if (LowestAtOrAbove(above.begin(), above.end(), s->X1, y1) == s && piece.X1 < s->X1 &&
            s->X1 < piece.X2) {
            g.m_items.push_front(Piece(piece.X1, piece.Y1, s->X1, y1, piece, 1));
            piece.SetStart(s->X1, y1);
        }
        const qint32 y2 = piece.YAt(s->X2);
        if (LowestAtOrAbove(above.begin(), above.end(), s->X2, y2) == s && piece.X1 < s->X2 &&
            s->X2 < piece.X2) {
            g.AddUnique(Piece(s->X2, y2, piece.X2, piece.Y2, piece, 1));
            piece.SetEnd(s->X2, y2);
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
    CutSurfaceLine(pieces);
    const bool whole = KeepAboveGround(pieces, leftToRight);
    for (const auto& piece : pieces.m_items)
        dest.AddSegment(piece->X1, piece->Y1, piece->X2, piece->Y2, piece->Soil);
    return whole;
}

// Cuts the line's pieces where the profile meets them: at an end of a piece the
// profile is split there; inside a piece the piece ends there and the rest is
// inserted into the arrangement, its pieces joining the line's.
void WSegList::CutSurfaceLine(WSegList& pieces)
{
    for (auto& item : m_items) {
        WSegment& s = *item;
        if (!s.IsProfile)
            continue;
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
                q.SetEnd(p->x(), p->y());
                Insert(std::move(rest), pieces, false);
            }
            break;
        }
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
            pieces.m_items.erase(it, pieces.m_items.end());
            return false;
        }
    }
    return true;
}

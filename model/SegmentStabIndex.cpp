#include "model/SegmentStabIndex.h"

#include "model/WSegList.h"

#include <algorithm>

// The leaves are the distinct ends and the open gaps between them: leaf 2i is
// the end m_coords[i], leaf 2i + 1 the gap after it. A segment covers the leaves
// from its start's to its end's.
SegmentStabIndex::SegmentStabIndex(const WSegList& list)
{
    for (const auto& s : list)
        m_segments.push_back(s.get());
    m_profileLimit = int(m_segments.size());
    for (int i = 0; i < int(m_segments.size()); ++i) {
        if (!m_segments[i]->IsProfile) {
            m_profileLimit = i + 1; // the walk still looks at the first other one
            break;
        }
    }
    m_coords.reserve(m_segments.size() * 2);
    for (const WSegment* s : m_segments) {
        m_coords.push_back(s->X1);
        m_coords.push_back(s->X2);
    }
    std::sort(m_coords.begin(), m_coords.end());
    m_coords.erase(std::unique(m_coords.begin(), m_coords.end()), m_coords.end());
    if (m_coords.empty())
        return;
    m_leaves = int(m_coords.size()) * 2 - 1;
    m_nodes.resize(std::size_t(m_leaves) * 4);
    auto leafOf = [this](qint32 x) {
        return int(std::lower_bound(m_coords.begin(), m_coords.end(), x) - m_coords.begin()) * 2;
    };
    for (int i = 0; i < int(m_segments.size()); ++i) {
        const WSegment* s = m_segments[i];
        // A segment whose ends are out of order covers nothing, as in the list.
        if (s->X1 <= s->X2)
            Add(1, 0, m_leaves - 1, leafOf(s->X1), leafOf(s->X2), i);
    }
}

void SegmentStabIndex::Add(int node, int lo, int hi, int from, int to, int entry)
{
    if (to < lo || hi < from)
        return;
    if (from <= lo && hi <= to) {
        m_nodes[node].push_back(entry);
        return;
    }
    const int mid = lo + (hi - lo) / 2;
    Add(node * 2, lo, mid, from, to, entry);
    Add(node * 2 + 1, mid + 1, hi, from, to, entry);
}

template <class Visit> void SegmentStabIndex::Stab(qint32 x, Visit visit) const
{
    if (m_leaves == 0 || x < m_coords.front() || x > m_coords.back())
        return;
    const auto at = std::lower_bound(m_coords.begin(), m_coords.end(), x);
    const int index = int(at - m_coords.begin());
    const int leaf = *at == x ? index * 2 : index * 2 - 1;
    int node = 1;
    int lo = 0;
    int hi = m_leaves - 1;
    for (;;) {
        for (int entry : m_nodes[node])
            visit(entry);
        if (lo == hi)
            return;
        const int mid = lo + (hi - lo) / 2;
        if (leaf <= mid) {
            node = node * 2;
            hi = mid;
        } else {
            node = node * 2 + 1;
            lo = mid + 1;
        }
    }
}

SegmentStabIndex::Found SegmentStabIndex::FindSegmentAbove(qint32 x, qint32 y) const
{
    int best = -1;
    qint32 bestY = 0;
    Stab(x, [&](int entry) {
        const qint32 sy = m_segments[entry]->YAt(x);
        if (sy < y)
            return;
        if (best < 0 || sy < bestY || (sy == bestY && entry < best)) {
            best = entry;
            bestY = sy;
        }
    });
    if (best < 0)
        return {};
    return {m_segments[best], best + 1};
}

int SegmentStabIndex::ProfileIndexAt(qint32 x) const
{
    int first = -1;
    Stab(x, [&](int entry) {
        if (entry < m_profileLimit && (first < 0 || entry < first))
            first = entry;
    });
    return first + 1;
}

#pragma once

#include <QtGlobal>

#include <vector>

class WSegList;
class WSegment;

// The segments of a list as they stand, indexed by their x-ranges, for many
// questions about one unchanged list: each answers in about log n plus the
// number of segments covering the abscissa, where the list's own answers walk
// the whole list. Answers are the list's own, position for position; the index
// holds raw pointers and is void once the list changes.
class SegmentStabIndex
{
public:
    explicit SegmentStabIndex(const WSegList& list);

    struct Found
    {
        const WSegment* segment = nullptr;
        int position = 0; // 1-based position in the list, 0 when none
    };

    // WSegList::FindSegmentAbove with the position of the segment found.
    Found FindSegmentAbove(qint32 x, qint32 y) const;
    // WSegList::ProfileIndexAt.
    int ProfileIndexAt(qint32 x) const;

private:
    // Calls visit(entry index) for every segment whose closed x-range holds x.
    template <class Visit> void Stab(qint32 x, Visit visit) const;
    void Add(int node, int lo, int hi, int from, int to, int entry);

    std::vector<const WSegment*> m_segments; // in list order
    std::vector<qint32> m_coords;            // the distinct ends, ascending
    std::vector<std::vector<int>> m_nodes;   // segment tree over the leaves
    int m_leaves = 0;
    int m_profileLimit = 0; // positions the profile walk looks at
};

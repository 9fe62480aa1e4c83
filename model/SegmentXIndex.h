#pragma once

#include "model/WSegment.h"

#include <QtGlobal>

#include <algorithm>
#include <vector>

// The segments of a list by their x-ranges (fixed point, 1e-4 m), in buckets of
// 2^16 units (6.55 m) side by side: a segment stands in every bucket its closed
// x-range [X1, X2] meets; one meeting more than kLongBuckets buckets (a stratum
// not yet cut by the walls) stands apart, asked on every question. The owner
// tells the index of every change of a segment's abscissas (Update) before it
// asks again; ordinates may change freely. Questions answer in the number of
// buckets of the range asked plus the segments standing in them and the long
// ones, whatever the size of the list.
class SegmentXIndex
{
public:
    void Add(WSegment* segment);
    // The segment as the index last saw it, by its abscissas then.
    void Remove(const WSegment* segment, qint32 x1, qint32 x2);
    void Remove(const WSegment* segment);
    // After the abscissas of a segment changed from (oldX1, oldX2).
    void Update(WSegment* segment, qint32 oldX1, qint32 oldX2);
    void Clear();
    bool IsEmpty() const { return m_count == 0; }
    // Becomes the other index with every segment replaced by map(segment), each
    // bucket in the same order, so that questions visit in the same order.
    template <class Map> void CopyFrom(const SegmentXIndex& other, Map map)
    {
        m_long.clear();
        m_long.reserve(other.m_long.size());
        for (const WSegment* s : other.m_long)
            m_long.push_back(map(s));
        m_buckets.assign(other.m_buckets.size(), {});
        for (std::size_t b = 0; b < other.m_buckets.size(); ++b) {
            std::vector<WSegment*>& bucket = m_buckets[b];
            bucket.reserve(other.m_buckets[b].size());
            for (const WSegment* s : other.m_buckets[b])
                bucket.push_back(map(s));
        }
        m_base = other.m_base;
        m_count = other.m_count;
    }

    // Calls visit(WSegment*) once for every segment whose closed x-range meets
    // [lo, hi], in no set order.
    template <class Visit> void ForEachMeeting(qint32 lo, qint32 hi, Visit visit) const
    {
        if (lo > hi)
            return;
        for (WSegment* s : m_long)
            if (s->X1 <= hi && lo <= s->X2)
                visit(s);
        if (m_buckets.empty())
            return;
        const qint32 first = std::max(Bucket(lo), m_base);
        const qint32 last = std::min(Bucket(hi), qint32(m_base + qint32(m_buckets.size()) - 1));
        for (qint32 b = first; b <= last; ++b)
            for (WSegment* s : m_buckets[b - m_base])
                // A segment standing in several buckets is met in the first of
                // them that the range holds.
                if ((b == first || Bucket(s->X1) == b) && s->X1 <= hi && lo <= s->X2)
                    visit(s);
    }

    static constexpr int kShift = 16;
    static constexpr qint32 kLongBuckets = 8;
    static qint32 Bucket(qint32 x) { return x >> kShift; }
    static bool IsLong(qint32 x1, qint32 x2) { return Bucket(x2) - Bucket(x1) >= kLongBuckets; }

private:
    void Reserve(qint32 firstBucket, qint32 lastBucket);
    void Place(WSegment* segment, qint32 firstBucket, qint32 lastBucket);
    void Unplace(const WSegment* segment, qint32 firstBucket, qint32 lastBucket);

    void RemoveLong(const WSegment* segment);

    std::vector<WSegment*> m_long;
    std::vector<std::vector<WSegment*>> m_buckets; // bucket m_base + i at i
    qint32 m_base = 0;
    qint64 m_count = 0;
};

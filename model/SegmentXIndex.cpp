/*
 * Keeps each short segment in every bucket its x-range meets and each long one in m_long, with
 * m_count over both. Place indexes m_buckets from m_base without a bounds check, so Add and Update
 * call Reserve before it. Remove finds a segment by the abscissas it was placed under. When the
 * count reaches zero everything is cleared, and the next Add sets a fresh base.
 */
#include "model/SegmentXIndex.h"

// Makes buckets firstBucket..lastBucket exist without moving existing ones off their numbers:
// empty buckets are added in front (lowering m_base) or behind, and none is removed here.
void SegmentXIndex::Reserve(qint32 firstBucket, qint32 lastBucket)
{
    if (m_buckets.empty()) {
        m_base = firstBucket;
        m_buckets.resize(std::size_t(qint64(lastBucket) - firstBucket + 1));
        return;
    }
    if (firstBucket < m_base) {
        // Base 5 asked for bucket 2: three empty buckets go in front and the base becomes 2.
        const std::size_t grow = std::size_t(qint64(m_base) - firstBucket);
        m_buckets.insert(m_buckets.begin(), grow, {});
        m_base = firstBucket;
    }
    const qint64 end = qint64(m_base) + qint64(m_buckets.size());
    if (lastBucket >= end)
        m_buckets.resize(std::size_t(qint64(lastBucket) - m_base + 1));
}

void SegmentXIndex::Place(WSegment* segment, qint32 firstBucket, qint32 lastBucket)
{
    for (qint32 b = firstBucket; b <= lastBucket; ++b)
        m_buckets[b - m_base].push_back(segment);
}

void SegmentXIndex::Unplace(const WSegment* segment, qint32 firstBucket, qint32 lastBucket)
{
    for (qint32 b = firstBucket; b <= lastBucket; ++b) {
        std::vector<WSegment*>& bucket = m_buckets[b - m_base];
        const auto it = std::find(bucket.begin(), bucket.end(), segment);
        if (it != bucket.end()) {
            *it = bucket.back();
            bucket.pop_back();
        }
    }
}

void SegmentXIndex::RemoveLong(const WSegment* segment)
{
    const auto it = std::find(m_long.begin(), m_long.end(), segment);
    if (it != m_long.end()) {
        *it = m_long.back();
        m_long.pop_back();
    }
}

void SegmentXIndex::Add(WSegment* segment)
{
    ++m_count;
    // A long segment goes to m_long only, so Reserve never allocates its many buckets.
    if (IsLong(segment->X1, segment->X2)) {
        m_long.push_back(segment);
        return;
    }
    const qint32 first = Bucket(segment->X1);
    const qint32 last = Bucket(segment->X2);
    Reserve(first, last);
    Place(segment, first, last);
}

// The abscissas choose between m_long and the buckets, so they must be those of the last Add or
// Update.
void SegmentXIndex::Remove(const WSegment* segment, qint32 x1, qint32 x2)
{
    if (IsLong(x1, x2))
        RemoveLong(segment);
    else
        Unplace(segment, Bucket(x1), Bucket(x2));
    --m_count;
    if (m_count == 0)
        Clear();
}

void SegmentXIndex::Remove(const WSegment* segment)
{
    Remove(segment, segment->X1, segment->X2);
}

void SegmentXIndex::Update(WSegment* segment, qint32 oldX1, qint32 oldX2)
{
    const bool wasLong = IsLong(oldX1, oldX2);
    const bool isLong = IsLong(segment->X1, segment->X2);
    // Crossing between long and short removes and re-adds the segment; staying long needs nothing,
    // since m_long is tested by abscissa on each question.
    if (wasLong || isLong) {
        if (wasLong && isLong)
            return;
        Remove(segment, oldX1, oldX2);
        Add(segment);
        return;
    }
    const qint32 oldFirst = Bucket(oldX1);
    const qint32 oldLast = Bucket(oldX2);
    const qint32 first = Bucket(segment->X1);
    const qint32 last = Bucket(segment->X2);
    if (first == oldFirst && last == oldLast)
        return;
    // Old buckets already exist, so only the new range may need room. Old 2..4 and new 3..6 leave
    // bucket 2 and enter 5 and 6; buckets 3 and 4 keep the segment.
    Reserve(first, last);
    // Leave the buckets no longer met, enter those newly met.
    for (qint32 b = oldFirst; b <= oldLast; ++b)
        if (b < first || b > last)
            Unplace(segment, b, b);
    for (qint32 b = first; b <= last; ++b)
        if (b < oldFirst || b > oldLast)
            Place(segment, b, b);
}

void SegmentXIndex::Clear()
{
    m_long.clear();
    m_buckets.clear();
    m_base = 0;
    m_count = 0;
}

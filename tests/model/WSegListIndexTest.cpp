// The list answers questions about a point or a range from an index of its
// segments by x-range; these tests hold every answer to the plain walk from the
// head, after each step of a random run of the operations that add, cut, move,
// reorder and remove segments.

#include "model/WSegList.h"
#include "SeededDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// The plain walks: every segment from the head, the first in list order on ties.
const WSegment* PlainAbove(const WSegList& list, qint32 x, qint32 y)
{
    const WSegment* best = nullptr;
    for (const auto& s : list)
        if (s->X1 <= x && x <= s->X2 && s->YAt(x) >= y && (!best || s->YAt(x) < best->YAt(x)))
            best = s.get();
    return best;
}

const WSegment* PlainWithEnd(const WSegList& list, qint32 x, qint32 y)
{
    for (const auto& s : list)
        if (s->StartsAt(x, y) || s->EndsAt(x, y))
            return s.get();
    return nullptr;
}

const WSegment* PlainSameEnds(const WSegList& list, const WSegment& like)
{
    for (const auto& s : list)
        if (s->SameEnds(like))
            return s.get();
    return nullptr;
}

std::vector<WSegment*> PlainMeeting(const WSegList& list, qint32 lo, qint32 hi)
{
    std::vector<WSegment*> found;
    for (const auto& s : list)
        if (s->X1 <= hi && lo <= s->X2)
            found.push_back(s.get());
    return found;
}

bool PlainCrosses(const WSegList& list, const WSegment& segment)
{
    for (const auto& s : list)
        if (segment.IntersectPoint(*s) && !segment.LineHolds(s->X1, s->Y1))
            return true;
    return false;
}

struct Extents
{
    qint32 minX = 0, maxX = 1000000, minY = 0, maxY = 1000000;
    bool operator==(const Extents&) const = default;
};

Extents PlainExtents(const WSegList& list)
{
    std::optional<qint32> minX, maxX, minY, maxY;
    for (const auto& s : list) {
        minX = minX ? std::min(*minX, s->X1) : s->X1;
        maxX = maxX ? std::max(*maxX, s->X2) : s->X2;
        for (qint32 y : {s->Y1, s->Y2}) {
            if (y == kAbsentFixed)
                continue;
            minY = minY ? std::min(*minY, y) : y;
            maxY = maxY ? std::max(*maxY, y) : y;
        }
    }
    return {minX.value_or(0), maxX.value_or(1000000), minY.value_or(0), maxY.value_or(1000000)};
}

std::string Describe(const WSegment* s)
{
    if (!s)
        return "none";
    return std::to_string(s->X1) + "," + std::to_string(s->Y1) + "-" + std::to_string(s->X2) +
           "," + std::to_string(s->Y2);
}

struct IndexShape
{
    const char* name;
    qint32 origin;  // abscissas start here
    qint32 grid;    // and fall on multiples of this
    qint32 reach;   // the longest segment, in grid steps
    int verticals;  // one segment in this many is vertical (0: none)
};

// Bucket edges lie at multiples of 65536: a grid of 16384 puts ends on them,
// 65535 just beside them.
const IndexShape kIndexShapes[] = {
    {"EndsOnBucketEdges", -262144, 16384, 12, 5},
    {"EndsBesideBucketEdges", -131072, 65535, 6, 4},
    {"LongSegmentsAcrossManyBuckets", 0, 50000, 30, 0},
    {"ShortSegmentsInOneBucket", 1000, 7, 20, 3},
};

class WSegListIndex : public ::testing::TestWithParam<IndexShape>
{
protected:
    qint32 X(qint32 steps) const { return GetParam().origin + steps * GetParam().grid; }

    std::unique_ptr<WSegment> RandomSegment()
    {
        const IndexShape& shape = GetParam();
        const qint32 x1 = X(m_draw.Between(0, 40));
        const bool vertical = shape.verticals && m_draw.Between(1, shape.verticals) == 1;
        const qint32 x2 = vertical ? x1 : x1 + m_draw.Between(1, shape.reach) * shape.grid;
        return std::make_unique<WSegment>(x1, m_draw.Between(-10, 10) * 1000, x2,
                                          m_draw.Between(-10, 10) * 1000, nullptr, 1);
    }

    const WSegment* RandomMember()
    {
        return m_list.IsEmpty() ? nullptr : m_list.At(m_draw.Between(0, m_list.Count() - 1));
    }

    // One operation of those a rebuild uses, drawn at random.
    void Step()
    {
        switch (m_draw.Between(0, 9)) {
        case 0:
            m_list.AddHead(RandomSegment());
            break;
        case 1:
            m_list.AddUnique(RandomSegment());
            break;
        case 2: // the same ends again: the first of them is replaced
            if (const WSegment* s = RandomMember())
                m_list.AddUnique(std::make_unique<WSegment>(*s));
            break;
        case 3:
            if (const WSegment* s = RandomMember())
                m_list.Take(s);
            break;
        case 4: // a point on a segment, so that it is split there
            if (const WSegment* s = RandomMember(); s && s->X2 - s->X1 > 1) {
                const qint32 x = s->X1 + (s->X2 - s->X1) / 2;
                m_list.SplitAt(x, s->YAt(x));
            }
            break;
        case 5:
        case 6:
            m_list.Insert(RandomSegment(), m_list, m_draw.Between(0, 1) == 1);
            break;
        case 7:
            m_list.ComputeProfile();
            break;
        case 8:
            if (m_draw.Between(0, 3) == 0)
                m_list.RemoveVertical();
            else
                m_list.SortByStart();
            break;
        default: {
            WSegList dest;
            const qint32 x1 = X(m_draw.Between(0, 40));
            m_list.AddSurfaceLine(dest, x1, m_draw.Between(-10, 10) * 1000,
                                  x1 + m_draw.Between(1, 20) * GetParam().grid,
                                  m_draw.Between(-10, 10) * 1000, nullptr,
                                  m_draw.Between(0, 1) == 1);
            m_list.Merge(dest);
        }
        }
    }

    // Every question at the ends of the segments, beside them and between them.
    void CheckAnswers(int step)
    {
        SCOPED_TRACE("step " + std::to_string(step) + ", " + std::to_string(m_list.Count()) +
                     " segments");
        const Extents got{m_list.GetMinX(), m_list.GetMaxX(), m_list.GetMinY(),
                          m_list.GetMaxY()};
        ASSERT_EQ(got, PlainExtents(m_list));
        std::vector<qint32> xs = {X(-1), X(70)};
        for (const auto& s : m_list)
            for (qint32 x : {s->X1, s->X2})
                for (qint32 d : {-1, 0, 1})
                    xs.push_back(x + d);
        for (qint32 x : xs) {
            std::vector<qint32> ys = {-20000, 20000};
            for (const auto& s : m_list)
                if (s->X1 <= x && x <= s->X2)
                    for (qint32 d : {-1, 0, 1})
                        ys.push_back(s->YAt(x) + d);
            for (qint32 y : ys) {
                ASSERT_EQ(m_list.FindSegmentAbove(x, y), PlainAbove(m_list, x, y))
                    << "above " << x << "," << y << ": "
                    << Describe(m_list.FindSegmentAbove(x, y));
                ASSERT_EQ(m_list.FindSegmentWithEnd(x, y), PlainWithEnd(m_list, x, y))
                    << "end " << x << "," << y;
            }
            const qint32 hi = x + GetParam().grid * m_draw.Between(0, 5);
            ASSERT_EQ(m_list.Meeting(x, hi), PlainMeeting(m_list, x, hi))
                << "range " << x << ".." << hi;
        }
        for (const auto& s : m_list) {
            ASSERT_TRUE(m_list.Holds(s.get()));
            ASSERT_EQ(m_list.FindSameEnds(*s), PlainSameEnds(m_list, *s)) << Describe(s.get());
        }
        const auto probe = RandomSegment();
        ASSERT_FALSE(m_list.Holds(probe.get()));
        ASSERT_EQ(m_list.Crosses(*probe), PlainCrosses(m_list, *probe)) << Describe(probe.get());
    }

    SeededDraw m_draw{20261215};
    WSegList m_list;
};

} // namespace

TEST_P(WSegListIndex, AnswersAsThePlainWalkAfterEveryStep)
{
    for (int run = 0; run < 4; ++run) {
        m_list.DeleteAll();
        for (int step = 0; step < 80; ++step) {
            Step();
            CheckAnswers(step);
            if (HasFatalFailure())
                return;
        }
    }
}

// Emptied, the list has the extents of an empty list and finds nothing.
TEST_P(WSegListIndex, AnEmptiedListFindsNothing)
{
    for (int k = 0; k < 20; ++k)
        m_list.Insert(RandomSegment(), m_list, false);
    while (!m_list.IsEmpty())
        m_list.Take(RandomMember());
    EXPECT_EQ(PlainExtents(m_list), (Extents{m_list.GetMinX(), m_list.GetMaxX(),
                                             m_list.GetMinY(), m_list.GetMaxY()}));
    EXPECT_EQ(m_list.FindSegmentAbove(X(3), -20000), nullptr);
    EXPECT_TRUE(m_list.Meeting(X(-1), X(70)).empty());
    m_list.AddHead(RandomSegment());
    EXPECT_EQ(m_list.Meeting(X(-1), X(70)).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, WSegListIndex, ::testing::ValuesIn(kIndexShapes),
                         [](const auto& info) { return std::string(info.param.name); });

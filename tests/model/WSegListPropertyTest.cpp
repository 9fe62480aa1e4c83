#include "model/OPoint.h"
#include "model/OSoil.h"
#include "model/SegmentStabIndex.h"
#include "model/WSegList.h"
#include "SeededDraw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

using Draw = SeededDraw;

constexpr qint32 kWidth = 100000;

// A stratum across the whole section: x from 0 to kWidth, strictly increasing.
// A stratum across the whole section, x strictly increasing from 0 to kWidth.
// Coarse strata have their vertices on a grid of 1 m by 0.1 m: they share
// vertices and run along one another. Fine ones have vertices anywhere: their
// crossings fall between unit points and are truncated.
std::vector<OPoint> RandomStratum(Draw& draw, bool coarse)
{
    std::vector<OPoint> points;
    qint32 x = 0;
    while (points.empty() || points.back().X < kWidth) {
        const qint32 y = coarse ? draw.Between(-20, 20) * 1000 : draw.Between(-50000, 50000);
        points.emplace_back(x, y);
        x = std::min(kWidth, x + (coarse ? draw.Between(1, 3) * 10000 : draw.Between(1000, 30000)));
    }
    return points;
}

// `count` random strata inserted as the rebuild inserts them, each with a soil of
// its own kept in `soils`.
void AddRandomStrata(WSegList& list, Draw& draw, bool coarse, int count,
                     std::vector<std::unique_ptr<OSoil>>& soils)
{
    for (int k = 0; k < count; ++k) {
        soils.push_back(std::make_unique<OSoil>());
        const std::vector<OPoint> points = RandomStratum(draw, coarse);
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            list.AddSegment(points[i], points[i + 1], soils.back().get(), false);
    }
}

std::string Describe(const WSegList& list, int run)
{
    std::string text;
    for (int i = 0; i < run; ++i) {
        const WSegment* s = list.At(i);
        text += std::to_string(s->X1) + "," + std::to_string(s->Y1) + " - " +
                std::to_string(s->X2) + "," + std::to_string(s->Y2) + "\n";
    }
    return text;
}

} // namespace

// For random sets of strata spanning the section, as the rebuild inserts them,
// the profile starts at the left edge, ends at the right edge, runs by x, is
// continuous, and no segment rises above it.
TEST(WSegListProperty, ProfileOfRandomStrataIsOrderedAndContinuous)
{
    Draw draw(20261214);
    std::vector<std::unique_ptr<OSoil>> soils;
    for (int round = 0; round < 2000; ++round) {
        const bool coarse = round % 2 == 0;
        WSegList list;
        AddRandomStrata(list, draw, coarse, draw.Between(1, 6), soils);
        list.RemoveVertical();
        const int run = list.ComputeProfile();
        ASSERT_GE(run, 1);
        SCOPED_TRACE("round " + std::to_string(round) + "\n" + Describe(list, run));
        EXPECT_EQ(list.At(0)->X1, 0);
        EXPECT_EQ(list.At(run - 1)->X2, kWidth);
        for (int i = 0; i + 1 < run; ++i) {
            const WSegment* a = list.At(i);
            const WSegment* b = list.At(i + 1);
            ASSERT_EQ(a->X2, b->X1) << "at " << i;
            ASSERT_EQ(a->Y2, b->Y1) << "at " << i;
        }
        for (int i = run; i < list.Count(); ++i)
            EXPECT_FALSE(list.At(i)->IsProfile);
        for (qint32 x = 1; x < kWidth; x += 997) {
            const qint32 top = list.ProfileYAt(x);
            for (const auto& s : list) {
                if (s->X1 <= x && x <= s->X2) {
                    ASSERT_LE(s->YAt(x), top) << "at x " << x;
                }
            }
        }
    }
}

// Segments that are not cut at their crossings (as the lists of a water-line
// check): ComputeProfile ends and leaves a run ordered by X1.
TEST(WSegListProperty, ComputeProfileEndsForUncutCrossingSegments)
{
    Draw draw(7);
    for (int round = 0; round < 300; ++round) {
        WSegList list;
        const int count = draw.Between(1, 12);
        for (int k = 0; k < count; ++k) {
            const qint32 x1 = draw.Between(0, 20) * 100;
            const qint32 x2 = x1 + draw.Between(1, 20) * 100;
            list.AddUnique(std::make_unique<WSegment>(x1, draw.Between(-20, 20) * 100, x2,
                                                      draw.Between(-20, 20) * 100, nullptr, 0));
        }
        const int run = list.ComputeProfile();
        ASSERT_GE(run, 1);
        ASSERT_LE(run, list.Count());
        for (int i = 0; i + 1 < run; ++i)
            EXPECT_LE(list.At(i)->X1, list.At(i + 1)->X1) << "round " << round;
    }
}

// The stab index answers as the list itself for every abscissa that matters (the
// ends, their neighbours, the gaps, outside the section) and for levels on the
// segments themselves, where ties are decided by list order: on random
// arrangements, profiled or not, with vertical segments and segments repeated.
TEST(WSegListProperty, StabIndexAnswersAsTheList)
{
    Draw draw(20261215);
    std::vector<std::unique_ptr<OSoil>> soils;
    for (int round = 0; round < 300; ++round) {
        const bool coarse = round % 2 == 0;
        WSegList list;
        AddRandomStrata(list, draw, coarse, draw.Between(1, 5), soils);
        for (int k = draw.Between(0, 3); k > 0; --k) {
            const qint32 x = draw.Between(0, kWidth / 1000) * 1000;
            list.AddHead(std::make_unique<WSegment>(x, draw.Between(-20, 0) * 1000, x,
                                                    draw.Between(1, 20) * 1000, nullptr, 1));
        }
        if (list.Count() > 0 && draw.Between(0, 1) == 1) {
            const WSegment* s = list.At(draw.Between(0, list.Count() - 1));
            list.AddHead(std::make_unique<WSegment>(s->X1, s->Y1, s->X2, s->Y2, nullptr, 1));
        }
        if (round % 3 != 0)
            list.ComputeProfile();
        SCOPED_TRACE("round " + std::to_string(round));
        const SegmentStabIndex index(list);
        std::vector<qint32> xs = {-5, kWidth + 5};
        for (const auto& s : list)
            for (qint32 x : {s->X1, s->X2})
                for (qint32 d : {-1, 0, 1, 500})
                    xs.push_back(x + d);
        for (qint32 x : xs) {
            ASSERT_EQ(index.ProfileIndexAt(x), list.ProfileIndexAt(x)) << "x " << x;
            std::vector<qint32> ys = {-100000, 100000};
            for (const auto& s : list)
                if (s->X1 <= x && x <= s->X2)
                    for (qint32 d : {-1, 0, 1})
                        ys.push_back(s->YAt(x) + d);
            for (qint32 y : ys) {
                const WSegment* expected = list.FindSegmentAbove(x, y);
                const SegmentStabIndex::Found found = index.FindSegmentAbove(x, y);
                ASSERT_EQ(found.segment, expected) << "x " << x << " y " << y;
                ASSERT_EQ(found.position, expected ? list.IndexOf(expected) : 0)
                    << "x " << x << " y " << y;
            }
        }
    }
}

TEST(WSegListProperty, StabIndexOfAnEmptyListFindsNothing)
{
    const WSegList list;
    const SegmentStabIndex index(list);
    EXPECT_EQ(index.FindSegmentAbove(0, 0).segment, nullptr);
    EXPECT_EQ(index.ProfileIndexAt(0), 0);
}

#include "model/OutlineBuilder.h"
#include "model/QuadHitTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<WSegment> Seg(qint32 x1, qint32 y1, qint32 x2, qint32 y2, qint32 flag = 1)
{
    return std::make_unique<WSegment>(x1, y1, x2, y2, nullptr, flag);
}

// A remembered segment that the section replaces (a merged segment with the
// same ends) or that falls inside a wall is forgotten: deleting the remembered
// ones later touches only what the section still holds.
TEST(OutlineBuilder, ForgetsRememberedSegmentsTheSectionDrops)
{
    WSegList section;
    section.AddUnique(Seg(0, 0, 10000, 0));
    section.AddUnique(Seg(0, 5000, 10000, 5000));
    section.AddUnique(Seg(0, 9000, 10000, 9000));
    OutlineBuilder b(section);
    b.Remember(section.At(0));
    b.Remember(section.At(1));
    b.Remember(section.At(2));

    WSegList list;
    list.AddUnique(Seg(0, 0, 10000, 0, 7));
    b.MergeIntoSection(list);
    EXPECT_TRUE(list.IsEmpty());
    // The wall: the band strictly between y = 4000 and 6000, which holds the middle segment
    // (a band, as a wall has a height: a segment within a unit of its outline is on it).
    b.RemoveInside([](QPoint p) { return p.y() > 4000 && p.y() < 6000; },
                   {QPoint(0, 4000), QPoint(10000, 6000)});
    ASSERT_EQ(section.Count(), 2);

    b.DeleteRemembered();
    ASSERT_EQ(section.Count(), 1);
    EXPECT_EQ(section.At(0)->DrawFlag, 7);
}

TEST(OutlineBuilder, RemembersOnlySegmentsOfTheSection)
{
    WSegList section;
    section.AddUnique(Seg(0, 0, 10000, 0));
    WSegment stranger(0, 0, 5000, 0, nullptr, 1);
    OutlineBuilder b(section);
    b.Remember(&stranger);
    b.Remember(nullptr);
    b.DeleteRemembered();
    EXPECT_EQ(section.Count(), 1);
}

// A segment lying on the wall's outline stays, also where its midpoint falls
// between two fixed-point units (a stratum drawn along a sloping gabion top);
// a segment across the wall goes.
TEST(OutlineBuilder, SegmentsOnTheOutlineAreNotInside)
{
    const QPoint a(8108, 19368), b(18054, 18323), c(18054, 28268), d(8108, 29313);
    WSegList section;
    section.AddUnique(Seg(d.x(), d.y(), c.x(), c.y()));             // the sloping top
    section.AddUnique(Seg(a.x(), a.y(), b.x(), b.y()));             // the sloping base
    section.AddUnique(Seg(8109, 20001, 18053, 20001));              // across the wall
    section.AddUnique(Seg(d.x(), d.y(), d.x() + 1, d.y() + 20000)); // outside, above
    OutlineBuilder builder(section);
    builder.RemoveInside([&](QPoint p) { return QuadStrictlyContains(a, b, c, d, p); }, {a, b, c, d});
    ASSERT_EQ(section.Count(), 3);
    for (const auto& s : section)
        EXPECT_NE(s->Y1, 20001);
}

TEST(OutlineBuilder, AreaOfAQuadrilateral)
{
    EXPECT_TRUE(OutlineBuilder::HasArea({0, 0}, {100, 0}, {100, 100}, {0, 100}));
    EXPECT_FALSE(OutlineBuilder::HasArea({0, 0}, {100, 0}, {100, 0}, {0, 0}));
    EXPECT_FALSE(OutlineBuilder::HasArea({0, 0}, {100, 0}, {200, 0}, {50, 0}));
}

} // namespace

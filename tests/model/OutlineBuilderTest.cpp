#include "model/OutlineBuilder.h"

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
    b.RemoveInside([](QPoint p) { return p.y() == 5000; });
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

TEST(OutlineBuilder, AreaOfAQuadrilateral)
{
    EXPECT_TRUE(OutlineBuilder::HasArea({0, 0}, {100, 0}, {100, 100}, {0, 100}));
    EXPECT_FALSE(OutlineBuilder::HasArea({0, 0}, {100, 0}, {100, 0}, {0, 0}));
    EXPECT_FALSE(OutlineBuilder::HasArea({0, 0}, {100, 0}, {200, 0}, {50, 0}));
}

} // namespace

// The profile and the sorts of WSegList visit only what can matter (segments
// whose x-ranges overlap, keys that differ); these tests hold them to the plain
// walks over every pair, whose order every later step of a rebuild depends on.

#include "SeededDraw.h"
#include "model/WSegList.h"
#include "tests/support/PlainProfile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <list>
#include <random>
#include <string>
#include <vector>

namespace {

using Order = PlainProfile::Order;
using PlainProfile::PlainComputeProfile;
using PlainProfile::PlainExchangeSort;
using PlainProfile::StartsNotAfter;

using Draw = SeededDraw;

struct Shape
{
    const char* name;
    qint32 grid;   // ends fall on multiples of this: a coarse grid gives many equal keys
    int verticals; // one segment in this many is vertical (0: none)
    int maxCount;
    int levels = 0; // one segment in this many is level (0: none), so that cuts fall on its line
};

// A segment of the shape with its start at x1 and a level drawn for each end.
std::unique_ptr<WSegment> ShapeSegment(Draw& draw, const Shape& shape, qint32 x1, qint32 x2)
{
    if (!shape.levels)
        return std::make_unique<WSegment>(x1, draw.Between(-20, 20) * shape.grid, x2,
                                          draw.Between(-20, 20) * shape.grid, nullptr, 0);
    const qint32 y1 = draw.Between(-20, 20) * shape.grid;
    const bool level = shape.levels && draw.Between(1, shape.levels) == 1;
    const qint32 y2 = level ? y1 : draw.Between(-20, 20) * shape.grid;
    return std::make_unique<WSegment>(x1, y1, x2, y2, nullptr, 0);
}

// Segments as the builders leave them before the profile: crossing, touching,
// lying on one another, vertical faces among them.
void Fill(WSegList& list, Draw& draw, const Shape& shape)
{
    const int count = draw.Between(1, shape.maxCount);
    for (int k = 0; k < count; ++k) {
        const qint32 x1 = draw.Between(0, 40) * shape.grid;
        const bool vertical = shape.verticals && draw.Between(1, shape.verticals) == 1;
        const qint32 x2 = vertical ? x1 : x1 + draw.Between(1, 15) * shape.grid;
        list.AddHead(ShapeSegment(draw, shape, x1, x2));
    }
}

Order Snapshot(const WSegList& list)
{
    Order order;
    for (const auto& s : list)
        order.push_back(s.get());
    return order;
}

std::string Describe(const Order& order)
{
    std::string text;
    for (const WSegment* s : order)
        text += std::to_string(s->X1) + "," + std::to_string(s->Y1) + "-" + std::to_string(s->X2) +
                "," + std::to_string(s->Y2) + (s->IsProfile ? " P" : "") + "\n";
    return text;
}

std::vector<quint8> Flags(const Order& order)
{
    std::vector<quint8> flags;
    for (const WSegment* s : order)
        flags.push_back(s->IsProfile);
    return flags;
}

// The list as computed is the expected order, each segment with its flag.
void ExpectOrder(const Order& got, const Order& expected, const std::vector<quint8>& flags,
                 int round)
{
    ASSERT_EQ(got, expected) << "round " << round << "\nexpected\n"
                             << Describe(expected) << "got\n"
                             << Describe(got);
    std::size_t i = 0;
    for (const WSegment* s : got)
        ASSERT_EQ(s->IsProfile, flags[i++]) << "round " << round << "\n" << Describe(got);
}

const Shape kShapes[] = {
    {"FewEqualKeys", 1, 0, 30},
    {"CoarseGrid", 1000, 0, 30},
    {"CoarseGridWithFaces", 1000, 4, 30},
    {"ManySegments", 100, 6, 120},
    // Level lines cut at points of their own line keep their ordinates, so only
    // the pairs near the cut are counted again.
    {"LevelLinesCutOnTheirLine", 100, 6, 120, 2},
};

class WSegListOrder : public ::testing::TestWithParam<Shape>
{
};

} // namespace

TEST_P(WSegListOrder, ProfileKeepsTheOrderOfThePlainWalk)
{
    Draw draw(20261214);
    for (int round = 0; round < 400; ++round) {
        WSegList list;
        Fill(list, draw, GetParam());
        Order expected = Snapshot(list);
        PlainComputeProfile(expected);
        const std::vector<quint8> flags = Flags(expected);
        list.ComputeProfile();
        const Order got = Snapshot(list);
        ASSERT_NO_FATAL_FAILURE(ExpectOrder(got, expected, flags, round));
    }
}

// Computed until it stays, from the list as it was built or from its own
// result: the plain walk computed again until a computation changes nothing,
// order and flags. A list that settled keeps its order and flags when its
// profile is computed again, by the list or by a list that kept nothing.
TEST_P(WSegListOrder, ASettledProfileIsThePlainWalkUntilItStays)
{
    Draw draw(20261216);
    for (int round = 0; round < 150; ++round) {
        WSegList list;
        Fill(list, draw, GetParam());
        Order expected = Snapshot(list);
        const bool settles = PlainProfile::PlainSettledProfile(expected, WSegList::kSettleTimes);
        const std::vector<quint8> flags = Flags(expected);
        list.ComputeSettledProfile();
        const Order got = Snapshot(list);
        ASSERT_NO_FATAL_FAILURE(ExpectOrder(got, expected, flags, round));
        if (!settles)
            continue; // segments that cross: no order stays
        WSegList fresh;
        for (auto s = got.rbegin(); s != got.rend(); ++s)
            fresh.AddHead(std::make_unique<WSegment>(**s));
        fresh.ComputeProfile();
        list.ComputeProfile();
        ASSERT_EQ(Snapshot(list), got) << "round " << round << ", computed again";
        std::size_t i = 0;
        auto copy = fresh.begin();
        for (const WSegment* s : got) {
            ASSERT_EQ(s->IsProfile, flags[i++]) << "round " << round << ", computed again";
            ASSERT_TRUE((*copy)->SameEnds(*s) && (*copy)->IsProfile == s->IsProfile)
                << "round " << round << ", by a list that kept nothing\n"
                << Describe(got);
            ++copy;
        }
    }
}

TEST_P(WSegListOrder, SortsKeepTheOrderOfTheExchangeSort)
{
    Draw draw(77);
    for (int round = 0; round < 400; ++round) {
        WSegList list;
        Fill(list, draw, GetParam());
        Order byStart = Snapshot(list);
        PlainExchangeSort(byStart.begin(), byStart.end(), StartsNotAfter);
        list.SortByStart();
        ASSERT_EQ(Snapshot(list), byStart) << "round " << round;

        Order byEnd = Snapshot(list);
        PlainExchangeSort(
            byEnd.begin(), byEnd.end(),
            [](const WSegment& current, const WSegment& later) { return later.X2 >= current.X2; });
        list.SortByEndDescending();
        ASSERT_EQ(Snapshot(list), byEnd) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WSegListOrder, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// One edit as the outline builders make them between two profiles: segments
// added at either end, cut, split, removed.
void Edit(WSegList& list, Draw& draw, const Shape& shape)
{
    const auto segment = [&] {
        const qint32 x1 = draw.Between(0, 40) * shape.grid;
        const bool vertical = shape.verticals && draw.Between(1, shape.verticals) == 1;
        const qint32 x2 = vertical ? x1 : x1 + draw.Between(1, 15) * shape.grid;
        return ShapeSegment(draw, shape, x1, x2);
    };
    const auto member = [&]() -> const WSegment* {
        return list.IsEmpty() ? nullptr : list.At(draw.Between(0, list.Count() - 1));
    };
    switch (draw.Between(0, 5)) {
    case 0:
        list.AddHead(segment());
        break;
    case 1:
        list.AddUnique(segment());
        break;
    case 2:
        if (const WSegment* s = member())
            list.Take(s);
        break;
    case 3:
        if (const WSegment* s = member(); s && s->X2 - s->X1 > 1)
            list.SplitAt(s->X1 + (s->X2 - s->X1) / 2, s->YAt(s->X1 + (s->X2 - s->X1) / 2));
        break;
    default:
        list.Insert(segment(), list, draw.Between(0, 1) == 1);
    }
}

} // namespace

// A list keeps its profile from one computation to the next and places again
// only what the edits in between touched: the order and the flags must still be
// those of the whole walk over the list as it stands.
TEST_P(WSegListOrder, RepeatedProfilesKeepTheOrderOfThePlainWalk)
{
    Draw draw(20261215);
    for (int round = 0; round < 12; ++round) {
        WSegList list;
        Fill(list, draw, GetParam());
        for (int profile = 0; profile < 25; ++profile) {
            const Order before = Snapshot(list);
            std::vector<quint8> kept;
            for (const WSegment* s : before)
                kept.push_back(s->IsProfile);
            Order expected = before;
            PlainComputeProfile(expected);
            std::vector<quint8> flags;
            for (const WSegment* s : expected)
                flags.push_back(s->IsProfile);
            std::size_t k = 0;
            for (WSegment* s : before)
                s->IsProfile = kept[k++];

            const int length = list.ComputeProfile();
            const Order got = Snapshot(list);
            ASSERT_EQ(got, expected) << "round " << round << ", profile " << profile << "\nbefore\n"
                                     << Describe(before) << "expected\n"
                                     << Describe(expected) << "got\n"
                                     << Describe(got);
            std::size_t i = 0;
            int run = 0;
            for (const WSegment* s : got) {
                ASSERT_EQ(s->IsProfile, flags[i++])
                    << "round " << round << ", profile " << profile << "\n"
                    << Describe(got);
                if (s->IsProfile && run == int(i) - 1)
                    ++run;
            }
            ASSERT_EQ(length, run) << "round " << round << ", profile " << profile;
            for (int edits = draw.Between(1, 4); edits > 0; --edits)
                Edit(list, draw, GetParam());
        }
    }
}

#include "app/ProgressState.h"

#include <gtest/gtest.h>

#include <climits>

TEST(ProgressState, StartsLikeTheControlAndKeepsPositionInRange)
{
    ProgressState p;
    EXPECT_EQ(p.maximum(), 100);
    EXPECT_EQ(p.step(), 10);
    p.setPos(70);
    p.setRange(50);
    EXPECT_EQ(p.pos(), 50);
    p.setPos(-3);
    EXPECT_EQ(p.pos(), 0);
    p.setRange(-5);
    EXPECT_EQ(p.maximum(), 0);
}

TEST(ProgressState, StepWrapsToTheStartPastTheEnd)
{
    struct Case
    {
        int range, pos, step, expected;
    };
    const Case cases[] = {
        {100, 0, 10, 10}, {100, 90, 10, 100},
        {100, 95, 10, 5}, {100, 100, 10, 10},
        {10, 5, 25, 0},   {100, 5, -10, 95},
        {0, 0, 10, 0},    {INT_MAX, INT_MAX - 1, INT_MAX, INT_MAX - 1},
    };
    for (const Case& c : cases) {
        ProgressState p;
        p.setRange(c.range);
        p.setPos(c.pos);
        p.setStep(c.step);
        p.stepIt();
        EXPECT_EQ(p.pos(), c.expected) << c.range << " " << c.pos << " " << c.step;
    }
}

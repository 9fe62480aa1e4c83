/*
 * Checks the unit conversions against known numbers. LengthToFixed turns metres into a qint32
 * count of ten-thousandths of a metre, rounding half away from zero, and gives kAbsentFixed for
 * anything it cannot hold. FixedToLength and UserLengthToFixed move that count to and from feet or
 * metres by system. ToUserUnits and FromUserUnits scale by quantity kind and system; the tests
 * also fix which kinds and systems pass a value through unchanged, and that each conversion undoes
 * the other.
 */
#include "model/Units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Units, LengthToFixedRoundsHalfAwayFromZero)
{
    struct Case
    {
        double metres;
        qint32 fixed;
    };
    // 0.00005 m is 0.5 steps and rounds to 1, while 0.00004999 m rounds to 0; the last pair,
    // 2147483647 steps, is the largest qint32.
    const Case cases[] = {
        {0.0, 0},
        {0.00005, 1},
        {-0.00005, -1},
        {0.00004999, 0},
        {-0.00004999, 0},
        {1.23456, 12346},
        {-1.23456, -12346},
        {1.0, 10000},
        {0.3048, 3048},
        {214748.3647, 2147483647},
        {-214748.3647, -2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LengthToFixed(c.metres), c.fixed) << c.metres;
}

TEST(Units, LengthToFixedGivesAbsentForValuesItCannotHold)
{
    // 214748.3648 m is 2147483648 steps, one past the qint32 maximum. Its negative would fit in
    // qint32 yet is absent too, so the range is symmetric.
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          214748.3648,
                          -214748.3648,
                          1e300,
                          -1e300};
    for (double v : bad) {
        EXPECT_EQ(LengthToFixed(v), kAbsentFixed) << v;
        // Dividing by 0.3048 gives the same length in feet, so the imperial path must meet the
        // same limit.
        EXPECT_EQ(UserLengthToFixed(v / 0.3048, kUnitsImperial), kAbsentFixed) << v;
    }
}

TEST(Units, FixedLengthsInEachSystem)
{
    EXPECT_EQ(FixedToLength(3048, kUnitsImperial), 1.0);
    EXPECT_EQ(FixedToLength(3048, kUnitsTonne), 0.3048);
    EXPECT_EQ(FixedToLength(3048, kUnitsSI), 0.3048);
    // A system number with no entry, such as 7, reads the count as metres.
    EXPECT_EQ(FixedToLength(3048, 7), 0.3048);
    EXPECT_EQ(UserLengthToFixed(1.0, kUnitsImperial), 3048);
    EXPECT_EQ(UserLengthToFixed(1.0, kUnitsSI), 10000);
    EXPECT_EQ(UserLengthToFixed(1.0, kUnitsTonne), 10000);
}

TEST(Units, ToUserUnitsKnownValues)
{
    EXPECT_DOUBLE_EQ(ToUserUnits(9.81, kQtyForce, kUnitsTonne), 1.0);
    EXPECT_DOUBLE_EQ(ToUserUnits(1.0, kQtySmallLength, kUnitsSI), 1000.0);
    EXPECT_DOUBLE_EQ(ToUserUnits(1.0, kQtySmallLength, kUnitsTonne), 1000.0);
    EXPECT_DOUBLE_EQ(ToUserUnits(0.3048, kQtySmallLength, kUnitsImperial), 12.0);
    EXPECT_DOUBLE_EQ(ToUserUnits(0.3048, kQtyLength, kUnitsImperial), 1.0);
    // One pound-force is 9.81 * 0.45359237 / 1000 kN under the program's gravity.
    EXPECT_DOUBLE_EQ(ToUserUnits(9.81 * 0.45359237 / 1000.0, kQtyForce, kUnitsImperial), 1.0);
    // A quantity per cubic metre becomes per cubic foot by multiplying by 0.3048 cubed.
    EXPECT_DOUBLE_EQ(ToUserUnits(1.0, kQtyPerVolume, kUnitsImperial), 0.3048 * 0.3048 * 0.3048);
}

TEST(Units, UnlistedKindsAndSystemsAreNotConverted)
{
    for (int system : {1, 2, -1, 0, 3, -2})
        for (int kind : {0, 7, 10, -1, 100})
            EXPECT_EQ(ToUserUnits(12.5, kind, system), 12.5) << kind << " " << system;
    for (int system : {0, 3, -2})
        for (int kind = 1; kind <= 9; ++kind) {
            EXPECT_EQ(ToUserUnits(12.5, kind, system), 12.5);
            EXPECT_EQ(FromUserUnits(12.5, kind, system), 12.5);
        }
    for (int system : {1, 2, -1}) {
        EXPECT_EQ(FromUserUnits(12.5, kQtyPerVolume, system), 12.5);
        EXPECT_EQ(FromUserUnits(12.5, kQtySmallLength, system), 12.5);
    }
}

TEST(Units, FromUserUnitsInvertsToUserUnits)
{
    for (int system : {1, 2, -1})
        for (int kind : {1, 2, 3, 4, 6, 8})
            for (double v : {0.0, 1.0, -17.25, 123456.789, 1e-6}) {
                const double back = FromUserUnits(ToUserUnits(v, kind, system), kind, system);
                // The absolute 1e-300 term lets the exact zero case pass, which a purely relative
                // bound would reject.
                EXPECT_NEAR(back, v, std::abs(v) * 1e-14 + 1e-300)
                    << "kind " << kind << " system " << system;
            }
}

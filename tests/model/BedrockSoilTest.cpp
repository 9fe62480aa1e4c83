/*
 * Checks that SetBedrockSoilDefaults gives a soil the fixed values of the bedrock soil, number 1,
 * replacing what it held before.
 */
#include "model/BedrockSoil.h"
#include "model/ModelRgb.h"

#include <gtest/gtest.h>

TEST(BedrockSoil, GetsTheValuesOfTheGlobalSoil)
{
    OSoil soil;
    soil.Name = QStringLiteral("CLAY");
    soil.Friction = 30.0f;
    soil.FrictionClass = 4;
    // The name, friction and friction class set above must be overwritten, not kept.
    SetBedrockSoilDefaults(soil);
    EXPECT_EQ(soil.Number, 1);
    EXPECT_TRUE(soil.Name.isEmpty());
    EXPECT_FLOAT_EQ(soil.Friction, 0.0f);
    EXPECT_FLOAT_EQ(soil.Cohesion, 5.0f);
    EXPECT_FLOAT_EQ(soil.DryUnitWeight, 18.0f);
    EXPECT_FLOAT_EQ(soil.WetUnitWeight, 18.0f);
    EXPECT_EQ(soil.Colour, ModelRgb(128, 128, 128));
    EXPECT_EQ(soil.Model, 4);
    EXPECT_EQ(soil.NormallyConsolidated, 1);
    EXPECT_FLOAT_EQ(soil.ElasticModulus, 20000000.0f);
    EXPECT_FLOAT_EQ(soil.Poisson, 0.3f);
    EXPECT_FLOAT_EQ(soil.Skempton, 1.0f);
    EXPECT_EQ(soil.FrictionClass, 0);
    EXPECT_FALSE(soil.Link);
}

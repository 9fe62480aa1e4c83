#include "model/OOstrel.h"

#include "standards/CADODatabase.h"

#include <gtest/gtest.h>

// The facing values come from the shipped standards database.
class OstrelFacing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_db.Open(
            CADODatabase::BuildConnectionString(QStringLiteral(STANDARDS_DB_PATH), QString())));
    }

    CADODatabase m_db;
};

TEST_F(OstrelFacing, ReadsTheRowOfTheFacingStandard)
{
    OOstrel wall;
    wall.FacingStandard = 4;
    ASSERT_TRUE(wall.LoadFacingValues(m_db).ok());
    EXPECT_FLOAT_EQ(wall.FacingPitch, 0.625f);
    EXPECT_FLOAT_EQ(wall.FacingDoublePitch, 1.25f);
    EXPECT_FLOAT_EQ(wall.FacingPNeight, 0.625f);
    EXPECT_FLOAT_EQ(wall.FacingOffset, 0.3125f);
    EXPECT_FLOAT_EQ(wall.FacingDeight, 0.625f);
    EXPECT_FLOAT_EQ(wall.FacingDeightEven, 0.9375f);
    EXPECT_FLOAT_EQ(wall.FacingThick, 0.01f);
    EXPECT_FLOAT_EQ(wall.FacingBeight, 0.625f);
}

TEST_F(OstrelFacing, UnknownStandardChangesNothing)
{
    OOstrel wall;
    wall.FacingStandard = 1;
    ASSERT_TRUE(wall.LoadFacingValues(m_db).ok());
    const float pitch = wall.FacingPitch;
    EXPECT_GT(pitch, 0.0f);

    wall.FacingStandard = 999;
    const Result<void> result = wall.LoadFacingValues(m_db);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, Error::NotFound);
    EXPECT_EQ(wall.FacingPitch, pitch);
    EXPECT_EQ(wall.FacingDoublePitch, 2.0f * pitch);

    CADODatabase closed;
    EXPECT_FALSE(wall.LoadFacingValues(closed).ok());
    EXPECT_EQ(wall.FacingPitch, pitch);
}

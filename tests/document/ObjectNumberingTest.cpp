#include "document/factors/ObjectNumbering.h"
#include "document/CTolvenhartDoc.h"

#include <gtest/gtest.h>

namespace {

class ObjectNumberingTest : public ::testing::Test
{
protected:
    OSoil* AddSoil()
    {
        doc.m_Soils.push_back(std::make_unique<OSoil>());
        return doc.m_Soils.back().get();
    }

    // Ground: (0, 0)-(10, 0) then rising to (20, 5) m; a buried line under the
    // first part.
    void BuildGround()
    {
        doc.m_Segments.AddUnique(std::make_unique<WSegment>(100000, 0, 200000, 50000, nullptr, 1));
        doc.m_Segments.AddUnique(std::make_unique<WSegment>(0, 0, 100000, 0, nullptr, 1));
        doc.m_Segments.AddUnique(std::make_unique<WSegment>(0, -30000, 100000, -30000, nullptr, 1));
        doc.m_Segments.ComputeProfile();
    }

    CTolvenhartDoc doc;
};

TEST_F(ObjectNumberingTest, ListsAreNumberedInOrderAfterDeletions)
{
    AddSoil();
    OSoil* second = AddSoil();
    OSoil* third = AddSoil();
    doc.m_WaterLines.push_back(std::make_unique<OWater>());
    doc.m_WaterLines.push_back(std::make_unique<OWater>());
    NumberObjects(doc);
    EXPECT_EQ(third->Number, 4);
    EXPECT_EQ(doc.m_WaterLines[1]->Number, 2);

    doc.m_Soils.erase(doc.m_Soils.begin());
    NumberObjects(doc);
    EXPECT_EQ(second->Number, 2);
    EXPECT_EQ(third->Number, 3);
}

TEST_F(ObjectNumberingTest, SoilReferencesTakeTheNumbersOfTheirSoils)
{
    AddSoil();
    OSoil* fill = AddSoil();
    doc.m_Strata.push_back(std::make_unique<OStrata>());
    doc.m_Strata.back()->Soil = fill;
    doc.m_Strata.push_back(std::make_unique<OStrata>());
    doc.m_Strata.back()->SoilNumber = 9; // without soil
    doc.m_GabionWalls.push_back(std::make_unique<OGabionWall>());
    doc.m_GabionWalls.back()->FillSoil = fill;
    doc.m_GabionWalls.back()->CoverSoilNumber = 9;
    doc.m_BlockWalls.push_back(std::make_unique<OBlock>());
    doc.m_BlockWalls.back()->EmbankmentSoil = fill;
    doc.m_OstrelWalls.push_back(std::make_unique<OOstrel>());
    doc.m_OstrelWalls.back()->FoundationSoil = fill;

    NumberObjects(doc);
    EXPECT_EQ(doc.m_Strata[0]->SoilNumber, 3);
    EXPECT_EQ(doc.m_Strata[1]->SoilNumber, 0);
    EXPECT_EQ(doc.m_GabionWalls[0]->FillSoilNumber, 3);
    EXPECT_EQ(doc.m_GabionWalls[0]->CoverSoilNumber, 0);
    EXPECT_EQ(doc.m_BlockWalls[0]->EmbankmentSoilNumber, 3);
    EXPECT_EQ(doc.m_OstrelWalls[0]->FoundationSoilNumber, 3);
}

TEST_F(ObjectNumberingTest, LayersAndForcesTakeTheirSegmentNumbers)
{
    BuildGround();
    const WSegment* buried = nullptr;
    for (const auto& segment : doc.m_Segments) {
        if (segment->Y1 == -30000)
            buried = segment.get();
    }
    ASSERT_NE(buried, nullptr);
    doc.m_BlockWalls.push_back(std::make_unique<OBlock>());
    OBlock& block = *doc.m_BlockWalls.back();
    const auto addLayer = [&block](qint32 x, qint32 y) {
        block.Geogrids.push_back(std::make_unique<OGeoGriglia>(nullptr));
        block.Geogrids.back()->FaceX = x;
        block.Geogrids.back()->Level = y;
        block.Geogrids.back()->SegmentNumber = -1;
        return block.Geogrids.back().get();
    };
    OGeoGriglia* under = addLayer(50000, -50000); // below the buried line
    OGeoGriglia* high = addLayer(150000, 90000);  // above the ground: the profile
    OGeoGriglia* outside = addLayer(-50000, 90000);
    doc.m_OstrelWalls.push_back(std::make_unique<OOstrel>());
    OOstrel& wall = *doc.m_OstrelWalls.back();
    wall.CornersA[0] = QPoint(50000, -40000);
    wall.Layers.push_back(std::make_unique<OOstrelLayer>());
    wall.Layers.back()->Elevation = -10000; // between the two lines
    doc.m_Forces.push_back(std::make_unique<OForce>());
    doc.m_Forces.back()->X = 150000;
    doc.m_Forces.push_back(std::make_unique<OForce>());
    doc.m_Forces.back()->X = 250000;

    NumberObjects(doc);
    EXPECT_EQ(under->SegmentNumber, doc.m_Segments.IndexOf(buried));
    EXPECT_EQ(high->SegmentNumber, 2);
    EXPECT_EQ(outside->SegmentNumber, 0);
    EXPECT_EQ(wall.Layers.back()->SegmentNumber, 1);
    EXPECT_EQ(doc.m_Forces[0]->SegmentNumber, 2);
    EXPECT_EQ(doc.m_Forces[1]->SegmentNumber, 0);
}

} // namespace

#include "model/OForce.h"
#include "model/OGabionWall.h"
#include "model/OPressure.h"
#include "model/OSoil.h"
#include "model/OStrata.h"
#include "model/OWater.h"
#include "tests/model/RecordBytes.h"

#include <gtest/gtest.h>

#include <climits>

using recordbytes::fixture;
using recordbytes::load;
using recordbytes::store;

namespace {

// Stores, loads and stores again: the second store must give the same bytes,
// so every archived field came back.
template <class T> std::unique_ptr<T> roundTrip(const T& object)
{
    const QByteArray first = store(object);
    std::unique_ptr<T> loaded = load<T>(first);
    EXPECT_EQ(testfiles::toHex(store(*loaded)), testfiles::toHex(first));
    return loaded;
}

void expectArchiveError(const QByteArray& bytes, ArchiveError::Kind kind)
{
    try {
        load<ArchiveObject>(bytes);
        ADD_FAILURE() << "no error for " << testfiles::toHex(bytes).toStdString();
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.kind(), kind) << e.message().toStdString();
    }
}

OGabionWall sampleWall()
{
    OGabionWall wall;
    wall.Name = QStringLiteral("MURO Ä1");
    wall.OriginX = 1.25f;
    wall.OriginY = -3.5f;
    wall.Tilt = 6.0f;
    wall.Side = -1;
    wall.BackFrictionOn = 1;
    wall.BaseFrictionOn = 1;
    wall.BackFrictionReduction = 0.2f;
    wall.BaseFrictionReduction = 0.1f;
    wall.Reserved = 0;
    wall.FillSoilNumber = 2;
    wall.CoverSoilNumber = 3;
    wall.BackfillSoilNumber = 4;
    wall.FoundationSoilNumber = 5;
    wall.Diaphragms = 2;
    wall.Net = QStringLiteral("8x10");
    wall.Wire = QStringLiteral("3,0");
    wall.BearingType = 2;
    wall.FoundationDepth = 0.8f;
    wall.WaterDepth = 4.5f;
    wall.FrontSlope = 12.0f;
    wall.MeshClass = 77;
    for (int i = 0; i < 3; ++i) {
        auto course = std::make_unique<OGabion>(2.0f - 0.5f * i, 1.0f, 0.5f * i);
        course->Label1 = QStringLiteral("a%1").arg(i);
        course->Label2 = QStringLiteral("b%1").arg(i);
        wall.Gabions.push_back(std::move(course));
    }
    EXPECT_TRUE(wall.ComputeCorners().ok());
    wall.CoverPoints.push_back(std::make_unique<OPoint>(-1, 0));
    wall.CoverPoints.push_back(std::make_unique<OPoint>(50000, 12000, 7, 9));
    wall.ExcavationPoints.push_back(std::make_unique<OPoint>(-20000, -10000));
    return wall;
}

} // namespace

TEST(ModelRecords, SoilOfVersion0GetsTheDefaultsOfLaterFields)
{
    const auto soil = load<OSoil>(fixture("soil_v0.hex"));
    EXPECT_EQ(soil->Number, 7);
    EXPECT_EQ(soil->Legend, QStringLiteral("Sand"));
    EXPECT_EQ(soil->Name, QStringLiteral("SAND"));
    EXPECT_EQ(soil->Friction, 32.5f);
    EXPECT_EQ(soil->Cohesion, 4.0f);
    EXPECT_EQ(soil->DryUnitWeight, 17.0f);
    EXPECT_EQ(soil->WetUnitWeight, 20.0f);
    EXPECT_EQ(soil->Colour, 0x00336699);
    EXPECT_EQ(soil->Model, 4);
    EXPECT_EQ(soil->NormallyConsolidated, 1);
    EXPECT_EQ(soil->Poisson, 0.3f);
    EXPECT_EQ(soil->Skempton, 1.0f);
    EXPECT_EQ(soil->ElasticModulus, 0.0f);
    EXPECT_EQ(soil->UnitWeightClass, 0);
    EXPECT_EQ(soil->FrictionClass, 0);
    EXPECT_EQ(soil->CohesionClass, 0);
    EXPECT_EQ(soil->UndrainedClass, 0);
    EXPECT_EQ(soil->Ru, 0.0f);
    EXPECT_EQ(soil->Link, nullptr);
}

TEST(ModelRecords, SoilOfVersion3HasNoRu)
{
    const auto soil = load<OSoil>(fixture("soil_v3.hex"));
    EXPECT_EQ(soil->Name, QStringLiteral("CLAY"));
    EXPECT_EQ(soil->Model, 3);
    EXPECT_EQ(soil->NormallyConsolidated, 0);
    EXPECT_EQ(soil->ElasticModulus, 15000.0f);
    EXPECT_EQ(soil->Preconsolidation2, 150.0f);
    EXPECT_EQ(soil->CohesionClass, 13);
    EXPECT_EQ(soil->UndrainedClass, 14);
    EXPECT_EQ(soil->Ru, 0.0f);
}

TEST(ModelRecords, SoilIsWrittenInTheFormOfVersion4)
{
    OSoil soil;
    soil.Number = 2;
    soil.Legend = QStringLiteral("Silty sand");
    soil.Name = QStringLiteral("SILT");
    soil.Friction = 28.0f;
    soil.Cohesion = 2.0f;
    soil.DryUnitWeight = 17.5f;
    soil.WetUnitWeight = 19.0f;
    soil.ElasticModulus = 20000.0f;
    soil.UnitWeightClass = 21;
    soil.FrictionClass = 22;
    soil.CohesionClass = 23;
    soil.UndrainedClass = 24;
    soil.Ru = 0.25f;
    EXPECT_EQ(testfiles::toHex(store(soil)), testfiles::toHex(fixture("soil_v4.hex")));
    const auto loaded = roundTrip(soil);
    EXPECT_EQ(loaded->Ru, 0.25f);
    EXPECT_EQ(loaded->UndrainedClass, 24);
    EXPECT_EQ(loaded->Number, 2);
}

TEST(ModelRecords, ForcesOfOldVersionsHaveNoClassOrGivenHead)
{
    const auto v0 = load<OForce>(fixture("force_v0.hex"));
    EXPECT_EQ(v0->Name, QStringLiteral("T1"));
    EXPECT_EQ(v0->Type, OForce::kTie);
    EXPECT_EQ(v0->X, -25000);
    EXPECT_EQ(v0->Slope, 15.0f);
    EXPECT_EQ(v0->Intensity, 120.0f);
    EXPECT_EQ(v0->Length, 8.0f);
    EXPECT_EQ(v0->Pitch, 2.5f);
    EXPECT_EQ(v0->Class, 0);
    EXPECT_EQ(v0->GivenHead, 0);
    EXPECT_EQ(v0->HeadY, 0);

    const auto v1 = load<OForce>(fixture("force_v1.hex"));
    EXPECT_EQ(v1->Class, 6);
    EXPECT_EQ(v1->GivenHead, 0);
    EXPECT_EQ(v1->HeadY, 0);
}

TEST(ModelRecords, ForceIsWrittenInTheFormOfVersion2WithoutItsSegment)
{
    OForce force;
    force.Legend = QStringLiteral("Crane");
    force.Name = QStringLiteral("F1");
    force.Type = OForce::kSingle;
    force.X = 12345;
    force.Slope = -90.0f;
    force.Intensity = 50.0f;
    force.Class = 5;
    force.HeadY = -20000;
    force.GivenHead = 1;
    force.SegmentNumber = 9;
    EXPECT_EQ(testfiles::toHex(store(force)), testfiles::toHex(fixture("force_v2.hex")));
    const auto loaded = roundTrip(force);
    EXPECT_EQ(loaded->SegmentNumber, 0);
    EXPECT_EQ(loaded->HeadY, -20000);
    EXPECT_EQ(loaded->GivenHead, 1);
}

TEST(ModelRecords, SurchargeOfVersion0AndReversedAbscissas)
{
    const auto old = load<OPressure>(fixture("pressure_v0.hex"));
    EXPECT_EQ(old->Name, QStringLiteral("Q1"));
    EXPECT_EQ(old->Reserved, 1);
    EXPECT_EQ(old->FromX, 80000);
    EXPECT_EQ(old->ToX, 20000);
    EXPECT_EQ(old->Intensity, 20.0f);
    EXPECT_EQ(old->Class, 0);
    EXPECT_EQ(old->Reserved2, 0);

    OPressure pressure;
    pressure.Legend = QStringLiteral("Stockpile");
    pressure.Name = QStringLiteral("Q2");
    pressure.FromX = 50000;
    pressure.ToX = -50000;
    pressure.Slope = 10.0f;
    pressure.Intensity = 35.5f;
    pressure.Reserved = 7;
    pressure.Reserved2 = 8;
    pressure.Class = 3;
    EXPECT_EQ(testfiles::toHex(store(pressure)), testfiles::toHex(fixture("pressure_v2.hex")));
    const auto loaded = roundTrip(pressure);
    EXPECT_EQ(loaded->FromX, 50000);
    EXPECT_EQ(loaded->ToX, -50000);
    EXPECT_EQ(loaded->Reserved2, 8);
    EXPECT_EQ(loaded->Class, 3);
}

TEST(ModelRecords, WaterLineWithPoints)
{
    const auto water = load<OWater>(fixture("water_v0.hex"));
    EXPECT_EQ(water->Number, 1);
    EXPECT_EQ(water->Colour, 0x00FF0000);
    EXPECT_EQ(water->Name, QStringLiteral("W1"));
    ASSERT_EQ(water->Points.size(), 2u);
    EXPECT_EQ(*water->Points[0], OPoint(-100000, -20000, INT_MIN, 5000));
    EXPECT_EQ(*water->Points[1], OPoint(100000, -15000, -30000, 0));
    roundTrip(*water);
}

TEST(ModelRecords, EmptyPointListsStayEmpty)
{
    const auto rock = load<OStrata>(fixture("strata_v0.hex"));
    EXPECT_EQ(rock->BedRock, 1);
    EXPECT_EQ(rock->SoilNumber, 1);
    EXPECT_EQ(rock->Soil, nullptr);
    EXPECT_TRUE(rock->Points.empty());

    OWater water;
    EXPECT_TRUE(roundTrip(water)->Points.empty());
    OStrata stratum;
    EXPECT_TRUE(roundTrip(stratum)->Points.empty());
}

TEST(ModelRecords, StratumRoundTrip)
{
    OStrata stratum;
    stratum.BedRock = 0;
    stratum.Legend = QStringLiteral("Upper clay");
    stratum.Name = QStringLiteral("CLAY");
    stratum.SoilNumber = 4;
    for (int i = 0; i < 300; ++i)
        stratum.Points.push_back(std::make_unique<OPoint>(i * 1000, -i * 10));
    const auto loaded = roundTrip(stratum);
    EXPECT_EQ(loaded->SoilNumber, 4);
    ASSERT_EQ(loaded->Points.size(), 300u);
    EXPECT_EQ(*loaded->Points[299], OPoint(299000, -2990));
}

TEST(ModelRecords, GabionWallOfVersion1GetsTheDefaultsOfLaterFields)
{
    const auto wall = load<OGabionWall>(fixture("gabionwall_v1.hex"));
    EXPECT_EQ(wall->Name, QStringLiteral("G1"));
    EXPECT_EQ(wall->OriginX, 1.5f);
    EXPECT_EQ(wall->OriginY, -2.0f);
    EXPECT_EQ(wall->Tilt, 6.0f);
    EXPECT_EQ(wall->Side, -1);
    EXPECT_EQ(wall->BackFrictionOn, 1);
    EXPECT_EQ(wall->BackFrictionReduction, 0.25f);
    EXPECT_EQ(wall->FillSoilNumber, 2);
    EXPECT_EQ(wall->CoverSoilNumber, 3);
    EXPECT_EQ(wall->BackfillSoilNumber, 4);
    EXPECT_EQ(wall->FoundationSoilNumber, 5);
    EXPECT_EQ(wall->Net, QStringLiteral("10x12"));
    EXPECT_EQ(wall->Wire, QStringLiteral("2,7"));
    EXPECT_EQ(wall->Diaphragms, 0);
    EXPECT_EQ(wall->BearingType, -1);
    EXPECT_EQ(wall->FoundationDepth, 0.0f);
    EXPECT_EQ(wall->WaterDepth, -1.0f);
    EXPECT_EQ(wall->FrontSlope, 0.0f);
    EXPECT_EQ(wall->MeshClass, 0);
    EXPECT_EQ(wall->Reserved, 1);
    ASSERT_EQ(wall->Gabions.size(), 1u);
    const OGabion& course = *wall->Gabions[0];
    EXPECT_EQ(course.Width, 2.0f);
    EXPECT_EQ(course.Height, 1.0f);
    EXPECT_EQ(course.Corners[0], QPoint(15000, -20000));
    EXPECT_EQ(course.Corners[1], QPoint(-5000, -20000));
    EXPECT_EQ(course.Corners[2], QPoint(-6100, -10000));
    EXPECT_EQ(course.Corners[3], QPoint(13900, -10000));
    ASSERT_EQ(wall->CoverPoints.size(), 1u);
    EXPECT_EQ(*wall->CoverPoints[0], OPoint(30000, 5000));
    EXPECT_TRUE(wall->ExcavationPoints.empty());
}

TEST(ModelRecords, GabionWallIsWrittenInTheFormOfVersion3)
{
    OGabionWall wall;
    wall.Name = QStringLiteral("GW");
    wall.OriginY = -1.0f;
    wall.BaseFrictionOn = 1;
    wall.BaseFrictionReduction = 0.5f;
    wall.FillSoilNumber = 2;
    wall.CoverSoilNumber = 3;
    wall.BackfillSoilNumber = 4;
    wall.FoundationSoilNumber = 5;
    wall.Diaphragms = 1;
    wall.Net = QStringLiteral("8x10");
    wall.Wire = QStringLiteral("3,0");
    wall.BearingType = 3;
    wall.FoundationDepth = 0.5f;
    wall.WaterDepth = 2.0f;
    wall.FrontSlope = 10.0f;
    wall.MeshClass = 15;
    wall.Gabions.push_back(std::make_unique<OGabion>(2.0f, 1.0f, 0.0f));
    wall.Gabions.push_back(std::make_unique<OGabion>(1.0f, 1.0f, 0.5f));
    ASSERT_TRUE(wall.ComputeCorners().ok());
    wall.ExcavationPoints.push_back(std::make_unique<OPoint>(-30000, -5000));
    EXPECT_EQ(testfiles::toHex(store(wall)), testfiles::toHex(fixture("gabionwall_v3.hex")));
}

TEST(ModelRecords, GabionWallRoundTrip)
{
    const OGabionWall wall = sampleWall();
    const auto loaded = roundTrip(wall);
    EXPECT_EQ(loaded->Name, wall.Name);
    EXPECT_EQ(loaded->Net, QStringLiteral("8x10"));
    EXPECT_EQ(loaded->Wire, QStringLiteral("3,0"));
    EXPECT_EQ(loaded->Diaphragms, 2);
    EXPECT_EQ(loaded->BearingType, 2);
    EXPECT_EQ(loaded->WaterDepth, 4.5f);
    EXPECT_EQ(loaded->FrontSlope, 12.0f);
    EXPECT_EQ(loaded->MeshClass, 77);
    EXPECT_EQ(loaded->BaseFrictionReduction, 0.1f);
    // Not archived: a loaded wall has the default.
    EXPECT_EQ(loaded->Reserved, 1);
    ASSERT_EQ(loaded->Gabions.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded->Gabions[i]->Corners, wall.Gabions[i]->Corners);
        EXPECT_EQ(loaded->Gabions[i]->Label2, wall.Gabions[i]->Label2);
    }
    ASSERT_EQ(loaded->CoverPoints.size(), 2u);
    EXPECT_EQ(*loaded->CoverPoints[1], OPoint(50000, 12000, 7, 9));
    ASSERT_EQ(loaded->ExcavationPoints.size(), 1u);
}

// A reader that meets a damaged record stops with an error and leaks nothing,
// wherever the record was cut.
TEST(ModelRecords, EveryTruncationOfARecordIsAnError)
{
    const QByteArray records[] = {store(sampleWall()),        fixture("water_v0.hex"),
                                  fixture("soil_v4.hex"),     fixture("force_v2.hex"),
                                  fixture("pressure_v0.hex"), fixture("strata_v0.hex")};
    for (const QByteArray& bytes : records) {
        for (qsizetype size = 0; size < bytes.size(); ++size) {
            try {
                load<ArchiveObject>(bytes.left(size));
                ADD_FAILURE() << "no error at size " << size;
            } catch (const ArchiveError&) {
            }
        }
    }
}

TEST(ModelRecords, CountsAndLengthsBeyondTheDataAreErrors)
{
    QByteArray hugeCourseCount = fixture("gabionwall_v1.hex");
    // The course count (the WORD after the foundation soil number) as 0xFFFF + DWORD.
    const qsizetype countAt = hugeCourseCount.indexOf(QByteArray::fromHex("05000000")) + 4;
    hugeCourseCount.replace(countAt, 2, QByteArray::fromHex("ffffffffff7f"));
    expectArchiveError(hugeCourseCount, ArchiveError::BadLength);

    QByteArray longName = fixture("soil_v0.hex");
    // The legend's length byte (after the class tag, version and number).
    const qsizetype legendAt = 11 + 2 + 4;
    ASSERT_EQ(longName[legendAt], char(4));
    longName[legendAt] = char(200);
    expectArchiveError(longName, ArchiveError::BadLength);

    QByteArray manyPoints = fixture("water_v0.hex");
    const qsizetype pointsAt = manyPoints.indexOf(QByteArray::fromHex("02 57 31")) + 3;
    manyPoints.replace(pointsAt, 2, QByteArray::fromHex("f0ff"));
    expectArchiveError(manyPoints, ArchiveError::BadLength);
}

TEST(ModelRecords, NewerVersionsAndForeignClassesAreRefused)
{
    QByteArray newerSoil = fixture("soil_v4.hex");
    newerSoil[11] = char(5);
    expectArchiveError(newerSoil, ArchiveError::BadClass);

    QByteArray newerWall = fixture("gabionwall_v1.hex");
    newerWall[17] = char(4);
    expectArchiveError(newerWall, ArchiveError::BadClass);

    // A soil where the water line's points should be.
    QByteArray soilAmongPoints = fixture("water_v0.hex");
    const qsizetype pointsAt = soilAmongPoints.indexOf(QByteArray::fromHex("02 57 31")) + 3;
    soilAmongPoints.truncate(pointsAt);
    soilAmongPoints += QByteArray::fromHex("0100") + fixture("soil_v0.hex");
    expectArchiveError(soilAmongPoints, ArchiveError::BadClass);
}

#include "model/OOstrel.h"

#include "RecordBuilder.h"

#include <gtest/gtest.h>

namespace {

// A layer record of version 0 or 1: items numbered from `first`.
QByteArray layerRecord(quint16 version, int first)
{
    RecordBuilder b;
    b.word(version).text("L").i32(first);
    for (int k = 1; k <= 4; ++k)
        b.f32(float(first + k));     // L1, length, L2, L3
    b.i32(first + 5).i32(first + 6); // product number, strength ratio
    if (version >= 1) {
        b.i32(first + 7); // L4
        int item = first + 8;
        for (int k = 0; k < 27; ++k) // N1..N3, then 4 rows of M1 M2 M3 M5 M6 M4
            b.f32(float(item++));
    }
    return b.data();
}

// An Ostrel record of the given version with every 4-byte item numbered from 1
// (as int32 or float by its type), followed by `lists` (layers, cover points).
QByteArray ostrelRecord(quint16 version, const QByteArray& lists = QByteArray(4, '\0'))
{
    RecordBuilder b;
    b.word(version);
    if (version >= 1)
        b.nextInt(); // check done
    else
        b.skip(); // keeps the numbering of the newer versions
    b.text("WALL A").text("LOAD 1");
    b.nextInt(2).nextFloat(2);  // result flags, first-level depth, extra value
    b.nextInt(16);              // corners A and B
    b.nextInt(3);               // soil numbers
    b.nextFloat(2).nextInt(10); // position, standards and products
    b.nextFloat(5).nextInt().nextFloat(9).nextInt(5).nextFloat(3); // sizes
    b.nextFloat(13);                                               // soils and seismic values
    if (version >= 4)
        b.nextFloat(); // double pitch
    b.nextFloat(4);    // PNeight, pitch, offset, Deight
    if (version >= 4)
        b.nextFloat();                     // DeightEven
    b.nextFloat(2);                        // thick, Beight
    b.nextFloat(56);                       // T1..T8 row by row
    b.nextFloat(2).nextInt().nextFloat(7); // G1, R1, R2, G2..G7, divisor
    if (version >= 2) {
        b.nextFloat(version == 2 ? 12 : 24); // U
        b.nextFloat(2 + 30 + 5);             // V, W, X
    }
    if (version >= 4)
        b.nextFloat().nextInt().nextFloat(3); // z0, case, z1..z3
    b.append(lists);
    return b.data();
}

} // namespace

TEST(OstrelWall, NewWallHasItsDefaults)
{
    const OOstrel wall;
    EXPECT_EQ(wall.StructureLife, 4);
    EXPECT_EQ(wall.FacingStandard, 1);
    EXPECT_EQ(wall.ReinforceNumber, 1);
    EXPECT_EQ(wall.Reinforce1, -1);
    EXPECT_EQ(wall.Reinforce3, -1);
    EXPECT_EQ(wall.NumberOfBlocks, 1);
    EXPECT_EQ(wall.DynamicFactor, 1.0f);
    EXPECT_EQ(wall.StrengthDivisor, 1.0f);
    EXPECT_EQ(wall.WallSide, 1);
    EXPECT_EQ(wall.ResultTables.T[7][6], 0.0f);
}

// Every item of a version-4 record lands in its member, and the wall with two
// layers and a cover point is written back to the same bytes.
TEST(OstrelWall, FullRecordRoundTripsBitForBit)
{
    RecordBuilder lists;
    lists.word(2).newClass("OOstrelLayer").append(layerRecord(1, 1000));
    lists.oldClass(1).append(layerRecord(1, 2000));
    lists.word(1).newClass("OPoint").word(0).i32(5).i32(6).i32(7).i32(8);
    const QByteArray bytes = ostrelRecord(4, lists.data());

    OOstrel wall;
    LoadRecord(wall, bytes);
    EXPECT_EQ(wall.CheckDone, 1);
    EXPECT_EQ(wall.Name, "WALL A");
    EXPECT_EQ(wall.LoadTag, "LOAD 1");
    EXPECT_EQ(wall.ResultFlag2, 3);
    EXPECT_EQ(wall.ExtraValue, 5.0f);
    EXPECT_EQ(wall.CornersA[0], QPoint(6, 10));
    EXPECT_EQ(wall.CornersB[3], QPoint(17, 21));
    EXPECT_EQ(wall.StructuralSoilNumber, 22);
    EXPECT_EQ(wall.BackfillSoilNumber, 23);
    EXPECT_EQ(wall.FoundationSoilNumber, 24);
    EXPECT_EQ(wall.Ordinate, 26.0f);
    EXPECT_EQ(wall.Reinforce3, 36);
    EXPECT_EQ(wall.LoadType, 42);
    EXPECT_EQ(wall.EmbeddedDepth, 51.0f);
    EXPECT_EQ(wall.Block3Layers, 56);
    EXPECT_EQ(wall.Block3LayerLength, 59.0f);
    EXPECT_EQ(wall.StructuralSoilFriction, 60.0f);
    EXPECT_EQ(wall.FoundationSoilWeight, 69.0f);
    EXPECT_EQ(wall.DynamicFactor, 72.0f);
    EXPECT_EQ(wall.FacingDoublePitch, 73.0f);
    EXPECT_EQ(wall.FacingPitch, 75.0f);
    EXPECT_EQ(wall.FacingDeightEven, 78.0f);
    EXPECT_EQ(wall.FacingBeight, 80.0f);
    // T(k)[i] is item 81 + 8 i + k - 1.
    EXPECT_EQ(wall.ResultTables.T[0][0], 81.0f);
    EXPECT_EQ(wall.ResultTables.T[7][0], 88.0f);
    EXPECT_EQ(wall.ResultTables.T[2][3], 107.0f);
    EXPECT_EQ(wall.ResultTables.T[7][6], 136.0f);
    EXPECT_EQ(wall.ExchangeValues.G[0], 137.0f);
    EXPECT_EQ(wall.ResultTables.R1, 138.0f);
    EXPECT_EQ(wall.ResultTables.R2, 139);
    EXPECT_EQ(wall.ExchangeValues.G[1], 140.0f);
    EXPECT_EQ(wall.ExchangeValues.G[6], 145.0f);
    EXPECT_EQ(wall.StrengthDivisor, 146.0f);
    EXPECT_EQ(wall.ExchangeValues.U[0][3], 150.0f);
    EXPECT_EQ(wall.ExchangeValues.U[5][3], 170.0f);
    EXPECT_EQ(wall.ExchangeValues.V[1], 172.0f);
    EXPECT_EQ(wall.ExchangeValues.W[1][0], 178.0f);
    EXPECT_EQ(wall.ExchangeValues.X[4], 207.0f);
    EXPECT_EQ(wall.TopZone[0], 208.0f);
    EXPECT_EQ(wall.TopZoneCase, 209);
    EXPECT_EQ(wall.TopZone[3], 212.0f);
    ASSERT_EQ(wall.Layers.size(), 2u);
    ASSERT_EQ(wall.CoverPoints.size(), 1u);
    EXPECT_EQ(wall.CoverPoints[0]->W, 8);

    const OOstrelLayer& layer = *wall.Layers[1];
    EXPECT_EQ(layer.Elevation, 2000);
    EXPECT_EQ(layer.L1, 2001.0f);
    EXPECT_EQ(layer.Length, 2002.0f);
    EXPECT_EQ(layer.L3, 2004.0f);
    EXPECT_EQ(layer.ProductNumber, 2005);
    EXPECT_EQ(layer.StrengthRatio, 2006);
    EXPECT_EQ(layer.L4, 2007);
    EXPECT_EQ(layer.N[2], 2010.0f);
    // Row i of the layer record: M1, M2, M3, M5, M6, M4 from item 2011 + 6 i.
    EXPECT_EQ(layer.M[0][0], 2011.0f);
    EXPECT_EQ(layer.M[4][0], 2014.0f);
    EXPECT_EQ(layer.M[3][0], 2016.0f);
    EXPECT_EQ(layer.M[1][3], 2030.0f);

    EXPECT_EQ(StoreRecord(wall), bytes);
}

TEST(OstrelWall, OlderRecordsKeepDefaultsAndDerivePanelModule)
{
    for (quint16 version = 0; version <= 3; ++version) {
        SCOPED_TRACE(version);
        OOstrel wall;
        LoadRecord(wall, ostrelRecord(version));
        EXPECT_EQ(wall.CheckDone, version >= 1 ? 1 : 0);
        EXPECT_EQ(wall.Name, "WALL A");
        EXPECT_EQ(wall.FoundationSoilWeight, 69.0f);
        EXPECT_EQ(wall.FacingPitch, 74.0f);
        EXPECT_EQ(wall.FacingDoublePitch, 148.0f);
        EXPECT_EQ(wall.FacingDeightEven, 0.0f);
        EXPECT_EQ(wall.FacingBeight, 78.0f);
        EXPECT_EQ(wall.StrengthDivisor, 144.0f);
        EXPECT_EQ(wall.TopZoneCase, 0);
        EXPECT_EQ(wall.TopZone, (std::array<float, 4>{}));
        const auto& u = wall.ExchangeValues.U;
        switch (version) {
        case 0:
        case 1:
            EXPECT_EQ(u[0][0], 0.0f);
            EXPECT_EQ(wall.ExchangeValues.X[4], 0.0f);
            break;
        case 2: // two columns per row, the others stay 0
            EXPECT_EQ(u[0][0], 145.0f);
            EXPECT_EQ(u[0][1], 146.0f);
            EXPECT_EQ(u[1][0], 147.0f);
            EXPECT_EQ(u[5][1], 156.0f);
            EXPECT_EQ(u[5][2], 0.0f);
            EXPECT_EQ(u[0][3], 0.0f);
            EXPECT_EQ(wall.ExchangeValues.V[0], 157.0f);
            EXPECT_EQ(wall.ExchangeValues.X[4], 193.0f);
            break;
        default:
            EXPECT_EQ(u[0][3], 148.0f);
            EXPECT_EQ(wall.ExchangeValues.X[4], 205.0f);
        }
    }
}

TEST(OstrelWall, LayerRecordOfVersionZero)
{
    OOstrelLayer layer;
    LoadRecord(layer, layerRecord(0, 10));
    EXPECT_EQ(layer.Label, "L");
    EXPECT_EQ(layer.Elevation, 10);
    EXPECT_EQ(layer.StrengthRatio, 16);
    EXPECT_EQ(layer.L4, 0);
    EXPECT_EQ(layer.N, (std::array<float, 3>{}));
    for (const auto& m : layer.M)
        EXPECT_EQ(m, (std::array<float, 4>{}));
}

TEST(OstrelWall, CopyDuplicatesLayersAndPoints)
{
    auto soil = std::make_unique<OSoil>();
    RecordBuilder lists;
    lists.word(1).newClass("OOstrelLayer").append(layerRecord(1, 1000));
    lists.word(1).newClass("OPoint").word(0).i32(5).i32(6).i32(7).i32(8);
    OOstrel wall;
    LoadRecord(wall, ostrelRecord(4, lists.data()));
    wall.StructuralSoil = soil.get();
    wall.WallSide = -1;
    wall.Layers[0]->SegmentNumber = 12;

    OOstrel copy(wall);
    EXPECT_EQ(StoreRecord(copy), StoreRecord(wall));
    EXPECT_EQ(copy.WallSide, -1);
    EXPECT_EQ(copy.StructuralSoil.get(), soil.get());
    ASSERT_EQ(copy.Layers.size(), 1u);
    EXPECT_NE(copy.Layers[0].get(), wall.Layers[0].get());
    EXPECT_EQ(copy.Layers[0]->SegmentNumber, 12);
    EXPECT_NE(copy.CoverPoints[0].get(), wall.CoverPoints[0].get());
}

TEST(OstrelWall, SoilNumbersAndLinks)
{
    OSoil sand, clay;
    sand.Number = 2;
    clay.Number = 3;
    OOstrel wall;
    wall.StructuralSoil = &sand;
    wall.FoundationSoil = &clay;
    wall.NumberSoils();
    EXPECT_EQ(wall.StructuralSoilNumber, 2);
    EXPECT_EQ(wall.BackfillSoilNumber, 0);
    EXPECT_EQ(wall.FoundationSoilNumber, 3);

    OOstrel read;
    read.StructuralSoilNumber = 3;
    read.BackfillSoilNumber = 2;
    read.FoundationSoilNumber = 8;
    read.ResolveSoils([&](qint32 n) -> OSoil* {
        return n == 2 ? &sand : n == 3 ? &clay : nullptr;
    });
    EXPECT_EQ(read.StructuralSoil.get(), &clay);
    EXPECT_EQ(read.BackfillSoil.get(), &sand);
    EXPECT_EQ(read.FoundationSoil.get(), nullptr);
}

// Project files keep the outline but not the side: a mirrored wall read back
// faces the way its outline runs, and a plain one stays as it was. Corners may
// lie on the face foot's abscissa: a lower block whose layers are 0 m long
// puts its back foot there (two blocks, X0 = 0, batter b = 600, upper layers
// L1 = 5 m, lower ones Lb = 0, lower block 3 m high: P1 = P2 = P5 = P6 =
// (0, 0), P3 = (b + L1, 6 m) = (50600, 60000), P4 = (600, 60000),
// P7 = (b, 3 m) = (600, 30000), P8 = (L1, 3 m) = (50000, 30000)).
TEST(OstrelWall, SideReadBackFromTheOutline)
{
    struct Outline
    {
        const char* name;
        std::array<QPoint, 4> a;
        std::array<QPoint, 4> b;
    };
    const Outline outlines[] = {
        {"one block",
         {QPoint(0, 0), QPoint(50000, 0), QPoint(50000, 60000), QPoint(600, 60000)},
         {}},
        {"lower block of layers 0 m long",
         {QPoint(0, 0), QPoint(0, 0), QPoint(50600, 60000), QPoint(600, 60000)},
         {QPoint(0, 0), QPoint(0, 0), QPoint(600, 30000), QPoint(50000, 30000)}},
    };
    for (const Outline& outline : outlines) {
        for (const bool mirrored : {false, true}) {
            SCOPED_TRACE(std::string(outline.name) + (mirrored ? ", mirrored" : ", plain"));
            OOstrel wall;
            wall.CornersA = outline.a;
            wall.CornersB = outline.b;
            wall.WallSide = 1;
            if (mirrored)
                wall.Mirror();
            OOstrel read;
            read.WallSide = mirrored ? 1 : -1; // the opposite of what the file says
            LoadRecord(read, StoreRecord(wall));
            EXPECT_EQ(read.WallSide, mirrored ? -1 : 1);
        }
    }
}

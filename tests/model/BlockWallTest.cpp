/*
 * Tests the block wall records OBlock and their reinforcement definitions ORinfo: defaults,
 * loading of every record version, byte-for-byte round trips, copies, twin layers, refusal of
 * damaged records, and the soil numbers that stand for soil links on disk. rinfoRecord and
 * blockRecord build raw records with RecordBuilder, whose nextInt and nextFloat continue one
 * running item number, so each loaded field shows by its value which item it came from. LoadRecord
 * reads such bytes into an object and StoreRecord writes one back for comparison.
 */
#include "model/OBlock.h"

#include "RecordBuilder.h"

#include <gtest/gtest.h>

namespace {

// A definition record of the given version; items numbered from 1. The two
// 16-bit values are Reinforcement 7 and PullOutFlag 9.
QByteArray rinfoRecord(quint16 version)
{
    RecordBuilder b;
    b.word(version).nextInt(); // catalogue id
    b.text("MAKER").text("GRID").text("GX 60");
    b.nextFloat(7); // length .. interaction
    // Items so far: catalogue id 1, then length 2 up to interaction 8. Only version 2 and later
    // add item 9 here, which moves the five safeties from 9-13 to 10-14.
    if (version >= 2)
        b.nextFloat(); // pull-out coefficient
    b.nextFloat(5);    // safeties, strength, displacements
    // These words are fixed values, not numbered items, so every version that has them reads back
    // 7 and 9.
    b.word(7);
    if (version >= 1)
        b.word(9);
    // Only version 3 carries J; older records leave it at 5000, as the cases below expect.
    if (version >= 3)
        b.f32(1234.5f);
    return b.data();
}

// A block record of the given version, items numbered from 1, followed by `lists`
// (the cover, excavation and definition lists; empty lists by default).
QByteArray blockRecord(quint16 version, const QByteArray& lists = QByteArray(6, '\0'))
{
    RecordBuilder b;
    b.word(version).text("WALL A");
    b.nextFloat(5);             // width, height, origin x and y, slope: 1-5
    b.nextInt(5);               // flap, pitch, side, mirrored, product type: 6-10
    b.nextInt(8);               // x1..x4, y1..y4: 11-18
    b.nextInt(5);               // cage fill, cover, backfill, foundation, embankment: 19-23
    b.text("BASE").nextFloat(); // piggy-back, backing: 24
    if (version >= 1)
        b.nextInt(); // soil class: 25
    if (version >= 2)
        b.nextInt(); // segmental: 26
    if (version >= 3)
        b.nextFloat(); // facing angle: 27
    if (version >= 4)
        b.nextInt(); // layers behind the cage: 28
    if (version >= 5)
        b.nextInt().nextFloat(3); // bearing values: 29-32
    // Each list opens with a 16-bit count, so the default six zero bytes are three empty lists.
    b.append(lists);
    return b.data();
}

} // namespace

TEST(BlockWall, NewObjectsHaveTheirDefaults)
{
    // These are the values that older block records keep for fields they lack, as
    // BlockRecordsOfEveryVersion expects.
    const OBlock block;
    EXPECT_EQ(block.Side, 1);
    EXPECT_EQ(block.SoilClass, 1);
    EXPECT_EQ(block.BearingType, -1);
    EXPECT_EQ(block.WaterDepth, -1.0f);
    EXPECT_EQ(block.FoundationDepth, 0.0f);
    EXPECT_EQ(block.CoverSoil.get(), nullptr);
    const ORinfo rinfo;
    EXPECT_EQ(rinfo.Reinforcement, 1);
    EXPECT_EQ(rinfo.PullOutFlag, 1);
    EXPECT_EQ(rinfo.J, 0.0f);
}

TEST(BlockWall, DefinitionRecordsOfEveryVersion)
{
    struct Case
    {
        quint16 version;
        float pullOutCoefficient; // from its own item, or equal to the interaction (item 8)
        quint16 pullOutFlag;
        float j;
    };
    // Versions 0 and 1 lack item 9, so their coefficient equals the interaction, 8, and their
    // rupture safety is item 9. Version 2 reads both one item later.
    const Case cases[] = {
        {0, 8.0f, 1, 5000.0f},
        {1, 8.0f, 9, 5000.0f},
        {2, 9.0f, 9, 5000.0f},
        {3, 9.0f, 9, 1234.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const QByteArray bytes = rinfoRecord(c.version);
        ORinfo rinfo;
        LoadRecord(rinfo, bytes);
        EXPECT_EQ(rinfo.CatalogueId, 1);
        EXPECT_EQ(rinfo.Model, "GX 60");
        EXPECT_EQ(rinfo.Length, 2.0f);
        EXPECT_EQ(rinfo.WrapHeight, 6.0f);
        EXPECT_EQ(rinfo.Interaction, 8.0f);
        EXPECT_EQ(rinfo.PullOutCoefficient, c.pullOutCoefficient);
        EXPECT_EQ(rinfo.RuptureSafety, c.version >= 2 ? 10.0f : 9.0f);
        EXPECT_EQ(rinfo.Reinforcement, 7);
        EXPECT_EQ(rinfo.PullOutFlag, c.pullOutFlag);
        EXPECT_EQ(rinfo.J, c.j);
        // Storing writes the newest layout, so only the version 3 record can come back byte for
        // byte.
        if (c.version == 3) {
            EXPECT_EQ(StoreRecord(rinfo), bytes);
        }
    }
}

TEST(BlockWall, BlockRecordsOfEveryVersion)
{
    for (quint16 version = 0; version <= 5; ++version) {
        SCOPED_TRACE(version);
        OBlock block;
        LoadRecord(block, blockRecord(version));
        EXPECT_EQ(block.Name, "WALL A");
        EXPECT_EQ(block.Width, 1.0f);
        EXPECT_EQ(block.Slope, 5.0f);
        EXPECT_EQ(block.FlapJ, 6);
        EXPECT_EQ(block.Side, 8);
        EXPECT_EQ(block.ProductType, 10);
        // Corners take x from items 11-14 and y from 15-18, so corner 0 is (11, 15) and corner 3
        // is (14, 18).
        EXPECT_EQ(block.Corners[0], QPoint(11, 15));
        EXPECT_EQ(block.Corners[3], QPoint(14, 18));
        EXPECT_EQ(block.CageFillSoilNumber, 19);
        EXPECT_EQ(block.CoverSoilNumber, 20);
        EXPECT_EQ(block.BackfillSoilNumber, 21);
        EXPECT_EQ(block.FoundationSoilNumber, 22);
        EXPECT_EQ(block.EmbankmentSoilNumber, 23);
        EXPECT_EQ(block.PiggyBack, "BASE");
        EXPECT_EQ(block.Backing, 24.0f);
        // Fields added after the record's version keep the defaults checked in
        // NewObjectsHaveTheirDefaults.
        EXPECT_EQ(block.SoilClass, version >= 1 ? 25 : 1);
        EXPECT_EQ(block.SegmentWall, version >= 2 ? 26 : 0);
        EXPECT_EQ(block.FacingAngle, version >= 3 ? 27.0f : 0.0f);
        EXPECT_EQ(block.m_bLayersBehindCage, version >= 4 ? 28 : 0);
        EXPECT_EQ(block.BearingType, version >= 5 ? 29 : -1);
        EXPECT_EQ(block.FoundationDepth, version >= 5 ? 30.0f : 0.0f);
        EXPECT_EQ(block.WaterDepth, version >= 5 ? 31.0f : -1.0f);
        EXPECT_EQ(block.FrontSlope, version >= 5 ? 32.0f : 0.0f);
    }
}

TEST(BlockWall, BlockWithItsListsRoundTripsByteForByte)
{
    // Cover list: one point (class OPoint is index 1, the point 2); excavation
    // list: two points, the class by reference; definitions: two records.
    RecordBuilder lists;
    // Tags number classes and objects together, in the order they appear: OPoint is class 1, the
    // cover point 2, the excavation points 3 and 4, and ORinfo class 5. That is why the second
    // definition names class 5. Each point is a version word and four 32-bit values, the last read
    // as W.
    lists.word(1).newClass("OPoint").word(0).i32(10).i32(20).i32(0).i32(INT_MIN);
    lists.word(2).oldClass(1).word(0).i32(-5).i32(7).i32(3).i32(8);
    lists.oldClass(1).word(0).i32(6).i32(7).i32(0).i32(INT_MIN);
    lists.word(2).newClass("ORinfo").append(rinfoRecord(3));
    lists.oldClass(5).append(rinfoRecord(3));
    const QByteArray bytes = blockRecord(5, lists.data());

    OBlock block;
    LoadRecord(block, bytes);
    ASSERT_EQ(block.CoverPoints.size(), 1u);
    ASSERT_EQ(block.ExcavationPoints.size(), 2u);
    ASSERT_EQ(block.Rinfos.size(), 2u);
    EXPECT_EQ(block.ExcavationPoints[0]->X, -5);
    EXPECT_EQ(block.ExcavationPoints[0]->W, 8);
    EXPECT_EQ(block.Rinfos[1]->J, 1234.5f);
    // Storing the loaded block must reproduce the tagged lists exactly, class references included.
    EXPECT_EQ(StoreRecord(block), bytes);
}

TEST(BlockWall, TaggedBlockRoundTrip)
{
    OBlock block;
    block.Name = "UPPER";
    block.PiggyBack = "LOWER";
    block.Side = 0;
    block.SymmetricMirrored = 1;
    block.Rinfos.push_back(std::make_unique<ORinfo>());
    block.Rinfos[0]->Producer = "MAKER";
    block.Rinfos[0]->Strength = 55.5f;

    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        Archive ar(&buffer, Archive::Mode::Store);
        // writeObject tags the block with its class. Reading it back therefore needs the registry
        // and readOwnedObject rather than the untagged LoadRecord.
        ar.writeObject(&block);
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const ArchiveClassRegistry& registry = recordbytes::registry();
    Archive ar(&buffer, Archive::Mode::Load, &registry);
    const std::unique_ptr<OBlock> read = ar.readOwnedObject<OBlock>();
    EXPECT_EQ(read->Name, "UPPER");
    EXPECT_EQ(read->PiggyBack, "LOWER");
    EXPECT_EQ(read->SymmetricMirrored, 1);
    ASSERT_EQ(read->Rinfos.size(), 1u);
    EXPECT_EQ(read->Rinfos[0]->Strength, 55.5f);
    // Comparing untagged records checks every stored field at once, beyond the few checked above.
    EXPECT_EQ(StoreRecord(*read), StoreRecord(block));
}

TEST(BlockWall, CopyHasNoLayersAndIndependentDefinitions)
{
    auto soil = std::make_unique<OSoil>();
    OBlock block;
    LoadRecord(block, blockRecord(5));
    block.EmbankmentSoil = soil.get();
    block.Reserved = {3, 4};
    block.Rinfos.push_back(std::make_unique<ORinfo>());
    block.Rinfos[0]->Strength = 40.0f;
    block.CoverPoints.push_back(std::make_unique<OPoint>(1, 2));
    // The layer points at the original's definition. The copy below starts with no layers at all.
    block.Geogrids.push_back(std::make_unique<OGeoGriglia>(block.Rinfos[0].get()));

    OBlock copy(block);
    EXPECT_TRUE(copy.Geogrids.empty());
    // The records match although only the original has a layer, so layers are not part of the
    // stored record.
    EXPECT_EQ(StoreRecord(copy), StoreRecord(block));
    EXPECT_EQ(copy.Reserved, block.Reserved);
    ASSERT_EQ(copy.Rinfos.size(), 1u);
    // Definitions and points are duplicated, not shared. The strength change below leaves the
    // original at 40.
    EXPECT_NE(copy.Rinfos[0].get(), block.Rinfos[0].get());
    EXPECT_NE(copy.CoverPoints[0].get(), block.CoverPoints[0].get());
    copy.Rinfos[0]->Strength = 80.0f;
    EXPECT_EQ(block.Rinfos[0]->Strength, 40.0f);

    // Both refer to the document's soil until it dies.
    EXPECT_EQ(copy.EmbankmentSoil.get(), soil.get());
    // Soil links follow the soil's life: once it is destroyed, both blocks see an empty link.
    soil.reset();
    EXPECT_EQ(block.EmbankmentSoil.get(), nullptr);
    EXPECT_EQ(copy.EmbankmentSoil.get(), nullptr);
}

TEST(BlockWall, LayerAndItsTwin)
{
    auto rinfo = std::make_unique<ORinfo>();
    OGeoGriglia front(rinfo.get());
    EXPECT_EQ(front.Rinfo.get(), rinfo.get());
    EXPECT_EQ(front.Direction, 0.0f);
    front.VertexCount = 2;
    front.Vertices[1] = QPoint(5, 6);
    front.FaceX = 7;
    front.FaceX2 = 8;
    front.SegmentNumber = 3;
    front.Level = 9;
    front.m_nShape = 2;
    front.m_bFaceWrap = 1;
    front.m_bDoubled = 1;
    front.DesignStrength = 30.0f;
    front.LayerLength = 4.0f;
    front.Direction = -1.0f;
    front.RuptureSafety = 1.5f;
    front.PullOutSafety = 1.25f;
    front.Reinforcement = 2;

    // The twin copies the design values and the definition link and records its source layer. Its
    // geometry starts empty: no vertices, face positions or segment number.
    OGeoGriglia twin(OGeoGriglia::TwinOf{front});
    EXPECT_EQ(twin.Source.get(), &front);
    EXPECT_EQ(twin.Rinfo.get(), rinfo.get());
    EXPECT_EQ(twin.Level, 9);
    EXPECT_EQ(twin.m_nShape, 2);
    EXPECT_EQ(twin.m_bFaceWrap, 1);
    EXPECT_EQ(twin.m_bDoubled, 1);
    EXPECT_EQ(twin.DesignStrength, 30.0f);
    EXPECT_EQ(twin.LayerLength, 4.0f);
    EXPECT_EQ(twin.Direction, -1.0f);
    EXPECT_EQ(twin.RuptureSafety, 1.5f);
    EXPECT_EQ(twin.PullOutSafety, 1.25f);
    EXPECT_EQ(twin.Reinforcement, 2);
    EXPECT_EQ(twin.VertexCount, 0);
    EXPECT_EQ(twin.Vertices[1], QPoint());
    EXPECT_EQ(twin.FaceX, 0);
    EXPECT_EQ(twin.FaceX2, 0);
    EXPECT_EQ(twin.SegmentNumber, 0);

    // The definition link of both layers follows the definition's life, as soil links do.
    rinfo.reset();
    EXPECT_EQ(front.Rinfo.get(), nullptr);
    EXPECT_EQ(twin.Rinfo.get(), nullptr);
}

TEST(BlockWall, DamagedRecordsAreRefused)
{
    const ArchiveClassRegistry& registry = recordbytes::registry();
    struct Case
    {
        const char* what;
        bool definition; // an ORinfo record, else an OBlock record
        QByteArray bytes;
        ArchiveError::Kind kind;
    };
    QByteArray newer = blockRecord(5);
    // Changing the first byte of the version word makes the block newer than 5, the newest version
    // read, so it is refused as a bad class.
    newer[0] = 6;
    const Case cases[] = {
        {"newer block", false, newer, ArchiveError::BadClass},
        {"newer definition", true, RecordBuilder().word(4).append(rinfoRecord(3).mid(2)).data(),
         ArchiveError::BadClass},
        {"truncated block", false, blockRecord(5).left(60), ArchiveError::EndOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // Calling serialize directly lets the ArchiveError reach the test. Reaching the line after
        // the calls means nothing was refused.
        Archive ar(&buffer, Archive::Mode::Load, &registry);
        try {
            if (c.definition) {
                ORinfo rinfo;
                rinfo.serialize(ar);
            } else {
                OBlock block;
                block.serialize(ar);
            }
            ADD_FAILURE() << "no error";
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.kind(), c.kind);
        }
    }
}

TEST(BlockWall, SoilNumbersBeforeSavingAndLinksAfterLoading)
{
    OSoil bedrock, sand, clay;
    bedrock.Number = 1;
    sand.Number = 2;
    clay.Number = 3;
    OBlock block;
    block.BackfillSoil = &sand;
    block.EmbankmentSoil = &clay;
    block.CageFillSoil = &bedrock;
    block.CoverSoilNumber = 9; // stale: the cover soil is gone
    // NumberSoils writes each linked soil's Number into its number field. Empty links give 0,
    // which also replaces the stale 9.
    block.NumberSoils();
    EXPECT_EQ(block.BackfillSoilNumber, 2);
    EXPECT_EQ(block.EmbankmentSoilNumber, 3);
    EXPECT_EQ(block.CageFillSoilNumber, 1);
    EXPECT_EQ(block.CoverSoilNumber, 0);
    EXPECT_EQ(block.FoundationSoilNumber, 0);

    // Only the loaded soils are known by number; 1 means the bedrock soil for the
    // cage fill alone.
    const SoilLookup loaded = [&](qint32 n) -> OSoil* {
        // The lookup knows only soils 2 and 3. Number 1 resolves to the bedrock passed separately,
        // and only for the cage fill: the backfill's 1 and the unknown 7 both resolve to nothing.
        return n == 2 ? &sand : n == 3 ? &clay : nullptr;
    };
    OBlock read;
    read.CageFillSoilNumber = 1;
    read.BackfillSoilNumber = 1;
    read.CoverSoilNumber = 7;
    read.EmbankmentSoilNumber = 3;
    read.FoundationSoilNumber = 2;
    read.ResolveSoils(loaded, &bedrock);
    EXPECT_EQ(read.CageFillSoil.get(), &bedrock);
    EXPECT_EQ(read.BackfillSoil.get(), nullptr);
    EXPECT_EQ(read.CoverSoil.get(), nullptr);
    EXPECT_EQ(read.EmbankmentSoil.get(), &clay);
    EXPECT_EQ(read.FoundationSoil.get(), &sand);
}

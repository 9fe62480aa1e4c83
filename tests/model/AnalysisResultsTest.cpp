#include "standards/CADODatabase.h"
#include "model/OBlock.h"
#include "model/OCurva.h"
#include "model/OGeoGriglia.h"
#include "model/OOstrel.h"
#include "model/OOstrelLayer.h"
#include "model/ORinfoStrength.h"

#include "RecordIo.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <cstring>
#include <vector>

namespace {

// Little-endian items of a hand-made record.
class Bytes
{
public:
    Bytes& word(quint16 v) { return little(v); }
    Bytes& i32(qint32 v) { return little(v); }
    Bytes& f32(float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, sizeof bits);
        return little(bits);
    }
    Bytes& text(const char* s)
    {
        data.append(char(std::strlen(s)));
        data.append(s);
        return *this;
    }
    QByteArray data;

private:
    template <class T> Bytes& little(T v)
    {
        char bytes[sizeof(T)];
        qToLittleEndian(v, bytes);
        data.append(bytes, sizeof(T));
        return *this;
    }
};

struct Circle
{
    int hasCircle;
    qint32 x, y, radius;
};

Circle fit(const std::vector<QPoint>& points)
{
    OCurva curve;
    for (const QPoint& p : points)
        curve.Points.push_back(std::make_unique<OPoint>(p.x(), p.y()));
    curve.FitCircle();
    return {curve.HasCircle, curve.Centre.X, curve.Centre.Y, curve.Radius};
}

} // namespace

TEST(AnalysisResults, FitCircle)
{
    const struct
    {
        const char* what;
        std::vector<QPoint> points;
        Circle circle;
    } cases[] = {
        {"worked example", {{0, 0}, {10000, 10000}, {20000, 0}}, {1, 10000, 0, 10000}},
        {"farthest point is used",
         {{0, 0}, {5000, 2000}, {10000, 10000}, {20000, 0}},
         {1, 10000, 0, 10000}},
        {"first of equal distances",
         {{0, 0}, {10000, 10000}, {15000, -10000}, {20000, 0}},
         {1, 10000, 0, 10000}},
        // Centre (5000, -3750) exactly; radius sqrt(5000^2 + 3750^2) = 6250.
        {"centre below the chord", {{0, 0}, {5000, 2500}, {10000, 0}}, {1, 5000, -3750, 6250}},
        // Exact centre (0.5, 0.5), radius 0.707...: both truncate toward zero.
        {"truncated toward zero", {{0, 0}, {0, 1}, {1, 0}}, {1, 0, 0, 0}},
        {"two points", {{0, 0}, {20000, 0}}, {0, 0, 0, 0}},
        {"points on the chord", {{0, 0}, {5000, 0}, {20000, 0}}, {0, 0, 0, 0}},
        {"closed surface", {{0, 0}, {10000, 10000}, {20000, 0}, {0, 0}}, {0, 0, 0, 0}},
        {"circle beyond int32", {{-2000000000, 0}, {0, 1}, {2000000000, 0}}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Circle got = fit(c.points);
        EXPECT_EQ(got.hasCircle, c.circle.hasCircle) << c.what;
        EXPECT_EQ(got.x, c.circle.x) << c.what;
        EXPECT_EQ(got.y, c.circle.y) << c.what;
        EXPECT_EQ(got.radius, c.circle.radius) << c.what;
    }
}

TEST(AnalysisResults, FitCircleDropsAnEarlierCircle)
{
    OCurva curve;
    for (QPoint p : {QPoint(0, 0), QPoint(10000, 10000), QPoint(20000, 0)})
        curve.Points.push_back(std::make_unique<OPoint>(p.x(), p.y()));
    curve.FitCircle();
    ASSERT_EQ(curve.HasCircle, 1);
    curve.Points.pop_back();
    curve.FitCircle();
    EXPECT_EQ(curve.HasCircle, 0);
    EXPECT_EQ(curve.Radius, 0);
    EXPECT_EQ(curve.Centre.X, 0);
}

TEST(AnalysisResults, RankingSafetyFactor)
{
    OCurva curve;
    curve.Fs = {1.1f, 1.2f, 1.3f, 1.4f, 1.5f};
    EXPECT_EQ(curve.RankingFs(0), 1.1f);
    EXPECT_EQ(curve.RankingFs(1), 1.4f);
    EXPECT_EQ(curve.RankingFs(2), 1.1f);
}

TEST(AnalysisResults, CurvaRecordsOfEveryVersion)
{
    for (quint16 version : {0, 1, 2, 3}) {
        Bytes b;
        b.word(version);
        for (int i = 1; i <= 15; ++i)
            b.f32(float(i));
        if (version >= 1) {
            b.word(0).i32(500).i32(-600).i32(7).i32(8); // centre: x, y, z, w
            b.i32(900).i32(1);
        }
        if (version >= 2)
            b.i32(2);
        if (version >= 3)
            b.i32(42);
        b.word(1).word(0xFFFF).word(1).word(6).data.append("OPoint");
        b.word(0).i32(1).i32(2).i32(3).i32(4);

        OCurva curve;
        loadRecord(curve, b.data);
        SCOPED_TRACE(testing::Message() << "version " << version);
        EXPECT_EQ(curve.Fs[0], 1.0f);
        EXPECT_EQ(curve.Reserved[4], 10.0f);
        EXPECT_EQ(curve.Values[4], 15.0f);
        EXPECT_EQ(curve.Centre.X, version >= 1 ? 500 : 0);
        EXPECT_EQ(curve.Centre.Y, version >= 1 ? -600 : 0);
        EXPECT_EQ(curve.Radius, version >= 1 ? 900 : 0);
        EXPECT_EQ(curve.HasCircle, version >= 1 ? 1 : 0);
        EXPECT_EQ(curve.Type, version >= 2 ? 2 : 0);
        EXPECT_EQ(curve.Id, version >= 3 ? 42 : 0);
        ASSERT_EQ(curve.Points.size(), 1u);
        EXPECT_EQ(*curve.Points[0], OPoint(1, 2, 4, 3));
        if (version == 3) {
            EXPECT_EQ(storeRecord(curve).toHex(' '), b.data.toHex(' '));
        }
    }
}

// A version 3 record with the points given as (x, y, w, z); the first point
// names its class, the later ones refer to it.
Bytes CurvaRecordWithPoints(const std::vector<std::array<qint32, 4>>& points)
{
    Bytes b;
    b.word(3);
    for (int i = 0; i < 15; ++i)
        b.f32(0.0f);
    b.word(0).i32(0).i32(0).i32(0).i32(kAbsentFixed).i32(0).i32(0); // centre, radius, flag
    b.i32(0).i32(7);                                                 // type, id
    b.word(quint16(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            b.word(0xFFFF).word(1).word(6).data.append("OPoint");
        else
            b.word(0x8001);
        const auto& [x, y, w, z] = points[i];
        b.word(0).i32(x).i32(y).i32(z).i32(w);
    }
    return b;
}

TEST(AnalysisResults, SurfacePointsKeepTheirBytesAndTheirFourValues)
{
    const std::vector<std::vector<std::array<qint32, 4>>> cases = {
        {{1, 2, kAbsentFixed, 0}, {3, 4, kAbsentFixed, 0}, {5, -6, kAbsentFixed, 0}},
        // W and Z given on a later point only: the earlier ones keep absent and 0.
        {{1, 2, kAbsentFixed, 0}, {3, 4, 9, 8}, {5, 6, kAbsentFixed, 0}},
        {{1, 2, 4, 3}, {5, 6, kAbsentFixed, 0}},
        {},
    };
    for (const auto& points : cases) {
        SCOPED_TRACE(testing::Message() << points.size() << " points");
        const Bytes b = CurvaRecordWithPoints(points);
        OCurva curve;
        loadRecord(curve, b.data);
        ASSERT_EQ(curve.Points.size(), points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            const auto& [x, y, w, z] = points[i];
            EXPECT_EQ(*curve.Points[i], OPoint(x, y, w, z)) << "point " << i;
        }
        EXPECT_EQ(storeRecord(curve).toHex(' '), b.data.toHex(' '));
    }
}

// The points of a surface are held as values: a later reference to one of
// them in a damaged file is refused instead of naming a point that is gone.
// Point lists of every size, freed and made again in turns, each keep their own
// points: storage given back and lent again is never shared by two lists, and
// nothing of it is released while a list holds some.
TEST(AnalysisResults, SurfacePointStorageLentAgainKeepsEachListApart)
{
    const std::size_t sizes[] = {1, 2, 3, 51, 511, 512, 513, 2000};
    std::vector<std::unique_ptr<CurvaPoints>> lists;
    qint32 next = 0;
    auto fill = [&next](std::size_t count) {
        auto points = std::make_unique<CurvaPoints>();
        for (std::size_t i = 0; i < count; ++i, ++next)
            points->emplace_back(next, -next);
        return points;
    };
    for (int round = 0; round < 3; ++round) {
        for (const std::size_t size : sizes)
            for (int copy = 0; copy < 5; ++copy)
                lists.push_back(fill(size));
        // Every other list goes; the next round's lists take its storage.
        for (std::size_t i = 0; i < lists.size(); i += 2)
            lists[i].reset();
        std::erase(lists, nullptr);
    }
    EXPECT_FALSE(SurfaceStorage::ReleaseKept());
    std::vector<qint32> seen;
    for (const auto& points : lists) {
        SCOPED_TRACE(points->size());
        for (std::size_t i = 0; i < points->size(); ++i) {
            ASSERT_EQ(points->YAt(i), -points->XAt(i));
            if (i > 0) {
                ASSERT_EQ(points->XAt(i), points->XAt(i - 1) + 1);
            }
            seen.push_back(points->XAt(i));
        }
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    lists.clear();
    EXPECT_TRUE(SurfaceStorage::ReleaseKept());
}

TEST(AnalysisResults, AReferenceToASurfacePointIsRefused)
{
    Bytes b = CurvaRecordWithPoints({{1, 2, kAbsentFixed, 0}, {3, 4, kAbsentFixed, 0}});
    b.word(2); // the first point: class 1, object 2
    QBuffer buffer(&b.data);
    buffer.open(QIODevice::ReadOnly);
    ArchiveClassRegistry registry;
    registerModelClasses(registry);
    Archive ar(&buffer, Archive::Mode::Load, &registry);
    OCurva curve;
    curve.serialize(ar);
    ASSERT_EQ(curve.Points.size(), 2u);
    try {
        (void)ar.readObject();
        ADD_FAILURE() << "the reference was accepted";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.kind(), ArchiveError::BadReference);
    }
}

TEST(AnalysisResults, RinfoStrengthRecordsOfEveryVersion)
{
    for (quint16 version : {0, 1, 2, 3}) {
        Bytes b;
        b.word(version).text("B1").i32(17).i32(2500).f32(40.0f).f32(12.5f);
        if (version >= 1)
            b.f32(1.0f).f32(2.0f).f32(3.0f).f32(4.0f).f32(5.0f);
        if (version >= 2)
            b.i32(6).i32(7).i32(8);
        if (version >= 3)
            b.f32(9.0f).i32(-2);

        ORinfoStrength check;
        loadRecord(check, b.data);
        SCOPED_TRACE(testing::Message() << "version " << version);
        EXPECT_EQ(check.WallName, QStringLiteral("B1"));
        EXPECT_EQ(check.ProductId, 17);
        EXPECT_EQ(check.Elevation, 2500);
        EXPECT_EQ(check.DesignStrength, 40.0f);
        EXPECT_EQ(check.MaxLoad, 12.5f);
        EXPECT_EQ(check.PeakA, version >= 1 ? 1.0f : -1.0f);
        EXPECT_EQ(check.PeakAValue, version >= 1 ? 2.0f : 0.0f);
        EXPECT_EQ(check.PeakB, version >= 1 ? 3.0f : -1.0f);
        EXPECT_EQ(check.PeakBValue, version >= 1 ? 4.0f : 0.0f);
        EXPECT_EQ(check.Spare, version >= 1 ? 5.0f : -1.0f);
        EXPECT_EQ(check.ResultCode, version >= 2 ? 6 : 1);
        EXPECT_EQ(check.CodeA, version >= 2 ? 7 : 1);
        EXPECT_EQ(check.CodeB, version >= 2 ? 8 : 1);
        EXPECT_EQ(check.LoadValue, version >= 3 ? 9.0f : -1.0f);
        EXPECT_EQ(check.Kind, version >= 3 ? -2 : 1);
    }
}

TEST(AnalysisResults, NewerResultRecordsAreRefused)
{
    OCurva curve;
    ORinfoStrength check;
    for (ArchiveObject* object :
         {static_cast<ArchiveObject*>(&curve), static_cast<ArchiveObject*>(&check)}) {
        const QByteArray bytes = Bytes().word(4).data + QByteArray(200, '\0');
        EXPECT_THROW(loadRecord(*object, bytes), ArchiveError) << object->className();
    }
}

TEST(AnalysisResults, RinfoStrengthOfABlockLayer)
{
    OBlock block;
    block.Name = QStringLiteral("BLOCK A");
    block.Corners[OBlock::FaceFoot] = QPoint(1000, -20000);
    block.Corners[OBlock::BackFoot] = QPoint(50000, -30000);
    ORinfo rinfo;
    rinfo.CatalogueId = 314;
    OGeoGriglia layer(&rinfo);
    layer.Level = 5000;
    layer.DesignStrength = 35.5f;

    const ORinfoStrength check(layer, block);
    EXPECT_EQ(check.Kind, ORinfoStrength::KindBlockLayer);
    EXPECT_EQ(check.WallName, QStringLiteral("BLOCK A"));
    EXPECT_EQ(check.Elevation, 25000);
    EXPECT_EQ(check.DesignStrength, 35.5f);
    EXPECT_EQ(check.ProductId, 314);
    EXPECT_EQ(check.MaxLoad, -1.0f);

    OGeoGriglia orphan(nullptr);
    EXPECT_EQ(ORinfoStrength(orphan, block).ProductId, 0);
}

TEST(AnalysisResults, RinfoStrengthOfAnOstrelLayer)
{
    OOstrel wall;
    wall.Name = QStringLiteral("OST 1");
    wall.CornersA[0] = QPoint(0, 12000);
    wall.Reinforce1 = 11;
    wall.Reinforce2 = 22;
    wall.Reinforce3 = 33;
    wall.StrengthDivisor = 2.0f;
    OOstrelLayer layer;
    layer.Elevation = 20000;
    layer.StrengthRatio = 3;

    const struct
    {
        qint32 productNumber;
        qint32 productId;
    } products[] = {{0, 11}, {1, 11}, {2, 22}, {3, 33}, {4, 33}};
    for (const auto& p : products) {
        layer.ProductNumber = p.productNumber;
        EXPECT_EQ(ORinfoStrength::ProductIdOf(layer, wall), p.productId);
    }

    layer.ProductNumber = 2;
    wall.ReinforceType = 0;
    const ORinfoStrength metallic(layer, wall, 50.0f);
    EXPECT_EQ(metallic.Kind, ORinfoStrength::KindOstrelMetallic);
    EXPECT_EQ(metallic.WallName, QStringLiteral("OST 1"));
    EXPECT_EQ(metallic.Elevation, 8000);
    EXPECT_EQ(metallic.ProductId, 22);
    EXPECT_EQ(metallic.DesignStrength, 75.0f);

    wall.ReinforceType = 1;
    EXPECT_EQ(ORinfoStrength(layer, wall, 50.0f).Kind, ORinfoStrength::KindOstrelPolymeric);

    // A zero divisor must not make the layer infinitely strong.
    wall.StrengthDivisor = 0.0f;
    EXPECT_EQ(ORinfoStrength(layer, wall, 50.0f).DesignStrength, 0.0f);
}

// The product strength comes from the standards database: "strenght" of the
// polymeric table, "strength" of the metallic one, 0 for an unknown product.
TEST(AnalysisResults, OstrelLayerReadsItsProductStrength)
{
    CADODatabase db;
    ASSERT_TRUE(
        db.Open(CADODatabase::BuildConnectionString(QStringLiteral(STANDARDS_DB_PATH), QString())));
    OOstrel wall;
    wall.Reinforce1 = 1;
    wall.Reinforce2 = 999999;
    wall.StrengthDivisor = 2.0f;
    OOstrelLayer layer;
    layer.ProductNumber = 1;
    layer.StrengthRatio = 4;

    wall.ReinforceType = 1;
    EXPECT_EQ(ORinfoStrength::ReadProductStrength(db, wall, 1), 37.5f);
    EXPECT_EQ(ORinfoStrength(layer, wall, db).DesignStrength, 75.0f);
    wall.ReinforceType = 0;
    EXPECT_EQ(ORinfoStrength::ReadProductStrength(db, wall, 1), 355.0f);
    EXPECT_EQ(ORinfoStrength(layer, wall, db).DesignStrength, 710.0f);

    layer.ProductNumber = 2;
    const ORinfoStrength unknown(layer, wall, db);
    EXPECT_EQ(unknown.ProductId, 999999);
    EXPECT_EQ(unknown.DesignStrength, 0.0f);

    CADODatabase closed;
    EXPECT_EQ(ORinfoStrength::ReadProductStrength(closed, wall, 1), 0.0f);
}

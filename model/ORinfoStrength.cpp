#include "model/ORinfoStrength.h"

#include "standards/tables/TMetallicStandard.h"
#include "standards/tables/TPolymericStandard.h"
#include "model/FixedMath.h"
#include "model/OBlock.h"
#include "model/OGeoGriglia.h"
#include "model/OOstrel.h"
#include "model/OOstrelLayer.h"
#include "model/RecordVersion.h"

namespace {

constexpr quint16 kRinfoStrengthVersion = 3;

// a - b of two fixed-point levels, clamped instead of overflowing.
qint32 levelAbove(qint32 level, qint32 base)
{
    return FixedClamp(static_cast<qint64>(level) - base);
}

} // namespace

ORinfoStrength::ORinfoStrength(const OGeoGriglia& layer, const OBlock& block)
{
    WallName = block.Name;
    Elevation = levelAbove(layer.Level, block.Corners[OBlock::FaceFoot].y());
    DesignStrength = layer.DesignStrength;
    const ORinfo* rinfo = layer.Rinfo.get();
    ProductId = rinfo ? rinfo->CatalogueId : 0;
}

ORinfoStrength::ORinfoStrength(const OOstrelLayer& layer, const OOstrel& wall,
                               CADODatabase& database)
    : ORinfoStrength(layer, wall, ReadProductStrength(database, wall, ProductIdOf(layer, wall)))
{
}

ORinfoStrength::ORinfoStrength(const OOstrelLayer& layer, const OOstrel& wall,
                               float productStrength)
{
    Kind = wall.ReinforceType != 0 ? KindOstrelPolymeric : KindOstrelMetallic;
    WallName = wall.Name;
    Elevation = levelAbove(layer.Elevation, wall.CornersA[0].y());
    ProductId = ProductIdOf(layer, wall);
    // A zero divisor would give an infinite strength, on the unsafe side.
    DesignStrength = wall.StrengthDivisor != 0.0f ? static_cast<float>(layer.StrengthRatio) *
                                                        productStrength / wall.StrengthDivisor
                                                  : 0.0f;
}

qint32 ORinfoStrength::ProductIdOf(const OOstrelLayer& layer, const OOstrel& wall)
{
    if (layer.ProductNumber <= 1)
        return wall.Reinforce1;
    if (layer.ProductNumber == 2)
        return wall.Reinforce2;
    return wall.Reinforce3;
}

float ORinfoStrength::ReadProductStrength(CADODatabase& database, const OOstrel& wall,
                                          qint32 productId)
{
    // The polymeric column is spelt "strenght" in the database itself.
    float strength = 0.0f;
    if (wall.ReinforceType != 0) {
        TPolymericStandard table(database);
        if (table.Open(table.FormatSelectById(productId)) && !table.IsEof())
            table.GetFieldValue(QStringLiteral("strenght"), strength);
    } else {
        TMetallicStandard table(database);
        if (table.Open(table.FormatSelectById(productId)) && !table.IsEof())
            table.GetFieldValue(QStringLiteral("strength"), strength);
    }
    return strength;
}

void ORinfoStrength::serialize(Archive& ar)
{
    const quint16 version = SerializeRecordVersion(ar, kRinfoStrengthVersion, "ORinfoStrength");
    ar.serialize(WallName);
    ar.serialize(ProductId);
    ar.serialize(Elevation);
    ar.serialize(DesignStrength);
    ar.serialize(MaxLoad);
    if (version >= 1) {
        ar.serialize(PeakA);
        ar.serialize(PeakAValue);
        ar.serialize(PeakB);
        ar.serialize(PeakBValue);
        ar.serialize(Spare);
    }
    if (version >= 2) {
        ar.serialize(ResultCode);
        ar.serialize(CodeA);
        ar.serialize(CodeB);
    }
    if (version >= 3) {
        ar.serialize(LoadValue);
        ar.serialize(Kind);
    }
}

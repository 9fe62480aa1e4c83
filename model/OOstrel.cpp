/*
 * Copies, numbers soils for, loads facing values for, archives, mirrors and hit-tests a reinforced
 * wall; layout and layer generation are passed on to OstrelLayout, and the outline test to
 * OstrelContains. The record is split into helper functions called in a fixed order, and that
 * order is the file layout. On loading, the wall side is derived from the corner x values as soon
 * as the geometry is read. NumberSoils copies each soil link into its archived number;
 * ResolveSoils sets the links from those numbers through a lookup.
 */
#include "model/OOstrel.h"
#include "model/OwnedList.h"

#include "model/FixedMath.h"
#include "model/OstrelHitTest.h"
#include "model/OstrelLayout.h"
#include "model/QuadHitTest.h"

#include "model/RecordVersion.h"

#include "standards/tables/TFacingStandard.h"

#include <algorithm>
#include <iterator>

namespace {

void serializeCorners(Archive& ar, std::array<QPoint, 4>& corners)
{
    // All x values come first, then all y values, the same layout OGabion uses.
    for (QPoint& corner : corners)
        ar.serialize(corner.rx());
    for (QPoint& corner : corners)
        ar.serialize(corner.ry());
}

// Table rows in order; of each row only the first `columns` values.
template <std::size_t Rows, std::size_t Width>
void serializeRows(Archive& ar, std::array<std::array<float, Width>, Rows>& table,
                   std::size_t columns)
{
    // Columns past `columns` are neither read nor written, so on reading they keep their current
    // values.
    for (auto& row : table) {
        for (std::size_t j = 0; j < columns && j < Width; ++j)
            ar.serialize(row[j]);
    }
}

} // namespace

// Copies every field. Layers and CoverPoints become new copies, while soil links are copied as
// links.
OOstrel::OOstrel(const OOstrel& source)
    : ArchiveObject(source), LinkTarget(source), CheckDone(source.CheckDone),
      ResultFlag(source.ResultFlag), ResultFlag2(source.ResultFlag2),
      FirstLevelDepth(source.FirstLevelDepth), ExtraValue(source.ExtraValue), Name(source.Name),
      LoadTag(source.LoadTag), BackfillSoil(source.BackfillSoil),
      BackfillSoilNumber(source.BackfillSoilNumber), StructuralSoil(source.StructuralSoil),
      StructuralSoilNumber(source.StructuralSoilNumber), FoundationSoil(source.FoundationSoil),
      FoundationSoilNumber(source.FoundationSoilNumber), CornersA(source.CornersA),
      CornersB(source.CornersB), CoverPoints(CopyPoints(source.CoverPoints)),
      WallSide(source.WallSide), Abscissa(source.Abscissa), Ordinate(source.Ordinate),
      ReinforceStandard(source.ReinforceStandard), StructureCategory(source.StructureCategory),
      StructureLife(source.StructureLife), FacingType(source.FacingType),
      FacingStandard(source.FacingStandard), ReinforceType(source.ReinforceType),
      ReinforceNumber(source.ReinforceNumber), Reinforce1(source.Reinforce1),
      Reinforce2(source.Reinforce2), Reinforce3(source.Reinforce3),
      BackingFillHeight(source.BackingFillHeight), BackingFillBacking(source.BackingFillBacking),
      BackingFillSlope(source.BackingFillSlope), ToeBacking(source.ToeBacking),
      ToeSlope(source.ToeSlope), LoadType(source.LoadType), LoadValue(source.LoadValue),
      LoadLength(source.LoadLength), LoadBacking(source.LoadBacking), WallHeight(source.WallHeight),
      PanelHeight(source.PanelHeight), MechanicalHeight(source.MechanicalHeight),
      CopingHeight(source.CopingHeight), RealCopingHeight(source.RealCopingHeight),
      EmbeddedDepth(source.EmbeddedDepth), NumberOfBlocks(source.NumberOfBlocks),
      TotalLayers(source.TotalLayers), Block1Layers(source.Block1Layers),
      Block2Layers(source.Block2Layers), Block3Layers(source.Block3Layers),
      Block1LayerLength(source.Block1LayerLength), Block2LayerLength(source.Block2LayerLength),
      Block3LayerLength(source.Block3LayerLength),
      StructuralSoilFriction(source.StructuralSoilFriction),
      StructuralSoilCohesion(source.StructuralSoilCohesion),
      BackFillSoilFriction(source.BackFillSoilFriction),
      BackFillSoilCohesion(source.BackFillSoilCohesion),
      FoundationSoilFriction(source.FoundationSoilFriction),
      FoundationSoilCohesion(source.FoundationSoilCohesion),
      StructuralSoilMinWeight(source.StructuralSoilMinWeight),
      StructuralSoilMaxWeight(source.StructuralSoilMaxWeight),
      BackFillSoilWeight(source.BackFillSoilWeight),
      FoundationSoilWeight(source.FoundationSoilWeight),
      HorizontalAcceleration(source.HorizontalAcceleration),
      ReductionFactor(source.ReductionFactor), DynamicFactor(source.DynamicFactor),
      FacingDoublePitch(source.FacingDoublePitch), FacingPNeight(source.FacingPNeight),
      FacingPitch(source.FacingPitch), FacingOffset(source.FacingOffset),
      FacingDeight(source.FacingDeight), FacingDeightEven(source.FacingDeightEven),
      FacingThick(source.FacingThick), FacingBeight(source.FacingBeight),
      ResultTables(source.ResultTables), StrengthDivisor(source.StrengthDivisor),
      Layers(CopyOwnedList(source.Layers)), ExchangeValues(source.ExchangeValues),
      TopZone(source.TopZone), TopZoneCase(source.TopZoneCase)
{
}

void OOstrel::NumberSoils()
{
    // Each archived number is taken from the current link through LinkedSoilNumber.
    StructuralSoilNumber = LinkedSoilNumber(StructuralSoil);
    BackfillSoilNumber = LinkedSoilNumber(BackfillSoil);
    FoundationSoilNumber = LinkedSoilNumber(FoundationSoil);
}

void OOstrel::ResolveSoils(const SoilLookup& lookup)
{
    ResolveSoilLink(StructuralSoil, StructuralSoilNumber, lookup);
    ResolveSoilLink(BackfillSoil, BackfillSoilNumber, lookup);
    ResolveSoilLink(FoundationSoil, FoundationSoilNumber, lookup);
}

Result<void> OOstrel::LoadFacingValues(CADODatabase& database)
{
    TFacingStandard table(database);
    // Looks up a single row by the FacingStandard id. A failed query and an empty result both give
    // NotFound.
    if (!table.Open(table.FormatSelectById(FacingStandard)) || table.IsEof())
        return makeError(Error::NotFound,
                         QStringLiteral("The facing standard %1 is not in the standards database")
                             .arg(FacingStandard));
    // Column names are listed in the order their values are stored into the Facing fields below.
    static const char* const kColumns[] = {"PNeight",    "pitch", "offset", "Deight",
                                           "DeightEven", "thick", "Beight"};
    std::array<float, std::size(kColumns)> values{};
    // Values are read into a local array, so a column that cannot be read leaves every Facing
    // field unchanged.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!table.GetFieldValue(QLatin1String(kColumns[i]), values[i]))
            return makeError(Error::BadFormat,
                             QStringLiteral("The value %1 of facing standard %2 cannot be read")
                                 .arg(QLatin1String(kColumns[i]))
                                 .arg(FacingStandard));
    }
    FacingPNeight = values[0];
    FacingPitch = values[1];
    FacingOffset = values[2];
    FacingDeight = values[3];
    FacingDeightEven = values[4];
    FacingThick = values[5];
    FacingBeight = values[6];
    // The double pitch is derived, not read from a column: a pitch of 0.6 gives 1.2.
    FacingDoublePitch = 2.0f * FacingPitch;
    return {};
}

void OOstrel::serialize(Archive& ar)
{
    // Records up to version 4 are accepted. When an older record is read, fields of later versions
    // keep their current values.
    const quint16 version = SerializeRecordVersion(ar, 4, className());
    // CheckDone came with version 1, so a version 0 record starts at Name.
    if (version >= 1)
        ar.serialize(CheckDone);
    ar.serialize(Name);
    ar.serialize(LoadTag);
    ar.serialize(ResultFlag);
    ar.serialize(ResultFlag2);
    ar.serialize(FirstLevelDepth);
    ar.serialize(ExtraValue);
    serializeGeometry(ar);
    // WallSide is not archived. It is rebuilt from the corners just read, before the rest of the
    // record.
    if (ar.isLoading())
        TakeSideFromOutline();
    serializeStandards(ar);
    serializeSizes(ar);
    serializeSoilValues(ar);
    serializeFacing(ar, version);
    serializeResults(ar);
    if (version >= 2)
        serializeExchange(ar, version);
    if (version >= 4)
        serializeTopZone(ar);
    ar.serializeObjectList(Layers);
    ar.serializeObjectList(CoverPoints);
}

void OOstrel::serializeGeometry(Archive& ar)
{
    serializeCorners(ar, CornersA);
    serializeCorners(ar, CornersB);
    ar.serialize(StructuralSoilNumber);
    ar.serialize(BackfillSoilNumber);
    ar.serialize(FoundationSoilNumber);
    ar.serialize(Abscissa);
    ar.serialize(Ordinate);
}

void OOstrel::serializeStandards(Archive& ar)
{
    ar.serialize(ReinforceStandard);
    ar.serialize(StructureCategory);
    ar.serialize(StructureLife);
    ar.serialize(FacingType);
    ar.serialize(FacingStandard);
    ar.serialize(ReinforceType);
    ar.serialize(ReinforceNumber);
    ar.serialize(Reinforce1);
    ar.serialize(Reinforce2);
    ar.serialize(Reinforce3);
}

void OOstrel::serializeSizes(Archive& ar)
{
    // Each pointer list fixes the stored order; LoadType sits between the two float groups.
    for (float* v :
         {&BackingFillHeight, &BackingFillBacking, &BackingFillSlope, &ToeBacking, &ToeSlope})
        ar.serialize(*v);
    ar.serialize(LoadType);
    for (float* v : {&LoadValue, &LoadLength, &LoadBacking, &WallHeight, &PanelHeight,
                     &MechanicalHeight, &CopingHeight, &RealCopingHeight, &EmbeddedDepth})
        ar.serialize(*v);
    for (qint32* v : {&NumberOfBlocks, &TotalLayers, &Block1Layers, &Block2Layers, &Block3Layers})
        ar.serialize(*v);
    for (float* v : {&Block1LayerLength, &Block2LayerLength, &Block3LayerLength})
        ar.serialize(*v);
}

void OOstrel::serializeSoilValues(Archive& ar)
{
    for (float* v :
         {&StructuralSoilFriction, &StructuralSoilCohesion, &BackFillSoilFriction,
          &BackFillSoilCohesion, &FoundationSoilFriction, &FoundationSoilCohesion,
          &StructuralSoilMinWeight, &StructuralSoilMaxWeight, &BackFillSoilWeight,
          &FoundationSoilWeight, &HorizontalAcceleration, &ReductionFactor, &DynamicFactor})
        ar.serialize(*v);
}

void OOstrel::serializeFacing(Archive& ar, quint16 version)
{
    // Only version 4 and later records hold FacingDoublePitch, and they store it before the other
    // facing values.
    if (version >= 4)
        ar.serialize(FacingDoublePitch);
    ar.serialize(FacingPNeight);
    ar.serialize(FacingPitch);
    ar.serialize(FacingOffset);
    ar.serialize(FacingDeight);
    if (version >= 4)
        ar.serialize(FacingDeightEven);
    ar.serialize(FacingThick);
    ar.serialize(FacingBeight);
    // Older records did not store the panel module; it is always twice the pitch.
    if (version < 4 && ar.isLoading())
        FacingDoublePitch = 2.0f * FacingPitch;
}

void OOstrel::serializeResults(Archive& ar)
{
    // Stored by column across tables: value 0 of every table, then value 1 of every table, up to
    // value 6.
    auto& t = ResultTables.T;
    for (std::size_t i = 0; i < 7; ++i) {
        for (auto& table : t)
            ar.serialize(table[i]);
    }
    // G[0] is stored before R1 and R2, and the rest of G after them. This split is part of the
    // file layout.
    auto& g = ExchangeValues.G;
    ar.serialize(g[0]);
    ar.serialize(ResultTables.R1);
    ar.serialize(ResultTables.R2);
    for (std::size_t k = 1; k < g.size(); ++k)
        ar.serialize(g[k]);
    ar.serialize(StrengthDivisor);
}

void OOstrel::serializeExchange(Archive& ar, quint16 version)
{
    // Version 2 stored only the first two columns of U.
    serializeRows(ar, ExchangeValues.U, version == 2 ? 2 : 4);
    for (float& v : ExchangeValues.V)
        ar.serialize(v);
    // W rows always store five columns; V and X are stored whole.
    serializeRows(ar, ExchangeValues.W, 5);
    for (float& x : ExchangeValues.X)
        ar.serialize(x);
}

void OOstrel::serializeTopZone(Archive& ar)
{
    // TopZoneCase sits between TopZone[0] and the remaining entries, matching the stored order.
    ar.serialize(TopZone[0]);
    ar.serialize(TopZoneCase);
    for (std::size_t k = 1; k < TopZone.size(); ++k)
        ar.serialize(TopZone[k]);
}

void OOstrel::Mirror()
{
    // A side of 0 is left after loading when every corner shares the foot's x. Such a wall is not
    // mirrored at all.
    if (WallSide == 0)
        return;
    for (QPoint& corner : CornersA)
        corner.setX(FixedNegate(corner.x()));
    for (QPoint& corner : CornersB)
        corner.setX(FixedNegate(corner.x()));
    WallSide = -WallSide;
}

void OOstrel::TakeSideFromOutline()
{
    // The side comes from the first corner whose x differs from the foot CornersA[0], scanning A
    // before B. A corner left of the foot gives -1. For example, foot 0 and a first differing
    // corner at 12000 give 1. If every corner shares the foot's x, WallSide keeps its value.
    const qint32 foot = CornersA[0].x();
    for (const auto* corners : {&CornersA, &CornersB})
        for (const QPoint& corner : *corners)
            if (corner.x() != foot) {
                WallSide = corner.x() < foot ? -1 : 1;
                return;
            }
}

bool OOstrel::Contains(QPoint point) const
{
    // The outline test is passed on together with the block count.
    return OstrelContains(CornersA, CornersB, NumberOfBlocks, point);
}

bool OOstrel::BlockContains(QPoint point, QPoint a, QPoint b, QPoint c, QPoint d)
{
    // The test is strict: points on an edge count as outside.
    return QuadStrictlyContains(a, b, c, d, point);
}

Result<int> OOstrel::ComputeLayout(OOstrel& wall)
{
    // The layout and its int result both come from OstrelLayout.
    return OstrelLayout::ComputeLayout(wall);
}

Result<int> OOstrel::GenerateLayers()
{
    return OstrelLayout::GenerateLayers(*this);
}

float OOstrel::GoverningFactor(size_t table) const
{
    // 9999 means there is no governing factor. It is returned when no check has run or the table
    // index is out of range.
    float smallest = 9999.0f;
    if (CheckDone == 0 || table >= ResultTables.T.size())
        return smallest;
    // The seismic columns count only when a horizontal acceleration is set.
    const bool seismic = HorizontalAcceleration != 0.0f;
    // Columns 0 and 1 always count, column 2 never counts, and columns 3 to 6 count only in the
    // seismic case. Example: with no acceleration and columns 1.6, 1.4, 0.9, 1.2, the result is
    // 1.4.
    for (size_t c = 0; c < 7; ++c)
        if (c < 2 || (c > 2 && seismic))
            smallest = std::min(smallest, ResultTables.T[table][c]);
    return smallest;
}

#include "model/OstrelTextRecords.h"

#include "model/OOstrel.h"
#include "model/TagReader.h"
#include "model/TagWriter.h"
#include "model/TextFields.h"
#include "platform/CFormat.h"

namespace {

// Reader keywords, in the table's order; the 1-based index of each is its
// MatchTagKeyword result.
enum OstrelKeyword
{
    kOstrelLoadTag = 1,
    kOstrelAbscissa,
    kOstrelOrdinate,
    kOstrelReinforceStandard,
    kOstrelStructureCategory,
    kOstrelStructureLife,
    kOstrelFacingType,
    kOstrelFacingStandard,
    kOstrelReinforceType,
    kOstrelReinforceNumber,
    kOstrelReinforce1,
    kOstrelReinforce2,
    kOstrelReinforce3,
    kOstrelBackingFillHeight,
    kOstrelBackingFillBacking,
    kOstrelBackingFillSlope,
    kOstrelToeBacking,
    kOstrelToeSlope,
    kOstrelLoadType,
    kOstrelLoadValue,
    kOstrelLoadLength,
    kOstrelLoadBacking,
    kOstrelWallHeight,
    kOstrelPanelHeight,
    kOstrelCopingHeight,
    kOstrelEmbeddedDepth,
    kOstrelNumberOfBlocks,
    kOstrelTotalLayers,
    kOstrelBlock1Layers,
    kOstrelBlock1LayerLength,
    kOstrelBlock2Layers,
    kOstrelBlock2LayerLength,
    kOstrelBlock3Layers,
    kOstrelBlock3LayerLength,
    kOstrelStructuralFriction,
    kOstrelStructuralCohesion,
    kOstrelStructuralMinWeight,
    kOstrelStructuralMaxWeight,
    kOstrelBackfillFriction,
    kOstrelBackfillCohesion,
    kOstrelBackfillWeight,
    kOstrelFoundationFriction,
    kOstrelFoundationCohesion,
    kOstrelFoundationWeight,
    kOstrelHorizontalAcceleration,
    kOstrelReductionFactor,
    kOstrelDynamicFactor,
    kOstrelStructuralSoil,
    kOstrelBackfillSoil,
    kOstrelFoundationSoil,
    kOstrelMechanicalHeight,
    kOstrelRealCopingHeight,
    kOstrelCoverPoint,
};

const QStringList& ostrelKeywords()
{
    static const QStringList keywords = {
        "LoadTa",           "Abscissa",         "Ordinate",        "ReinforceS",
        "StructureC",       "StructureL",       "FacingT",         "FacingS",
        "ReinforceT",       "ReinforceN",       "Reinforce1",      "Reinforce2",
        "Reinforce3",       "BackingFillH",     "BackingFillB",    "BackingFillS",
        "ToeBacking",       "ToeSlope",         "LoadTy",          "LoadVa",
        "LoadLe",           "LoadBa",           "WallH",           "PanelH",
        "CopingH",          "EmbeddedD",        "NumberOfB",       "TotalL",
        "Block1Layers",     "Block1LayerL",     "Block2Layers",    "Block2LayerL",
        "Block3Layers",     "Block3LayerL",     "StructuralSoilF", "StructuralSoilC",
        "StructuralSoilMi", "StructuralSoilMa", "BackFillSoilF",   "BackFillSoilC",
        "BackFillSoilW",    "FoundationSoilF",  "FoundationSoilC", "FoundationSoilW",
        "HorizontalA",      "ReductionF",       "DynamicF",        "StructuralSoilT",
        "BackFillSoilT",    "FoundationSoilT",  "MechanicalH",     "RealC",
        "CoverP",
    };
    return keywords;
}

// Integer fields read with "%d", by keyword.
struct IntField
{
    OstrelKeyword keyword;
    qint32 OOstrel::*member;
};

const IntField kIntFields[] = {
    {kOstrelReinforceStandard, &OOstrel::ReinforceStandard},
    {kOstrelStructureCategory, &OOstrel::StructureCategory},
    {kOstrelStructureLife, &OOstrel::StructureLife},
    {kOstrelFacingType, &OOstrel::FacingType},
    {kOstrelFacingStandard, &OOstrel::FacingStandard},
    {kOstrelReinforceType, &OOstrel::ReinforceType},
    {kOstrelReinforceNumber, &OOstrel::ReinforceNumber},
    {kOstrelReinforce1, &OOstrel::Reinforce1},
    {kOstrelReinforce2, &OOstrel::Reinforce2},
    {kOstrelReinforce3, &OOstrel::Reinforce3},
    {kOstrelLoadType, &OOstrel::LoadType},
    {kOstrelNumberOfBlocks, &OOstrel::NumberOfBlocks},
    {kOstrelTotalLayers, &OOstrel::TotalLayers},
    {kOstrelBlock1Layers, &OOstrel::Block1Layers},
    {kOstrelBlock2Layers, &OOstrel::Block2Layers},
    {kOstrelBlock3Layers, &OOstrel::Block3Layers},
};

// Number fields read with "%f", by keyword.
struct FloatField
{
    OstrelKeyword keyword;
    float OOstrel::*member;
    FieldRange range = FieldRanges::kAnyNumber;
    // A size: a wall the text creates is left out when it is not read.
    bool size = false;
};

// Lengths as the wall's pages take them; its height and the layers of its
// lowest block are its size.
const FloatField kFloatFields[] = {
    {kOstrelAbscissa, &OOstrel::Abscissa, FieldRanges::kSectionLength},
    {kOstrelOrdinate, &OOstrel::Ordinate, FieldRanges::kSectionLength},
    {kOstrelBackingFillHeight, &OOstrel::BackingFillHeight, FieldRanges::kSectionLength},
    {kOstrelBackingFillBacking, &OOstrel::BackingFillBacking, FieldRanges::kSectionLength},
    {kOstrelBackingFillSlope, &OOstrel::BackingFillSlope},
    {kOstrelToeBacking, &OOstrel::ToeBacking, FieldRanges::kSectionLength},
    {kOstrelToeSlope, &OOstrel::ToeSlope},
    {kOstrelLoadValue, &OOstrel::LoadValue, FieldRanges::kWallSurcharge},
    {kOstrelLoadLength, &OOstrel::LoadLength, FieldRanges::kSectionLength},
    {kOstrelLoadBacking, &OOstrel::LoadBacking, FieldRanges::kSectionLength},
    {kOstrelWallHeight, &OOstrel::WallHeight, FieldRanges::kPositiveLength, true},
    {kOstrelPanelHeight, &OOstrel::PanelHeight, FieldRanges::kSectionLength},
    {kOstrelCopingHeight, &OOstrel::CopingHeight, FieldRanges::kSectionLength},
    {kOstrelEmbeddedDepth, &OOstrel::EmbeddedDepth, FieldRanges::kSectionLength},
    {kOstrelBlock1LayerLength, &OOstrel::Block1LayerLength, FieldRanges::kPositiveLength, true},
    {kOstrelBlock2LayerLength, &OOstrel::Block2LayerLength, FieldRanges::kSectionLength},
    {kOstrelBlock3LayerLength, &OOstrel::Block3LayerLength, FieldRanges::kSectionLength},
    {kOstrelStructuralFriction, &OOstrel::StructuralSoilFriction, FieldRanges::kFriction},
    {kOstrelStructuralCohesion, &OOstrel::StructuralSoilCohesion, FieldRanges::kCohesion},
    {kOstrelStructuralMinWeight, &OOstrel::StructuralSoilMinWeight, FieldRanges::kUnitWeight},
    {kOstrelStructuralMaxWeight, &OOstrel::StructuralSoilMaxWeight, FieldRanges::kUnitWeight},
    {kOstrelBackfillFriction, &OOstrel::BackFillSoilFriction, FieldRanges::kFriction},
    {kOstrelBackfillCohesion, &OOstrel::BackFillSoilCohesion, FieldRanges::kCohesion},
    {kOstrelBackfillWeight, &OOstrel::BackFillSoilWeight, FieldRanges::kUnitWeight},
    {kOstrelFoundationFriction, &OOstrel::FoundationSoilFriction, FieldRanges::kFriction},
    {kOstrelFoundationCohesion, &OOstrel::FoundationSoilCohesion, FieldRanges::kCohesion},
    {kOstrelFoundationWeight, &OOstrel::FoundationSoilWeight, FieldRanges::kUnitWeight},
    {kOstrelHorizontalAcceleration, &OOstrel::HorizontalAcceleration, FieldRanges::kSeismicKh},
    {kOstrelReductionFactor, &OOstrel::ReductionFactor, FieldRanges::kOstrelReduction},
    {kOstrelDynamicFactor, &OOstrel::DynamicFactor, FieldRanges::kOstrelDynamicFactor},
    {kOstrelMechanicalHeight, &OOstrel::MechanicalHeight, FieldRanges::kSectionLength},
    {kOstrelRealCopingHeight, &OOstrel::RealCopingHeight, FieldRanges::kSectionLength},
};

void writeInt(TagWriter& out, const char* prefix, qint32 value)
{
    out.Write(QByteArrayView(prefix));
    out.Write(cFormat("%d\r\n", value));
}

void writeStandards(TagWriter& out, const OOstrel& wall)
{
    writeInt(out, "\t@ReinforceStandard\t", wall.ReinforceStandard);
    writeInt(out, "\t@StructureCategory\t", wall.StructureCategory);
    writeInt(out, "\t@StructureLife\t", wall.StructureLife);
    writeInt(out, "\t@FacingType\t", wall.FacingType);
    writeInt(out, "\t@FacingStandard\t", wall.FacingStandard);
    writeInt(out, "\t@ReinforceType\t", wall.ReinforceType);
    writeInt(out, "\t@ReinforceNumber\t", wall.ReinforceNumber);
    writeInt(out, "\t@Reinforce1\t", wall.Reinforce1);
    if (wall.ReinforceNumber > 1)
        writeInt(out, "\t@Reinforce2\t", wall.Reinforce2);
    if (wall.ReinforceNumber > 2)
        writeInt(out, "\t@Reinforce3\t", wall.Reinforce3);
}

void writeGroundAndLoad(TagWriter& out, const OOstrel& wall)
{
    WriteNumberLine(out, "\t@BackingFillHeight\t", wall.BackingFillHeight);
    WriteNumberLine(out, "\t@BackingFillBacking\t", wall.BackingFillBacking);
    WriteNumberLine(out, "\t@BackingFillSlope\t", wall.BackingFillSlope);
    WriteNumberLine(out, "\t@ToeBacking\t", wall.ToeBacking);
    WriteNumberLine(out, "\t@ToeSlope\t", wall.ToeSlope);
    writeInt(out, "\t@LoadType\t", wall.LoadType);
    WriteNumberLine(out, "\t@LoadValue\t", wall.LoadValue);
    WriteNumberLine(out, "\t@LoadLength\t", wall.LoadLength);
    WriteNumberLine(out, "\t@LoadBacking\t", wall.LoadBacking);
}

void writeSizes(TagWriter& out, const OOstrel& wall)
{
    WriteNumberLine(out, "\t@WallHeight\t", wall.WallHeight);
    WriteNumberLine(out, "\t@PanelHeight\t", wall.PanelHeight);
    WriteNumberLine(out, "\t@MechanicalHeight  \t", wall.MechanicalHeight);
    WriteNumberLine(out, "\t@CopingHeight\t", wall.CopingHeight);
    WriteNumberLine(out, "\t@RealCopingHeight  \t", wall.RealCopingHeight);
    WriteNumberLine(out, "\t@EmbeddedDepth\t", wall.EmbeddedDepth);
    writeInt(out, "\t@NumberOfBlocks\t", wall.NumberOfBlocks);
    writeInt(out, "\t@TotalLayers\t", wall.TotalLayers);
    writeInt(out, "\t@Block1Layers\t", wall.Block1Layers);
    WriteNumberLine(out, "\t@Block1LayerLength\t", wall.Block1LayerLength);
    if (wall.NumberOfBlocks > 1) {
        writeInt(out, "\t@Block2Layers\t", wall.Block2Layers);
        WriteNumberLine(out, "\t@Block2LayerLength\t", wall.Block2LayerLength);
    }
    if (wall.NumberOfBlocks > 2) {
        writeInt(out, "\t@Block3Layers\t", wall.Block3Layers);
        WriteNumberLine(out, "\t@Block3LayerLength\t", wall.Block3LayerLength);
    }
}

void writeOstrelSoils(TagWriter& out, const OOstrel& wall)
{
    WriteSoilLine(out, "\t@StructuralSoilTag\t", wall.StructuralSoil);
    WriteNumberLine(out, "\t@StructuralSoilFriction\t", wall.StructuralSoilFriction);
    WriteNumberLine(out, "\t@StructuralSoilCohesion\t", wall.StructuralSoilCohesion);
    WriteNumberLine(out, "\t@StructuralSoilMinWeight\t", wall.StructuralSoilMinWeight);
    WriteNumberLine(out, "\t@StructuralSoilMaxWeight\t", wall.StructuralSoilMaxWeight);
    WriteSoilLine(out, "\t@BackFillSoilTag\t", wall.BackfillSoil);
    WriteNumberLine(out, "\t@BackFillSoilFriction\t", wall.BackFillSoilFriction);
    WriteNumberLine(out, "\t@BackFillSoilCohesion\t", wall.BackFillSoilCohesion);
    WriteNumberLine(out, "\t@BackFillSoilWeight\t", wall.BackFillSoilWeight);
    WriteSoilLine(out, "\t@FoundationSoilTag\t", wall.FoundationSoil);
    WriteNumberLine(out, "\t@FoundationSoilFriction  \t", wall.FoundationSoilFriction);
    WriteNumberLine(out, "\t@FoundationSoilCohesion\t", wall.FoundationSoilCohesion);
    WriteNumberLine(out, "\t@FoundationSoilWeight\t", wall.FoundationSoilWeight);
}

bool readOstrelNumber(const TagReader& in, OOstrel& wall, int keyword)
{
    for (const IntField& field : kIntFields) {
        if (field.keyword == keyword) {
            TakeInt(in, wall.*field.member);
            return true;
        }
    }
    for (const FloatField& field : kFloatFields) {
        if (field.keyword == keyword) {
            if (field.size)
                TakeSize(in, wall.*field.member, field.range);
            else
                TakeFloat(in, wall.*field.member, field.range);
            return true;
        }
    }
    return false;
}

void readField(const TagReader& in, OOstrel& wall, const SoilByName& soilByName,
               const FacingLoader& loadFacing, int keyword)
{
    switch (keyword) {
    case kOstrelLoadTag:
        wall.LoadTag = in.TextValue();
        return;
    case kOstrelStructuralSoil:
        ReadSoilRecord(in, wall.StructuralSoil, soilByName);
        return;
    case kOstrelBackfillSoil:
        ReadSoilRecord(in, wall.BackfillSoil, soilByName);
        return;
    case kOstrelFoundationSoil:
        ReadSoilRecord(in, wall.FoundationSoil, soilByName);
        return;
    case kOstrelCoverPoint:
        ReadPointRecord(in, wall.CoverPoints, 2);
        return;
    case kOstrelFacingStandard:
        if (TakeInt(in, wall.FacingStandard) && loadFacing)
            loadFacing(wall);
        return;
    default:
        readOstrelNumber(in, wall, keyword);
    }
}

} // namespace

void WriteText(TagWriter& out, const OOstrel& wall)
{
    out.WriteTextLine("@Ostrel\t", wall.Name);
    out.WriteTextLine("\t@LoadTag\t", wall.LoadTag);
    WriteNumberLine(out, "\t@Abscissa\t", wall.Abscissa);
    WriteNumberLine(out, "\t@Ordinate\t", wall.Ordinate);
    writeStandards(out, wall);
    writeGroundAndLoad(out, wall);
    writeSizes(out, wall);
    writeOstrelSoils(out, wall);
    WriteNumberLine(out, "\t@HorizontalAcceleration\t", wall.HorizontalAcceleration);
    WriteNumberLine(out, "\t@ReductionFactor\t", wall.ReductionFactor);
    WriteNumberLine(out, "\t@DynamicFactor\t", wall.DynamicFactor);
    WritePointLines(out, "\t@CoverPoint\t", wall.CoverPoints);
}

void ReadText(TagReader& in, OOstrel& wall, const SoilByName& soilByName,
              const FacingLoader& loadFacing)
{
    ReadObjectRecords(in, ostrelKeywords(), [&](int keyword) {
        readField(in, wall, soilByName, loadFacing, keyword);
        return true;
    });
}

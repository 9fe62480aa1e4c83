/*
 * Reads and writes the tagged text records of block walls and their reinforcement definitions.
 * Writing emits the tags in a fixed order. Reading passes each record to ReadObjectRecords, which
 * gives the callback a keyword number from the block or definition keyword list. readBlockField
 * tries the soil keywords, then the flags, then the valued fields. A Producer keyword starts a
 * nested definition read and ends the block field with false, because the reader is then left on
 * the record that ended the definition.
 */
#include "model/BlockTextRecords.h"

#include "model/OBlock.h"
#include "model/ORinfo.h"
#include "model/TagReader.h"
#include "model/TagWriter.h"
#include "model/TextFields.h"
#include "platform/CFormat.h"

namespace {

// Numbered from 1 in the order of blockKeywords(): a keyword added to one must go in the same
// place in the other.
enum BlockKeyword
{
    kOrigin = 1,
    kBacking,
    kPiggyBack,
    kWidth,
    kHeight,
    kSlope,
    kSymmetric,
    kMirrored,
    kEmbankmentSoil,
    kBackfillSoil,
    kCoverSoil,
    kFoundationSoil,
    kCageFillSoil,
    kProducer,
    kCoverPoint,
    kExcavationPoint,
    kGravel,
    kSand,
    kSilt,
    kClay,
    kSegmentWall,
    kBearingType,
    kFoundationDepth,
    kWaterDepth,
    kFrontSlope,
};

const QStringList& blockKeywords()
{
    static const QStringList keywords = {
        QStringLiteral("Origin"), QStringLiteral("Backin"),    QStringLiteral("PiggyB"),
        QStringLiteral("Width"),  QStringLiteral("Height"),    QStringLiteral("Slope"),
        QStringLiteral("Simmet"), QStringLiteral("Mirroe"),    QStringLiteral("Embank"),
        QStringLiteral("BackFi"), QStringLiteral("CoverS"),    QStringLiteral("Founda"),
        QStringLiteral("CageFi"), QStringLiteral("Produc"),    QStringLiteral("CoverP"),
        QStringLiteral("Excava"), QStringLiteral("Gravel"),    QStringLiteral("Sand"),
        QStringLiteral("Silt"),   QStringLiteral("Clay"),      QStringLiteral("Segmen"),
        QStringLiteral("CP_T"),   QStringLiteral("CP_Aff_Fo"), QStringLiteral("CP_Aff_Fa"),
        QStringLiteral("CP_S"),
    };
    return keywords;
}

// Numbered from 1 in the order of rinfoKeywords(), which must be kept in step with it.
enum RinfoKeyword
{
    kFamily = 1,
    kModel,
    kLength,
    kPitch,
    kFlap,
    kOffset,
    kCatalogueId,
};

const QStringList& rinfoKeywords()
{
    static const QStringList keywords = {
        QStringLiteral("Family"),   QStringLiteral("Model"), QStringLiteral("Length"),
        QStringLiteral("Pitch"),    QStringLiteral("Flap"),  QStringLiteral("Offset"),
        QStringLiteral("ID_Rinfo"),
    };
    return keywords;
}

// Tags of soil classes 1 to 4.
const char* const kSoilClassLines[] = {"\t@Gravel\r\n", "\t@Sand\r\n", "\t@Silt\r\n",
                                       "\t@Clay\r\n"};

void writeFlags(TagWriter& out, const OBlock& block)
{
    if (block.SegmentWall)
        out.Write(QByteArrayView("\t@SegmentWall\r\n"));
    // Any Side other than -1 or 0 writes no flag, so a reader that sees neither keeps its own
    // default side.
    if (block.Side == -1)
        out.Write(QByteArrayView("\t@Mirroed\r\n"));
    else if (block.Side == 0)
        out.Write(QByteArrayView("\t@Simmetric\r\n"));
    // Classes outside 1 to 4 write nothing; class 2 writes the Sand tag.
    if (block.SoilClass >= 1 && block.SoilClass <= 4)
        out.Write(QByteArrayView(kSoilClassLines[block.SoilClass - 1]));
}

void writeSoils(TagWriter& out, const OBlock& block)
{
    WriteSoilLine(out, "\t@EmbankmentSoil\t", block.EmbankmentSoil);
    WriteSoilLine(out, "\t@BackFillSoil\t", block.BackfillSoil);
    WriteSoilLine(out, "\t@CoverSoil\t", block.CoverSoil);
    WriteSoilLine(out, "\t@FoundationSoil\t", block.FoundationSoil);
    if (block.ProductType < 3)
        WriteSoilLine(out, "\t@CageFillSoil\t", block.CageFillSoil);
}

// True only for the five soil keywords; false lets readBlockField try the flags next.
bool readSoil(const TagReader& in, OBlock& block, const SoilByName& soilByName, int keyword)
{
    switch (keyword) {
    case kEmbankmentSoil:
        ReadSoilRecord(in, block.EmbankmentSoil, soilByName);
        return true;
    case kBackfillSoil:
        ReadSoilRecord(in, block.BackfillSoil, soilByName);
        return true;
    case kCoverSoil:
        ReadSoilRecord(in, block.CoverSoil, soilByName);
        return true;
    case kFoundationSoil:
        ReadSoilRecord(in, block.FoundationSoil, soilByName);
        return true;
    case kCageFillSoil:
        ReadSoilRecord(in, block.CageFillSoil, soilByName);
        return true;
    default:
        return false;
    }
}

// Flags carry no value: the presence of the record alone sets the field.
bool readFlag(OBlock& block, int keyword)
{
    switch (keyword) {
    case kSymmetric:
        block.Side = 0;
        return true;
    case kMirrored:
        block.Side = -1;
        return true;
    case kGravel:
    case kSand:
    case kSilt:
    case kClay:
        // Gravel to Clay are consecutive, so Silt gives 3, the same order kSoilClassLines uses
        // when writing.
        block.SoilClass = keyword - kGravel + 1;
        return true;
    case kSegmentWall:
        block.SegmentWall = 1;
        return true;
    default:
        return false;
    }
}

// Keywords not listed here change nothing.
void readValue(const TagReader& in, OBlock& block, int keyword)
{
    switch (keyword) {
    case kOrigin:
        TakeFloats(in, {&block.OriginX, &block.OriginY}, 2, FieldRanges::kSectionLength);
        break;
    case kBacking:
        TakeFloat(in, block.Backing, FieldRanges::kSectionLength);
        break;
    case kPiggyBack:
        block.PiggyBack = in.TextValue();
        break;
    case kWidth:
    case kHeight:
        // A wall whose size was not read is left out by the project's reader.
        TakeSize(in, keyword == kWidth ? block.Width : block.Height, FieldRanges::kPositiveLength);
        break;
    case kSlope:
        TakeFloat(in, block.Slope, FieldRanges::kWallTilt);
        break;
    case kCoverPoint:
        ReadPointRecord(in, block.CoverPoints, 2);
        break;
    case kExcavationPoint:
        ReadPointRecord(in, block.ExcavationPoints, 2);
        break;
    case kBearingType:
        TakeInt(in, block.BearingType);
        break;
    case kFoundationDepth:
        TakeFloat(in, block.FoundationDepth, FieldRanges::kSectionLength);
        break;
    case kWaterDepth:
        TakeFloat(in, block.WaterDepth, FieldRanges::kSectionLength);
        break;
    case kFrontSlope:
        TakeFloat(in, block.FrontSlope, FieldRanges::kGroundSlope);
        break;
    }
}

// Returns false after a definition sub-record, which leaves the reader on the
// record that ended it.
bool readBlockField(TagReader& in, OBlock& block, const SoilByName& soilByName, int keyword)
{
    if (keyword == kProducer) {
        // The definition is appended before any of its fields are read, so every Producer line
        // adds a definition even if no fields follow.
        block.Rinfos.push_back(std::make_unique<ORinfo>());
        block.Rinfos.back()->Producer = in.TextValue();
        // The holder, used in messages, is wrapped with the definition's number (the count after
        // the append, so 1 for the first) and restored afterwards.
        const QString holder = in.Holder;
        if (!holder.isEmpty())
            in.Holder = TagReader::Message(TextRecordString::ReinforcementOf,
                                           {QString::number(block.Rinfos.size()), holder});
        ReadText(in, *block.Rinfos.back());
        in.Holder = holder;
        return false;
    }
    // Any keyword is tried as a soil first, then as a flag, then as a valued field.
    if (!readSoil(in, block, soilByName, keyword) && !readFlag(block, keyword))
        readValue(in, block, keyword);
    return true;
}

} // namespace

void WriteText(TagWriter& out, const OBlock& block)
{
    out.WriteTextLine("@Block\t", block.Name);
    // A block that stands on another wall writes its backing and that wall's name in place of an
    // origin.
    if (!block.PiggyBack.isEmpty()) {
        WriteNumberLine(out, "\t@Backing\t", block.Backing);
        out.WriteTextLine("\t@PiggyBack\t", block.PiggyBack);
    } else {
        out.Write(cFormat("\t@Origin \t%s %s\r\n", TagWriter::Number(block.OriginX),
                          TagWriter::Number(block.OriginY)));
    }
    WriteNumberLine(out, "\t@Width  \t", block.Width);
    WriteNumberLine(out, "\t@Height \t", block.Height);
    // When the slope is not written, reading the record leaves the block's slope as it was.
    if (block.ProductType != 2 && block.Slope != 0.0f)
        out.Write(cFormat("\t@Slope  \t%12.4f\r\n", block.Slope));
    writeFlags(out, block);
    writeSoils(out, block);
    // The four bearing-capacity inputs are always written, even when they are 0.
    out.Write(cFormat("\t@CP_type\t%d\r\n", block.BearingType));
    out.Write(cFormat("\t@CP_Aff_Fondazione\t%f\r\n", block.FoundationDepth));
    out.Write(cFormat("\t@CP_Aff_Falda\t%f\r\n", block.WaterDepth));
    out.Write(cFormat("\t@CP_SoilSlope\t%f\r\n", block.FrontSlope));
    for (size_t i = 0; i < block.Rinfos.size(); ++i)
        WriteText(out, *block.Rinfos[i], int(i), block.ProductType);
    WritePointLines(out, "\t@CoverPoint\t", block.CoverPoints);
    WritePointLines(out, "\t@ExcavationPoint\t", block.ExcavationPoints);
}

void ReadText(TagReader& in, OBlock& block, const SoilByName& soilByName)
{
    // The callback's false after a definition tells ReadObjectRecords that the current record has
    // not been consumed.
    ReadObjectRecords(in, blockKeywords(),
                      [&](int keyword) { return readBlockField(in, block, soilByName, keyword); });
}

void WriteText(TagWriter& out, const ORinfo& rinfo, int index, qint32 productType)
{
    out.WriteTextLine("\t\t@Producer\t", rinfo.Producer);
    out.WriteTextLine("\t\t@Family  \t", rinfo.Family);
    out.WriteTextLine("\t\t@Model   \t", rinfo.Model);
    out.Write(cFormat("\t\t@ID_Rinfo\t%ld\r\n", rinfo.CatalogueId));
    out.Write(cFormat("\t\t@Length\t%12.4f\r\n", rinfo.Length));
    // The first definition of a wall with a facing product (types 1 and 2)
    // takes pitch and flap from the product; only the others are free.
    const bool spaced = index > 0 || productType > 2;
    // Example: the first definition of product type 1 stops after its length; for type 3 it adds
    // its pitch if above 0, then its flap, then its offset if above 0.
    if (spaced && rinfo.Pitch > 0.0f)
        WriteNumberLine(out, "\t\t@Pitch\t", rinfo.Pitch);
    if (index == 0 && productType > 2)
        WriteNumberLine(out, "\t\t@Flap\t", rinfo.Flap);
    if (spaced && rinfo.Offset > 0.0f)
        WriteNumberLine(out, "\t\t@Offset\t", rinfo.Offset);
}

void ReadText(TagReader& in, ORinfo& rinfo)
{
    // The callback always returns true, so every definition keyword is taken in place.
    ReadObjectRecords(in, rinfoKeywords(), [&](int keyword) {
            switch (keyword) {
        case kFamily:
            rinfo.Family = in.TextValue();
            break;
        case kModel:
            rinfo.Model = in.TextValue();
            break;
        // Lengths, as the wall's pages take them.
        case kLength:
            TakeFloat(in, rinfo.Length, FieldRanges::kSectionLength);
            break;
        case kPitch:
            // WrapHeight is set only when TakeFloat reports that it took the pitch.
            if (TakeFloat(in, rinfo.Pitch, FieldRanges::kSectionLength))
                rinfo.WrapHeight = rinfo.Pitch;
            break;
        case kFlap:
            TakeFloat(in, rinfo.Flap, FieldRanges::kSectionLength);
            break;
        case kOffset:
            TakeFloat(in, rinfo.Offset, FieldRanges::kSectionLength);
            break;
        case kCatalogueId:
            TakeInt(in, rinfo.CatalogueId);
            break;
        }
        return true;
    });
}

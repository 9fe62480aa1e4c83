/*
 * Writes soil, stratum and water records as a header line and indented field lines, and reads them
 * back through ReadObjectRecords with a keyword table and a callback switching on the keyword's
 * number. Each enum numbers its table's entries from 1 in table order, so an entry's place in the
 * table and its enum value must change together. Soil reading also picks the deformation model
 * from which parameter lines appear, which is why the writer writes every parameter of the current
 * model.
 */
#include "model/SoilTextRecords.h"

#include "model/ModelRgb.h"
#include "model/OSoil.h"
#include "model/OStrata.h"
#include "model/OWater.h"
#include "model/TagReader.h"
#include "model/TagWriter.h"
#include "model/TextFields.h"
#include "platform/CFormat.h"

#include <algorithm>

namespace {

// Numbered from 1 to match the 1-based index of an entry in soilKeywords(); kSoilClasses is the
// fifteenth entry.
enum SoilKeyword
{
    kCohesion = 1,
    kFriction,
    kRu,
    kWetDensity,
    kDryDensity,
    kSoilLegend,
    kSoilColour,
    kElastic,
    kPoisson,
    kCompression,
    kRecompression,
    kSkempton,
    kAlpha,
    kPreconsolidation,
    kSoilClasses,
};

// A tag is matched when it begins with an entry, so the shorter forms here read the longer tags
// the writer uses: "@DrayDensity" by "DrayDe", "@ElasticModulus" by "Elasti". "Compre" does not
// match "@RecompressionCoefficient", since the tag must begin with the entry.
const QStringList& soilKeywords()
{
    static const QStringList keywords = {
        QStringLiteral("Cohesi"), QStringLiteral("Fricti"), QStringLiteral("Ru"),
        QStringLiteral("WetDen"), QStringLiteral("DrayDe"), QStringLiteral("Legend"),
        QStringLiteral("Color"),  QStringLiteral("Elasti"), QStringLiteral("Poisso"),
        QStringLiteral("Compre"), QStringLiteral("Recomp"), QStringLiteral("Skempt"),
        QStringLiteral("AlphaP"), QStringLiteral("Precon"), QStringLiteral("Normativa"),
    };
    return keywords;
}

enum StrataKeyword
{
    kStrataSoil = 1,
    kStrataLegend,
    kStrataPoint,
    kStrataBedRock,
};

const QStringList& strataKeywords()
{
    static const QStringList keywords = {QStringLiteral("Soil"), QStringLiteral("Legend"),
                                         QStringLiteral("Point"), QStringLiteral("BedRoc")};
    return keywords;
}

enum WaterKeyword
{
    kWaterLegend = 1,
    kWaterPoint,
    kWaterColour,
};

const QStringList& waterKeywords()
{
    static const QStringList keywords = {QStringLiteral("Legend"), QStringLiteral("Point"),
                                         QStringLiteral("Color")};
    return keywords;
}

// Red sits in the low byte, green in the next, blue in the third: a colour of 0xFF8040 gives red
// 64, green 128, blue 255.
int colourPart(qint32 colour, int shift)
{
    return (colour >> shift) & 0xFF;
}

// "%d %d %d" into an RGB colour: all three components, each 0-255, or the
// colour stays as it was (and the message of the line says so).
void readColour(const TagReader& in, qint32& colour)
{
    // The colour is assigned only when TakeInts reports that all three components were taken
    // within 0-255.
    qint32 red = colourPart(colour, 0), green = colourPart(colour, 8),
           blue = colourPart(colour, 16);
    if (TakeInts(in, {&red, &green, &blue}, 3, 0, 255))
        colour = ModelRgb(red, green, blue);
}

// Reads a deformation parameter; a value taken also selects `model`.
bool readModelParameter(const TagReader& in, float& field, OSoil& soil, qint32 model,
                        const FieldRange& range = FieldRanges::kAnyNumber)
{
    // A value not taken leaves both the field and the soil's model as they were.
    if (!TakeFloat(in, field, range))
        return false;
    soil.Model = model;
    return true;
}

// Always returns true, whatever each field's read gave.
bool readSoilField(const TagReader& in, OSoil& soil, int keyword)
{
    switch (keyword) {
    case kCohesion:
        TakeFloat(in, soil.Cohesion, FieldRanges::kCohesion);
        break;
    case kFriction:
        TakeFloat(in, soil.Friction, FieldRanges::kFriction);
        break;
    case kRu:
        TakeFloat(in, soil.Ru, FieldRanges::kPoreRatio);
        break;
    case kWetDensity:
        TakeFloat(in, soil.WetUnitWeight, FieldRanges::kUnitWeight);
        break;
    case kDryDensity:
        TakeFloat(in, soil.DryUnitWeight, FieldRanges::kUnitWeight);
        break;
    case kSoilLegend:
        soil.Legend = in.TextValue();
        break;
    case kSoilColour:
        readColour(in, soil.Colour);
        break;
    case kElastic:
        // 0 is a modulus never given (a new soil's), kept as written.
        if (ParseTextFloat(ValueWords(in.Value).value(0)) != 0.0f)
            readModelParameter(in, soil.ElasticModulus, soil, 4, FieldRanges::kElasticModulus);
        else
            readModelParameter(in, soil.ElasticModulus, soil, 4);
        break;
    case kPoisson:
        readModelParameter(in, soil.Poisson, soil, 4, FieldRanges::kPoisson);
        break;
    case kCompression:
        readModelParameter(in, soil.Compression, soil, 3, FieldRanges::kCompressionIndex);
        break;
    case kRecompression:
        readModelParameter(in, soil.Recompression, soil, 3, FieldRanges::kCompressionIndex);
        break;
    case kSkempton:
        readModelParameter(in, soil.Skempton, soil, 3, FieldRanges::kSkempton);
        break;
    case kAlpha:
        readModelParameter(in, soil.Alpha, soil, 3, FieldRanges::kConsolidationAlpha);
        break;
    case kPreconsolidation:
        // The second preconsolidation pressure follows the first only when the first was taken.
        if (readModelParameter(in, soil.Preconsolidation, soil, 3, FieldRanges::kPreconsolidation))
            soil.Preconsolidation2 = soil.Preconsolidation;
        break;
    case kSoilClasses:
        // Read without a count or range, unlike the other numeric fields.
        TakeInts(in, {&soil.UnitWeightClass, &soil.FrictionClass, &soil.CohesionClass,
                      &soil.UndrainedClass});
        break;
    }
    return true;
}

} // namespace

void WriteText(TagWriter& out, const OSoil& soil)
{
    out.WriteTextLine("@Soil\t", soil.Name);
    // Components are padded to three columns; a reader collapses the blanks, so "  0 128 255"
    // reads as three numbers.
    out.Write(cFormat("\t@Color\t%3d %3d %3d\r\n", colourPart(soil.Colour, 0),
                      colourPart(soil.Colour, 8), colourPart(soil.Colour, 16)));
    if (!soil.Legend.isEmpty())
        out.WriteTextLine("\t@Legend\t", soil.Legend);
    WriteNumberLine(out, "\t@Cohesion\t", soil.Cohesion);
    WriteNumberLine(out, "\t@Friction\t", soil.Friction);
    WriteNumberLine(out, "\t@Ru\t", soil.Ru);
    WriteNumberLine(out, "\t@WetDensity\t", soil.WetUnitWeight);
    WriteNumberLine(out, "\t@DrayDensity\t", soil.DryUnitWeight);
    // All four classes zero writes no line, and reading then leaves the classes as they were.
    if (soil.UnitWeightClass || soil.FrictionClass || soil.CohesionClass || soil.UndrainedClass)
        out.Write(cFormat("\t@Normativa\t%ld %ld %ld %ld\r\n", soil.UnitWeightClass,
                          soil.FrictionClass, soil.CohesionClass, soil.UndrainedClass));
    // The model is not written as such: the reader takes it from which parameter
    // lines appear. So every parameter of the model is written, zeros included; a
    // zero left out would read back as the model's default, or as the other model
    // when all of them are zero.
    if (soil.Model == 4) {
        WriteNumberLine(out, "\t@ElasticModulus    \t", soil.ElasticModulus);
        WriteNumberLine(out, "\t@PoissonCoefficient\t", soil.Poisson);
    } else {
        WriteNumberLine(out, "\t@CompressionCoefficient  \t", soil.Compression);
        WriteNumberLine(out, "\t@RecompressionCoefficient\t", soil.Recompression);
        WriteNumberLine(out, "\t@SkemptonParameter       \t", soil.Skempton);
        WriteNumberLine(out, "\t@AlphaParameter          \t", soil.Alpha);
        WriteNumberLine(out, "\t@PreconsolidationPressure\t", soil.Preconsolidation);
    }
}

void ReadText(TagReader& in, OSoil& soil)
{
    // Every soil field read goes through readSoilField.
    ReadObjectRecords(in, soilKeywords(),
                      [&](int keyword) { return readSoilField(in, soil, keyword); });
}

void WriteText(TagWriter& out, const OStrata& stratum)
{
    out.WriteTextLine("@Strata\t", stratum.Name);
    if (!stratum.Legend.isEmpty())
        out.WriteTextLine("\t@Legend\t", stratum.Legend);
    // A bedrock stratum writes its flag and no soil line, whatever its Soil link holds.
    if (stratum.BedRock)
        out.Write(QByteArrayView("\t@BedRock\r\n"));
    else
        WriteSoilLine(out, "\t@Soil\t", stratum.Soil);
    WritePointLines(out, "\t@Point\t", stratum.Points);
}

void ReadText(TagReader& in, OStrata& stratum, const SoilByName& soilByName)
{
    ReadObjectRecords(in, strataKeywords(), [&](int keyword) {
        switch (keyword) {
        case kStrataSoil:
            ReadSoilRecord(in, stratum.Soil, soilByName);
            break;
        case kStrataLegend:
            stratum.Legend = in.TextValue();
            break;
        case kStrataPoint:
            // A stratum's points are read with a limit of 2 and a water line's with 4, matching
            // the two and four numbers the writers can put on a line.
            ReadPointRecord(in, stratum.Points, 2);
            break;
        case kStrataBedRock:
            // The flag only ever turns on when reading; a record without the line keeps the
            // stratum's value.
            stratum.BedRock = 1;
            break;
        }
        return true;
    });
}

void WriteText(TagWriter& out, const OWater& water)
{
    out.WriteTextLine("@Water\t", water.Name);
    // Unlike the soil's, components are not padded; readColour reads both forms.
    out.Write(cFormat("\t@Color\t%d %d %d\r\n", colourPart(water.Colour, 0),
                      colourPart(water.Colour, 8), colourPart(water.Colour, 16)));
    if (!water.Legend.isEmpty())
        out.WriteTextLine("\t@Legend\t", water.Legend);
    for (const std::unique_ptr<OPoint>& point : water.Points) {
        // A point without a second ordinate writes three numbers, so reading with a limit of 4
        // leaves W as the reader sets it for a shorter line.
        if (point->W == kAbsentFixed)
            out.Write(cFormat("\t@Point\t%s %s %s\r\n", TagWriter::Fixed(point->X),
                              TagWriter::Fixed(point->Y), TagWriter::Fixed(point->Z)));
        else
            out.Write(cFormat("\t@Point\t%s %s %s %s\r\n", TagWriter::Fixed(point->X),
                              TagWriter::Fixed(point->Y), TagWriter::Fixed(point->Z),
                              TagWriter::Fixed(point->W)));
    }
}

void ReadText(TagReader& in, OWater& water)
{
    ReadObjectRecords(in, waterKeywords(), [&](int keyword) {
        switch (keyword) {
        case kWaterLegend:
            water.Legend = in.TextValue();
            break;
        case kWaterPoint:
            ReadPointRecord(in, water.Points, 4);
            break;
        case kWaterColour:
            readColour(in, water.Colour);
            break;
        }
        return true;
    });
}

#include "model/GabionTextRecords.h"

#include "model/OGabion.h"
#include "model/OGabionWall.h"
#include "model/TagReader.h"
#include "model/TagWriter.h"
#include "model/TextFields.h"
#include "platform/CFormat.h"
#include "platform/ShownName.h"

#include <cmath>
#include <limits>

namespace {

enum WallKeyword
{
    kGabionOrigin = 1,
    kGabionTilt,
    kGabionMirrored,
    kGabionBackfillSoil,
    kGabionCoverSoil,
    kGabionFoundationSoil,
    kGabionFillSoil,
    kGabionCourse,
    kGabionCoverPoint,
    kGabionExcavationPoint,
    kGabionBaseFriction,
    kGabionBackFriction,
    kGabionBearingType,
    kGabionFoundationDepth,
    kGabionWaterDepth,
    kGabionFrontSlope,
    kGabionDiaphragms,
    kGabionNet,
    kGabionWire,
};

const QStringList& wallKeywords()
{
    static const QStringList keywords = {
        QStringLiteral("Origin"),  QStringLiteral("Tilt"),      QStringLiteral("Mirroe"),
        QStringLiteral("BackFi"),  QStringLiteral("CoverS"),    QStringLiteral("Founda"),
        QStringLiteral("FillSo"),  QStringLiteral("Gabion"),    QStringLiteral("CoverP"),
        QStringLiteral("Excava"),  QStringLiteral("BaseFr"),    QStringLiteral("BackFr"),
        QStringLiteral("CP_T"),    QStringLiteral("CP_Aff_Fo"), QStringLiteral("CP_Aff_Fa"),
        QStringLiteral("CP_S"),    QStringLiteral("NT_dia"),    QStringLiteral("NT_net"),
        QStringLiteral("NT_wire"),
    };
    return keywords;
}

enum CourseKeyword
{
    kGabionWidth = 1,
    kGabionHeight,
    kGabionBacking,
};

const QStringList& courseKeywords()
{
    static const QStringList keywords = {QStringLiteral("Width"), QStringLiteral("Height"),
                                         QStringLiteral("Backin")};
    return keywords;
}

void readFriction(const TagReader& in, float& reduction, qint32& inUse)
{
    if (TakeFloat(in, reduction, FieldRanges::kFrictionReduction))
        inUse = 1;
}

// Returns false after a course sub-record, which leaves the reader on the
// record that ended it.
bool readWallField(TagReader& in, OGabionWall& wall, const SoilByName& soilByName, int keyword)
{
    switch (keyword) {
    case kGabionOrigin:
        TakeFloats(in, {&wall.OriginX, &wall.OriginY}, 2, FieldRanges::kSectionLength);
        break;
    case kGabionTilt:
        TakeFloat(in, wall.Tilt, FieldRanges::kWallTilt);
        break;
    case kGabionMirrored:
        wall.Side = -1;
        break;
    case kGabionBackfillSoil:
        ReadSoilRecord(in, wall.BackfillSoil, soilByName);
        break;
    case kGabionCoverSoil:
        ReadSoilRecord(in, wall.CoverSoil, soilByName);
        break;
    case kGabionFoundationSoil:
        ReadSoilRecord(in, wall.FoundationSoil, soilByName);
        break;
    case kGabionFillSoil:
        ReadSoilRecord(in, wall.FillSoil, soilByName);
        break;
    case kGabionCourse: {
        // A course whose size was not read, or that no line of its record
        // sizes, is left out, not kept at 0: the wall's page keeps only a
        // course of a width and a height.
        const qint64 line = in.RecordLine();
        const bool sizeRefused = in.SizeRefused;
        const QString holder = in.Holder;
        const QString what = TagReader::Message(
            TextRecordString::CourseOf,
            {QString::number(wall.Gabions.size() + 1),
             TagReader::Named(TagReader::Message(TextRecordString::KindGabionWall, {}),
                              wall.Name)});
        in.SizeRefused = false;
        in.Holder = what;
        wall.Gabions.push_back(std::make_unique<OGabion>());
        OGabion& course = *wall.Gabions.back();
        course.Width = course.Height = std::numeric_limits<float>::quiet_NaN();
        ReadText(in, course);
        in.Holder = holder;
        const char* missing = std::isnan(course.Width)    ? "Width"
                              : std::isnan(course.Height) ? "Height"
                                                          : nullptr;
        if (in.SizeRefused || missing)
            wall.Gabions.pop_back();
        if (in.SizeRefused)
            in.LeaveOut(line, what);
        else if (missing)
            in.LeaveOutUnsized(line, what, missing);
        in.SizeRefused = sizeRefused;
        return false;
    }
    case kGabionCoverPoint:
        ReadPointRecord(in, wall.CoverPoints, 2);
        break;
    case kGabionExcavationPoint:
        ReadPointRecord(in, wall.ExcavationPoints, 2);
        break;
    case kGabionBaseFriction:
        readFriction(in, wall.BaseFrictionReduction, wall.BaseFrictionOn);
        break;
    case kGabionBackFriction:
        readFriction(in, wall.BackFrictionReduction, wall.BackFrictionOn);
        break;
    case kGabionBearingType:
        TakeInt(in, wall.BearingType);
        break;
    case kGabionFoundationDepth:
        TakeFloat(in, wall.FoundationDepth, FieldRanges::kSectionLength);
        break;
    case kGabionWaterDepth:
        TakeFloat(in, wall.WaterDepth, FieldRanges::kSectionLength);
        break;
    case kGabionFrontSlope:
        TakeFloat(in, wall.FrontSlope, FieldRanges::kGroundSlope);
        break;
    case kGabionDiaphragms:
        TakeInt(in, wall.Diaphragms);
        break;
    case kGabionNet:
        wall.Net = in.TextValue();
        break;
    case kGabionWire:
        wall.Wire = in.TextValue();
        break;
    }
    return true;
}

} // namespace

void WriteText(TagWriter& out, const OGabionWall& wall)
{
    out.WriteTextLine("@Wall\t", wall.Name);
    out.Write(cFormat("\t@Origin \t%s %s\r\n", TagWriter::Number(wall.OriginX),
                      TagWriter::Number(wall.OriginY)));
    if (wall.Tilt != 0.0f)
        out.Write(cFormat("\t@Tilt  \t%12.4f\r\n", wall.Tilt));
    if (wall.Side < 0)
        out.Write(QByteArrayView("\t@Mirroed\r\n"));
    if (wall.BaseFrictionReduction != 0.0f)
        out.Write(cFormat("\t@BaseFrictionReduction %f\r\n", wall.BaseFrictionReduction));
    if (wall.BackFrictionReduction != 0.0f)
        out.Write(cFormat("\t@BackFrictionReduction %f\r\n", wall.BackFrictionReduction));
    WriteSoilLine(out, "\t@BackFillSoil\t", wall.BackfillSoil);
    WriteSoilLine(out, "\t@CoverSoil\t", wall.CoverSoil);
    WriteSoilLine(out, "\t@FoundationSoil\t", wall.FoundationSoil);
    WriteSoilLine(out, "\t@FillSoil\t", wall.FillSoil);
    out.Write(cFormat("\t@NT_diaframmi\t%d\r\n", wall.Diaphragms));
    out.WriteTextLine("\t@NT_net\t", wall.Net);
    out.WriteTextLine("\t@NT_wire\t", wall.Wire);
    out.Write(cFormat("\t@CP_type\t%d\r\n", wall.BearingType));
    out.Write(cFormat("\t@CP_Aff_Fondazione\t%f\r\n", wall.FoundationDepth));
    out.Write(cFormat("\t@CP_Aff_Falda\t%f\r\n", wall.WaterDepth));
    out.Write(cFormat("\t@CP_SoilSlope\t%f\r\n", wall.FrontSlope));
    for (const std::unique_ptr<OGabion>& course : wall.Gabions)
        WriteText(out, *course);
    WritePointLines(out, "\t@CoverPoint\t", wall.CoverPoints);
    WritePointLines(out, "\t@ExcavationPoint\t", wall.ExcavationPoints);
}

void ReadText(TagReader& in, OGabionWall& wall, const SoilByName& soilByName)
{
    ReadObjectRecords(in, wallKeywords(),
                      [&](int keyword) { return readWallField(in, wall, soilByName, keyword); });
}

void WriteText(TagWriter& out, const OGabion& course)
{
    out.Write(QByteArrayView("\t@Gabion\r\n"));
    WriteNumberLine(out, "\t\t@Width  \t", course.Width);
    WriteNumberLine(out, "\t\t@Height \t", course.Height);
    WriteNumberLine(out, "\t\t@Backing \t", course.Backing);
}

void ReadText(TagReader& in, OGabion& course)
{
    ReadObjectRecords(in, courseKeywords(), [&](int keyword) {
        float& field = keyword == kGabionWidth    ? course.Width
                       : keyword == kGabionHeight ? course.Height
                                                  : course.Backing;
        // A course without height would have no extent: its page refuses one.
        if (keyword == kGabionBacking)
            TakeFloat(in, field, FieldRanges::kSectionLength);
        else
            TakeSize(in, field,
                     keyword == kGabionHeight ? FieldRanges::kPositiveLength
                                              : FieldRanges::kSectionLength);
        return true;
    });
}

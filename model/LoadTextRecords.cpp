#include "model/LoadTextRecords.h"

#include "model/OForce.h"
#include "model/OPressure.h"
#include "model/TagReader.h"
#include "model/TagWriter.h"
#include "model/TextFields.h"
#include "model/TextRecords.h"
#include "platform/CFormat.h"

namespace {

enum ForceKeyword
{
    kForceLegend = 1,
    kForceTension,
    kForceIntensity,
    kForceAbscissa,
    kForceSlope,
    kForcePitch,
    kForceLength,
    kForceClass,
};

const QStringList& forceKeywords()
{
    static const QStringList keywords = {
        QStringLiteral("Legend"), QStringLiteral("Tensio"),    QStringLiteral("Intens"),
        QStringLiteral("Abscis"), QStringLiteral("Slope"),     QStringLiteral("Pitch"),
        QStringLiteral("Length"), QStringLiteral("Normativa"),
    };
    return keywords;
}

enum PressureKeyword
{
    kPressureLegend = 1,
    kPressureIntensity,
    kPressureFrom,
    kPressureTo,
    kPressureSlope,
    kPressureClass,
};

const QStringList& pressureKeywords()
{
    static const QStringList keywords = {
        QStringLiteral("Legend"), QStringLiteral("Intens"), QStringLiteral("FromAb"),
        QStringLiteral("ToAbsc"), QStringLiteral("Slope"),  QStringLiteral("Normativa"),
    };
    return keywords;
}

const char* forceHeader(qint32 type)
{
    switch (type) {
    case OForce::kLinear:
        return "@LinearForce\t";
    case OForce::kTie:
        return "@Tie\t";
    default:
        return "@Force\t";
    }
}

void readForceField(const TagReader& in, OForce& force, int keyword)
{
    const bool tie = force.Type == OForce::kTie;
    switch (keyword) {
    case kForceLegend:
        force.Legend = in.TextValue();
        break;
    case kForceTension:
    case kForceIntensity:
        TakeFloat(in, force.Intensity,
                  force.Type == OForce::kLinear ? FieldRanges::kLinearForceIntensity
                                                : FieldRanges::kForceIntensity);
        break;
    case kForceAbscissa:
        TakeFixed(in, force.X);
        break;
    case kForceSlope:
        // A tie's angle to the vertical (its dialog's 0 to 180) is 90 less its slope.
        TakeFloat(in, force.Slope, FieldRanges::kForceSlope);
        break;
    // A tie whose size was not read is left out by the project's reader; a
    // force's pitch is a length as its dialog takes it.
    case kForcePitch:
        if (tie)
            TakeSize(in, force.Pitch, FieldRanges::kTiePitch);
        else if (TakeFloat(in, force.Pitch, FieldRanges::kSectionLength) &&
                 force.Type == OForce::kSingle)
            force.Type = OForce::kRepeated;
        break;
    case kForceLength:
        if (tie)
            TakeSize(in, force.Length, FieldRanges::kPositiveLength);
        else
            TakeFloat(in, force.Length, FieldRanges::kSectionLength);
        break;
    case kForceClass:
        TakeInt(in, force.Class);
        break;
    }
}

void readPressureField(const TagReader& in, OPressure& pressure, int keyword)
{
    switch (keyword) {
    case kPressureLegend:
        pressure.Legend = in.TextValue();
        break;
    case kPressureIntensity:
        TakeFloat(in, pressure.Intensity, FieldRanges::kSurchargeIntensity);
        break;
    // The two ends are the surcharge's size.
    case kPressureFrom:
        TakeFixedSize(in, pressure.FromX);
        break;
    case kPressureTo:
        TakeFixedSize(in, pressure.ToX);
        break;
    case kPressureSlope:
        TakeFloat(in, pressure.Slope, FieldRanges::kSurchargeSlope);
        break;
    case kPressureClass:
        TakeInt(in, pressure.Class);
        break;
    }
}

} // namespace

void WriteText(TagWriter& out, const OForce& force)
{
    out.WriteTextLine(forceHeader(force.Type), force.Name);
    if (!force.Legend.isEmpty())
        out.WriteTextLine("\t@Legend\t", force.Legend);
    if (force.Class != 0)
        out.Write(cFormat("\t@Normativa\t%ld\r\n", force.Class));
    const bool tie = force.Type == OForce::kTie;
    WriteNumberLine(out, tie ? "\t@Tension\t" : "\t@Intensity\t", force.Intensity);
    WriteFixedLine(out, "\t@Abscissa\t", force.X);
    if (force.Slope != 0.0f)
        WriteNumberLine(out, "\t@Slope    \t", force.Slope);
    if (force.Type == OForce::kRepeated || tie)
        WriteNumberLine(out, "\t@Pitch    \t", force.Pitch);
    if (tie)
        WriteNumberLine(out, "\t@Length   \t", force.Length);
}

void ReadText(TagReader& in, OForce& force)
{
    ReadObjectRecords(in, forceKeywords(), [&](int keyword) {
        readForceField(in, force, keyword);
        return true;
    });
}

void WriteText(TagWriter& out, const OPressure& pressure)
{
    out.WriteTextLine("@Pressure\t", pressure.Name);
    if (!pressure.Legend.isEmpty())
        out.WriteTextLine("\t@Legend\t", pressure.Legend);
    if (pressure.Class != 0)
        out.Write(cFormat("\t@Normativa\t%ld\r\n", pressure.Class));
    WriteNumberLine(out, "\t@Intensity   \t", pressure.Intensity);
    WriteFixedLine(out, "\t@FromAbscissa\t", pressure.FromX);
    WriteFixedLine(out, "\t@ToAbscissa  \t", pressure.ToX);
    if (pressure.Slope != 0.0f)
        WriteNumberLine(out, "\t@Slope       \t", pressure.Slope);
}

void ReadText(TagReader& in, OPressure& pressure)
{
    ReadObjectRecords(in, pressureKeywords(), [&](int keyword) {
        readPressureField(in, pressure, keyword);
        return true;
    });
}

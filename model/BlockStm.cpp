/*
 * Writes a block wall's lines of the calculation input: the quoted name, then width, height and
 * slope, then the number of reinforcement definitions and, for each one, its quoted producer,
 * family and model followed by three lengths. Lengths are converted to the user's units, the slope
 * is written unconverted, and each line ends in CR LF.
 */
#include "model/OBlock.h"

#include "model/TagWriter.h"
#include "platform/CFormat.h"

namespace {

QString Quoted(const QString& text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace

void OBlock::WriteStm(TagWriter& out, UnitSystem units) const
{
    const auto length = [units](double metres) { return ToUserUnits(metres, kQtyLength, units); };
    out.Write(Quoted(Name) + QStringLiteral("\r\n"));
    out.Write(cFormatText("%12.3f%12.3f%12.3f\r\n", length(Width), length(Height), double(Slope)));
    // This count tells the reader how many definition line pairs follow.
    out.Write(cFormatText("%5d\r\n", int(Rinfos.size())));
    for (size_t i = 0; i < Rinfos.size(); ++i) {
        const ORinfo& r = *Rinfos[i];
        out.Write(Quoted(r.Producer) + QLatin1Char(' ') + Quoted(r.Family) + QLatin1Char(' ') +
                  Quoted(r.Model) + QStringLiteral("\r\n"));
        // The first definition gives its flap, the others their offset.
        out.Write(cFormatText("%12.3f%12.3f%12.3f\r\n", length(r.Length), length(r.Pitch),
                              length(i == 0 ? r.Flap : r.Offset)));
    }
}

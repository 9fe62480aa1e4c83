#pragma once

#include "document/DocumentMessages.h"
#include "model/OPoint.h"
#include "model/ReportClasses.h"
#include "model/Units.h"
#include "platform/LanguagePack.h"

#include <QString>

class OSoil;

// Patterns every report section writer follows.
namespace ReportSections {

// The format of every value that names none.
inline constexpr char kValue[] = "%8.2f";

// A tag, format or text of the report as written in the source (UTF-8).
inline QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// What follows a value that fails its check (a factor below 1, an
// eccentricity beyond its limit): the language pack's word, after a blank;
// nothing while no pack is installed.
inline QString FailsMark()
{
    const QString word = LanguagePack::text(DocumentString::FailsMark);
    return word.isEmpty() ? QString() : QStringLiteral(" ") + word;
}

// Cuts `section`; when `classId` is not 0 and `classes` describes it, pastes
// the copy, fills `tag` with the description and removes the end marker. The
// section is popped only when the cut found it.
void WriteClassSection(OStack& engine, const QString& section, const QString& tag, qint32 classId,
                       const ClassDescriptions& classes);

// Removes the marker tag `marker`, then writes x and y of each point, `perLine`
// points a line.
void WritePoints(OStack& engine, const QString& marker, const OPointList& points, int perLine);

// The "Cover" and "Foundation" sections of a wall: cut in every case, pasted and
// filled with the points only when there are any.
void WritePointSection(OStack& engine, const QString& section, const QString& marker,
                       const OPointList& points);

// A fixed-point abscissa or ordinate as a length in the engine's units (kind -1).
void ReplaceFixed(OStack& engine, const QString& tag, qint32 value);

// The word a unit tag ("#P#") of the templates is replaced by in a report of
// `units`; empty for a tag or system it does not know.
QString UnitWord(const char* tag, UnitSystem units);

// The name of a soil the report names; empty for none.
QString SoilName(const OSoil* soil);

// Pastes `index` and, when it was pasted, runs `fill` and removes `section`'s end marker.
template <class Fill>
bool PasteFilled(OStack& engine, int index, const QString& section, Fill&& fill);

} // namespace ReportSections

#include "reports/OStack.h"

template <class Fill>
bool ReportSections::PasteFilled(OStack& engine, int index, const QString& section, Fill&& fill)
{
    if (index < 0 || !engine.PasteSection(index))
        return false;
    fill();
    engine.RemoveTag(section + QStringLiteral("End"));
    return true;
}

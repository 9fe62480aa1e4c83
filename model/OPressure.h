#pragma once

#include "platform/Archive.h"
#include "model/ReportClasses.h"

#include <QString>
#include <QtGlobal>

class WDC;
class WSegList;

// A distributed surcharge on the section: intensity in kPa on the strip from
// FromX to ToX (fixed point, 1e-4 m), the strip sloping at Slope degrees.
// FromX may be greater than ToX: the dialogs decide the order, the record keeps
// what it is given. Class is the partial-factor class id (0 = none).
class OPressure : public ArchiveObject
{
public:
    OPressure() = default;
    OPressure(const OPressure&) = default;
    OPressure& operator=(const OPressure&) = default;

    QString Legend;
    QString Name;
    qint32 FromX = 0;
    qint32 ToX = 0;
    float Slope = 0.0f;
    float Intensity = 0.0f;
    // Archived with the surcharge, read by no operation.
    qint32 Reserved = 1;
    qint32 Reserved2 = 0;
    qint32 Class = 0;

    // Turns the strip about x = 0: the ends exchange and are negated, the slope
    // changes sign.
    void Mirror();
    // Draws the surcharge on the ground profile of the section (view/).
    void Draw(const WSegList& section, WDC& dc) const;

    const char* className() const override { return "OPressure"; }
    // Record of version 2; Class came with version 1, Reserved2 with version 2.
    // Fills the pasted "Pressure" copy of a report (reports/).
    void WriteReport(OStack& engine, const ClassDescriptions& classes) const;

    void serialize(Archive& ar) override;
};

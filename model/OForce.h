#pragma once

#include "platform/Archive.h"
#include "model/ReportClasses.h"

#include <QString>
#include <QtGlobal>

class WDC;
class WSegList;

// A force on the section or a tie (anchor); ties share the document's force
// list and are told apart by Type. X is the abscissa of the force or of the tie
// head (fixed point, 1e-4 m); Slope in degrees; Intensity in kN (kN/m for a
// linear force) or the tie's tension in kN; Length (of a tie) and Pitch in m.
class OForce : public ArchiveObject
{
public:
    enum : qint32
    {
        kLinear = 1,
        kRepeated = 2,
        kSingle = 3,
        kTie = 4,
    };

    OForce() = default;
    // Copies every member, SegmentNumber included.
    OForce(const OForce&) = default;
    OForce& operator=(const OForce&) = default;

    QString Legend;
    QString Name;
    qint32 X = 0;
    // Elevation of the tie head (fixed point) when GivenHead is 1; otherwise the
    // head lies on the ground at X.
    qint32 HeadY = 0;
    qint32 GivenHead = 0;
    float Slope = 0.0f;
    float Intensity = 0.0f;
    float Length = 0.0f;
    float Pitch = 0.0f;
    qint32 Type = 0;
    // Profile segment under X, assigned before every deck; never archived.
    qint32 SegmentNumber = 0;
    qint32 Class = 0;

    // Turns the force about x = 0: abscissa and angle negated.
    void Mirror();
    // Draws the force or tie at its point of the section (view/).
    void Draw(const WSegList& section, WDC& dc) const;

    const char* className() const override { return "OForce"; }
    // Record of version 2; Class came with version 1, HeadY and GivenHead with 2.
    // Fills the pasted "Force" copy of a report with the section of its type,
    // pasted from the three indexes the caller cut; a tie writes nothing here.
    void WriteReport(OStack& engine, const ClassDescriptions& classes, int linear, int single,
                     int multiple) const;
    // Fills the pasted "Tie" copy; `headY` is the ordinate of the tie head (fixed
    // point). Any other type writes nothing.
    void WriteTieReport(OStack& engine, const ClassDescriptions& classes, qint32 headY) const;

    void serialize(Archive& ar) override;
};

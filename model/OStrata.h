#pragma once

#include "platform/Archive.h"
#include "model/ReportClasses.h"
#include "model/OPoint.h"
#include "model/OSoil.h"
#include "model/ObjectLink.h"

#include <QString>
#include <QtGlobal>

class WDC;

// A stratum boundary line: a polyline with the soil that lies below it, or the
// top of bedrock (BedRock 1; the bedrock soil lies below, Soil is unused).
// Soil refers to a soil of the document, which owns it; it becomes null when
// that soil dies. SoilNumber is the soil's number in files: set from Soil before
// saving, resolved back to Soil by the document after loading.
class OStrata : public ArchiveObject
{
public:
    OStrata() = default;
    // Copies the line, its soil reference and new points; SoilNumber becomes 0.
    OStrata(const OStrata& source);
    OStrata& operator=(const OStrata&) = delete;

    qint32 BedRock = 0;
    QString Legend;
    QString Name;
    qint32 SoilNumber = 0;
    ObjectLink<OSoil> Soil;
    OPointList Points;

    // Turns the line about x = 0, keeping x increasing.
    void Mirror() { MirrorPolyline(Points); }
    // A bedrock line blanks everything below it white (view/).
    void DrawBedRock(WDC& dc) const;

    const char* className() const override { return "OStrata"; }
    // Record of version 0: Legend, Name, SoilNumber, BedRock, Points.
    // Fills the pasted "Strata" copy of a report (reports/).
    void WriteReport(OStack& engine) const;

    void serialize(Archive& ar) override;
};

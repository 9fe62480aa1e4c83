#pragma once

#include "platform/Archive.h"
#include "model/ReportClasses.h"
#include "model/LinkTarget.h"
#include "model/ModelRgb.h"
#include "model/OPoint.h"
#include "model/ObjectLink.h"

#include <QString>
#include <QtGlobal>

class WDC;
class WSegList;

// Unit weight of water in kN/m3: a pressure head Z of a water-line point times
// this value gives the pressure in kPa (after converting Z to metres).
inline constexpr float g_WaterUnitWeight = 9.81f;

// A water line of the section: a polyline whose x increases strictly (the
// editors keep it so; the record does not check it). Number is the line's
// number in decks (water lines are numbered from 1).
//
// As for soils, a copy is a working copy linked to its source both ways through
// Link; Link becomes null when the other object dies.
class OWater : public ArchiveObject, public LinkTarget
{
public:
    OWater() = default;
    // Takes a non-const source because the source is changed: it links to the copy.
    OWater(OWater& source);
    OWater& operator=(const OWater&) = delete;

    ObjectLink<OWater> Link;
    QString Legend;
    OPointList Points;
    QString Name;
    qint32 Number = 0;
    qint32 Colour = ModelRgb(0, 0, 255);

    // Turns the line about x = 0, keeping x increasing.
    void Mirror() { MirrorPolyline(Points); }
    // Draws the line and hatches the water body below it (view/).
    void Draw(const WSegList& section, WDC& dc) const;

    const char* className() const override { return "OWater"; }
    // Record of version 0: Number, Colour, Legend, Name, Points.
    // Fills the pasted "Water" copy of a report (reports/).
    void WriteReport(OStack& engine) const;

    void serialize(Archive& ar) override;
};

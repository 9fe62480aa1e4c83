#pragma once

#include "platform/Archive.h"
#include "model/ReportClasses.h"
#include "model/LinkTarget.h"
#include "model/OGabion.h"
#include "model/OPoint.h"
#include "model/OSoil.h"
#include "model/ObjectLink.h"
#include "platform/Result.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

class WDC;

// A gabion wall: a stack of courses (bottom first) with its soils, net and wire
// designations, friction reductions, bearing-capacity inputs and the cover and
// excavation profiles (points relative to a corner of the wall). Origin in m
// (foot of the face), Tilt in degrees, Side 1 normal or -1 mirrored.
//
// The four soils refer to soils of the document and become null when those die;
// their numbers are the references in files (set before saving, resolved by the
// document after loading).
class OGabionWall : public ArchiveObject, public LinkTarget
{
public:
    OGabionWall() = default;
    // Copies every member; courses and points are new copies.
    OGabionWall(const OGabionWall& source);
    OGabionWall& operator=(const OGabionWall&) = delete;

    QString Name;
    std::vector<std::unique_ptr<OGabion>> Gabions;
    float OriginX = 0.0f;
    float OriginY = 0.0f;
    float Tilt = 0.0f;
    qint32 Side = 1;
    qint32 BackFrictionOn = 0;
    qint32 BaseFrictionOn = 0;
    // Fraction r: the wall friction angle becomes atan(tan phi * (1 - r)).
    float BackFrictionReduction = 0.0f;
    float BaseFrictionReduction = 0.0f;
    // Copied with the wall, never archived.
    qint32 Reserved = 1;
    ObjectLink<OSoil> BackfillSoil;
    ObjectLink<OSoil> CoverSoil;
    ObjectLink<OSoil> FillSoil;
    ObjectLink<OSoil> FoundationSoil;
    qint32 BackfillSoilNumber = 0;
    qint32 CoverSoilNumber = 0;
    qint32 FillSoilNumber = 0;
    qint32 FoundationSoilNumber = 0;
    qint32 Diaphragms = 0;
    QString Net = QStringLiteral("10x12");
    QString Wire = QStringLiteral("2,7");
    qint32 BearingType = -1;
    float FoundationDepth = 0.0f;
    // Depth of the water table in m; -1 when there is none.
    float WaterDepth = -1.0f;
    float FrontSlope = 0.0f;
    OPointList CoverPoints;
    OPointList ExcavationPoints;
    // Partial-factor class id of the mesh strength (type 15 of the standard).
    qint32 MeshClass = 0;

    // Computes the corners of every course from the origin, tilt, side and the
    // course sizes. Each course sits on the one below, set back by its backing
    // and turned by the tilt about the origin; a course whose face leans less
    // than 1 cm per metre of its height is leaned to that batter, and every
    // course above moves with it. A side other than -1 counts as 1.
    // Fails (OutOfRange) when a corner does not fit the fixed-point range or a
    // size is not a number; the corners are then left as they were.
    Result<void> ComputeCorners();

    // Turns the wall about x = 0: Side negated and every course mirrored. The
    // origin and the relative point lists stay as they are.
    void Mirror();
    // Draws the courses, the friction lines and the name of the wall (view/).
    void Draw(WDC& dc) const;

    const char* className() const override { return "OGabionWall"; }
    // Record of version 3: Diaphragms to FrontSlope came with version 2,
    // MeshClass with version 3.
    // Fills the pasted "Wall" copy of a report: data, courses with the Pu of the
    // standards database, cover and excavation points (reports/).
    void WriteReport(OStack& engine, const ClassDescriptions& classes) const;

    void serialize(Archive& ar) override;
};

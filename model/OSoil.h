#pragma once

#include "platform/Archive.h"
#include "model/ReportClasses.h"
#include "model/LinkTarget.h"
#include "model/ModelRgb.h"
#include "model/ObjectLink.h"

#include <QString>
#include <QtGlobal>

// A soil type of the section. Angles in degrees, cohesion and pressures in kPa,
// unit weights in kN/m3. Number is the soil's number in files and decks (the
// bedrock soil is 1, project soils are numbered from 2 before every save).
//
// Copying a soil makes a working copy: its Number is 0 and the copy and its
// source are linked to one another through Link. Link never dangles: when either
// of the two dies, the other's Link becomes null.
class OSoil : public ArchiveObject, public LinkTarget
{
public:
    OSoil() = default;
    // Takes a non-const source because the source is changed: it links to the copy.
    OSoil(OSoil& source);
    OSoil& operator=(const OSoil&) = delete;

    ObjectLink<OSoil> Link;
    QString Legend;
    QString Name;
    float Friction = 0.0f;
    float Cohesion = 0.0f;
    float Ru = 0.0f;
    float DryUnitWeight = 0.0f;
    float WetUnitWeight = 0.0f;
    qint32 Colour = ModelRgb(128, 128, 0);
    qint32 Number = 0;
    // Deformation model: 4 elastic, 3 consolidation.
    qint32 Model = 4;
    qint32 NormallyConsolidated = 1;
    float ElasticModulus = 0.0f;
    float Poisson = 0.3f;
    float Recompression = 0.0f;
    float Compression = 0.0f;
    float Preconsolidation = 0.0f;
    float Skempton = 1.0f;
    float Alpha = 0.0f;
    float Preconsolidation2 = 0.0f;
    // Partial-factor class ids of the design standard (0 = none).
    qint32 UnitWeightClass = 0;
    qint32 FrictionClass = 0;
    qint32 CohesionClass = 0;
    qint32 UndrainedClass = 0;

    const char* className() const override { return "OSoil"; }
    // Record of version 4; fields of later versions keep their defaults when an
    // older record is read. A record newer than version 4 throws ArchiveError.
    // Fills the pasted "Soil" copy of a report (reports/).
    void WriteReport(OStack& engine, const ClassDescriptions& classes) const;

    void serialize(Archive& ar) override;
};

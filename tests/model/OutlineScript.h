#pragma once

#include "SegmentScript.h"

#include "model/OGabionWall.h"
#include "model/OSoil.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

// The segment script (SegmentScript) with commands that describe one wall and
// carve it into the list. Lengths of a wall's sizes in metres, relative points
// in fixed point (1e-4 m). Wall soils are named apart from strata soils.
//   gabion SIDE OX OY TILT BACKFILL COVER FILL FOUNDATION
//   course WIDTH HEIGHT BACKING        a course on top of the others
//   cover X Y                          a cover point of the wall
//   excavation X Y                     an excavation point of the wall
//   build                              computes the corners and builds the outline
//   corners                            -> "corner N: x1 y1 x2 y2 x3 y3 x4 y4" per course
class OutlineScript
{
public:
    QString Run(const QString& script);

private:
    bool RunLine(const QString& line, const QStringList& words);
    bool BuildWall();
    OSoil* Soil(const QString& name);
    OPointList* Points(const QString& kind);

    SegmentScript m_segments;
    std::map<QString, std::unique_ptr<OSoil>> m_soils;
    std::unique_ptr<OGabionWall> m_gabion;
    QStringList m_out;
};

#pragma once

#include "SegmentScript.h"

#include "model/OBlock.h"
#include "model/OGabionWall.h"
#include "model/OOstrel.h"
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
//   block SIDE OX OY WIDTH HEIGHT SLOPE CAGE TYPE BACKFILL COVER CAGEFILL EMBANKMENT FOUNDATION
//                                      CAGE (the flap, J) in fixed point, SLOPE in degrees
//   symmetricmirrored                  sets the flag of a symmetric block wall
//   ostrel SIDE BLOCKS BACKFILL STRUCTURAL FOUNDATION
//   vertices x1 y1 ... x8 y8           the Ostrel wall's corners C1 to C8
//   build                              computes the corners and builds the outline
//   corners                            -> "corner N: x1 y1 x2 y2 x3 y3 x4 y4" per course or block
class OutlineScript
{
public:
    QString Run(const QString& script);

private:
    bool RunLine(const QString& line, const QStringList& words);
    bool BuildWall();
    bool MakeBlock(const QStringList& words);
    bool MakeOstrel(const QStringList& words);
    QStringList CornerLines() const;
    OSoil* Soil(const QString& name);
    OPointList* Points(const QString& kind);

    SegmentScript m_segments;
    std::map<QString, std::unique_ptr<OSoil>> m_soils;
    std::unique_ptr<OGabionWall> m_gabion;
    std::unique_ptr<OBlock> m_block;
    std::unique_ptr<OOstrel> m_ostrel;
    QStringList m_out;
};

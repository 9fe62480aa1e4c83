#pragma once

#include "model/OSoil.h"
#include "model/WSegList.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

// Runs a small script of segment-list operations and reports what they did, so
// that fixtures read as "what was built" against "what the list holds".
//
// One command a line ('#' starts a comment; soils are names, "-" is none):
//   strata SOIL x y x y ...            AddSegment of every consecutive pair
//   insert SOIL x1 y1 x2 y2 [takeover] Insert of one segment, draw flag 0
//   point x y                          Insert of a zero-length segment
//   clear                              DeleteAll
//   removevertical                     RemoveVertical
//   profile                            ComputeProfile -> "profile N"
//   query x                            -> "query x: ProfileYAt SurfaceYAt ProfileIndexAt"
//   extents                            -> "extents minX maxX minY maxY profileMinX profileMaxX"
//   surface SOIL x1 y1 x2 y2 ltr|rtl   AddSurfaceLine into the list -> "surface true|false"
//   under SOIL x y x y ...             SplitUnderAndAssignSoils of a new list of the
//                                      pairs (draw flag 0) -> its segments, "under" before each
//   dump                               -> the list, one segment a line:
//                                      "X1 Y1 X2 Y2 SOIL DRAWFLAG P|-"
class SegmentScript
{
public:
    // The report of the script, or "error: ..." at the first line it cannot read.
    QString Run(const QString& script);

    static QString DumpSegment(const WSegment& s);

    WSegList& List() { return m_list; }

private:
    bool RunLine(const QStringList& words);
    OSoil* Soil(const QString& name);

    std::map<QString, std::unique_ptr<OSoil>> m_soils;
    WSegList m_list;
    QStringList m_out;
};

#pragma once

#include "model/OPoint.h"

#include <QtGlobal>

class CTolvenhartDoc;
class OBlock;
class OGabion;
class OGabionWall;
class OOstrel;
class OSearch;

// The search geometry of an analysis: the search window placed on the chosen
// wall and the polylines the deck writes (OSearch::SearchPoints, the first
// search polyline, and OSearch::WallPoints, the wall outline). Fixed point
// throughout (1e-4 m; 10 units are 1 mm). Each builder returns false when it
// cannot build; the lists then hold what was built so far.
class SearchGeometry
{
public:
    // Before a run and after every wall change; nothing while the analysis
    // holds results. A kind whose wall is missing resets the analysis.
    static bool Prepare(CTolvenhartDoc& doc, OSearch& analysis);
    // Kind 1: the back of the block and of the blocks stacked on it.
    static bool BuildBlockBackLine(CTolvenhartDoc& doc, OSearch& analysis, const OBlock& block);
    // Kinds 7 and 9: the search polyline and the wall outline behind the chosen
    // course; kind 8: the course line above it.
    static bool BuildGabionBackLine(CTolvenhartDoc& doc, OSearch& analysis);
    static bool BuildGabionCourseLine(CTolvenhartDoc& doc, OSearch& analysis);
    // Kind 10: three points from the foot of the wall's face up a line rising
    // 10 in 3 away from the face, to where that line leaves the ground. False,
    // leaving the points as they were, when no profile or no piece of the line
    // lies in the ground.
    static bool BuildOstrelLine(CTolvenhartDoc& doc, OSearch& analysis, const OOstrel& wall);
    // Kind 5: the ground profile of the strata alone.
    static void BuildSettlementOutline(CTolvenhartDoc& doc, OSearch& analysis);
    // The back-inclination of a candidate back line (normalised frame) as an
    // angle in degrees from the vertical; `fallbackSlope` when no point gives a
    // finite slope from the pivot (the first point).
    static float BackInclination(const OPointList& line, double bias, double fallbackSlope);

private:
    static bool ExtendBackLineUpStack(CTolvenhartDoc& doc, OSearch& analysis, const OBlock* block);
    static bool BuildGabionLine(CTolvenhartDoc& doc, OSearch& analysis, bool courseLine);
    static void PlaceGabionWindow(OSearch& analysis, const OGabion& base, bool courseLine);
    static OPointList GabionCandidate(const OGabionWall& wall, size_t base, int m, qint32 startY);
    static void AdjustCandidate(OPointList& line, bool backward, const OSearch& analysis, int m,
                                bool courseLine);
    static double CandidateArea(const OGabionWall& wall, size_t base, int m,
                                const OPointList& line);
};

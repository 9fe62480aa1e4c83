#pragma once

#include "model/OPoint.h"

#include <QtGlobal>

class DeckContext;
class OSoil;
struct SearchParameters;

// The search sections of the solver deck. Every value comes from the document's
// copy of the analysis set-up (CTolvenhartDoc::m_Params) and from the point
// lists handed in. 10 fixed-point units are 1 mm.
class DeckSearchSections
{
public:
    // "SURFAC" or "SURBIS" (keyword) from a polyline, written left to right.
    static void WriteSurface(DeckContext& deck, const char* keyword, const OPointList& points);
    // "LIMITS" from a polyline, each pair left end first, ordinates raised 1 mm.
    static void WriteLimitsPolyline(DeckContext& deck, const OPointList& points);
    // "RANDOM", "CIRCLE" or "CIRCL2" with the search window and limits.
    static void WriteSearchSection(DeckContext& deck);
    // The foot boxes: kind 2 "BLOCK" then "BLOCK2"; kind 1 (reversed) "BLOCK2" then "BLOCK".
    static void WriteFootBoxes(DeckContext& deck, bool reversed);
    // "BLOCK" and "BLOCK2" at the wall levels (kinds 7, 8, 9).
    static void WriteWallLevelBoxes(DeckContext& deck);
    // Kind 8: moves a buried course start onto the profile and writes the wall
    // boxes. False after a warning when no gabion wall has the chosen course
    // at the start.
    static bool WriteGabionWallSearch(DeckContext& deck);
    // Kind 3: the search section of the block at the start, repeated for the
    // blocks stacked on it when all levels are asked. False after a warning.
    static bool WriteBlockWallSearch(DeckContext& deck);
    // The wall search polyline of kinds 7, 8, 9 and what follows it. False when
    // the kind-8 start cannot be placed.
    static bool WriteWallSearch(DeckContext& deck, const OPointList& searchPoints,
                                const OPointList& wallPoints);

private:
    static void WriteBox(DeckContext& deck, const char* keyword, int count, double factor,
                         const double (&boxes)[2][3]);
    static void MoveStartOntoProfile(DeckContext& deck, const OSoil* soil);
    static OPointList WallSearchPolyline(const SearchParameters& params,
                                         const OPointList& searchPoints);
    static void Warn(DeckContext& deck, int textId);
};

#pragma once

#include <QtGlobal>

class CTolvenhartDoc;
class OOstrel;
class OSearch;

// String ids of the messages of the checks before a run.
namespace PreRunString {
inline constexpr int WallCaption = 2065;
inline constexpr int FlatWallBack = 2066; // angle of the back in degrees
inline constexpr int WallLineFailed = 2067;
inline constexpr int SearchStartCaption = 2069;
inline constexpr int WallMissing = 2070;
inline constexpr int LoadsCaption = 2078;
inline constexpr int SurchargeOffProfile = 2079; // surcharge name
inline constexpr int ForceOffProfile = 2080;     // force or tie name
inline constexpr int ProfileBroken = 2081;       // two abscissas (lengths)
inline constexpr int GivenSurfaceCaption = 2082;
inline constexpr int GivenPointOffProfile = 2083;
inline constexpr int GivenPointAboveBottom = 2084; // x and y of the point (lengths)
inline constexpr int TieEndOffProfile = 2091;      // tie name
inline constexpr int TieEndAboveGround = 2092;     // tie name
inline constexpr int WindowOffProfile = 2093;
inline constexpr int SurchargesOverlap = 2094;
inline constexpr int WindowCaption = 2095;
inline constexpr int ProfileCaption = 2096;
inline constexpr int GlobalCaption = 1043;
inline constexpr int WallStabilityCaption = 1044;
inline constexpr int MeshCaption = 1076;
inline constexpr int SlidingCaption = 2114;
inline constexpr int DisplacementCaption = 2116; // followed by the block name
inline constexpr int DisplacementValues = 2117;  // producer, family, model
inline constexpr int OstrelCaption = 2153;
inline constexpr int BoundaryWithoutSoil = 2185; // the boundary's two ends (lengths)
inline constexpr int SettlementCaption = 2590;
inline constexpr int SoilWithoutModulus = 2591; // soil name, its modulus as shown
inline constexpr int MeshWithoutLoad = 2604;    // course, wall, mesh, wire
inline constexpr int MeshWithoutDatabase = 2605; // course, wall, mesh, wire
// course (from 1 at the base), wall, how far (a length) and its unit, the
// course below
inline constexpr int CourseStandsOut = 2621;
// block, how far (a length) and its unit, the block below it
inline constexpr int BlockStandsOut = 2720;
} // namespace PreRunString

// The checks of the model and of an analysis's set-up before a run or an
// export of the solver input, without windows; the project view calls them.
// They also complete the set-up: the search window is placed on the chosen
// wall, the search polylines of the wall kinds are rebuilt and the ends of a
// given surface are put on the ground.
//
// A wall standing out over its support is refused first, whatever the kind: the
// profile built for it would only be named broken. The model checks (ground
// profile, surcharges, forces and ties) run only while no view of the document
// holds results; the set-up checks always run. A check
// that stops shows its message and ends the checks; one that refuses shows its
// message and the checks go on, so that every refusal is told at once.
// Messages go through the document's prompter; without one nothing is shown,
// the results are the same and the question about a flat wall back counts as OK.
// Lengths are fixed point (1e-4 m); lengths in messages are in the document's
// unit system.
class PreRunChecks
{
public:
    // A kind-1 wall whose back rises at less than this angle (degrees) asks
    // before the run.
    static constexpr double MinBackAngle = 70.0;

    PreRunChecks(CTolvenhartDoc& doc, OSearch& analysis);

    // 1 when the run may go on, 0 when it must not.
    int Run();

private:
    // Each check returns false when the checks stop.
    // A gabion course or a block standing out in front of the face of the one below: the
    // section cannot show the space under it, so no analysis takes that wall as built.
    bool CheckWallsStandOnTheirSupports();
    bool CheckProfile();
    bool CheckSoils();
    bool CheckSurcharges();
    bool CheckForces();
    bool CheckGivenSurface();
    bool CheckSearchWindow();
    bool CheckWall();
    bool CheckBlockWallBack();
    void CheckDisplacementValues();
    void CheckSettlementModuli();
    void CheckMeshLoad();
    // Shows that the search line of the wall could not be built; false.
    bool StopLineFailed();
    // The caption of a refusal that concerns the whole analysis: its own name.
    int AnalysisCaption() const;
    // Shows the missing-wall warning under `captionId` and refuses the run.
    void RefuseMissingWall(int captionId);

    CTolvenhartDoc& m_doc;
    OSearch& m_analysis;
    qint32 m_minX = 0;
    qint32 m_maxX = 0;
    bool m_refused = false;
};

// The checks before a run of the view's analysis: PreRunChecks(doc, analysis).Run().
int CheckBeforeRun(CTolvenhartDoc& doc, OSearch& analysis);

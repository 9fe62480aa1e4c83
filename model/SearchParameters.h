#pragma once

#include <QtGlobal>

// What the engineer set up for the analysis of a view: its kind, the method, the
// search window and counts, and the values each kind needs. The options sheet
// edits a copy; the document copies it before it writes the solver input.
//
// Units: members marked "fixed" are fixed-point lengths (int32, 1e-4 m); angles
// in degrees, stresses in kPa, other lengths in metres. Every member is 32 bits
// and they stand in the order of the set-up block. The defaults are those that
// OSearch::Reset restores.
struct SearchParameters
{
    // Analysis kinds, the values of Kind.
    static constexpr qint32 KindNone = 0;
    static constexpr qint32 KindBlockWallCheck = 1; // sliding, overturning, bearing
    static constexpr qint32 KindBlockWallSliding = 2;
    static constexpr qint32 KindBlockInternal = 3;   // surfaces through the reinforced block
    static constexpr qint32 KindGlobalStability = 4; // searched surfaces
    static constexpr qint32 KindSettlement = 5;
    static constexpr qint32 KindGivenSurfaces = 6;
    static constexpr qint32 KindGabionWallCheck = 7; // sliding, overturning, bearing
    static constexpr qint32 KindGabionInternal = 8;  // above a chosen course
    static constexpr qint32 KindGabionMesh = 9;      // mesh strength at a chosen course
    static constexpr qint32 KindOstrelCheck = 10;    // workbook check of an Ostrel wall
    static constexpr qint32 KindAashtoCheck = 11;    // AASHTO workbook check of a block wall
    static constexpr qint32 KindLast = KindAashtoCheck;

    // Values of DisplacementMethod.
    static constexpr qint32 MethodRigid = 0;
    static constexpr qint32 MethodIncremental = 1;
    static constexpr qint32 MethodFixedDisplacement = 2;

    // Values of SurfaceShape.
    static constexpr qint32 ShapeCircular = 1;
    static constexpr qint32 ShapePolygonal = 2;

    // Values of SearchType.
    static constexpr qint32 SearchPolygonalRandom = 1;
    static constexpr qint32 SearchCircular = 2;
    static constexpr qint32 SearchWall = 3;

    qint32 Kind = KindNone;
    // Kind 3: repeat the internal search for every block stacked above; kinds 8, 9: page option.
    qint32 AllLevels = 0;
    qint32 DisplacementMethod = MethodRigid;
    // With method 2: 1 when the displacement inputs are used; method 1 sets it to 1.
    qint32 DisplacementInputs = 0;
    qint32 SurfaceShape = 0;
    // Kind 4 circular search: second circular variant; kind 6: given surfaces of the second form.
    qint32 CircularVariant = 0;
    // Kind 8: course 1..n; kind 9: course index 0..n-1; kind 7: 0.
    qint32 GabionCourse = 1;
    // Safety-factor value of the incremental displacement method (dimensionless).
    float DisplacementIncrement = 0.0f;
    float FixedDisplacement = 0.0f;    // m
    float GivenBearingPressure = 0.0f; // kPa, kinds 1 and 7; 0 = not given
    float BaseFrictionAngle = 0.0f;    // degrees, kinds 2, 8, 9
    float BaseAdhesion = 0.0f;         // kPa, kinds 2, 8, 9
    qint32 SearchType = SearchPolygonalRandom;
    qint32 StartPointCount = 10;
    qint32 SurfacesPerStart = 50;
    qint32 EntryStartX = 0;         // fixed
    qint32 EntryEndX = 0;           // fixed
    qint32 EntryY = 0;              // fixed, wall kinds
    qint32 ExitStartX = 0;          // fixed
    qint32 ExitEndX = 0;            // fixed
    qint32 ExitY = 0;               // fixed, wall kinds
    qint32 BaseY = 0;               // fixed, level of the wall or block base
    float SegmentLength = 0.5f;     // m
    float UpperLimit = 0.0f;        // degrees, the larger angle of the search page
    float LowerLimit = 0.0f;        // degrees, the smaller angle
    float BackInclination = 0.0f;   // degrees, computed before a run (kinds 2, 7, 8, 9)
    float WallFrictionAngle = 0.0f; // degrees, computed before a run (kinds 2, 7, 8, 9)
    // 1: the section is written mirrored about x = 0 for the calculation program.
    qint32 Mirrored = 0;
    // 1 or 2 points dropped from the end of the wall outline (kinds 7, 8, 9).
    qint32 WallPointsToDrop = 0;

    bool operator==(const SearchParameters&) const = default;
};

// The block is 29 words of 32 bits, as the set-up block always was.
static_assert(sizeof(SearchParameters) == 29 * 4);

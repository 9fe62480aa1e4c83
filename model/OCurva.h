#pragma once

#include "platform/Archive.h"
#include "model/CurvaPoints.h"
#include "model/OPoint.h"

#include <QtGlobal>

#include <array>

class WDC;

// One slip surface computed by the calculation program: its polyline in section
// coordinates, its safety factors and a circle fitted through it. Coordinates,
// the centre and the radius are fixed point (int32, 1e-4 m).
class OCurva : public ArchiveObject
{
public:
    // Values of Type.
    static constexpr qint32 TypeSingle = 0;  // one safety factor
    static constexpr qint32 TypePairs = 1;   // several pairs (incremental displacement)
    static constexpr qint32 TypeOnePair = 2; // one pair

    OCurva() = default;
    OCurva(const OCurva&) = delete;
    OCurva& operator=(const OCurva&) = delete;

    // Number of the surface in reading order, the first read being 1.
    qint32 Id = 0;
    qint32 Type = TypeSingle;
    CurvaPoints Points;
    // Safety factors: position 0 for types 0 and 2; positions 3, 0 and 1 for type 1.
    std::array<float, 5> Fs{};
    // Archived with the surface, never set.
    std::array<float, 5> Reserved{};
    // The value paired with each safety factor (types 1 and 2).
    std::array<float, 5> Values{};
    // Only X and Y of the centre are used; the other members keep their defaults.
    OPoint Centre;
    qint32 Radius = 0;
    qint32 HasCircle = 0;

    // The safety factor that ranks the surface for sorting, colour classes and
    // the minimum: position 3 under the incremental displacement method (1),
    // position 0 otherwise.
    float RankingFs(qint32 displacementMethod) const;

    // Fits a circle through the first and last points and the point farthest
    // from the chord between them (the first one on ties). Nothing is fitted
    // (HasCircle 0, centre and radius 0) with fewer than three points, when the
    // first and last points coincide, when every point lies on the chord, when the
    // three points are in line, or when the circle does not fit the int32 range.
    // Any earlier circle is dropped first. Centre and radius truncate toward zero.
    void FitCircle();

    // Draws the polyline in the colour, thin or as a broad marking line (view/).
    void Draw(WDC& dc, qint32 colour, bool thick) const;

    const char* className() const override { return "OCurva"; }
    // Record of version 3: 15 floats; from version 1 the centre in place, the
    // radius and the flag; from 2 the type; from 3 the id; then the points. A
    // newer record throws ArchiveError.
    void serialize(Archive& ar) override;

private:
    void ClearCircle();
};

#pragma once

#include <QtGlobal>

#include <vector>

class OOstrel;
class OPoint;
class OPressure;

// The section geometry of an Ostrel wall from its input fields: the outline,
// the backfill slope behind it, the ground in front of it and the height the
// reinforcement works over. Lengths in metres, fixed-point results in 1e-4 m.
namespace OstrelGeometry {

// The design lives in years that a wall's life index picks from.
inline constexpr int kDesignLifeYears[8] = {5, 10, 30, 50, 60, 70, 100, 120};

// The eight outline vertices (CornersA: face bottom, bottom back corner, top
// back corner, face top; CornersB: the steps of the back face where the block
// lengths change), from the position, side, height, blocks and pitch.
void ComputeVertices(OOstrel& wall);

// Replaces the cover points (offsets from the face top) by the backfill
// slope: an optional bench, the crest, and level ground out to 100 m. Returns
// the crest's offset in fixed point, 0 when the wall has no slope.
qint32 BuildBackfillProfile(OOstrel& wall);

// The foundation ground of a new project (absolute coordinates, the face at
// x = 0 and the ground at y = 0): the toe slope, the toe berm and level ground.
std::vector<OPoint> FoundationStratumPoints(const OOstrel& wall);

// The height the reinforcement works over: the wall height, raised by the part
// of the backfill slope within 0.3 times that height behind the face.
float ComputeMechanicalHeight(const OOstrel& wall);

// Places a surcharge on the fill side of the wall: from the face top's
// abscissa, past the backfill crest `crest` (fixed point, as the profile gave
// it) and the load's distance, over the load's length. FromX <= ToX.
void PlaceSurcharge(const OOstrel& wall, qint32 crest, OPressure& surcharge);

} // namespace OstrelGeometry

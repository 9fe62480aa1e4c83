#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CTolvenhartDoc;
class OBlock;
class OForce;
class OGabionWall;
class OPressure;
class ORinfo;
class OSoil;
class OWater;
class ProductCatalogue;

// What the new-project wizard turns into model objects at Finish. All lengths
// in metres, angles in degrees. The section's x grows from the face of the wall
// (x < 0) to the retained ground (x > 0); the wall stands at the origin and
// elevation 0 is the ground in front of it.
namespace WizardProject {

// The geometry page: wall height H, embedment D, backfill slope height Hs and
// angle Psi, distance Ls to its foot; level width B in front and front slope
// Alpha; surcharge start Xq and width Wq; force abscissa Xf.
struct Geometry
{
    double H = 0, D = 0, Hs = 0, Psi = 0, Ls = 0, B = 0, Alpha = 0, Xq = 0, Wq = 0, Xf = 0;
};

// The soil-geometry page: thickness of the upper foundation layer T1, of the
// upper retained layer T2, and the excavation angle Beta behind the wall.
struct Layers
{
    double T1 = 0, T2 = 0, Beta = 0;
};

// The water-table page: front level hd at dd in front of the wall, back level
// hu at du behind it.
struct WaterLevels
{
    double hd = 0, dd = 0, hu = 0, du = 0;
};

// The corners the wall commit leaves for the strata.
struct Corners
{
    QPointF BackBase, BackTop, FrontTop;
};

// The soils the document received, by role; null for a soil not in use.
struct Soils
{
    OSoil* Embankment = nullptr;
    OSoil* Fill = nullptr;
    OSoil* Backfill = nullptr;
    OSoil* Cover = nullptr;
    OSoil* UpperFoundation = nullptr;
    OSoil* Foundation = nullptr;
    OSoil* Retained = nullptr;
    OSoil* UpperRetained = nullptr;
};

// Replaces the document's surcharges and forces: the working objects get their
// abscissas from the geometry, and a copy of each that has a name is added.
void CommitLoads(CTolvenhartDoc& doc, OPressure& surcharge, OForce& force, const Geometry& g);

// Replaces the document's water lines. With both distances 0 the project has
// none; otherwise the working line gets its points from -100 m to 100 m and
// goes to the document, and `line` becomes a new line. True when a line was added.
bool CommitWater(CTolvenhartDoc& doc, std::unique_ptr<OWater>& line, const WaterLevels& w);

// The cover points of a wall with a backfill slope (Hs and Psi above 0), in
// metres; a gabion wall starts them just behind its top.
std::vector<QPointF> CoverPoints(const Geometry& g, bool gabion);

// The four corners of a block wall from its origin, width, height, slope and side.
void ComputeBlockCorners(OBlock& block);

// Writes the block wall: definitions (the second only when it names a
// product), corners, soils, cover points and bearing inputs; the document's
// block list becomes a copy of it, and the working block keeps facing kind 1.
Corners CommitBlock(CTolvenhartDoc& doc, OBlock& block, const ORinfo& first, const ORinfo& second,
                    const ProductCatalogue* catalogue, const Soils& soils, const Geometry& g);

// The courses of the course grid (rows of width, height, backing in the user's
// units): rows with an empty width or height are skipped, unreadable cells are
// 0, each course is kept inside the right edge set by the first one.
struct Course
{
    double Width = 0, Height = 0, Backing = 0;
};
std::vector<Course> CoursesFromRows(const std::vector<QStringList>& rows);

// Writes the gabion wall from its courses (metres); the document's gabion list
// becomes a copy of it.
Corners CommitGabion(CTolvenhartDoc& doc, OGabionWall& wall, const std::vector<Course>& courses,
                     const Soils& soils, const Geometry& g);

// Replaces the document's strata: the front ground from the foundation soils,
// the back ground from the retained soils and the wall's corners.
void BuildStrata(CTolvenhartDoc& doc, const Soils& soils, const Geometry& g, const Layers& l,
                 const Corners& c);

} // namespace WizardProject

#pragma once

#include "Deck.h"
#include "Section.h"
#include "WallBody.h"

#include <limits>
#include <string>
#include <vector>

namespace solver {

// What the checks of one wall (or of the part of a gabion wall above a course) need besides
// its shape.
struct WallInput
{
    double baseFriction = 0.0; // degrees, between the wall and what it stands on
    double baseAdhesion = 0.0; // kPa
    double backAngle = 0.0;    // inclination of the back from the vertical, positive when the
                               // back leans over the backfill (the deck's sign)
    double wallFriction = 0.0; // degrees, between the backfill and the back
    int bearingMode = 0;       // 1 given pressure, 2 computed from the foundation, 0 none
    double givenPressure = 0.0;
    const Section* foundation = nullptr; // ground below the base (the thrust sub-deck)
    // The back is a plane cut through the wall's own fill (a sliding block): the fill right
    // behind it pushes, not the ground retained behind the wall.
    bool planeThroughFill = false;
    // A reinforced block: the thrust on its back comes from the equivalent backslope over
    // twice the wall's height behind the face and is inclined parallel to it.
    bool equivalentSlope = false;
    // Only the forces along the base are asked (a plane of the sliding check): the base's
    // resultant with the soil on the steps and a load on the top, its stresses and bearing,
    // are not computed.
    bool slidingOnly = false;
};

// The forces on the wall, the safety factors and what the bearing check needs.
struct WallResult
{
    double weight = 0.0;
    double thrust = 0.0; // total active thrust on the back
    double vertical = 0.0;
    // The vertical force the base carries: with the soil on the steps of a stepped back,
    // which sliding and overturning leave out (the base's stresses and bearing take it).
    double baseVertical = 0.0;
    double horizontal = 0.0;
    double driving = 0.0;   // along the base
    double resisting = 0.0; // along the base
    double slidingFs = 0.0;
    double overturning = 0.0; // moment about the toe
    double stabilising = 0.0;
    double overturningFs = 0.0;
    double eccentricity = 0.0; // of the base resultant from the middle of the base
    double effectiveWidth = 0.0;
    double basePressure = 0.0; // V / B'
    double maxStress = 0.0;    // largest edge stress of the linear distribution
    double bearingCapacity = 0.0;
    double bearingFs = 0.0;
    Point wedge; // where the critical wedge behind the back meets the level of the top
    // Why the wall could not be checked (a gabion wall whose courses the section does not
    // show); empty when it was.
    std::string refused;
};

class WallCheck
{
public:
    WallCheck(const Section& section, const Deck& deck)
        : m_Section(section), m_Deck(deck), m_Ground(groundPieces(deck)), m_Loads(loadPieces(deck))
    {
    }

    WallResult run(const WallShape& wall, const WallInput& input) const;
    // Friction and cohesion of the soil the base stands on (the middle of the base).
    bool baseSoil(const WallShape& wall, DeckSoil& soil) const;
    // Inclination from the vertical (degrees, positive where it leans over the backfill) of
    // the chord from the heel to the top of the back, below the stub up to the ground.
    double backInclination(const WallShape& wall) const;
    // The top of the chord the thrust acts on: the top course's back corner, the corner below
    // the stub the back line rises by to the ground above it, or the top of the back.
    Point chordTop(const WallShape& wall) const;
    // A block wall as built, read once from the section: the fills of its blocks, the top of
    // its face and its back (see BlockBack), kept on the wall (WallShape::blocks, faceTop,
    // and where its back is found, back, fills and backStub). The wall check (code 1) and
    // every plane of the sliding check (code 2) read it there. False where the block has no
    // fill above its base or no corner behind its toe: what was read is kept all the same
    // (the planes through the fill take it).
    bool readBlocks(WallShape& block) const;
    // The back corner of a gabion wall's top course: the end, furthest back, of the ground
    // over the wall's fill, where other soil takes over the ground; false where the fill does
    // not reach the ground there (a buried top).
    bool topCourseCorner(const WallShape& wall, Point& corner) const;

    // A gabion wall's courses as built, read once its top course's corner is known: see
    // WallShape::courses. A wall of no courses gets none.
    void readCourses(WallShape& wall) const;
    // The water pressing on the wall as built, read once its blocks or courses are (see
    // WallWater): the water against each of its faces and the free water over its tops and
    // steps. The wall check and every plane of the sliding check take what of it stands in
    // front of their back. `water` keeps it: the wall and every copy of it read it there.
    void readWater(WallShape& wall, WallWater& water) const;

    static constexpr double kLargestFactor = 999.0;

private:
    // A block wall as built, read from the section: the fills of its blocks, the top of its
    // face and its back.
    struct BlockBack
    {
        // The soils of the blocks: the lowest block's (just above the middle of the base),
        // then each block standing on it whose soil differs, lowest first.
        std::vector<int> fills;
        // Level of the top of the face: the highest end of a boundary with one of the fills
        // below it (the top of the highest block; below a cover or slope fill over it).
        double faceTop = std::numeric_limits<double>::quiet_NaN();
        // The back line from the heel along the blocks' backs up to the level of the top of
        // the face (the lowest block's back as it leans; a block above steps back to its own
        // back where that lies further back, else the line rises straight up), then 1 mm on
        // to the ground where the ground stands above it. The thrust acts on the chord from
        // the heel to its end; the body is what lies in front of it.
        std::vector<Point> back;
        bool stub = false; // the back line ends with that stub
        // The end, furthest back, of the fills' boundaries the back line rises to: how far
        // back the blocks reach (the back line's corners lie on the fills' backs as they lean,
        // a hair in front of it).
        double rear = -1e30;
    };
    // False where the block has no fill above its base or no corner behind its toe.
    bool blockBack(const WallShape& block, BlockBack& built) const;
    // The retained soil at the foot of a block's back: in the strip right behind the heel, the
    // soil lying on the level of the block's bottom there (the lowest boundary at or over the
    // heel in the strip in front of it); 0 for none.
    int footSoil(const Point& heel) const;
    // A piece of the ground profile, from its front end (the lesser abscissa) to its back end,
    // with the soil below it.
    struct GroundPiece
    {
        Point front, back;
        int soil = 0;
    };
    static std::vector<GroundPiece> groundPieces(const Deck& deck);
    // A load of the deck on the ground from x1 to x2: its vertical intensity (kPa).
    struct LoadPiece
    {
        double x1 = 0.0, x2 = 0.0, vertical = 0.0;
    };
    static std::vector<LoadPiece> loadPieces(const Deck& deck);
    // The pressures on the back summed over its height: components and their moments about
    // the toe (horizontal: overturning, vertical: stabilising).
    struct Thrust
    {
        double force = 0.0, horizontal = 0.0, vertical = 0.0;
        double overturning = 0.0, stabilising = 0.0;
        double friction = 30.0; // of the backfill at mid-height, for the wedge drawn
        bool pushed = false;    // some level is pushed by a retained soil in the column behind
    };
    // Water pressure under the base: its resultant, normal to the base, with its upward and
    // its horizontal component toward the toe, and its moment about the toe.
    struct Uplift
    {
        double force = 0.0, moment = 0.0;
        double vertical = 0.0, horizontal = 0.0;
        // The moment about the toe of the water pushing the wall toward its toe from above
        // (on tops tilted back): an overturning moment, as the thrust's.
        double overturning = 0.0;
    };
    // The retained ground at one level of the back: its soil, total vertical stress and
    // the pore pressure.
    struct Retained
    {
        const DeckSoil* soil = nullptr;
        int number = 0;      // of the soil, when it is none of the wall's own
        double stress = 0.0; // total vertical stress, kPa
        double pore = 0.0;   // kPa
    };
    // The soils the wall's body is made of (what lies inside it, not behind it): a gabion
    // wall's fill, read from its lowest course; a block wall's fills as built; the soils
    // sampled through the body of a block whose blocks are not read (a plane through the fill).
    std::vector<int> bodySoils(const WallShape& wall) const;
    // The courses of a gabion wall, each the outline of one course, read from the section in
    // the frame of the base (courses are rectangles square to it): the levels of the courses
    // are the boundaries of the fill parallel to the base, and each course runs between the
    // first and the last boundary square to the base that spans its height with the fill on
    // its inner side (its face and its back). False where the section does not show them so;
    // `faceless` then true where a course's face is missing (not only its back).
    bool courseOutlines(const WallShape& wall, int fill, std::vector<std::vector<Point>>& courses,
                        bool& faceless) const;
    // The retained ground at the level z of the chord, which lies at x there. `column`: where
    // the strip right behind the wall's rearmost point (rearOf) is read (Section::behind),
    // NaN where the section has none; ignored where the wall has no soils of its own, whose
    // column is the strip right behind the chord.
    Retained retained(const WallShape& wall, const std::vector<int>& own, double column, double x,
                      double z) const;
    // The retained ground at each level of the back the thrust is summed over, read once for
    // a back (the chord from the heel to its top): both the thrust and the switch to the
    // plane through the heel (flatterThanSlip) read it, so that they take one soil at a level.
    struct Backfill
    {
        std::vector<Retained> levels; // from the heel up; none where the back has no height
    };
    // `own`: the wall's own soils (bodySoils), read once for the whole check; a plane through
    // the fill (`input.planeThroughFill`) takes none: the soil it cuts pushes it.
    Backfill backfill(const WallShape& wall, const WallInput& input,
                      const std::vector<int>& own) const;
    // How far back the wall reaches: the top of the chord the thrust acts on, its back line's
    // corners and the furthest corner of its courses or of its blocks' fills.
    static double rearOf(const WallShape& wall);
    // `behindBack`: the retained ground at each level of that back (backfill).
    Thrust thrust(const WallShape& wall, const WallInput& input, const Backfill& behindBack) const;
    // True where the chord the thrust acts on leans over the backfill further than the slip
    // plane of the retained soil's Rankine zone rising from the heel: no Coulomb wedge can
    // slide along it, and the soil on the steps stands in front of that plane. The retained
    // soil is that of the level of `behind` at mid-height, the thrust's there.
    bool flatterThanSlip(const WallShape& wall, const Backfill& behind,
                         const WallInput& input) const;
    double coefficient(const DeckSoil& soil, double delta, double theta, double beta) const;
    // The back line of the blocks of `fills` from the heel up to the level `top` (below the
    // ground where it stands above): see blockBack.
    std::vector<Point> backOutline(const WallShape& block, const std::vector<int>& fills,
                                   const Point& corner, double top) const;
    // Level of the wall's top: the top of the back, or the corner below the stub the back
    // line rises by to the ground above it.
    double wallTop(const WallShape& wall) const;
    // Level of the top of the wall's own soils (below the ground where soil lies on it).
    double bodyTop(const WallShape& wall, const std::vector<int>& own) const;
    // The end, furthest back (the highest of those), of a boundary of the section with one of
    // `fills` below it, between the abscissas x0 and x1 and above the level `above`; false
    // where there is none. `top`, where given, takes the level of the highest such end
    // between x0 and x1, at any level (NaN for none). `profileOnly`: the profile's boundaries
    // only.
    bool fillEnds(const std::vector<int>& fills, double x0, double x1, double above,
                  bool profileOnly, Point& corner, double* top = nullptr) const;
    // The soil under the ground just behind `corner`, a point of the ground profile: that of
    // the profile's piece running on from it toward the back (past an upright piece there,
    // the ground behind a face), 0 for none.
    int groundBehind(const Point& corner) const;
    // The pieces of the ground profile that stand above `level` somewhere between the
    // abscissas from and to, in the order they first do so going back from `from`.
    std::vector<const GroundPiece*> groundRising(double from, double to, double level) const;
    // True where the piece of the ground profile running back from the abscissa of `p`
    // stands above `p` or rises from it.
    bool groundAbove(const Point& p) const;
    // The soil at a point, 0 for none.
    int soilAt(double x, double y) const;
    // The soil of the lowest course or block: just above the middle of the base. 0 for none.
    int lowestFill(const WallShape& wall) const;
    // Slope (degrees) of the chord from the top of the face to the ground twice the wall's
    // height behind the face.
    double equivalentSlope(const WallShape& wall) const;
    Uplift uplift(const WallShape& wall) const;
    // Water standing against the face (free water in front of it, or the pore water of the
    // ground in front) presses on it as the water behind presses on the back: normal to the
    // face, toward the back and down on a face leaning back. Added to `up` as loads from
    // outside the wall (its horizontal part toward the toe taken off, its moment about the
    // toe added to the stabilising side), on each of `faces`: as the wall's water was read
    // (WallShape::water) where it was, else afresh.
    void faceWater(const WallShape& wall, const std::vector<std::pair<Point, Point>>& faces,
                   Uplift& up) const;
    // The wall's faces from the toe up, each from its foot to its head: the courses' faces,
    // the faces of its blocks (WallShape::blockFaces) in front of the back, or the toe's
    // vertical up to the ground behind it. `anyBack`: the blocks' faces whatever back the
    // wall is pushed on (the faces the wall's water is read on once for every plane).
    std::vector<std::pair<Point, Point>> faces(const WallShape& wall,
                                               const std::vector<std::vector<Point>>& courses,
                                               bool anyBack = false) const;
    // The face rising from the toe, on up to the first step: the ground in front of it (a
    // buried toe) is no top of the wall.
    static std::vector<std::pair<Point, Point>>
    toeFace(const WallShape& wall, const std::vector<std::pair<Point, Point>>& faces);
    // The retained soil on a block wall's steps in front of `outline` (the back line, or the
    // chord from the heel to the top of the back), below `capped`: WallBody::onSteps with the
    // layers of its own soils above the base the runs of its body.
    BodyWeight onSteps(const WallShape& wall, const std::vector<int>& own,
                       const std::vector<Point>& outline, double capped) const;
    // The water against the face from foot to head, its moment about `about`.
    WallWater::Face faceForce(const Point& foot, const Point& head, const Point& about) const;
    double surcharge(double x0, double width) const;
    // The vertical surcharge on the wall's top, between `front` and `back` (the top of the
    // chord the thrust acts on, behind which the thrust takes it): its resultant and where
    // it acts, per metre run.
    BodyWeight loadOnTop(double front, double back) const;
    double backfillSlope(const Point& top, double height) const;
    // The forces on the base from the body's weight, the thrust, the uplift and the free
    // water standing on the wall (a load: no inertia, no kv).
    void forces(const WallShape& wall, const BodyWeight& body, const Thrust& t, const Uplift& up,
                const BodyWeight& water, WallResult& r) const;
    void base(const WallShape& wall, const WallInput& input, WallResult& r) const;
    void bearing(const WallShape& wall, const WallInput& input, WallResult& r) const;

    const Section& m_Section;
    const Deck& m_Deck;
    const std::vector<GroundPiece> m_Ground; // the profile, as the deck lists it
    // The deck's loads, read once for the wall and every plane checked: on the top (loadOnTop)
    // and behind the back (surcharge).
    const std::vector<LoadPiece> m_Loads;
};

} // namespace solver

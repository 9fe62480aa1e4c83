#pragma once

class OGabionWall;
class WSegList;

// Carves a gabion wall into the section's arrangement (fixed point, 1e-4 m):
// excavation, foundation lines where the wall stands in the air, each course's
// base, back, face and top with the soils below them, removal of what lies
// inside the courses, the backfill ground behind the top course and the cover.
// The corners of the courses must be computed. A wall without courses only gets
// its excavation.
class GabionOutline
{
public:
    static void Build(WSegList& section, const OGabionWall& wall);
};

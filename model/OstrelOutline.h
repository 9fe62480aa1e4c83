#pragma once

class OOstrel;
class WSegList;

// Carves an Ostrel wall of one to three blocks into the section's arrangement
// (fixed point, 1e-4 m): base and steps, back faces, face and top with the
// soils below them, removal of what lies inside the wall, the backfill ground
// behind it and the cover (of backfill soil, relative to the top of the face).
// The eight corners must be derived. A block count outside 1 to 3 draws the
// main block only and removes nothing inside.
class OstrelOutline
{
public:
    static void Build(WSegList& section, const OOstrel& wall);
};

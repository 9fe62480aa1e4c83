#pragma once

class DeckContext;

// The thrust sub-deck of the wall checks (kinds 1 and 7 without a given bearing
// pressure): the section cut along a boundary that runs above the ground to the
// left of the wall, down to the wall's entry level, across to its exit level and
// on to the right; the ground above the boundary is removed. Written as its own
// "PROFIL", "SOIL", "WATER", "LIMITS" and "END" inside the options section. The
// document's segments are not changed.
class DeckThrustArea
{
public:
    static void Write(DeckContext& deck, bool includeWater);
};

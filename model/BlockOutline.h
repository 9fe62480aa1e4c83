#pragma once

class OBlock;
class WSegList;

// Carves a block wall into the section's arrangement (fixed point, 1e-4 m):
// excavation with its closing line, foundation lines where the wall stands in
// the air, base, back, face and top (split at the cage of width FlapJ when the
// wall is caged), removal of what lies inside the wall, the backfill ground,
// the internal cage lines and the cover. A wall of side 0 is symmetric: it has
// no backfill and its cover is closed onto the top of its back. The corners
// must be computed.
class BlockOutline
{
public:
    static void Build(WSegList& section, const OBlock& wall);
};

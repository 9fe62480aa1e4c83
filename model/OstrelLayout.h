#pragma once

#include "platform/Result.h"

class OOstrel;

// Layout and layers of an Ostrel wall from its heights (m) and the values of
// its facing row (FacingPitch, FacingPNeight, FacingDeight, FacingDeightEven,
// FacingBeight, FacingOffset, m).
class OstrelLayout
{
public:
    // At most this many layers are laid in one wall.
    static constexpr int kMaxLayers = 1000;

    // Sets PanelHeight, RealCopingHeight, TopZoneCase, TopZone and TotalLayers
    // from WallHeight and CopingHeight: whole panel modules (twice the facing
    // pitch) below the coping, a top zone of the facing heights above them.
    // Gives the top-zone case, 1 to 3. A facing row that is missing (a pitch or
    // a height Deight of 0 or below), values that are not numbers or a wall
    // needing more than kMaxLayers layers give an error and change nothing.
    static Result<int> ComputeLayout(OOstrel& wall);

    // Deletes the layers and lays TotalLayers anew from the foot of the face
    // (CornersA[0]) plus the facing offset, one pitch apart, the last
    // TopZoneCase of them in the top zone; each takes the layer length of its
    // block, counted from the bottom. Then the highest layer may be moved to
    // FirstLevelDepth below the top (ResultFlag), and one more layer laid
    // ExtraValue below the top. Gives the number of layers. A layout that was
    // never computed (a top-zone case outside 0 to 3), fewer layers than the
    // top zone holds or a count above kMaxLayers is an error and leaves the wall without layers.
    static Result<int> GenerateLayers(OOstrel& wall);
};

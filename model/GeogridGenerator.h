#pragma once

#include "platform/Result.h"

#include <memory>

class OBlock;
class OGeoGriglia;

// The reinforcement layers of a block wall, generated from its definitions
// (fixed point, 1e-4 m; definition lengths in metres). Each definition lays
// layers from its offset above the foot of the face, spaced by its pitch, up
// to one pitch of the first definition below the top of the back; the first
// definition wraps the facing, later ones are strips or wraps of their own
// flap. A symmetric wall whose reinforcement is no longer than half its width
// gets a pair of layers per level, one from each face.
class GeogridGenerator
{
public:
    // At most this many layers are made for one wall.
    static constexpr int kMaxLayers = 2000;

    // Deletes the wall's layers and generates them anew; gives their number.
    // A wall without definitions or of height 0 gets none. A pitch below 0 (or
    // not a number), or more than kMaxLayers layers, is an error and leaves
    // the wall without layers. A pitch of 0 makes one layer.
    static Result<int> Generate(OBlock& wall);

    // Adds one layer. A facing wrap is appended as it is. A layer within 1 cm
    // of level and 1 mm of face abscissa of a strip already there replaces it
    // when longer and is dropped otherwise; next to a facing wrap both are
    // marked doubled and the new one is appended.
    static void Add(OBlock& wall, std::unique_ptr<OGeoGriglia> layer);
};

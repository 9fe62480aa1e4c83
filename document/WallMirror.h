#pragma once

class OBlock;
class OOstrel;

// Turning the walls without a mirror operation of their own about x = 0. Two
// calls give back the wall.

// A wall with a side (-1 or 1): corner x negated, side negated. A symmetric wall
// (side 0): the corners exchange roles (c1.x = -c2.x, c2.x = -c1.x, c3.x =
// -c4.x, c4.x = -c3.x), SymmetricMirrored toggles and the excavation points are
// mirrored. The origin stays.
void MirrorBlockWall(OBlock& wall);

// Nothing for side 0; otherwise the x of the eight corners negated and the side
// negated. The abscissa stays.
void MirrorOstrelWall(OOstrel& wall);

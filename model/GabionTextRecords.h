#pragma once

#include "model/TextRecords.h"

class OGabion;
class OGabionWall;
class TagReader;
class TagWriter;

// Text records of gabion walls and their courses.

// Header "@Wall\t<name>", origin (m), tilt when not 0 (degrees), the mirrored
// flag, the friction reductions that are not 0, the soils that are set (by
// name), diaphragms, net and wire, the four bearing-capacity inputs, one
// course sub-record per course (bottom first), then the cover and excavation
// points (fixed point in metres). Course corners are not written: the caller
// derives them after reading (OGabionWall::ComputeCorners). Reading a friction
// reduction also switches it on; reading a course appends a new one.
void WriteText(TagWriter& out, const OGabionWall& wall);
void ReadText(TagReader& in, OGabionWall& wall, const SoilByName& soilByName);

// "\t@Gabion" and the course's width, height and backing (m). The reader
// starts on the "@Gabion" record.
void WriteText(TagWriter& out, const OGabion& course);
void ReadText(TagReader& in, OGabion& course);

#pragma once

#include "model/TextRecords.h"

#include <functional>

class OOstrel;
class TagReader;
class TagWriter;

// Text record of an Ostrel wall.

// Loads the facing data of a wall from the standards row of its
// FacingStandard id (the document passes OOstrel::LoadFacingValues on the
// standards database); the reader calls it after reading that id.
using FacingLoader = std::function<void(OOstrel& wall)>;

// Header "@Ostrel\t<name>", then every field line in the fixed order: load
// label, position (m), standards and products (the second and third product
// only when the wall uses that many), slopes and toe, load, heights (m),
// blocks and layers (blocks 2 and 3 only when present), the three soils by
// name with their values (a soil that is not set is left out: the reader then
// keeps the link it has), seismic values, cover points (fixed point in m).
void WriteText(TagWriter& out, const OOstrel& wall);
// Reads an Ostrel record; `loadFacing` (may be empty) runs after a facing
// standard id was read.
void ReadText(TagReader& in, OOstrel& wall, const SoilByName& soilByName,
              const FacingLoader& loadFacing = {});

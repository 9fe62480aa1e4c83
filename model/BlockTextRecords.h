#pragma once

#include "model/TextRecords.h"

class OBlock;
class ORinfo;
class TagReader;
class TagWriter;

// Text records of block walls and their reinforcement definitions.

// Header "@Block\t<name>"; the backing and the name of the wall below for a
// block that stands on another, its origin (m) otherwise; width and height
// (m); the face slope (degrees) when not 0 and the product type is not 2; the
// segmental, side and soil-class flags; the soils that are set (by name; the
// cage-fill soil only for product types below 3); the four bearing-capacity
// inputs; one sub-record per reinforcement definition; the cover and
// excavation points (fixed point in metres). Reading a "Producer" line appends
// a new definition and reads it.
void WriteText(TagWriter& out, const OBlock& block);
void ReadText(TagReader& in, OBlock& block, const SoilByName& soilByName);

// A definition: producer, family, model, catalogue id and length always; pitch
// and offset (when above 0) for every definition but the first, and for the
// first when the block's product type is above 2, which also writes its flap.
// `index` is the definition's place in its block (0 = first).
void WriteText(TagWriter& out, const ORinfo& rinfo, int index, qint32 productType);
// Reads the definition's fields after its "Producer" record, which the caller
// has already taken as the producer. A pitch goes into both pitch fields.
void ReadText(TagReader& in, ORinfo& rinfo);

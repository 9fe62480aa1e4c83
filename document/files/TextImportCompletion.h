#pragma once

#include "document/files/TextImportReport.h"

#include <QtGlobal>

#include <unordered_map>

class CTolvenhartDoc;
class OBlock;
class OOstrel;
class ProductCatalogue;

// What runs after the objects of a project text were read: strata without soil
// removed, gabion and Ostrel corners derived, Ostrel layers generated, block
// walls completed from the catalogue (or removed), stacked walls whose stack is
// not grounded removed. Every object removed is named in the report.
namespace TextImportCompletion {

// The line where the record of each object the text gave begins, by the
// object; an object the document held before and the text left alone has none.
using RecordLines = std::unordered_map<const void*, qint64>;

// A stacked wall removed is named with the line of its record (`lines`).
void Complete(CTolvenhartDoc& doc, TextImportReport& report, const RecordLines& lines);

// The eight corners of an Ostrel wall from its position, height, blocks and
// layer lengths (fixed point).
void DeriveOstrelCorners(OOstrel& wall);

// The four corners of a block wall standing on the ground, from its origin,
// sizes, slope and side (fixed point).
void DeriveBlockCorners(OBlock& wall);

// Matches the wall's definitions with the catalogue and takes their values.
// False when the first definition's product is unknown (the wall is unusable);
// later unknown or facing products are removed and named in `report`.
bool MatchProducts(OBlock& wall, const ProductCatalogue* products, TextImportReport& report);

} // namespace TextImportCompletion

#pragma once

#include "document/files/TextImportReport.h"

class CTolvenhartDoc;
class OBlock;
class OOstrel;
class ProductCatalogue;

// What runs after the objects of a project text were read: strata without soil
// removed, gabion and Ostrel corners derived, Ostrel layers generated, block
// walls completed from the catalogue (or removed), stacked walls whose stack is
// not grounded removed. Every object removed is named in the report.
namespace TextImportCompletion {

void Complete(CTolvenhartDoc& doc, TextImportReport& report);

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

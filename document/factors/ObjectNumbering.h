#pragma once

class CTolvenhartDoc;

// Gives the objects of a project the numbers the archive and the solver deck
// refer to them by: water lines 1, 2, ... and soils 2, 3, ... in list order (1 is
// the bedrock soil); the soil numbers of strata and walls from the soils they
// point to (0 for none); the segment numbers of the block and Ostrel layers and
// of the forces and ties. Segment numbers are 1-based, 0 when no segment fits.
void NumberObjects(CTolvenhartDoc& doc);

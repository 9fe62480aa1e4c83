#pragma once

#include "model/TextRecords.h"

class OSoil;
class OStrata;
class OWater;
class TagReader;
class TagWriter;

// Text records of soils, strata and water lines. A writer appends the whole
// record, header line ("@Soil\t<name>") included. A reader starts with the
// reader on the header record (the caller has found or created the object by
// the header's name) and returns on the first record that is not the
// object's own, unconsumed. Fields the record does not give keep their values.
// Lengths in m, stresses in kPa, unit weights in kN/m3, angles in degrees;
// point coordinates are fixed point written in metres.

// Colour, legend, strength and unit weights, class ids when any is set, and the
// parameters of the deformation model that are not 0 (elastic for model 4,
// consolidation otherwise). Reading an elastic line sets model 4, reading a
// consolidation line model 3.
void WriteText(TagWriter& out, const OSoil& soil);
void ReadText(TagReader& in, OSoil& soil);

// Legend, bedrock flag or soil name, vertices. A stratum that is neither
// bedrock nor has a soil is written without a soil line. Vertices whose x does
// not increase are dropped on reading.
void WriteText(TagWriter& out, const OStrata& stratum);
void ReadText(TagReader& in, OStrata& stratum, const SoilByName& soilByName);

// Colour, legend, vertices (x, y, pressure head z and the second ordinate w
// when present). Vertices whose x does not increase are dropped on reading.
void WriteText(TagWriter& out, const OWater& water);
void ReadText(TagReader& in, OWater& water);

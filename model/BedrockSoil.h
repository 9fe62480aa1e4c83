#pragma once

#include "model/OSoil.h"

// The soil below bedrock strata and soil number 1 of the solver input: one for
// the whole program, given its values by the application object at start.
extern OSoil g_BedrockSoil;

// The bedrock soil's values: number 1, no friction, cohesion 5 kPa, unit weights
// 18 kN/m3, grey, elastic model with modulus 20000000 kPa and Poisson 0.3,
// Skempton 1; every other number 0, no class ids, no link, no name or legend.
void SetBedrockSoilDefaults(OSoil& soil);

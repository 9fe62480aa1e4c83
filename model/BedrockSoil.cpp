/*
 * Defines the one bedrock soil object and the function that fills a soil with the bedrock values;
 * the values are set field by field, not copied from another soil.
 */
#include "model/BedrockSoil.h"

#include "model/ModelRgb.h"

OSoil g_BedrockSoil;

// Assigns every field it touches, so a soil reused for bedrock keeps none of its earlier link,
// name, legend or class ids.
void SetBedrockSoilDefaults(OSoil& soil)
{
    soil.Link = nullptr;
    soil.Name.clear();
    soil.Legend.clear();
    soil.Number = 1;
    soil.Friction = 0.0f;
    soil.Cohesion = 5.0f;
    soil.Ru = 0.0f;
    soil.DryUnitWeight = 18.0f;
    soil.WetUnitWeight = 18.0f;
    soil.Colour = ModelRgb(128, 128, 128);
    soil.Model = 4;
    soil.NormallyConsolidated = 1;
    soil.ElasticModulus = 20000000.0f;
    soil.Poisson = 0.3f;
    soil.Skempton = 1.0f;
    soil.Recompression = 0.0f;
    soil.Compression = 0.0f;
    soil.Preconsolidation = 0.0f;
    soil.Alpha = 0.0f;
    soil.Preconsolidation2 = 0.0f;
    soil.UnitWeightClass = 0;
    soil.FrictionClass = 0;
    soil.CohesionClass = 0;
    soil.UndrainedClass = 0;
}

#pragma once

#include <functional>

class CTolvenhartDoc;
class DeckContext;
class OBlock;
class OGeoGriglia;
class OOstrel;
class OOstrelLayer;
class WSegList;

// The data sections of the solver deck: the section's segments, soils, water,
// surcharges, forces and ties, earthquake, bedrock limits and reinforcement
// layers. Each writer appends its lines to the context; a section without
// content writes nothing at all (no empty header). The numbers of the objects
// must have been given before (DeckNumbering).
class DeckDataSections
{
public:
    // "PROFIL": the segments of `segments`, profile first (its profile is
    // recomputed), the profile written as a continuous chain.
    static void WriteProfil(DeckContext& deck, WSegList& segments);
    // "SOIL": the bedrock soil, the project soils with their factors, the water
    // pseudo-soil last.
    static void WriteSoil(DeckContext& deck);
    // "WATER", only with `includeWater` and at least one water line.
    static void WriteWater(DeckContext& deck, bool includeWater);
    // "LOADS" in ascending order of each surcharge's smaller abscissa; load code
    // 2 with the wall flag, else 1.
    static void WriteLoads(DeckContext& deck, int wallFlag);
    // "TIES": every force and tie of the force list.
    static void WriteTies(DeckContext& deck, int wallFlag);
    static void WriteEquake(DeckContext& deck);
    // "LIMITS" from the segments of the bedrock strata.
    static void WriteLimits(DeckContext& deck);
    // "RINFO": the generated layers of the block walls, then the layers of the
    // Ostrel walls. `refreshFactors`, when given, refreshes the layers' safety
    // factors first.
    static void WriteRinfo(DeckContext& deck,
                           const std::function<void(CTolvenhartDoc&)>& refreshFactors);

private:
    static void WriteSoilLines(DeckContext& deck);
    static void WriteBlockLayer(DeckContext& deck, const OBlock& block, const OGeoGriglia& layer);
    static void WriteOstrelLayer(DeckContext& deck, const OOstrel& wall, const OOstrelLayer& layer);
};

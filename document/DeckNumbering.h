#pragma once

class CTolvenhartDoc;

// Numbers of the model objects as the solver deck uses them: water lines 1, 2,
// ...; soils 2, 3, ... (1 is the bedrock soil); the soil numbers of strata and
// walls from the soils they name (0 for none); the profile segment of every
// force and the anchoring segment of every reinforcement layer. Must run after
// the last change of the segments (after a mirror).
class DeckNumbering
{
public:
    static void Number(CTolvenhartDoc& doc);

private:
    static void NumberWallSoils(CTolvenhartDoc& doc);
    static void NumberLayers(CTolvenhartDoc& doc);
};

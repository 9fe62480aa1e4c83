#pragma once

#include "Deck.h"
#include "LimitEquilibrium.h"
#include "Section.h"
#include "SliceBuilder.h"
#include "SurfaceActions.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace solver {

// Result of one trial surface as the records print it: type 0 one safety factor, type 2 one
// (displacement, safety factor) pair, type 1 three pairs for positions 3, 0 and 1.
struct SurfaceResult
{
    bool valid = false;
    int type = 0;
    double values[3] = {};
    double factors[3] = {};
    double ranking() const { return factors[0]; }
    std::vector<LayerCapacity> layers;
    double displacement = -1.0; // displacement the layer loads are quoted at (-1: full)
    double required = 0.0;      // incremental method: displacement reaching the target

    // Back to a fresh result, the list of layers keeping its storage. Field by field: a
    // fresh one assigned whole is zeroed by a string instruction, slow to start for so few
    // bytes.
    void reset()
    {
        valid = false;
        type = 0;
        std::fill(std::begin(values), std::end(values), 0.0);
        std::fill(std::begin(factors), std::end(factors), 0.0);
        layers.clear();
        displacement = -1.0;
        required = 0.0;
    }
};

// Safety factor of a surface: circles by simplified Bishop, polylines by Janbu's corrected
// method; the reinforcement is mobilised as the deck's displacement method says.
class SurfaceEvaluator
{
public:
    SurfaceEvaluator(const Section& section, const Deck& deck, int divisions);

    bool evaluate(const SlipSurface& surface, SurfaceResult& result);
    // Safety factor alone (the search ranks by it).
    double factor(const SlipSurface& surface);

private:
    double solve(const SlipSurface& surface, int direction, double displacement);
    void incremental(const SlipSurface& surface, int direction, SurfaceResult& result);

    const Section& m_Section;
    SliceBuilder m_Builder;
    SurfaceActions m_Actions;
    int m_Divisions;
    int m_Code;
    double m_Fixed;
    double m_Target;
    bool m_Acting; // the deck has ties, line loads or layers (SurfaceActions::acts)
    Actions m_Work;
    std::vector<Slice> m_Slices; // the first m_SliceCount are the surface's
    std::size_t m_SliceCount = 0;
    BishopPass m_Bishop; // a circle's terms, gathered while its slices are made
    std::vector<LayerCapacity> m_Layers;
    SurfaceResult m_Result; // the result factor() asks for
};

} // namespace solver

#pragma once

#include "Deck.h"
#include "LimitEquilibrium.h"
#include "Section.h"
#include "Slice.h"
#include "SlipSurface.h"

#include <vector>

namespace solver {

// Cuts the mass above a slip surface into vertical slices: weights from the soil columns,
// strength from the soil at each base, pore pressure from Ru or from the water lines, and
// the surcharges that fall on each slice.
class SliceBuilder
{
public:
    SliceBuilder(const Section& section, const std::vector<Surcharge>& loads);

    // Fills slices; false when the surface leaves the section, passes below a limit line or
    // below the bottom of the section, or carries no weight.
    bool build(const SlipSurface& surface, int divisions, std::vector<Slice>& slices);
    // The same into the first `count` slices of storage, which keeps its length (it only
    // grows): a surface of more slices than the one before finds them there. With a pass
    // (begun), each slice made is added to it in order instead, and none is kept (count 0).
    bool build(const SlipSurface& surface, int divisions, std::vector<Slice>& storage,
               std::size_t& count, BishopPass* pass = nullptr);
    // Whether the slices' centroids are wanted (they are unless told otherwise); without them
    // each slice's centroidY is 0.
    void wantCentroids(bool wanted) { m_Centroids = wanted; }

private:
    void boundaries(const SlipSurface& surface, int divisions);
    // part: the width of the arc's equal parts.
    void mergeIntoArc(const SlipSurface& surface, double part);
    // Rising: the edges are numbers in increasing order, within the extent of a section
    // without gaps, so the walk never looks back.
    template <bool Pass>
    bool cut(std::vector<Slice>& slices, std::size_t& count, BishopPass* pass);
    // Bare: the section has no limit lines and there are no surcharges.
    template <bool Centroid, bool Rising, bool Pass, bool Bare>
    bool cutSlices(std::vector<Slice>& slices, std::size_t& count, BishopPass* pass);
    // What the slicing of a surface asks of the section and the loads again and again.
    struct Frame
    {
        double bottom;
        bool limits; // the section has limit lines
        bool wet;    // the section has water
        bool loads;  // there are surcharges
        bool plain;  // Section::plainWater()
        double waterWeight;
    };
    // Writes every field of a slice it makes (1); 0 for no slice, -1 when the surface fails.
    // With Cosine, cosA is Bishop's cos a of its base (BishopPass::cosine).
    template <bool Centroid, bool Rising, bool Cosine, bool Bare>
    int makeSlice(Section::Walk& walk, const Frame& frame, double xl, double yl, double xr,
                  double yr, Slice& slice, double& cosA);
    // The loads on the slice from xl to xr added to its vertical and horizontal loads.
    void addSurcharges(double xl, double xr, double& loadDown, double& loadX) const;
    // The same for free water of the given depth above the ground at the middle.
    void addFreeWater(Section::Walk& walk, double xl, double xr, double depth, double& loadDown,
                      double& loadX);

    const Section& m_Section;
    const std::vector<Surcharge>& m_Loads;
    // Slice edges of the surface being built, with its levels: the first m_EdgeCount (the
    // storage only grows, so that it is not filled with zeros again for every surface).
    std::vector<Point> m_Edges;
    std::size_t m_EdgeCount = 0;
    // The edges besides the equal ones, sorted: the first m_ExtraCount; room for all of a
    // circle's at least (m_CircleRoom).
    std::vector<double> m_Extra;
    std::size_t m_ExtraCount = 0;
    std::size_t m_CircleRoom = 0;
    std::vector<double> m_Xs;    // the edges while they are merged
    std::vector<double> m_Merged;
    bool m_Centroids = true;
    bool m_Rising = false; // the edges of the surface being built may be walked rising
};

} // namespace solver

#pragma once

#include "model/OCurva.h"
#include "model/OSearch.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

// A small analysis with results for the list tests: four surfaces, 1.2 (the
// minimum, id 1), 1.3, one without points at 0.9 and one not computed (612);
// the view draws the surfaces up to 1.2 x 1.1.
namespace resultsamples {

inline qint32 Fx(double metres)
{
    return qint32(std::lround(metres * 10000.0));
}

inline std::unique_ptr<OCurva> Surface(qint32 id, float fs,
                                       std::vector<std::pair<double, double>> points,
                                       qint32 type = OCurva::TypeSingle)
{
    auto c = std::make_unique<OCurva>();
    c->Id = id;
    c->Type = type;
    c->Fs[type == OCurva::TypePairs ? 3 : 0] = fs;
    for (const auto& [x, y] : points)
        c->Points.push_back(std::make_unique<OPoint>(Fx(x), Fx(y)));
    c->FitCircle();
    return c;
}

inline void FourSurfaces(OSearch& s)
{
    s.Version = OSearch::VersionWithResults;
    s.HasResults = 1;
    s.Curves.push_back(Surface(1, 1.2f, {{0, 0}, {2.5, -1.25}, {5, 0}}));
    s.Curves.push_back(Surface(2, 1.3f, {{1, 0}, {3, -2}, {6, 0.5}}));
    s.Curves.push_back(Surface(3, 0.9f, {}));
    s.Curves.push_back(Surface(4, 612.0f, {{0, 0}, {4, -1}, {8, 0}}));
    s.MinFs = 1.2f;
    s.MinFsCurveId = 1;
    s.DrawFsFactor = 1.1f;
}

} // namespace resultsamples

#include "document/deck/DeckDataSections.h"

#include "document/CTolvenhartDoc.h"
#include "document/deck/DeckContext.h"
#include "model/OGeoGriglia.h"
#include "model/OOstrelLayer.h"
#include "model/ORinfo.h"
#include "model/Units.h"

#include <algorithm>
#include <cmath>

namespace {

// Degree-to-radian factor of the reinforcement lines.
constexpr double kRadiansPerDegree = 3.141592654 / 180.0;

const char* const kRinfoLine = "%d %.4f %.4f %.2f %.4f %.1f %.4f %.4f %.4f %.6f %.4f %d %.4f %.d "
                               "%.4f %.4f %d %.4f %.1f\r\n";

qint32 SmallerX(const OPressure& pressure)
{
    return std::min(pressure.FromX, pressure.ToX);
}

bool IsBedrock(const OStrata& stratum)
{
    return stratum.BedRock == 1;
}

int BedrockSegmentCount(const CTolvenhartDoc& doc)
{
    int count = 0;
    for (const auto& stratum : doc.m_Strata) {
        if (IsBedrock(*stratum) && stratum->Points.size() > 1)
            count += static_cast<int>(stratum->Points.size()) - 1;
    }
    return count;
}

int RinfoLayerCount(const CTolvenhartDoc& doc)
{
    size_t count = 0;
    for (const auto& block : doc.m_BlockWalls)
        count += block->Geogrids.size();
    for (const auto& wall : doc.m_OstrelWalls)
        count += wall->Layers.size();
    return static_cast<int>(std::min<size_t>(count, 2147483647u));
}

// The wall's product strength (G2, G3, G4) for a layer's product number.
float OstrelProductStrength(const OOstrel& wall, qint32 productNumber)
{
    const auto& g = wall.ExchangeValues.G;
    if (productNumber <= 1)
        return g[1];
    return productNumber == 2 ? g[2] : g[3];
}

} // namespace

void DeckDataSections::WriteProfil(DeckContext& deck, WSegList& segments)
{
    const int profileCount = segments.ComputeProfile();
    deck.Text("PROFIL\r\n\r\n");
    deck.Line("%d %d\r\n", segments.Count(), profileCount);
    int index = 0;
    const WSegment* previous = nullptr;
    for (const auto& segment : segments) {
        // The profile is a chain: each profile segment after the first starts
        // where the one before it ended.
        const bool chained = previous && index < profileCount;
        const qint32 x1 = chained ? previous->X2 : segment->X1;
        const qint32 y1 = chained ? previous->Y2 : segment->Y1;
        const OSoil* soil = segment->Soil.get();
        deck.Line("%.4f %.4f %.4f %.4f %d\r\n", deck.RelX(x1), deck.RelY(y1),
                  deck.RelX(segment->X2), deck.RelY(segment->Y2), soil ? soil->Number : 0);
        previous = segment.get();
        ++index;
    }
}

void DeckDataSections::WriteSoil(DeckContext& deck)
{
    const CTolvenhartDoc& doc = deck.Doc;
    deck.Text("SOIL\r\n");
    deck.Line("%d\r\n", static_cast<int>(doc.m_Soils.size()) + 2);
    if (const OSoil* rock = doc.BedrockSoil()) {
        deck.Line("%.4f %.4f %.4f %.4f 0.0 0.0 0 %d 1 %.4f %.4f 0.0 0.0 0.0 0.0\r\n",
                  rock->DryUnitWeight, rock->WetUnitWeight, rock->Cohesion, rock->Friction,
                  rock->Model, rock->ElasticModulus, rock->Poisson);
    } else {
        deck.Text("0.0000 0.0000 0.0000 0.0000 0.0 0.0 0 4 1 0.0000 0.0000 0.0 0.0 0.0 0.0\r\n");
    }
    WriteSoilLines(deck);
    deck.Line("%.4f %.4f %.4f %.4f 0.0 0.0 0 4 1 %.4f %.4f 0.0 0.0 0.0 0.0\r\n", 0.00001, 9.81001,
              0.0, 0.0, 0.0, 0.0);
}

void DeckDataSections::WriteSoilLines(DeckContext& deck)
{
    // Factors only with a design standard; Factor() gives 1.0 otherwise.
    for (const auto& soil : deck.Doc.m_Soils) {
        const float fw = deck.Factor(soil->UnitWeightClass);
        const float ft = deck.Factor(soil->FrictionClass);
        const float fc = deck.Factor(soil->CohesionClass);
        const float fu = deck.Factor(soil->UndrainedClass);
        const bool drained = soil->Friction != 0.0f;
        const double friction = drained ? DeckContext::FactoredAngle(soil->Friction, ft) : 0.0;
        const float cohesion = DeckContext::Over(soil->Cohesion, drained ? fc : fu);
        const float dry = DeckContext::Times(soil->DryUnitWeight, fw);
        const float wet = DeckContext::Times(soil->WetUnitWeight, fw);
        if (soil->Model == 3) {
            deck.Line("%.4f %.4f %.4f %.4f %.2f 0.0 0 %d %d %.4f %.4f %.4f %.4f %.4f %.4f\r\n", dry,
                      wet, cohesion, friction, soil->Ru, soil->Model, soil->NormallyConsolidated,
                      soil->Recompression, soil->Compression, soil->Preconsolidation,
                      soil->Skempton, soil->Alpha, soil->Preconsolidation2);
        } else {
            deck.Line("%.4f %.4f %.4f %.4f %.2f 0.0 0 %d 1 %.4f %.4f 0.0 0.0 0.0 0.0\r\n", dry, wet,
                      cohesion, friction, soil->Ru, soil->Model, soil->ElasticModulus,
                      soil->Poisson);
        }
    }
}

void DeckDataSections::WriteWater(DeckContext& deck, bool includeWater)
{
    const CTolvenhartDoc& doc = deck.Doc;
    if (!includeWater || doc.m_WaterLines.empty())
        return;
    deck.Text("WATER\r\n");
    deck.Line("%d %.4f 2\r\n", static_cast<int>(doc.m_WaterLines.size()), g_WaterUnitWeight);
    for (const auto& water : doc.m_WaterLines) {
        deck.Line("%d\r\n", static_cast<int>(water->Points.size()));
        for (const auto& point : water->Points) {
            const double w = point->W == kAbsentFixed ? 0.0 : deck.RelY(point->W);
            const double head = FixedToLength(point->Z, kUnitsSI) * g_WaterUnitWeight;
            deck.Line("%.4f %.4f %.4f %.4f\r\n", deck.RelX(point->X), deck.RelY(point->Y), w, head);
        }
    }
}

void DeckDataSections::WriteLoads(DeckContext& deck, int wallFlag)
{
    const CTolvenhartDoc& doc = deck.Doc;
    if (doc.m_Pressures.empty())
        return;
    // A stable order by the smaller abscissa; the document's list keeps its own.
    std::vector<const OPressure*> sorted;
    for (const auto& pressure : doc.m_Pressures)
        sorted.push_back(pressure.get());
    std::stable_sort(sorted.begin(), sorted.end(), [](const OPressure* a, const OPressure* b) {
        return SmallerX(*a) < SmallerX(*b);
    });
    deck.Text("LOADS\r\n");
    deck.Line("%d \r\n", static_cast<int>(sorted.size()));
    const int code = wallFlag == 1 ? 2 : 1;
    for (const OPressure* pressure : sorted) {
        const qint32 from = SmallerX(*pressure);
        const qint32 to = std::max(pressure->FromX, pressure->ToX);
        const float intensity =
            DeckContext::Times(pressure->Intensity, deck.Factor(pressure->Class));
        deck.Line("%.4f %.4f %.4f %.2f %d\r\n", deck.RelX(from), deck.RelX(to), intensity,
                  DeckContext::NormalisedAngle(pressure->Slope), code);
    }
}

void DeckDataSections::WriteTies(DeckContext& deck, int wallFlag)
{
    const CTolvenhartDoc& doc = deck.Doc;
    if (doc.m_Forces.empty())
        return;
    deck.Text("TIES\r\n");
    deck.Line("%d \r\n", static_cast<int>(doc.m_Forces.size()));
    for (const auto& force : doc.m_Forces) {
        const double head = force->GivenHead == 1 ? deck.RelY(force->HeadY) : 0.0;
        const float intensity = DeckContext::Times(force->Intensity, deck.Factor(force->Class));
        const int code = wallFlag == 0 && force->GivenHead == 0 ? force->Type + 4 : force->Type;
        deck.Line("%d %.4f %.4f %.4f %.4f %.2f %.4f %d\r\n", force->SegmentNumber,
                  deck.RelX(force->X), head, intensity, force->Pitch,
                  90.0f - DeckContext::NormalisedAngle(force->Slope), force->Length, code);
    }
}

void DeckDataSections::WriteEquake(DeckContext& deck)
{
    const CTolvenhartDoc& doc = deck.Doc;
    if (doc.m_fSeismicKh == 0.0f && doc.m_fSeismicKv == 0.0f && doc.m_fSeismicThird == 0.0f)
        return;
    const float f = deck.Factor(doc.m_nSeismicClass);
    deck.Text("EQUAKE\r\n");
    deck.Line("%.4f %.4f %.4f\r\n", DeckContext::Times(doc.m_fSeismicKh, f),
              DeckContext::Times(doc.m_fSeismicKv, f), doc.m_fSeismicThird);
}

void DeckDataSections::WriteLimits(DeckContext& deck)
{
    const CTolvenhartDoc& doc = deck.Doc;
    const int count = BedrockSegmentCount(doc);
    if (count == 0)
        return;
    deck.Text("LIMITS\r\n");
    deck.Line("%d %d\r\n", count, count);
    for (const auto& stratum : doc.m_Strata) {
        if (!IsBedrock(*stratum))
            continue;
        const OPointList& points = stratum->Points;
        for (size_t i = 1; i < points.size(); ++i) {
            const OPoint& a = *points[i - 1];
            const OPoint& b = *points[i];
            deck.Line("%.4f %.4f %.4f %.4f\r\n", deck.RelX(a.X), deck.RelY(a.Y), deck.RelX(b.X),
                      deck.RelY(b.Y));
        }
    }
}

void DeckDataSections::WriteRinfo(DeckContext& deck,
                                  const std::function<void(CTolvenhartDoc&)>& refreshFactors)
{
    CTolvenhartDoc& doc = deck.Doc;
    if ((doc.m_BlockWalls.empty() && doc.m_OstrelWalls.empty()) || doc.m_bWallsInSection != 1)
        return;
    const int count = RinfoLayerCount(doc);
    if (count <= 0)
        return;
    if (refreshFactors)
        refreshFactors(doc);
    deck.Text("RINFO\r\n");
    deck.Line("%d\r\n", count);
    for (const auto& block : doc.m_BlockWalls) {
        for (const auto& layer : block->Geogrids)
            WriteBlockLayer(deck, *block, *layer);
    }
    for (const auto& wall : doc.m_OstrelWalls) {
        for (const auto& layer : wall->Layers)
            WriteOstrelLayer(deck, *wall, *layer);
    }
}

void DeckDataSections::WriteBlockLayer(DeckContext& deck, const OBlock& block,
                                       const OGeoGriglia& layer)
{
    static const ORinfo kNoDefinition;
    const ORinfo& r = layer.Rinfo ? *layer.Rinfo : kNoDefinition;
    const OSoil* fill = block.EmbankmentSoil.get();
    const double fillFriction = fill ? fill->Friction : 0.0;
    const double interaction = r.Interaction * std::tan(kRadiansPerDegree * fillFriction);
    const bool segmental = block.SegmentWall == 1;
    const int pullOut = segmental ? 1 : r.PullOutFlag;
    const double wrap = segmental ? 0.0 : r.WrapHeight;
    const double coefficient =
        segmental ? std::tan(kRadiansPerDegree * block.FacingAngle) - r.PullOutCoefficient
                  : r.PullOutCoefficient;
    deck.Line(kRinfoLine, layer.SegmentNumber, deck.RelX(layer.FaceX), deck.RelY(layer.Level),
              DeckContext::Over(layer.DesignStrength, layer.RuptureSafety), layer.LayerLength,
              layer.Direction, interaction, 1.0, layer.PullOutSafety, r.DisplacementE,
              r.DisplacementR, layer.Reinforcement, r.Anchorage, pullOut, wrap, r.Flap,
              layer.m_bFaceWrap ? 1 : 2, coefficient, r.J);
}

void DeckDataSections::WriteOstrelLayer(DeckContext& deck, const OOstrel& wall,
                                        const OOstrelLayer& layer)
{
    // s x n / d and the second design value x n / d; a wall without divisor
    // gives no design strength rather than an infinite one.
    const float n = static_cast<float>(layer.StrengthRatio);
    const float d = wall.StrengthDivisor;
    const float strength =
        d != 0.0f ? OstrelProductStrength(wall, layer.ProductNumber) * n / d : 0.0f;
    const float second = d != 0.0f ? layer.L3 * n / d : 0.0f;
    deck.Line(kRinfoLine, layer.SegmentNumber, deck.RelX(wall.CornersA[0].x()),
              deck.RelY(layer.Elevation), strength, layer.Length,
              static_cast<double>(wall.WallSide), second, 1.0, 1.0, 0.0, 0.0, 1, 1.0, 1, 0.0, 0.0,
              1, 0.0, 0.0);
}

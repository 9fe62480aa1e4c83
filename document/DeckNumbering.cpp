#include "document/DeckNumbering.h"

#include "document/CTolvenhartDoc.h"

namespace {

qint32 NumberOf(const OSoil* soil)
{
    return soil ? soil->Number : 0;
}

// 1-based number of the segment above (x, y), else the profile segment at x.
qint32 AnchoringSegment(const WSegList& segments, qint32 x, qint32 y)
{
    if (const WSegment* above = segments.FindSegmentAbove(x, y))
        return segments.IndexOf(above);
    return segments.ProfileIndexAt(x);
}

} // namespace

void DeckNumbering::Number(CTolvenhartDoc& doc)
{
    qint32 number = 1;
    for (auto& water : doc.m_WaterLines)
        water->Number = number++;
    number = 2;
    for (auto& soil : doc.m_Soils)
        soil->Number = number++;
    for (auto& stratum : doc.m_Strata)
        stratum->SoilNumber = NumberOf(stratum->Soil);
    NumberWallSoils(doc);
    NumberLayers(doc);
    for (auto& force : doc.m_Forces)
        force->SegmentNumber = doc.m_Segments.ProfileIndexAt(force->X);
}

void DeckNumbering::NumberWallSoils(CTolvenhartDoc& doc)
{
    for (auto& block : doc.m_BlockWalls) {
        block->BackfillSoilNumber = NumberOf(block->BackfillSoil);
        block->CoverSoilNumber = NumberOf(block->CoverSoil);
        block->CageFillSoilNumber = NumberOf(block->CageFillSoil);
        block->EmbankmentSoilNumber = NumberOf(block->EmbankmentSoil);
        block->FoundationSoilNumber = NumberOf(block->FoundationSoil);
    }
    for (auto& wall : doc.m_GabionWalls) {
        wall->BackfillSoilNumber = NumberOf(wall->BackfillSoil);
        wall->CoverSoilNumber = NumberOf(wall->CoverSoil);
        wall->FillSoilNumber = NumberOf(wall->FillSoil);
        wall->FoundationSoilNumber = NumberOf(wall->FoundationSoil);
    }
    for (auto& wall : doc.m_OstrelWalls) {
        wall->BackfillSoilNumber = NumberOf(wall->BackfillSoil);
        wall->StructuralSoilNumber = NumberOf(wall->StructuralSoil);
        wall->FoundationSoilNumber = NumberOf(wall->FoundationSoil);
    }
}

void DeckNumbering::NumberLayers(CTolvenhartDoc& doc)
{
    const WSegList& segments = doc.m_Segments;
    for (auto& block : doc.m_BlockWalls) {
        for (auto& layer : block->Geogrids)
            layer->SegmentNumber = AnchoringSegment(segments, layer->FaceX, layer->Level);
    }
    for (auto& wall : doc.m_OstrelWalls) {
        const qint32 faceX = wall->CornersA[0].x();
        for (auto& layer : wall->Layers)
            layer->SegmentNumber = AnchoringSegment(segments, faceX, layer->Elevation);
    }
}

#include "document/factors/ObjectNumbering.h"

#include "document/CTolvenhartDoc.h"
#include "model/SegmentStabIndex.h"
#include "model/SoilLookup.h"

namespace {

// The segment above (x, y), by its position in the list; else the profile
// segment at x.
qint32 AnchorSegment(const SegmentStabIndex& segments, qint32 x, qint32 y)
{
    if (const SegmentStabIndex::Found above = segments.FindSegmentAbove(x, y); above.segment)
        return above.position;
    return segments.ProfileIndexAt(x);
}

void NumberLists(CTolvenhartDoc& doc)
{
    qint32 number = 1;
    for (auto& water : doc.m_WaterLines)
        water->Number = number++;
    number = 2;
    for (auto& soil : doc.m_Soils)
        soil->Number = number++;
}

void NumberSoilReferences(CTolvenhartDoc& doc)
{
    for (auto& stratum : doc.m_Strata)
        stratum->SoilNumber = LinkedSoilNumber(stratum->Soil);
    for (auto& block : doc.m_BlockWalls)
        block->NumberSoils();
    for (auto& wall : doc.m_GabionWalls) {
        wall->BackfillSoilNumber = LinkedSoilNumber(wall->BackfillSoil);
        wall->CoverSoilNumber = LinkedSoilNumber(wall->CoverSoil);
        wall->FillSoilNumber = LinkedSoilNumber(wall->FillSoil);
        wall->FoundationSoilNumber = LinkedSoilNumber(wall->FoundationSoil);
    }
    for (auto& wall : doc.m_OstrelWalls)
        wall->NumberSoils();
}

void NumberSegments(CTolvenhartDoc& doc)
{
    const SegmentStabIndex segments(doc.m_Segments);
    for (auto& block : doc.m_BlockWalls) {
        for (auto& layer : block->Geogrids)
            layer->SegmentNumber = AnchorSegment(segments, layer->FaceX, layer->Level);
    }
    for (auto& wall : doc.m_OstrelWalls) {
        const qint32 faceX = wall->CornersA[0].x();
        for (auto& layer : wall->Layers)
            layer->SegmentNumber = AnchorSegment(segments, faceX, layer->Elevation);
    }
    for (auto& force : doc.m_Forces)
        force->SegmentNumber = segments.ProfileIndexAt(force->X);
}

} // namespace

void NumberObjects(CTolvenhartDoc& doc)
{
    NumberLists(doc);
    NumberSoilReferences(doc);
    NumberSegments(doc);
}

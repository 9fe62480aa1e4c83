#pragma once

#include "model/LinkTarget.h"
#include "model/ORinfo.h"
#include "model/ObjectLink.h"

#include <QPoint>
#include <QtGlobal>

#include <array>

class WDC;

// One reinforcement layer generated from a definition of a block wall. Never
// archived: the layers are generated again after a project is loaded. Lengths
// marked fixed point are int32 in 1e-4 m; DesignStrength in kN/m, LayerLength in m.
//
// Rinfo refers to the definition in the same block, Source to the front layer
// of a short symmetric pair in the same block; both links clear themselves when
// their target dies.
//
// The layer's values are filled by the layer generation; the constructors only
// give the starting state.
class OGeoGriglia : public LinkTarget
{
public:
    static constexpr int kMaxVertices = 8;

    // A new layer of the definition `rinfo` (may be null): every other member 0.
    explicit OGeoGriglia(ORinfo* rinfo);

    // The twin of `front`, the back layer of a short symmetric pair: Source is
    // `front`; the definition, level, shape, flags, strength, length, direction
    // and safety values are copied; vertices, face abscissas and count stay 0.
    struct TwinOf
    {
        OGeoGriglia& front;
    };
    explicit OGeoGriglia(TwinOf twin);

    // Layers are never copied as such: a copied block starts without layers.
    OGeoGriglia(const OGeoGriglia&) = delete;
    OGeoGriglia& operator=(const OGeoGriglia&) = delete;

    ObjectLink<OGeoGriglia> Source;
    ObjectLink<ORinfo> Rinfo;
    // 1-based number of the anchoring segment; 0 until the objects are numbered.
    qint32 SegmentNumber = 0;
    // Number of used entries of Vertices, 2 to 8 once generated.
    qint32 VertexCount = 0;
    std::array<QPoint, kMaxVertices> Vertices{};
    qint32 FaceX = 0;
    qint32 Level = 0;
    qint32 FaceX2 = 0;
    // 0 plain, 1 wrapped at one face, 2 front layer of a short symmetric pair,
    // 3 wrapped at both faces.
    qint32 m_nShape = 0;
    qint32 m_bFaceWrap = 0;
    qint32 m_bDoubled = 0;
    float DesignStrength = 0.0f;
    float LayerLength = 0.0f;
    // +1 or -1 once generated: the side toward which the layer runs.
    float Direction = 0.0f;
    float RuptureSafety = 0.0f;
    float PullOutSafety = 0.0f;
    qint32 Reinforcement = 0;

    // Draws the layer through its vertices (view/).
    void Draw(WDC& dc) const;
};

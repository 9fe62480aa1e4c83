#include "model/GeogridGenerator.h"

#include "model/FixedMath.h"
#include "model/OBlock.h"
#include "model/SegmentMath.h"
#include "model/Units.h"

#include <cmath>
#include <initializer_list>

namespace {

// Near-duplicate layers: closer than these in level and in face abscissa.
constexpr qint64 kSameLevel = 100;
constexpr qint64 kSameFace = 10;

// The values of one definition and of the wall that shape its layers.
struct Pass
{
    const OBlock& wall;
    ORinfo& rinfo;
    bool first = false;
    bool behind = false; // layers start behind the cage
    bool loop = false;   // the first definition loops around a facing block
    int sigma = 1;       // -1 for a mirrored wall
    qint32 d = 0, h = 0, e = 0, len = 0;
};

// Abscissa of the line a-b (with the face's height c4.y - c1.y) at level r.
qint32 AbscissaAt(const OBlock& w, QPoint a, QPoint b, qint64 r)
{
    const qint64 dy = qint64(w.Corners[3].y()) - w.Corners[0].y();
    const qint64 t = segmath::MulDiv(qint64(b.x()) - a.x(), r - w.Corners[0].y(), dy);
    return FixedClamp(a.x() + t);
}

qint32 FaceAt(const OBlock& w, qint64 r)
{
    return AbscissaAt(w, w.Corners[0], w.Corners[3], r);
}

qint32 BackAt(const OBlock& w, qint64 r)
{
    return AbscissaAt(w, w.Corners[1], w.Corners[2], r);
}

qint32 Plus(qint64 a, qint64 b)
{
    return FixedClamp(a + b);
}

void SetVertices(OGeoGriglia& layer, std::initializer_list<QPoint> points)
{
    layer.VertexCount = 0;
    for (const QPoint& p : points)
        if (layer.VertexCount < OGeoGriglia::kMaxVertices)
            layer.Vertices[layer.VertexCount++] = p;
}

// Shape of a layer running from the face at s towards sigma (one face).
void ShapeOneFace(const Pass& k, OGeoGriglia& g, qint32 r, qint32 s, bool pairFront)
{
    const qint32 sg = k.sigma;
    const qint32 p = Plus(r, k.d);
    const qint32 end = Plus(s, qint64(sg) * k.len);
    const qint32 J = k.wall.FlapJ;
    const qint32 P = k.wall.PitchP;
    if (k.first && !k.loop) {
        g.m_bFaceWrap = 1;
        const qint32 v = FaceAt(k.wall, qint64(r) + P);
        SetVertices(g, {{Plus(v, qint64(sg) * k.e), p}, {v, p}, {s, r}, {end, r}});
    } else if (k.first) {
        g.m_bFaceWrap = 1;
        if (k.wall.m_bLayersBehindCage)
            g.FaceX2 = Plus(s, qint64(sg) * J);
        const qint32 inner = Plus(s, qint64(sg) * J);
        const qint32 top = Plus(r, P);
        SetVertices(g, {{inner, r}, {inner, top}, {s, top}, {s, r}, {end, r}});
    } else if (k.e <= 0) {
        SetVertices(g, {{s, r}, {end, r}});
    } else {
        g.m_nShape = pairFront ? 2 : 1;
        const qint32 top = Plus(r, k.h);
        SetVertices(g, {{Plus(s, qint64(sg) * k.e), top}, {s, top}, {s, r}, {end, r}});
    }
}

// Shape of a layer across a symmetric wall, from the face s to the back o.
void ShapeAcross(const Pass& k, OGeoGriglia& g, qint32 r, qint32 s, qint32 o)
{
    const qint32 p = Plus(r, k.d);
    const qint32 J = k.wall.FlapJ;
    const qint32 P = k.wall.PitchP;
    if (k.first && !k.loop) {
        g.m_bFaceWrap = 1;
        const qint32 v = FaceAt(k.wall, qint64(r) + P);
        const qint32 w = BackAt(k.wall, qint64(r) + P);
        SetVertices(g, {{Plus(v, k.e), p}, {v, p}, {s, r}, {o, r}, {w, p}, {Plus(w, -k.e), p}});
    } else if (k.first) {
        g.m_bFaceWrap = 1;
        if (k.wall.m_bLayersBehindCage)
            g.FaceX2 = Plus(s, J);
        const qint32 top = Plus(r, P);
        SetVertices(g, {{Plus(s, J), r},
                        {Plus(s, J), top},
                        {s, top},
                        {s, r},
                        {o, r},
                        {o, top},
                        {Plus(o, -J), top},
                        {Plus(o, -J), r}});
    } else if (k.e <= 0) {
        SetVertices(g, {{s, r}, {o, r}});
    } else {
        g.m_nShape = 3;
        const qint32 top = Plus(r, k.h);
        SetVertices(
            g, {{Plus(s, k.e), top}, {s, top}, {s, r}, {o, r}, {o, top}, {Plus(o, -k.e), top}});
    }
}

// The back layer of a short pair, running from the back o towards -x.
std::unique_ptr<OGeoGriglia> BackOfPair(const Pass& k, OGeoGriglia& front, qint32 r, qint32 o)
{
    auto g = std::make_unique<OGeoGriglia>(OGeoGriglia::TwinOf{front});
    g->Direction = -1.0f;
    g->FaceX = o;
    g->FaceX2 = o;
    const qint32 p = Plus(r, k.d);
    const qint32 end = Plus(o, -qint64(k.len));
    const qint32 J = k.wall.FlapJ;
    const qint32 P = k.wall.PitchP;
    if (k.first && k.loop) {
        g->m_bFaceWrap = 1;
        const qint32 top = Plus(r, P);
        SetVertices(*g, {{Plus(o, -J), r}, {Plus(o, -J), top}, {o, top}, {o, r}, {end, r}});
    } else if (k.first) {
        g->m_bFaceWrap = 1;
        const qint32 w = BackAt(k.wall, qint64(r) + P);
        SetVertices(*g, {{Plus(w, -k.e), p}, {w, p}, {o, r}, {end, r}});
    } else if (k.e <= 0) {
        SetVertices(*g, {{o, r}, {end, r}});
    } else {
        g->m_bFaceWrap = 1;
        front.m_nShape = 1;
        SetVertices(*g, {{Plus(o, -k.e), p}, {o, p}, {o, r}, {end, r}});
    }
    return g;
}

void CopyValues(OGeoGriglia& g, const ORinfo& rinfo)
{
    g.LayerLength = rinfo.Length;
    g.DesignStrength = rinfo.Strength;
    g.RuptureSafety = rinfo.RuptureSafety;
    g.PullOutSafety = rinfo.PullOutSafety;
    g.Reinforcement = rinfo.Reinforcement;
}

// One level r of a definition: one layer, or a pair on a symmetric wall.
void MakeLevel(OBlock& wall, const Pass& k, qint32 r)
{
    qint32 s = FaceAt(wall, r);
    qint32 o = BackAt(wall, r);
    const qint32 J = wall.FlapJ;
    auto g = std::make_unique<OGeoGriglia>(&k.rinfo);
    CopyValues(*g, k.rinfo);
    g->Direction = wall.Side < 0 ? -1.0f : 1.0f;
    bool pair = false;
    if (k.behind) {
        s = Plus(s, qint64(k.sigma) * J);
        if (wall.Side == 0)
            o = Plus(o, -qint64(J));
    }
    if (wall.Side == 0) {
        const double width = std::abs(double(qint64(s) - o)) / 10000.0;
        pair = k.rinfo.Length <= width / 2;
        if (!pair)
            g->LayerLength = static_cast<float>(width);
    }
    g->FaceX = s;
    g->FaceX2 = s;
    g->Level = r;
    if (wall.Side != 0 || pair)
        ShapeOneFace(k, *g, r, s, pair);
    else
        ShapeAcross(k, *g, r, s, o);
    if (pair)
        GeogridGenerator::Add(wall, BackOfPair(k, *g, r, o));
    GeogridGenerator::Add(wall, std::move(g));
}

Error TooMany()
{
    return Error{Error::OutOfRange,
                 QStringLiteral("The reinforcement would need more than %1 layers: check the "
                                "pitch of its definitions.")
                     .arg(GeogridGenerator::kMaxLayers)};
}

} // namespace

Result<int> GeogridGenerator::Generate(OBlock& wall)
{
    wall.Geogrids.clear();
    const auto& c = wall.Corners;
    if (wall.Rinfos.empty() || c[3].y() == c[0].y())
        return 0;
    qint32 d1 = 0;
    bool behind = false;
    for (std::size_t i = 0; i < wall.Rinfos.size(); ++i) {
        ORinfo& rinfo = *wall.Rinfos[i];
        Pass k{wall, rinfo};
        k.first = i == 0;
        k.behind = behind;
        k.loop = wall.ProductType == 1 || wall.SegmentWall != 0;
        k.sigma = wall.Side < 0 ? -1 : 1;
        k.d = LengthToFixed(rinfo.Pitch);
        k.h = LengthToFixed(rinfo.WrapHeight);
        k.e = LengthToFixed(rinfo.Flap);
        k.len = LengthToFixed(rinfo.Length);
        if (k.d < 0) {
            wall.Geogrids.clear();
            return Error{Error::OutOfRange,
                         QStringLiteral("Reinforcement %1 has a pitch below 0.").arg(i + 1)};
        }
        if (k.first)
            d1 = k.d;
        const qint64 top = qint64(c[2].y()) - d1;
        for (qint64 r = qint64(LengthToFixed(rinfo.Offset)) + c[0].y(); r <= top; r += k.d) {
            if (int(wall.Geogrids.size()) >= kMaxLayers) {
                wall.Geogrids.clear();
                return TooMany();
            }
            MakeLevel(wall, k, FixedClamp(r));
            if (k.d == 0)
                break;
        }
        if (wall.m_bLayersBehindCage)
            behind = true;
    }
    return static_cast<int>(wall.Geogrids.size());
}

void GeogridGenerator::Add(OBlock& wall, std::unique_ptr<OGeoGriglia> layer)
{
    if (!layer)
        return;
    if (!layer->m_bFaceWrap) {
        for (auto& existing : wall.Geogrids) {
            if (std::abs(qint64(existing->Level) - layer->Level) >= kSameLevel ||
                std::abs(qint64(existing->FaceX2) - layer->FaceX2) >= kSameFace)
                continue;
            if (!existing->m_bFaceWrap) {
                if (existing->LayerLength < layer->LayerLength)
                    existing = std::move(layer);
                return;
            }
            existing->m_bDoubled = 1;
            if (existing->Source)
                existing->Source->m_bDoubled = 1;
            if (layer->m_nShape != 0)
                layer->m_bFaceWrap = 1;
        }
    }
    wall.Geogrids.push_back(std::move(layer));
}

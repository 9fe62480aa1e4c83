#include "model/OstrelLayout.h"

#include "model/FixedMath.h"
#include "model/OOstrel.h"
#include "model/Units.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

// Truncation of a double that fits a layer count; none when it does not.
std::optional<qint64> Trunc(double v)
{
    if (!std::isfinite(v) || std::abs(v) > 1e9)
        return std::nullopt;
    return static_cast<qint64>(std::trunc(v));
}

Error Refused(const QString& why)
{
    return Error{Error::OutOfRange, why};
}

// Height r of the top zone above the panels for the rest g (step 2 of the layout).
double TopZoneHeight(double g, double a, double h, double o, qint64 l)
{
    const qint64 m = (l + 1) / 2;
    double r = a + h * double(m) + o * double(l / 2);
    if (g < r)
        r = a + h * double(m - (o < h ? 1 : 0)) + o * double(l / 2 - (h > o ? 0 : 1));
    return r;
}

int TopZoneCase(double r, double t, double u, double h, double o)
{
    if (t < r - 2 * u)
        return 3;
    return r - 2 * u > std::min(h, o) ? 2 : 1;
}

float LayerLength(const OOstrel& wall, qint64 k)
{
    const qint64 n3 = wall.Block3Layers;
    const qint64 n2 = wall.Block2Layers;
    if (wall.NumberOfBlocks == 3) {
        if (k <= n3)
            return wall.Block3LayerLength;
        if (k <= n3 + n2)
            return wall.Block2LayerLength;
    } else if (wall.NumberOfBlocks == 2 && k <= n3 + n2) {
        return wall.Block2LayerLength;
    }
    return wall.Block1LayerLength;
}

// Fixed-point length, or none for a value that is not a length.
std::optional<qint32> Fixed(double metres)
{
    const qint32 v = LengthToFixed(metres);
    if (v == kAbsentFixed)
        return std::nullopt;
    return v;
}

void Append(OOstrel& wall, qint64 elevation, float length)
{
    auto layer = std::make_unique<OOstrelLayer>();
    layer->Elevation = FixedClamp(elevation);
    layer->Length = length;
    wall.Layers.push_back(std::move(layer));
}

} // namespace

Result<int> OstrelLayout::ComputeLayout(OOstrel& wall)
{
    const double H = wall.WallHeight, C = wall.CopingHeight, a = wall.FacingPNeight;
    const double t = wall.FacingPitch, c = 2.0 * t, h = wall.FacingDeight;
    const double o = wall.FacingDeightEven, u = wall.FacingBeight;
    if (!(t > 0) || !(h > 0))
        return Refused(QStringLiteral("The facing of wall %1 has no panel module: its "
                                      "pitch and panel heights must be above 0.")
                           .arg(wall.Name));
    const std::optional<qint64> e = Trunc((H - C) / c);
    if (!e)
        return Refused(QStringLiteral("The heights of wall %1 are not numbers.").arg(wall.Name));
    double f = c * double(*e);
    double g = H - f - C;
    if (a > g) {
        f = c * double(*e - 1);
        g = H - f - C;
    }
    const std::optional<qint64> l = Trunc((g - a) / h);
    if (!l)
        return Refused(
            QStringLiteral("The facing heights of wall %1 are not numbers.").arg(wall.Name));
    const double r = TopZoneHeight(g, a, h, o, *l);
    const int zoneCase = TopZoneCase(r, t, u, h, o);
    const std::optional<qint64> panels = Trunc((f + t / 2) / t);
    if (!panels || *panels + zoneCase > kMaxLayers)
        return Refused(QStringLiteral("Wall %1 would need more than %2 layers.")
                           .arg(wall.Name)
                           .arg(kMaxLayers));

    const float panelHeight = static_cast<float>(f + r);
    wall.PanelHeight = panelHeight;
    wall.RealCopingHeight = static_cast<float>(H - double(panelHeight));
    wall.TopZoneCase = zoneCase;
    wall.TopZone = {static_cast<float>(r), static_cast<float>(u), 0.0f, 0.0f};
    if (zoneCase == 2) {
        wall.TopZone[2] = static_cast<float>(r - u);
    } else if (zoneCase == 3) {
        wall.TopZone[3] = static_cast<float>(r - u);
        wall.TopZone[2] = static_cast<float>(r - u - t);
    }
    wall.TotalLayers = static_cast<qint32>(*panels + zoneCase);
    return zoneCase;
}

Result<int> OstrelLayout::GenerateLayers(OOstrel& wall)
{
    wall.Layers.clear();
    const qint64 total = wall.TotalLayers;
    const qint64 zoneCase = wall.TopZoneCase;
    if (zoneCase < 0 || zoneCase > 3)
        return Refused(
            QStringLiteral("The layout of wall %1 has not been computed.").arg(wall.Name));
    if (total > 0 && total < zoneCase)
        return Refused(
            QStringLiteral("Wall %1 is lower than the top zone of its facing.").arg(wall.Name));
    if (total > kMaxLayers)
        return Refused(QStringLiteral("Wall %1 would need more than %2 layers.")
                           .arg(wall.Name)
                           .arg(kMaxLayers));
    const std::optional<qint32> offset = Fixed(wall.FacingOffset);
    const std::optional<qint32> pitch = Fixed(wall.FacingPitch);
    if (!offset || !pitch)
        return Refused(QStringLiteral("The facing of wall %1 is not usable.").arg(wall.Name));

    qint64 q = qint64(wall.CornersA[0].y()) + *offset;
    qint64 q0 = 0;
    for (qint64 i = 0; i < total; ++i) {
        qint64 elevation = q;
        if (i < total - zoneCase) {
            q += *pitch;
        } else {
            if (i == total - zoneCase)
                q0 = q - *offset;
            const qint64 k = zoneCase - (i - (total - zoneCase));
            const double above = double(wall.TopZone[0]) - double(wall.TopZone[k]);
            elevation = q0 + Fixed(above).value_or(0);
        }
        Append(wall, elevation, LayerLength(wall, i + 1));
    }
    const qint64 top = wall.CornersA[3].y();
    if (wall.ResultFlag && !wall.Layers.empty())
        wall.Layers.back()->Elevation = FixedClamp(top - Fixed(wall.FirstLevelDepth).value_or(0));
    if (wall.ExtraValue != 0.0f)
        Append(wall, top - Fixed(wall.ExtraValue).value_or(0), wall.Block1LayerLength);
    return static_cast<int>(wall.Layers.size());
}

#include "model/OCurva.h"

#include "model/RecordVersion.h"

#include <cmath>
#include <optional>

namespace {

constexpr quint16 kCurvaVersion = 3;

// A double truncated toward zero to int32; nullopt when it is not a number or
// lies outside the int32 range (INT_MIN excluded: it marks an absent value).
std::optional<qint32> truncateToFixed(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double truncated = std::trunc(value);
    if (truncated > 2147483647.0 || truncated < -2147483647.0)
        return std::nullopt;
    return static_cast<qint32>(truncated);
}

// Index of the point farthest from the chord from `first` to `last` of length
// `chord` (> 0); -1 when every point lies on it. The first one wins on ties.
int farthestFromChord(const CurvaPoints& points, const OPoint& first, const OPoint& last,
                      double chord)
{
    const double x1 = first.X, y1 = first.Y, x2 = last.X, y2 = last.Y;
    const double offset = (x2 * y1 - x1 * y2) / chord;
    const double alongY = (x1 - x2) / chord;
    const double alongX = (y2 - y1) / chord;
    int best = -1;
    double bestDistance = 0.0;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        const double distance =
            std::fabs(offset + alongY * points.YAt(i) + alongX * points.XAt(i));
        if (distance > bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

} // namespace

float OCurva::RankingFs(qint32 displacementMethod) const
{
    return displacementMethod == 1 ? Fs[3] : Fs[0];
}

void OCurva::ClearCircle()
{
    Centre.X = 0;
    Centre.Y = 0;
    Radius = 0;
    HasCircle = 0;
}

void OCurva::FitCircle()
{
    ClearCircle();
    if (Points.size() < 3)
        return;
    const OPoint p1 = *Points.front();
    const OPoint p2 = *Points.back();
    const double x1 = p1.X, y1 = p1.Y, x2 = p2.X, y2 = p2.Y;
    const double chord = std::sqrt((x1 - x2) * (x1 - x2) + (y2 - y1) * (y2 - y1));
    // A closed surface has no chord to measure distances from.
    if (chord == 0.0)
        return;
    const int farthest = farthestFromChord(Points, p1, p2, chord);
    if (farthest < 0)
        return;
    const double x3 = Points[farthest]->X, y3 = Points[farthest]->Y;
    const double u = x1 - x3, v = y2 - y3, a = y1 - y3, c = x2 - x3;
    const double w = u * v - a * c;
    if (w == 0.0)
        return;
    const double b = (x1 * x1 + y1 * y1 - x3 * x3 - y3 * y3) / 2.0;
    const double aa = (x2 * x2 + y2 * y2 - x3 * x3 - y3 * y3) / 2.0;
    const double cx = (v * b - a * aa) / w;
    const double cy = (u * aa - c * b) / w;
    const auto centreX = truncateToFixed(cx);
    const auto centreY = truncateToFixed(cy);
    const auto radius = truncateToFixed(std::sqrt((y3 - cy) * (y3 - cy) + (x3 - cx) * (x3 - cx)));
    if (!centreX || !centreY || !radius)
        return;
    Centre.X = *centreX;
    Centre.Y = *centreY;
    Radius = *radius;
    HasCircle = 1;
}

void OCurva::serialize(Archive& ar)
{
    const quint16 version = SerializeRecordVersion(ar, kCurvaVersion, "OCurva");
    for (float& v : Fs)
        ar.serialize(v);
    for (float& v : Reserved)
        ar.serialize(v);
    for (float& v : Values)
        ar.serialize(v);
    if (version >= 1) {
        Centre.serialize(ar);
        ar.serialize(Radius);
        ar.serialize(HasCircle);
    }
    if (version >= 2)
        ar.serialize(Type);
    if (version >= 3)
        ar.serialize(Id);
    Points.serialize(ar);
}

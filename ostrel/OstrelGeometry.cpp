#include "ostrel/OstrelGeometry.h"

#include "model/OOstrel.h"
#include "model/OPoint.h"
#include "model/OPressure.h"
#include "model/FixedMath.h"
#include "model/Units.h"

#include <algorithm>
#include <cmath>

namespace OstrelGeometry {

namespace {

double radians(double degrees)
{
    return degrees * std::atan(1.0) / 45.0;
}

} // namespace

void ComputeVertices(OOstrel& w)
{
    const qint32 H = LengthToFixed(w.WallHeight);
    const qint32 b = H / 100;
    const qint32 x0 = LengthToFixed(w.Abscissa);
    const qint32 y0 = LengthToFixed(w.Ordinate);
    const qint32 s = w.WallSide < 0 ? -1 : 1;
    const qint32 l1 = LengthToFixed(w.Block1LayerLength);
    qint32 lb = l1;
    qint32 d12 = 0, d23 = 0, h2 = 0, h3 = 0;
    if (w.NumberOfBlocks == 2) {
        lb = LengthToFixed(w.Block2LayerLength);
        d12 = LengthToFixed(double(w.Block1LayerLength) - w.Block2LayerLength);
        h2 = LengthToFixed(double(w.Block2Layers) * w.FacingPitch);
    } else if (w.NumberOfBlocks == 3) {
        lb = LengthToFixed(w.Block3LayerLength);
        d12 = LengthToFixed(double(w.Block1LayerLength) - w.Block2LayerLength);
        d23 = LengthToFixed(double(w.Block2LayerLength) - w.Block3LayerLength);
        h2 = LengthToFixed(double(w.Block2Layers) * w.FacingPitch);
        h3 = LengthToFixed(double(w.Block3Layers) * w.FacingPitch);
    }
    const QPoint p1(x0, y0);
    const QPoint p2(x0 + s * lb, y0);
    w.CornersA = {p1, p2, QPoint(x0 + s * (b + l1), y0 + H), QPoint(x0 + s * b, y0 + H)};
    QPoint p5 = p2, p6 = p2, p7 = p2, p8 = p2;
    if (w.NumberOfBlocks == 2) {
        p7 = QPoint(p2.x() + s * b, y0 + h2);
        p8 = QPoint(p2.x() + s * d12, y0 + h2);
    } else if (w.NumberOfBlocks == 3) {
        p5 = QPoint(p2.x() + s * b, y0 + h3);
        p6 = QPoint(p2.x() + s * d23, y0 + h3);
        p7 = QPoint(p6.x() + s * b, y0 + h3 + h2);
        p8 = QPoint(p6.x() + s * d12, y0 + h3 + h2);
    }
    w.CornersB = {p5, p6, p7, p8};
}

qint32 BuildBackfillProfile(OOstrel& w)
{
    w.CoverPoints.clear();
    if (!(w.BackingFillHeight > 0.0f) || !(w.BackingFillSlope > 0.0f))
        return 0;
    const auto add = [&](double x, double y) {
        auto p = std::make_unique<OPoint>();
        p->X = LengthToFixed(x);
        p->Y = LengthToFixed(y);
        w.CoverPoints.push_back(std::move(p));
    };
    double xc = 0.0;
    if (w.BackingFillBacking > 0.0f) {
        xc = w.BackingFillBacking;
        add(xc, 0.005);
    }
    xc += w.BackingFillHeight / std::tan(radians(w.BackingFillSlope));
    add(xc, double(w.BackingFillHeight) + 0.005);
    if (xc < 100.0)
        add(100.0, double(w.BackingFillHeight) + 0.005);
    return LengthToFixed(xc);
}

std::vector<OPoint> FoundationStratumPoints(const OOstrel& w)
{
    double f = double(w.ToeBacking) - 100.0;
    if (f > 0.0)
        f = 0.0;
    const double yl = std::tan(radians(w.ToeSlope)) * f;
    std::vector<OPoint> points;
    const auto add = [&](double x, double y) {
        OPoint p;
        p.X = LengthToFixed(x);
        p.Y = LengthToFixed(y);
        points.push_back(p);
    };
    add(-100.0, yl);
    if (f > -100.0)
        add(-100.0 - f, 0.0);
    add(0.0, 0.0);
    add(100.0, 0.0);
    return points;
}

float ComputeMechanicalHeight(const OOstrel& w)
{
    const long double h = w.WallHeight;
    const long double hb = w.BackingFillHeight;
    const long double db = w.BackingFillBacking;
    const long double beta = w.BackingFillSlope;
    if (beta <= 0 || db >= 3 * h / 10)
        return float(h);
    const long double t = std::tan(beta * std::atan(1.0L) / 45);
    if (!(t > 0))
        return float(h);
    const long double xc = db + hb / t;
    if (3 * (h + hb) / 10 > xc)
        return float(h + hb);
    const long double slope = xc > db ? hb / (xc - db) : t;
    const long double denominator = 1 - slope * 0.3L;
    // A slope steeper than 1 in 0.3 never crosses the line: the whole slope counts.
    if (denominator <= 0)
        return float(h + hb);
    return float((h - db * slope) / denominator);
}

void PlaceSurcharge(const OOstrel& w, qint32 crest, OPressure& surcharge)
{
    const qint64 side = w.WallSide < 0 ? -1 : 1;
    const qint64 from = qint64(LengthToFixed(w.Abscissa)) +
                        side * (qint64(crest) + LengthToFixed(w.LoadBacking));
    const qint64 to = from + side * qint64(LengthToFixed(w.LoadLength));
    surcharge.FromX = FixedClamp(std::min(from, to));
    surcharge.ToX = FixedClamp(std::max(from, to));
}

} // namespace OstrelGeometry

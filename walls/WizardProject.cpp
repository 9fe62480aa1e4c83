#include "walls/WizardProject.h"

#include "document/CTolvenhartDoc.h"
#include "model/OBlock.h"
#include "model/OForce.h"
#include "model/OGabionWall.h"
#include "model/OPressure.h"
#include "model/OStrata.h"
#include "model/OWater.h"
#include "platform/CFormat.h"
#include "standards/Geotessuto.h"
#include "standards/ProductCatalogue.h"
#include "walls/WallEditing.h"

#include <algorithm>
#include <cmath>

namespace WizardProject {

namespace {

const double kWizardRadiansPerDegree = std::atan(1.0) / 45.0;

// Metres to fixed point; a result beyond a kilometre (a slope angle near 0 or
// 180 degrees sends the points far away) is held at a kilometre, so that no
// point of the section becomes the "absent" value.
qint32 Fixed(double metres)
{
    if (!std::isfinite(metres))
        metres = 0.0;
    return UserLengthToFixed(std::clamp(metres, -1000.0, 1000.0), kUnitsSI);
}

QPointF Metres(QPoint fixed)
{
    return {FixedToLength(fixed.x(), kUnitsSI), FixedToLength(fixed.y(), kUnitsSI)};
}

void AppendPoint(OPointList& points, double x, double y)
{
    points.push_back(std::make_unique<OPoint>(Fixed(x), Fixed(y), kAbsentFixed, 0));
}

template <class T> void Clear(std::vector<std::unique_ptr<T>>& list)
{
    list.clear();
}

OSoil* Either(OSoil* preferred, OSoil* otherwise)
{
    return preferred ? preferred : otherwise;
}

// A stratum of `soil` through the points, appended to the document.
void AddStratum(CTolvenhartDoc& doc, OSoil* soil, std::initializer_list<QPointF> points)
{
    if (!soil)
        return;
    auto stratum = std::make_unique<OStrata>();
    stratum->Name = soil->Name;
    stratum->Soil = soil;
    for (const QPointF& p : points)
        AppendPoint(stratum->Points, p.x(), p.y());
    doc.m_Strata.push_back(std::move(stratum));
}

void FrontGround(CTolvenhartDoc& doc, const Soils& s, const Geometry& g, const Layers& l)
{
    const double tanAlpha = std::tan(g.Alpha * kWizardRadiansPerDegree);
    if (s.UpperFoundation) {
        if (g.Alpha <= 0.0) {
            AddStratum(doc, s.UpperFoundation, {{-100, 0}, {100, 0}});
            AddStratum(doc, s.Foundation, {{-100, -l.T1}, {100, -l.T1}});
            return;
        }
        const double xp = -g.B - l.T1 / tanAlpha;
        const double z = tanAlpha * std::min(g.B - 100.0, 0.0);
        AddStratum(doc, s.UpperFoundation, {{xp, -l.T1}, {-g.B, 0}, {100, 0}});
        if (z < -l.T1)
            AddStratum(doc, s.Foundation, {{-100, z}, {xp, -l.T1}, {100, -l.T1}});
        else
            AddStratum(doc, s.Foundation, {{xp, -l.T1}, {100, -l.T1}});
        return;
    }
    const double g0 = std::min(g.B - 100.0, 0.0);
    if (g.B > 0.0)
        AddStratum(doc, s.Foundation,
                   {{-100, tanAlpha * g0}, {-std::min(g.B, 100.0), 0}, {0, 0}, {100, 0}});
    else
        AddStratum(doc, s.Foundation, {{-100, tanAlpha * g0}, {0, 0}, {100, 0}});
}

void BackGround(CTolvenhartDoc& doc, const Soils& s, const Layers& l, const Corners& c)
{
    const double xb = c.BackBase.x(), yb = c.BackBase.y();
    const double xt = c.BackTop.x(), yt = c.BackTop.y();
    const double xf = c.FrontTop.x(), yf = c.FrontTop.y();
    if (s.Backfill) {
        const double tanBeta = std::tan(l.Beta * kWizardRadiansPerDegree);
        QPointF p0(xb, yb);
        if (yb < 0.0)
            p0 = QPointF(xb - yb / tanBeta, 0.0);
        const double x1 = p0.x() + (yt - p0.y()) / tanBeta;
        if (s.UpperRetained) {
            const double x2 = x1 - l.T2 / tanBeta;
            const double y2 = yt - l.T2;
            AddStratum(doc, s.Retained, {p0, {x2, y2}, {100, y2}});
            AddStratum(doc, s.UpperRetained, {{x2, y2}, {x1, yt}, {100, yt}});
        } else {
            AddStratum(doc, s.Retained, {p0, {x1, yt}, {100, yt}});
        }
        return;
    }
    if (!s.UpperRetained)
        return;
    AddStratum(doc, s.UpperRetained, {{(xt + xf) / 2.0, yt}, {100, yt}});
    const double y = yt - l.T2;
    // Where the layer boundary meets the wall: on the line from the origin to
    // the top, or on the back face; a wall without height at its top or back
    // has only the other.
    std::vector<double> candidates;
    if (yt != 0.0)
        candidates.push_back(y / yt * xt);
    if (yf != yb)
        candidates.push_back(xb + (xf - xb) / (yf - yb) * (y - yb));
    const double xs =
        candidates.empty() ? xb : *std::max_element(candidates.begin(), candidates.end());
    AddStratum(doc, s.Retained, {{xs, y}, {100, y}});
}

} // namespace

void CommitLoads(CTolvenhartDoc& doc, OPressure& surcharge, OForce& force, const Geometry& g)
{
    Clear(doc.m_Pressures);
    surcharge.FromX = Fixed(g.Xq);
    surcharge.ToX = Fixed(g.Xq + g.Wq);
    if (!surcharge.Name.isEmpty())
        doc.m_Pressures.push_back(std::make_unique<OPressure>(surcharge));
    Clear(doc.m_Forces);
    force.X = Fixed(g.Xf);
    if (!force.Name.isEmpty())
        doc.m_Forces.push_back(std::make_unique<OForce>(force));
}

bool CommitWater(CTolvenhartDoc& doc, std::unique_ptr<OWater>& line, const WaterLevels& w)
{
    Clear(doc.m_WaterLines);
    if (w.dd == 0.0 && w.du == 0.0)
        return false;
    line->Points.clear();
    AppendPoint(line->Points, -100.0, w.hd);
    if (-100.0 < -w.dd && -w.dd < 100.0)
        AppendPoint(line->Points, -w.dd, w.hd);
    if (-100.0 < w.du && w.du < 100.0)
        AppendPoint(line->Points, w.du, w.hu);
    AppendPoint(line->Points, 100.0, w.hu);
    doc.m_WaterLines.push_back(std::move(line));
    line = std::make_unique<OWater>();
    return true;
}

std::vector<QPointF> CoverPoints(const Geometry& g, bool gabion)
{
    std::vector<QPointF> points;
    if (!(g.Hs > 0.0 && g.Psi > 0.0))
        return points;
    if (gabion)
        points.emplace_back(-0.0001, 0.0);
    if (g.Ls > 0.0)
        points.emplace_back(g.Ls, 0.005);
    const double x = std::max(g.Ls, 0.0) + g.Hs / std::tan(g.Psi * kWizardRadiansPerDegree);
    points.emplace_back(x, g.Hs + 0.005);
    if (x < 100.0)
        points.emplace_back(100.0, g.Hs + 0.005);
    return points;
}

void ComputeBlockCorners(OBlock& block)
{
    const qint32 h = LengthToFixed(block.Height);
    const qint32 w = LengthToFixed(block.Width);
    const qint32 x0 = LengthToFixed(block.OriginX);
    const qint32 y0 = LengthToFixed(block.OriginY);
    qint32 a = LengthToFixed(std::tan(block.Slope * 3.141592654 / 180.0) * block.Height);
    if (a == 0 || a == kAbsentFixed)
        a = h / 100;
    block.Corners[OBlock::FaceFoot] = QPoint(x0, y0);
    if (block.Side == -1) {
        block.Corners[OBlock::BackFoot] = QPoint(x0 - w, y0);
        block.Corners[OBlock::BackTop] = QPoint(x0 - w - a, y0 + h);
        block.Corners[OBlock::FaceTop] = QPoint(x0 - a, y0 + h);
    } else {
        block.Corners[OBlock::BackFoot] = QPoint(x0 + w, y0);
        block.Corners[OBlock::BackTop] = QPoint(x0 + w + (block.Side == 0 ? -a : a), y0 + h);
        block.Corners[OBlock::FaceTop] = QPoint(x0 + a, y0 + h);
    }
}

Corners CommitBlock(CTolvenhartDoc& doc, OBlock& block, const ORinfo& first, const ORinfo& second,
                    const ProductCatalogue* catalogue, const Soils& soils, const Geometry& g)
{
    block.Rinfos.clear();
    for (const ORinfo* definition : {&first, &second}) {
        if (definition == &second && second.CatalogueId == 0)
            break;
        auto copy = std::make_unique<ORinfo>(*definition);
        if (catalogue)
            if (const Geotessuto* product = copy->FindProduct(*catalogue))
                copy->TakeProduct(*product, block.SoilClass);
        block.Rinfos.push_back(std::move(copy));
    }
    block.SymmetricMirrored = 0;
    block.Reserved = {};
    block.OriginY = static_cast<float>(-g.D);
    ComputeBlockCorners(block);
    const Corners corners{Metres(block.Corners[OBlock::BackFoot]),
                          Metres(block.Corners[OBlock::BackTop]),
                          Metres(block.Corners[OBlock::FaceTop])};

    block.CageFillSoil = block.ProductType == 1 ? soils.Fill : soils.Embankment;
    block.BackfillSoil = Either(soils.Backfill, soils.Retained);
    block.EmbankmentSoil = soils.Embankment;
    block.FoundationSoil = Either(soils.UpperFoundation, soils.Foundation);
    block.CoverSoil = Either(soils.Cover, soils.Retained);
    block.CoverPoints.clear();
    for (const QPointF& p : CoverPoints(g, false))
        AppendPoint(block.CoverPoints, p.x(), p.y());
    block.FoundationDepth = static_cast<float>(g.D);
    block.FrontSlope = static_cast<float>(g.Alpha);

    Clear(doc.m_BlockWalls);
    doc.m_BlockWalls.push_back(std::make_unique<OBlock>(block));
    block.ProductType = 1;
    return corners;
}

std::vector<Course> CoursesFromRows(const std::vector<QStringList>& rows)
{
    // The table as typed (an empty cell no number), cut as the wall editor cuts it.
    std::vector<WallEditing::CourseRow> typed;
    for (const QStringList& row : rows) {
        const auto number = [&row](int i) -> std::optional<double> {
            const QString text = i < row.size() ? row[i].trimmed() : QString();
            if (text.isEmpty())
                return std::nullopt;
            return cParseDouble(text).value_or(0.0);
        };
        typed.push_back({number(0), number(1), number(2)});
    }
    std::vector<Course> courses;
    for (const OGabion& c : WallEditing::BuildCourses(typed))
        courses.push_back({c.Width, c.Height, c.Backing});
    return courses;
}

Corners CommitGabion(CTolvenhartDoc& doc, OGabionWall& wall, const std::vector<Course>& courses,
                     const Soils& soils, const Geometry& g)
{
    wall.Tilt = std::abs(wall.Tilt);
    wall.OriginY = static_cast<float>(-g.D);
    wall.Gabions.clear();
    for (const Course& c : courses)
        wall.Gabions.push_back(std::make_unique<OGabion>(static_cast<float>(c.Width),
                                                         static_cast<float>(c.Height),
                                                         static_cast<float>(c.Backing)));
    Corners corners;
    if (!wall.Gabions.empty() && wall.ComputeCorners().ok()) {
        corners.BackBase = Metres(wall.Gabions.front()->Corners[1]);
        corners.BackTop = Metres(wall.Gabions.back()->Corners[2]);
        corners.FrontTop = Metres(wall.Gabions.back()->Corners[3]);
    }
    wall.FillSoil = soils.Fill;
    wall.BackfillSoil = Either(soils.Backfill, soils.Retained);
    wall.FoundationSoil = Either(soils.UpperFoundation, soils.Foundation);
    wall.CoverSoil = Either(soils.Cover, soils.Retained);
    wall.CoverPoints.clear();
    for (const QPointF& p : CoverPoints(g, true))
        AppendPoint(wall.CoverPoints, p.x(), p.y());
    wall.FoundationDepth = static_cast<float>(g.D);
    wall.FrontSlope = static_cast<float>(g.Alpha);
    Clear(doc.m_GabionWalls);
    doc.m_GabionWalls.push_back(std::make_unique<OGabionWall>(wall));
    return corners;
}

void BuildStrata(CTolvenhartDoc& doc, const Soils& soils, const Geometry& g, const Layers& l,
                 const Corners& c)
{
    Clear(doc.m_Strata);
    FrontGround(doc, soils, g, l);
    BackGround(doc, soils, l, c);
}

} // namespace WizardProject

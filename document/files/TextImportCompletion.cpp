#include "document/files/TextImportCompletion.h"

#include "document/CTolvenhartDoc.h"
#include "document/WallStacking.h"
#include "model/FixedMath.h"
#include "model/TagReader.h"
#include "platform/ShownName.h"
#include "standards/ProductCatalogue.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace TextImportCompletion {

namespace {

qint32 Fixed(double metres)
{
    const qint32 value = LengthToFixed(metres);
    return value == kAbsentFixed ? 0 : value;
}

// Removes the objects `drop` selects from `list`, naming each in the report.
template <class T, class Drop>
void RemoveIf(std::vector<std::unique_ptr<T>>& list, TextImportReport& report, Drop drop)
{
    for (auto it = list.begin(); it != list.end();) {
        QString reason;
        if (drop(**it, reason)) {
            report.Dropped << reason;
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

void RemoveStrataWithoutSoil(CTolvenhartDoc& doc, TextImportReport& report)
{
    RemoveIf(doc.m_Strata, report, [](const OStrata& stratum, QString& reason) {
        reason = QStringLiteral("Stratum %1: it has no soil.").arg(ShownName(stratum.Name));
        return stratum.BedRock == 0 && !stratum.Soil;
    });
}

void CompleteGabionWalls(CTolvenhartDoc& doc, TextImportReport& report)
{
    RemoveIf(doc.m_GabionWalls, report, [](OGabionWall& wall, QString& reason) {
        reason = QStringLiteral("Gabion wall %1: its courses lie outside the section's range.")
                     .arg(ShownName(wall.Name));
        return !wall.ComputeCorners().ok();
    });
}

void CompleteOstrelWalls(CTolvenhartDoc& doc)
{
    for (auto& wall : doc.m_OstrelWalls) {
        DeriveOstrelCorners(*wall);
        doc.GenerateOstrelLayers(*wall);
    }
}

void DefaultSoils(OBlock& wall, CTolvenhartDoc& doc)
{
    if (!wall.EmbankmentSoil)
        wall.EmbankmentSoil = doc.m_Soils.front().get();
    if (wall.SegmentWall) {
        wall.CageFillSoil = doc.BedrockSoil();
        wall.CageFillSoilNumber = 1;
    } else if (!wall.CageFillSoil) {
        wall.CageFillSoil = wall.EmbankmentSoil.get();
    }
    for (ObjectLink<OSoil>* soil : {&wall.CoverSoil, &wall.BackfillSoil, &wall.FoundationSoil}) {
        if (!*soil)
            *soil = wall.EmbankmentSoil.get();
    }
}

bool CompleteBlockWall(OBlock& wall, CTolvenhartDoc& doc, TextImportReport& report, QString& reason)
{
    if (wall.Rinfos.empty() || doc.m_Soils.empty() || doc.m_Strata.empty()) {
        reason = QStringLiteral("Block wall %1: it has no reinforcement, or the project has no "
                                "soil or no stratum.")
                     .arg(ShownName(wall.Name));
        return false;
    }
    DefaultSoils(wall, doc);
    if (!MatchProducts(wall, doc.Services().products, report)) {
        reason = QStringLiteral("Block wall %1: its product %2 %3 %4 is not in the catalogue.")
                     .arg(ShownName(wall.Name), ShownName(wall.Rinfos[0]->Producer),
                          ShownName(wall.Rinfos[0]->Family), ShownName(wall.Rinfos[0]->Model));
        return false;
    }
    DeriveBlockCorners(wall);
    return true;
}

void CompleteBlockWalls(CTolvenhartDoc& doc, TextImportReport& report, const RecordLines& lines)
{
    RemoveIf(doc.m_BlockWalls, report, [&](OBlock& wall, QString& reason) {
        return !CompleteBlockWall(wall, doc, report, reason);
    });
    // A removed wall may have been the support of another: test after all are
    // in. The wall is named by the line of its record, as the reader names
    // the walls it leaves out.
    RemoveIf(doc.m_BlockWalls, report, [&](OBlock& wall, QString& reason) {
        const auto line = lines.find(&wall);
        reason = line == lines.end()
                     ? QStringLiteral("Block wall %1: the wall it stands on (%2) is missing.")
                           .arg(ShownName(wall.Name), ShownName(wall.PiggyBack))
                     : TagReader::Message(
                           TextRecordString::SupportLeftOut,
                           {QString::number(line->second),
                            TagReader::Named(
                                TagReader::Message(TextRecordString::KindBlockWall, {}), wall.Name),
                            ShownName(wall.PiggyBack)});
        return !wall.PiggyBack.isEmpty() && !WallStacking::IsStackGrounded(doc.m_BlockWalls, wall);
    });
}

const Geotessuto* FindProduct(const ORinfo& rinfo, const ProductCatalogue* products)
{
    return products ? rinfo.FindProduct(*products) : nullptr;
}

// The values a definition read from a project text takes from its product: the
// interaction of the wall's soil class, the other values as the product states
// them for every class.
void TakeProduct(ORinfo& rinfo, const Geotessuto& product, qint32 soilClass)
{
    rinfo.CatalogueId = product.ID;
    rinfo.Producer = product.Costruttore;
    rinfo.Family = product.Famiglia;
    rinfo.Model = product.Modello;
    rinfo.Anchorage = product.Ancoraggio;
    rinfo.PullOutCoefficient = product.CSfilamentoRr;
    rinfo.RuptureSafety = product.CSRottura;
    rinfo.PullOutSafety = product.CSSfilamento;
    rinfo.Strength = product.Resistenza;
    rinfo.DisplacementE = product.SpostamentoE;
    rinfo.DisplacementR = product.SpostamentoR;
    rinfo.Reinforcement = static_cast<quint16>(product.Rinforzo);
    rinfo.PullOutFlag = static_cast<quint16>(product.VSfilamento);
    rinfo.J = product.J;
    const float byClass[] = {product.C1, product.C2, product.C3, product.C4};
    if (soilClass >= 1 && soilClass <= 4)
        rinfo.Interaction = byClass[soilClass - 1];
}

// The first definition decides the wall's product type and, for facing
// products, its pitch and flap (and for type 2 its slope).
void TakeFacing(OBlock& wall, const Geotessuto& product)
{
    ORinfo& first = *wall.Rinfos.front();
    wall.ProductType = product.Tipo;
    if (product.Tipo != 1 && !wall.SegmentWall)
        wall.CageFillSoil = wall.EmbankmentSoil.get();
    if (product.Tipo == 1 || product.Tipo == 2) {
        first.Pitch = product.H;
        first.WrapHeight = product.H;
        first.Flap = product.W;
    }
    if (product.Tipo == 2)
        wall.Slope = product.S;
    wall.PitchP = Fixed(first.Pitch);
    wall.FlapJ = Fixed(first.Flap);
}

} // namespace

void Complete(CTolvenhartDoc& doc, TextImportReport& report, const RecordLines& lines)
{
    RemoveStrataWithoutSoil(doc, report);
    CompleteGabionWalls(doc, report);
    CompleteOstrelWalls(doc);
    CompleteBlockWalls(doc, report, lines);
}

bool MatchProducts(OBlock& wall, const ProductCatalogue* products, TextImportReport& report)
{
    const Geotessuto* facing = FindProduct(*wall.Rinfos.front(), products);
    if (!facing)
        return false;
    TakeProduct(*wall.Rinfos.front(), *facing, wall.SoilClass);
    TakeFacing(wall, *facing);
    for (auto it = wall.Rinfos.begin() + 1; it != wall.Rinfos.end();) {
        const Geotessuto* product = FindProduct(**it, products);
        if (!product || product->Tipo == 1 || product->Tipo == 2) {
            report.Dropped << QStringLiteral("Block wall %1: reinforcement %2 %3 %4 is not a "
                                             "reinforcement of the catalogue.")
                                  .arg(ShownName(wall.Name), ShownName((*it)->Producer),
                                       ShownName((*it)->Family), ShownName((*it)->Model));
            it = wall.Rinfos.erase(it);
            continue;
        }
        TakeProduct(**it, *product, wall.SoilClass);
        ++it;
    }
    return true;
}

void DeriveBlockCorners(OBlock& wall)
{
    const qint64 w = Fixed(wall.Width);
    const qint64 h = Fixed(wall.Height);
    const qint64 x0 = Fixed(wall.OriginX);
    const qint64 y0 = Fixed(wall.OriginY);
    qint64 l = Fixed(std::tan(qDegreesToRadians(double(wall.Slope))) * wall.Height);
    if (l == 0)
        l = h / 100;
    const qint64 top = y0 + h;
    qint64 x2 = x0 + w, x3 = x0 + w + l, x4 = x0 + l;
    if (wall.Side == -1) {
        x2 = x0 - w;
        x3 = x0 - w - l;
        x4 = x0 - l;
    } else if (wall.Side == 0) {
        x3 = x0 + w - l;
    }
    wall.Corners[OBlock::FaceFoot] = QPoint(FixedClamp(x0), FixedClamp(y0));
    wall.Corners[OBlock::BackFoot] = QPoint(FixedClamp(x2), FixedClamp(y0));
    wall.Corners[OBlock::BackTop] = QPoint(FixedClamp(x3), FixedClamp(top));
    wall.Corners[OBlock::FaceTop] = QPoint(FixedClamp(x4), FixedClamp(top));
}

void DeriveOstrelCorners(OOstrel& wall)
{
    const qint64 x0 = Fixed(wall.Abscissa);
    const qint64 y0 = Fixed(wall.Ordinate);
    const qint64 height = Fixed(wall.WallHeight);
    const qint64 o = height / 100;
    const qint64 l1 = Fixed(wall.Block1LayerLength);
    const int blocks = wall.NumberOfBlocks;
    const qint64 t = blocks == 3   ? Fixed(wall.Block3LayerLength)
                     : blocks == 2 ? Fixed(wall.Block2LayerLength)
                                   : l1;
    const qint64 h = Fixed(double(wall.Block1LayerLength) - wall.Block2LayerLength);
    const qint64 p = Fixed(double(wall.Block2Layers) * wall.FacingPitch);
    const qint64 d23 = Fixed(double(wall.Block2LayerLength) - wall.Block3LayerLength);
    const qint64 p3 = Fixed(double(wall.Block3Layers) * wall.FacingPitch);
    const qint64 s = wall.WallSide > 0 ? 1 : wall.WallSide < 0 ? -1 : 0;
    auto& a = wall.CornersA;
    auto& b = wall.CornersB;
    const auto point = [](qint64 x, qint64 y) { return QPoint(FixedClamp(x), FixedClamp(y)); };

    if (s != 0) {
        a[0].setX(FixedClamp(x0));
        a[3].setX(FixedClamp(x0 + s * o));
        a[1].setX(FixedClamp(x0 + s * t));
        a[2].setX(FixedClamp(s > 0 ? x0 + o + l1 : x0 - 2 * o - l1));
    }
    a[0].setY(FixedClamp(y0));
    a[1].setY(FixedClamp(y0));
    a[2].setY(FixedClamp(y0 + height));
    a[3].setY(FixedClamp(y0 + height));
    const qint64 c2x = a[1].x();
    b.fill(point(c2x, y0));
    if (blocks == 2) {
        b[2] = point(c2x + s * o, y0 + p);
        b[3] = point(c2x + s * h, y0 + p);
    } else if (blocks == 3) {
        b[0] = point(c2x + s * o, y0 + p3);
        b[1] = point(c2x + s * d23, y0 + p3);
        b[2] = point(qint64(b[1].x()) + s * o, y0 + p3 + p);
        b[3] = point(qint64(b[1].x()) + s * h, y0 + p3 + p);
    }
}

} // namespace TextImportCompletion

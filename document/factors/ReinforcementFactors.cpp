#include "document/factors/ReinforcementFactors.h"

#include "standards/CADODatabase.h"
#include "standards/Geotessuto.h"
#include "standards/ProductCatalogue.h"
#include "standards/tables/TMoltiplicatoriRinforzi.h"
#include "document/CTolvenhartDoc.h"
#include "document/factors/FactorMap.h"
#include "document/factors/StandardClasses.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>
#include <utility>

namespace ReinforcementFactors {

namespace {

const std::array<QString, 8> kColumns = {
    QStringLiteral("CS Rottura"), QStringLiteral("CS Sfilamento"), QStringLiteral("CS Rott1"),
    QStringLiteral("CS Sfila1"),  QStringLiteral("CS Rott2"),      QStringLiteral("CS Sfila2"),
    QStringLiteral("CS Rott3"),   QStringLiteral("CS Sfila3")};

std::array<float*, 8> WorkValues(Geotessuto& p)
{
    return {&p.WorkCSRottura, &p.WorkCSSfilamento, &p.WorkCSRott1, &p.WorkCSSfila1,
            &p.WorkCSRott2,   &p.WorkCSSfila2,     &p.WorkCSRott3, &p.WorkCSSfila3};
}

void ResetWorkValues(Geotessuto& p)
{
    p.WorkCSRottura = p.CSRottura;
    p.WorkCSSfilamento = p.CSSfilamento;
    p.WorkCSRott1 = p.CSRott1;
    p.WorkCSSfila1 = p.CSSfila1;
    p.WorkCSRott2 = p.CSRott2;
    p.WorkCSSfila2 = p.CSSfila2;
    p.WorkCSRott3 = p.CSRott3;
    p.WorkCSSfila3 = p.CSSfila3;
}

bool SortsBefore(const Geotessuto* a, const Geotessuto* b)
{
    return std::tie(a->Costruttore, a->Famiglia, a->Modello) <
           std::tie(b->Costruttore, b->Famiglia, b->Modello);
}

bool Contains(const std::vector<Geotessuto*>& list, const Geotessuto* product)
{
    return std::find(list.begin(), list.end(), product) != list.end();
}

void ReadStandardValues(CADODatabase& db, qint32 standard, const std::vector<Geotessuto*>& used)
{
    TMoltiplicatoriRinforzi table(db);
    if (!table.Open(table.FormatSelectByNormative(standard)))
        return;
    for (; !table.IsEof(); table.MoveNext()) {
        qint32 model = 0;
        if (!table.GetFieldValue(QStringLiteral("ID Modello"), model))
            continue;
        for (Geotessuto* product : used) {
            if (product->ID != model)
                continue;
            const std::array<float*, 8> values = WorkValues(*product);
            for (size_t i = 0; i < values.size(); ++i)
                table.GetFieldValue(kColumns[i], *values[i]);
        }
    }
}

// The working rupture and pull-out coefficients of a soil class (1 to 4);
// nothing for another class.
std::optional<std::pair<float, float>> SoilClassValues(const Geotessuto& p, qint32 soilClass)
{
    switch (soilClass) {
    case 1:
        return std::pair{p.WorkCSRottura, p.WorkCSSfilamento};
    case 2:
        return std::pair{p.WorkCSRott1, p.WorkCSSfila1};
    case 3:
        return std::pair{p.WorkCSRott2, p.WorkCSSfila2};
    case 4:
        return std::pair{p.WorkCSRott3, p.WorkCSSfila3};
    default:
        return std::nullopt;
    }
}

void SetLayerSafety(CTolvenhartDoc& doc, const ProductCatalogue& catalogue,
                    const std::vector<Geotessuto*>& used)
{
    const float a = FactorMap::FactorOf(doc, StandardClasses::TypeClass(doc, 11));
    const float b = FactorMap::FactorOf(doc, StandardClasses::TypeClass(doc, 12));
    for (auto& block : doc.m_BlockWalls) {
        for (auto& layer : block->Geogrids) {
            const ORinfo* rinfo = layer->Rinfo;
            const Geotessuto* product = rinfo ? rinfo->FindProduct(catalogue) : nullptr;
            if (!product || !Contains(used, product))
                continue;
            if (const auto values = SoilClassValues(*product, block->SoilClass)) {
                layer->RuptureSafety = a * values->first;
                layer->PullOutSafety = values->second * b;
            }
        }
    }
}

} // namespace

void CollectUsedProducts(const CTolvenhartDoc& doc, const ProductCatalogue& catalogue,
                         std::vector<Geotessuto*>& list, bool sorted)
{
    std::vector<Geotessuto*> used;
    for (const auto& block : doc.m_BlockWalls) {
        for (const auto& rinfo : block->Rinfos) {
            Geotessuto* product = rinfo->FindProduct(catalogue);
            if (!product || Contains(used, product))
                continue;
            ResetWorkValues(*product);
            used.push_back(product);
        }
    }
    for (Geotessuto* product : used) {
        if (sorted)
            list.insert(std::upper_bound(list.begin(), list.end(), product, SortsBefore), product);
        else
            list.push_back(product);
    }
}

void LoadReinforcementFactors(CTolvenhartDoc& doc, const ProductCatalogue& catalogue,
                              CADODatabase& db, std::vector<Geotessuto*>& list, bool listOnly)
{
    std::vector<Geotessuto*> used;
    CollectUsedProducts(doc, catalogue, used, listOnly);
    list.insert(list.end(), used.begin(), used.end());
    if (doc.m_nStandardId == 0 || used.empty())
        return;
    ReadStandardValues(db, doc.m_nStandardId, used);
    if (!listOnly)
        SetLayerSafety(doc, catalogue, used);
}

} // namespace ReinforcementFactors

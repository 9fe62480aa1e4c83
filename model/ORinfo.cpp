#include "model/ORinfo.h"

#include "model/RecordVersion.h"

#include "standards/Geotessuto.h"
#include "standards/ProductCatalogue.h"

#include <cmath>
#include <optional>

namespace {

// The values of a product that depend on the soil class of the wall.
struct SoilClassValues
{
    float interaction;
    float ruptureSafety;
    float pullOutSafety;
};

std::optional<SoilClassValues> soilClassValues(const Geotessuto& p, qint32 soilClass)
{
    switch (soilClass) {
    case 1:
        return SoilClassValues{p.C1, p.CSRottura, p.CSSfilamento};
    case 2:
        return SoilClassValues{p.C2, p.CSRott1, p.CSSfila1};
    case 3:
        return SoilClassValues{p.C3, p.CSRott2, p.CSSfila2};
    case 4:
        return SoilClassValues{p.C4, p.CSRott3, p.CSSfila3};
    default:
        return std::nullopt;
    }
}

// Equal values, a value that is not a number counting as equal to another one:
// a definition copied from its product agrees with it, whatever the file held.
bool same(float a, float b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

Geotessuto* ORinfo::FindProduct(const ProductCatalogue& catalogue) const
{
    if (CatalogueId != 0)
        return catalogue.find(CatalogueId);
    return catalogue.FindGeotessuto(Producer, Family, Model);
}

void ORinfo::TakeProduct(const Geotessuto& product, qint32 soilClass)
{
    CatalogueId = product.ID;
    Producer = product.Costruttore;
    Family = product.Famiglia;
    Model = product.Modello;
    Anchorage = product.Ancoraggio;
    PullOutCoefficient = product.CSfilamentoRr;
    Strength = product.Resistenza;
    DisplacementE = product.SpostamentoE;
    DisplacementR = product.SpostamentoR;
    J = product.J;
    Reinforcement = static_cast<quint16>(product.Rinforzo);
    PullOutFlag = static_cast<quint16>(product.VSfilamento);
    if (const auto values = soilClassValues(product, soilClass)) {
        Interaction = values->interaction;
        RuptureSafety = values->ruptureSafety;
        PullOutSafety = values->pullOutSafety;
    }
}

bool ORinfo::AgreesWith(const Geotessuto& product, qint32 soilClass) const
{
    if (!same(Anchorage, product.Ancoraggio) || !same(PullOutCoefficient, product.CSfilamentoRr) ||
        !same(Strength, product.Resistenza) || !same(DisplacementE, product.SpostamentoE) ||
        !same(DisplacementR, product.SpostamentoR) || !same(J, product.J) ||
        Reinforcement != static_cast<quint16>(product.Rinforzo) ||
        PullOutFlag != static_cast<quint16>(product.VSfilamento))
        return false;
    const auto values = soilClassValues(product, soilClass);
    return !values ||
           (same(Interaction, values->interaction) && same(RuptureSafety, values->ruptureSafety) &&
            same(PullOutSafety, values->pullOutSafety));
}

void ORinfo::serialize(Archive& ar)
{
    const quint16 version = SerializeRecordVersion(ar, 3, className());
    ar.serialize(CatalogueId);
    ar.serialize(Producer);
    ar.serialize(Family);
    ar.serialize(Model);
    ar.serialize(Length);
    ar.serialize(Offset);
    ar.serialize(Pitch);
    ar.serialize(Flap);
    ar.serialize(WrapHeight);
    ar.serialize(Anchorage);
    ar.serialize(Interaction);
    if (version >= 2)
        ar.serialize(PullOutCoefficient);
    else
        PullOutCoefficient = Interaction;
    ar.serialize(RuptureSafety);
    ar.serialize(PullOutSafety);
    ar.serialize(Strength);
    ar.serialize(DisplacementE);
    ar.serialize(DisplacementR);
    ar.serialize(Reinforcement);
    if (version >= 1)
        ar.serialize(PullOutFlag);
    if (version >= 3)
        ar.serialize(J);
    else
        J = kDefaultJ;
}

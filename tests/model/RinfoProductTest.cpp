#include "model/ORinfo.h"

#include "standards/CADODatabase.h"
#include "standards/CatalogueDatabase.h"
#include "standards/Geotessuto.h"
#include "standards/ProductCatalogue.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A product whose coefficient columns hold distinct values: C1..C4 are 11..14,
// the rupture safeties 21..24 and the pull-out safeties 31..34 (by soil class).
std::unique_ptr<Geotessuto> product(qint32 id, const QString& model)
{
    auto p = std::make_unique<Geotessuto>();
    p->ID = id;
    p->Tipo = 3;
    p->Costruttore = "Maker";
    p->Famiglia = "Grid";
    p->Modello = model;
    p->Ancoraggio = 0.15f;
    p->CSfilamentoRr = 0.9f;
    p->C1 = 11, p->C2 = 12, p->C3 = 13, p->C4 = 14;
    p->CSRottura = 21, p->CSRott1 = 22, p->CSRott2 = 23, p->CSRott3 = 24;
    p->CSSfilamento = 31, p->CSSfila1 = 32, p->CSSfila2 = 33, p->CSSfila3 = 34;
    p->Resistenza = 60;
    p->SpostamentoE = 0.002f;
    p->SpostamentoR = 0.05f;
    p->Rinforzo = 2;
    p->VSfilamento = 0;
    p->J = 700;
    return p;
}

} // namespace

TEST(RinfoProduct, TakesTheColumnsOfTheSoilClass)
{
    const auto grid = product(7, "GX 60");
    struct Case
    {
        qint32 soilClass;
        float interaction, rupture, pullOut; // -1: the definition's own value stays
    };
    const Case cases[] = {
        {1, 11, 21, 31}, {2, 12, 22, 32}, {3, 13, 23, 33},
        {4, 14, 24, 34}, {0, -1, -1, -1}, {5, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soilClass);
        ORinfo rinfo;
        rinfo.Interaction = rinfo.RuptureSafety = rinfo.PullOutSafety = -1;
        rinfo.TakeProduct(*grid, c.soilClass);
        EXPECT_EQ(rinfo.CatalogueId, 7);
        EXPECT_EQ(rinfo.Model, "GX 60");
        EXPECT_EQ(rinfo.Anchorage, 0.15f);
        EXPECT_EQ(rinfo.PullOutCoefficient, 0.9f);
        EXPECT_EQ(rinfo.Strength, 60.0f);
        EXPECT_EQ(rinfo.J, 700.0f);
        EXPECT_EQ(rinfo.Reinforcement, 2);
        EXPECT_EQ(rinfo.PullOutFlag, 0);
        EXPECT_EQ(rinfo.Interaction, c.interaction);
        EXPECT_EQ(rinfo.RuptureSafety, c.rupture);
        EXPECT_EQ(rinfo.PullOutSafety, c.pullOut);
        EXPECT_TRUE(rinfo.AgreesWith(*grid, c.soilClass));
    }
}

TEST(RinfoProduct, AnyDifferentValueDisagrees)
{
    const auto grid = product(7, "GX 60");
    ORinfo taken;
    taken.TakeProduct(*grid, 2);
    const std::function<void(ORinfo&)> changes[] = {
        [](ORinfo& r) { r.Anchorage += 1; },     [](ORinfo& r) { r.PullOutCoefficient += 1; },
        [](ORinfo& r) { r.Strength += 1; },      [](ORinfo& r) { r.DisplacementE += 1; },
        [](ORinfo& r) { r.DisplacementR += 1; }, [](ORinfo& r) { r.J += 1; },
        [](ORinfo& r) { r.Reinforcement += 1; }, [](ORinfo& r) { r.PullOutFlag += 1; },
        [](ORinfo& r) { r.Interaction += 1; },   [](ORinfo& r) { r.RuptureSafety += 1; },
        [](ORinfo& r) { r.PullOutSafety += 1; },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        ORinfo rinfo = taken;
        changes[i](rinfo);
        EXPECT_FALSE(rinfo.AgreesWith(*grid, 2));
    }
    // The soil class chooses which columns are compared.
    EXPECT_FALSE(taken.AgreesWith(*grid, 1));
}

TEST(RinfoProduct, FindsItsProductByIdOrByTexts)
{
    ProductCatalogue catalogue;
    catalogue.insert(product(7, "GX 60"));
    catalogue.insert(product(8, "GX 80"));

    ORinfo byId;
    byId.CatalogueId = 8;
    byId.Model = "GX 60"; // the id wins over the texts
    ASSERT_NE(byId.FindProduct(catalogue), nullptr);
    EXPECT_EQ(byId.FindProduct(catalogue)->ID, 8);

    ORinfo byTexts;
    byTexts.Producer = "MAKER";
    byTexts.Family = "grid";
    byTexts.Model = "gx 60";
    ASSERT_NE(byTexts.FindProduct(catalogue), nullptr);
    EXPECT_EQ(byTexts.FindProduct(catalogue)->ID, 7);

    ORinfo missing;
    missing.CatalogueId = 9;
    missing.Producer = "Maker";
    missing.Family = "Grid";
    missing.Model = "GX 60";
    EXPECT_EQ(missing.FindProduct(catalogue), nullptr);
}

// A definition named by its texts finds its product in the catalogue of the
// shipped database and takes the silt columns of it.
TEST(RinfoProduct, ShippedCatalogue)
{
    CADODatabase db;
    ASSERT_TRUE(
        db.Open(CADODatabase::BuildConnectionString(QStringLiteral(STANDARDS_DB_PATH), QString())));
    ProductCatalogue catalogue;
    QString source;
    ASSERT_GT(LoadCatalogueFromDatabase(db, catalogue, source), 0);

    ORinfo rinfo;
    rinfo.Producer = "generic geogrids";
    rinfo.Family = "PET geogrid GX";
    rinfo.Model = "gx 55";
    const Geotessuto* grid = rinfo.FindProduct(catalogue);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->ID, 11);
    EXPECT_FALSE(rinfo.AgreesWith(*grid, 3));

    rinfo.TakeProduct(*grid, 3);
    EXPECT_EQ(rinfo.CatalogueId, 11);
    EXPECT_EQ(rinfo.Model, "GX 55");
    EXPECT_FLOAT_EQ(rinfo.Interaction, 0.75f);
    EXPECT_FLOAT_EQ(rinfo.RuptureSafety, 1.67f);
    EXPECT_FLOAT_EQ(rinfo.PullOutSafety, 1.0f);
    EXPECT_FLOAT_EQ(rinfo.PullOutCoefficient, 0.8f);
    EXPECT_FLOAT_EQ(rinfo.Strength, 55.0f);
    EXPECT_FLOAT_EQ(rinfo.J, 690.0f);
    EXPECT_TRUE(rinfo.AgreesWith(*grid, 3));
    EXPECT_EQ(rinfo.FindProduct(catalogue), grid);
}

// The facing units the wall wizards offer (type 1 for the AASHTO wizard and for
// a block wall with the system option, type 2 without it): the shipped
// catalogue holds one of every kind they design.
TEST(RinfoProduct, ShippedCatalogueHasAFacingUnitOfEveryKind)
{
    CADODatabase db;
    ASSERT_TRUE(
        db.Open(CADODatabase::BuildConnectionString(QStringLiteral(STANDARDS_DB_PATH), QString())));
    ProductCatalogue catalogue;
    QString source;
    ASSERT_GT(LoadCatalogueFromDatabase(db, catalogue, source), 0);
    struct Kind
    {
        const char* family;
        qint16 type;
        float height, width; // m
    } kinds[] = {{"Gabion-faced unit GF", 1, 1.0f, 1.0f},
                 {"Segmental block unit SB", 1, 0.2032f, 0.3048f}, // 8 in by 12 in
                 {"Inclined mesh facing IM", 2, 0.73f, 0.5f}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.family);
        const Geotessuto* found = nullptr;
        for (const auto& [id, product] : catalogue.products())
            if (product->Famiglia == QLatin1String(k.family) && !found)
                found = product.get();
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->Tipo, k.type);
        EXPECT_FLOAT_EQ(found->H, k.height);
        EXPECT_FLOAT_EQ(found->W, k.width);
    }
}

/*
 * Tests how ReinforcementFactors gathers the catalogue products that a document's block walls use
 * and, under a chosen standard, writes coefficients into those products and safety factors into
 * each block's geogrid layers. The fixture adds products to a ProductCatalogue and blocks to the
 * document. Each block holds one reinforcement definition and one layer whose safeties start at
 * -1. LoadReinforcementFactors needs the standard's classes loaded and a factor map set on the
 * document before it fills the layers.
 */
#include "FactorsFixture.h"

#include "standards/ProductCatalogue.h"
#include "document/factors/ReinforcementFactors.h"
#include "document/factors/StandardClasses.h"

namespace {

class ReinforcementFactorsTest : public FactorsFixture
{
protected:
    // Catalogue products with the ids of the shipped database: 30 (a woven
    // geotextile the AASHTO standard gives RF 7.0) and 10 (a geogrid).
    Geotessuto& AddProduct(qint32 id, const char* producer, const char* family, const char* model)
    {
        // Working coefficients start at 99 rather than at the catalogue values, so a test can see
        // when the code copies CSRottura and CSRott1 over them.
        auto product = std::make_unique<Geotessuto>();
        product->ID = id;
        product->Tipo = 3;
        product->Costruttore = QString::fromLatin1(producer);
        product->Famiglia = QString::fromLatin1(family);
        product->Modello = QString::fromLatin1(model);
        product->CSRottura = 1.5f;
        product->CSSfilamento = 1.2f;
        product->CSRott1 = 2.5f;
        product->CSSfila1 = 1.3f;
        product->WorkCSRottura = 99.0f;
        product->WorkCSRott1 = 99.0f;
        // The catalogue now owns the product; tests compare the addresses in the list against the
        // reference returned here.
        return *catalogue.insert(std::move(product));
    }

    // A block of soil class `soilClass` with one definition of `product` and one layer.
    OBlock& AddBlock(const Geotessuto& product, qint32 soilClass)
    {
        doc->m_BlockWalls.push_back(std::make_unique<OBlock>());
        OBlock& block = *doc->m_BlockWalls.back();
        block.SoilClass = soilClass;
        block.Rinfos.push_back(std::make_unique<ORinfo>());
        block.Rinfos.back()->TakeProduct(product, soilClass);
        block.Geogrids.push_back(std::make_unique<OGeoGriglia>(block.Rinfos.back().get()));
        // -1 marks a layer the code has not written, so list-only runs, a missing standard and
        // out-of-range classes can be seen to leave it untouched.
        block.Geogrids.back()->RuptureSafety = -1.0f;
        block.Geogrids.back()->PullOutSafety = -1.0f;
        return block;
    }

    ProductCatalogue catalogue;
    std::vector<Geotessuto*> list;
};

TEST_F(ReinforcementFactorsTest, UsedProductsOnceInTextOrderWithCatalogueValues)
{
    Geotessuto& b = AddProduct(10, "b", "F", "M");
    Geotessuto& upper = AddProduct(11, "A", "F", "M");
    Geotessuto& lower = AddProduct(12, "a", "F", "M");
    AddProduct(13, "unused", "F", "M");
    AddBlock(b, 1);
    AddBlock(lower, 1);
    AddBlock(upper, 1);
    AddBlock(b, 2);

    ReinforcementFactors::CollectUsedProducts(*doc, catalogue, list, true);
    // When sorted, producer A comes before a, which comes before b; b appears once even though two
    // blocks use it, and product 13 is left out.
    EXPECT_EQ(list, (std::vector<Geotessuto*>{&upper, &lower, &b}));
    EXPECT_EQ(b.WorkCSRottura, 1.5f);
    EXPECT_EQ(b.WorkCSRott1, 2.5f);

    list.clear();
    ReinforcementFactors::CollectUsedProducts(*doc, catalogue, list, false);
    // When unsorted, the list follows the order in which blocks first use each product.
    EXPECT_EQ(list, (std::vector<Geotessuto*>{&b, &lower, &upper}));
}

TEST_F(ReinforcementFactorsTest, StandardCoefficientsTimesTheFactorsGoIntoTheLayers)
{
    Geotessuto& textile = AddProduct(30, "G", "T", "WT 40");
    Geotessuto& grid = AddProduct(10, "G", "X", "GX 35");
    OBlock& sand = AddBlock(textile, 2);
    OBlock& gravel = AddBlock(grid, 1);
    OBlock& other = AddBlock(textile, 5);
    doc->m_nStandardId = 6;
    StandardClasses::LoadStandardClasses(*doc, *s_db, kEnglish);
    // The expectations show that the factor under 1101 scales rupture safety and the one under
    // 1201 scales pull-out safety. Sand of class 2 gets 1.25 x 7.0 from the textile's second
    // rupture coefficient, and gravel of class 1 gets 1.25 x 1.99 from the grid's first.
    const std::map<qint32, float> factors{{ClassOf(6, 1101), 1.25f}, {ClassOf(6, 1201), 1.5f}};
    doc->m_pFactorMap = &factors;

    ReinforcementFactors::LoadReinforcementFactors(*doc, catalogue, *s_db, list, false);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FLOAT_EQ(textile.WorkCSRott1, 7.0f);
    EXPECT_FLOAT_EQ(textile.WorkCSSfila1, 1.0f);
    EXPECT_FLOAT_EQ(grid.WorkCSRottura, 1.99f);
    EXPECT_FLOAT_EQ(sand.Geogrids.front()->RuptureSafety, 1.25f * 7.0f);
    EXPECT_FLOAT_EQ(sand.Geogrids.front()->PullOutSafety, 1.0f * 1.5f);
    EXPECT_FLOAT_EQ(gravel.Geogrids.front()->RuptureSafety, 1.25f * 1.99f);
    // A soil class outside 1 to 4 leaves its layers alone.
    EXPECT_EQ(other.Geogrids.front()->RuptureSafety, -1.0f);
}

TEST_F(ReinforcementFactorsTest, ListOnlyAndNoStandardLeaveTheLayers)
{
    Geotessuto& textile = AddProduct(30, "G", "T", "WT 40");
    OBlock& block = AddBlock(textile, 1);
    ReinforcementFactors::LoadReinforcementFactors(*doc, catalogue, *s_db, list, false);
    // No standard has been chosen yet, so the product keeps its catalogue value and the layer
    // keeps -1.
    EXPECT_EQ(textile.WorkCSRottura, 1.5f); // catalogue value, no standard
    EXPECT_EQ(block.Geogrids.front()->RuptureSafety, -1.0f);

    doc->m_nStandardId = 6;
    list.clear();
    // Passing true fills the product from standard 6, giving 7.0, but writes no layer.
    ReinforcementFactors::LoadReinforcementFactors(*doc, catalogue, *s_db, list, true);
    EXPECT_FLOAT_EQ(textile.WorkCSRottura, 7.0f);
    EXPECT_EQ(block.Geogrids.front()->RuptureSafety, -1.0f);
}

} // namespace

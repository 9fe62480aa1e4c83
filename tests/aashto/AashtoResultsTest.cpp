#include "aashto/CAashtoInterface.h"
#include "dialogs/DAashtoResultPrp.h"
#include "dialogs/DResultSht.h"
#include "model/OAashto.h"
#include "model/OBlock.h"
#include "model/OSearch.h"
#include "standards/WordFiles.h"
#include "tests/model/RecordBuilder.h"
#include "tests/model/RecordBytes.h"
#include "tests/support/InstalledPack.h"
#include "view/PageOverlays.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

// What an AASHTO check shows after Execute: each factor from the workbook case
// the check stands by (static, or seismic when there is a seismic case and it
// is smaller), named in the view's caption; the result sheet with a page per case.
namespace {

// External stability as the workbook gives it, rows 2 to 9, static and seismic.
OAashto::ResultPairs Pairs(float slidingStatic, float slidingSeismic, float bearingStatic,
                           float bearingSeismic)
{
    return {{{30.0f, 45.0f},
             {150.0f, 150.0f},
             {100.0f * bearingStatic, 100.0f * bearingSeismic}, // bearing resistance
             {100.0f, 100.0f},                                  // bearing load
             {50.0f, 50.0f},                                    // driving force
             {50.0f * slidingStatic, 50.0f * slidingSeismic},   // sliding resistance
             {0.25f, 0.35f},                                    // e of the eccentricity check
             {0.75f, 1.1f}}};                                   // its limit
}

class AashtoResults : public ::testing::Test
{
protected:
    AashtoResults()
    {
        g_Words.clear();
        g_Words.setEntry(25, QStringLiteral("Bearing FS = %.3f"));
        g_Words.setEntry(41, QStringLiteral("Sliding FS = %.3f"));
        wall.Width = 3.0f;
        search.Params.Kind = SearchParameters::KindAashtoCheck;
        search.AashtoWall = &wall;
        search.Aashto = std::make_unique<OAashto>();
        search.HasResults = 1;
    }
    ~AashtoResults() override { g_Words.clear(); }

    // The factors as Execute takes them from the workbook's results.
    void Execute(const OAashto::ResultPairs& pairs, float amax)
    {
        OAashto& a = *search.Aashto;
        a.Pairs = pairs;
        a.Options.B5 = amax;
        TakeGoverningFactors(search);
    }

    InstalledPack pack{ENGLISH_PACK};
    OBlock wall;
    OSearch search;
};

TEST_F(AashtoResults, TheCaptionNamesTheCaseOfEachFactor)
{
    ASSERT_TRUE(pack.ok());
    struct Case
    {
        const char* what;
        OAashto::ResultPairs pairs;
        float amax;
        const char* caption;
    };
    const Case cases[] = {
        {"static smaller", Pairs(1.2f, 1.5f, 2.0f, 2.5f), 0.2f,
         "Sliding FS = 1.200 (static) Bearing FS = 2.000 (static)"},
        {"seismic sliding smaller", Pairs(1.34f, 1.008f, 0.95f, 1.2f), 0.2f,
         "Sliding FS = 1.008 (seismic) Bearing FS = 0.950 (static)"},
        {"both seismic smaller", Pairs(1.34f, 1.008f, 0.95f, 0.695f), 0.2f,
         "Sliding FS = 1.008 (seismic) Bearing FS = 0.695 (seismic)"},
        {"no seismic case", Pairs(1.34f, 1.008f, 0.95f, 0.695f), 0.0f,
         "Sliding FS = 1.340 (static) Bearing FS = 0.950 (static)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Execute(c.pairs, c.amax);
        EXPECT_EQ(PageOverlays::ResultsLine(search).toStdString(), c.caption);
    }
}

// The sheet shows the static case, and the seismic one when the check has it;
// each page gives that case's factors and the forces they come from.
TEST_F(AashtoResults, TheSheetHasAPagePerCase)
{
    ASSERT_TRUE(pack.ok());
    for (const float amax : {0.2f, 0.0f}) {
        SCOPED_TRACE(amax);
        Execute(Pairs(1.34f, 1.008f, 0.95f, 0.695f), amax);
        DResultSht sheet(kUnitsSI, search, QStringLiteral("Results"));
        ASSERT_NE(sheet.m_pAashtoPages[0], nullptr);
        EXPECT_EQ(sheet.m_pAashtoPages[1] != nullptr, amax != 0.0f);
        EXPECT_EQ(sheet.m_pSegmentedPage, nullptr) << "no surfaces to list";
        const struct
        {
            int column;
            const char* tab;
            const char* sliding;
            const char* bearing;
            const char* force;
            const char* e;     // of the eccentricity check (row 8)
            const char* limit; // row 9
            const char* width; // B' = 3 - 2 x 30 (45) / 150, from the bearing check
        } pages[] = {{0, "Static case", "1.34", "0.95", "67", "0.25", "0.75", "2.6"},
                     {1, "Seismic case", "1.008", "0.695", "50.4", "0.35", "1.1", "2.4"}};
        for (const auto& p : pages) {
            DAashtoResultPrp* page = sheet.m_pAashtoPages[p.column].get();
            if (!page)
                continue;
            ASSERT_TRUE(page->ensureCreated());
            EXPECT_EQ(page->caption().toStdString(), p.tab);
            const auto text = [&](int id) {
                auto* box = page->findChild<QLineEdit*>(QStringLiteral("id%1").arg(id));
                return box ? box->text().toStdString() : std::string("(none)");
            };
            EXPECT_EQ(text(1154), p.sliding) << p.tab;
            EXPECT_EQ(text(1161), p.bearing) << p.tab;
            EXPECT_EQ(text(1153), p.force) << p.tab;
            EXPECT_EQ(text(1198), p.e) << p.tab;
            EXPECT_EQ(text(1199), p.limit) << p.tab;
            EXPECT_EQ(text(1197), p.width) << p.tab;
            EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("id1158"))->isVisibleTo(page))
                << "no overturning factor";
        }
    }
}

// The eccentricity the page shows is the eccentricity check's, without the live
// load on the reinforced zone; B' and the pressure stay the bearing check's.
// The level wall 6 m high, L = 4.2 m, 19 kN/m3, 12 kPa of live load, by hand:
// M = 1.5 x 114 x 2 + 1.75 x 24 x 3 = 468 kN m/m; bearing V = 1.35 x 478.8 +
// 1.75 x 12 x 4.2 = 734.58, e_b = 0.6371, B' = 2.9258 m, pressure 734.58 /
// 2.9258 = 251.07 kPa; check V = 646.38, e = 468 / 646.38 = 0.7240 m, limit
// L/4 = 1.05 m. Results saved by the program before it kept the eccentricity
// check (a record of version 3) show the bearing check's e, no limit, and say so.
TEST_F(AashtoResults, ThePageShowsTheEccentricityCheck)
{
    ASSERT_TRUE(pack.ok());
    const OAashto::ResultPairs liveLoadWall = {{{468.0f, 0.0f},
                                                {734.58f, 0.0f},
                                                {1184.2f, 0.0f},
                                                {734.58f, 0.0f},
                                                {213.0f, 0.0f},
                                                {373.19f, 0.0f},
                                                {0.7240f, 0.0f},
                                                {1.05f, 0.0f}}};
    OAashto saved;
    LoadRecord(saved, recordbytes::fixture("aashto_v3.hex"));
    struct Case
    {
        const char* name;
        OAashto::ResultPairs pairs;
        double e, limit; // m; limit 0: its row is hidden
        bool note;
    };
    const Case cases[] = {{"live load on the reinforced zone", liveLoadWall, 0.7240, 1.05, false},
                          {"results of a version 3 record", saved.Pairs, 0.6371, 0.0, true}};
    wall.Width = 4.2f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Execute(c.pairs, 0.0f);
        DResultSht sheet(kUnitsSI, search, QStringLiteral("Results"));
        DAashtoResultPrp* page = sheet.m_pAashtoPages[0].get();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->ensureCreated());
        const auto box = [&](int id) { return page->findChild<QLineEdit*>(QStringLiteral("id%1").arg(id)); };
        const auto shown = [&](int id) { return box(id)->text().toDouble(); };
        EXPECT_NEAR(shown(1198), c.e, 0.0005) << "eccentricity";
        EXPECT_NEAR(shown(1197), 2.9258, 0.0005) << "B' of the bearing check";
        EXPECT_NEAR(shown(1160), 251.07, 0.05) << "pressure on B'";
        EXPECT_EQ(box(1199)->isVisibleTo(page), c.limit > 0.0) << "the limit's row";
        if (c.limit > 0.0) {
            EXPECT_NEAR(shown(1199), c.limit, 0.0005);
        }
        auto* label = page->findChild<QLabel*>(QStringLiteral("id1223"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().contains(QStringLiteral("saved before the eccentricity check")), c.note)
            << label->text().toStdString();
    }
}

// An eccentricity beyond its limit fails the check as a factor below 1 does
// (|e| counts: toward the heel too). The wizard's wall showed static e 1.004 m
// against the 1.000 m allowed and, at PGA 0.4, seismic e 1.867 m against
// 1.467 m, unmarked. The caption names each one beyond with its limit and
// case; the page shades its box as it shades a factor below 1 (the sliding
// factor of 0.95 beside it), and one within as a factor that passes (the
// bearing factor of 2.0).
TEST_F(AashtoResults, AnEccentricityBeyondItsLimitIsMarkedFailing)
{
    ASSERT_TRUE(pack.ok());
    struct Case
    {
        const char* what;
        float e[2], limit[2];
        float amax;
        const char* caption;
        bool beyond[2];
    };
    const char* factors = "Sliding FS = 0.950 (static) Bearing FS = 2.000 (static)";
    const Case cases[] = {
        {"both beyond", {1.004f, 1.867f}, {1.0f, 1.467f}, 0.4f,
         " e = 1.004 m exceeds the 1.000 m allowed (static)"
         " e = 1.867 m exceeds the 1.467 m allowed (seismic)",
         {true, true}},
        {"no seismic case", {1.004f, 1.867f}, {1.0f, 1.467f}, 0.0f,
         " e = 1.004 m exceeds the 1.000 m allowed (static)", {true, false}},
        {"seismic beyond toward the heel", {0.999f, -1.5f}, {1.0f, 1.467f}, 0.4f,
         " e = 1.500 m exceeds the 1.467 m allowed (seismic)", {false, true}},
        {"both within", {0.999f, -1.4f}, {1.0f, 1.467f}, 0.4f, "", {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OAashto::ResultPairs pairs = Pairs(0.95f, 1.5f, 2.0f, 2.5f);
        pairs[6] = {c.e[0], c.e[1]};
        pairs[7] = {c.limit[0], c.limit[1]};
        Execute(pairs, c.amax);
        EXPECT_EQ(PageOverlays::ResultsLine(search).toStdString(), std::string(factors) + c.caption);

        DResultSht sheet(kUnitsSI, search, QStringLiteral("Results"));
        const auto shade = [&](int column, int id) {
            DAashtoResultPrp* page = sheet.m_pAashtoPages[column].get();
            EXPECT_TRUE(page && page->ensureCreated());
            return page ? page->findChild<QLineEdit*>(QStringLiteral("id%1").arg(id))
                              ->palette()
                              .color(QPalette::Base)
                        : QColor();
        };
        // The static sliding factor fails, the bearing factors pass.
        const QColor failing = shade(0, 1154), passing = shade(0, 1161);
        ASSERT_NE(failing, passing);
        for (int column : {0, 1}) {
            if (!sheet.m_pAashtoPages[column])
                continue;
            EXPECT_EQ(shade(column, 1198), c.beyond[column] ? failing : passing)
                << "the eccentricity's box, case " << column;
        }
    }
}

} // namespace

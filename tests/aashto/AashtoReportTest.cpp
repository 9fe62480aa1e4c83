// The AASHTO report of a single and of a stacked wall through the
// word-processor engine on an in-memory copy of the shipped template: every tag
// filled, each value under its own tag, the layer table and the four check
// tables with one row per layer, the view's drawing, and no inf or NaN where
// the workbook gave a divisor of 0.

#include "document/CTolvenhartDoc.h"
#include "document/DocumentView.h"
#include "model/OAashto.h"
#include "model/OBlock.h"
#include "model/ORinfo.h"
#include "model/OSearch.h"
#include "model/OSoil.h"
#include "platform/office/MemoryWordDocument.h"
#include "reports/OWordStack.h"
#include "reports/ReportPicture.h"
#include "standards/WordFiles.h"
#include "tests/model/RecordBuilder.h"
#include "tests/model/RecordBytes.h"
#include "tests/reports/ReportView.h"
#include "tests/support/FodtText.h"
#include "tests/support/InstalledPack.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestFiles.h"

#include <QRegularExpression>

#include <algorithm>

#include <gtest/gtest.h>

#include "tests/support/QtPrinters.h"

namespace {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

using AashtoView = reporttests::ReportView;

class AashtoReport : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ScriptedPrompter quiet;
        ASSERT_TRUE(readWordFileInto(testfiles::dataPath(S("../../data/words/Words_English.txt")),
                                     g_Words, quiet)
                        .ok());
        ASSERT_TRUE(readWordFileInto(
                        testfiles::dataPath(S("../../data/words/AashtoWords_English.txt")),
                        g_AashtoWords, quiet)
                        .ok());
    }

    AashtoReport() : doc(Services())
    {
        const struct
        {
            const char* name;
            float friction, cohesion, weight;
        } soils[] = {{"FILL", 34.0f, 0.0f, 19.0f},
                     {"BACKFILL", 30.0f, 0.0f, 18.0f},
                     {"FOUNDATION", 28.0f, 5.0f, 20.0f}};
        for (const auto& s : soils) {
            doc.m_Soils.push_back(std::make_unique<OSoil>());
            OSoil& soil = *doc.m_Soils.back();
            soil.Name = S(s.name);
            soil.Friction = s.friction;
            soil.Cohesion = s.cohesion;
            soil.DryUnitWeight = soil.WetUnitWeight = s.weight;
        }
        doc.m_BlockWalls.push_back(MakeWall("W1", 3.0f));
        OSearch& s = view.analysis;
        s.Params.Kind = SearchParameters::KindAashtoCheck;
        s.AashtoWallName = S("W1");
        s.AashtoWall = doc.m_BlockWalls[0].get();
        s.Aashto = std::make_unique<OAashto>();
        OAashto& a = *s.Aashto;
        a.FoundationSoilName = S("FOUNDATION");
        a.FoundationSoil = doc.m_Soils[2].get();
        a.Options.B1 = 20.0f;
        a.Options.B2 = 5.0f;
        a.Options.B3 = 12.0f;
        a.Options.B4 = 8.0f;
        a.Options.B5 = 0.2f;
    }

    DocumentServices Services()
    {
        DocumentServices services;
        services.renderReportPicture = [this](DocumentView&, ReportPicture& picture) {
            ++drawn;
            picture.png = QByteArrayLiteral("\x89PNG picture");
            return true;
        };
        return services;
    }

    std::unique_ptr<OBlock> MakeWall(const char* name, float height)
    {
        auto wall = std::make_unique<OBlock>();
        wall->Name = S(name);
        wall->Height = height;
        wall->Width = 3.0f;
        wall->SoilClass = 2;
        wall->EmbankmentSoil = doc.m_Soils[0].get();
        wall->CageFillSoil = doc.m_Soils[0].get();
        wall->BackfillSoil = doc.m_Soils[1].get();
        wall->FoundationSoil = doc.m_Soils[2].get();
        wall->FoundationDepth = 0.5f;
        auto facing = std::make_unique<ORinfo>();
        facing->WrapHeight = 0.2f; // the block height
        facing->Flap = 1.0f;       // the block width
        facing->Pitch = 0.2f;
        facing->Length = wall->Width;
        facing->Producer = S("Maker");
        facing->Family = S("Grid");
        facing->Model = S("G40");
        facing->Strength = 40.0f;
        facing->RuptureSafety = 2.0f;
        wall->Rinfos.push_back(std::move(facing));
        return wall;
    }

    // W2, 2 m high, on W1: the analysed wall is the upper one.
    void Stack()
    {
        doc.m_BlockWalls.push_back(MakeWall("W2", 2.0f));
        OBlock& upper = *doc.m_BlockWalls.back();
        upper.PiggyBack = S("W1");
        upper.Rinfos.front()->Model = S("G20");
        view.analysis.AashtoWall = &upper;
        view.analysis.Aashto->UpperBlock = doc.m_BlockWalls[0].get();
    }

    // Results as the workbook gives them: rows 2-9 of the external stability and,
    // for the layer numbered n (1 the lowest), column c = 100 n + c.
    void GiveResults(int layers)
    {
        OAashto& a = *view.analysis.Aashto;
        a.Pairs = {{{30.0f, 45.0f},
                    {150.0f, 150.0f},
                    {900.0f, 800.0f},
                    {300.0f, 320.0f},
                    {50.0f, 70.0f},
                    {100.0f, 95.0f},
                    {0.25f, 0.35f},
                    {0.75f, 1.1f}}};
        for (int r = 0; r < layers; ++r)
            for (int c = 0; c < 20; ++c)
                a.Tables[size_t(r)][size_t(c)] = float(100 * (layers - r) + c);
        view.analysis.HasResults = 1;
    }

    QString Report(UnitSystem units = kUnitsSI)
    {
        MemoryWordDocument word(testfiles::FodtText(
            testfiles::dataPath(S("../../data/templates/AashtoReport_English.fodt"))));
        doc.m_nUnitSystem = units;
        {
            OWordStack engine(word, units);
            doc.WriteAashtoReport(engine, view);
            EXPECT_FALSE(engine.failed());
            EXPECT_EQ(engine.blockCount(), 0) << "blocks left on the engine";
        }
        return word.text();
    }

    // The words of the report that are no template's: the program's pack.
    InstalledPack english{ENGLISH_PACK};
    CTolvenhartDoc doc;
    AashtoView view{doc};
    int drawn = 0;
};

QString LeftTag(const QString& report)
{
    static const QRegularExpression tag(S("#[A-Za-z0-9.]+#"));
    const auto match = tag.match(report);
    return match.hasMatch() ? match.captured(0) : QString();
}

// The rows of the table under `heading`: the lines that begin with a tab and a
// number, after the heading's two title lines.
QStringList TableRows(const QString& report, const char* heading)
{
    const QStringList lines = report.split(u'\n');
    const qsizetype at = lines.indexOf(S(heading));
    if (at < 0)
        return {};
    static const QRegularExpression row(S("^\\t\\d+\\t"));
    QStringList rows;
    for (qsizetype i = at + 3; i < lines.size() && row.match(lines[i]).hasMatch(); ++i)
        rows << lines[i];
    return rows;
}

QString Line(const QString& report, const char* start)
{
    for (const QString& line : report.split(u'\n'))
        if (line.startsWith(S(start)))
            return line;
    return {};
}

// Every tag is filled; each wall's facing unit shows its width (the block width
// W) under the width and its height (the block height) under the height. A
// layer's elevation is the middle of its course, where the workbook puts it.
TEST_F(AashtoReport, SingleWallFillsEveryTagAndEveryTable)
{
    GiveResults(15);
    const QString text = Report();
    EXPECT_EQ(LeftTag(text), QString()) << text.toStdString();
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(text.count(QChar(0xFFFC)), 1) << "the view's drawing";
    EXPECT_EQ(Line(text, "Facing unit width:"), S("Facing unit width:\t1.000 m"));
    EXPECT_EQ(Line(text, "Facing unit height:"), S("Facing unit height:\t0.200 m"));
    EXPECT_EQ(Line(text, "Wall height H:"), S("Wall height H:\t3.000 m"));
    EXPECT_EQ(Line(text, "Reinforced fill class:"), S("Reinforced fill class:\tSand"));
    EXPECT_EQ(Line(text, "Limit state:"), S("Limit state:\tStrength limit state"));
    // One definition: the facing unit is its own reinforcement.
    EXPECT_EQ(Line(text, "Facing unit:"), S("Facing unit:\tMaker Grid G40"));
    EXPECT_EQ(Line(text, "Reinforcement:"), S("Reinforcement:\tthe facing unit's own"));
    EXPECT_FALSE(text.contains(S("Wall W2")));
    // 4 m high, beta 20 and a slope 5.0 long.
    EXPECT_EQ(Line(text, "Broken backslope height:"), S("Broken backslope height:\t1.820 m"));

    const QStringList layers = TableRows(text, "Reinforcement layers");
    ASSERT_EQ(layers.size(), 15);
    EXPECT_EQ(layers[0], S("\t1\t1\t0.100\t3.000\t2.100"));
    EXPECT_EQ(layers[14], S("\t15\t1\t2.900\t3.000\t2.100"));
    EXPECT_EQ(view.analysis.Aashto->LayerCount, 15);

    // Layer 1 is the last row of the workbook's table. A resistance below its
    // load (a ratio under 1) is marked as failing.
    const struct
    {
        const char* heading;
        const char* first;
    } tables[] = {
        {"Rupture and connection, static",
         "\t1\t104.00\t105.00\t103.0\t102.0\t113.0\t112.0\t0.990 (fails)\t0.991 (fails)"},
        {"Rupture and connection, seismic",
         "\t1\t104.00\t105.00\t115.0\t114.0\t119.0\t118.0\t0.991 (fails)\t0.992 (fails)"},
        {"Pull-out, static", "\t1\t107.00\t108.00\t106.0\t \t \t110.00\t111.00\t1.009"},
        {"Pull-out, seismic",
         "\t1\t107.00\t108.00\t116.0\t \t \t117.00\t111.00\t0.949 (fails)"},
    };
    for (const auto& t : tables) {
        const QStringList rows = TableRows(text, t.heading);
        ASSERT_EQ(rows.size(), 15) << t.heading;
        EXPECT_EQ(rows[0], S(t.first)) << t.heading;
        EXPECT_TRUE(rows[14].startsWith(S("\t15\t150"))) << t.heading;
    }

    EXPECT_EQ(Line(text, "Sliding safety factor"), S("Sliding safety factor\t2.000\t1.357"));
    EXPECT_EQ(Line(text, "Eccentricity e"), S("Eccentricity e (m)\t0.250\t0.350"));
    EXPECT_EQ(Line(text, "Largest eccentricity"), S("Largest eccentricity allowed (m)\t0.750\t1.100"));
    EXPECT_EQ(Line(text, "Eccentricity of the bearing check"),
              S("Eccentricity of the bearing check (m)\t0.200\t0.300"));
    EXPECT_EQ(Line(text, "Effective width B'"), S("Effective width B' (m)\t2.600\t2.400"));
    EXPECT_FALSE(text.contains(S("saved before the eccentricity check")));
    EXPECT_EQ(Line(text, "Bearing pressure"), S("Bearing pressure (kN/m²)\t115.385\t133.333"));
    EXPECT_EQ(Line(text, "Bearing safety factor"), S("Bearing safety factor\t3.000\t2.500"));
}

// Two stacked walls: the bottom wall's layers first (code 1, each at mid-height
// of its course above the base), then the
// analysed upper wall's (code 2, numbers and elevations going on), all with the
// bottom wall's length; both walls are described.
TEST_F(AashtoReport, StackedWallsListTheBottomWallFirst)
{
    Stack();
    GiveResults(25);
    const QString text = Report();
    EXPECT_EQ(LeftTag(text), QString()) << text.toStdString();
    EXPECT_TRUE(text.contains(S("Wall W1")));
    EXPECT_TRUE(text.contains(S("Wall W2")));
    EXPECT_TRUE(text.contains(S("Maker Grid G20")));
    EXPECT_EQ(Line(text, "Wall height H:"), S("Wall height H:\t5.000 m"));
    const QStringList layers = TableRows(text, "Reinforcement layers");
    ASSERT_EQ(layers.size(), 25);
    EXPECT_EQ(layers[14], S("\t15\t1\t2.900\t3.000\t3.500"));
    EXPECT_EQ(layers[15], S("\t16\t2\t3.100\t3.000\t3.500"));
    EXPECT_EQ(layers[24], S("\t25\t2\t4.900\t3.000\t3.500"));
    for (const char* heading : {"Rupture and connection, static", "Rupture and connection, seismic",
                                "Pull-out, static", "Pull-out, seismic"})
        EXPECT_EQ(TableRows(text, heading).size(), 25) << heading;
}

// Without results the report holds the input part only; without a seismic
// check the seismic column is empty and the seismic tables are gone.
TEST_F(AashtoReport, ResultsAndSeismicPartsOnlyWhenThereAreAny)
{
    {
        SCOPED_TRACE("no results");
        const QString text = Report();
        EXPECT_EQ(LeftTag(text), QString());
        EXPECT_FALSE(text.contains(S("External stability")));
        EXPECT_FALSE(text.contains(S("Internal stability")));
        EXPECT_EQ(text.count(QChar(0xFFFC)), 0);
        EXPECT_EQ(drawn, 0);
        EXPECT_EQ(TableRows(text, "Reinforcement layers").size(), 15);
    }
    {
        SCOPED_TRACE("no seismic check");
        GiveResults(15);
        view.analysis.Aashto->Options.B5 = 0.0f;
        const QString text = Report();
        EXPECT_EQ(LeftTag(text), QString());
        EXPECT_EQ(Line(text, "Sliding safety factor"), S("Sliding safety factor\t2.000\t"));
        EXPECT_FALSE(text.contains(S("seismic")));
        EXPECT_EQ(TableRows(text, "Pull-out, static").size(), 15);
    }
}

// A workbook that gave nothing (every result 0): no division reaches the report
// as inf or NaN. No vertical resultant gives no eccentricity, no effective width
// and no base stress; a factor of nothing over nothing is 0, as the view shows.
TEST_F(AashtoReport, ZeroDivisorsWriteNoInfinityNorNaN)
{
    GiveResults(15);
    OAashto& a = *view.analysis.Aashto;
    a.Tables = {};
    a.Pairs = {};
    const QString text = Report();
    EXPECT_EQ(LeftTag(text), QString());
    static const QRegularExpression notANumber(S("\\b(inf|nan)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    EXPECT_FALSE(text.contains(notANumber)) << text.toStdString();
    EXPECT_EQ(Line(text, "Eccentricity e"), S("Eccentricity e (m)\t-\t-"));
    EXPECT_EQ(Line(text, "Effective width B'"), S("Effective width B' (m)\t-\t-"));
    EXPECT_EQ(Line(text, "Bearing resistance (kN/m²)"), S("Bearing resistance (kN/m²)\t-\t-"));
    EXPECT_EQ(Line(text, "Bearing safety factor"), S("Bearing safety factor\t0.000\t0.000"));
    EXPECT_EQ(TableRows(text, "Pull-out, static")[0],
              S("\t1\t0.00\t0.00\t0.0\t \t \t0.00\t0.00\t0.000"));

    // A resultant outside the base: no effective width left to carry a stress.
    a.Pairs[0] = {300.0f, 300.0f}; // moment
    a.Pairs[1] = {150.0f, 150.0f}; // vertical: e = 2 m on a 3 m base
    a.Pairs[2] = {900.0f, 900.0f};
    const QString outside = Report();
    EXPECT_EQ(Line(outside, "Effective width B'"), S("Effective width B' (m)\t-1.000\t-1.000"));
    EXPECT_EQ(Line(outside, "Bearing pressure"), S("Bearing pressure (kN/m²)\t-\t-"));
    // Resistance against no load: the largest factor shown.
    EXPECT_EQ(Line(outside, "Bearing safety factor"), S("Bearing safety factor\t9999.000\t9999.000"));
}

// The report's eccentricity is the eccentricity check's, without the live load
// on the reinforced zone; B' and the pressure are the bearing check's. The level
// wall 6 m high, L = 4.2 m, 19 kN/m3, 12 kPa of live load, by hand: M = 468 kN
// m/m, bearing V = 734.58 kN/m, e_b = 0.6371 m, B' = 2.9258 m, pressure 251.07
// kPa; check e = 468 / (1.35 x 478.8) = 0.7240 m, limit L/4 = 1.05 m. A record
// of version 3, saved before the eccentricity check was kept, shows the
// bearing check's e as before, no limit, and the note.
TEST_F(AashtoReport, TheEccentricityIsTheEccentricityChecks)
{
    GiveResults(15);
    OAashto& a = *view.analysis.Aashto;
    a.Options.B5 = 0.0f;
    doc.m_BlockWalls[0]->Width = 4.2f;
    OAashto saved;
    LoadRecord(saved, recordbytes::fixture("aashto_v3.hex"));
    struct Case
    {
        const char* name;
        OAashto::ResultPairs pairs;
        const char* e;
        const char* limit;
        bool note;
    };
    const Case cases[] = {
        {"live load on the reinforced zone",
         {{{468.0f, 0.0f}, {734.58f, 0.0f}, {1184.2f, 0.0f}, {734.58f, 0.0f}, {213.0f, 0.0f}, {373.19f, 0.0f},
           {0.7240f, 0.0f}, {1.05f, 0.0f}}},
         "Eccentricity e (m)\t0.724\t", "Largest eccentricity allowed (m)\t1.050\t", false},
        {"results of a version 3 record", saved.Pairs, "Eccentricity e (m)\t0.637\t",
         "Largest eccentricity allowed (m)\t-\t", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a.Pairs = c.pairs;
        const QString text = Report();
        EXPECT_EQ(LeftTag(text), QString());
        EXPECT_EQ(Line(text, "Eccentricity e"), S(c.e));
        EXPECT_EQ(Line(text, "Largest eccentricity"), S(c.limit));
        EXPECT_EQ(Line(text, "Eccentricity of the bearing check"),
                  S("Eccentricity of the bearing check (m)\t0.637\t"));
        EXPECT_EQ(Line(text, "Effective width B'"), S("Effective width B' (m)\t2.926\t"));
        EXPECT_EQ(Line(text, "Bearing pressure"), S("Bearing pressure (kN/m²)\t251.070\t"));
        EXPECT_EQ(text.contains(S("saved before the eccentricity check")), c.note);
    }
}

// A check that fails is marked where the report gives it, as the result sheet
// shades it: an eccentricity beyond its limit (the wizard's wall showed static
// e 1.004 m against the 1.000 m allowed, and at PGA 0.4 seismic e 1.867 m
// against 1.467 m) and a factor below 1 (sliding 47.5 / 50 = 0.950). What
// passes is written as before: e 0.999 against 1.000, sliding 1.357.
TEST_F(AashtoReport, AnEccentricityBeyondItsLimitAndAFactorBelowOneAreMarkedFailing)
{
    ASSERT_TRUE(english.ok());
    GiveResults(15);
    OAashto& a = *view.analysis.Aashto;
    a.Options.B5 = 0.4f;
    struct Case
    {
        const char* name;
        float e[2], limit[2], slidingResistance[2];
        const char* eLine;
        const char* slidingLine;
    };
    const Case cases[] = {
        {"both beyond", {1.004f, 1.867f}, {1.0f, 1.467f}, {47.5f, 95.0f},
         "Eccentricity e (m)\t1.004 (fails)\t1.867 (fails)",
         "Sliding safety factor\t0.950 (fails)\t1.357"},
        {"within", {0.999f, -1.2f}, {1.0f, 1.467f}, {100.0f, 95.0f},
         "Eccentricity e (m)\t0.999\t-1.200", "Sliding safety factor\t2.000\t1.357"},
        {"beyond toward the heel", {0.2f, -1.5f}, {1.0f, 1.467f}, {100.0f, 95.0f},
         "Eccentricity e (m)\t0.200\t-1.500 (fails)", "Sliding safety factor\t2.000\t1.357"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a.Pairs[6] = {c.e[0], c.e[1]};
        a.Pairs[7] = {c.limit[0], c.limit[1]};
        a.Pairs[5] = {c.slidingResistance[0], c.slidingResistance[1]};
        const QString text = Report();
        EXPECT_EQ(LeftTag(text), QString());
        EXPECT_EQ(Line(text, "Eccentricity e"), S(c.eLine));
        EXPECT_EQ(Line(text, "Largest eccentricity"),
                  S("Largest eccentricity allowed (m)\t1.000\t1.467"));
        EXPECT_EQ(Line(text, "Sliding safety factor"), S(c.slidingLine));
    }
}

// The mark is the language pack's word, as every other word of the report is
// a template's, a word file's or the pack's: a pack that says it otherwise is
// followed (sliding 47.5 / 50 = 0.950 below 1, e 1.004 m beyond 1.000 m;
// seismic sliding 100 / 70 = 1.429 and e 0.200 m within 1.000 m pass).
TEST_F(AashtoReport, TheFailingMarkIsThePacksWord)
{
    InstalledPack other{
        WriteStringsPack(QStringLiteral("other.rcc"), R"({ "2607": "[not met]" })").constData()};
    ASSERT_TRUE(other.ok());
    GiveResults(15);
    OAashto& a = *view.analysis.Aashto;
    a.Pairs[6] = {1.004f, 0.2f};
    a.Pairs[7] = {1.0f, 1.0f};
    a.Pairs[5] = {47.5f, 100.0f};
    const QString text = Report();
    EXPECT_EQ(Line(text, "Eccentricity e"), S("Eccentricity e (m)\t1.004 [not met]\t0.200"));
    EXPECT_EQ(Line(text, "Sliding safety factor"),
              S("Sliding safety factor\t0.950 [not met]\t1.429"));
    EXPECT_FALSE(text.contains(S("(fails)"))) << text.toStdString();
}

struct SlopeCase
{
    const char* name;
    float beta, length, height;
    const char* backslope; // the backslope's line
    const char* angle;     // the line of the equivalent angle, "" for none
};

void PrintTo(const SlopeCase& c, std::ostream* os)
{
    *os << c.name;
}

class Backslope : public AashtoReport, public ::testing::WithParamInterface<SlopeCase>
{
};

TEST_P(Backslope, InfiniteAboveAFiniteLengthOf998)
{
    const SlopeCase& c = GetParam();
    OAashto& a = *view.analysis.Aashto;
    a.Options.B1 = c.beta;
    a.Options.B2 = c.length;
    doc.m_BlockWalls[0]->Height = c.height;
    const QString text = Report();
    EXPECT_EQ(LeftTag(text), QString());
    const bool infinite = *c.angle == 0;
    EXPECT_EQ(Line(text, infinite ? "Infinite" : "Broken"), S(c.backslope));
    EXPECT_EQ(Line(text, "Equivalent angle"), S(c.angle));
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, Backslope,
    ::testing::Values(
        SlopeCase{"Infinite999", 20.0f, 999.0f, 4.0f, "Infinite backslope.", ""},
        SlopeCase{"Finite998", 10.0f, 998.0f, 4.0f, "Broken backslope height:\t175.974 m",
                  "Equivalent angle β1:\t10.000 °"},
        SlopeCase{"CrestWithinTwiceTheHeight", 20.0f, 5.0f, 4.0f,
                  "Broken backslope height:\t1.820 m", "Equivalent angle β1:\t12.816 °"},
        SlopeCase{"WallOfNoHeight", 20.0f, 5.0f, 0.0f, "Broken backslope height:\t1.820 m",
                  "Equivalent angle β1:\t20.000 °"}),
    [](const auto& info) { return std::string(info.param.name); });

// An imperial project: lengths in feet, the width and height each in its place.
TEST_F(AashtoReport, ImperialUnitsConvertEveryLength)
{
    const QString text = Report(kUnitsImperial);
    EXPECT_EQ(Line(text, "Facing unit width:"), S("Facing unit width:\t3.281 ft"));
    EXPECT_EQ(Line(text, "Facing unit height:"), S("Facing unit height:\t0.656 ft"));
    EXPECT_EQ(Line(text, "Live load surcharge:"), S("Live load surcharge:\t250.540 psf"));
}

// More layers than the workbook's table holds (a wall made higher after the
// check): the layer table lists them all, the check tables what the workbook gave.
TEST_F(AashtoReport, MoreLayersThanTheWorkbookHoldsStayWithinItsTable)
{
    GiveResults(25);
    doc.m_BlockWalls[0]->Height = 6.0f;
    const QString text = Report();
    EXPECT_EQ(LeftTag(text), QString());
    EXPECT_EQ(TableRows(text, "Reinforcement layers").size(), 30);
    const QStringList rows = TableRows(text, "Rupture and connection, static");
    ASSERT_EQ(rows.size(), 25);
    EXPECT_TRUE(rows[0].startsWith(S("\t1\t104.00\t")));
}

// A view whose analysis lost its AASHTO data or its wall writes no report and does not crash.
TEST_F(AashtoReport, MissingDataWritesNothing)
{
    view.analysis.AashtoWall = nullptr;
    GiveResults(15);
    const QString text = Report();
    EXPECT_FALSE(text.contains(S("External stability")));
    view.analysis.Aashto.reset();
    MemoryWordDocument word(S("#ResultStart#x#ResultEnd#"));
    OWordStack engine(word, kUnitsSI);
    EXPECT_FALSE(doc.WriteAashtoReport(engine, view));
}

} // namespace

// The word processor moves a section as formatted text: a paragraph only part of
// which lies inside the section takes the format of the paragraph it lands in.
// Each layer table's tag therefore has a paragraph of its own (the table row's,
// with its tab stops), inside its section when it has one.
TEST(AashtoReportTemplate, EveryLayerTableTagHasAParagraphOfItsOwn)
{
    const QStringList paragraphs =
        testfiles::FodtText(
            testfiles::dataPath(S("../../data/templates/AashtoReport_English.fodt")))
            .split(u'\n');
    for (const char* tag : {"#LayersGeometry#", "#StaticRupture#", "#SeismicRupture#",
                            "#StaticPullout#", "#SeismicPullout#"}) {
        SCOPED_TRACE(tag);
        const auto at = std::find_if(paragraphs.begin(), paragraphs.end(),
                                     [&](const QString& p) { return p.contains(S(tag)); });
        ASSERT_NE(at, paragraphs.end());
        EXPECT_EQ(at->toStdString(), tag);
    }
}

#pragma once

// What the report tests share: the sample projects with and without results,
// the shipped templates, and the values each report must show.

#include "document/CTolvenhartDoc.h"
#include "document/DocumentView.h"
#include "model/OCurva.h"
#include "model/OOstrel.h"
#include "model/OSearch.h"
#include "platform/Prompter.h"
#include "standards/CADODatabase.h"
#include "standards/Settings.h"
#include "standards/WordFiles.h"
#include "tests/support/FodtText.h"
#include "tests/reports/ReportView.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <memory>

namespace reporttests {

inline QString TemplatePath(const char* suffix)
{
    return testfiles::dataPath(QStringLiteral("../../data/templates/Report_English.") +
                               QString::fromLatin1(suffix));
}

// The paragraphs of a word-processor template as plain text, "\n" between
// paragraphs and tabs as "\t"; the paragraphs of table cells among them.
inline QString TemplateFileText(const QString& path)
{
    return testfiles::FodtText(path);
}

// The template of the AASHTO wall report.
inline QString AashtoTemplatePath()
{
    return testfiles::dataPath(QStringLiteral("../../data/templates/AashtoReport_English.fodt"));
}

// The general template's paragraphs.
inline QString TemplateText()
{
    return TemplateFileText(TemplatePath("fodt"));
}

// The standards database, the English language ids and the English words, as
// the program has them when it writes a report.
inline void OpenStandardsAndWords()
{
    if (!g_StandardsDb.IsOpen()) {
        ASSERT_TRUE(g_StandardsDb.Open(
            CADODatabase::BuildConnectionString(QStringLiteral(STANDARDS_DB_PATH), QString())));
    }
    g_LanguageId = 1;
    g_ReportLanguageId = 1;
    ScriptedPrompter quiet;
    ASSERT_TRUE(
        readWordFileInto(testfiles::dataPath(QStringLiteral("../../data/words/Words_English.txt")),
                         g_Words, quiet)
            .ok());
}

// The samples of tests/data/document.
inline const char* const kSamples[] = {"slope.txt", "block.txt", "gabion.txt", "ostrel.txt"};

// Results of the analysis a sample's report shows: a global stability search on
// the slope and the Ostrel sample, a wall check of the block wall B1 and of the
// gabion wall GW1. `fs` is the safety factor of the one surface (500 or more:
// not computed).
inline void GiveResults(const QString& sample, OSearch& s, float fs = 1.5f)
{
    using SP = SearchParameters;
    s.Reset();
    auto curve = std::make_unique<OCurva>();
    curve->Fs[0] = fs;
    s.Curves.push_back(std::move(curve));
    s.MinFs = fs;
    s.HasResults = 1;
    if (sample == QLatin1String("block.txt") || sample == QLatin1String("gabion.txt")) {
        const bool block = sample == QLatin1String("block.txt");
        s.Params.Kind = block ? SP::KindBlockWallCheck : SP::KindGabionWallCheck;
        s.BlockWallName = QStringLiteral("B1");
        s.GabionWallName = QStringLiteral("GW1");
        s.ResistingForce = 120.0f;
        s.DrivingForce = 80.0f;
        s.SlidingFs = fs;
        s.ResistingMoment = 300.0f;
        s.OverturningMoment = 133.3333f;
        s.OverturningFs = 2.25f;
        s.BearingMethod = 1;
        s.BearingCapacity = 400.0f;
        s.BasePressure = 128.0f;
        s.BearingFs = 3.125f;
        s.EquivalentWidth = 4.0f;
        s.Eccentricity = 0.5f;
        s.VerticalForce = 250.0f;
    } else {
        s.Params.Kind = SP::KindGlobalStability;
        s.Params.SearchType = SP::SearchCircular;
        s.Params.StartPointCount = 4;
        s.Params.SurfacesPerStart = 10;
        s.Params.EntryStartX = 20000;
        s.Params.EntryEndX = 40000;
        s.Params.ExitStartX = 260000;
        s.Params.ExitEndX = 300000;
        s.Params.UpperLimit = 45.0f;
        s.Params.LowerLimit = 10.0f;
    }
}

inline QString OstrelTemplatePath()
{
    return testfiles::dataPath(QStringLiteral("../../data/templates/OstrelReport_English.fodt"));
}

// Gives the wall of the sample the results of a check: `metallic` with two
// ribbed strips, else one polymeric strip; every layer uses product 1 but the
// lowest, which uses product 2 when there is one.
inline void GiveOstrelResults(OOstrel& w, bool metallic)
{
    w.ReinforceStandard = 1;
    w.ReinforceType = metallic ? 0 : 1;
    w.ReinforceNumber = metallic ? 2 : 1;
    w.Reinforce1 = 1;
    w.Reinforce2 = metallic ? 3 : -1;
    w.StructuralSoilFriction = 34.0f;
    w.StructuralSoilMinWeight = 19.0f;
    w.StructuralSoilMaxWeight = 21.0f;
    auto& g = w.ExchangeValues.G;
    g = {1.5f, 85.2f, 120.0f, 0.0f, 40.0f, 55.0f, 0.0f};
    for (int i = 0; i < 7; ++i)
        for (int t = 0; t < 8; ++t)
            w.ResultTables.T[size_t(t)][size_t(i)] = float(100 * (t + 1) + i);
    w.ResultTables.R1 = 0.45f;
    w.StrengthDivisor = 2.0f;
    for (size_t r = 0; r < 6; ++r)
        for (size_t c = 0; c < 4; ++c)
            w.ExchangeValues.U[r][c] = 1.0f + 0.1f * float(r) + 0.01f * float(c);
    w.ExchangeValues.V = {1.35f, 1.5f};
    for (size_t r = 0; r < 6; ++r)
        for (size_t c = 0; c < 5; ++c)
            w.ExchangeValues.W[r][c] = 2.0f + 0.1f * float(r) + 0.01f * float(c);
    w.ExchangeValues.X = {1.1f, 1.2f, 1.3f, 1.4f, 1.5f};
    int k = 0;
    for (auto& layer : w.Layers) {
        layer->ProductNumber = metallic && k == 0 ? 2 : 1;
        layer->StrengthRatio = 3;
        layer->L1 = 0.375f + 0.75f * float(w.Layers.size() - 1 - size_t(k));
        layer->L2 = 2.5f;
        layer->L3 = 1.25f;
        layer->Label = QStringLiteral("L%1").arg(k);
        for (size_t p = 0; p < 4; ++p) {
            layer->M[0][p] = 50.0f;
            layer->M[1][p] = 20.0f;
            layer->M[2][p] = 21.3f; // tension
            layer->M[3][p] = 16.0f; // tension at the facing
            layer->M[4][p] = 45.0f;
            layer->M[5][p] = 42.6f; // pull-out resistance
        }
        layer->N = {0.8f, 0.9f, 1.0f};
        ++k;
    }
}

// The first Ostrel wall of a project laid out, its layers made and given the
// results of a check with metallic strips; null when the project has none.
inline OOstrel* LaidOutOstrelWall(CTolvenhartDoc& doc)
{
    if (doc.m_OstrelWalls.empty())
        return nullptr;
    OOstrel& wall = *doc.m_OstrelWalls[0];
    (void)OOstrel::ComputeLayout(wall);
    (void)wall.GenerateLayers();
    GiveOstrelResults(wall, true);
    return &wall;
}

// A value the report of a sample shows, in SI units.
struct Expected
{
    const char* name;
    const char* sample;
    bool results; // only in the report with results
    const char* text;
};

inline const Expected kExpected[] = {
    {"SlopeProject", "slope.txt", false, "Project:\tDemo project"},
    {"SlopeSite", "slope.txt", false, "Site:\tRiverside"},
    // The slope sample's soils have the classes of its standard.
    {"SlopeSoilCohesion", "slope.txt", false,
     "Cohesion (partial factor class: Effective cohesion c'):\t   10.00 kN/m²"},
    {"SlopeSoilFriction", "slope.txt", false,
     "Friction angle (partial factor class: Angle of shearing resistance (tan phi')):\t   32.00 °"},
    {"SlopeSoilWeight", "slope.txt", false, "Saturated unit weight:\t   20.00 kN/m³"},
    {"SlopeElastic", "slope.txt", false, "Elastic modulus:\t20000.00 kN/m²"},
    {"SlopeBedrock", "slope.txt", false, "Soil below:\tBedrock"},
    {"SlopeStrataPoints", "slope.txt", false,
     "\t    0.00\t    0.00\t   10.00\t    0.00\t   20.00\t    5.00\t   40.00\t    5.00"},
    {"SlopeWaterPoints", "slope.txt", false, "\t    0.00\t   -2.00\t\t\t   40.00\t    1.00\t\t"},
    {"SlopePointLoad", "slope.txt", false,
     "Point load   100.00 kN, angle    10.00 °, at x =    25.00 m"},
    {"SlopeLineLoad", "slope.txt", false, "Line load    15.00 kN/m"},
    {"SlopeSurcharge", "slope.txt", false, "From x =    22.00 to x =    30.00 m"},
    {"SlopeTieAngle", "slope.txt", false, "Tension:\t  200.00 kN, angle   105.00 °"},
    {"SlopeSeismic", "slope.txt", false, "Horizontal acceleration:\t    1.47 m/s²"},
    {"SlopeMinimumFs", "slope.txt", true, "Minimum safety factor:\t  1.500"},
    {"SlopeSearchCounts", "slope.txt", true, "Starting points 4, surfaces 40"},
    {"SlopeEntryRange", "slope.txt", true, "Entry range x:\t    2.00\t    4.00 m"},
    {"BlockSize", "block.txt", false, "Width, height:\t    5.00\t    4.00 m"},
    {"BlockOrigin", "block.txt", false, "Origin x, y:\t    0.00\t    0.00 m"},
    {"BlockStacked", "block.txt", false, "Set back     1.00 m on the wall B1"},
    {"BlockFillClass", "block.txt", false, "Reinforced fill class:\tGravel"},
    {"BlockFirstLayer", "block.txt", false,
     "Acme Geo Grid G 55\tlength   5.00, spacing   0.60, flap   1.20"},
    {"BlockSecondLayer", "block.txt", false,
     "Acme Geo Grid G 35\tlength   4.00, spacing   1.20, offset   0.00"},
    {"BlockSlidingFs", "block.txt", true, "Sliding safety factor:\t   1.500"},
    {"BlockBearing", "block.txt", true, "Bearing capacity by Brinch Hansen."},
    {"BlockMaxStress", "block.txt", true, "Stresses under the base:\t   80.00\t   20.00 kN/m²"},
    {"BlockWallName", "block.txt", true, "Wall:\tB1"},
    {"GabionTilt", "gabion.txt", false, "Tilt:\t    6.00 °"},
    {"GabionCageFill", "gabion.txt", false, "Cage fill:\tStone fill"},
    {"GabionSecondCourse", "gabion.txt", false, "2\t    1.50\t    1.00\t    0.50\t"},
    {"GabionNoDiaphragm", "gabion.txt", false, "Cages without diaphragms."},
    // The sample's wire "2,7" (the mesh table's key) with the report's decimal point.
    {"GabionMesh", "gabion.txt", false, "Mesh:\t10x12, wire 2.7"},
    {"GabionOverturningFs", "gabion.txt", true, "Overturning safety factor:\t   2.250"},
    {"GabionWallName", "gabion.txt", true, "Wall:\tGW1"},
};

inline void PrintTo(const Expected& e, std::ostream* os)
{
    *os << e.name;
}

// A wall check whose resultant leaves its base in front of the toe (a user's
// readings: the 33 courses, e = 2.48 m on their 2 m base, no effective width,
// the pressure as 1e9, Mr 1400 < Mo 3300).
inline void GiveResultantInFrontOfTheToe(OSearch& s)
{
    s.EquivalentWidth = 0.0f;
    s.Eccentricity = 2.48f;
    s.BasePressure = 1e9f;
    s.BearingFs = 0.0f;
    s.ResistingMoment = 1400.0f;
    s.OverturningMoment = 3300.0f;
}

// The words in front of the toe in place of each value of the base (the
// pressure, the bearing factor, the equivalent width and the stresses), with
// no unit after them: each such line of `text` ends with the words or goes on
// with the partial factor class.
inline void ExpectResultantInFrontOfTheToe(const QString& text)
{
    const QString front = QStringLiteral("resultant in front of the toe: the wall tips forward");
    for (const char* line : {"Base pressure:\t", "Bearing safety factor:\t", "Equivalent width:\t",
                             "Stresses under the base:\t"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line) + front)) << line << "\n"
                                                                      << text.toStdString();
    for (const QString& line : text.split(u'\n'))
        if (line.contains(front))
            EXPECT_TRUE(line.endsWith(front) ||
                        line.section(front, 1).startsWith(QStringLiteral("\t(partial")))
                << line.toStdString();
}

// Any tag or marker left in a report.
inline QString LeftTag(const QString& report)
{
    static const QRegularExpression tag(QStringLiteral("#[A-Za-z0-9.]+#"));
    const auto match = tag.match(report);
    return match.hasMatch() ? match.captured(0) : QString();
}

} // namespace reporttests

#include "tests/support/QtPrinters.h"

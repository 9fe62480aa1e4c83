// The overlays of a view's page: axes, corner symbol, caption lines, multi-line
// text, data tables and title strip, checked on the recording canvas.

#include "view/PageOverlays.h"

#include "standards/Settings.h"
#include "standards/WordFiles.h"
#include "document/CTolvenhartDoc.h"
#include "model/OGabion.h"
#include "model/OOstrel.h"
#include "model/OSearch.h"
#include "platform/RecordingCanvas.h"
#include "view/PageLayout.h"
#include "view/WDC.h"
#include "tests/support/InstalledPack.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// A drawing area 200 mm wide and 140 mm tall, 10 mm from the page's left edge.
constexpr CanvasRect kDrawing{1000, -1000, 21000, -15000};

QStringList Matching(const RecordingCanvas& canvas, const QString& prefix)
{
    return canvas.lines().filter(QRegularExpression(QLatin1Char('^') + prefix));
}

// The texts written at one ordinate (x labels, the unit label left out) or abscissa (y labels).
QStringList TextsOnRow(const RecordingCanvas& canvas, qint32 y)
{
    QStringList texts;
    const QRegularExpression re(QStringLiteral("^textout (-?\\d+) (-?\\d+) \"(.*)\"$"));
    for (const QString& line : canvas.lines()) {
        const auto m = re.match(line);
        if (m.hasMatch() && m.captured(2).toInt() == y && !m.captured(3).startsWith('['))
            texts << m.captured(3);
    }
    return texts;
}

QStringList TextsInColumn(const RecordingCanvas& canvas, qint32 x)
{
    QStringList texts;
    const QRegularExpression re(QStringLiteral("^textout (-?\\d+) (-?\\d+) \"(.*)\"$"));
    for (const QString& line : canvas.lines()) {
        const auto m = re.match(line);
        if (m.hasMatch() && m.captured(1).toInt() == x)
            texts << m.captured(3);
    }
    return texts;
}

// Fills the main words the overlays use; the list is cleared again afterwards.
class PageOverlaysTest : public ::testing::Test
{
protected:
    PageOverlaysTest()
    {
        g_Words.clear();
        const std::pair<int, const char*> words[] = {
            {1, "Legend"},     {2, "Project:"},      {3, "Section:"},      {4, "Site:"},
            {5, "File"},       {6, "Date"},          {7, "Title:"},        {10, "B="},
            {11, "H="},        {12, "a="},           {13, "Line1\nLine2"}, {14, "Heading"},
            {17, "%d/%m/%Y"},  {18, "Wall check"},   {19, "Sliding"},      {22, "Settlement"},
            {24, "FSo=%.3f"},  {25, "FSs=%.3f"},     {26, "FSb=%.3f"},     {27, "FS=%.3f"},
            {28, "S=%.3f"},    {29, "FSg=%.3f"},     {30, "FSm=%.3f"},     {31, "FSq=%.3f"},
            {36, "tilt %.1f"}, {38, "Gabions"},      {41, "Ostrel"},       {42, "Fs=%.3f"},
            {43, "Fo=%.3f"},   {44, "Ostrel walls"}, {45, "%d layers"},    {46, "L=%.1f"},
            {47, "Aashto"}};
        for (const auto& [n, text] : words)
            g_Words.setEntry(n - 1, QString::fromUtf8(text));
    }
    ~PageOverlaysTest() override { g_Words.clear(); }

    // A context on the canvas with its pen and font selection already cleared away.
    std::unique_ptr<WDC> Context(const WDCParams& p = {})
    {
        auto dc = std::make_unique<WDC>(&canvas, &p);
        canvas.clearLines();
        return dc;
    }

    // World 0 at the drawing area's bottom-left corner at 1:N.
    static WDCParams Mapping(double scale, qint32 xMin = 0, qint32 yMin = 0)
    {
        WDCParams p;
        p.ScaleX = p.ScaleY = scale;
        p.XMin = xMin;
        p.YMin = yMin;
        p.OffsetX = kDrawing.left;
        p.OffsetY = kDrawing.bottom;
        return p;
    }

    // Results of the base's three checks (1.25, 2.5, 3.75) and one surface of FS 1.5.
    void WithResults()
    {
        search.HasResults = 1;
        search.SlidingFs = 1.25f;
        search.OverturningFs = 2.5f;
        search.BearingFs = 3.75f;
        search.CheckSliding = search.CheckOverturning = search.CheckBearing = 1;
        auto curve = std::make_unique<OCurva>();
        curve->Fs[0] = 1.5f;
        search.Curves.push_back(std::move(curve));
    }

    CTolvenhartDoc doc;
    OSearch search;
    RecordingCanvas canvas;
};

// ---------------------------------------------------------------- axes

TEST_F(PageOverlaysTest, AxisStepsAndLabelsByPaperLength)
{
    struct Case
    {
        double scale;
        QStringList xLabels;
        qint32 firstTicks[3]; // x of the first three ticks
    };
    const Case cases[] = {
        // 100 m on 200 mm: 5 m per cm + 2.5 = 7.5, ticks every 5 m (10 mm), labels every 10 m.
        {0.002, {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90"}, {1000, 2000, 3000}},
        // 50 m on 200 mm: still 5 m, but 20 mm apart: every tick labelled.
        {0.004, {"0", "5", "10", "15", "20", "25", "30", "35", "40", "45"}, {1000, 3000, 5000}},
        // 20 m: 1 m per cm + 2.5 = 3.5 -> 2 m, 20 mm apart.
        {0.01, {"0", "2", "4", "6", "8", "10", "12", "14", "16", "18"}, {1000, 3000, 5000}},
        // 200 m: 10 m per cm + 2.5 = 12.5 -> 10 m, 10 mm apart.
        {0.001,
         {"0", "20", "40", "60", "80", "100", "120", "140", "160", "180"},
         {1000, 2000, 3000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        canvas.clearLines();
        auto dc = Context(Mapping(c.scale));
        PageOverlays::DrawAxes(*dc, doc, kDrawing);
        EXPECT_EQ(TextsOnRow(canvas, kDrawing.bottom - 200), c.xLabels);
        for (qint32 x : c.firstTicks) {
            EXPECT_TRUE(canvas.lines().contains(QStringLiteral("moveto %1 -15000").arg(x)));
            EXPECT_TRUE(canvas.lines().contains(QStringLiteral("lineto %1 -15200").arg(x)));
        }
    }
}

TEST_F(PageOverlaysTest, AxisUnitLabelAndYLabels)
{
    auto dc = Context(Mapping(0.002));
    PageOverlays::DrawAxes(*dc, doc, kDrawing);
    EXPECT_TRUE(canvas.lines().contains(QStringLiteral("textout 200 -15200 \"[m]\"")));
    // 70 m tall: ticks every 5 m, labelled every 10 m; the first label sits on its tick,
    // the others a quarter of the label height lower.
    EXPECT_EQ(TextsInColumn(canvas, kDrawing.left - 250),
              (QStringList{"0", "10", "20", "30", "40", "50", "60"}));
    EXPECT_TRUE(canvas.lines().contains(QStringLiteral("textout 750 -15000 \"0\"")));
    EXPECT_TRUE(canvas.lines().contains(QStringLiteral("textout 750 -13100 \"10\"")));
    EXPECT_TRUE(canvas.lines().contains(QStringLiteral("moveto 1000 -14000")));
    EXPECT_TRUE(canvas.lines().contains(QStringLiteral("lineto 800 -14000")));
}

TEST_F(PageOverlaysTest, ImperialAxisTicksOnWholeFeetAndLabelsFeet)
{
    doc.m_nUnitSystem = kUnitsImperial;
    // 100 m = 328 ft on 20 cm: 16.4 + 2.5 -> 15 ft; the section starts at 1 m (3.3 ft),
    // so the first tick is at 15 ft = 4.572 m.
    auto dc = Context(Mapping(0.002, 10000, 0));
    PageOverlays::DrawAxes(*dc, doc, kDrawing);
    EXPECT_TRUE(canvas.lines().contains(QStringLiteral("textout 200 -15200 \"[ft]\"")));
    const QStringList labels = TextsOnRow(canvas, kDrawing.bottom - 200);
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.first(), "30");
    EXPECT_TRUE(labels.contains("300"));
    EXPECT_FALSE(labels.contains("15"));
    // 1000 + (45720 - 10000) * 0.02 and 1000 + (91440 - 10000) * 0.02
    EXPECT_TRUE(canvas.lines().contains(QStringLiteral("moveto 1714 -15000")));
    EXPECT_TRUE(canvas.lines().contains(QStringLiteral("moveto 2628 -15000")));
}

TEST_F(PageOverlaysTest, ImperialZeroTickReadsZeroNotMinusZero)
{
    doc.m_nUnitSystem = kUnitsImperial;
    // 70 m tall from -34 m (-111.5 ft): ticks every 15 ft from -105 ft, labelled on the
    // even multiples of 15. The tick at 0 is -105 ft + 7 x 15 ft in metres, a few
    // 1e-15 below zero, which printed "-0".
    auto dc = Context(Mapping(0.002, 0, -340000));
    PageOverlays::DrawAxes(*dc, doc, kDrawing);
    EXPECT_EQ(TextsInColumn(canvas, kDrawing.left - 250),
              (QStringList{"-90", "-60", "-30", "0", "30", "60", "90"}));
}

TEST_F(PageOverlaysTest, DegenerateAxesDrawOnlyTheUnitLabel)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* what;
        double scale;
        CanvasRect drawing;
    };
    const Case cases[] = {
        {"zero scale", 0.0, kDrawing},
        {"negative scale", -0.002, kDrawing},
        {"NaN scale", nan, kDrawing},
        {"no width or height", 0.002, CanvasRect{1000, -1000, 1000, -1000}},
        {"under a centimetre", 0.002, CanvasRect{1000, -1000, 1900, -1900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto dc = Context(Mapping(c.scale));
        PageOverlays::DrawAxes(*dc, doc, c.drawing);
        EXPECT_TRUE(Matching(canvas, "moveto").isEmpty());
        EXPECT_EQ(Matching(canvas, "textout").size(), 1);
    }
}

TEST_F(PageOverlaysTest, TickCountIsCappedOnAHugeDrawingArea)
{
    const CanvasRect huge{0, 0, 2000000000, -2000000000};
    WDCParams p = Mapping(1.0);
    p.OffsetX = p.OffsetY = 0;
    p.YMin = -2000000000 / 10;
    auto dc = Context(p);
    PageOverlays::DrawAxes(*dc, doc, huge);
    const qsizetype ticks = Matching(canvas, "moveto").size();
    EXPECT_GT(ticks, 0);
    EXPECT_LE(ticks, 2 * PageOverlays::kMaxAxisTicks);
}

TEST_F(PageOverlaysTest, GridDotsAtTickCrossingsWithoutTheFirstTicks)
{
    auto dc = Context(Mapping(0.002));
    dc->m_nLayerMask = LayerBit::All & ~LayerBit::GridDots;
    PageOverlays::DrawAxes(*dc, doc, kDrawing);
    EXPECT_TRUE(Matching(canvas, "pixel").isEmpty());

    canvas.clearLines();
    dc->m_nLayerMask = LayerBit::GridDots;
    PageOverlays::DrawAxes(*dc, doc, kDrawing);
    const QStringList dots = Matching(canvas, "pixel");
    // 20 x ticks and 14 y ticks, the first of each left out.
    EXPECT_EQ(dots.size(), 19 * 13);
    EXPECT_EQ(dots.first(), "pixel 2000 -14000 #000000");
    EXPECT_FALSE(dots.contains("pixel 1000 -15000 #000000"));
}

// ---------------------------------------------------------------- corner symbol

TEST_F(PageOverlaysTest, CornerSymbolSeismicIndicator)
{
    struct Case
    {
        const char* what;
        float kh, kv, third;
        int critical;
        bool zigzag;
    };
    const Case cases[] = {
        {"no seismic data", 0, 0, 0, 0, false},
        {"horizontal coefficient", 0.1f, 0, 0, 0, true},
        {"vertical coefficient", 0, 0.05f, 0, 0, true},
        {"third coefficient", 0, 0, 0.2f, 0, true},
        {"critical acceleration only", 0, 0, 0, 1, true},
    };
    WDCParams p;
    p.OriginX = 100;
    p.OriginY = -50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_fSeismicKh = c.kh;
        doc.m_fSeismicKv = c.kv;
        doc.m_fSeismicThird = c.third;
        doc.m_bCriticalAcceleration = c.critical;
        auto dc = Context(p);
        // Drawing area top-left at (1000, -1000), shifted to (1100, -1050); t = -1550.
        PageOverlays::DrawCornerSymbol(*dc, doc, kDrawing);
        const QStringList& lines = canvas.lines();
        EXPECT_TRUE(lines.contains("fillrect 1100 -1050 2600 -2050 brush solid #ffffff"));
        EXPECT_TRUE(lines.contains("polygon 2200 -1916 2200 -1783 2500 -1850"));
        EXPECT_TRUE(lines.contains("polygon 1233 -1450 1366 -1450 1300 -1150"));
        const bool straight =
            lines.contains("moveto 1400 -1550") && lines.contains("lineto 2400 -1550");
        EXPECT_EQ(straight, !c.zigzag);
        EXPECT_EQ(!Matching(canvas, "polyline 1400 -1550 1500 -1550 1600 -1750 ").isEmpty(),
                  c.zigzag);
        const int ca = lines.indexOf("textout 1600 -1550 \"ca\"");
        EXPECT_EQ(ca >= 0, c.critical != 0);
        if (ca >= 0) {
            EXPECT_TRUE(lines.mid(0, ca).contains("textcolour #ff0000"));
        }
        EXPECT_EQ(canvas.saveDepth(), 0);
    }
}

// ---------------------------------------------------------------- caption lines

TEST_F(PageOverlaysTest, ResultsLineFormattedOrNotComputed)
{
    struct Case
    {
        const char* what;
        qint32 kind;
        float fs0, fs3; // of one surface; fs0 < 0: no surface at all
        qint32 type;
        qint32 checkOverturning;
        const char* line;
    };
    const Case cases[] = {
        {"wall check computed", 1, 1.5f, 0, 0, 1, "FSs=1.250 FSo=2.500 FSb=3.750"},
        {"wall check not computed", 1, 600, 0, 0, 1, "FSs=NC FSo=NC FSb=3.750"},
        {"no surfaces at all", 1, -1, 0, 0, 1, "FSs=NC FSo=NC FSb=3.750"},
        {"overturning not selected", 1, 1.5f, 0, 0, 0, "FSs=1.250 FSb=3.750"},
        {"exactly 500 is not computed", 2, 500, 0, 0, 1, "FSs=NC"},
        {"pairs rank by position 3", 4, 1.0f, 600, OCurva::TypePairs, 1, "FS=NC"},
        {"pairs computed", 4, 600, 1.1f, OCurva::TypePairs, 1, "FS=0.900"},
        {"settlement always has its value", 5, 600, 0, 0, 1, "S=0.045"},
        {"given surfaces", 6, 1.2f, 0, 0, 1, "FSg=0.900"},
        {"gabion mesh", 9, 1.2f, 0, 0, 1, "FSm=1.250 FSq=3.750"},
        {"Ostrel check without surfaces", 10, -1, 0, 0, 1, "Fs=1.250 Fo=2.500 FSb=3.750"},
        {"AASHTO check without surfaces", 11, -1, 0, 0, 1, "Fs=1.250 FSb=3.750"},
    };
    search.SlidingFs = 1.25f;
    search.OverturningFs = 2.5f;
    search.BearingFs = 3.75f;
    search.MinFs = 0.9f;
    search.Settlement = 0.045f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        search.Curves.clear();
        if (c.fs0 >= 0) {
            auto curve = std::make_unique<OCurva>();
            curve->Type = c.type;
            curve->Fs[0] = c.fs0;
            curve->Fs[3] = c.fs3;
            search.Curves.push_back(std::move(curve));
        }
        search.Params.Kind = c.kind;
        search.CheckOverturning = c.checkOverturning;
        EXPECT_EQ(PageOverlays::ResultsLine(search), QString::fromUtf8(c.line));
    }
}

// A project saved before each Ostrel factor came from its own table kept the
// bearing factor as the sliding one (0.121 for a wall whose sliding factor is
// 0.443): the caption takes every factor from the wall's tables where the
// project holds them, and the kept values where it does not.
TEST_F(PageOverlaysTest, OstrelCaptionTakesEachFactorFromItsTable)
{
    OOstrel wall;
    wall.CheckDone = 1;
    // Sliding, bearing and overturning tables, load cases 0 to 6; without an
    // earthquake cases 0 and 1 count: min(0.443, 0.598), min(0.121, 0.129),
    // min(3.9, 4.1).
    wall.ResultTables.T[OOstrel::kSlidingTable] = {0.443f, 0.598f, 0.2f, 0.1f, 0.1f, 0.1f, 0.1f};
    wall.ResultTables.T[OOstrel::kBearingTable] = {0.121f, 0.129f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f};
    wall.ResultTables.T[OOstrel::kOverturningTable] = {3.9f, 4.1f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    search.Params.Kind = SearchParameters::KindOstrelCheck;
    search.SlidingFs = 0.121f; // as the project kept it
    search.OverturningFs = 3.9f;
    search.BearingFs = 0.0f;
    search.OstrelWall = &wall;
    EXPECT_EQ(PageOverlays::ResultsLine(search).toStdString(), "Fs=0.443 Fo=3.900 FSb=0.121");
    wall.CheckDone = 0;
    EXPECT_EQ(PageOverlays::ResultsLine(search).toStdString(), "Fs=0.121 Fo=3.900 FSb=0.000");
    search.OstrelWall = nullptr;
}

// A base that carries nothing (the program's vertical force 0 or less) has no
// overturning or bearing factor: the line says so in words in their place.
TEST_F(PageOverlaysTest, ResultsLineSaysWhereTheBaseCarriesNothing)
{
    struct Case
    {
        const char* what;
        qint32 kind;
        float vertical;
        const char* line;
    };
    const Case cases[] = {
        {"gabion wall check lifted by water", 7, -5.37f,
         "FSs=1.250 FSo=no load on the base (V = 0 or less) FSb=no load on the base (V = 0 or "
         "less)"},
        {"course check lifted by water", 8, -31.79f,
         "FSs=1.250 FSo=no load on the base (V = 0 or less)"},
        {"gabion mesh lifted by water", 9, -31.79f,
         "FSm=1.250 FSq=no load on the base (V = 0 or less)"},
        {"gabion wall check carrying its weight", 7, 14.38f, "FSs=1.250 FSo=2.500 FSb=3.750"},
    };
    const InstalledEnglishPack pack;
    ASSERT_TRUE(pack.ok());
    WithResults();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        search.Params.Kind = c.kind;
        search.VerticalForce = c.vertical;
        EXPECT_EQ(PageOverlays::ResultsLine(search).toStdString(), c.line);
    }
}

// A resultant off the base (a user's readings: the 33 courses' e = 2.48 m on their 2 m base,
// no effective width; a course check with |e| 1.122 m on its 2 m course, FS overturning 27.7):
// the factors of the base say on which side it lies, never the 0.000 of a bearing factor the
// program could not compute.
TEST_F(PageOverlaysTest, ResultsLineSaysWhereTheResultantLeavesTheBase)
{
    struct Case
    {
        const char* what;
        qint32 kind;
        float eccentricity, width, resisting, overturning;
        const char* line;
    };
    const Case cases[] = {
        {"33 courses: in front of the toe", 7, 2.48f, 0.0f, 1400.0f, 3300.0f,
         "FSs=1.250 FSo=2.500 FSb=resultant in front of the toe: the wall tips forward"},
        {"a course check: behind the heel", 8, 1.122f, 0.0f, 27.7f, 1.0f,
         "FSs=1.250 FSo=resultant behind the heel: the wall tips backward"},
        {"a mesh check: behind the heel", 9, 1.2f, 0.0f, 60.0f, 2.0f,
         "FSm=1.250 FSq=resultant behind the heel: the wall tips backward"},
        {"a wall check on its base", 7, 0.3f, 1.4f, 300.0f, 100.0f,
         "FSs=1.250 FSo=2.500 FSb=3.750"},
    };
    const InstalledEnglishPack pack;
    ASSERT_TRUE(pack.ok());
    WithResults();
    search.VerticalForce = 27.46f;
    search.Params.EntryStartX = 0;
    search.Params.ExitStartX = 20000;
    search.Params.EntryY = search.Params.ExitY = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        search.Params.Kind = c.kind;
        search.Eccentricity = c.eccentricity;
        search.EquivalentWidth = c.width;
        search.ResistingMoment = c.resisting;
        search.OverturningMoment = c.overturning;
        EXPECT_EQ(PageOverlays::ResultsLine(search).toStdString(), c.line);
    }
}

TEST_F(PageOverlaysTest, CaptionLinesStackDownFromTheCorner)
{
    search.Params.Kind = 1;
    search.CombinationId = 3;
    search.CombinationName = "A1+M1";
    search.SlidingFs = 1.25f;
    auto curve = std::make_unique<OCurva>();
    curve->Fs[0] = 1.0f;
    search.Curves.push_back(std::move(curve));
    search.CheckOverturning = 0;
    search.CheckBearing = 0;

    // Without results: name, analysis and combination only.
    auto dc = Context();
    PageOverlays::DrawResultsBox(*dc, doc, search, kDrawing, "View 1");
    EXPECT_EQ(Matching(canvas, "textout"),
              (QStringList{"textout 2500 -1425 \"View 1\"", "textout 2500 -1800 \"Wall check\"",
                           "textout 2500 -2175 \"A1+M1\""}));

    search.HasResults = 1;
    doc.m_bCriticalAcceleration = 1;
    search.CriticalAcceleration = 0.125f;
    canvas.clearLines();
    PageOverlays::DrawResultsBox(*dc, doc, search, kDrawing, QString());
    EXPECT_EQ(Matching(canvas, "textout"),
              (QStringList{"textout 2500 -1425 \"Wall check\"", "textout 2500 -1800 \"A1+M1\"",
                           "textout 2500 -2175 \"FSs=1.250\"",
                           "textout 2500 -2550 \"Accelerazione critica=0.125\""}));
    EXPECT_TRUE(canvas.lines().contains("font -320 0 esc 0 0 weight 400 cs 0 prec 3 2 q 1 pf 0x12 "
                                        "\"Tahoma\""));
    EXPECT_EQ(canvas.saveDepth(), 0);
}

TEST_F(PageOverlaysTest, UnknownAnalysisKindHasNoAnalysisLine)
{
    search.Params.Kind = 0;
    auto dc = Context();
    PageOverlays::DrawResultsBox(*dc, doc, search, kDrawing, QString());
    EXPECT_TRUE(Matching(canvas, "textout").isEmpty());
}

// ---------------------------------------------------------------- multi-line text

TEST_F(PageOverlaysTest, MultilineTextSplitsLinesAndDropsCarriageReturns)
{
    WDCParams p;
    p.OriginX = 10;
    p.OriginY = -20;
    auto dc = Context(p);
    PageOverlays::DrawMultilineText(*dc, 100, -200, 50, "one\r\ntwo\nthree");
    // ascent 320 + descent 80 / 2 = 360 per line
    EXPECT_EQ(canvas.lines(), (QStringList{"bkmode transparent", "textout 110 -220 \"one\"",
                                           "textout 60 -580 \"two\"", "textout 60 -940 \"three\"",
                                           "bkmode opaque"}));
}

// ---------------------------------------------------------------- data tables

class PageOverlaysTableTest : public PageOverlaysTest
{
protected:
    PageOverlaysTableTest()
    {
        rects.legend = CanvasRect{30000, 0, 42000, -17500};
        rects.tableColumns = 4;
    }
    void AddSoils(int n)
    {
        for (int i = 1; i <= n; ++i) {
            doc.m_Soils.push_back(std::make_unique<OSoil>());
            doc.m_Soils.back()->Name = QStringLiteral("S%1").arg(i);
        }
    }
    void AddWater()
    {
        doc.m_WaterLines.push_back(std::make_unique<OWater>());
        doc.m_WaterLines.back()->Name = "W";
    }
    PageRects rects;
};

TEST_F(PageOverlaysTableTest, SoilTableRunsInRowsAndWaterNeedsTheWaterLayer)
{
    AddSoils(5);
    AddWater();
    auto dc = Context();
    dc->m_nLayerMask = LayerBit::SoilTable | LayerBit::WaterTable;
    PageOverlays::DrawDataTables(*dc, doc, search, rects);
    // Title centred; rows from T - 2 h1 = -800; columns (12000 - 400) / 4 - 1400 + 1400 apart.
    EXPECT_TRUE(canvas.lines().contains("textout 36000 -200 \"Legend\""));
    EXPECT_TRUE(canvas.lines().contains("textout 31400 -800 \"S1\""));
    EXPECT_TRUE(canvas.lines().contains("textout 40100 -800 \"S4\""));
    EXPECT_TRUE(canvas.lines().contains("textout 31400 -1200 \"S5\""));
    EXPECT_TRUE(canvas.lines().contains("fillrect 30400 -850 31200 -1170 brush solid #808000"));
    EXPECT_FALSE(canvas.lines().contains("textout 34300 -1200 \"W\""));

    canvas.clearLines();
    dc->m_nLayerMask |= LayerBit::WaterLayer;
    PageOverlays::DrawDataTables(*dc, doc, search, rects);
    EXPECT_TRUE(canvas.lines().contains("textout 34300 -1200 \"W\""));
    EXPECT_TRUE(canvas.lines().contains("rectangle 33300 -1250 34100 -1570"));
    EXPECT_EQ(canvas.saveDepth(), 0);
}

TEST_F(PageOverlaysTableTest, ResultsTableShowsTheSafetyFactorClasses)
{
    AddSoils(2);
    auto dc = Context();
    dc->m_nLayerMask = LayerBit::SoilTable | LayerBit::ResultsTable;
    search.HasResults = 1;
    PageOverlays::DrawDataTables(*dc, doc, search, rects);
    EXPECT_EQ(Matching(canvas, "fillrect").size(), search.FsClassCount());
    EXPECT_TRUE(canvas.lines().contains(
        QStringLiteral("textout 31400 -800 \"%1\"").arg(search.FsClassLabels().first())));
    EXPECT_FALSE(canvas.lines().contains("textout 31400 -800 \"S1\""));
}

TEST_F(PageOverlaysTableTest, WallTablesTakePrecedenceInOrder)
{
    auto block = std::make_unique<OBlock>();
    block->Name = "BW";
    block->Corners[OBlock::FaceFoot] = QPoint(10000, 0);
    block->Corners[OBlock::BackFoot] = QPoint(35000, 0);
    block->Corners[OBlock::FaceTop] = QPoint(10000, 42000);
    block->Slope = 80.0f;
    doc.m_BlockWalls.push_back(std::move(block));
    auto gabion = std::make_unique<OGabionWall>();
    gabion->Name = "GW";
    gabion->Tilt = 6.0f;
    gabion->Gabions.push_back(std::make_unique<OGabion>());
    gabion->Gabions.back()->Width = 2.0f;
    gabion->Gabions.back()->Height = 1.0f;
    gabion->Gabions.back()->Backing = 0.5f;
    doc.m_GabionWalls.push_back(std::move(gabion));

    auto dc = Context();
    dc->m_nLayerMask = LayerBit::BlockTable | LayerBit::GabionTable;
    PageOverlays::DrawDataTables(*dc, doc, search, rects);
    // Rows start 200 below the header rule at T - 1300.
    EXPECT_TRUE(canvas.lines().contains("textout 30400 -1500 \"BW\""));
    EXPECT_TRUE(canvas.lines().contains("textout 33000 -1500 \"B=2.50\""));
    EXPECT_TRUE(canvas.lines().contains("textout 34800 -1500 \"H=4.20\""));
    EXPECT_TRUE(canvas.lines().contains("textout 36700 -1500 \"a=80.0\""));
    EXPECT_TRUE(canvas.lines().contains("cliprect intersect 30000 0 42000 -17500"));
    EXPECT_TRUE(TextsInColumn(canvas, 30400).filter("GW").isEmpty());

    canvas.clearLines();
    dc->m_nLayerMask = LayerBit::GabionTable;
    PageOverlays::DrawDataTables(*dc, doc, search, rects);
    EXPECT_TRUE(canvas.lines().contains("textout 34200 -1500 \"tilt 6.0\""));
    // The course row follows r/2 + ascent lower.
    EXPECT_TRUE(canvas.lines().contains("textout 30500 -2020 \"B=2.00\""));
    EXPECT_TRUE(canvas.lines().contains("textout 32300 -2020 \"H=1.00\""));
    EXPECT_TRUE(canvas.lines().contains("textout 34200 -2020 \"a=0.50\""));

    doc.m_nUnitSystem = kUnitsImperial;
    canvas.clearLines();
    PageOverlays::DrawDataTables(*dc, doc, search, rects);
    EXPECT_TRUE(canvas.lines().contains("textout 30500 -2020 \"B=6.56\""));
}

TEST_F(PageOverlaysTableTest, OstrelTableCountsTheTopLayerInTheFirstBlock)
{
    auto wall = std::make_unique<OOstrel>();
    wall->Name = "OW";
    wall->WallHeight = 6.0f;
    wall->NumberOfBlocks = 2;
    wall->Block1Layers = 8;
    wall->Block2Layers = 4;
    wall->Block1LayerLength = 4.2f;
    wall->Block2LayerLength = 3.0f;
    wall->ResultFlag2 = 1;
    doc.m_OstrelWalls.push_back(std::move(wall));
    auto dc = Context();
    dc->m_nLayerMask = LayerBit::OstrelTable;
    PageOverlays::DrawDataTables(*dc, doc, search, rects);
    EXPECT_TRUE(canvas.lines().contains("textout 32300 -1500 \"H=6.00\""));
    EXPECT_EQ(TextsInColumn(canvas, 30500), (QStringList{"9 layers", "4 layers"}));
    EXPECT_EQ(TextsInColumn(canvas, 32300), (QStringList{"H=6.00", "L=4.2", "L=3.0"}));
}

// ---------------------------------------------------------------- title block

TEST_F(PageOverlaysTest, LongTitleIsShortenedToFitWithDots)
{
    const QString shortTitle = "Wall";
    EXPECT_EQ(PageOverlays::FitTitle(canvas, shortTitle, 800), shortTitle);
    // 200 per character: 10 characters fit in 2000.
    EXPECT_EQ(PageOverlays::FitTitle(canvas, "abcdefghijklmn", 2000), "abcdefgh..");
    EXPECT_EQ(PageOverlays::FitTitle(canvas, "abc", 100), "..");
}

// The two lines under the wordmark stand at S.T - 1650 where the wordmark's
// cell leaves room for them, and 100 clear of it where a taller font does
// not: (cell height, ascent, descent) -> the baseline of the first line.
TEST_F(PageOverlaysTest, TitleBlockKeepsTheLineUnderTheWordmarkClearOfIt)
{
    const CanvasRect strip{0, -17500, 40000, -20000};
    const struct
    {
        qint32 height, ascent, descent;
        const char* first;
    } cases[] = {
        {200, 160, 40, "textout 2216 -19150 \"Line1\""},  // ends at -18640, -18900 would do
        {400, 320, 80, "textout 2216 -19260 \"Line1\""},  // ends at -18840
        {700, 560, 140, "textout 2216 -19800 \"Line1\""}, // ends at -19140
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        canvas.setTextMetrics(200, CanvasTextMetrics{c.height, c.ascent, c.descent, 0});
        canvas.clearLines();
        auto dc = Context();
        PageOverlays::DrawTitleBlock(*dc, doc, strip);
        EXPECT_TRUE(canvas.lines().contains(c.first)) << canvas.lines().join(u'\n').toStdString();
    }
}

TEST_F(PageOverlaysTest, TitleBlockPlacesTheDocumentTitleAfterTheSite)
{
    const CanvasRect strip{0, -17500, 40000, -20000};
    doc.m_strProject = "Dam";
    doc.m_strSection = "A-A";
    doc.m_Date.Value = QDate(2026, 3, 4);
    doc.m_Date.Status = 0;
    doc.SetTitle(QString(300, QLatin1Char('t')));
    auto dc = Context();

    // Empty site: word 7 starts at (S.L + 4532, S.T - 2200).
    doc.m_strSite.clear();
    PageOverlays::DrawTitleBlock(*dc, doc, strip);
    EXPECT_TRUE(canvas.lines().contains("textout 4532 -19700 \"Title:\""));
    EXPECT_TRUE(canvas.lines().contains("textout 4532 -18000 \"Project:\""));
    EXPECT_TRUE(canvas.lines().contains("textout 6182 -18000 \"Dam\""));
    EXPECT_TRUE(canvas.lines().contains("textout 37000 -18400 \"04/03/2026\""));
    // The recording canvas's cells are 400 tall, ascent 320: the wordmark's
    // cell ends at S.T - 1340, and the line under it stands 100 below that,
    // at S.T - 1340 - 100 - 320 = S.T - 1760.
    EXPECT_TRUE(canvas.lines().contains("textout 2216 -19260 \"Line1\""));
    const QStringList title = Matching(canvas, "textout 5782 -19700 ");
    ASSERT_EQ(title.size(), 1);
    EXPECT_TRUE(title.first().endsWith("..\""));
    // Room: 40000 - 50 - 5782 = 34168, 170 characters.
    EXPECT_EQ(title.first().size(), QStringLiteral("textout 5782 -19700 \"\"").size() + 170);

    // With a site, word 7 follows the site text 1000 further right.
    doc.m_strSite = "Rome";
    canvas.clearLines();
    PageOverlays::DrawTitleBlock(*dc, doc, strip);
    EXPECT_TRUE(canvas.lines().contains("textout 4532 -19700 \"Site:\""));
    EXPECT_TRUE(canvas.lines().contains("textout 5582 -19700 \"Rome\""));
    EXPECT_TRUE(canvas.lines().contains("textout 7382 -19700 \"Title:\""));
    EXPECT_EQ(canvas.saveDepth(), 0);
}

// The logo is stretched into its box at the strip's left end when the box is in
// sight; without a logo the box stays empty.
TEST_F(PageOverlaysTest, TitleBlockDrawsTheLogoInItsBox)
{
    const CanvasRect strip{0, -17500, 40000, -20000};
    auto dc = Context();
    const QByteArray saved = g_LogoPicture;
    g_LogoPicture.clear();
    PageOverlays::DrawTitleBlock(*dc, doc, strip);
    EXPECT_TRUE(Matching(canvas, "drawimage ").isEmpty());

    g_LogoPicture = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"1\"/>";
    canvas.clearLines();
    PageOverlays::DrawTitleBlock(*dc, doc, strip);
    const QStringList logo = Matching(canvas, "drawimage ");
    ASSERT_EQ(logo.size(), 1);
    EXPECT_TRUE(logo.first().endsWith("60 -17540 4372 -18380")) << logo.first().toStdString();
    g_LogoPicture = saved;
}

} // namespace

#include "DeckFixture.h"

#include "DeckReader.h"
#include "document/CalculationRun.h"
#include "document/RunMessages.h"
#include "document/SolverResultReader.h"
#include "document/WaitLogic.h"
#include "platform/CFormat.h"

#include <QLocale>
#include <QThread>

#include <chrono>
#include <clocale>
#include <functional>
#include <map>

namespace {

struct GoldenCase
{
    const char* deck;    // file of tests/data/deck
    const char* project; // sample of tests/data/document
    bool water;
    std::function<void(CTolvenhartDoc&, OSearch&)> setUp;
};

QPoint At(double x, double y)
{
    return QPoint(Fx(x), Fx(y));
}

void AddStratum(CTolvenhartDoc& doc, const char* soil,
                std::initializer_list<std::pair<double, double>> points)
{
    auto stratum = std::make_unique<OStrata>();
    stratum->Name = QStringLiteral("Face");
    stratum->Soil = doc.FindSoil(QString::fromLatin1(soil));
    for (const auto& [x, y] : points)
        stratum->Points.push_back(std::make_unique<OPoint>(Fx(x), Fx(y)));
    doc.m_Strata.push_back(std::move(stratum));
}

void Rebuild(CTolvenhartDoc& doc)
{
    doc.RebuildSection();
    doc.m_Segments.ComputeProfile();
}

void SetCorners(OBlock& block, double x, double y, double width, double height)
{
    block.Corners = {At(x, y), At(x + width, y), At(x + width, y + height), At(x, y + height)};
}

// The block sample with its face in the section (the corners and the face
// stand in for the outline builder): B1 (5 m by 4 m) at the origin, B2 on it
// set back 1 m, with `third` B3 on B2 set back 1 m more; the retained ground
// starts at the top of the stack. One generated layer on B1's first definition.
void BlockSection(CTolvenhartDoc& doc, bool third)
{
    if (third) {
        auto block = std::make_unique<OBlock>();
        block->Name = QStringLiteral("B3");
        block->PiggyBack = QStringLiteral("B2");
        block->Width = 3.0f;
        block->Height = 2.0f;
        block->Backing = 1.0f;
        doc.m_BlockWalls.push_back(std::move(block));
    }
    if (third)
        AddStratum(doc, "Reinforced fill", {{0, 0}, {0, 4}, {1, 4}, {1, 6}, {2, 6}, {2, 8}});
    else
        AddStratum(doc, "Reinforced fill", {{0, 0}, {0, 4}, {1, 4}, {1, 6}});
    OPoint& retained = *doc.m_Strata[1]->Points[0];
    retained.X = Fx(third ? 2 : 1);
    retained.Y = Fx(third ? 8 : 6);
    Rebuild(doc);
    SetCorners(*doc.m_BlockWalls[0], 0, 0, 5, 4);
    SetCorners(*doc.m_BlockWalls[1], 1, 4, 4, 2);
    if (third)
        SetCorners(*doc.m_BlockWalls[2], 2, 6, 3, 2);
    OBlock& block = *doc.m_BlockWalls.front();
    auto layer =
        std::make_unique<OGeoGriglia>(block.Rinfos.empty() ? nullptr : block.Rinfos.front().get());
    layer->FaceX = 0;
    layer->Level = Fx(1.2);
    layer->DesignStrength = 55.0f;
    layer->RuptureSafety = 1.5f;
    layer->LayerLength = 5.0f;
    layer->Direction = 1.0f;
    layer->PullOutSafety = 1.3f;
    layer->Reinforcement = 2;
    layer->m_bFaceWrap = 1;
    block.Geogrids.push_back(std::move(layer));
}

void BlockWall(CTolvenhartDoc& doc, OSearch& a, qint32 kind)
{
    BlockSection(doc, false);
    a.Params.Kind = kind;
    a.BlockWallName = QStringLiteral("b1");
    a.Params.SurfacesPerStart = 20;
    a.Params.SegmentLength = 0.5f;
}

// The gabion sample with its stepped face in the section; the backfill starts
// at the back of the top course.
void GabionSection(CTolvenhartDoc& doc)
{
    OGabionWall& wall = *doc.m_GabionWalls.front();
    ASSERT_TRUE(wall.ComputeCorners().ok());
    auto face = std::make_unique<OStrata>();
    face->Soil = wall.FillSoil.get();
    for (const auto& course : wall.Gabions) {
        face->Points.push_back(
            std::make_unique<OPoint>(course->Corners[0].x(), course->Corners[0].y()));
        face->Points.push_back(
            std::make_unique<OPoint>(course->Corners[3].x(), course->Corners[3].y()));
    }
    const QPoint top = wall.Gabions.back()->Corners[2];
    face->Points.push_back(std::make_unique<OPoint>(top.x(), top.y()));
    doc.m_Strata.push_back(std::move(face));
    doc.m_Strata[1]->Points[0]->X = top.x();
    doc.m_Strata[1]->Points[0]->Y = top.y();
    Rebuild(doc);
}

// The Ostrel sample with its face in the section and one layer.
void OstrelSection(CTolvenhartDoc& doc)
{
    AddStratum(doc, "Structural fill", {{0, 0}, {0, 6}});
    Rebuild(doc);
    OOstrel& wall = *doc.m_OstrelWalls.front();
    wall.CornersA[0] = At(0, 0);
    wall.ExchangeValues.G[1] = 40.0f;
    wall.StrengthDivisor = 2.0f;
    auto layer = std::make_unique<OOstrelLayer>();
    layer->Elevation = Fx(0.75);
    layer->Length = 4.2f;
    layer->ProductNumber = 1;
    layer->StrengthRatio = 3;
    layer->L3 = 0.8f;
    wall.Layers.push_back(std::move(layer));
}

void Window(OSearch& a, double entry0, double entry1, double exit0, double exit1)
{
    a.Params.EntryStartX = Fx(entry0);
    a.Params.EntryEndX = Fx(entry1);
    a.Params.ExitStartX = Fx(exit0);
    a.Params.ExitEndX = Fx(exit1);
}

void GabionWall(CTolvenhartDoc& doc, OSearch& a, qint32 kind, qint32 course)
{
    GabionSection(doc);
    a.Params.Kind = kind;
    a.GabionWallName = QStringLiteral("GW1");
    a.Params.GabionCourse = course;
    a.Params.SurfacesPerStart = 20;
    a.Params.SegmentLength = 0.25f;
    a.WallAngle1 = 6.0f;
    a.WallAngle2 = 12.5f;
    a.Params.WallFrictionAngle = 20.0f;
}

// Factors of a design standard for the slope sample: soils' classes 21 to 24,
// surcharges and forces 31, seismic 41.
void SlopeFactors(CTolvenhartDoc& doc, OSearch& a)
{
    doc.m_nStandardId = 3;
    for (auto& soil : doc.m_Soils) {
        soil->UnitWeightClass = 21;
        soil->FrictionClass = 22;
        soil->CohesionClass = 23;
        soil->UndrainedClass = 24;
    }
    for (auto& p : doc.m_Pressures)
        p->Class = 31;
    for (auto& f : doc.m_Forces)
        f->Class = 31;
    doc.m_nSeismicClass = 41;
    a.FactorMap = {{21, 1.0f}, {22, 1.25f}, {23, 1.4f}, {24, 1.4f}, {31, 1.3f}, {41, 0.7f}};
    doc.m_pFactorMap = &a.FactorMap;
}

const GoldenCase kCases[] = {
    {"kind1-block.deck", "block.txt", false,
     [](CTolvenhartDoc& d, OSearch& a) { BlockWall(d, a, 1); }},
    {"kind2-block.deck", "block.txt", false,
     [](CTolvenhartDoc& d, OSearch& a) {
         BlockWall(d, a, 2);
         a.Params.BaseFrictionAngle = 30.0f;
         a.Params.BaseAdhesion = 5.0f;
         a.Params.WallFrictionAngle = 20.0f;
     }},
    {"kind3-stacked.deck", "block.txt", false,
     [](CTolvenhartDoc& d, OSearch& a) {
         BlockSection(d, true);
         a.Params.Kind = 3;
         a.BlockWallName = QStringLiteral("B1");
         a.Params.AllLevels = 1;
         a.Params.StartPointCount = 4;
         Window(a, 0, 0, 10, 14);
         a.Params.UpperLimit = 60.0f;
         a.Params.LowerLimit = 5.0f;
     }},
    {"kind4-circular.deck", "slope.txt", true,
     [](CTolvenhartDoc& d, OSearch& a) {
         SlopeFactors(d, a);
         a.Params.Kind = 4;
         a.Params.SearchType = 2;
         a.Params.StartPointCount = 5;
         a.Params.SurfacesPerStart = 10;
         Window(a, 4, 2, 26, 30);
         a.Params.UpperLimit = 45.0f;
         a.Params.LowerLimit = 10.0f;
     }},
    {"kind4-polygonal.deck", "slope.txt", true,
     [](CTolvenhartDoc&, OSearch& a) {
         a.Params.Kind = 4;
         a.Params.SearchType = 1;
         a.Params.DisplacementMethod = 2;
         a.Params.FixedDisplacement = 0.05f;
         a.Params.SurfaceShape = 2;
         a.Params.DisplacementIncrement = 1.1f;
         a.Params.StartPointCount = 5;
         a.Params.SurfacesPerStart = 10;
         Window(a, 2, 4, 26, 30);
     }},
    {"kind5-settlement.deck", "slope.txt", true,
     [](CTolvenhartDoc& d, OSearch& a) {
         a.Params.Kind = 5;
         Window(a, 15, 15, 15, 15);
         SearchGeometry::BuildSettlementOutline(d, a);
     }},
    {"kind6-given.deck", "slope.txt", false,
     [](CTolvenhartDoc&, OSearch& a) {
         a.Params.Kind = 6;
         a.Params.CircularVariant = 1;
         for (const auto& [x, y] : {std::pair{28.0, 5.0}, {18.0, -1.5}, {6.0, 0.0}})
             a.SearchPoints.push_back(std::make_unique<OPoint>(Fx(x), Fx(y)));
     }},
    {"kind7-gabion.deck", "gabion.txt", false,
     [](CTolvenhartDoc& d, OSearch& a) { GabionWall(d, a, 7, 0); }},
    {"kind8-gabion.deck", "gabion.txt", false,
     [](CTolvenhartDoc& d, OSearch& a) { GabionWall(d, a, 8, 0); }},
    {"kind9-gabion.deck", "gabion.txt", false,
     [](CTolvenhartDoc& d, OSearch& a) {
         GabionWall(d, a, 9, 1);
         a.Params.BaseFrictionAngle = 35.0f;
     }},
    {"kind4-ostrel.deck", "ostrel.txt", false,
     [](CTolvenhartDoc& d, OSearch& a) {
         OstrelSection(d);
         a.Params.Kind = 4;
         a.Params.StartPointCount = 2;
         a.Params.SurfacesPerStart = 5;
         Window(a, -6, -2, 12, 16);
     }},
};

class DeckGoldenTest : public DeckFixture
{
protected:
    QByteArray Write(const GoldenCase& c)
    {
        auto doc = Load(c.project);
        OSearch analysis;
        c.setUp(*doc, analysis);
        EXPECT_TRUE(SearchGeometry::Prepare(*doc, analysis)) << c.deck;
        QByteArray deck;
        EXPECT_TRUE(Deck(*doc, analysis, c.water, deck).ok()) << c.deck;
        return deck;
    }
};

QString GoldenPath(const char* name)
{
    return testfiles::dataPath(QStringLiteral("deck/") + QString::fromLatin1(name));
}

// Every deck equals its golden file byte for byte and is read by the calculation
// program's reader. GRAVOLUX_WRITE_DECKS=1 writes the golden files anew.
TEST_F(DeckGoldenTest, SampleProjectsGiveTheirGoldenDecks)
{
    for (const GoldenCase& c : kCases) {
        const QByteArray deck = Write(c);
        if (qEnvironmentVariableIsSet("GRAVOLUX_WRITE_DECKS"))
            testfiles::writeAll(GoldenPath(c.deck), deck);
        EXPECT_EQ(deck, testfiles::readAll(GoldenPath(c.deck))) << c.deck;
        const auto read = solver::DeckReader::read(std::string_view(deck.data(), deck.size()));
        EXPECT_TRUE(read.ok) << c.deck << " line " << read.line << ": " << read.message;
        EXPECT_TRUE(deck.endsWith("\r\nEND\r\n")) << c.deck;
    }
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(DeckGoldenTest, DecksAreWrittenAlikeUnderACommaLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* cLocale = std::setlocale(LC_ALL, "de_DE.UTF-8");
    std::map<const char*, QByteArray> decks;
    for (const GoldenCase& c : kCases)
        decks[c.deck] = Write(c);
    if (cLocale)
        std::setlocale(LC_ALL, "C");
    QLocale::setDefault(previous);
    for (const auto& [name, deck] : decks)
        EXPECT_EQ(deck, testfiles::readAll(GoldenPath(name))) << name;
}

// The writing leaves the model as it found it, the mirrored kinds included.
TEST_F(DeckGoldenTest, TheSectionIsTurnedBackAfterEveryDeck)
{
    for (const GoldenCase& c : kCases) {
        auto doc = Load(c.project);
        OSearch analysis;
        c.setUp(*doc, analysis);
        ASSERT_TRUE(SearchGeometry::Prepare(*doc, analysis));
        QByteArray before;
        for (const auto& s : doc->m_Segments)
            before += cFormat("%d %d %d %d\n", s->X1, s->Y1, s->X2, s->Y2);
        const OPointList points = CopyPoints(analysis.SearchPoints);
        QByteArray deck;
        ASSERT_TRUE(Deck(*doc, analysis, c.water, deck).ok());
        QByteArray after;
        for (const auto& s : doc->m_Segments)
            after += cFormat("%d %d %d %d\n", s->X1, s->Y1, s->X2, s->Y2);
        EXPECT_EQ(before, after) << c.deck;
        ASSERT_EQ(points.size(), analysis.SearchPoints.size());
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(*points[i], *analysis.SearchPoints[i]) << c.deck;
        EXPECT_EQ(doc->m_bMirrored, 0) << c.deck;
    }
}

} // namespace

namespace {

// Waits for a run as the wait dialog does, with a bound so a hang fails the test.
WaitLogic::State FinishRun(WaitLogic& wait)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < end) {
        const WaitLogic::State state = wait.OnTimer();
        if (state != WaitLogic::State::Running)
            return state;
        QThread::msleep(5);
    }
    wait.OnCancel();
    ADD_FAILURE() << "the run did not end";
    return WaitLogic::State::Running;
}

} // namespace

// One whole calculation per sample: the document's deck, the shipped calculation
// program run as the document runs it, and its answer read into the analysis.
// The kind-9 sample checks a course whose upper courses are set back at the back,
// so its back line runs down from the top to the heel.
TEST_F(DeckGoldenTest, SampleProjectsRunThroughTheCalculationProgram)
{
    for (const GoldenCase& c : kCases) {
        auto doc = Load(c.project);
        OSearch analysis;
        c.setUp(*doc, analysis);
        ASSERT_TRUE(SearchGeometry::Prepare(*doc, analysis)) << c.deck;
        QByteArray deck;
        const Result<QPoint> origin = Deck(*doc, analysis, c.water, deck);
        ASSERT_TRUE(origin.ok()) << c.deck;

        CalculationRun calculation(QStringLiteral(SOLVER_PROGRAM), testfiles::outputDir());
        calculation.BeginDeck().write(deck);
        calculation.Start(origin.value().x(), origin.value().y(), 1000);
        WaitLogic wait(calculation.RunInfo(), RunMessages(prompter, {}), QString());
        ASSERT_EQ(FinishRun(wait), WaitLogic::State::Accepted) << c.deck;

        analysis.ResetResults();
        const Result<void> read =
            SolverResultReader::ReadResults(analysis, calculation.RunInfo().OutputCapture);
        ASSERT_TRUE(read.ok()) << c.deck << ": " << read.error().message.toStdString();
        SolverResultReader::SortCurves(analysis);
        const int kind = analysis.Params.Kind;
        if (kind == SearchParameters::KindSettlement) {
            EXPECT_GT(analysis.Settlement, 0.0f) << c.deck;
            continue;
        }
        ASSERT_FALSE(analysis.Curves.empty()) << c.deck;
        // The course sample has no friction between courses (its base friction
        // angle is left at 0), so its sliding factor is a true 0.
        if (kind == SearchParameters::KindGabionInternal) {
            EXPECT_GE(analysis.GoverningFs, 0.0f) << c.deck;
        } else {
            EXPECT_GT(analysis.GoverningFs, 0.0f) << c.deck;
        }
        EXPECT_LT(analysis.GoverningFs, 999.0f) << c.deck;
        if (kind == SearchParameters::KindBlockWallCheck ||
            kind == SearchParameters::KindGabionWallCheck) {
            EXPECT_GT(analysis.SlidingFs, 0.0f) << c.deck;
            EXPECT_GT(analysis.OverturningFs, 0.0f) << c.deck;
        }
        if (kind == SearchParameters::KindBlockWallSliding) {
            EXPECT_GT(analysis.SlidingFs, 0.0f) << c.deck;
        }
    }
    EXPECT_TRUE(prompter.calls().empty());
}

#include "DeckFixture.h"

#include "DeckReader.h"
#include "platform/CFormat.h"

#include <QLocale>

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

void BlockWall(CTolvenhartDoc&, OSearch& a, qint32 kind)
{
    a.Params.Kind = kind;
    a.BlockWallName = QStringLiteral("b1");
    a.Params.SurfacesPerStart = 20;
    a.Params.SegmentLength = 0.5f;
}

void StackTwoBlocks(CTolvenhartDoc& doc)
{
    const char* const names[][2] = {{"B2", "B1"}, {"B3", "B2"}};
    for (const auto& [name, on] : names) {
        auto block = std::make_unique<OBlock>();
        block->Name = QString::fromLatin1(name);
        block->PiggyBack = QString::fromLatin1(on);
        block->Width = 3.0f;
        block->Height = 2.0f;
        doc.m_BlockWalls.push_back(std::move(block));
    }
    doc.RebuildSection();
    doc.m_Segments.ComputeProfile();
}

void Window(OSearch& a, double entry0, double entry1, double exit0, double exit1)
{
    a.Params.EntryStartX = Fx(entry0);
    a.Params.EntryEndX = Fx(entry1);
    a.Params.ExitStartX = Fx(exit0);
    a.Params.ExitEndX = Fx(exit1);
}

void GabionWall(OSearch& a, qint32 kind, qint32 course)
{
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
         StackTwoBlocks(d);
         BlockWall(d, a, 3);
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
     [](CTolvenhartDoc&, OSearch& a) { GabionWall(a, 7, 0); }},
    {"kind8-gabion.deck", "gabion.txt", false,
     [](CTolvenhartDoc&, OSearch& a) { GabionWall(a, 8, 0); }},
    {"kind9-gabion.deck", "gabion.txt", false,
     [](CTolvenhartDoc&, OSearch& a) {
         GabionWall(a, 9, 1);
         a.Params.BaseFrictionAngle = 35.0f;
     }},
    {"kind4-ostrel.deck", "ostrel.txt", false,
     [](CTolvenhartDoc&, OSearch& a) {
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

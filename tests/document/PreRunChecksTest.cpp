// The checks before a run: the model checks (ground profile, surcharges, forces
// and ties), the set-up checks of each kind with the search window they place,
// and the messages they show, in the English texts.

#include "document/checks/PreRunChecks.h"
#include "SmallSectionFixture.h"
#include "model/OGabion.h"
#include "platform/CFormat.h"
#include "platform/LanguagePack.h"
#include "standards/CADODatabase.h"
#include "tests/support/TestFiles.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace S = PreRunString;
using Icon = Prompter::Icon;

// A message as shown: "caption | text".
template <class... Args> std::string Msg(int captionId, int textId, const Args&... args)
{
    // Every id has a text of its own; an empty one would match any message.
    EXPECT_FALSE(LanguagePack::text(captionId).isEmpty()) << captionId;
    EXPECT_FALSE(LanguagePack::text(textId).isEmpty()) << textId;
    const QByteArray format = LanguagePack::text(textId).toUtf8();
    return (LanguagePack::text(captionId) + QStringLiteral(" | ") +
            cFormatText(format.constData(), args...))
        .toStdString();
}

// The ground of the fixture: (0, 2) to (10, 2) to (20, 6); profile from 0 to 20.
class PreRunChecksTest : public SmallSectionFixture
{
protected:
    static void SetUpTestSuite()
    {
        auto pack = LanguagePack::open(QStringLiteral(ENGLISH_PACK));
        ASSERT_TRUE(pack.ok());
        LanguagePack::install(std::move(pack.value()));
    }
    static void TearDownTestSuite() { LanguagePack::uninstall(); }

    int Check()
    {
        prompter.clear();
        return CheckBeforeRun(doc, analysis);
    }

    std::vector<std::string> Shown() const
    {
        std::vector<std::string> shown;
        for (const auto& call : prompter.calls())
            shown.push_back((call.caption + QStringLiteral(" | ") + call.text).toStdString());
        return shown;
    }

    // Replaces the segments by straight ground pieces (x1, y1, x2, y2 in m).
    void Ground(std::initializer_list<std::array<double, 4>> pieces)
    {
        doc.m_Segments.DeleteAll();
        for (const auto& p : pieces)
            doc.m_Segments.AddHead(
                std::make_unique<WSegment>(Fx(p[0]), Fx(p[1]), Fx(p[2]), Fx(p[3]), clay, 1));
        doc.m_Segments.ComputeProfile();
    }

    void AddSurcharge(const char* name, double from, double to)
    {
        auto p = std::make_unique<OPressure>();
        p->Name = QString::fromLatin1(name);
        p->FromX = Fx(from);
        p->ToX = Fx(to);
        p->Intensity = 10.0f;
        doc.m_Pressures.push_back(std::move(p));
    }

    OForce& AddForce(const char* name, double x, qint32 type = OForce::kSingle)
    {
        auto f = std::make_unique<OForce>();
        f->Name = QString::fromLatin1(name);
        f->X = Fx(x);
        f->Type = type;
        doc.m_Forces.push_back(std::move(f));
        return *doc.m_Forces.back();
    }

    // A tie with its head on the ground unless `headY` is given (m).
    void AddTie(const char* name, double x, float slope, float length,
                std::optional<double> headY = std::nullopt)
    {
        OForce& tie = AddForce(name, x, OForce::kTie);
        tie.Slope = slope;
        tie.Length = length;
        if (headY) {
            tie.GivenHead = 1;
            tie.HeadY = Fx(*headY);
        }
    }

    // A block wall: face foot, back foot, back top, face top (m).
    OBlock& AddBlock(const char* name, std::array<std::pair<double, double>, 4> corners,
                     qint32 side = 1)
    {
        auto block = std::make_unique<OBlock>();
        block->Name = QString::fromLatin1(name);
        block->Side = side;
        for (size_t i = 0; i < corners.size(); ++i)
            block->Corners[i] = QPoint(Fx(corners[i].first), Fx(corners[i].second));
        doc.m_BlockWalls.push_back(std::move(block));
        return *doc.m_BlockWalls.back();
    }

    void AddRinfo(OBlock& block, const char* model, float e, float j)
    {
        auto rinfo = std::make_unique<ORinfo>();
        rinfo->Producer = QStringLiteral("Maker");
        rinfo->Family = QStringLiteral("Grid");
        rinfo->Model = QString::fromLatin1(model);
        rinfo->DisplacementE = e;
        rinfo->J = j;
        block.Rinfos.push_back(std::move(rinfo));
    }

    void ClearModel()
    {
        doc.m_Pressures.clear();
        doc.m_Forces.clear();
        doc.m_BlockWalls.clear();
        Rebuild();
    }

    std::vector<std::pair<qint32, qint32>> SearchPoints() const
    {
        std::vector<std::pair<qint32, qint32>> points;
        for (const auto& p : analysis.SearchPoints)
            points.emplace_back(p->X, p->Y);
        return points;
    }
};

struct ModelCase
{
    const char* what;
    std::function<void()> build;
    int result;
    std::function<std::string()> message; // empty: no message
};

TEST_F(PreRunChecksTest, ModelChecksStopAtTheFirstFault)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ModelCase cases[] = {
        {"a sound model",
         [this] {
             AddSurcharge("P1", 2, 4);
             AddForce("F1", 5);
         },
         1,
         {}},
        {"a profile gap of one unit",
         [this] {
             Ground({{0, 2, 10, 2}, {10.0001, 2, 20, 6}});
         },
         0, [] { return Msg(S::ProfileCaption, S::ProfileBroken, 10.0, 10.0001); }},
        {"a step in the profile",
         [this] {
             Ground({{0, 2, 10, 2}, {10, 2.5, 20, 6}});
         },
         0, [] { return Msg(S::ProfileCaption, S::ProfileBroken, 10.0, 10.0); }},
        {"a boundary drawn twice: both copies on the profile",
         [this] {
             doc.m_Segments.AddHead(
                 std::make_unique<WSegment>(Fx(10), Fx(2), Fx(20), Fx(6), clay, 1));
             doc.m_Segments.ComputeProfile();
         },
         0, [] { return Msg(S::ProfileCaption, S::ProfileBroken, 20.0, 10.0); }},
        {"a boundary drawn twice: one copy off the profile",
         [this] {
             doc.m_Segments.AddHead(
                 std::make_unique<WSegment>(Fx(10), Fx(2), Fx(20), Fx(6), clay, 1));
         },
         0, [] { return Msg(S::ProfileCaption, S::ProfileBroken, 10.0, 20.0); }},
        {"a boundary without soil below it (a wall whose soils were never chosen)",
         [this] {
             doc.m_Segments.AddHead(
                 std::make_unique<WSegment>(Fx(12), Fx(1), Fx(18), Fx(1), nullptr, 1));
         },
         0, [] { return Msg(S::ProfileCaption, S::BoundaryWithoutSoil, 12.0, 1.0, 18.0, 1.0); }},
        {"surcharges that only touch",
         [this] {
             AddSurcharge("P1", 2, 4);
             AddSurcharge("P2", 4, 6);
         },
         1,
         {}},
        {"the first surcharge overlapping another",
         [this] {
             AddSurcharge("P1", 2, 5);
             AddSurcharge("P2", 4, 6);
         },
         0, [] { return Msg(S::LoadsCaption, S::SurchargesOverlap); }},
        {"a strip given from right to left overlapping another",
         [this] {
             AddSurcharge("P1", 5, 2);
             AddSurcharge("P2", 6, 4.5);
         },
         0, [] { return Msg(S::LoadsCaption, S::SurchargesOverlap); }},
        {"two later surcharges overlapping",
         [this] {
             AddSurcharge("P1", 0.5, 1);
             AddSurcharge("P2", 2, 5);
             AddSurcharge("P3", 4, 6);
         },
         1,
         {}},
        {"a surcharge over the whole profile", [this] { AddSurcharge("P1", 0, 20); }, 1, {}},
        {"a surcharge beyond the profile", [this] { AddSurcharge("P1", 15, 20.0001); }, 0,
         [] { return Msg(S::LoadsCaption, S::SurchargeOffProfile, QStringLiteral("P1")); }},
        {"a later surcharge beyond the profile",
         [this] {
             AddSurcharge("P1", 2, 4);
             AddSurcharge("P2", -1, 1);
         },
         1,
         {}},
        {"a force at the left end of the profile", [this] { AddForce("F1", 0); }, 0,
         [] { return Msg(S::LoadsCaption, S::ForceOffProfile, QStringLiteral("F1")); }},
        {"a force at the right end of the profile", [this] { AddForce("F1", 20); }, 1, {}},
        {"a force beyond the right end", [this] { AddForce("F1", 20.0001); }, 0,
         [] { return Msg(S::LoadsCaption, S::ForceOffProfile, QStringLiteral("F1")); }},
        {"a tie going down into the soil", [this] { AddTie("T1", 5, 30.0f, 3.0f); }, 1, {}},
        {"a tie from a given head whose far end is above the ground",
         [this] { AddTie("T1", 5, 0.0f, 1.0f, 5.0); }, 0,
         [] { return Msg(S::LoadsCaption, S::TieEndAboveGround, QStringLiteral("T1")); }},
        {"a tie pointing up out of the ground", [this] { AddTie("T1", 5, 180.0f, 1.0f); }, 0,
         [] { return Msg(S::LoadsCaption, S::TieEndAboveGround, QStringLiteral("T1")); }},
        {"a tie reaching beyond the profile", [this] { AddTie("T1", 19, 90.0f, 2.0f); }, 0,
         [] { return Msg(S::LoadsCaption, S::TieEndOffProfile, QStringLiteral("T1")); }},
        {"a tie without a length", [this, nan] { AddTie("T1", 5, 30.0f, static_cast<float>(nan)); },
         0, [] { return Msg(S::LoadsCaption, S::TieEndOffProfile, QStringLiteral("T1")); }},
        {"a tie whose head is beyond the profile",
         [this] { AddTie("T1", 20.5, -90.0f, 1.0f, 3.0); }, 0,
         [] { return Msg(S::LoadsCaption, S::ForceOffProfile, QStringLiteral("T1")); }},
        {"the surcharges come before the forces",
         [this] {
             AddForce("F1", 0);
             AddSurcharge("P1", 2, 5);
             AddSurcharge("P2", 4, 6);
         },
         0, [] { return Msg(S::LoadsCaption, S::SurchargesOverlap); }},
    };
    for (const ModelCase& c : cases) {
        ClearModel();
        c.build();
        EXPECT_EQ(Check(), c.result) << c.what;
        const std::vector<std::string> expected =
            c.message ? std::vector<std::string>{c.message()} : std::vector<std::string>{};
        EXPECT_EQ(Shown(), expected) << c.what;
        for (const auto& call : prompter.calls()) {
            EXPECT_EQ(call.icon, Icon::Error) << c.what;
            EXPECT_EQ(call.buttons, Prompter::Buttons::Ok) << c.what;
        }
    }
}

TEST_F(PreRunChecksTest, LengthsAreShownInTheDocumentsUnits)
{
    doc.m_nUnitSystem = kUnitsImperial;
    Ground({{0, 2, 3.048, 2}, {3.0481, 2, 20, 6}});
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(Shown(), (std::vector{Msg(S::ProfileCaption, S::ProfileBroken, 10.0,
                                        FixedToLength(Fx(3.0481), kUnitsImperial))}));
}

// While a view holds results the model cannot change: a broken profile and
// overlapping surcharges are not looked at, the set-up still is.
TEST_F(PreRunChecksTest, WithAViewHoldingResultsOnlyTheSetUpIsExamined)
{
    doc.m_nViewsWithResults = 1;
    Ground({{0, 2, 10, 2}, {10.0001, 2, 20, 6}});
    AddSurcharge("P1", 2, 5);
    AddSurcharge("P2", 4, 6);
    AddForce("F1", -3);
    EXPECT_EQ(Check(), 1);
    EXPECT_TRUE(prompter.calls().empty());

    analysis.Params.Kind = SearchParameters::KindBlockInternal;
    analysis.BlockWallName = QStringLiteral("none");
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(Shown(), (std::vector{Msg(S::SearchStartCaption, S::WallMissing)}));
}

TEST_F(PreRunChecksTest, GivenSurfaceEndsAreSnappedOntoTheGround)
{
    const struct
    {
        const char* what;
        std::vector<std::pair<double, double>> points;
        int result;
        std::vector<std::pair<double, double>> after;
        std::function<std::string()> message;
    } cases[] = {
        {"a sound surface",
         {{1, 9}, {5, 1}, {15, 1}, {19, 0}},
         1,
         {{1, 2}, {5, 1}, {15, 1}, {19, 5.6}},
         {}},
        {"a middle point on the ground",
         {{1, 9}, {5, 2}, {19, 0}},
         0,
         {{1, 2}, {5, 2}, {19, 0}},
         [] { return Msg(S::GivenSurfaceCaption, S::GivenPointAboveBottom, 5.0, 2.0); }},
        {"a middle point beyond the profile",
         {{1, 9}, {20.0001, 1}, {19, 0}},
         0,
         {{1, 2}, {20.0001, 1}, {19, 0}},
         [] { return Msg(S::GivenSurfaceCaption, S::GivenPointOffProfile); }},
        {"a first point beyond the profile",
         {{-0.0001, 9}, {5, 1}, {19, 0}},
         0,
         {{-0.0001, 9}, {5, 1}, {19, 0}},
         [] { return Msg(S::GivenSurfaceCaption, S::GivenPointOffProfile); }},
    };
    analysis.Params.Kind = SearchParameters::KindGivenSurfaces;
    for (const auto& c : cases) {
        analysis.SearchPoints.clear();
        for (const auto& [x, y] : c.points)
            analysis.SearchPoints.push_back(std::make_unique<OPoint>(Fx(x), Fx(y)));
        EXPECT_EQ(Check(), c.result) << c.what;
        std::vector<std::pair<qint32, qint32>> after;
        for (const auto& [x, y] : c.after)
            after.emplace_back(Fx(x), Fx(y));
        EXPECT_EQ(SearchPoints(), after) << c.what;
        const std::vector<std::string> expected =
            c.message ? std::vector<std::string>{c.message()} : std::vector<std::string>{};
        EXPECT_EQ(Shown(), expected) << c.what;
    }
}

TEST_F(PreRunChecksTest, SearchWindowMustLieOnTheProfile)
{
    const struct
    {
        qint32 kind;
        double lo, hi;
        int result;
    } cases[] = {
        {SearchParameters::KindGlobalStability, 0, 20, 1},
        {SearchParameters::KindGlobalStability, -0.0001, 20, 0},
        {SearchParameters::KindGlobalStability, 0, 20.0001, 0},
        // Stopped before its (missing) block is looked for.
        {SearchParameters::KindBlockInternal, 2, 21, 0},
        // Other kinds place their window on their wall.
        {SearchParameters::KindSettlement, -5, 25, 1},
    };
    clay->ElasticModulus = 20000.0f; // the settlement's own check passes
    for (const auto& c : cases) {
        analysis.Params.Kind = c.kind;
        analysis.Params.EntryStartX = Fx(c.hi);
        analysis.Params.EntryEndX = Fx(c.lo);
        analysis.Params.ExitStartX = analysis.Params.ExitEndX = Fx((c.lo + c.hi) / 2);
        EXPECT_EQ(Check(), c.result) << c.kind << " " << c.lo << " " << c.hi;
        const std::vector<std::string> expected =
            c.result ? std::vector<std::string>{}
                     : std::vector{Msg(S::WindowCaption, S::WindowOffProfile)};
        EXPECT_EQ(Shown(), expected) << c.kind << " " << c.lo << " " << c.hi;
    }
}

// A settlement on an elastic soil without a modulus would read 0: the run is
// refused and the soil named, whatever else is asked of the run; a soil the
// settlement does not take (the bedrock, a consolidation soil, or another kind of
// analysis) passes.
TEST_F(PreRunChecksTest, ASettlementOnASoilWithoutModulusIsRefusedNamingTheSoil)
{
    struct Case
    {
        const char* name;
        float modulus;
        qint32 model, kind;
        int bedrock;
        const char* shown; // the modulus as the message shows it; nullptr: no message
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"modulus 0, as a wizard leaves it", 0.0f, 4, SearchParameters::KindSettlement, 0, "0"},
        {"negative modulus", -5000.0f, 4, SearchParameters::KindSettlement, 0, "-5000"},
        {"modulus that is no number", nan, 4, SearchParameters::KindSettlement, 0, "nan"},
        {"modulus 20000 kPa", 20000.0f, 4, SearchParameters::KindSettlement, 0, nullptr},
        {"consolidation soil", 0.0f, 3, SearchParameters::KindSettlement, 0, nullptr},
        {"the soil only in the bedrock", 0.0f, 4, SearchParameters::KindSettlement, 1, nullptr},
        {"global stability", 0.0f, 4, SearchParameters::KindGlobalStability, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clay->ElasticModulus = c.modulus;
        clay->Model = c.model;
        doc.m_Strata.front()->BedRock = c.bedrock;
        // A second stratum of the same soil: the soil is named once.
        if (doc.m_Strata.size() < 2)
            AddStratum({{0, -3}, {20, -3}});
        doc.m_Strata.back()->BedRock = c.bedrock;
        analysis.Params.Kind = c.kind;
        EXPECT_EQ(Check(), c.shown ? 0 : 1);
        const std::vector<std::string> expected =
            c.shown ? std::vector{Msg(S::SettlementCaption, S::SoilWithoutModulus, "Clay", c.shown)}
                    : std::vector<std::string>{};
        EXPECT_EQ(Shown(), expected);
    }
}

TEST_F(PreRunChecksTest, AMissingWallRefusesWithTheCaptionOfItsKind)
{
    const struct
    {
        qint32 kind;
        int caption;
    } cases[] = {
        {SearchParameters::KindBlockWallCheck, S::WallCaption},
        {SearchParameters::KindBlockWallSliding, S::SlidingCaption},
        {SearchParameters::KindBlockInternal, S::SearchStartCaption},
        {SearchParameters::KindGabionWallCheck, S::WallCaption},
        {SearchParameters::KindGabionInternal, S::WallCaption},
        {SearchParameters::KindGabionMesh, S::WallCaption},
        {SearchParameters::KindOstrelCheck, S::OstrelCaption},
    };
    AddBlock("Other", {{{4, 2}, {8, 2}, {8, 5}, {4, 5}}});
    analysis.BlockWallName = analysis.GabionWallName = analysis.OstrelWallName =
        QStringLiteral("B1");
    for (const auto& c : cases) {
        analysis.Params.Kind = c.kind;
        EXPECT_EQ(Check(), 0) << c.kind;
        EXPECT_EQ(Shown(), (std::vector{Msg(c.caption, S::WallMissing)})) << c.kind;
        ASSERT_EQ(prompter.calls().size(), 1u);
        EXPECT_EQ(prompter.calls()[0].icon, Icon::Warning) << c.kind;
    }
}

// A refusal is told and the checks go on: a missing wall and every definition
// without displacement values are reported in one go.
TEST_F(PreRunChecksTest, DisplacementMethodsReportEveryDefinitionWithoutValues)
{
    OBlock& b1 = AddBlock("B1", {{{4, 2}, {8, 2}, {8, 5}, {4, 5}}});
    AddRinfo(b1, "G1", 0.02f, 900.0f);
    AddRinfo(b1, "G2", 0.0f, 900.0f);
    OBlock& b2 = AddBlock("B2", {{{11, 2.4}, {14, 2.4}, {14, 5}, {11, 5}}});
    AddRinfo(b2, "G3", 0.02f, -1.0f);
    AddRinfo(b2, "G4", std::numeric_limits<float>::quiet_NaN(), 900.0f);
    analysis.Params.Kind = SearchParameters::KindBlockWallSliding;
    analysis.BlockWallName = QStringLiteral("missing");

    const QString caption = LanguagePack::text(S::DisplacementCaption);
    const auto definition = [&](const char* block, const char* model) {
        const QByteArray format = LanguagePack::text(S::DisplacementValues).toUtf8();
        return (caption + QString::fromLatin1(block) + QStringLiteral(" | ") +
                cFormatText(format.constData(), "Maker", "Grid", model))
            .toStdString();
    };
    for (qint32 method : {SearchParameters::MethodRigid, SearchParameters::MethodIncremental,
                          SearchParameters::MethodFixedDisplacement}) {
        analysis.Params.DisplacementMethod = method;
        EXPECT_EQ(Check(), 0) << method;
        std::vector<std::string> expected{Msg(S::SlidingCaption, S::WallMissing)};
        if (method != SearchParameters::MethodRigid) {
            for (const auto& [block, model] :
                 {std::pair{"B1", "G2"}, std::pair{"B2", "G3"}, std::pair{"B2", "G4"}})
                expected.push_back(definition(block, model));
        }
        EXPECT_EQ(Shown(), expected) << method;
    }

    // With the wall found only the definitions refuse.
    analysis.BlockWallName = QStringLiteral("b1");
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(prompter.calls().size(), 3u);
    for (auto& block : doc.m_BlockWalls) {
        for (auto& rinfo : block->Rinfos)
            rinfo->DisplacementE = rinfo->J = 1.0f;
    }
    EXPECT_EQ(Check(), 1);
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(PreRunChecksTest, BlockWindowsArePlacedOnTheFoundBlock)
{
    OBlock& block = AddBlock("B1", {{{4, 1}, {8, 1.5}, {8, 5}, {4, 5}}});
    analysis.BlockWallName = QStringLiteral("b1");
    const SearchParameters before = analysis.Params;

    analysis.Params.Kind = SearchParameters::KindBlockWallSliding;
    EXPECT_EQ(Check(), 1);
    EXPECT_EQ(analysis.BlockWall.get(), &block);
    EXPECT_EQ(analysis.Params.EntryStartX, Fx(4));
    EXPECT_EQ(analysis.Params.EntryEndX, Fx(4));
    EXPECT_EQ(analysis.Params.BaseY, Fx(1));
    EXPECT_EQ(analysis.Params.ExitStartX, (Fx(8) + 2 * Fx(4)) / 3);
    EXPECT_EQ(analysis.Params.ExitEndX, Fx(8));

    analysis.Params = before;
    analysis.Params.Kind = SearchParameters::KindBlockInternal;
    EXPECT_EQ(Check(), 1);
    EXPECT_EQ(analysis.Params.EntryStartX, Fx(4));
    EXPECT_EQ(analysis.Params.BaseY, Fx(1));
    EXPECT_EQ(analysis.Params.ExitStartX, before.ExitStartX);
    EXPECT_TRUE(prompter.calls().empty());
}

// q is the whole number of metres the back rises per metre it advances, from the
// foot of the back to the end of the search line; below 70 degrees the engineer
// is asked.
TEST_F(PreRunChecksTest, AFlatBlockBackAsksBeforeTheRun)
{
    const struct
    {
        const char* what;
        double advance, rise;
        qint32 side;
        std::optional<double> angle; // of the question
    } cases[] = {
        {"rising 2.9 times faster than it advances", 1, 2.9, 1, std::atan(2.0) * 57.29578},
        {"the same back of a mirrored block", -1, 2.9, -1, std::atan(2.0) * 57.29578},
        {"rising 3 times faster", 1, 3, 1, std::nullopt},
        {"rising less than it advances", 2, 1.9, 1, 0.0},
        {"a vertical back", 0, 2.9, 1, std::nullopt},
    };
    analysis.Params.Kind = SearchParameters::KindBlockWallCheck;
    analysis.BlockWallName = QStringLiteral("B1");
    for (const auto& c : cases) {
        for (Prompter::Answer answer : {Prompter::Ok, Prompter::Cancel}) {
            doc.m_BlockWalls.clear();
            const double face = c.side == 1 ? 4 : 8;
            const double back = c.side == 1 ? 8 : 4;
            AddBlock("B1",
                     {{{face, 2}, {back, 2}, {back + c.advance, 2 + c.rise}, {face, 2 + c.rise}}},
                     c.side);
            prompter.clear();
            if (c.angle)
                prompter.answer(answer);
            const int result = CheckBeforeRun(doc, analysis);
            EXPECT_EQ(result, c.angle && answer == Prompter::Cancel ? 0 : 1) << c.what;
            const std::vector<std::string> expected =
                c.angle ? std::vector{Msg(S::WallCaption, S::FlatWallBack, *c.angle)}
                        : std::vector<std::string>{};
            EXPECT_EQ(Shown(), expected) << c.what;
            if (c.angle) {
                EXPECT_EQ(prompter.calls()[0].buttons, Prompter::Buttons::OkCancel);
                EXPECT_EQ(prompter.calls()[0].icon, Icon::Warning);
            }
            const SearchParameters& p = analysis.Params;
            EXPECT_EQ(p.EntryStartX, Fx(face)) << c.what;
            EXPECT_EQ(p.EntryEndX, Fx(face)) << c.what;
            EXPECT_EQ(p.ExitStartX, Fx(back)) << c.what;
            EXPECT_EQ(p.ExitEndX, Fx(back)) << c.what;
            EXPECT_EQ(p.EntryY, Fx(2)) << c.what;
            EXPECT_EQ(p.ExitY, Fx(2)) << c.what;
            EXPECT_EQ(p.BaseY, Fx(2)) << c.what;
            EXPECT_EQ(analysis.SearchPoints.size(), 3u) << c.what;
        }
    }
    // The worked case of the steep-back rule: 63.4 degrees.
    EXPECT_NEAR(std::atan(2.0) * 57.29578, 63.4, 0.05);
}

TEST_F(PreRunChecksTest, WithoutPrompterTheFlatBackQuestionCountsAsOk)
{
    CTolvenhartDoc quiet{DocumentServices{}};
    OSoil ground;
    quiet.m_Segments.AddHead(std::make_unique<WSegment>(Fx(0), Fx(2), Fx(20), Fx(2), &ground, 1));
    quiet.m_Segments.ComputeProfile();
    auto block = std::make_unique<OBlock>();
    block->Name = QStringLiteral("B1");
    block->Corners = {QPoint(Fx(4), Fx(2)), QPoint(Fx(8), Fx(2)), QPoint(Fx(9), Fx(4.9)),
                      QPoint(Fx(4), Fx(4.9))};
    quiet.m_BlockWalls.push_back(std::move(block));
    analysis.Params.Kind = SearchParameters::KindBlockWallCheck;
    analysis.BlockWallName = QStringLiteral("B1");
    EXPECT_EQ(CheckBeforeRun(quiet, analysis), 1);
    analysis.BlockWallName = QStringLiteral("B2");
    EXPECT_EQ(CheckBeforeRun(quiet, analysis), 0);
}

TEST_F(PreRunChecksTest, AWallLineThatCannotBeBuiltStops)
{
    // A block without a side carrying another: its back line cannot go up the stack.
    OBlock& lower = AddBlock("B1", {{{4, 2}, {8, 2}, {8, 4}, {4, 4}}}, 0);
    AddBlock("B2", {{{4.5, 4}, {7.5, 4}, {7.5, 6}, {4.5, 6}}}).PiggyBack = lower.Name;
    // A gabion wall without courses.
    auto wall = std::make_unique<OGabionWall>();
    wall->Name = QStringLiteral("G1");
    doc.m_GabionWalls.push_back(std::move(wall));
    analysis.BlockWallName = QStringLiteral("B1");
    analysis.GabionWallName = QStringLiteral("G1");
    analysis.Params.GabionCourse = 0;
    // A refusal of the displacement check is not reached after a stop.
    analysis.Params.DisplacementMethod = SearchParameters::MethodIncremental;
    AddRinfo(lower, "G1", 0.0f, 0.0f);
    for (qint32 kind : {SearchParameters::KindBlockWallCheck, SearchParameters::KindGabionWallCheck,
                        SearchParameters::KindGabionInternal, SearchParameters::KindGabionMesh}) {
        analysis.Params.Kind = kind;
        EXPECT_EQ(Check(), 0) << kind;
        EXPECT_EQ(Shown(), (std::vector{Msg(S::WallCaption, S::WallLineFailed)})) << kind;
        EXPECT_EQ(prompter.calls()[0].icon, Icon::Error) << kind;
    }
}

TEST_F(PreRunChecksTest, GabionWallGetsItsSearchLines)
{
    auto wall = std::make_unique<OGabionWall>();
    wall->Name = QStringLiteral("G1");
    for (int i = 0; i < 2; ++i) {
        auto course = std::make_unique<OGabion>(2.0f - i, 1.0f, 0.0f);
        course->Corners = {QPoint(Fx(4), Fx(2 + i)), QPoint(Fx(6 - i), Fx(2 + i)),
                           QPoint(Fx(6 - i), Fx(3 + i)), QPoint(Fx(4), Fx(3 + i))};
        wall->Gabions.push_back(std::move(course));
    }
    doc.m_GabionWalls.push_back(std::move(wall));
    analysis.GabionWallName = QStringLiteral("g1");
    analysis.Params.GabionCourse = 0;
    // The mesh check finds the wall's mesh (10x12, wire "2,7") in the program's
    // standards database.
    ASSERT_TRUE(g_StandardsDb.Open(
        CADODatabase::BuildConnectionString(QStringLiteral(STANDARDS_DB_PATH), QString())));
    for (qint32 kind : {SearchParameters::KindGabionWallCheck, SearchParameters::KindGabionInternal,
                        SearchParameters::KindGabionMesh}) {
        analysis.Params.Kind = kind;
        analysis.SearchPoints.clear();
        EXPECT_EQ(Check(), 1) << kind;
        EXPECT_TRUE(prompter.calls().empty()) << kind;
        EXPECT_EQ(analysis.GabionWall.get(), doc.m_GabionWalls[0].get()) << kind;
        EXPECT_GE(analysis.SearchPoints.size(), 3u) << kind;
        EXPECT_EQ(analysis.Params.EntryStartX, Fx(4)) << kind;
        EXPECT_EQ(analysis.Params.ExitStartX, Fx(6)) << kind;
    }
    g_StandardsDb.Close();
}

// A course standing out in front of the face of the course below it: three 1 m
// courses 2.5 m (set back 0), 1.0 m (set back 0.75) and 1.6 m (set back 0.45)
// wide, upright. The program leans each upright course 1 % of its height (1 cm),
// and each course above stands on the one below: course 2's face runs from
// u = 0.76 to 0.77, course 3's from 0.47 + 0.01 + 0.01 = 0.47 (its foot, shifted
// by the 2 cm the two below lean) to 0.48. Course 3's foot stands out
// 0.77 - 0.47 = 0.300 m in front of the top of course 2's face. The wall check
// and the course checks are refused before the run, naming the wall, the course
// and the overhang; so is the check of a course above it (a wall of four courses
// whose fourth is set back on the third), and a global analysis: the section
// built for such a wall is not the wall, whichever part of it a kind checks.
TEST_F(PreRunChecksTest, ACourseStandingOutInFrontOfTheOneBelowIsRefused)
{
    auto wall = std::make_unique<OGabionWall>();
    wall->Name = QStringLiteral("G1");
    wall->OriginX = 4.0f;
    wall->OriginY = 2.0f;
    for (const auto& [width, backing] : {std::pair{2.5f, 0.0f}, std::pair{1.0f, 0.75f},
                                         std::pair{1.6f, 0.45f}, std::pair{1.0f, 0.6f}})
        wall->Gabions.push_back(std::make_unique<OGabion>(width, 1.0f, backing));
    ASSERT_TRUE(wall->ComputeCorners().ok());
    doc.m_GabionWalls.push_back(std::move(wall));
    analysis.GabionWallName = QStringLiteral("G1");
    const struct
    {
        qint32 kind;
        qint32 course;
        int caption; // the analysis's own name
    } cases[] = {
        {SearchParameters::KindGabionWallCheck, 0, S::WallCaption},
        {SearchParameters::KindGabionInternal, 0, S::WallStabilityCaption},
        {SearchParameters::KindGabionInternal, 1, S::WallStabilityCaption},
        {SearchParameters::KindGabionInternal, 2, S::WallStabilityCaption},
        {SearchParameters::KindGabionInternal, 3, S::WallStabilityCaption},
        {SearchParameters::KindGabionMesh, 1, S::MeshCaption},
        {SearchParameters::KindGlobalStability, 0, S::GlobalCaption},
    };
    for (const auto& [kind, course, caption] : cases) {
        analysis.Params.Kind = kind;
        analysis.Params.GabionCourse = course;
        EXPECT_EQ(Check(), 0) << kind << " " << course;
        EXPECT_EQ(Shown(),
                  (std::vector{Msg(caption, S::CourseStandsOut, "3", "G1", 0.3, "m", "2")}))
            << kind << " " << course;
        ASSERT_FALSE(prompter.calls().empty());
        EXPECT_EQ(prompter.calls()[0].icon, Icon::Error);
    }
}

// The Ostrel line rises 10 to 3 from the foot of the face and ends where it
// leaves the soil; its middle point lies at two fifths of that height.
TEST_F(PreRunChecksTest, OstrelLineEndsWhereItMeetsTheGround)
{
    auto wall = std::make_unique<OOstrel>();
    wall->Name = QStringLiteral("O1");
    wall->CornersA[0] = QPoint(Fx(12), Fx(1));
    doc.m_OstrelWalls.push_back(std::move(wall));
    analysis.Params.Kind = SearchParameters::KindOstrelCheck;
    analysis.OstrelWallName = QStringLiteral("o1");
    EXPECT_EQ(Check(), 1);
    EXPECT_TRUE(prompter.calls().empty());
    EXPECT_EQ(analysis.OstrelWall.get(), doc.m_OstrelWalls[0].get());

    ASSERT_EQ(analysis.SearchPoints.size(), 3u);
    const auto points = SearchPoints();
    const qint64 t = points[2].second;
    // The line y = 1 + 10 / 3 (x - 12) meets the ground y = 2 + 0.4 (x - 10) at
    // x = 12.6136, y = 3.0455.
    EXPECT_NEAR(static_cast<double>(t), 30455.0, 3.0);
    const qint64 rise = t - Fx(1);
    EXPECT_EQ(points[0], std::pair(Fx(12), Fx(1)));
    EXPECT_EQ(points[1], std::pair(static_cast<qint32>(Fx(12) + rise * 2 / 10),
                                   static_cast<qint32>(Fx(1) + rise * 2 / 5)));
    EXPECT_EQ(points[2].first, static_cast<qint32>(Fx(12) + rise * 3 / 10));
    EXPECT_NEAR(doc.m_Segments.SurfaceYAt(points[2].first), t, 3);
}

// A standards database whose mesh table holds one mesh: 8x10 with the wire
// "2,7", with diaphragms, for courses up to 1 m high.
bool OpenMeshTable()
{
    const QString path = testfiles::outputDir() + QStringLiteral("/prerun-mesh.sqlite");
    QFile::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    const char* sql = R"(
        CREATE TABLE [Valori Pu] (ID INTEGER PRIMARY KEY, maglia TEXT COLLATE NOCASE,
                                  [D filo] TEXT COLLATE NOCASE, altezza INTEGER,
                                  diaframmi BOOLEAN, Enabled BOOLEAN, Pu REAL);
        INSERT INTO [Valori Pu] (maglia, [D filo], altezza, diaframmi, Enabled, Pu) VALUES
            ('8x10', '2,7', 1, 1, 1, 12.0), ('8x10', '2,7', 2, 1, 1, 8.6);
    )";
    const bool made = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return made && g_StandardsDb.Open(CADODatabase::BuildConnectionString(path, QString()));
}

// The mesh check counts the mesh by its load Pu from the standards database: a
// mesh or a wire the table does not hold, or no database, would run with Pu = 0
// (a user saw a shear factor of 2.83 where the mesh gives 4.65). The run is
// refused, naming the course, the wall, the mesh and the wire.
TEST_F(PreRunChecksTest, AMeshWithoutItsLoadInTheTableIsRefusedNamingIt)
{
    auto wall = std::make_unique<OGabionWall>();
    wall->Name = QStringLiteral("G1");
    wall->Diaphragms = 1;
    for (int i = 0; i < 2; ++i) {
        auto course = std::make_unique<OGabion>(2.0f - i, 1.0f, 0.0f);
        course->Corners = {QPoint(Fx(4), Fx(2 + i)), QPoint(Fx(6 - i), Fx(2 + i)),
                           QPoint(Fx(6 - i), Fx(3 + i)), QPoint(Fx(4), Fx(3 + i))};
        wall->Gabions.push_back(std::move(course));
    }
    OGabionWall& g1 = *wall;
    doc.m_GabionWalls.push_back(std::move(wall));
    analysis.GabionWallName = QStringLiteral("G1");
    analysis.Params.Kind = SearchParameters::KindGabionMesh;
    analysis.Params.GabionCourse = 1;

    const struct
    {
        const char* name;
        const char* net;
        const char* wire;
        bool database, shearCheck;
        int text; // 0: the run goes on
    } cases[] = {
        {"a mesh of the table", "8x10", "2,7", true, true, 0},
        {"its designation in other letters", "8X10", "2,7", true, true, 0},
        {"a mesh the table does not hold", "9x9", "2,7", true, true, S::MeshWithoutLoad},
        {"a wire the mesh does not have", "8x10", "3,4", true, true, S::MeshWithoutLoad},
        {"no wire", "8x10", "", true, true, S::MeshWithoutLoad},
        {"no standards database", "8x10", "2,7", false, true, S::MeshWithoutDatabase},
        {"only the pressure check: no mesh counted", "9x9", "", true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_StandardsDb.Close();
        if (c.database) {
            ASSERT_TRUE(OpenMeshTable());
        }
        g1.Net = QString::fromLatin1(c.net);
        g1.Wire = QString::fromLatin1(c.wire);
        analysis.CheckSliding = c.shearCheck ? 1 : 0;
        EXPECT_EQ(Check(), c.text ? 0 : 1);
        const std::vector<std::string> expected =
            c.text ? std::vector{Msg(S::WallCaption, c.text, "1", "G1", c.net, c.wire)}
                   : std::vector<std::string>{};
        EXPECT_EQ(Shown(), expected);
        if (c.text) {
            ASSERT_EQ(prompter.calls().size(), 1u);
            EXPECT_EQ(prompter.calls()[0].icon, Icon::Error);
        }
    }
    g_StandardsDb.Close();
}

} // namespace

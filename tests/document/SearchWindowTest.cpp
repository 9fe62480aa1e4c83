#include "document/deck/SearchWindow.h"
#include "document/CTolvenhartDoc.h"
#include "model/OBlock.h"
#include "model/WSegList.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestCatalogue.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

qint32 Fx(double metres)
{
    return static_cast<qint32>(metres * 10000.0 + (metres < 0 ? -0.5 : 0.5));
}

struct WindowCase
{
    const char* name;
    std::vector<std::pair<double, double>> ground; // profile corners, left to right (m)
    std::optional<std::vector<double>> window;     // entry start, end, exit start, end (m)
};

void PrintTo(const WindowCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string Describe(const SearchWindow& w)
{
    return "entry " + std::to_string(w.EntryStartX) + ".." + std::to_string(w.EntryEndX) +
           ", exit " + std::to_string(w.ExitStartX) + ".." + std::to_string(w.ExitEndX);
}

const WindowCase kCases[] = {
    // The slope sample: toe at 10 m, crest at 20 m, 5 m high.
    {"SlopeRisingToTheRight", {{0, 0}, {10, 0}, {20, 5}, {40, 5}}, {{20, 27.5, 7.5, 12.5}}},
    {"SlopeFallingToTheRight", {{0, 5}, {20, 5}, {30, 0}, {40, 0}}, {{12.5, 20, 27.5, 32.5}}},
    // Ground that rises a little behind the crest is still the crest's level.
    {"CrestThatRisesGently", {{0, 0}, {10, 0}, {20, 5}, {40, 5.3}}, {{20, 27.95, 7.35, 12.5}}},
    // The entry range keeps its 0.1 m on the profile.
    {"CrestAtTheEdge", {{0, 0}, {10, 0}, {20, 5}}, {{19.9, 20, 7.5, 12.5}}},
    // A wall face drawn as a step: toe and crest at its abscissa.
    {"StepOfAWall", {{-20, 0}, {0, 0}, {0, 3}, {30, 3}}, {{0, 4.5, -1.5, 0}}},
    {"LevelGround", {{0, 0}, {30, 0}}, {{20, 30, 5, 12.5}}},
    // A wall whose toe stands 0.05 m from the left end of the section: the exit
    // range is the first 0.1 m, the entry range starts behind it.
    {"WallToeAtTheLeftEnd", {{0, 0}, {0.05, 0}, {0.05, 6}, {20, 6}}, {{0.1, 9.05, 0, 0.1}}},
    {"TooShortForTwoRanges", {{0, 0}, {0.15, 0}}, std::nullopt},
    {"NoProfile", {}, std::nullopt},
};

class SearchWindowTest : public ::testing::TestWithParam<WindowCase>
{
};

// The proposed window of a new global analysis over the profile's slope; both
// ranges lie on the profile and are wide enough for a run.
TEST_P(SearchWindowTest, FitsTheSlopeOfTheProfile)
{
    const WindowCase& c = GetParam();
    WSegList segments;
    for (size_t i = 1; i < c.ground.size(); ++i) {
        const auto [xa, ya] = c.ground[i - 1];
        const auto [xb, yb] = c.ground[i];
        if (xa == xb)
            continue; // the rebuild removes vertical segments
        segments.AddUnique(std::make_unique<WSegment>(Fx(xa), Fx(ya), Fx(xb), Fx(yb), nullptr, 1));
    }
    segments.ComputeProfile();
    const std::optional<SearchWindow> w = SearchWindow::Propose(segments);
    if (!c.window) {
        EXPECT_FALSE(w.has_value()) << Describe(*w);
        return;
    }
    ASSERT_TRUE(w.has_value());
    const std::vector<double>& m = *c.window;
    EXPECT_EQ(*w, (SearchWindow{Fx(m[0]), Fx(m[1]), Fx(m[2]), Fx(m[3])})) << Describe(*w);
    EXPECT_GE(w->EntryEndX - w->EntryStartX, 1000);
    EXPECT_GE(w->ExitEndX - w->ExitStartX, 1000);
    EXPECT_GE(std::min(w->ExitStartX, w->EntryStartX), segments.GetMinX(true));
    EXPECT_LE(std::max(w->ExitEndX, w->EntryEndX), segments.GetMaxX(true));
}

INSTANTIATE_TEST_SUITE_P(Profiles, SearchWindowTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// --- walls on the slope

namespace {

struct WallWindowCase
{
    const char* name;
    const char* project;
    double foot; // the wall's foot, the front end of its outline (m)
    double back; // the back end of its outline (m)
};

void PrintTo(const WallWindowCase& c, std::ostream* os)
{
    *os << c.name;
}

// The outlines of the samples, by hand from their sizes:
// - gabion.txt: toe at (0, 0), courses 2, 1.5 and 1 m wide, 1 m high, set back
//   0, 0.5 and 0.5 m from the face line, the wall tilted 6 degrees back about
//   its toe. The furthest back is the middle course's back top corner, 2 m
//   along the base and 2 m up the face: 2 cos 6 + 2 sin 6 = 1.98904 + 0.20906
//   = 2.19810 m (the top course's ends 1.5 m along: 1.49178 + 0.31358 =
//   1.80536 m, where the sample's backfill starts).
// - block.txt: B1 from 0 to 5 m, 4 m high, B2 on it set back 1 m, 4 m wide,
//   2 m high, each leaning back a hundredth of its height: the back top at
//   5 + 0.04 + 0.02 = 5.06 m (where the sample's retained soil starts).
// - ostrel.txt: face foot at 0, the face leaning a hundredth of its 6 m height,
//   the upper layers 5 m long from it: the back top at 0.06 + 5 = 5.06 m.
const WallWindowCase kWallCases[] = {
    {"Gabion", "gabion.txt", 0.0, 2.19810},
    {"Block", "block.txt", 0.0, 5.06},
    {"Ostrel", "ostrel.txt", 0.0, 5.06},
};

class WallWindowTest : public ::testing::TestWithParam<WallWindowCase>
{
protected:
    WallWindowTest()
    {
        FillTestCatalogue(catalogue);
        services.prompter = &prompter;
        services.products = &catalogue;
        services.loadOstrelFacing = LoadTestFacing;
    }

    ProductCatalogue catalogue;
    ScriptedPrompter prompter;
    DocumentServices services;
};

// The default window of a new global analysis over a wall sample: the surfaces
// leave the ground in front of the wall's foot and enter it behind its back,
// never through the wall (through the gabion sample's cages the search found
// 0.600 where a window clear of the wall gives 1.026). Mirrored, the same.
TEST_P(WallWindowTest, TheExitLiesInFrontOfTheFootAndTheEntryBehindTheBack)
{
    const WallWindowCase& c = GetParam();
    CTolvenhartDoc doc(services);
    ASSERT_TRUE(doc.ReadTextFile(testfiles::dataPath(QStringLiteral("document/") +
                                                     QString::fromLatin1(c.project)))
                    .ok());
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "as drawn");
        if (mirrored) {
            OPointList none;
            doc.MirrorSection(none);
        }
        const std::optional<SearchWindow> w = SearchWindow::Propose(doc);
        ASSERT_TRUE(w.has_value());
        const qint32 minX = doc.m_Segments.GetMinX(true), maxX = doc.m_Segments.GetMaxX(true);
        EXPECT_GE(std::min(w->ExitStartX, w->EntryStartX), minX) << Describe(*w);
        EXPECT_LE(std::max(w->ExitEndX, w->EntryEndX), maxX) << Describe(*w);
        EXPECT_GE(w->EntryEndX - w->EntryStartX, 1000) << Describe(*w);
        EXPECT_GE(w->ExitEndX - w->ExitStartX, 1000) << Describe(*w);
        if (!mirrored) {
            EXPECT_LE(w->ExitEndX, Fx(c.foot)) << Describe(*w);
            EXPECT_GE(w->EntryStartX, Fx(c.back)) << Describe(*w);
        } else {
            // The wall faces -x: its foot at -foot, its back at -back.
            EXPECT_GE(w->ExitStartX, Fx(-c.foot)) << Describe(*w);
            EXPECT_LE(w->EntryEndX, Fx(-c.back)) << Describe(*w);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, WallWindowTest, ::testing::ValuesIn(kWallCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A wall on the step of a wall face, spans given by hand: the entry range starts
// behind it; a wall beyond the window changes nothing; one with no ground in
// front of it leaves no window to propose.
TEST(WallWindow, AWallOnTheSlopeMovesTheRangesOffIt)
{
    WSegList segments;
    segments.AddUnique(std::make_unique<WSegment>(Fx(-20), 0, 0, 0, nullptr, 1));
    segments.AddUnique(std::make_unique<WSegment>(0, Fx(3), Fx(30), Fx(3), nullptr, 1));
    segments.ComputeProfile();
    // The step of the StepOfAWall case (H = 3 m), with a wall from 0 to 2 m on
    // it: entries from 2 + 3 / 2 = 3.5 m over 1.5 x 3 = 4.5 m, to 8 m.
    const std::vector<SearchWindow::WallSpan> wall = {{0, Fx(2)}};
    EXPECT_EQ(SearchWindow::Propose(segments), (SearchWindow{0, Fx(4.5), Fx(-1.5), 0}));
    EXPECT_EQ(SearchWindow::Propose(segments, wall), (SearchWindow{Fx(3.5), Fx(8), Fx(-1.5), 0}));
    // A section ending 3.55 m from the step: entries from the wall's back.
    WSegList shorter;
    shorter.AddUnique(std::make_unique<WSegment>(Fx(-20), 0, 0, 0, nullptr, 1));
    shorter.AddUnique(std::make_unique<WSegment>(0, Fx(3), Fx(3.55), Fx(3), nullptr, 1));
    shorter.ComputeProfile();
    EXPECT_EQ(SearchWindow::Propose(shorter, wall),
              (SearchWindow{Fx(2), Fx(3.55), Fx(-1.5), 0}));
    // A wall beyond the window changes nothing.
    EXPECT_EQ(SearchWindow::Propose(segments, {{Fx(10), Fx(12)}}),
              (SearchWindow{0, Fx(4.5), Fx(-1.5), 0}));
    // A wall standing at the left end of the section leaves no room in front.
    EXPECT_FALSE(SearchWindow::Propose(segments, {{Fx(-20), Fx(2)}}).has_value());
}

} // namespace

// --- the internal search of a block

namespace {

// A block 2 m wide and 3 m high whose face leans back 0.03 m (the 1 % batter
// a block without slope gets), at the origin, on ground that steps up at it:
// the entry at the foot of the face, the exit range over the top of the block
// from above its face (0.03 m) to its back (2 + 0.03 = 2.03 m). Mirrored, the
// same from -2.03 to -0.03. A section ending 1 m behind the face cuts the range
// there; one ending 0.12 m behind it leaves a range 0.1 m wide ending there
// (from 0.02 m); a face foot off the profile or no room behind the face gives none.
TEST(InternalWindow, TheExitRangeRunsOverTheTopOfTheBlock)
{
    struct Case
    {
        const char* name;
        int side;
        double groundEnd; // where the section ends behind the face (m)
        std::optional<SearchWindow> window;
    };
    const Case cases[] = {
        {"normal", 1, 20, SearchWindow{0, 0, Fx(0.03), Fx(2.03)}},
        {"mirrored", -1, 20, SearchWindow{0, 0, Fx(-2.03), Fx(-0.03)}},
        {"section ending on the block", 1, 1, SearchWindow{0, 0, Fx(0.03), Fx(1)}},
        {"section ending just behind the face", 1, 0.12, SearchWindow{0, 0, Fx(0.02), Fx(0.12)}},
        {"no room behind the face", 1, 0.05, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int s = c.side;
        OBlock block;
        block.Side = s;
        block.Corners = {QPoint(0, 0), QPoint(s * Fx(2), 0), QPoint(s * Fx(2.03), Fx(3)),
                         QPoint(s * Fx(0.03), Fx(3))};
        WSegList segments;
        const auto add = [&](double xa, double ya, double xb, double yb) {
            // Left to right whatever the side.
            if (s < 0)
                segments.AddUnique(
                    std::make_unique<WSegment>(-Fx(xb), Fx(yb), -Fx(xa), Fx(ya), nullptr, 1));
            else
                segments.AddUnique(
                    std::make_unique<WSegment>(Fx(xa), Fx(ya), Fx(xb), Fx(yb), nullptr, 1));
        };
        add(-10, 0, 0, 0);
        add(0, 0, 0.03, 3);
        add(0.03, 3, c.groundEnd, 3);
        segments.ComputeProfile();
        const std::optional<SearchWindow> w = SearchWindow::ProposeInternal(segments, block);
        ASSERT_EQ(w.has_value(), c.window.has_value()) << (w ? Describe(*w) : std::string());
        if (w)
            EXPECT_EQ(*w, *c.window) << Describe(*w);
    }
    // The foot of the face off the profile.
    OBlock off;
    off.Corners = {QPoint(Fx(-30), 0), QPoint(Fx(-28), 0), QPoint(Fx(-28), Fx(3)),
                   QPoint(Fx(-30), Fx(3))};
    WSegList level;
    level.AddUnique(std::make_unique<WSegment>(Fx(-10), 0, Fx(10), 0, nullptr, 1));
    level.ComputeProfile();
    EXPECT_FALSE(SearchWindow::ProposeInternal(level, off).has_value());
}

} // namespace

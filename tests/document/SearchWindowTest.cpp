#include "document/deck/SearchWindow.h"
#include "model/WSegList.h"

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

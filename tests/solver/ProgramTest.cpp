// The calculation program as the document runs it: one deck on standard input, progress,
// error lines and records on standard output.

#include "SolverTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

using namespace solvertest;

namespace {

std::string dataFile(const char* name)
{
    return readFile(std::string(TEST_DATA_DIR) + "/solver/" + name);
}

// Runs the program on a deck; LC_ALL is set to a comma-decimal locale to show that nothing
// depends on it. Bounded by timeout so that a hang fails instead of blocking.
Records runProgram(const std::string& deck, const std::string& tag)
{
    std::filesystem::create_directories(TEST_OUTPUT_DIR);
    std::string input = std::string(TEST_OUTPUT_DIR) + "/program-" + tag + ".deck";
    std::ofstream(input, std::ios::binary) << deck;
    std::string command = "LC_ALL=de_DE.UTF-8 timeout 60 '" + std::string(SOLVER_PROGRAM) +
                          "' < '" + input + "' 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    int status = pclose(pipe);
    Records r = parseOutput(output);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The document's relay puts a blank before every line that does not start with one; its
// reader then takes a line whose second character is a blank as data, any other as a head.
void expectDocumentReadable(const std::string& output)
{
    std::size_t start = 0;
    while (start < output.size()) {
        auto end = output.find('\n', start);
        std::string line = output.substr(start, end - start);
        start = end == std::string::npos ? output.size() : end + 1;
        EXPECT_LT(line.size(), 255u);
        if (line.rfind("WAIT", 0) == 0 || line.rfind("ERROR", 0) == 0)
            continue;
        bool head = line.rfind("CURVA ", 0) == 0 || line == "MAX-SOLL-RIN" || line == "CEDIM";
        bool data = line.rfind("  ", 0) == 0 && line.size() > 2 && line[2] != ' ';
        EXPECT_TRUE(head || data) << "line \"" << line << "\"";
    }
}

} // namespace

// A layered slope with a water table, searched with circles, read back record by record.
TEST(Program, AnswersALayeredSlopeWithWaterEndToEnd)
{
    Records r = runProgram(dataFile("layered-slope.deck"), "layered");
    ASSERT_EQ(r.exitCode, 0) << r.text.substr(0, 300);
    EXPECT_EQ(r.error, 0);
    ASSERT_FALSE(r.curves.empty());
    ASSERT_FALSE(r.progress.empty());
    EXPECT_EQ(r.progress.back(), 10 * 40); // start points times surfaces per start
    for (std::size_t i = 1; i < r.progress.size(); ++i)
        EXPECT_GT(r.progress[i], r.progress[i - 1]);
    for (const auto& c : r.curves) {
        EXPECT_EQ(c.type, 0);
        ASSERT_GE(c.points.size(), 2u);
        EXPECT_GT(c.fs(), 0.0);
        EXPECT_LT(c.points.front().first, c.points.back().first);
    }
    EXPECT_GT(r.minFs(), 0.8);
    EXPECT_LT(r.minFs(), 2.5);
    expectDocumentReadable(r.text);
}

TEST(Program, AnswersEveryVariantOfTheFullDeck)
{
    Records r = runProgram(dataFile("full-sections.deck"), "full");
    ASSERT_EQ(r.exitCode, 0) << r.text.substr(0, 300);
    ASSERT_FALSE(r.curves.empty());
    for (const auto& c : r.curves)
        EXPECT_EQ(c.type, 1); // incremental displacement: three pairs
    EXPECT_EQ(r.layerLines.size(), 2u);
    for (const auto& line : r.layerLines)
        EXPECT_EQ(line.size(), 10u);
    expectDocumentReadable(r.text);
}

struct ErrorCase
{
    const char* name;
    std::string deck;
    int error;
};

class ProgramError : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(ProgramError, EndsWithTheErrorLine)
{
    Records r = runProgram(GetParam().deck, GetParam().name);
    EXPECT_EQ(r.error, GetParam().error) << r.text.substr(0, 300);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.curves.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Decks, ProgramError,
    ::testing::Values(
        ErrorCase{"empty", "", 504}, ErrorCase{"binary", std::string("\x01\x02\xff\x00zz", 6), 504},
        ErrorCase{"truncated", dataFile("layered-slope.deck").substr(0, 400), 504},
        ErrorCase{"wallCheck", dataFile("wall-check-thrust.deck"), 5511},
        ErrorCase{"windowOutsideSection",
                  [] {
                      std::string d = dataFile("layered-slope.deck");
                      auto at = d.find("CIRCLE");
                      return d.substr(0, at) +
                             "CIRCLE\r\n0\r\n1 10\r\n500.0000 501.0000 502.0000 503.0000\r\n"
                             "0.0000 0.5000 0.0000 0.0000\r\nEND\r\n";
                  }(),
                  5510}),
    [](const auto& info) { return std::string(info.param.name); });

// Every truncation of a deck ends with the deck error, within the time limit.
TEST(Program, EveryTruncationEndsWithTheDeckError)
{
    std::string deck = dataFile("layered-slope.deck");
    int cuts = 0;
    for (std::size_t cut = deck.find('\n'); cut != std::string::npos && cut + 1 < deck.size();
         cut = deck.find('\n', cut + 1), ++cuts) {
        Records r = runProgram(deck.substr(0, cut + 1), "cut");
        EXPECT_EQ(r.error, 504) << "cut at byte " << cut;
    }
    EXPECT_GT(cuts, 10);
}

// Absurd but well-formed numbers give an answer or an error line, never a crash or a hang.
TEST(Program, SurvivesHugeCoordinates)
{
    std::string d = dataFile("layered-slope.deck");
    auto at = d.find("80.0000 100.0000 120.0000 100.0000 2");
    ASSERT_NE(at, std::string::npos);
    for (const char* value : {"1e300 1e300", "1e300 -1e300", "120.0000 1e300"}) {
        std::string deck = d;
        deck.replace(at + 17, 17, value);
        Records r = runProgram(deck, "huge");
        EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << value;
        EXPECT_TRUE(r.exitCode == 0 || r.error != 0) << value;
        expectDocumentReadable(r.text);
    }
}

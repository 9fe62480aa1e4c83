// The calculation program as the document runs it: one deck on standard input, progress,
// error lines and records on standard output.

#include "SolverTestSupport.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>

using namespace solvertest;

namespace {

using solvertest::dataFile;

// Runs the program on a deck; LC_ALL is set to a comma-decimal locale to show that nothing
// depends on it. Bounded by timeout so that a hang fails instead of blocking.
Records runProgram(const std::string& deck, const std::string& tag)
{
    std::string input = testfiles::runOutputDir().toStdString() + "/program-" + tag + ".deck";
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
        bool head = line.rfind("CURVA ", 0) == 0 || line == "MAX-SOLL-RIN" || line == "CEDIM" ||
                    line == "SCORRI" || line == "GABION" || line == "MURO";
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

// The case's name stands for it in the test log, not the bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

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
        ErrorCase{"wallWithoutBack", dataFile("wall-check-thrust.deck"), 5511},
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

namespace {

struct WallDeck
{
    const char* file;
    int kind;
    const char* record;
    std::vector<std::size_t> fields; // values of each data line of the record
    std::vector<std::size_t> idAt;   // (line, value) of every surface id, flattened
};

// Checks a wall answer the way the document reads it: the first surface of a wall check is
// passed over, the others are numbered from 1, and every id of the record names one of them.
void expectWallAnswer(const Records& r, const WallDeck& w)
{
    bool skipsFirst = w.kind != 2;
    ASSERT_GE(r.curves.size(), skipsFirst ? 2u : 1u);
    int surfaces = static_cast<int>(r.curves.size()) - (skipsFirst ? 1 : 0);
    auto it = r.walls.find(w.record);
    ASSERT_NE(it, r.walls.end());
    ASSERT_EQ(it->second.size(), w.fields.size());
    for (std::size_t k = 0; k < w.fields.size(); ++k) {
        ASSERT_EQ(it->second[k].size(), w.fields[k]) << w.record << " line " << k;
        for (double v : it->second[k])
            EXPECT_TRUE(std::isfinite(v));
    }
    for (std::size_t k = 0; k + 1 < w.idAt.size(); k += 2) {
        double id = it->second[w.idAt[k]][w.idAt[k + 1]];
        EXPECT_TRUE(id == 0.0 || (id >= 1.0 && id <= surfaces)) << "id " << id;
    }
    for (const auto& c : r.curves)
        EXPECT_TRUE(c.fs() >= 0.0 && c.fs() <= 999.0);
}

const std::vector<WallDeck>& wallDecks()
{
    static const std::vector<WallDeck> decks{
        {"block-wall-check.deck", 1, "MURO", {5, 5, 4, 3}, {3, 0, 3, 1, 3, 2}},
        {"gabion-wall-check.deck", 7, "MURO", {5, 5, 4, 3}, {3, 0, 3, 1, 3, 2}},
        {"block-sliding.deck", 2, "SCORRI", {4}, {0, 1}},
        {"gabion-courses.deck", 8, "GABION", {4, 7}, {0, 1, 1, 1}}};
    return decks;
}

} // namespace

// Every wall deck kind from a sample project, through the program as the document runs it.
TEST(Program, AnswersEveryWallDeckAsTheDocumentReadsIt)
{
    for (const auto& w : wallDecks()) {
        SCOPED_TRACE(w.file);
        Records r = runProgram(dataFile(w.file), w.record);
        ASSERT_EQ(r.exitCode, 0) << r.text.substr(0, 300);
        EXPECT_EQ(r.error, 0);
        expectDocumentReadable(r.text);
        expectWallAnswer(r, w);
    }
}

struct WallDamage
{
    const char* name;
    const char* file;
    std::string from, to;
    int error; // 0: an answer is expected
};

// The case's name stands for it in the test log, not the bytes of the struct.
void PrintTo(const WallDamage& c, std::ostream* os)
{
    *os << c.name;
}

class DamagedWallDeck : public ::testing::TestWithParam<WallDamage>
{
};

// Decks that do not describe a wall end with an error line; absurd values still answer.
TEST_P(DamagedWallDeck, AnswersOrEndsWithAnErrorLine)
{
    const auto& p = GetParam();
    std::string deck = dataFile(p.file);
    auto at = deck.find(p.from);
    ASSERT_NE(at, std::string::npos) << p.from;
    deck.replace(at, p.from.size(), p.to);
    Records r = runProgram(deck, p.name);
    EXPECT_EQ(r.error, p.error) << r.text.substr(0, 300);
    EXPECT_EQ(r.exitCode, p.error == 0 ? 0 : 1);
    expectDocumentReadable(r.text);
    for (const auto& [head, lines] : r.walls)
        for (const auto& line : lines)
            for (double v : line)
                EXPECT_TRUE(std::isfinite(v)) << head;
}

INSTANTIATE_TEST_SUITE_P(
    Walls, DamagedWallDeck,
    ::testing::Values(
        WallDamage{"noBackLine", "block-wall-check.deck",
                   "SURFAC\r\n3\r\n40.0000 100.0000\r\n42.0000 100.0000\r\n42.0000 104.0000\r\n"
                   "EXECUT\r\n",
                   "", 5511},
        WallDamage{"heelBeforeToe", "gabion-wall-check.deck",
                   "BLOCK\r\n0\r\n50 2 0.500000\r\n40.0000 99.9990 40.0000",
                   "BLOCK\r\n0\r\n50 2 0.500000\r\n44.0000 99.9990 40.0000", 5511},
        WallDamage{"baseOutsideSection", "gabion-courses.deck",
                   "BLOCK\r\n0\r\n50 2 0.500000\r\n41.0000 101.0000 41.0000 101.0000 0.\r\n"
                   "43.0000 101.0000",
                   "BLOCK\r\n0\r\n50 2 0.500000\r\n541.0000 101.0000 41.0000 101.0000 0.\r\n"
                   "543.0000 101.0000",
                   5511},
        WallDamage{"blockWithoutWidth", "block-sliding.deck",
                   "0.\r\n42.0000 99.9990 42.0000 99.9990 0.\r\nBLOCK2",
                   "0.\r\n40.0000 99.9990 40.0000 99.9990 0.\r\nBLOCK2", 5511},
        WallDamage{"liftingEarthquake", "block-wall-check.deck", "SURFAC",
                   "EQUAKE\r\n5.0000 1.5000 0.0000\r\nSURFAC", 0},
        WallDamage{"weightlessSoils", "gabion-wall-check.deck", "17.0000 17.0000 0.0000 40.0000",
                   "0.0000 0.0000 0.0000 40.0000", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Every truncation of a wall deck with its foundation sub-deck ends with the deck error.
TEST(Program, EveryTruncationOfAWallDeckEndsWithTheDeckError)
{
    std::string deck = dataFile("gabion-wall-check.deck");
    for (std::size_t cut = deck.find('\n'); cut != std::string::npos && cut + 1 < deck.size();
         cut = deck.find('\n', cut + 1)) {
        Records r = runProgram(deck.substr(0, cut + 1), "wallcut");
        EXPECT_EQ(r.error, 504) << "cut at byte " << cut;
    }
}

// A deck line no valid deck has (3 MB) is refused with the deck error, naming the line,
// without the program holding the rest of its input.
TEST(Program, RefusesAnOverlongDeckLine)
{
    std::string deck = "PROFIL\n" + std::string(3 * 1024 * 1024, '1') + "\nEND\n";
    Records r = runProgram(deck, "overlong");
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_FALSE(r.text.empty());
    EXPECT_EQ(r.error, 504) << r.text.substr(0, 200);
    EXPECT_NE(r.text.find("deck line 2"), std::string::npos) << r.text.substr(0, 200);
}

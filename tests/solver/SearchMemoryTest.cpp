// A search holds a bounded number of trials at a time: a deck asking for millions of trial
// surfaces from one starting point costs time, never memory in proportion.

#include "RecordWriter.h"
#include "SolverRun.h"
#include "SolverTestSupport.h"
#include "tests/support/LargestAllocation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The largest single allocation of a run of the layered slope with one starting point
// and `trials` trial circles from it; the records go nowhere.
std::size_t LargestAllocation(int trials)
{
    std::string deck =
        solvertest::readFile(std::string(TEST_DATA_DIR) + "/solver/layered-slope.deck");
    const std::string counts = "CIRCLE\r\n0\r\n10 40\r\n";
    const auto at = deck.find(counts);
    EXPECT_NE(at, std::string::npos);
    deck.replace(at, counts.size(), "CIRCLE\r\n0\r\n1 " + std::to_string(trials) + "\r\n");
    std::FILE* nowhere = std::fopen("/dev/null", "w");
    EXPECT_NE(nowhere, nullptr);
    g_largestNew = 0;
    {
        solver::RecordWriter writer(nowhere);
        solver::SolverRun run(writer);
        EXPECT_EQ(run.run(deck), 0);
    }
    std::fclose(nowhere);
    return g_largestNew;
}

} // namespace

TEST(SearchMemory, TenTimesTheTrialsOfOneStartNeedNoLargerBlock)
{
    const std::size_t few = LargestAllocation(8000);
    const std::size_t many = LargestAllocation(80000);
    EXPECT_LE(many, few) << "largest allocation " << many << " bytes for 80000 trials, " << few
                         << " for 8000";
}

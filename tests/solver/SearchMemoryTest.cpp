// A search holds a bounded number of trials at a time: a deck asking for millions of trial
// surfaces from one starting point costs time, never memory in proportion.

#include "RecordWriter.h"
#include "SolverRun.h"
#include "SolverTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

// The largest single request to operator new since the last reset.
namespace {
std::atomic<std::size_t> g_largestNew{0};
}

void* operator new(std::size_t size)
{
    std::size_t seen = g_largestNew.load(std::memory_order_relaxed);
    while (size > seen && !g_largestNew.compare_exchange_weak(seen, size)) {
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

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

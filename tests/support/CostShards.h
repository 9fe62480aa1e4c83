#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

// Sharding by recorded cost. GoogleTest's own sharding deals the cases out in
// turn, so two long cases that stand near each other may fall in one shard
// and make it the last to end. Where CTest sets GRAVOLUX_SHARD_COSTS (a file
// of "seconds case" lines, as scripts/record-test-costs.py writes them from a
// measured run), GRAVOLUX_SHARD_COUNT and GRAVOLUX_SHARD_INDEX, each shard
// takes its cases by the longest first into the shard with the least time so
// far; every shard of a program computes the same split from the same cases.
// A case the file does not name (one added since it was measured) is priced
// after its family (Priced) and still runs in exactly one shard. A run
// given its own --gtest_filter runs that filter whole.
//
// Where GRAVOLUX_COSTS_OUT names a folder, each run writes there what its
// cases took, as GoogleTest's JSON report <program>.<process id>.json, which
// scripts/record-test-costs.py reads.
namespace costshards {

struct Case
{
    std::string name; // "Suite.Case", as --gtest_filter names it
    double seconds = 0;
};

// The recorded costs; empty when the file cannot be read.
inline std::map<std::string, double> ReadCosts(const char* path)
{
    std::map<std::string, double> costs;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        double seconds = 0;
        std::string name;
        if (fields >> seconds >> name && seconds >= 0)
            costs[name] = seconds;
    }
    return costs;
}

// The cases named, each at its recorded cost. A case the record does not name
// (one added since) counts the mean of its family: the recorded cases of the
// same test with other parameters ("Suite.Test/..."), else of the same suite,
// else the median of the record (the upper of two middle values; 1 s when it
// is empty); so new cases of a long test are spread as long ones.
inline std::vector<Case> Priced(const std::vector<std::string>& names,
                                const std::map<std::string, double>& costs)
{
    std::vector<double> known;
    for (const auto& [name, seconds] : costs)
        known.push_back(seconds);
    std::sort(known.begin(), known.end());
    const double median = known.empty() ? 1.0 : known[known.size() / 2];
    // The mean of the recorded cases whose names begin with `prefix`; < 0 for none.
    const auto meanOf = [&costs](const std::string& prefix) {
        double sum = 0;
        int count = 0;
        for (auto it = costs.lower_bound(prefix);
             it != costs.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
            sum += it->second;
            ++count;
        }
        return count > 0 ? sum / count : -1.0;
    };
    std::vector<Case> cases;
    for (const std::string& name : names) {
        const auto cost = costs.find(name);
        double seconds = cost == costs.end() ? -1.0 : cost->second;
        const size_t dot = name.find('.');
        const size_t slash = name.rfind('/');
        if (seconds < 0 && dot != std::string::npos && slash != std::string::npos && slash > dot)
            seconds = meanOf(name.substr(0, slash + 1));
        if (seconds < 0 && dot != std::string::npos)
            seconds = meanOf(name.substr(0, dot + 1));
        cases.push_back({name, seconds < 0 ? median : seconds});
    }
    return cases;
}

// The cases of `shard` among `count`, when `cases` are dealt out by cost.
inline std::vector<std::string> CasesOfShard(std::vector<Case> cases, int count, int shard)
{
    std::stable_sort(cases.begin(), cases.end(), [](const Case& a, const Case& b) {
        return a.seconds != b.seconds ? a.seconds > b.seconds : a.name < b.name;
    });
    std::vector<double> load(size_t(std::max(count, 1)), 0.0);
    std::vector<std::string> mine;
    for (const Case& c : cases) {
        const size_t least = size_t(std::min_element(load.begin(), load.end()) - load.begin());
        load[least] += c.seconds;
        if (int(least) == shard)
            mine.push_back(c.name);
    }
    return mine;
}

// Points GoogleTest's report at GRAVOLUX_COSTS_OUT when it is set. Call
// before InitGoogleTest, which opens the report.
inline void ReportCostsWhereAsked()
{
    if (const char* out = std::getenv("GRAVOLUX_COSTS_OUT"); out && *out)
        GTEST_FLAG_SET(output, std::string("json:") + out + '/' + program_invocation_short_name +
                                   '.' + std::to_string(getpid()) + ".json");
}

// Sets the filter of this run to its shard's cases. Call after
// InitGoogleTest and before RUN_ALL_TESTS. Returns false (and says why on
// standard error) when the shard's settings are unusable, so that the run
// fails rather than runs a wrong share.
inline bool ShardByCost()
{
    const char* path = std::getenv("GRAVOLUX_SHARD_COSTS");
    const char* countText = std::getenv("GRAVOLUX_SHARD_COUNT");
    const char* indexText = std::getenv("GRAVOLUX_SHARD_INDEX");
    if (!path || !countText || !indexText)
        return true;
    if (GTEST_FLAG_GET(filter) != "*")
        return true;
    const int count = std::atoi(countText);
    const int index = std::atoi(indexText);
    if (count < 1 || index < 0 || index >= count) {
        std::fprintf(stderr, "Shard %s of %s does not exist.\n", indexText, countText);
        return false;
    }
    if (!std::ifstream(path))
        std::fprintf(stderr, "%s cannot be read: every case counts alike.\n", path);
    std::vector<std::string> names;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t)
            names.push_back(std::string(suite.name()) + '.' + suite.GetTestInfo(t)->name());
    }
    std::string filter;
    for (const std::string& name : CasesOfShard(Priced(names, ReadCosts(path)), count, index)) {
        if (!filter.empty())
            filter += ':';
        // A '-' would start the filter's negative part.
        std::string pattern = name;
        std::replace(pattern.begin(), pattern.end(), '-', '?');
        filter += pattern;
    }
    // A shard left without a case runs none: a filter no name matches.
    GTEST_FLAG_SET(filter, filter.empty() ? std::string("-*") : filter);
    return true;
}

} // namespace costshards

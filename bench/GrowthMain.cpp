// Main of bench_engine: runs the benchmarks as usual and, after them, prints the
// growth exponent of every operation measured at 10 and at 200 copies: the
// logarithm of the ratio of their CPU times over that of the ratio of sizes.
// An exponent of 1 is linear growth, 2 quadratic.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class GrowthReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            const std::string name = run.benchmark_name();
            const std::size_t slash = name.rfind('/');
            if (slash == std::string::npos)
                continue;
            const std::string size = name.substr(slash + 1);
            if (size == "10" || size == "200")
                m_times[name.substr(0, slash)][size] = run.GetAdjustedCPUTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [name, bySize] : m_times) {
            const auto small = bySize.find("10");
            const auto large = bySize.find("200");
            if (small == bySize.end() || large == bySize.end() || small->second <= 0)
                continue;
            const double exponent = std::log(large->second / small->second) / std::log(20.0);
            std::printf("growth %-28s 10 -> 200: exponent %.2f (%.1f to %.1f us CPU)\n",
                        name.c_str(), exponent, small->second, large->second);
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// Speed of the calculation program: trial circles of 50 slices on a layered slope with water,
// whole runs on one and on every processor, and the writing of the records.

#include "DeckReader.h"
#include "RecordWriter.h"
#include "Section.h"
#include "SlipSurface.h"
#include "SlopeSearch.h"
#include "SolverRun.h"
#include "SurfaceEvaluator.h"
#include "WorkerPool.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string sampleText()
{
    std::ifstream in(std::string(SOLVER_DATA_DIR) + "/layered-slope.deck", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

solver::Deck sampleDeck()
{
    return solver::DeckReader::read(sampleText()).deck;
}

// One trial circle evaluated by Bishop's simplified method, centres swept over a grid.
void BM_BishopTrialCircle(benchmark::State& state)
{
    solver::Deck deck = sampleDeck();
    solver::Section section(deck.section);
    solver::SurfaceEvaluator evaluator(section, deck, solver::SolverRun::kSlices);
    solver::SurfaceResult result;
    solver::SlipSurface surface;
    int i = 0;
    for (auto _ : state) {
        double xa = 55.0 + (i % 7);
        double xb = 85.0 + (i % 11) * 2.0;
        double theta = 0.3 + 0.05 * (i % 13);
        double ya = 90.0 + std::max(0.0, (xa - 60.0) * 0.5), yb = 100.0;
        double c = std::hypot(xb - xa, yb - ya), r = 0.5 * c / std::sin(theta);
        double h = r * std::cos(theta);
        double xc = 0.5 * (xa + xb) - (yb - ya) / c * h, yc = 0.5 * (ya + yb) + (xb - xa) / c * h;
        surface.assignArc(xc, yc, r, xa, xb, solver::SolverRun::kSlices);
        benchmark::DoNotOptimize(evaluator.evaluate(surface, result));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BishopTrialCircle);

// The deck's whole circular search (400 trials, then the local refinement), records not
// written.
void BM_CircleSearch(benchmark::State& state)
{
    solver::Deck deck = sampleDeck();
    solver::Section section(deck.section);
    solver::SurfaceEvaluator evaluator(section, deck, solver::SolverRun::kSlices);
    long trials = 0;
    for (auto _ : state) {
        solver::SlopeSearch search(section, evaluator, solver::SolverRun::kSlices);
        int done = 0;
        search.run(
            deck.searches.front(), [](const auto&, const auto&, const auto&) {}, [](int) {},
            done);
        trials += done;
    }
    state.SetItemsProcessed(trials);
}
BENCHMARK(BM_CircleSearch);

// The deck's circular search on 1, 2, 4 and every processor (argument 0), with 40 trials so
// that the local refinement after the trials is about half of the evaluations. Every surface
// visited is written as a record; `identical` is 1 when the records are byte for byte those of
// one worker. `idle_cores` is the machine's processors less its load at the start.
void BM_SearchOnWorkers(benchmark::State& state)
{
    solver::Deck deck = sampleDeck();
    solver::Section section(deck.section);
    solver::SearchWindow window = deck.searches.front();
    window.startPoints = 1;
    window.surfacesPerStart = 40;
    auto records = [&](solver::WorkerPool* pool, int& done) {
        solver::SurfaceEvaluator evaluator(section, deck, solver::SolverRun::kSlices);
        solver::SlopeSearch search(section, evaluator, solver::SolverRun::kSlices);
        if (pool)
            search.spread(pool, deck, &solver::RecordWriter::formatCurve);
        std::string text;
        search.run(
            window,
            [&text](const auto& surface, const auto& result, const std::string& record) {
                if (record.empty())
                    solver::RecordWriter::formatCurve(surface, result, text);
                else
                    text += record;
            },
            [](int) {}, done);
        return text;
    };
    int done = 0;
    const std::string reference = records(nullptr, done);
    const int workers = state.range(0) > 0 ? static_cast<int>(state.range(0))
                                           : solver::WorkerPool::machineWorkers();
    double load = 0.0;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = 0.0;
        std::fclose(f);
    }
    solver::WorkerPool pool(workers);
    bool identical = true;
    for (auto _ : state) {
        done = 0;
        identical = records(&pool, done) == reference && identical;
    }
    state.counters["workers"] = workers;
    state.counters["identical"] = identical ? 1 : 0;
    state.counters["idle_cores"] = std::max(0.0, solver::WorkerPool::machineWorkers() - load);
}
BENCHMARK(BM_SearchOnWorkers)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A whole run of the program on the layered slope with ten starting points of 4000 circles
// each, records written to memory: circles per second on one worker (argument 1) and on
// every processor of the machine (argument 0). The records are the same byte for byte.
void BM_ProgramRun(benchmark::State& state)
{
    std::string deck = sampleText();
    deck.replace(deck.find("\n10 40\r"), 7, "\n10 4000\r");
    int workers = state.range(0) > 0 ? static_cast<int>(state.range(0))
                                     : solver::WorkerPool::machineWorkers();
    long trials = 0;
    for (auto _ : state) {
        char* buffer = nullptr;
        std::size_t size = 0;
        std::FILE* out = open_memstream(&buffer, &size);
        {
            solver::RecordWriter writer(out);
            solver::SolverRun run(writer);
            run.setWorkers(workers);
            benchmark::DoNotOptimize(run.run(deck));
        }
        std::fclose(out);
        std::free(buffer);
        trials += 10 * 4000;
    }
    state.SetItemsProcessed(trials);
    state.counters["workers"] = workers;
}
BENCHMARK(BM_ProgramRun)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

// Writing one record of a 51-point circle: compared with the circles per second above it
// gives the share of a run spent on the records.
void BM_CurveRecord(benchmark::State& state)
{
    auto surface = solver::SlipSurface::arc(70.0, 120.0, 32.0, 57.0, 88.0, 50);
    solver::SurfaceResult result;
    result.factors[0] = 1.234567891;
    std::string text;
    for (auto _ : state) {
        text.clear();
        solver::RecordWriter::formatCurve(surface, result, text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CurveRecord);

} // namespace

BENCHMARK_MAIN();

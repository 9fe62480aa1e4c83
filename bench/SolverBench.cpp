// Speed of the calculation program: trial circles of 50 slices on a layered slope with water.

#include "DeckReader.h"
#include "Section.h"
#include "SlipSurface.h"
#include "SlopeSearch.h"
#include "SolverRun.h"
#include "SurfaceEvaluator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

solver::Deck sampleDeck()
{
    std::ifstream in(std::string(SOLVER_DATA_DIR) + "/layered-slope.deck", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return solver::DeckReader::read(text.str()).deck;
}

// One trial circle evaluated by Bishop's simplified method, centres swept over a grid.
void BM_BishopTrialCircle(benchmark::State& state)
{
    solver::Deck deck = sampleDeck();
    solver::Section section(deck.section);
    solver::SurfaceEvaluator evaluator(section, deck, solver::SolverRun::kSlices);
    solver::SurfaceResult result;
    int i = 0;
    for (auto _ : state) {
        double xa = 55.0 + (i % 7);
        double xb = 85.0 + (i % 11) * 2.0;
        double theta = 0.3 + 0.05 * (i % 13);
        double ya = 90.0 + std::max(0.0, (xa - 60.0) * 0.5), yb = 100.0;
        double c = std::hypot(xb - xa, yb - ya), r = 0.5 * c / std::sin(theta);
        double h = r * std::cos(theta);
        double xc = 0.5 * (xa + xb) - (yb - ya) / c * h, yc = 0.5 * (ya + yb) + (xb - xa) / c * h;
        auto surface = solver::SlipSurface::arc(xc, yc, r, xa, xb, solver::SolverRun::kSlices);
        benchmark::DoNotOptimize(evaluator.evaluate(surface, result));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BishopTrialCircle);

// The deck's whole circular search (400 trials, then the local refinement).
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
            deck.searches.front(), [](const auto&, const auto&) {}, [](int) {}, done);
        trials += done;
    }
    state.SetItemsProcessed(trials);
}
BENCHMARK(BM_CircleSearch);

} // namespace

BENCHMARK_MAIN();

// Speed of reading the calculation program's output as it grows: the relay of
// the program's output into the capture, the reading of the capture into slip
// surfaces, and the memory the surfaces hold. The argument is the number of
// surfaces in thousands (1, 10, 100), each of 51 points. The floor beside each
// reader is a plain split of the same bytes into lines.

#include "BenchProjects.h"

#include "document/run/OutputLineProtocol.h"
#include "document/run/SolverResultReader.h"
#include "model/CurvaPoints.h"
#include "model/OSearch.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <malloc.h>
#include <memory>

namespace {

constexpr int kPoints = 51;
constexpr qsizetype kPipeBlock = 4096;

void SizeArgs(benchmark::internal::Benchmark* b)
{
    b->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
}

int Surfaces(const benchmark::State& state)
{
    return int(state.range(0)) * 1000;
}

void ReadResults(benchmark::State& state)
{
    const QByteArray capture = bench::SurfaceCapture(Surfaces(state), kPoints);
    for (auto _ : state) {
        auto search = std::make_unique<OSearch>();
        benchmark::DoNotOptimize(SolverResultReader::ReadResults(*search, capture).ok());
        // Letting the results go is not part of reading them.
        state.PauseTiming();
        search.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * capture.size());
}
BENCHMARK(ReadResults)->Apply(SizeArgs);

void SplitCaptureIntoLines(benchmark::State& state)
{
    const QByteArray capture = bench::SurfaceCapture(Surfaces(state), kPoints);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::CountLines(capture));
    state.SetBytesProcessed(state.iterations() * capture.size());
}
BENCHMARK(SplitCaptureIntoLines)->Apply(SizeArgs);

// The program's output fed to the line protocol in the blocks a pipe delivers.
void RelayOutput(benchmark::State& state)
{
    const QByteArray output = bench::SurfaceProgramOutput(Surfaces(state), kPoints);
    for (auto _ : state) {
        QByteArray capture;
        std::atomic<qint32> error{0};
        std::atomic<qint32> progress{0};
        OutputLineProtocol protocol(capture, error, progress, {});
        for (qsizetype pos = 0; pos < output.size(); pos += kPipeBlock)
            protocol.Feed(QByteArrayView(output).sliced(pos, std::min(kPipeBlock, output.size() - pos)));
        protocol.Finish();
        benchmark::DoNotOptimize(capture.size());
    }
    state.SetBytesProcessed(state.iterations() * output.size());
}
BENCHMARK(RelayOutput)->Apply(SizeArgs);

void SplitOutputIntoLines(benchmark::State& state)
{
    const QByteArray output = bench::SurfaceProgramOutput(Surfaces(state), kPoints);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::CountLines(output));
    state.SetBytesProcessed(state.iterations() * output.size());
}
BENCHMARK(SplitOutputIntoLines)->Apply(SizeArgs);

// The capture's bytes copied into a fresh buffer: what any relay spends to hold
// them, the first touch of every page of new memory included.
void CopyCaptureIntoNewMemory(benchmark::State& state)
{
    const QByteArray capture = bench::SurfaceCapture(Surfaces(state), kPoints);
    for (auto _ : state) {
        QByteArray copy(capture.size(), Qt::Uninitialized);
        std::memcpy(copy.data(), capture.constData(), size_t(capture.size()));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * capture.size());
}
BENCHMARK(CopyCaptureIntoNewMemory)->Apply(SizeArgs);

// Heap held by the surfaces of an analysis once read, per surface, beside the
// size of a surface's record in the capture and in memory (its points as two
// floats each).
void ResultMemory(benchmark::State& state)
{
    const int surfaces = Surfaces(state);
    const QByteArray capture = bench::SurfaceCapture(surfaces, kPoints);
    double held = 0;
    for (auto _ : state) {
        // Storage kept from the surfaces of earlier runs would hide what these hold.
        SurfaceStorage::ReleaseKept();
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        {
            OSearch search;
            (void)SolverResultReader::ReadResults(search, capture);
            held = double(mallinfo2().uordblks) - double(before);
        }
    }
    state.counters["held_per_surface"] = held / surfaces;
    state.counters["text_per_surface"] = double(capture.size()) / surfaces;
    state.counters["floats_per_surface"] = double(kPoints * 2 * sizeof(float) + 3 * sizeof(float));
}
BENCHMARK(ResultMemory)->Apply(SizeArgs)->Iterations(1);

} // namespace

// Speed of the section work of the engine as the section grows: the rebuild of
// the boundary segments with walls, the opening of a project text, the deck of a
// mirrored section, and the drawing pass. The argument is the number of copies of
// the sample project's walls (1, 10, 100; the rebuild and the edits also 200 to
// 800).
// Each operation has a floor beside it,
// the least any implementation must spend on the same data: touching every
// segment once, reading the file's bytes, writing the deck's bytes.

#include "BenchProjects.h"

#include "document/deck/DeckWriter.h"
#include "model/OGabionWall.h"
#include "model/OSearch.h"
#include "platform/RecordingCanvas.h"
#include "view/WDC.h"

#include <QFile>

#include <memory>

#include <benchmark/benchmark.h>

namespace {

void SizeArgs(benchmark::internal::Benchmark* b)
{
    b->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
}

// The sizes of the rebuild, up to 800 copies, where the growth exponent is taken.
void GrowthArgs(benchmark::internal::Benchmark* b)
{
    b->Arg(1)->Arg(10)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);
}

const char* Sample(int which)
{
    static const char* const names[] = {"block.txt", "gabion.txt", "ostrel.txt"};
    return names[which];
}

// A sample project at the benchmark's size, opened.
struct OpenSample
{
    OpenSample(const benchmark::State& state, int which)
        : file(Sample(which), int(state.range(0))), doc(bench::OpenProject(services, file))
    {
    }

    bench::Services services;
    bench::ProjectFile file;
    std::unique_ptr<CTolvenhartDoc> doc;
};

void Rebuild(benchmark::State& state, int which)
{
    OpenSample sample(state, which);
    CTolvenhartDoc* doc = sample.doc.get();
    for (auto _ : state) {
        doc->RebuildSection();
        benchmark::DoNotOptimize(doc->m_Segments.ComputeProfile());
    }
    state.counters["segments"] = doc->m_Segments.Count();
}

// One edit of a gabion wall as the document makes it: the middle wall moves by
// 1 cm (back and forth), the section is rebuilt, its profile taken, and the
// segments drawn on a canvas that records every call. The engine cannot reach a
// window, so the layout and the repaint of a real view are not in it.
void Edit(benchmark::State& state)
{
    OpenSample sample(state, 1);
    CTolvenhartDoc* doc = sample.doc.get();
    if (doc->m_GabionWalls.empty()) {
        state.SkipWithError("the sample has no gabion wall");
        return;
    }
    OGabionWall& wall = *doc->m_GabionWalls[doc->m_GabionWalls.size() / 2];
    float step = 0.01f;
    for (auto _ : state) {
        wall.OriginX += step;
        step = -step;
        if (!wall.ComputeCorners().ok()) {
            state.SkipWithError("the edited wall has no corners");
            return;
        }
        doc->RebuildSection();
        doc->m_Segments.ComputeProfile();
        RecordingCanvas canvas;
        WDC dc(&canvas);
        doc->m_Segments.Draw(dc);
        benchmark::DoNotOptimize(canvas.lines().size());
    }
    state.counters["segments"] = doc->m_Segments.Count();
}

// Out of line, so that callgrind can count the timed edits alone
// (--toggle-collect='*TimedManagerEdit*').
[[gnu::noinline]] void TimedManagerEdit(CTolvenhartDoc& doc)
{
    doc.OnGabionWalls();
}

// One edit of the gabion sample through the wall manager, bench_view's
// ViewEdit without the view: the middle wall moved, the section rebuilt
// unmirrored (its profile with it) from the copies the manager's earlier
// rebuilds left. Two edits before the timed ones leave them as the user's
// first edits of that wall do.
void ManagerEdit(benchmark::State& state)
{
    bench::MoveMiddleWall wizards;
    bench::Services services;
    services.services.wizards = &wizards;
    bench::ProjectFile file(Sample(1), int(state.range(0)));
    std::unique_ptr<CTolvenhartDoc> doc = bench::OpenProject(services, file);
    if (doc->m_GabionWalls.empty()) {
        state.SkipWithError("the sample has no gabion wall");
        return;
    }
    doc->OnGabionWalls();
    doc->OnGabionWalls();
    for (auto _ : state)
        TimedManagerEdit(*doc);
    if (!wizards.m_ok)
        state.SkipWithError("the edited wall has no corners");
    state.counters["segments"] = doc->m_Segments.Count();
}

// Floor: every segment of the rebuilt section read once.
void TouchSegments(benchmark::State& state, int which)
{
    OpenSample sample(state, which);
    CTolvenhartDoc* doc = sample.doc.get();
    for (auto _ : state) {
        qint64 sum = 0;
        for (const auto& s : doc->m_Segments)
            sum += qint64(s->X1) + s->Y2;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["segments"] = doc->m_Segments.Count();
}

void OpenText(benchmark::State& state, int which)
{
    bench::Services services;
    bench::ProjectFile file(Sample(which), int(state.range(0)));
    for (auto _ : state) {
        CTolvenhartDoc doc(services.services);
        benchmark::DoNotOptimize(doc.ReadTextFile(file.Path()).ok());
    }
    state.SetBytesProcessed(state.iterations() * file.Size());
}

// Floor: the file's bytes read and decoded.
void ReadTextBytes(benchmark::State& state, int which)
{
    bench::ProjectFile file(Sample(which), int(state.range(0)));
    for (auto _ : state) {
        QFile in(file.Path());
        in.open(QIODevice::ReadOnly);
        const QByteArray bytes = in.readAll();
        const QString text = QString::fromUtf16(
            reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
        benchmark::DoNotOptimize(text.size());
    }
    state.SetBytesProcessed(state.iterations() * file.Size());
}

// A circular search over the whole section of a document whose deck is mirrored.
void SetUpMirroredSearch(CTolvenhartDoc& doc, OSearch& analysis)
{
    analysis.Params.Kind = 4;
    analysis.Params.SearchType = 2;
    analysis.Params.StartPointCount = 5;
    analysis.Params.SurfacesPerStart = 10;
    const qint32 minX = doc.m_Segments.GetMinX();
    const qint32 maxX = doc.m_Segments.GetMaxX();
    const qint32 quarter = (maxX - minX) / 4;
    analysis.Params.EntryStartX = minX + quarter / 4;
    analysis.Params.EntryEndX = minX + quarter;
    analysis.Params.ExitStartX = maxX - quarter;
    analysis.Params.ExitEndX = maxX - quarter / 4;
    analysis.Params.UpperLimit = 45.0f;
    analysis.Params.LowerLimit = 10.0f;
    doc.m_Params = analysis.Params;
    doc.m_Params.Mirrored = 1;
}

// A sample opened, with a search whose deck is mirrored.
struct MirroredDeck : OpenSample
{
    MirroredDeck(const benchmark::State& state, int which) : OpenSample(state, which)
    {
        SetUpMirroredSearch(*doc, analysis);
    }

    OSearch analysis;
};

void WriteDeck(benchmark::State& state, int which)
{
    MirroredDeck sample(state, which);
    CTolvenhartDoc* doc = sample.doc.get();
    OSearch& analysis = sample.analysis;
    qsizetype bytes = 0;
    for (auto _ : state) {
        QByteArray deck;
        DeckWriter writer(*doc, analysis, false);
        if (!writer.Write(deck).ok()) {
            state.SkipWithError("the deck was not written");
            return;
        }
        bytes = deck.size();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// Floor: the deck's bytes written line by line into a buffer.
void WriteDeckBytes(benchmark::State& state, int which)
{
    MirroredDeck sample(state, which);
    QByteArray deck;
    DeckWriter writer(*sample.doc, sample.analysis, false);
    (void)writer.Write(deck);
    const QList<QByteArray> lines = deck.split('\n');
    for (auto _ : state) {
        QByteArray out;
        for (const QByteArray& line : lines) {
            out.append(line);
            out.append('\n');
        }
        benchmark::DoNotOptimize(out.size());
    }
    state.SetBytesProcessed(state.iterations() * deck.size());
}

// The boundary segments drawn on a canvas that records every call.
void DrawSegments(benchmark::State& state, int which)
{
    OpenSample sample(state, which);
    CTolvenhartDoc* doc = sample.doc.get();
    for (auto _ : state) {
        RecordingCanvas canvas;
        WDC dc(&canvas);
        doc->m_Segments.Draw(dc);
        benchmark::DoNotOptimize(canvas.lines().size());
    }
    state.counters["segments"] = doc->m_Segments.Count();
}

} // namespace

BENCHMARK_CAPTURE(Rebuild, block, 0)->Apply(GrowthArgs);
BENCHMARK_CAPTURE(TouchSegments, block, 0)->Apply(SizeArgs);
BENCHMARK_CAPTURE(Rebuild, gabion, 1)->Apply(GrowthArgs);
BENCHMARK_CAPTURE(TouchSegments, gabion, 1)->Apply(SizeArgs);
BENCHMARK_CAPTURE(Rebuild, ostrel, 2)->Apply(GrowthArgs);
BENCHMARK(Edit)->Apply(GrowthArgs);
BENCHMARK(ManagerEdit)->Apply(GrowthArgs);
BENCHMARK_CAPTURE(TouchSegments, ostrel, 2)->Apply(SizeArgs);
BENCHMARK_CAPTURE(OpenText, block, 0)->Apply(SizeArgs);
BENCHMARK_CAPTURE(ReadTextBytes, block, 0)->Apply(SizeArgs);
BENCHMARK_CAPTURE(WriteDeck, block, 0)->Apply(SizeArgs);
BENCHMARK_CAPTURE(WriteDeckBytes, block, 0)->Apply(SizeArgs);
BENCHMARK_CAPTURE(WriteDeck, gabion, 1)->Apply(SizeArgs);
BENCHMARK_CAPTURE(WriteDeckBytes, gabion, 1)->Apply(SizeArgs);
BENCHMARK_CAPTURE(DrawSegments, block, 0)->Apply(SizeArgs);
BENCHMARK_CAPTURE(TouchSegments, block_draw_floor, 0)->Apply(SizeArgs);

// One edit of a gabion wall as the user sees it: the gabion sample at growing
// sizes opened in the real document and project view, the view 1920 x 1080 on
// the offscreen platform. Each iteration makes the edit as the document makes it
// after the wall manager's OK (the middle wall moved by 1 cm, back and forth,
// then the document's own path: the section rebuilt unmirrored, every view
// updated, the project marked changed) and repaints the view at once.
//
// The repaint is QWidget::repaint() of the view's viewport, the view's own
// RepaintNow: the widget's paint event runs into the window's backing store as
// it does on screen, through the repaint manager, where render() into an image
// would bypass both.
//
// Counters, in milliseconds of CPU time an edit (the thread's own clock; the
// benchmark's Time column is the wall time of the whole edit): `rebuild` (the
// manager's change and the rebuild, up to the first view update), `layout` (the
// view's update: the search geometry and the request to repaint), `paint` (the
// synchronous repaint) and `edit` (the three together).

#include "BenchProjects.h"

#include "document/run/SolverResultReader.h"
#include "model/OGabionWall.h"
#include "model/OSearch.h"
#include "support/InstalledPack.h"
#include "view/CTolvenhartView.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>

#include <memory>

#include <time.h>

#include <benchmark/benchmark.h>

namespace {

// The CPU time of the calling thread in nanoseconds, the clock every part is
// read from: on a machine shared with other work the wall clock also counts the
// time the thread waited for a processor.
qint64 Now()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The project view with the start and end of its document update noted.
class TimedView : public CTolvenhartView
{
public:
    using CTolvenhartView::CTolvenhartView;

    void OnUpdate(int hint) override
    {
        m_updateStart = Now();
        CTolvenhartView::OnUpdate(hint);
        m_updateEnd = Now();
    }

    qint64 m_updateStart = 0;
    qint64 m_updateEnd = 0;
};

// Counts the paint events of a widget.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

    qint64 m_paints = 0;
};

// The view's drawing window as the screen shows it, 1920 x 1080, after the
// first paints, which centre the page.
void ShowFullHd(CTolvenhartView& view)
{
    view.OnInitialUpdate();
    view.resize(1920, 1080);
    view.show();
    QCoreApplication::processEvents();
    view.resize(view.size() + QSize(1920, 1080) - view.viewport()->size());
    QCoreApplication::processEvents();
    for (int i = 0; i < 3; ++i)
        view.viewport()->repaint();
    QCoreApplication::processEvents();
}

void ViewEdit(benchmark::State& state)
{
    InstalledPack pack(ENGLISH_PACK);
    bench::MoveMiddleWall wizards;
    bench::Services services;
    services.services.wizards = &wizards;
    bench::ProjectFile file("gabion.txt", int(state.range(0)));

    // As CTolvenhartView::Create makes a view, with the timed view in its place.
    auto doc = std::make_shared<CTolvenhartDoc>(services.services);
    auto view = std::make_unique<TimedView>(doc);
    if (!doc->OnOpenDocument(file.Path()) || doc->m_GabionWalls.empty()) {
        state.SkipWithError("the gabion sample did not open");
        return;
    }
    ShowFullHd(*view);

    PaintCounter paints;
    view->viewport()->installEventFilter(&paints);
    qint64 rebuild = 0, layout = 0, paint = 0;
    for (auto _ : state) {
        const qint64 start = Now();
        doc->OnGabionWalls();
        const qint64 updated = Now();
        view->viewport()->repaint();
        const qint64 painted = Now();
        if (!wizards.m_ok) {
            state.SkipWithError("the edited wall has no corners");
            return;
        }
        rebuild += view->m_updateStart - start;
        layout += view->m_updateEnd - view->m_updateStart;
        paint += painted - updated;
    }
    view->viewport()->removeEventFilter(&paints);

    const double edits = double(std::max<qint64>(1, state.iterations()));
    state.counters["rebuild"] = rebuild / edits / 1e6;
    state.counters["layout"] = layout / edits / 1e6;
    state.counters["paint"] = paint / edits / 1e6;
    state.counters["edit"] = (rebuild + layout + paint) / edits / 1e6;
    state.counters["paints"] = paints.m_paints / edits;
    state.counters["segments"] = doc->m_Segments.Count();
    state.counters["viewport_w"] = view->viewport()->width();
    state.counters["viewport_h"] = view->viewport()->height();
}

// Repaints of the gabion sample at growing sizes with nothing changed (an expose,
// a window moved over it): the paint an edit's repaint costs without the edit.
// Counter `paint`: milliseconds of CPU time a repaint.
void ViewRepaintSection(benchmark::State& state)
{
    InstalledPack pack(ENGLISH_PACK);
    bench::Services services;
    bench::ProjectFile file("gabion.txt", int(state.range(0)));
    auto doc = std::make_shared<CTolvenhartDoc>(services.services);
    auto view = std::make_unique<CTolvenhartView>(doc);
    if (!doc->OnOpenDocument(file.Path())) {
        state.SkipWithError("the gabion sample did not open");
        return;
    }
    ShowFullHd(*view);
    PaintCounter paints;
    view->viewport()->installEventFilter(&paints);
    qint64 paint = 0;
    for (auto _ : state) {
        const qint64 before = Now();
        view->viewport()->repaint();
        paint += Now() - before;
    }
    view->viewport()->removeEventFilter(&paints);
    const double repaints = double(std::max<qint64>(1, state.iterations()));
    state.counters["paint"] = paint / repaints / 1e6;
    state.counters["paints"] = paints.m_paints / repaints;
    state.counters["segments"] = doc->m_Segments.Count();
}

// The view after a search of many surfaces (the argument, in thousands, each
// of 51 points, every one drawn), the view at `zoom` and painted once.
struct ViewWithSurfaces
{
    ViewWithSurfaces(benchmark::State& state, int zoom) : pack(ENGLISH_PACK), file("gabion.txt", 1)
    {
        doc = std::make_shared<CTolvenhartDoc>(services.services);
        view = std::make_unique<CTolvenhartView>(doc);
        if (!doc->OnOpenDocument(file.Path())) {
            state.SkipWithError("the gabion sample did not open");
            return;
        }
        ShowFullHd(*view);
        // The first paints at the zoom centre the page.
        view->SetZoom(zoom);
        for (int i = 0; i < 2; ++i)
            view->viewport()->repaint();
        OSearch& search = view->search();
        search.Params.Kind = SearchParameters::KindGlobalStability;
        const QByteArray capture = bench::SurfaceCapture(int(state.range(0)) * 1000, 51);
        if (!SolverResultReader::ReadResults(search, capture).ok()) {
            state.SkipWithError("the surfaces were not read");
            return;
        }
        SolverResultReader::SortCurves(search);
        search.HasResults = 1;
        search.DrawFsFactor = 10.0f;
        const qint64 start = Now();
        view->viewport()->repaint();
        first = Now() - start;
        ok = true;
    }

    InstalledPack pack;
    bench::Services services;
    bench::ProjectFile file;
    std::shared_ptr<CTolvenhartDoc> doc;
    std::unique_ptr<CTolvenhartView> view;
    qint64 first = 0;
    bool ok = false;
};

// Repaints of the view that change nothing (an expose, a window moved over
// it), or that scroll the page by 40 pixels one way and back (`scroll` = 1, at
// 200 %, where the page is larger than the window). Counters in milliseconds
// of CPU time a repaint: `paint`; `first` is the paint after the surfaces
// came, which draws them; `draws` counts the drawings of the surfaces'
// picture a repaint.
void ViewRepaint(benchmark::State& state)
{
    const bool scroll = state.range(1) != 0;
    ViewWithSurfaces shown(state, scroll ? 200 : 100);
    if (!shown.ok)
        return;
    CTolvenhartView& view = *shown.view;
    const int draws = view.ResultsPictureDraws();
    PaintCounter paints;
    view.viewport()->installEventFilter(&paints);
    qint64 paint = 0;
    int step = 40;
    for (auto _ : state) {
        const qint64 before = Now();
        if (scroll) {
            view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->value() + step);
            step = -step;
        }
        view.viewport()->repaint();
        paint += Now() - before;
    }
    view.viewport()->removeEventFilter(&paints);
    const double repaints = double(std::max<qint64>(1, state.iterations()));
    state.counters["first"] = shown.first / 1e6;
    state.counters["paint"] = paint / repaints / 1e6;
    state.counters["paints"] = paints.m_paints / repaints;
    state.counters["draws"] = (view.ResultsPictureDraws() - draws) / repaints;
    state.counters["surfaces"] = double(view.search().Curves.size());
}

} // namespace

BENCHMARK(ViewEdit)->Arg(1)->Arg(10)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(ViewRepaintSection)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(ViewRepaint)
    ->ArgsProduct({{1, 10, 100}, {0, 1}})
    ->ArgNames({"thousands", "scroll"})
    ->Unit(benchmark::kMillisecond);

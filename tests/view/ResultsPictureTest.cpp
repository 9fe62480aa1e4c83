// The slip surfaces the project view keeps as a picture between paints: the
// picture shows the pixels of the surfaces drawn as vectors; after every kind of
// change a repaint shows the pixels of the same view drawing its picture afresh,
// and the picture is drawn again only when what it shows changed or the page
// moved under it by other than a scroll.
//
// The picture is drawn in pixels of the page, not of the window: where a line
// leaves the drawing area the clip may end it one pixel apart from a line drawn
// in the window's pixels (4 pixels of the 40 surfaces after the resize below).
// So after a change the repaint is the fresh picture to the pixel, and the
// vectors but for a few pixels.
constexpr int kEdgePixels = 8;

#include "view/CTolvenhartView.h"

#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "document/run/SolverResultReader.h"
#include "model/OCurva.h"
#include "model/OSearch.h"
#include "platform/CFormat.h"
#include "tests/support/TestFiles.h"
#include "tests/view/ViewPictures.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

// The output of a search as the calculation program writes it: `count` arcs of
// 21 points across the gabion sample's wall (x from -1 m to 23 m, crowns about
// 3 m), each shifted by `shift` metres, with factors 1.20, 1.22, ... so that a
// band of 1.3 x the least leaves the first eight.
QByteArray Surfaces(int count, double shift)
{
    QByteArray out;
    for (int s = 0; s < count; ++s) {
        out += " CURVA 0\r\n   21\r\n";
        for (int p = 0; p < 21; ++p) {
            const double x = shift - 1.0 + 1.0 * p + 0.1 * s;
            const double y = 3.0 - 0.05 * (p - 10) * (p - 10) + 0.08 * s;
            out += cFormatText("  %10.4f %10.4f\r\n", x, y).toLatin1();
        }
        out += cFormatText("  %8.4f\r\n", 1.2 + 0.02 * s).toLatin1();
    }
    return out;
}

bool Give(OSearch& search, const QByteArray& capture)
{
    search.Params.Kind = SearchParameters::KindGlobalStability;
    if (!SolverResultReader::ReadResults(search, capture).ok())
        return false;
    SolverResultReader::SortCurves(search);
    search.HasResults = 1;
    search.DrawFsFactor = 2.0f;
    return !search.Curves.empty();
}

// The surface `from` in the object `to`.
void MoveInto(OCurva& to, OCurva& from)
{
    to.Id = from.Id;
    to.Type = from.Type;
    to.Points = std::move(from.Points);
    to.Fs = from.Fs;
    to.Values = from.Values;
    to.Centre = from.Centre;
    to.Radius = from.Radius;
    to.HasCircle = from.HasCircle;
}

struct ChangeCase
{
    const char* name;
    std::function<void(CTolvenhartView&)> change;
    int redraws; // times the picture is drawn again for the change
};

void PrintTo(const ChangeCase& c, std::ostream* out)
{
    *out << c.name;
}

class ResultsPictureTest : public ::testing::TestWithParam<ChangeCase>, protected ViewSampleServices
{
protected:
    // The gabion sample with 40 surfaces in a drawing window of 800 x 600
    // pixels, smaller than the page at 100 %, so that it scrolls.
    std::unique_ptr<CTolvenhartView> Open()
    {
        std::unique_ptr<CTolvenhartView> view(CTolvenhartView::Create(
            services, testfiles::dataPath(QStringLiteral("document/gabion.txt"))));
        if (!view || !Give(view->search(), Surfaces(40, 0.0)))
            return nullptr;
        view->resize(800, 600);
        view->show();
        QCoreApplication::processEvents();
        view->resize(view->size() + QSize(800, 600) - view->viewport()->size());
        return view;
    }

    static QImage Grab(CTolvenhartView& view) { return GrabViewport(view); }

    // The same view drawing its picture afresh.
    static QImage GrabFresh(CTolvenhartView& view)
    {
        view.DropResultsPicture();
        return Grab(view);
    }

    // The same view with every surface drawn as a vector.
    static QImage GrabVectors(CTolvenhartView& view)
    {
        view.KeepResultsPicture(false);
        const QImage image = Grab(view);
        view.KeepResultsPicture(true);
        return image;
    }

    static int Differing(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return a.width() * a.height() + 1;
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        return differing;
    }

    // Leaves two pictures in the test's output folder; returns the folder.
    static std::string Keep(const QImage& a, const char* aName, const QImage& b, const char* bName)
    {
        const QDir dir(testfiles::outputDir());
        a.save(dir.filePath(QLatin1String(aName) + ".png"));
        b.save(dir.filePath(QLatin1String(bName) + ".png"));
        return dir.absolutePath().toStdString();
    }
};

TEST_F(ResultsPictureTest, SurfacesAreOnThePicture)
{
    ASSERT_TRUE(pack.ok());
    std::unique_ptr<CTolvenhartView> view = Open();
    ASSERT_TRUE(view);
    const QImage with = Grab(*view);
    EXPECT_EQ(view->ResultsPictureDraws(), 1);
    view->ClearResults();
    const QImage without = Grab(*view);
    // 40 arcs of about 24 m at the fitted scale: thousands of pixels.
    const int differing = Differing(with, without);
    EXPECT_GE(differing, 2000) << "see "
                               << (differing < 2000 ? Keep(with, "with", without, "without")
                                                    : std::string());
}

TEST_P(ResultsPictureTest, RepaintShowsWhatTheVectorsDraw)
{
    const ChangeCase& c = GetParam();
    ASSERT_TRUE(pack.ok());
    std::unique_ptr<CTolvenhartView> view = Open();
    ASSERT_TRUE(view);
    ASSERT_EQ(Differing(Grab(*view), GrabVectors(*view)), 0);
    const int before = view->ResultsPictureDraws();

    c.change(*view);
    view->viewport()->update();
    const QImage kept = Grab(*view);
    EXPECT_EQ(view->ResultsPictureDraws() - before, c.redraws);
    const QImage fresh = GrabFresh(*view);
    EXPECT_EQ(view->ResultsPictureDraws() - before, c.redraws + 1);
    const int differing = Differing(kept, fresh);
    EXPECT_EQ(differing, 0) << "pixels differ; see "
                            << (differing != 0 ? Keep(kept, "kept", fresh, "fresh")
                                               : std::string());
    // A picture stale or put in the wrong place differs in thousands of pixels.
    const QImage vectors = GrabVectors(*view);
    const int fromVectors = Differing(kept, vectors);
    EXPECT_LE(fromVectors, kEdgePixels)
        << "pixels differ from the vectors; see "
        << (fromVectors > kEdgePixels ? Keep(kept, "kept", vectors, "vectors") : std::string());
}

void Scale(CTolvenhartView& view, double factor)
{
    WDCParams& w = view.state().m_WorkParams;
    w.ScaleX *= factor;
    w.ScaleY *= factor;
}

const ChangeCase kChanges[] = {
    {"nothing", [](CTolvenhartView&) {}, 0},
    // The picture covers the whole drawing area: a scroll copies it elsewhere.
    {"scrolled",
     [](CTolvenhartView& v) {
         v.horizontalScrollBar()->setValue(v.horizontalScrollBar()->value() + 60);
         v.verticalScrollBar()->setValue(v.verticalScrollBar()->value() + 40);
     },
     0},
    {"scrolled_to_the_far_corner",
     [](CTolvenhartView& v) {
         v.horizontalScrollBar()->setValue(v.horizontalScrollBar()->maximum());
         v.verticalScrollBar()->setValue(v.verticalScrollBar()->maximum());
     },
     0},
    {"zoomed_then_scrolled",
     [](CTolvenhartView& v) {
         v.SetZoom(200);
         QCoreApplication::processEvents();
         (void)v.viewport()->grab();
         (void)v.viewport()->grab();
         v.horizontalScrollBar()->setValue(v.horizontalScrollBar()->maximum() / 3);
         v.verticalScrollBar()->setValue(v.verticalScrollBar()->maximum() / 2);
     },
     1},
    {"zoomed", [](CTolvenhartView& v) { v.SetZoom(150); }, 1},
    {"zoomed_out_page_centred", [](CTolvenhartView& v) { v.SetZoom(50); }, 1},
    {"resized", [](CTolvenhartView& v) { v.resize(v.size() + QSize(120, 80)); }, 1},
    {"scale", [](CTolvenhartView& v) { Scale(v, 1.25); }, 1},
    {"panned", [](CTolvenhartView& v) { v.state().m_WorkParams.XMin += 20000; }, 1},
    {"band_of_factors", [](CTolvenhartView& v) { v.search().DrawFsFactor = 1.3f; }, 1},
    {"colours_by_class", [](CTolvenhartView& v) { v.search().ColourByClass = 1; }, 1},
    {"class_colours",
     [](CTolvenhartView& v) {
         v.search().ColourByClass = 1;
         (void)v.search().SetFsClasses({0x0000FF, 0x00FF00, 0xFF0000}, {1.25, 1.4, 1e9});
     },
     1},
    {"results_replaced_same_count",
     [](CTolvenhartView& v) {
         v.ClearResults();
         (void)Give(v.search(), Surfaces(40, 4.0));
     },
     1},
    // As a new run's reader replaces them: the analysis's results cleared and
    // read again, the view not told. The new surfaces are put where the old ones
    // stood (as the allocator may put them), so that only the results' revision
    // tells them apart.
    {"results_replaced_by_a_run",
     [](CTolvenhartView& v) {
         std::vector<std::unique_ptr<OCurva>> kept = std::move(v.search().Curves);
         v.search().ResetResults();
         ASSERT_TRUE(Give(v.search(), Surfaces(40, 4.0)));
         ASSERT_EQ(kept.size(), v.search().Curves.size());
         for (size_t i = 0; i < kept.size(); ++i)
             MoveInto(*kept[i], *v.search().Curves[i]);
         v.search().Curves = std::move(kept);
     },
     1},
    {"tables_switched", [](CTolvenhartView& v) { v.ToggleTable(CommandId::SoilTables); }, 1},
    {"document_changed", [](CTolvenhartView& v) { v.document().UpdateAllViews(0); }, 1},
};

INSTANTIATE_TEST_SUITE_P(Changes, ResultsPictureTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

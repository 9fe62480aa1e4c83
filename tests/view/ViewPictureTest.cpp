// The project view's picture, pixel for pixel: each sample drawn in a view of a
// fixed size and compared with the picture the view drew when the case was made
// (tests/data/view/<case>.png). A case that differs leaves what it drew in the
// test's output folder.

#include "view/CTolvenhartView.h"

#include "document/CTolvenhartDoc.h"
#include "model/OSoil.h"
#include "tests/support/TestFiles.h"
#include "tests/view/ViewPictures.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

struct PictureCase
{
    const char* name;    // also the name of the expected picture
    const char* sample;  // a project of tests/data/document
    QSize viewport;      // the view's drawing window, pixels
    bool soilTable;      // false: the soils carry their names instead of colours
    float firstSoilRu;   // pore-pressure ratio given to the first soil (hatched when > 0)
};

void PrintTo(const PictureCase& c, std::ostream* out)
{
    *out << c.name;
}

class ViewPictureTest : public ::testing::TestWithParam<PictureCase>, protected ViewSampleServices
{
protected:
    static QImage Grab(CTolvenhartView& view) { return GrabViewport(view); }

    // The case's sample in `view`, its drawing window of the case's size.
    void Show();

    std::unique_ptr<CTolvenhartView> view;
};

// The sample of the case in a view whose drawing window has the case's size.
std::unique_ptr<CTolvenhartView> ShowCase(const PictureCase& c, DocumentServices& services)
{
    std::unique_ptr<CTolvenhartView> view(CTolvenhartView::Create(
        services, testfiles::dataPath(QStringLiteral("document/") + QLatin1String(c.sample))));
    if (!view)
        return view;
    CTolvenhartDoc& doc = view->document();
    if (c.firstSoilRu > 0 && !doc.m_Soils.empty())
        doc.m_Soils.front()->Ru = c.firstSoilRu;
    if (!c.soilTable) {
        view->state().m_bSoilTable = false;
        view->LayoutPage(false);
    }
    view->resize(c.viewport);
    view->show();
    QCoreApplication::processEvents();
    view->resize(view->size() + c.viewport - view->viewport()->size());
    return view;
}

void ViewPictureTest::Show()
{
    ASSERT_TRUE(pack.ok());
    view = ShowCase(GetParam(), services);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->viewport()->size(), GetParam().viewport);
}

// Compares the drawing with the case's expected picture; a drawing that differs
// is left in the test's output folder.
void ExpectPicture(const PictureCase& c, const QImage& drawn)
{
    const QString expectedPath =
        testfiles::dataPath(QStringLiteral("view/%1.png").arg(QLatin1String(c.name)));
    const QImage expected = QImage(expectedPath).convertToFormat(QImage::Format_RGB32);
    if (drawn == expected)
        return;
    const QString actualPath = QDir(testfiles::outputDir()).filePath(QStringLiteral("drawn.png"));
    drawn.save(actualPath);
    ASSERT_EQ(drawn.size(), expected.size()) << "drawn: " << actualPath.toStdString();
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            differing += drawn.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
    ADD_FAILURE() << differing << " pixels differ from " << expectedPath.toStdString()
                  << "; drawn: " << actualPath.toStdString();
}

TEST_P(ViewPictureTest, DrawsTheSamePicture)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    ExpectPicture(GetParam(), Grab(*view));
}

// The same picture where the screen shows it: the window's own repaints, through
// the repaint manager into the window's backing store, as the screen reads it.
TEST_P(ViewPictureTest, ShowsTheSamePictureOnTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    const PictureCase& c = GetParam();
    QCoreApplication::processEvents();
    for (int i = 0; i < 3; ++i)
        view->viewport()->repaint();
    QWidget& viewport = *view->viewport();
    const QPoint at = viewport.mapTo(viewport.window(), QPoint(0, 0));
    const QPixmap screen = viewport.screen()->grabWindow(viewport.window()->winId(), at.x(), at.y(),
                                                         c.viewport.width(), c.viewport.height());
    ExpectPicture(c, screen.toImage().convertToFormat(QImage::Format_RGB32));
}

// Gabion walls with their cage pattern, block walls with their courses and
// reinforcement, an Ostrel wall with its facing, soils with the pore-pressure
// hatch, and soils named instead of coloured.
const PictureCase kCases[] = {
    {"gabion_1920x1080", "gabion.txt", {1920, 1080}, true, 0.0f},
    {"gabion_800x600", "gabion.txt", {800, 600}, true, 0.0f},
    {"block_1100x760", "block.txt", {1100, 760}, true, 0.0f},
    {"ostrel_1100x760", "ostrel.txt", {1100, 760}, true, 0.0f},
    {"slope_hatched_1100x760", "slope.txt", {1100, 760}, true, 0.3f},
    {"slope_named_1100x760", "slope.txt", {1100, 760}, false, 0.0f},
};

INSTANTIATE_TEST_SUITE_P(Samples, ViewPictureTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

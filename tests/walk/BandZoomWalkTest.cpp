#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "view/CTolvenhartView.h"
#include "view/WDC.h"

#include <QTest>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

// A rectangle dragged over the drawing of a new project (made by the block
// wizard) fills the drawing area: its lower-left corner comes to the area's
// lower-left corner, and it reaches the area's top or right edge without
// passing it. The walk's window is smaller than the page, as a user's often
// is: the band's foot, the ground, must still be in view after the zoom.
namespace {

// The viewport pixel of a logical point of the page, and back to the world.
QPoint pixelOfPage(const CTolvenhartView& view, QPoint logical)
{
    return view.LogicalToPixel(logical + view.state().m_LastOrigin);
}

WDCParams drawnWith(const CTolvenhartView& view)
{
    WDCParams w = view.state().m_WorkParams;
    w.OriginX = view.state().m_LastOrigin.x();
    w.OriginY = view.state().m_LastOrigin.y();
    return w;
}

struct BandCase
{
    const char* name;
    double left, bottom, right, top; // of the part of the drawing area in view, 0 to 1
    Qt::KeyboardModifiers keys;
};

void PrintTo(const BandCase& c, std::ostream* os)
{
    *os << c.name;
}

const BandCase kBands[] = {
    {"TallBand", 0.40, 0.20, 0.55, 0.80, Qt::NoModifier},
    {"WideBand", 0.10, 0.45, 0.90, 0.60, Qt::NoModifier},
    {"CtrlWideBand", 0.10, 0.45, 0.90, 0.60, Qt::ControlModifier},
};

class BandZoomWalk : public ::testing::TestWithParam<BandCase>
{
};

TEST_P(BandZoomWalk, TheBandFillsTheDrawingAreaFromItsLowerLeftCorner)
{
    const BandCase& c = GetParam();
    ProgramWalk walk;
    walkBlockWizard(walk, "3.048", {[](Modal& w) { w.click(w.child(QStringLiteral("finish"))); }});
    ASSERT_TRUE(walk.start());
    ASSERT_TRUE(walk.allAnswered());
    CTolvenhartView* view = walk.view();
    ASSERT_NE(view, nullptr);
    QWidget* port = view->viewport();
    // The page laid out in the window and painted there, its centring with it:
    // what the program posted to itself has run.
    ASSERT_TRUE(waitFor([&] { return port->isVisible() && !view->state().m_rcDrawing.isNull(); }))
        << "the view shows no page";
    ASSERT_TRUE(programRoundsPass(walk.frame()));
    ASSERT_EQ(view->state().m_nZoom, 100);

    // The part of the drawing area the window shows, in viewport pixels.
    const QRect& d = view->state().m_rcDrawing;
    const QRect area = QRect(pixelOfPage(*view, QPoint(d.left(), d.top())),
                             pixelOfPage(*view, QPoint(d.right(), d.bottom())))
                           .normalized()
                           .intersected(port->rect());
    ASSERT_GT(area.width(), 100);
    ASSERT_GT(area.height(), 100);
    const auto at = [&area](double fx, double fy) {
        return QPoint(area.left() + int(fx * area.width()),
                      area.bottom() - int(fy * area.height()));
    };
    const QPoint from = at(c.left, c.top), to = at(c.right, c.bottom);

    // The world under the band's corners, as the drawing stood when it was dragged.
    const WDCParams before = drawnWith(*view);
    const WDC old(nullptr, &before);
    const QPoint lowerLeft = view->PixelToZoomedLogical(at(c.left, c.bottom));
    const QPoint upperRight = view->PixelToZoomedLogical(at(c.right, c.top));
    const qint32 worldLeft = old.XToWorld(lowerLeft.x()), worldBottom = old.YToWorld(lowerLeft.y());
    const qint32 worldRight = old.XToWorld(upperRight.x()), worldTop = old.YToWorld(upperRight.y());

    QTest::mousePress(port, Qt::LeftButton, c.keys, from);
    QTest::mouseMove(port, to);
    QTest::mouseRelease(port, Qt::LeftButton, c.keys, to);
    // The band is taken when the drawing's window changes.
    EXPECT_TRUE(waitFor([&] {
        const WDCParams& now = view->state().m_WorkParams;
        return now.XMin != before.XMin || now.YMin != before.YMin || now.ScaleX != before.ScaleX ||
               now.ScaleY != before.ScaleY;
    })) << "the band changed nothing";

    const WDCParams after = drawnWith(*view);
    const WDC now(nullptr, &after);
    const QPoint corner = QPoint(d.left(), d.bottom()) + view->state().m_LastOrigin;
    const QPoint top = QPoint(d.right(), d.top()) + view->state().m_LastOrigin;
    // Conversions truncate to 1e-4 m and 0.01 mm: a few hundredths of a millimetre.
    constexpr int kSlack = 5;
    EXPECT_NEAR(now.XToDevice(worldLeft), corner.x(), kSlack);
    EXPECT_NEAR(now.YToDevice(worldBottom), corner.y(), kSlack);
    const int right = now.XToDevice(worldRight), upper = now.YToDevice(worldTop);
    EXPECT_LE(right, top.x() + kSlack);
    EXPECT_LE(upper, top.y() + kSlack);
    const bool reachesRight = right >= top.x() - kSlack, reachesTop = upper >= top.y() - kSlack;
    if (c.keys == Qt::ControlModifier)
        EXPECT_TRUE(reachesRight && reachesTop) << "each axis fills the area";
    else
        EXPECT_TRUE(reachesRight || reachesTop) << "the band fills the area in one direction";

    // What the user sees: the band's foot in the window, and the whole band
    // when it is no taller than the window.
    const QRect window = port->rect().adjusted(-2, -2, 2, 2);
    const QPoint foot =
        view->LogicalToPixel(QPoint(now.XToDevice(worldLeft), now.YToDevice(worldBottom)));
    const QPoint head = view->LogicalToPixel(QPoint(right, upper));
    EXPECT_TRUE(window.contains(foot))
        << "the band's lower-left corner at pixel " << foot.x() << "," << foot.y()
        << " of a window " << port->width() << "x" << port->height();
    if (foot.y() - head.y() <= port->height()) {
        EXPECT_TRUE(window.contains(QPoint(foot.x(), head.y())))
            << "the band's top at pixel " << head.y();
    }
}

INSTANTIATE_TEST_SUITE_P(Walk, BandZoomWalk, ::testing::ValuesIn(kBands),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

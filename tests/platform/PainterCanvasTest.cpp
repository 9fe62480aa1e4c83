#include "platform/ui/PainterCanvas.h"
#include "platform/ui/QtImageDecoder.h"

#include "platform/LanguagePack.h"
#include "tests/support/NeededTool.h"
#include "tests/support/TestFiles.h"
#include "view/WDC.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QSvgGenerator>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr qint32 kBlack = 0x000000;
constexpr qint32 kRed = 0x0000FF; // red in the low byte

using Drawing = std::function<void(PainterCanvas&)>;

// A white image of dotsPerMeter drawn on through a PainterCanvas, without antialiasing.
QImage paint(int dotsPerMeter, const Drawing& draw, double zoom = 1.0)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    {
        PainterCanvas canvas(painter, zoom);
        draw(canvas);
    }
    painter.end();
    return image;
}

// The same drawing made on a vector device (an SVG file) and rasterised afterwards.
QImage paintVector(int dpi, const Drawing& draw)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(kWidth, kHeight));
    generator.setViewBox(QRect(0, 0, kWidth, kHeight));
    generator.setResolution(dpi);
    {
        QPainter painter(&generator);
        PainterCanvas canvas(painter);
        draw(canvas);
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QSvgRenderer renderer(buffer.data());
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Bounding box of the pixels that are not white; null when there are none.
QRect inked(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}

bool haveFonts()
{
    return !QFontDatabase::families().isEmpty();
}

} // namespace

TEST(PainterCanvas, ThousandLogicalUnitsAreTenMillimetresAndYGrowsUpward)
{
    struct Case
    {
        int dotsPerMeter;
        double zoom;
        double pixelsPer10mm;
    };
    const Case cases[] = {{10000, 1.0, 100}, {5000, 1.0, 50}, {3780, 1.0, 37.8}, {5000, 2.0, 100}};
    for (const Case& c : cases) {
        // World (100, 0) - (200, 100) at natural size, world y 0 drawn 20 mm below the top.
        WDCParams params;
        params.OffsetY = -2000;
        const QImage image = paint(
            c.dotsPerMeter,
            [&](PainterCanvas& canvas) {
                WDC dc(&canvas, &params);
                const QPoint low = dc.ToDevice(100, 0);
                const QPoint high = dc.ToDevice(200, 100);
                canvas.fillRect({low.x(), high.y(), high.x(), low.y()}, CanvasBrush::solid(kBlack));
            },
            c.zoom);
        const QRect box = inked(image);
        const double unit = c.pixelsPer10mm;
        EXPECT_NEAR(box.width(), unit, 1.0) << c.dotsPerMeter << " zoom " << c.zoom;
        EXPECT_NEAR(box.height(), unit, 1.0) << c.dotsPerMeter << " zoom " << c.zoom;
        EXPECT_NEAR(box.left(), unit, 1.0) << c.dotsPerMeter << " zoom " << c.zoom;
        // World y 100 (higher) is nearer the top of the image than world y 0.
        EXPECT_NEAR(box.top(), unit, 1.0) << c.dotsPerMeter << " zoom " << c.zoom;
        EXPECT_NEAR(box.bottom() + 1, 2 * unit, 1.0) << c.dotsPerMeter << " zoom " << c.zoom;
    }
}

TEST(PainterCanvas, LinesAndDevicePixelsFollowTheMapping)
{
    // 254 dpi: 10 pixels per millimetre.
    const QImage image = paint(10000, [](PainterCanvas& canvas) {
        canvas.moveTo({500, -1000});
        canvas.lineTo({500, -500}); // a vertical cosmetic line going up from 10 mm to 5 mm
        EXPECT_EQ(canvas.currentPosition(), QPoint(500, -500));
        EXPECT_EQ(canvas.deviceToLogical(QSize(20, -10)), QSize(200, -100));
        EXPECT_FALSE(canvas.isPrinting());
    });
    const QRect box = inked(image);
    EXPECT_LE(box.width(), 2);
    EXPECT_NEAR(box.left(), 50, 1);
    EXPECT_NEAR(box.top(), 50, 1);
    EXPECT_NEAR(box.bottom(), 100, 1);

    paint(
        10000,
        [](PainterCanvas& canvas) {
            EXPECT_EQ(canvas.deviceToLogical(QSize(20, 20)), QSize(100, 100));
        },
        2.0);
}

TEST(PainterCanvas, ClipRectanglesAndPathsCutTheDrawingUntilRestored)
{
    const CanvasRect everything{0, 0, 4000, -3000};
    QImage image = paint(10000, [&](PainterCanvas& canvas) {
        EXPECT_EQ(canvas.clipBox(), everything);
        canvas.save();
        canvas.clipToRect({1000, -1000, 2000, -2000}, ClipMode::Intersect);
        EXPECT_EQ(canvas.clipBox(), (CanvasRect{1000, -1000, 2000, -2000}));
        canvas.fillRect(everything, CanvasBrush::solid(kBlack));
        canvas.restore();
        EXPECT_EQ(canvas.clipBox(), (CanvasRect{0, 0, 4000, -3000}));
    });
    EXPECT_EQ(inked(image), QRect(100, 100, 100, 100));

    // A triangular clip path: the lower-left half of the square only.
    image = paint(10000, [&](PainterCanvas& canvas) {
        CanvasPath triangle;
        triangle.moveTo({1000, -1000});
        triangle.lineTo({1000, -2000});
        triangle.lineTo({2000, -2000});
        triangle.closeFigure();
        EXPECT_EQ(canvas.clipBox(), everything);
        canvas.clipToPath(triangle, ClipMode::Intersect);
        EXPECT_EQ(canvas.clipBox(), (CanvasRect{1000, -1000, 2000, -2000}));
        canvas.fillRect(everything, CanvasBrush::solid(kBlack));
    });
    EXPECT_EQ(image.pixel(110, 190), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(190, 110), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(50, 50), qRgb(255, 255, 255));

    // After resetClip the whole device is open again.
    image = paint(10000, [&](PainterCanvas& canvas) {
        canvas.clipToRect({1000, -1000, 2000, -2000}, ClipMode::Intersect);
        EXPECT_EQ(canvas.clipBox(), (CanvasRect{1000, -1000, 2000, -2000}));
        canvas.resetClip();
        EXPECT_EQ(canvas.clipBox(), everything);
        canvas.fillRect(everything, CanvasBrush::solid(kBlack));
    });
    EXPECT_EQ(inked(image), QRect(0, 0, kWidth, kHeight));
}

// A pass selects the same few pens and brushes thousands of times between fills,
// lines and raster operations; each drawing takes the one selected at its call.
TEST(PainterCanvas, EveryDrawingTakesThePenBrushAndRasterOpSelectedAtItsCall)
{
    // More colours than a pass usually holds, each filled twice in turns, with a
    // line across every square in the pen of the moment.
    constexpr int kSquares = 20;
    const auto colourOf = [](int i) { return qint32(0x010203 * (i + 1) * 5); };
    const auto square = [](int i) {
        CanvasPath path;
        const qint32 x = 100 + (i % 10) * 380;
        const qint32 y = i < 10 ? -100 : -1500;
        path.moveTo({x, y});
        path.lineTo({x + 300, y});
        path.lineTo({x + 300, y - 300});
        path.lineTo({x, y - 300});
        path.closeFigure();
        return path;
    };
    const QImage image = paint(10000, [&](PainterCanvas& canvas) {
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < kSquares; ++i) {
                canvas.selectBrush(CanvasBrush::solid(colourOf(i)));
                canvas.fillPath(square(i));
                canvas.selectPen({PenStyle::Solid, 0, colourOf(kSquares - 1 - i)});
                const QPoint corner = square(i).figures.front().points.front();
                canvas.moveTo(corner + QPoint(0, -150));
                canvas.lineTo(corner + QPoint(300, -150));
            }
        // The same brush under XOR over the first square inverts it; a line drawn
        // after the fill keeps its pen.
        canvas.selectPen({PenStyle::Solid, 0, kRed});
        canvas.selectBrush(CanvasBrush::solid(0xFFFFFF));
        canvas.setRasterOp(RasterOp::XorPen);
        canvas.fillPath(square(0));
        canvas.setRasterOp(RasterOp::CopyPen);
        canvas.moveTo({100, -120});
        canvas.lineTo({400, -120});
    });
    const auto rgbOf = [](qint32 colour) {
        return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    };
    for (int i = 1; i < kSquares; ++i) {
        const QPoint corner = square(i).figures.front().points.front();
        const int px = corner.x() / 10;
        const int py = -corner.y() / 10;
        EXPECT_EQ(image.pixel(px + 5, py + 5), rgbOf(colourOf(i))) << "fill of square " << i;
        EXPECT_EQ(image.pixel(px + 15, py + 15), rgbOf(colourOf(kSquares - 1 - i)))
            << "line across square " << i;
    }
    EXPECT_EQ(image.pixel(15, 15), ~rgbOf(colourOf(0)) | 0xFF000000u) << "XOR over square 0";
    EXPECT_EQ(image.pixel(15, 12), qRgb(255, 0, 0)) << "line after the XOR fill";
}

TEST(PainterCanvas, RasterOpsOnImagesAndTheirSubstitutesOnVectorTargetsAgreeOverWhite)
{
    struct Case
    {
        RasterOp op;
        qint32 colour;
        QRgb expected; // what the square shows over white paper
    };
    const Case cases[] = {
        {RasterOp::CopyPen, kRed, qRgb(255, 0, 0)},
        {RasterOp::Not, kRed, qRgb(0, 0, 0)},
        {RasterOp::XorPen, kRed, qRgb(0, 255, 255)},
        {RasterOp::XorPen, kBlack, qRgb(255, 255, 255)},
        {RasterOp::MaskPen, kRed, qRgb(255, 0, 0)},
    };
    for (const Case& c : cases) {
        const Drawing draw = [&](PainterCanvas& canvas) {
            canvas.selectPen({PenStyle::Null});
            canvas.selectBrush(CanvasBrush::solid(c.colour));
            canvas.setRasterOp(c.op);
            canvas.rectangle({1000, -1000, 2000, -2000});
        };
        EXPECT_EQ(paint(10000, draw).pixel(150, 150), c.expected) << int(c.op) << " on an image";
        EXPECT_EQ(paintVector(254, draw).pixel(150, 150), c.expected) << int(c.op) << " on SVG";
    }

    // An inverted rubber band drawn twice leaves no trace.
    const QImage twice = paint(10000, [](PainterCanvas& canvas) {
        canvas.selectBrush(CanvasBrush::null());
        canvas.selectPen({PenStyle::Solid, 30, kBlack});
        canvas.setRasterOp(RasterOp::Not);
        canvas.rectangle({1000, -1000, 2000, -2000});
        canvas.rectangle({1000, -1000, 2000, -2000});
    });
    EXPECT_TRUE(inked(twice).isNull());
}

TEST(PainterCanvas, PackHatchIsAnUprightPatternOfDevicePixels)
{
    auto pack = LanguagePack::open(QString::fromUtf8(ENGLISH_PACK));
    ASSERT_TRUE(pack.ok());
    LanguagePack::install(std::move(pack.value()));
    // 96 dpi: one pattern pixel is one image pixel.
    const QImage image = paint(3780, [](PainterCanvas& canvas) {
        WDC dc(&canvas);
        ASSERT_TRUE(dc.LoadBitmap(BitmapId::PorePressureHatch));
        canvas.selectBrush(CanvasBrush::fromPattern(dc.m_Bitmap));
        canvas.setRasterOp(RasterOp::XorPen);
        CanvasPath band;
        band.moveTo({0, 0});
        band.lineTo({2000, 0});
        band.lineTo({2000, -2000});
        band.lineTo({0, -2000});
        canvas.fillPath(band);
    });
    LanguagePack::uninstall();
    // White lines xor white paper: black on the rising diagonals of each 8 x 8 tile.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(image.pixel(x, y), (x + y) % 8 == 7 ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
                << x << " " << y;
}

TEST(PainterCanvas, HatchLinesAreSizedInNinetySixthsOfAnInchAtAnyZoom)
{
    struct Case
    {
        int dotsPerMeter;
        double zoom;
        int period;    // pixels from one line to the next
        int thickness; // pixels of one line
    };
    const Case cases[] = {{3780, 1.0, 8, 1}, {3780, 4.0, 8, 1}, {7559, 1.0, 16, 2}};
    for (const Case& c : cases) {
        const QImage image = paint(
            c.dotsPerMeter,
            [](PainterCanvas& canvas) {
                canvas.fillRect({0, 0, 2000, -2000},
                                CanvasBrush::hatched(HatchStyle::Horizontal, kRed));
            },
            c.zoom);
        // Whole red rows in bands, white between them.
        QList<int> bandStarts;
        int redRows = 0;
        for (int y = 0; y < 64; ++y) {
            const QRgb first = image.pixel(0, y);
            for (int x = 1; x < 64; ++x)
                ASSERT_EQ(image.pixel(x, y), first) << x << " " << y << " zoom " << c.zoom;
            if (first == qRgb(255, 0, 0)) {
                ++redRows;
                if (y == 0 || image.pixel(0, y - 1) != first)
                    bandStarts.append(y);
            } else {
                ASSERT_EQ(first, qRgb(255, 255, 255)) << y << " zoom " << c.zoom;
            }
        }
        ASSERT_EQ(bandStarts.size(), 64 / c.period) << c.dotsPerMeter << " zoom " << c.zoom;
        EXPECT_EQ(redRows, bandStarts.size() * c.thickness) << c.dotsPerMeter;
        for (int i = 1; i < bandStarts.size(); ++i)
            EXPECT_EQ(bandStarts[i] - bandStarts[i - 1], c.period) << c.dotsPerMeter;
    }
}

TEST(PainterCanvas, TextHangsFromTopAndStandsOnBottomAndTurnsCounterClockwise)
{
    if (!haveFonts())
        SKIP_WITHOUT_TOOL("a font (fonts-dejavu-core)");
    struct Case
    {
        int align;
        int escapement;
        std::function<bool(const QRect&)> placed; // ink relative to the point (100, 200)
    };
    const Case cases[] = {
        {TextAlign::Left | TextAlign::Top, 0,
         [](const QRect& r) { return r.top() >= 200 && r.left() >= 100; }},
        {TextAlign::Left | TextAlign::Bottom, 0,
         [](const QRect& r) { return r.bottom() < 200 && r.left() >= 100; }},
        {TextAlign::Right | TextAlign::Baseline, 0, // descenders cross the baseline
         [](const QRect& r) { return r.top() < 200 && r.bottom() >= 200 && r.right() < 100; }},
        {TextAlign::Left | TextAlign::Top, 900, // the line runs upward, hanging to the right
         [](const QRect& r) {
             return r.bottom() < 200 && r.left() >= 100 && r.height() > r.width();
         }},
    };
    for (const Case& c : cases) {
        const QImage image = paint(10000, [&](PainterCanvas& canvas) {
            WDC dc(&canvas);
            dc.m_LogFont.escapement = c.escapement;
            canvas.selectFont(dc.m_LogFont);
            canvas.setTextAlign(c.align);
            canvas.setBackgroundMode(BackgroundMode::Transparent);
            canvas.textOut({1000, -2000}, QStringLiteral("Hgy"));
            const QSize extent = canvas.textExtent(QStringLiteral("Hgy"));
            EXPECT_GT(extent.width(), 400);
            EXPECT_NEAR(extent.height(), 400 * 1.1, 400 * 0.3); // a 4 mm font
        });
        const QRect box = inked(image);
        ASSERT_FALSE(box.isNull()) << c.align;
        EXPECT_TRUE(c.placed(box))
            << "align " << c.align << " escapement " << c.escapement << " ink " << box.x() << ","
            << box.y() << " " << box.width() << "x" << box.height();
    }
}

TEST(PainterCanvas, KnowsAPrinter)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(testfiles::outputDir() + QStringLiteral("/page.pdf"));
    QPainter painter(&printer);
    PainterCanvas canvas(painter);
    EXPECT_TRUE(canvas.isPrinting());
    // As many device pixels as the logical resolution make one inch.
    EXPECT_EQ(canvas.deviceToLogical(QSize(printer.logicalDpiX(), printer.logicalDpiY())),
              QSize(2540, 2540));
}

// The metafile writer gets the program's pictures decoded: a PNG keeps its size
// and pixels, an SVG is drawn at its own size, anything else is refused.
TEST(PainterCanvas, PicturesAreDecodedForTheMetafileWriter)
{
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(QColor(255, 0, 0));
    picture.setPixel(2, 1, qRgba(0, 0, 255, 128));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));

    const EmfImageDecoder decode = QtImageDecoder();
    const std::optional<EmfImage> image = decode(png);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->argb.front(), 0xFFFF0000u);
    EXPECT_EQ(image->argb.back(), 0x800000FFu);

    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='5'>"
                           "<rect width='4' height='5' fill='#00ff00'/></svg>";
    const std::optional<EmfImage> drawn = decode(svg);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(drawn->width * 10 + drawn->height, 45);
    EXPECT_EQ(drawn->argb[7], 0xFF00FF00u);

    EXPECT_FALSE(decode("neither picture").has_value());
}

namespace {

// Fills made one after the other, of one kind of figure or of kinds in turns.
struct FillSequenceCase
{
    const char* name;
    std::vector<int> kinds; // FigureKind values taken in turns
    double zoom;
    QPoint scroll; // the painter's own translation under the canvas
};

void PrintTo(const FillSequenceCase& c, std::ostream* out)
{
    *out << c.name;
}

enum FigureKind {
    SegmentBand,     // under a sloping segment: bottom, both ends, bottom, closed where it began
    VerticalBand,    // under a vertical segment: no area
    BandFromBottom,  // a segment that starts on the band's bottom: a corner repeated in a row
    Quadrilateral,   // four corners, closed back to the first
    Triangle,        // three corners
    RectangleCorner, // an upright rectangle begun at any corner, either way round
    Star,            // six to twelve corners crossing each other (odd-even fill)
    TwoFigures,      // two figures in one path
    OpenFigure,      // five corners, not closed
};

CanvasPath MakeFigure(int kind, std::mt19937& random)
{
    const auto x = [&random] { return int(random() % 4000); };
    const auto y = [&random] { return -int(random() % 3000); };
    CanvasPath path;
    const auto closed = [&path](std::vector<QPoint> points) {
        path.figures.push_back({std::move(points), true});
    };
    switch (kind) {
    case SegmentBand:
    case BandFromBottom: {
        const int x1 = x(), x2 = x1 + 1 + int(random() % 600);
        const int bottom = -3000 + int(random() % 300);
        const int y1 = kind == BandFromBottom ? bottom : y(), y2 = y();
        closed({{x1, bottom}, {x1, y1}, {x2, y2}, {x2, bottom}, {x1, bottom}});
        break;
    }
    case VerticalBand: {
        const int x1 = x(), bottom = -3000;
        closed({{x1, bottom}, {x1, y()}, {x1, y()}, {x1, bottom}, {x1, bottom}});
        break;
    }
    case Quadrilateral:
        closed({{x(), y()}, {x(), y()}, {x(), y()}, {x(), y()}});
        break;
    case Triangle:
        closed({{x(), y()}, {x(), y()}, {x(), y()}});
        break;
    case RectangleCorner: {
        const int l = x(), r = l + 1 + int(random() % 500), b = y(), t = b + 1 + int(random() % 500);
        std::vector<QPoint> corners{{l, t}, {r, t}, {r, b}, {l, b}};
        std::rotate(corners.begin(), corners.begin() + random() % 4, corners.end());
        if (random() % 2)
            std::reverse(corners.begin(), corners.end());
        if (random() % 2)
            corners.push_back(corners.front());
        closed(corners);
        break;
    }
    case Star: {
        std::vector<QPoint> corners(6 + random() % 7);
        for (QPoint& p : corners)
            p = {x(), y()};
        closed(corners);
        break;
    }
    case TwoFigures:
        closed({{x(), y()}, {x(), y()}, {x(), y()}, {x(), y()}});
        closed({{x(), y()}, {x(), y()}, {x(), y()}, {x(), y()}});
        break;
    case OpenFigure:
        path.figures.push_back({{{x(), y()}, {x(), y()}, {x(), y()}, {x(), y()}, {x(), y()}}, false});
        break;
    }
    return path;
}

class FillSequenceTest : public ::testing::TestWithParam<FillSequenceCase>
{
};

// Every fill gives the pixels Qt gives the figure as a path built for it alone
// (moves and lines, closed where the figure is, odd-even), the way the canvas
// filled every path before it kept one path for the fills that follow.
TEST_P(FillSequenceTest, GivesThePixelsOfAPathBuiltForEachFill)
{
    const FillSequenceCase& c = GetParam();
    std::mt19937 random(20261215);
    std::vector<CanvasPath> paths;
    for (int i = 0; i < 300; ++i)
        paths.push_back(MakeFigure(c.kinds[size_t(i) % c.kinds.size()], random));
    const auto colourOf = [](size_t i) { return qint32(0x3571A9 * (i + 1)) & 0xFFFFFF; };

    const auto blank = [] {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.setDotsPerMeterX(10000);
        image.setDotsPerMeterY(10000);
        image.fill(Qt::white);
        return image;
    };
    QImage drawn = blank();
    {
        QPainter painter(&drawn);
        painter.translate(c.scroll);
        PainterCanvas canvas(painter, c.zoom);
        for (size_t i = 0; i < paths.size(); ++i) {
            canvas.selectBrush(CanvasBrush::solid(colourOf(i)));
            canvas.fillPath(paths[i]);
        }
    }
    QImage expected = blank();
    {
        QPainter painter(&expected);
        painter.translate(c.scroll);
        const double k = expected.logicalDpiX() / 2540.0 * c.zoom;
        painter.setWorldTransform(QTransform::fromScale(k, -k) * painter.worldTransform());
        for (size_t i = 0; i < paths.size(); ++i) {
            QPainterPath path;
            path.setFillRule(Qt::OddEvenFill);
            for (const CanvasPath::Figure& figure : paths[i].figures) {
                path.moveTo(figure.points.front());
                for (size_t j = 1; j < figure.points.size(); ++j)
                    path.lineTo(figure.points[j]);
                if (figure.closed)
                    path.closeSubpath();
            }
            const qint32 rgb = colourOf(i);
            painter.fillPath(path, QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
        }
    }
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            differing += drawn.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
    EXPECT_NE(inked(drawn), QRect()) << "nothing was filled";
}

INSTANTIATE_TEST_SUITE_P(
    PainterCanvas, FillSequenceTest,
    ::testing::Values(
        FillSequenceCase{"SegmentBands", {SegmentBand}, 1.0, {}},
        FillSequenceCase{"SegmentBandsZoomedAndScrolled", {SegmentBand}, 1.37, {-37, 11}},
        FillSequenceCase{"BandsOfASection",
                         {SegmentBand, VerticalBand, BandFromBottom, SegmentBand, Quadrilateral},
                         1.0,
                         {}},
        FillSequenceCase{"BandsOfASectionZoomed",
                         {SegmentBand, VerticalBand, BandFromBottom, Quadrilateral},
                         0.73,
                         {5, -3}},
        FillSequenceCase{"Quadrilaterals", {Quadrilateral}, 1.0, {}},
        FillSequenceCase{"Rectangles", {RectangleCorner}, 1.0, {}},
        FillSequenceCase{"RectanglesZoomed", {RectangleCorner}, 2.5, {-200, -100}},
        FillSequenceCase{"TrianglesAndBands", {Triangle, SegmentBand, Triangle}, 1.0, {}},
        FillSequenceCase{"Stars", {Star}, 1.0, {}},
        FillSequenceCase{"EveryKindInTurns",
                         {SegmentBand, Star, VerticalBand, TwoFigures, OpenFigure, Triangle,
                          RectangleCorner, BandFromBottom, Quadrilateral},
                         1.0,
                         {}},
        FillSequenceCase{"EveryKindInTurnsZoomed",
                         {OpenFigure, SegmentBand, TwoFigures, Star, RectangleCorner},
                         1.9,
                         {-90, 40}}),
    [](const ::testing::TestParamInfo<FillSequenceCase>& info) { return info.param.name; });

} // namespace

namespace {

// Lines through points in one pen, under one raster operation, on a painter with
// or without antialiasing.
struct LineThroughCase
{
    const char* name;
    CanvasPen pen;
    RasterOp rop;
    bool antialiased;
    double zoom;
};

void PrintTo(const LineThroughCase& c, std::ostream* out)
{
    *out << c.name;
}

class LineThroughTest : public ::testing::TestWithParam<LineThroughCase>
{
};

// The lines through the points give the pixels of a moveTo to the first and a
// lineTo to each next one, the way the drawers drew an outline before; over a
// background of colours, so that a raster operation shows every pixel it touches
// (twice where two lines meet).
TEST_P(LineThroughTest, GivesThePixelsOfALineToEachPoint)
{
    const LineThroughCase& c = GetParam();
    std::mt19937 random(4242);
    std::vector<std::vector<QPoint>> runs;
    for (int i = 0; i < 60; ++i) {
        std::vector<QPoint> run(2 + random() % 6);
        for (QPoint& p : run)
            p = {int(random() % 4000), -int(random() % 3000)};
        if (i % 5 == 0)
            run.push_back(run.back()); // a piece of no length
        if (i % 7 == 0)
            run.push_back(run.front()); // closed, as a gabion's outline
        runs.push_back(run);
    }
    // A short horizontal and a short vertical piece in a row, meeting at a pixel.
    runs.push_back({{1000, -1000}, {1003, -1000}, {1003, -1004}, {2000, -1004}});

    const auto draw = [&](bool inOneCall) {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.setDotsPerMeterX(10000);
        image.setDotsPerMeterY(10000);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, c.antialiased);
        PainterCanvas canvas(painter, c.zoom);
        canvas.selectPen(c.pen);
        canvas.setRasterOp(c.rop);
        for (const std::vector<QPoint>& run : runs) {
            if (inOneCall) {
                canvas.lineThrough(run);
            } else {
                canvas.moveTo(run.front());
                for (size_t i = 1; i < run.size(); ++i)
                    canvas.lineTo(run[i]);
            }
            EXPECT_EQ(canvas.currentPosition(), run.back());
        }
        return image;
    };
    const QImage drawn = draw(true);
    const QImage expected = draw(false);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            differing += drawn.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(
    PainterCanvas, LineThroughTest,
    ::testing::Values(
        LineThroughCase{"Cosmetic", {PenStyle::Solid, 0, kBlack}, RasterOp::CopyPen, false, 1.0},
        LineThroughCase{"CosmeticZoomed", {PenStyle::Solid, 0, kRed}, RasterOp::CopyPen, false, 2.3},
        LineThroughCase{"CosmeticDashed", {PenStyle::Dash, 0, kBlack}, RasterOp::CopyPen, false, 1.0},
        LineThroughCase{"CosmeticXor", {PenStyle::Solid, 0, 0x00FFFF}, RasterOp::XorPen, false, 1.0},
        LineThroughCase{"CosmeticMask", {PenStyle::Solid, 0, 0x3366CC}, RasterOp::MaskPen, false, 0.7},
        LineThroughCase{"CosmeticInverting", {PenStyle::Solid, 0, kBlack}, RasterOp::Not, false, 1.0},
        LineThroughCase{"CosmeticAntialiased", {PenStyle::Solid, 0, kBlack}, RasterOp::CopyPen, true, 1.0},
        LineThroughCase{"NullPen", {PenStyle::Null, 0, kBlack}, RasterOp::CopyPen, false, 1.0},
        LineThroughCase{"Wide", {PenStyle::Solid, 47, kRed, PenCap::Round}, RasterOp::CopyPen, false, 1.0},
        LineThroughCase{"WideXor", {PenStyle::Solid, 24, kRed, PenCap::Square}, RasterOp::XorPen, false, 1.0},
        LineThroughCase{"WideDashedAntialiased",
                        {PenStyle::Dash, 40, kBlack, PenCap::Square},
                        RasterOp::CopyPen,
                        true,
                        1.5}),
    [](const ::testing::TestParamInfo<LineThroughCase>& info) { return info.param.name; });

} // namespace

// A canvas keeps the widths it measured: each text in each font measures as a
// canvas that never measured anything else measures it, and a right-aligned text
// ends where that width puts it.
TEST(PainterCanvas, TextWidthsAreThoseOfTheirOwnFont)
{
    if (!haveFonts())
        SKIP_WITHOUT_TOOL("a font (fonts-dejavu-core)");
    CanvasFont small = WDC::DefaultLogFont();
    CanvasFont large = small;
    large.height = -900;
    CanvasFont bold = small;
    bold.weight = 700;
    const std::pair<CanvasFont, QString> measures[] = {
        {small, QStringLiteral("12.5")}, {large, QStringLiteral("12.5")},
        {bold, QStringLiteral("12.5")},  {small, QStringLiteral("125")},
        {large, QStringLiteral("12.5")}, {small, QStringLiteral("12.5")},
    };
    const auto alone = [](const CanvasFont& font, const QString& text) {
        QSize extent;
        paint(10000, [&](PainterCanvas& canvas) {
            canvas.selectFont(font);
            extent = canvas.textExtent(text);
        });
        return extent;
    };
    paint(10000, [&](PainterCanvas& canvas) {
        for (const auto& [font, text] : measures) {
            canvas.selectFont(font);
            EXPECT_EQ(canvas.textExtent(text), alone(font, text))
                << text.toStdString() << " at height " << font.height << ", weight "
                << font.weight;
        }
    });
    const auto written = [&small](const CanvasFont& font, bool measuredFirst) {
        return paint(10000, [&](PainterCanvas& canvas) {
            canvas.selectFont(font);
            if (measuredFirst)
                canvas.textExtent(QStringLiteral("-12.5"));
            canvas.setTextAlign(TextAlign::Right | TextAlign::Baseline);
            canvas.textOut({3000, -2000}, QStringLiteral("-12.5"));
            canvas.selectFont(small);
            canvas.textOut({3000, -1000}, QStringLiteral("-12.5"));
        });
    };
    for (const CanvasFont& font : {large, bold})
        EXPECT_EQ(written(font, true), written(font, false)) << font.height;
}

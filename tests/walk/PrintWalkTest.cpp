#include "ProgramWalk.h"

#include "app/CTolvenhartApp.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "model/OSearch.h"
#include "platform/CommandRouter.h"
#include "platform/FrameworkIds.h"
#include "platform/ui/WizardSheet.h"
#include "view/CTolvenhartView.h"
#include "tests/support/NeededTool.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTransform>

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

// The printed page of a project view, read back by poppler: File > Page Setup
// chooses the paper, File > Print (with no printer installed, into a PDF file
// named in the file dialog) prints the view's page on it.
namespace {

// The first of the poppler programs these walks read the page with that is not
// installed; empty when all are.
std::string missingPoppler()
{
    for (const char* tool : {"pdfinfo", "pdftocairo", "pdftotext", "pdftoppm"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return tool;
    return {};
}

#define SKIP_WITHOUT_POPPLER()                                                                     \
    do {                                                                                           \
        const std::string missing_ = missingPoppler();                                             \
        if (!missing_.empty())                                                                     \
            SKIP_WITHOUT_TOOL(missing_ << " (poppler-utils)");                                     \
    } while (0)

// What an installed tool printed; a tool that does not start or fails fails the test.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.errorString().toStdString() << " "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The size of the first page in points.
QSizeF PageSize(const QString& pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpression size(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const QRegularExpressionMatch m = size.match(info);
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toDouble(), m.captured(2).toDouble()};
}

// The page as SVG, drawn by poppler.
QString PageSvg(const QString& pdf)
{
    const QString svg = pdf + QStringLiteral(".svg");
    run(QStringLiteral("pdftocairo"), {QStringLiteral("-svg"), pdf, svg});
    QFile file(svg);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}


struct Segment
{
    QPointF from;
    QPointF to;
    double halfWidth = 0.0;
};

// The straight strokes of a page drawn by poppler as SVG, in points from the
// paper's top-left corner.
std::vector<Segment> Strokes(const QString& svg)
{
    std::vector<Segment> strokes;
    const QRegularExpression pathTag(QStringLiteral("<path ([^>]*)/>"));
    const QRegularExpression width(QStringLiteral("stroke-width:([0-9.]+)"));
    const QRegularExpression data(QStringLiteral(" d=\"([^\"]*)\""));
    const QRegularExpression matrix(QStringLiteral(
        "transform=\"matrix\\(([-0-9.e]+),([-0-9.e]+),([-0-9.e]+),([-0-9.e]+),([-0-9.e]+),([-0-9.e]+)\\)\""));
    for (const QRegularExpressionMatch& tag : pathTag.globalMatch(svg)) {
        const QString attributes = tag.captured(1);
        if (attributes.contains(QStringLiteral("stroke:none")) ||
            !attributes.contains(QStringLiteral("stroke:rgb")))
            continue;
        QTransform t;
        if (const auto m = matrix.match(attributes); m.hasMatch())
            t = QTransform(m.captured(1).toDouble(), m.captured(2).toDouble(),
                           m.captured(3).toDouble(), m.captured(4).toDouble(),
                           m.captured(5).toDouble(), m.captured(6).toDouble());
        const double w = width.match(attributes).captured(1).toDouble() * std::abs(t.m11());
        const QStringList tokens =
            data.match(attributes).captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QPointF at;
        QPointF start;
        for (qsizetype i = 0; i < tokens.size(); ++i) {
            const QString& op = tokens[i];
            if (op == QLatin1String("Z")) {
                strokes.push_back({at, start, w / 2});
                at = start;
            } else if ((op == QLatin1String("M") || op == QLatin1String("L")) &&
                       i + 2 < tokens.size()) {
                const QPointF p = t.map(QPointF(tokens[i + 1].toDouble(), tokens[i + 2].toDouble()));
                if (op == QLatin1String("L"))
                    strokes.push_back({at, p, w / 2});
                else
                    start = p;
                at = p;
                i += 2;
            }
        }
    }
    return strokes;
}

// The outermost long strokes: the page's frame when it is there.
struct Frame
{
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
};

Frame OuterFrame(const std::vector<Segment>& strokes, QSizeF page)
{
    Frame f;
    for (const Segment& s : strokes) {
        const QPointF d = s.to - s.from;
        if (std::abs(d.y()) < 0.1 && std::abs(d.x()) > page.width() * 0.6) {
            f.top = std::min(f.top, s.from.y());
            f.bottom = std::max(f.bottom, s.from.y());
        } else if (std::abs(d.x()) < 0.1 && std::abs(d.y()) > page.height() * 0.6) {
            f.left = std::min(f.left, s.from.x());
            f.right = std::max(f.right, s.from.x());
        }
    }
    return f;
}

// File > Page Setup: the paper chosen by its name in the paper list, landscape.
void ChooseLetterLandscape(Modal& setup)
{
    auto* paper = setup.window()->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
    auto* landscape = setup.window()->findChild<QRadioButton*>(QStringLiteral("landscape"));
    ASSERT_NE(paper, nullptr);
    ASSERT_NE(landscape, nullptr);
    const int letter = paper->findText(QPageSize::name(QPageSize::Letter));
    ASSERT_GE(letter, 0);
    setup.click(paper);
    for (int i = paper->currentIndex(); i < letter; ++i)
        setup.key(Qt::Key_Down);
    for (int i = paper->currentIndex(); i > letter; --i)
        setup.key(Qt::Key_Up);
    setup.key(Qt::Key_Return);
    setup.click(landscape);
    for (const char* margin : {"leftMargin", "topMargin", "rightMargin", "bottomMargin"}) {
        QWidget* field = setup.window()->findChild<QWidget*>(QString::fromLatin1(margin));
        ASSERT_NE(field, nullptr) << margin;
        setup.fill(field, QStringLiteral("10"));
    }
    setup.clickButton(QStringLiteral("OK"));
}

void NameTheFile(Modal& files, const QString& path)
{
    files.type(path);
    files.key(Qt::Key_Return);
}

TEST(PrintWalk, ThePageIsPrintedWholeAndFramedOnThePaperChosen)
{
    SKIP_WITHOUT_POPPLER();
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    ASSERT_NE(walk.view(), nullptr);
    walk.answer(ChooseLetterLandscape);
    ASSERT_TRUE(walk.command(CommandId::PageSetup));
    ASSERT_TRUE(walk.allAnswered());

    const QString pdf = walk.folder() + QStringLiteral("/slope.pdf");
    walk.answer([&](Modal& files) { NameTheFile(files, pdf); });
    ASSERT_TRUE(walk.command(FrameworkCommand::FilePrint));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QSizeF page = PageSize(pdf);
    EXPECT_NEAR(page.width(), 792.0, 1.0);
    EXPECT_NEAR(page.height(), 612.0, 1.0);
    const QString svg = PageSvg(pdf);
    EXPECT_FALSE(svg.isEmpty());
    const std::vector<Segment> strokes = Strokes(svg);
    ASSERT_FALSE(strokes.empty());
    // The frame lies at the margins of 10 mm, and nothing runs beyond the paper.
    const double margin = 10.0 / 25.4 * 72.0;
    const Frame frame = OuterFrame(strokes, page);
    EXPECT_NEAR(frame.left, margin, 1.0);
    EXPECT_NEAR(frame.top, margin, 1.0);
    EXPECT_NEAR(frame.right, page.width() - margin, 1.0);
    EXPECT_NEAR(frame.bottom, page.height() - margin, 1.0);
    for (const Segment& stroke : strokes)
        for (const QPointF& p : {stroke.from, stroke.to}) {
            EXPECT_GE(p.x() - stroke.halfWidth, margin - 1.0);
            EXPECT_GE(p.y() - stroke.halfWidth, margin - 1.0);
            EXPECT_LE(p.x() + stroke.halfWidth, page.width() - margin + 1.0);
            EXPECT_LE(p.y() + stroke.halfWidth, page.height() - margin + 1.0);
        }
    // The whole section: the labels of the axes reach its lowest ordinate.
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const char* label : {"-12", "20", "36"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(label))) << label;
}

// A global stability search on the slope, run: the printed page marks the
// critical surface as the screen does.
TEST(PrintWalk, ThePrintedPageMarksTheCriticalSurface)
{
    SKIP_WITHOUT_POPPLER();
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    walk.answer([](Modal& options) { options.nextToFinish(); });
    ASSERT_TRUE(walk.command(CommandId::GlobalStability));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_TRUE(walk.command(CommandId::Execute));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_TRUE(walk.view()->HoldsResults());

    const QString pdf = walk.folder() + QStringLiteral("/run.pdf");
    walk.answer([&](Modal& files) { NameTheFile(files, pdf); });
    ASSERT_TRUE(walk.command(FrameworkCommand::FilePrint));
    ASSERT_TRUE(walk.allAnswered());
    // The surfaces are black; the critical one stands out in red.
    const QString svg = PageSvg(pdf);
    const qsizetype red = svg.count(QStringLiteral("stroke:rgb(100%,0%,0%)"));
    EXPECT_GE(red, 1) << "the critical surface is not marked";
    EXPECT_GE(svg.count(QStringLiteral("stroke:rgb(0%,0%,0%)")), 10);
}

// The page printed without a printer installed, as poppler draws it at 72 dpi
// (one pixel a point), in grey levels.
QImage PrintedPage(const QString& pdf)
{
    const QString base = pdf + QStringLiteral("-page");
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"),
                                     QStringLiteral("-singlefile"), pdf, base});
    return QImage(base + QStringLiteral(".pgm"));
}

// The share of the points of a line from (x0, y0) to (x1, y1), in points, that
// are dark within 2 points across it.
double DarkShare(const QImage& page, QPointF from, QPointF to)
{
    const int steps = int(std::hypot(to.x() - from.x(), to.y() - from.y()));
    if (steps <= 0 || page.isNull())
        return 0;
    const bool across = std::abs(to.x() - from.x()) > std::abs(to.y() - from.y());
    int dark = 0;
    for (int i = 0; i <= steps; ++i) {
        const QPointF at = from + (to - from) * (double(i) / steps);
        for (int d = -2; d <= 2; ++d) {
            const QPoint p = (at + (across ? QPointF(0, d) : QPointF(d, 0))).toPoint();
            if (page.valid(p) && qGray(page.pixel(p)) < 160) {
                ++dark;
                break;
            }
        }
    }
    return double(dark) / (steps + 1);
}

// Print without the print dialog (the framework's command, on no menu): with
// no printer installed the page goes to the PDF file named in the file dialog,
// on the paper of the user's locale turned to landscape, with margins of 20 mm
// on the left and 10 mm elsewhere. Its frame is whole on every side (a page
// without margins lost its right line).
struct PaperCase
{
    const char* name;
    QLocale locale;
    double width, height; // mm: A4 297 x 210, Letter 11 x 8.5 in
};

class PrintWithoutPrinter : public ::testing::TestWithParam<PaperCase>
{
};

TEST_P(PrintWithoutPrinter, PrintsOnTheLocalesPaperWithTheWholeFrame)
{
    SKIP_WITHOUT_POPPLER();
    const PaperCase& c = GetParam();
    const QLocale before;
    QLocale::setDefault(c.locale);
    struct Restore
    {
        QLocale locale;
        ~Restore() { QLocale::setDefault(locale); }
    } restore{before};
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/gabion.txt"))}));
    ASSERT_NE(walk.view(), nullptr);
    const QString pdf = walk.folder() + QStringLiteral("/direct.pdf");
    walk.answer([&](Modal& files) { NameTheFile(files, pdf); });
    EXPECT_TRUE(walk.app().router().execute(FrameworkCommand::FilePrintDirect));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const double pt = 72.0 / 25.4;
    const QSizeF page = PageSize(pdf);
    EXPECT_NEAR(page.width(), c.width * pt, 1.0);
    EXPECT_NEAR(page.height(), c.height * pt, 1.0);
    EXPECT_TRUE(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                    .contains(QStringLiteral("Section data")));

    // The frame: 20 mm from the left edge, 10 mm from the others.
    const QImage printed = PrintedPage(pdf);
    ASSERT_FALSE(printed.isNull());
    const double left = 20 * pt, top = 10 * pt, right = (c.width - 10) * pt, bottom = (c.height - 10) * pt;
    EXPECT_GT(DarkShare(printed, {left, top}, {left, bottom}), 0.9) << "left line";
    EXPECT_GT(DarkShare(printed, {right, top}, {right, bottom}), 0.9) << "right line";
    EXPECT_GT(DarkShare(printed, {left, top}, {right, top}), 0.9) << "top line";
    EXPECT_GT(DarkShare(printed, {left, bottom}, {right, bottom}), 0.9) << "bottom line";
}

INSTANTIATE_TEST_SUITE_P(PrintWalk, PrintWithoutPrinter,
                         ::testing::Values(PaperCase{"A4", QLocale(QLocale::German, QLocale::Germany), 297, 210},
                                           PaperCase{"Letter", QLocale(QLocale::English, QLocale::UnitedStates),
                                                     279.4, 215.9}),
                         [](const auto& info) { return std::string(info.param.name); });

// A view opened while the default printer holds Letter upright with margins of
// 10, 15, 20 and 25 mm (left, top, right, bottom) starts on Letter turned to
// landscape, the margins turned with the paper.
TEST(PrintWalk, ANewViewStartsOnTheDefaultPrintersPaperTurnedToLandscape)
{
    ProgramWalk walk;
    walk.answer([](Modal& start) { start.key(Qt::Key_Escape); });
    ASSERT_TRUE(walk.start());
    ViewHost host = CTolvenhartView::Host();
    ASSERT_TRUE(host.defaultPage) << "the program asks the default printer";
    host.defaultPage = [] {
        return std::optional<QPageLayout>(QPageLayout(QPageSize(QPageSize::Letter),
                                                      QPageLayout::Portrait,
                                                      QMarginsF(10, 15, 20, 25),
                                                      QPageLayout::Millimeter));
    };
    CTolvenhartView::SetHost(host);
    const QString file = walk.copyOfTestFile(QStringLiteral("document/slope.txt"));
    walk.answer([&](Modal& files) { NameTheFile(files, file); });
    ASSERT_TRUE(walk.command(FrameworkCommand::FileOpen));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_NE(walk.view(), nullptr);
    const ViewState& state = walk.view()->state();
    EXPECT_EQ(state.m_nOrientation, 2);
    EXPECT_EQ(state.m_nPaperCode, 1);
    EXPECT_EQ(state.m_PaperSize, QSize(21590, 27940)); // height, width
    EXPECT_EQ(state.m_Margins, QRect(QPoint(2500, 1000), QPoint(1500, 2000)));
    EXPECT_EQ(state.m_PageSize, QSize(27940 - 2500 - 1500, 21590 - 1000 - 2000));
    EXPECT_EQ(state.m_ZoomedPageSize, state.m_PageSize);
}

} // namespace

// Printing, print preview, page set-up and drawing export of the project view;
// what they write is read back by independent programs (poppler, LibreOffice,
// ezdxf, hp2xx) when they are installed.

#include "view/CTolvenhartView.h"

#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "platform/CommandRouter.h"
#include "platform/CommandState.h"
#include "platform/FrameworkIds.h"
#include "tests/support/TestCatalogue.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FolderRights.h"
#include "tests/support/InstalledPack.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"
#include "platform/ui/PainterCanvas.h"
#include "view/PageDrawing.h"
#include "view/StateView.h"
#include "tests/support/NeededTool.h"
#include "standards/WordFiles.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>

#include <unistd.h>

namespace {

const char* const kSamples[] = {"block", "gabion", "ostrel", "slope"};

// Share of the pixels of `image` that are not white (0 ... 1).
double Inked(const QImage& image)
{
    if (image.isNull())
        return 0.0;
    qint64 inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            inked += (qRed(c) < 230 || qGreen(c) < 230 || qBlue(c) < 230) ? 1 : 0;
        }
    return double(inked) / (double(image.width()) * image.height());
}

// Pixels of a clear colour, neither grey nor black: soil fills.
qint64 Coloured(const QImage& image)
{
    qint64 n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            const int hi = std::max({qRed(c), qGreen(c), qBlue(c)});
            const int lo = std::min({qRed(c), qGreen(c), qBlue(c)});
            n += hi - lo > 60 ? 1 : 0;
        }
    return n;
}

// The first page of a PDF file as an image at `dpi`, by poppler.
QImage RenderPdf(const QString& pdf, int dpi)
{
    const QString base = pdf + QStringLiteral(".render");
    const ToolRun run = RunProgram(Tool("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi),
                                                  QStringLiteral("-png"),
                                                  QStringLiteral("-singlefile"), pdf, base});
    if (run.code != 0)
        return {};
    return QImage(base + QStringLiteral(".png"));
}

// Pages and page size in points of a PDF file, by poppler.
struct PdfInfo
{
    int pages = 0;
    double width = 0;
    double height = 0;
};

PdfInfo ReadPdfInfo(const QString& pdf)
{
    PdfInfo info;
    const ToolRun run = RunProgram(Tool("pdfinfo"), {pdf});
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run.text());
    const auto size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(run.text());
    if (pages.hasMatch())
        info.pages = pages.captured(1).toInt();
    if (size.hasMatch()) {
        info.width = size.captured(1).toDouble();
        info.height = size.captured(2).toDouble();
    }
    return info;
}

bool SameLayout(const QPageLayout& a, const QPageLayout& b)
{
    return a.pageSize().isEquivalentTo(b.pageSize()) && a.orientation() == b.orientation() &&
           a.margins(QPageLayout::Millimeter) == b.margins(QPageLayout::Millimeter);
}

class ViewPrintTest : public ::testing::Test
{
protected:
    ViewPrintTest() : pack(ENGLISH_PACK)
    {
        services.prompter = &prompter;
        FillTestCatalogue(catalogue);
        services.products = &catalogue;
        // The application's printer: portrait A4 with margins of its own.
        application.setOutputFormat(QPrinter::PdfFormat);
        application.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait,
                                              QMarginsF(7, 8, 9, 11), QPageLayout::Millimeter));
        ViewHost host;
        host.printer = [this] { return &application; };
        CTolvenhartView::SetHost(host);
        dir = testfiles::outputDir();
    }
    ~ViewPrintTest() override { CTolvenhartView::SetHost({}); }

    std::unique_ptr<CTolvenhartView> Open(const QString& sample)
    {
        std::unique_ptr<CTolvenhartView> view(CTolvenhartView::Create(
            services, testfiles::dataPath(QStringLiteral("document/%1.txt").arg(sample))));
        if (view)
            view->resize(1000, 700);
        return view;
    }

    static bool Enabled(CTolvenhartView& view, int id)
    {
        CommandRouter router;
        router.setChain(
            [&view] { return std::vector<CommandTarget*>{&view, view.nextTarget()}; });
        CommandState state(id);
        router.update(state);
        return state.enabled;
    }

    // Presses Cancel in the next modal dialog; `seen` tells whether one came.
    static void CancelNextDialog(bool& seen)
    {
        QTimer::singleShot(0, [&seen] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                seen = true;
                dialog->reject();
            }
        });
    }

    InstalledPack pack;
    ScriptedPrompter prompter;
    ProductCatalogue catalogue;
    DocumentServices services;
    QPrinter application{QPrinter::HighResolution};
    QString dir;
};

TEST_F(ViewPrintTest, CommandsAreEnabledOnAView)
{
    auto view = Open(QStringLiteral("slope"));
    ASSERT_TRUE(view);
    for (int id : {FrameworkCommand::FilePrint, FrameworkCommand::FilePrintPreview,
                   CommandId::PageSetup, CommandId::ExportDrawing})
        EXPECT_TRUE(Enabled(*view, id)) << id;
}

// With no printer installed each sample prints one page to the PDF file named:
// the drawing, the title strip and the table beside it.
class PrintSampleTest : public ViewPrintTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(PrintSampleTest, PrintsOnePageWithTheDrawingToPdf)
{
    if (Tool("pdftoppm").isEmpty() || Tool("pdfinfo").isEmpty())
        SKIP_WITHOUT_TOOL("poppler-utils (pdfinfo, pdftoppm)");
    auto view = Open(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(view);
    const QString pdf = dir + QStringLiteral("/page.pdf");
    prompter.answerFile(pdf);
    view->OnFilePrint();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("page.pdf")})
        << "no part file is left";
    const PdfInfo info = ReadPdfInfo(pdf);
    EXPECT_EQ(info.pages, 1);
    EXPECT_GT(info.width, info.height) << "a new view prints on a landscape page";

    const QImage page = RenderPdf(pdf, 50);
    ASSERT_FALSE(page.isNull());
    const ViewState& s = view->state();
    const double px = 50.0 / 2540.0; // pixels per 0.01 mm
    const auto inked = [&](const QRect& r) {
        // QRect holds left, top, right, bottom; y is up on the page.
        const QRect pixels = QRect(QPoint(int(r.left() * px), int(-r.top() * px)),
                                   QPoint(int(r.right() * px), int(-r.bottom() * px)))
                                 .normalized()
                                 .adjusted(2, 2, -2, -2);
        return Inked(page.copy(pixels));
    };
    EXPECT_GT(inked(s.m_rcDrawing), 0.05) << "the section";
    EXPECT_GT(inked(s.m_rcTitle), 0.01) << "the title block";
    if (s.m_rcLegend.right() - s.m_rcLegend.left() > 0) {
        EXPECT_GT(inked(s.m_rcLegend), 0.01) << "the table";
    }
    EXPECT_GT(Coloured(page), 100) << "soil colours";
}

INSTANTIATE_TEST_SUITE_P(Samples, PrintSampleTest, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// Warnings of QPainter while it lives: a painter ended with saved states, or a
// restore without its save, means a drawing pass left the painter's state off.
class PainterWarnings
{
public:
    PainterWarnings() { s_seen.clear(); m_before = qInstallMessageHandler(&Collect); }
    ~PainterWarnings() { qInstallMessageHandler(m_before); }
    const QStringList& seen() const { return s_seen; }

private:
    static void Collect(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        if (text.contains(QStringLiteral("QPainter")))
            s_seen << text;
    }
    static inline QStringList s_seen;
    QtMessageHandler m_before = nullptr;
};

class PainterStateTest : public ViewPrintTest, public ::testing::WithParamInterface<const char*>
{
};

// A drawing pass of the page gives the painter back with as many saved states
// as it had: one saved before the pass, one restore after it is balanced and a
// second one is not. Printing and the screen leave no painter warning.
TEST_P(PainterStateTest, APassLeavesThePainterStateAsItFoundIt)
{
    auto view = Open(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(view);
    {
        QImage image(400, 300, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.save();
        {
            PainterCanvas canvas(painter);
            WDCParams working = view->state().m_WorkParams;
            PageDrawing::DrawPage(canvas, view->document(), view->search(), view->Switches(),
                                  view->Rects(), view->state().m_PageSize, working, false,
                                  view->state().m_strViewName);
        }
        PainterWarnings warnings;
        painter.restore();
        EXPECT_TRUE(warnings.seen().isEmpty()) << warnings.seen().join(u'\n').toStdString();
        painter.restore();
        EXPECT_EQ(warnings.seen().size(), 1) << "no state was left saved";
    }
    PainterWarnings warnings;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir + QStringLiteral("/state.pdf"));
    printer.setPageLayout(view->PageLayoutOf());
    EXPECT_TRUE(view->PrintPage(printer));
    (void)view->grab();
    EXPECT_TRUE(warnings.seen().isEmpty()) << warnings.seen().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Samples, PainterStateTest, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

TEST_F(ViewPrintTest, CancelledPrintChangesNothing)
{
    auto view = Open(QStringLiteral("slope"));
    ASSERT_TRUE(view);
    const QPageLayout before = application.pageLayout();
    const QSize page = view->state().m_PageSize;
    const bool modified = view->document().IsModified();
    prompter.answerFile(std::nullopt);
    view->OnFilePrint();
    EXPECT_TRUE(QDir(dir).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(SameLayout(application.pageLayout(), before));
    EXPECT_EQ(application.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(view->state().m_PageSize, page);
    EXPECT_EQ(view->document().IsModified(), modified);
}

// A page the disk takes only in part does not replace the PDF file that was there.
TEST_F(ViewPrintTest, PrintCutShortByTheDiskSaysSoAndKeepsTheOldPdf)
{
    auto view = Open(QStringLiteral("slope"));
    ASSERT_TRUE(view);
    const QString pdf = dir + QStringLiteral("/page.pdf");
    ASSERT_TRUE(testfiles::writeAll(pdf, "old page"));
    prompter.answerFile(pdf);
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.ok());
        view->OnFilePrint();
    }
    EXPECT_TRUE(testfiles::readAll(pdf) == "old page") << "the old file was replaced";
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("page.pdf")})
        << "no part file is left";
    EXPECT_EQ(prompter.messageIds(), std::vector<int>{0}) << "the failure is told";
}

TEST_F(ViewPrintTest, TwoViewsPrintInTheirOwnOrientationAndTheSettingsComeBack)
{
    if (Tool("pdfinfo").isEmpty())
        SKIP_WITHOUT_TOOL("poppler-utils (pdfinfo)");
    auto landscape = Open(QStringLiteral("slope"));
    auto portrait = Open(QStringLiteral("block"));
    ASSERT_TRUE(landscape && portrait);
    ASSERT_TRUE(portrait->ApplyPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                                      QPageLayout::Portrait,
                                                      QMarginsF(10, 10, 10, 10),
                                                      QPageLayout::Millimeter)));
    const QPageLayout before = application.pageLayout();
    const QString first = dir + QStringLiteral("/landscape.pdf");
    const QString second = dir + QStringLiteral("/portrait.pdf");
    prompter.answerFile(first);
    landscape->OnFilePrint();
    EXPECT_TRUE(SameLayout(application.pageLayout(), before));
    prompter.answerFile(second);
    portrait->OnFilePrint();
    EXPECT_TRUE(SameLayout(application.pageLayout(), before));

    const PdfInfo a = ReadPdfInfo(first);
    const PdfInfo b = ReadPdfInfo(second);
    // The new view's paper is 240 x 150 mm; the other view's A4 upright.
    EXPECT_NEAR(a.width, 240 / 25.4 * 72, 2.0);
    EXPECT_NEAR(a.height, 150 / 25.4 * 72, 2.0);
    EXPECT_NEAR(b.width, 595.3, 2.0);
    EXPECT_NEAR(b.height, 841.9, 2.0);
}

// The page's top-left corner lies at the paper's top-left margin, whatever the
// screen's centring: the frame of the page starts there.
TEST_F(ViewPrintTest, PrintedPageStartsAtTheMarginsNotCentred)
{
    if (Tool("pdftoppm").isEmpty())
        SKIP_WITHOUT_TOOL("poppler-utils (pdftoppm)");
    auto view = Open(QStringLiteral("slope"));
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->ApplyPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                                  QPageLayout::Landscape,
                                                  QMarginsF(20, 30, 10, 10),
                                                  QPageLayout::Millimeter)));
    view->state().m_WorkParams.OriginX = 5000; // a centring left from the screen
    view->state().m_WorkParams.OriginY = -3000;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir + QStringLiteral("/margins.pdf"));
    printer.setPageLayout(view->PageLayoutOf());
    ASSERT_TRUE(view->PrintPage(printer));
    const QImage page = RenderPdf(printer.outputFileName(), 100);
    ASSERT_FALSE(page.isNull());
    int left = page.width();
    int top = page.height();
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    EXPECT_NEAR(left, 20 / 25.4 * 100, 2.0);
    EXPECT_NEAR(top, 30 / 25.4 * 100, 2.0);
}

TEST_F(ViewPrintTest, PreviewShowsAndGivesTheSettingsBack)
{
    auto view = Open(QStringLiteral("slope"));
    ASSERT_TRUE(view);
    const QPageLayout before = application.pageLayout();
    bool seen = false;
    CancelNextDialog(seen);
    view->OnFilePrintPreview();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(SameLayout(application.pageLayout(), before));
}

TEST_F(ViewPrintTest, PortraitPageChangesThePageAndRefitsTheDrawing)
{
    auto view = Open(QStringLiteral("slope"));
    ASSERT_TRUE(view);
    ViewState& s = view->state();
    const QRect oldDrawing = s.m_rcDrawing;
    const WDCParams oldWork = s.m_WorkParams;
    ASSERT_TRUE(view->ApplyPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                  QMarginsF(10, 15, 20, 25),
                                                  QPageLayout::Millimeter)));
    EXPECT_EQ(s.m_PageSize, QSize(21000 - 1000 - 2000, 29700 - 1500 - 2500));
    EXPECT_EQ(s.m_PaperSize, QSize(29700, 21000)); // height, width
    EXPECT_EQ(s.m_nOrientation, 1) << "a portrait page stays portrait";
    EXPECT_EQ(s.m_nPaperCode, 9);
    EXPECT_EQ(s.m_Margins, QRect(QPoint(1000, 1500), QPoint(2000, 2500)));
    EXPECT_EQ(s.m_rcTitle.bottom(), -s.m_PageSize.height());
    EXPECT_EQ(s.m_rcTitle.top(), 2500 - s.m_PageSize.height());
    EXPECT_LE(s.m_rcLegend.right(), s.m_PageSize.width());
    EXPECT_NE(s.m_rcDrawing, oldDrawing);
    EXPECT_NE(s.m_WorkParams.ScaleX, oldWork.ScaleX) << "the drawing is refitted";
    EXPECT_TRUE(view->document().IsModified() || !view->document().m_bStoreViews);
}

// The page a new view takes from a printer: landscape paper as it is, upright
// paper turned with its margins; margins that leave no page change nothing.
TEST(PrinterPageTest, ANewViewStartsOnLandscapePaper)
{
    const QMarginsF margins(10, 15, 20, 25);
    ViewState landscape;
    ASSERT_TRUE(CTolvenhartView::StartOnPrinterPage(
        landscape, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, margins,
                               QPageLayout::Millimeter)));
    EXPECT_EQ(landscape.m_PaperSize, QSize(21000, 29700));
    EXPECT_EQ(landscape.m_Margins, QRect(QPoint(1000, 1500), QPoint(2000, 2500)));
    EXPECT_EQ(landscape.m_PageSize, QSize(29700 - 3000, 21000 - 4000));
    EXPECT_EQ(landscape.m_nPaperCode, QPageSize(QPageSize::A4).windowsId());

    ViewState upright;
    ASSERT_TRUE(CTolvenhartView::StartOnPrinterPage(
        upright, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins,
                             QPageLayout::Millimeter)));
    EXPECT_EQ(upright.m_nOrientation, 2);
    EXPECT_EQ(upright.m_PaperSize, landscape.m_PaperSize);
    EXPECT_EQ(upright.m_Margins, QRect(QPoint(2500, 1000), QPoint(1500, 2000)));

    ViewState untouched;
    EXPECT_FALSE(CTolvenhartView::StartOnPrinterPage(
        untouched, QPageLayout(QPageSize(QPageSize::A6), QPageLayout::Landscape,
                               QMarginsF(80, 0, 80, 0), QPageLayout::Millimeter,
                               QMarginsF(0, 0, 0, 0))));
    EXPECT_EQ(untouched.m_PageSize, QSize(24000, 15000));
    EXPECT_EQ(untouched.m_Margins, QRect(QPoint(0, 0), QPoint(0, 0)));
}

TEST_F(ViewPrintTest, CancelledPageSetupChangesNothing)
{
    auto view = Open(QStringLiteral("slope"));
    ASSERT_TRUE(view);
    const ViewState& s = view->state();
    const QSize page = s.m_PageSize;
    const QSize paper = s.m_PaperSize;
    const QRect drawing = s.m_rcDrawing;
    const QPageLayout before = application.pageLayout();
    bool seen = false;
    CancelNextDialog(seen);
    view->OnPageSetup();
    EXPECT_TRUE(seen);
    EXPECT_EQ(s.m_PageSize, page);
    EXPECT_EQ(s.m_PaperSize, paper);
    EXPECT_EQ(s.m_rcDrawing, drawing);
    EXPECT_TRUE(SameLayout(application.pageLayout(), before));
}

// --- drawing export

struct ExportCase
{
    const char* name;
    const char* typed;   // the name given in the file dialog
    const char* written; // the file written, empty when none
    QByteArray start;    // what it starts with
};

void PrintTo(const ExportCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExportTest : public ViewPrintTest, public ::testing::WithParamInterface<ExportCase>
{
};

TEST_P(ExportTest, ExtensionChoosesTheFormat)
{
    auto view = Open(QStringLiteral("slope"));
    ASSERT_TRUE(view);
    const ExportCase& c = GetParam();
    prompter.answerFile(dir + QLatin1Char('/') + QLatin1String(c.typed));
    view->ExportDrawing();
    const QStringList files = QDir(dir).entryList(QDir::Files);
    if (QByteArray(c.written).isEmpty()) {
        EXPECT_TRUE(files.isEmpty()) << files.join(' ').toStdString();
        EXPECT_EQ(prompter.messageIds(), std::vector<int>{0}) << "the user is told";
        return;
    }
    ASSERT_EQ(files, QStringList{QLatin1String(c.written)});
    EXPECT_TRUE(testfiles::readAll(dir + QLatin1Char('/') + files.front()).startsWith(c.start));
    EXPECT_TRUE(prompter.messageIds().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Extensions, ExportTest,
    ::testing::Values(
        ExportCase{"Metafile", "plan.emf", "plan.emf", QByteArray("\x01\0\0\0", 4)},
        ExportCase{"NoExtensionIsAMetafile", "plan", "plan.emf", QByteArray("\x01\0\0\0", 4)},
        ExportCase{"HpGlInCapitals", "plan.HGL", "plan.HGL", "IN; FS2; VS 30; ES 0.25;\r\n"},
        ExportCase{"Dxf", "plan.dxf", "plan.dxf", "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"},
        ExportCase{"OtherExtensionWritesNothing", "plan.png", "", {}}),
    [](const ::testing::TestParamInfo<ExportCase>& info) { return info.param.name; });

TEST_F(ViewPrintTest, ExportProposesTheProjectNameAndCancelWritesNothing)
{
    auto view = Open(QStringLiteral("slope"));
    ASSERT_TRUE(view);
    view->document().SetPathName(dir + QStringLiteral("/site.v2/section.grx"));
    prompter.answerFile(std::nullopt);
    view->ExportDrawing();
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.calls().front().kind, ScriptedPrompter::Call::SaveFile);
    EXPECT_EQ(prompter.calls().front().text, dir + QStringLiteral("/site.v2/section"));
    EXPECT_TRUE(QDir(dir).entryList(QDir::Files).isEmpty());
}

TEST_F(ViewPrintTest, MetafileHasThePageFrameAndTheDescription)
{
    auto view = Open(QStringLiteral("slope"));
    ASSERT_TRUE(view);
    const QString path = dir + QStringLiteral("/page.emf");
    ASSERT_TRUE(view->ExportDrawingTo(path).isEmpty());
    const QByteArray emf = testfiles::readAll(path);
    ASSERT_GT(emf.size(), 108);
    const auto i32 = [&emf](int at) { return qFromLittleEndian<qint32>(emf.constData() + at); };
    const QSize page = view->state().m_PageSize;
    EXPECT_EQ(i32(24), -40);
    EXPECT_EQ(i32(28), -40);
    EXPECT_EQ(i32(32), page.width() + 40);
    EXPECT_EQ(i32(36), page.height() + 40);
    const int chars = i32(60);
    const int at = i32(64);
    ASSERT_GT(chars, 0);
    const QString description = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(emf.constData() + at), chars);
    EXPECT_TRUE(description.startsWith(QStringLiteral("Gra.VO.L.U.X.")));

    // The reports' picture of the same view: its name as the description.
    view->state().m_strViewName = QStringLiteral("Section A");
    const QByteArray report = view->document().RenderViewToMetafile(*view);
    ASSERT_GT(report.size(), 108);
    const int reportAt = qFromLittleEndian<qint32>(report.constData() + 64);
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(report.constData() + reportAt),
                                 9),
              QStringLiteral("Section A"));
}

struct FailureCase
{
    const char* name;
    bool limitSize;      // the disk refuses the bytes
    bool missingFolder;  // the folder does not exist
    bool readOnlyFolder; // the folder may not be written
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExportFailureTest : public ViewPrintTest, public ::testing::WithParamInterface<FailureCase>
{
};

// A failed export says so and leaves the file that was there.
TEST_P(ExportFailureTest, SaysSoAndKeepsTheOldFile)
{
    const FailureCase& c = GetParam();
    auto view = Open(QStringLiteral("slope"));
    ASSERT_TRUE(view);
    QString folder = dir;
    if (c.missingFolder)
        folder += QStringLiteral("/missing");
    const QString path = folder + QStringLiteral("/plan.emf");
    if (!c.missingFolder) {
        ASSERT_TRUE(testfiles::writeAll(path, "old drawing"));
    }
    if (c.readOnlyFolder)
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    prompter.answerFile(path);
    {
        std::unique_ptr<FileSizeLimit> limit;
        if (c.limitSize)
            limit = std::make_unique<FileSizeLimit>(256);
        // Folder rights bind also when the tests run as root.
        const FolderRightsBind rights;
        ASSERT_TRUE(rights.ok());
        view->ExportDrawing();
    }
    if (c.readOnlyFolder)
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
    EXPECT_EQ(prompter.messageIds(), std::vector<int>{0});
    if (c.missingFolder) {
        EXPECT_FALSE(QFileInfo::exists(path));
    } else {
        EXPECT_EQ(testfiles::readAll(path), QByteArray("old drawing"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ExportFailureTest,
    ::testing::Values(FailureCase{"DiskRefusesTheBytes", true, false, false},
                      FailureCase{"FolderMissing", false, true, false},
                      FailureCase{"FolderReadOnly", false, false, true}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// --- independent readers

// LibreOffice draws every sample's metafile, pattern fills and pictures
// included, as a picture of the section.
TEST_F(ViewPrintTest, LibreOfficeDrawsTheMetafiles)
{
    const QString soffice = Tool("soffice");
    if (soffice.isEmpty())
        SKIP_WITHOUT_TOOL("LibreOffice (libreoffice-draw-nogui)");
    QStringList files;
    for (const char* sample : kSamples) {
        auto view = Open(QString::fromLatin1(sample));
        ASSERT_TRUE(view) << sample;
        const QString path = dir + QStringLiteral("/%1.emf").arg(QLatin1String(sample));
        ASSERT_TRUE(view->ExportDrawingTo(path).isEmpty()) << sample;
        files << path;
    }
    // One run converts them all.
    const QString profile = QUrl::fromLocalFile(dir + QStringLiteral("/profile")).toString();
    QStringList arguments{QStringLiteral("-env:UserInstallation=") + profile,
                          QStringLiteral("--headless"),
                          QStringLiteral("--convert-to"),
                          QStringLiteral("png"),
                          QStringLiteral("--outdir"),
                          dir + QStringLiteral("/png")};
    arguments << files;
    const ToolRun run = RunProgram(soffice, arguments, 240);
    ASSERT_EQ(run.code, 0) << run.text().toStdString();
    for (const char* sample : kSamples) {
        const QImage picture(dir + QStringLiteral("/png/%1.png").arg(QLatin1String(sample)));
        ASSERT_FALSE(picture.isNull()) << sample << ": " << run.text().toStdString();
        EXPECT_GT(Inked(picture), 0.01) << sample;
        EXPECT_GT(Coloured(picture), 500) << sample << ": the soil colours";
    }
}

// A word of a PDF page and its box in points (y grows downward), as poppler reads it.
struct PdfWord
{
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

std::vector<PdfWord> ReadPdfWords(const QString& pdf)
{
    std::vector<PdfWord> words;
    const ToolRun run = RunProgram(Tool("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(run.text()); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

// The word `text` nearest to the line of `near` (any one when `near` is null).
const PdfWord* FindWord(const std::vector<PdfWord>& words, const QString& text,
                        const PdfWord* near = nullptr)
{
    const PdfWord* found = nullptr;
    for (const PdfWord& w : words)
        if (w.text == text &&
            (!found || (near && std::abs(w.yMax - near->yMax) < std::abs(found->yMax - near->yMax))))
            found = &w;
    return found;
}

// LibreOffice Draw, reading the exported metafile as a user's office does, shows
// the title block's labels, each on the line of its value and ending before the
// value begins. The labels are the English word file's; the values those of the
// slope sample (tests/data/document/slope.txt: project "Demo project", section
// "A-A", site "Riverside", file "slope-01").
TEST_F(ViewPrintTest, LibreOfficeReadsTheTitleBlockLabelsBesideTheirValues)
{
    const QString soffice = Tool("soffice");
    if (soffice.isEmpty())
        SKIP_WITHOUT_TOOL("LibreOffice (libreoffice-draw-nogui)");
    if (Tool("pdftotext").isEmpty())
        SKIP_WITHOUT_TOOL("pdftotext (poppler-utils)");
    ScriptedPrompter quiet;
    ASSERT_TRUE(readWordFileInto(testfiles::dataPath(QStringLiteral("../../data/words/Words_English.txt")),
                                 g_Words, quiet)
                    .ok());
    struct Restore
    {
        ~Restore() { g_Words.clear(); }
    } restore;
    auto view = Open(QStringLiteral("slope"));
    ASSERT_TRUE(view);
    const QString emf = dir + QStringLiteral("/title.emf");
    ASSERT_TRUE(view->ExportDrawingTo(emf).isEmpty());
    const ToolRun run = RunProgram(
        soffice,
        {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(dir + QStringLiteral("/profile")).toString(),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
         QStringLiteral("--outdir"), dir, emf},
        240);
    ASSERT_EQ(run.code, 0) << run.text().toStdString();
    const std::vector<PdfWord> words = ReadPdfWords(dir + QStringLiteral("/title.pdf"));
    ASSERT_FALSE(words.empty()) << "poppler read no text";

    struct Pair
    {
        const char* label;
        const char* value; // the first word of the value
    };
    for (const Pair& p : {Pair{"Project", "Demo"}, Pair{"Section", "A-A"}, Pair{"Site", "Riverside"}}) {
        SCOPED_TRACE(p.label);
        const PdfWord* value = FindWord(words, QString::fromLatin1(p.value));
        ASSERT_TRUE(value) << "the value is not drawn";
        const PdfWord* label = FindWord(words, QString::fromLatin1(p.label), value);
        ASSERT_TRUE(label) << "the label is not drawn";
        EXPECT_LE(label->xMax, value->xMin) << "the label runs into its value";
        EXPECT_LT(std::abs(label->yMax - value->yMax), 2.0) << "not on one line";
    }
    // The right column's labels stand a line above their values (the page is
    // scaled to the PDF's paper, so no distance is checked) and begin where they
    // begin.
    EXPECT_TRUE(FindWord(words, QStringLiteral("Date")));
    const PdfWord* fileValue = FindWord(words, QStringLiteral("slope-01"));
    ASSERT_TRUE(fileValue);
    const PdfWord* file = FindWord(words, QStringLiteral("File"), fileValue);
    ASSERT_TRUE(file);
    EXPECT_GT(fileValue->yMax - file->yMax, (fileValue->yMax - fileValue->yMin) / 2) << "not above";
    EXPECT_NEAR(file->xMin, fileValue->xMin, 1.0);
}

// ezdxf reads the DXF export without an audit error, and its lines are the
// section's boundaries and water lines.
TEST_F(ViewPrintTest, EzdxfReadsTheSectionLines)
{
    const ToolRun probe = RunProgram(QStringLiteral(DEBIAN_PYTHON),
                                 {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
    if (probe.code != 0)
        SKIP_WITHOUT_TOOL("python3-ezdxf");
    auto view = Open(QStringLiteral("slope"));
    ASSERT_TRUE(view);
    const QString path = dir + QStringLiteral("/section.dxf");
    ASSERT_TRUE(view->ExportDrawingTo(path).isEmpty());
    const char* script = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors", len(auditor.errors))
for e in doc.modelspace().query("LINE"):
    s, t = e.dxf.start, e.dxf.end
    print("line %.4f %.4f %.4f %.4f" % (s.x, s.y, t.x, t.y))
)";
    const ToolRun run = RunProgram(QStringLiteral(DEBIAN_PYTHON),
                               {QStringLiteral("-c"), QString::fromLatin1(script), path});
    ASSERT_EQ(run.code, 0) << run.text().toStdString();
    QStringList lines = run.text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("errors 0"));

    const CTolvenhartDoc& doc = view->document();
    const auto metres = [](qint32 v) { return QString::number(v / 10000.0, 'f', 4); };
    QStringList expected;
    const auto add = [&](qint32 x1, qint32 y1, qint32 x2, qint32 y2) {
        expected << QStringLiteral("line %1 %2 %3 %4")
                        .arg(metres(x1), metres(y1), metres(x2), metres(y2));
    };
    for (const auto& segment : doc.m_Segments)
        add(segment->X1, segment->Y1, segment->X2, segment->Y2);
    for (const auto& water : doc.m_WaterLines)
        for (size_t i = 1; i < water->Points.size(); ++i)
            add(water->Points[i - 1]->X, water->Points[i - 1]->Y, water->Points[i]->X,
                water->Points[i]->Y);
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(lines, expected);
}

// hp2xx reads the HP-GL export without a complaint, and the plot spans the
// section: 1 m of section is 100 plotter units.
TEST_F(ViewPrintTest, Hp2xxReadsThePlot)
{
    const QString hp2xx = Tool("hp2xx");
    if (hp2xx.isEmpty())
        SKIP_WITHOUT_TOOL("hp2xx");
    auto view = Open(QStringLiteral("slope"));
    ASSERT_TRUE(view);
    const QString path = dir + QStringLiteral("/section.hgl");
    ASSERT_TRUE(view->ExportDrawingTo(path).isEmpty());
    const QString eps = dir + QStringLiteral("/section.eps");
    // hp2xx keeps a file name in a buffer of its own, which a long path overruns:
    // it runs in the folder, on the names alone.
    const ToolRun run = RunProgram(hp2xx,
                                   {QStringLiteral("-m"), QStringLiteral("eps"),
                                    QStringLiteral("-f"), QStringLiteral("section.eps"),
                                    QStringLiteral("section.hgl")},
                                   60, dir);
    ASSERT_EQ(run.code, 0) << run.text().toStdString();
    EXPECT_TRUE(run.text().contains(QRegularExpression(QStringLiteral("Unexpected event\\(s\\):\\s+0"))))
        << run.text().toStdString();
    const auto range = QRegularExpression(
                           QStringLiteral("Coordinate range: \\(([-\\d.]+), ([-\\d.]+)\\) \\.\\.\\. "
                                          "\\(([-\\d.]+), ([-\\d.]+)\\)"))
                           .match(run.text());
    ASSERT_TRUE(range.hasMatch()) << run.text().toStdString();

    const CTolvenhartDoc& doc = view->document();
    qint32 minX = std::numeric_limits<qint32>::max(), minY = minX;
    qint32 maxX = std::numeric_limits<qint32>::min(), maxY = maxX;
    const auto take = [&](qint32 x, qint32 y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    for (const auto& segment : doc.m_Segments) {
        take(segment->X1, segment->Y1);
        take(segment->X2, segment->Y2);
    }
    for (const auto& water : doc.m_WaterLines)
        for (const auto& point : water->Points)
            take(point->X, point->Y);
    EXPECT_NEAR(range.captured(1).toDouble(), minX / 100.0, 1.0);
    EXPECT_NEAR(range.captured(2).toDouble(), minY / 100.0, 1.0);
    EXPECT_NEAR(range.captured(3).toDouble(), maxX / 100.0, 1.0);
    EXPECT_NEAR(range.captured(4).toDouble(), maxY / 100.0, 1.0);
    EXPECT_GT(testfiles::readAll(eps).count(" D "), 0) << "lines drawn";
}

TEST_F(ViewPrintTest, ViewWithoutWindowRendersItsPageToo)
{
    CTolvenhartDoc doc(services);
    StateView view(doc, true);
    view.State().m_strViewName = QStringLiteral("Plain");
    const QByteArray emf = doc.RenderViewToMetafile(view);
    ASSERT_GT(emf.size(), 108);
    EXPECT_EQ(qFromLittleEndian<qint32>(emf.constData() + 32),
              view.State().m_PageSize.width() + 40);
}

} // namespace

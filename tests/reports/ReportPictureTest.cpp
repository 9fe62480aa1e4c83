// The section's drawing in a rich-text report as another program prints it:
// the report saved from its Note, converted to PDF by LibreOffice and looked at
// with poppler. The drawing must be vectors (no bitmap in the PDF) and must lie
// within the text area of the paper the file declares.

#include "ReportSamples.h"
#include "ReportViewFixture.h"
#include "model/BedrockSoil.h"
#include "platform/office/LibreOfficeSuite.h"
#include "platform/ui/QtPrompter.h"
#include "reports/CNoteDoc.h"
#include "reports/CNoteView.h"
#include "reports/ORichStack.h"
#include "reports/ReportCommand.h"
#include "reports/ReportPicture.h"
#include "reports/RtfWriter.h"
#include "reports/ViewPicture.h"
#include "tests/support/TestCatalogue.h"
#include "tests/support/InstalledPack.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/ToolRun.h"
#include "view/CTolvenhartView.h"
#include "tests/support/NeededTool.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextDocument>

#include <memory>
#include <optional>

namespace {

using namespace reporttests;

// What poppler sees in a PDF: the bitmaps it holds, its first page's size and,
// page by page, the box that holds every dark pixel (points from the top left).
struct PdfPages
{
    int bitmaps = -1;
    QSizeF pageSize;
    std::vector<QRectF> ink;
};

constexpr int kDpi = 36; // two points a pixel

// Runs pdfimages, pdfinfo and pdftoppm on the file in turn. It returns nullopt when pdfimages or
// pdftoppm exits non-zero, when no "Page size" line matches, or when a rendered page cannot be
// loaded.
std::optional<PdfPages> ReadPdf(const QString& pdf)
{
    PdfPages pages;
    const ToolRun images = RunProgram(Tool("pdfimages"), {QStringLiteral("-list"), pdf});
    if (images.code != 0)
        return std::nullopt;
    // Two heading lines, then one line a bitmap.
    pages.bitmaps = int(images.output.trimmed().split('\n').size()) - 2;
    const ToolRun info = RunProgram(Tool("pdfinfo"), {pdf});
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))
            .match(QString::fromLatin1(info.output));
    if (!size.hasMatch())
        return std::nullopt;
    pages.pageSize = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    // pdftoppm writes one .pgm per page, named from this prefix, in the PDF's folder, so the
    // listing below finds the pages by that prefix.
    const QString prefix = pdf + QStringLiteral("-page");
    const ToolRun render = RunProgram(
        Tool("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"), pdf, prefix});
    if (render.code != 0)
        return std::nullopt;
    const QFileInfo base(prefix);
    // Sorting by name sets the order of the entries in ink.
    QStringList files = QDir(base.absolutePath())
                            .entryList({base.fileName() + QStringLiteral("*.pgm")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        const QImage image(base.absolutePath() + u'/' + name);
        if (image.isNull())
            return std::nullopt;
        // The box starts empty and grows by each pixel darker than gray 200. It stays empty on a
        // blank page, which then gets an empty QRectF.
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 200)
                    box |= QRect(x, y, 1, 1);
        // At 36 dpi one pixel is 2 points, so a pixel box at x 50, 200 wide becomes 100 pt and 400
        // pt.
        const double pt = 72.0 / kDpi;
        pages.ink.push_back(box.isEmpty() ? QRectF()
                                          : QRectF(box.x() * pt, box.y() * pt, box.width() * pt,
                                                   box.height() * pt));
    }
    return pages;
}

// The fixture routes each Note that ReportCommand opens into notes. Its request for an office
// suite fails with NotFound, so the conversion below goes through ConvertWithTestOffice.
class ReportPictureTest : public ReportViewFixture
{
protected:
    ReportPictureTest()
    {
        ReportCommand::Host host;
        host.openNote = [this](CNoteView* note, const QString&) { notes.emplace_back(note); };
        host.startOffice = []() -> Result<std::unique_ptr<OfficeSuite>> {
            return Error{Error::NotFound, QStringLiteral("no office here")};
        };
        ReportCommand::SetHost(host);
    }

    CTolvenhartView* Open(const char* sample) { return OpenSample(sample); }
};

TEST_F(ReportPictureTest, RichTextReportPrintsItsDrawingAsVectorsWithinTheTextArea)
{
    // The test is skipped when any of the four programs is not found.
    for (const char* tool : {"soffice", "pdfimages", "pdfinfo", "pdftoppm"})
        if (Tool(tool).isEmpty())
            SKIP_WITHOUT_TOOL(tool);
    CTolvenhartView* view = Open("slope.txt");
    ASSERT_TRUE(view);
    // ReportToNote hands its Note to host.openNote, which appends it to notes, so the last entry
    // is this report's Note.
    ASSERT_TRUE(ReportCommand::ReportToNote(view->document()));
    ASSERT_FALSE(notes.empty());
    CNoteDoc& note = notes.back()->GetDocument();
    // The Note's page is kept to check the report PDF's paper size and margins against it.
    const RtfPage page = note.Page();
    ASSERT_TRUE(page.isValid()) << "the Note has the printer's page";
    const QString report = folder + QStringLiteral("/slope-report.rtf");
    ASSERT_TRUE(note.OnSaveDocument(report).ok());

    // The drawing alone, on a page of other margins.
    const RtfPage narrow{11906, 16838, 2268, 1134, 1701, 1134, false};
    QTextDocument alone;
    {
        // The engine writes into alone with the narrow page. Its block ends the engine's and
        // picture's life before alone is written out.
        ORichStack engine(alone, view->document().m_nUnitSystem, narrow);
        ReportPicture picture;
        ASSERT_TRUE(RenderViewPicture(*view, picture));
        // The picture must carry EMF data, the vector form the PDF is expected to keep.
        EXPECT_FALSE(picture.emf.isEmpty());
        ASSERT_TRUE(engine.InsertPicture(&picture));
    }
    const QString drawing = folder + QStringLiteral("/slope-drawing.rtf");
    ASSERT_TRUE(testfiles::writeAll(drawing, writeRtf(alone, nullptr, narrow)));

    const QString pdfs = folder + QStringLiteral("/picture-pdf");
    // Old output is removed so that a PDF from an earlier run cannot pass for this one.
    QDir(pdfs).removeRecursively();
    const Result<void> convert =
        ConvertWithTestOffice({report, drawing}, pdfs, QStringLiteral("pdf"));
    ASSERT_TRUE(convert.ok()) << convert.error().message.toStdString();

    // Each PDF is checked against the page its RTF declared: the Note's page for the report,
    // narrow for the drawing.
    const struct
    {
        const char* name;
        QString pdf;
        RtfPage page;
    } files[] = {{"report", pdfs + QStringLiteral("/slope-report.pdf"), page},
                 {"drawing", pdfs + QStringLiteral("/slope-drawing.pdf"), narrow}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const std::optional<PdfPages> pdf = ReadPdf(file.pdf);
        ASSERT_TRUE(pdf.has_value()) << file.pdf.toStdString();
        EXPECT_EQ(pdf->bitmaps, 0) << "the drawing is a bitmap";
        // RtfPage values are twips, and dividing by 20 gives points: 11906 / 20 = 595.3 pt, which
        // must be within 1 pt of what pdfinfo reads.
        EXPECT_NEAR(pdf->pageSize.width(), file.page.paperWidth / 20.0, 1.0) << "the paper";
        EXPECT_NEAR(pdf->pageSize.height(), file.page.paperHeight / 20.0, 1.0) << "the paper";
        // The text area runs from the left margin to the paper width less the right margin, in
        // points.
        const double left = file.page.left / 20.0;
        const double right = (file.page.paperWidth - file.page.right) / 20.0;
        // The tolerance lets the ink box lie up to 3 points outside the text area on either side.
        const double tolerance = 3.0; // points: a pixel and a half of the rendering
        double widest = 0;
        for (size_t n = 0; n < pdf->ink.size(); ++n) {
            const QRectF& ink = pdf->ink[n];
            // Blank pages have no ink box, so no margin check applies to them.
            if (ink.isEmpty())
                continue;
            EXPECT_GE(ink.left(), left - tolerance) << "page " << n + 1;
            EXPECT_LE(ink.right(), right + tolerance) << "page " << n + 1;
            widest = std::max(widest, ink.width());
        }
        // Only the drawing file must be exactly one page, with its ink at least 95% of the text
        // width. The report's pages may hold narrower text.
        if (QLatin1String(file.name) == QLatin1String("drawing")) {
            ASSERT_EQ(pdf->ink.size(), 1u);
            EXPECT_GE(widest, (right - left) * 0.95) << "the drawing spans the text width";
        }
    }
}

} // namespace

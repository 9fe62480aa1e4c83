// The general report as the user gets it: the rich-text report in a Note, the
// word-processor report saved beside the project (an in-memory word processor,
// and LibreOffice itself with the section's drawing, converted to PDF), and
// what a missing or damaged template does.

#include "reports/ReportCommand.h"
#include "ReportSamples.h"
#include "ReportViewFixture.h"
#include "model/BedrockSoil.h"
#include "platform/office/LibreOfficeSuite.h"
#include "platform/office/MemoryWordDocument.h"
#include "platform/office/OfficeProgram.h"
#include "platform/ui/QtPrompter.h"
#include "reports/CNoteDoc.h"
#include "reports/CNoteView.h"
#include "reports/ORichStack.h"
#include "reports/OWordStack.h"
#include "reports/ReportPicture.h"
#include "reports/ViewPicture.h"
#include "tests/support/TestCatalogue.h"
#include "tests/support/InstalledPack.h"
#include "tests/support/ScriptedPrompter.h"
#include "model/OAashto.h"
#include "model/OBlock.h"
#include "model/OGabion.h"
#include "model/OGabionWall.h"
#include "model/OStrata.h"
#include "model/ORinfo.h"
#include "model/ORinfoStrength.h"
#include "view/CTolvenhartView.h"
#include "tests/support/NeededTool.h"
#include "tests/support/TestOffice.h"
#include "tests/support/Succeeded.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QTextTable>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace reporttests;

// An office suite whose documents are held in memory; `refuse` makes it fail to
// open, `failing` is given to every document it opens. The report command ends
// the suite it was given: the names it opened outlive it in `opened`.
class MemoryOffice : public OfficeSuite
{
public:
    Result<std::unique_ptr<WordDocument>> openText(const QString& path) override
    {
        *opened << path;
        if (refuse)
            return Error{Error::BadFormat, QStringLiteral("not a text document")};
        // The shipped template as its paragraphs, any other file as it stands.
        QFile file(path);
        auto doc = std::make_unique<MemoryWordDocument>(
            path == TemplatePath("fodt") || path == OstrelTemplatePath() ||
                    path == AashtoTemplatePath()
                ? TemplateFileText(path)
                : (file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString()));
        doc->failing = failing;
        return std::unique_ptr<WordDocument>(std::move(doc));
    }
    Result<std::unique_ptr<WordDocument>> newText() override { return openText(QString()); }
    Result<std::unique_ptr<Workbook>> openWorkbook(const QString&) override
    {
        return Error{Error::NotFound, QStringLiteral("no workbooks")};
    }
    void quit() override {}

    std::shared_ptr<QStringList> opened = std::make_shared<QStringList>();
    bool refuse = false;
    QStringList failing;
};

// The text of every page of a PDF file, read by poppler's pdftotext (the test
// leaves first where it is not installed). The drawing of a view is a metafile
// of lines and texts: its texts (the page legend) are text of the PDF.
QStringList PdfPageTexts(const QString& pdf)
{
    QProcess poppler;
    poppler.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!poppler.waitForFinished(60000) || poppler.exitCode() != 0)
        return {};
    return QString::fromUtf8(poppler.readAllStandardOutput()).split(QLatin1Char('\f'));
}

QString PdfText(const QString& pdf)
{
    return PdfPageTexts(pdf).join(QLatin1Char('\f'));
}

bool PdftotextInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// A part of an OpenDocument file as unzip reads it; empty when it cannot.
QString OdfPart(const QString& file, const QString& part)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, part});
    if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0)
        return {};
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// A word of a PDF file and its box in points (y grows downward), as poppler reads it.
struct PdfWord
{
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int page = 0;
};

std::vector<PdfWord> PdfWords(const QString& pdf)
{
    QProcess poppler;
    poppler.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!poppler.waitForFinished(60000) || poppler.exitCode() != 0)
        return {};
    static const QRegularExpression item(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    int page = 0;
    for (auto it = item.globalMatch(QString::fromUtf8(poppler.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == QLatin1String("<page ")) {
            ++page;
            continue;
        }
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble(), page});
    }
    return words;
}

// The words of the line `at` stands on, left to right.
std::vector<PdfWord> LineOf(const std::vector<PdfWord>& words, const PdfWord& at)
{
    std::vector<PdfWord> line;
    for (const PdfWord& w : words)
        if (w.page == at.page && std::abs(w.yMax - at.yMax) < 1.0)
            line.push_back(w);
    std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
    return line;
}

// Points in a report read back from its PDF: the first heading row of their
// columns that reads `columns`, and under it the first row of values, each value
// ending (right-aligned) where its column's heading ends. `values` are the texts
// of the row's values and the column each stands in (0 to 7).
struct PointRow
{
    const char* columns;
    std::vector<std::pair<const char*, int>> values;
};

void ExpectPointsUnderTheirHeadings(const QString& pdf, const PointRow& expected)
{
    SCOPED_TRACE(expected.columns);
    const std::vector<PdfWord> words = PdfWords(pdf);
    const auto heading = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) {
        QStringList texts;
        for (const PdfWord& each : LineOf(words, w))
            texts << each.text;
        return texts.join(u' ') == QLatin1String(expected.columns);
    });
    ASSERT_NE(heading, words.end()) << "no heading row of the points in " << pdf.toStdString();
    const std::vector<PdfWord> headings = LineOf(words, *heading);
    const PdfWord& top = *heading;
    const auto& values = expected.values;
    // The row below: the nearest line under the headings.
    const PdfWord* first = nullptr;
    for (const PdfWord& w : words)
        if (w.page == top.page && w.yMax > top.yMax + 1.0 && (!first || w.yMax < first->yMax))
            first = &w;
    ASSERT_TRUE(first) << "no row under the headings";
    const std::vector<PdfWord> row = LineOf(words, *first);
    ASSERT_EQ(row.size(), values.size()) << "the values are not on one line";
    for (size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(values[i].first);
        EXPECT_EQ(row[i].text, QString::fromLatin1(values[i].first));
        EXPECT_NEAR(row[i].xMax, headings[size_t(values[i].second)].xMax, 1.5)
            << "not under its heading, column " << values[i].second;
    }
}

// Rows of the slope sample's points (tests/data/document/slope.txt): its first
// stratum, Top, (0, 0), (10, 0), (20, 5), (40, 5), four points a line; its water
// line WT, (0, -2) and (40, 1), neither with a second ordinate nor a pressure,
// so that their values stand in the columns x, y of each point.
const PointRow kSlopePointRows[] = {
    {"x y x y x y x y",
     {{"0.00", 0}, {"0.00", 1}, {"10.00", 2}, {"0.00", 3}, {"20.00", 4}, {"5.00", 5}, {"40.00", 6}, {"5.00", 7}}},
    {"x y y2 p x y y2 p", {{"0.00", 0}, {"-2.00", 1}, {"40.00", 4}, {"1.00", 5}}},
};

// The text of the headings of an OpenDocument text, in order.
QStringList OdfHeadings(const QString& odt)
{
    QStringList headings;
    static const QRegularExpression heading(QStringLiteral("<text:h[^>]*>(.*?)</text:h>"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    for (auto it = heading.globalMatch(OdfPart(odt, QStringLiteral("content.xml"))); it.hasNext();) {
        QString text = it.next().captured(1);
        text.remove(tag);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        if (!text.trimmed().isEmpty())
            headings << text.trimmed();
    }
    return headings;
}

class ReportCommandTest : public ReportViewFixture
{
protected:
    ReportCommandTest()
    {
        ReportCommand::Host host;
        host.openNote = [this](CNoteView* note, const QString& title) {
            notes.emplace_back(note);
            noteTitles << title;
        };
        host.startOffice = [this]() -> Result<std::unique_ptr<OfficeSuite>> {
            if (!office)
                return Error{Error::NotFound, QStringLiteral("no office here")};
            return std::unique_ptr<OfficeSuite>(std::move(office));
        };
        host.showFile = [this](const QString& path) { shown << path; };
        ReportCommand::SetHost(host);
    }
    ~ReportCommandTest() override
    {
        g_OstrelReportFile.clear();
        g_AashtoReportFile.clear();
    }

    // A view on a sample, its project saved as <folder>/<name>.grx as far as its
    // path goes; `results` gives its analysis results.
    CTolvenhartView* Open(const char* sample, bool results)
    {
        CTolvenhartView* view = OpenSample(sample, results ? QStringLiteral("-results") : QString());
        if (!view)
            return nullptr;
        if (results)
            GiveResults(QString::fromLatin1(sample), view->search());
        return view;
    }

    // The view of an Ostrel check: the sample's wall with its layers laid out and
    // the check's results when `results` is set.
    CTolvenhartView* OpenOstrelCheck(bool results, const QString& wallName = QStringLiteral("OW1"))
    {
        services.loadOstrelFacing = LoadTestFacing;
        CTolvenhartView* view = Open("ostrel.txt", false);
        if (!view)
            return nullptr;
        if (!LaidOutOstrelWall(view->document()))
            return nullptr;
        OSearch& search = view->search();
        search.Params.Kind = SearchParameters::KindOstrelCheck;
        search.OstrelWallName = wallName;
        search.HasResults = results ? 1 : 0;
        g_OstrelReportFile = OstrelTemplatePath();
        return view;
    }

    // The text of a report the in-memory word processor saved; empty when none was.
    static QString SavedText(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromUtf8(file.readAll());
    }

    // The block sample's view turned into an AASHTO check of its wall B1 on the
    // foundation soil `foundation`; `results` gives it the workbook's results.
    CTolvenhartView* OpenAashto(const char* foundation, bool results)
    {
        CTolvenhartView* view = Open("block.txt", false);
        if (!view)
            return nullptr;
        // As the AASHTO wizard makes it: a facing definition as deep as the unit,
        // with its block height.
        OBlock* wall = view->document().FindBlockWall(QStringLiteral("B1"));
        if (!wall || wall->Rinfos.empty())
            return nullptr;
        wall->Rinfos[0]->Length = wall->Rinfos[0]->Flap;
        wall->Rinfos[0]->WrapHeight = 0.4f;
        OSearch& s = view->search();
        s.Params.Kind = SearchParameters::KindAashtoCheck;
        s.AashtoWallName = QStringLiteral("b1"); // names match ignoring case
        OAashto& a = s.EnsureAashto();
        a.FoundationSoilName = QString::fromLatin1(foundation);
        if (results) {
            a.Pairs = {{{30.0f, 0.0f},
                        {150.0f, 0.0f},
                        {900.0f, 0.0f},
                        {300.0f, 0.0f},
                        {50.0f, 0.0f},
                        {100.0f, 0.0f}}};
            s.HasResults = 1;
        }
        g_AashtoReportFile = AashtoTemplatePath();
        return view;
    }

    bool Told(const QString& words) const
    {
        for (const auto& call : prompter.calls())
            if (call.text.contains(words))
                return true;
        return false;
    }

    QStringList noteTitles;
    QStringList shown;
    std::unique_ptr<MemoryOffice> office;
};

// The most empty paragraphs that follow one another in the text.
int LongestBlankRun(const QTextDocument& text)
{
    int longest = 0, run = 0;
    for (QTextBlock b = text.begin(); b.isValid(); b = b.next()) {
        run = b.text().trimmed().isEmpty() ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// Without a word processor the report goes into a Note made from the rich-text
// template: every tag filled, the document's values, the section's drawing. The
// user is told once why: the message of the office that did not start.
TEST_F(ReportCommandTest, WithoutWordProcessorTheReportIsANote)
{
    for (const char* sample : kSamples)
        for (bool results : {false, true}) {
            SCOPED_TRACE(std::string(sample) + (results ? " with results" : " without results"));
            CTolvenhartView* view = Open(sample, results);
            ASSERT_TRUE(view);
            CTolvenhartDoc& doc = view->document();
            ASSERT_TRUE(ReportCommand::ReportToWord(doc));
            ASSERT_FALSE(notes.empty());
            CNoteView& note = *notes.back();
            const QString text = note.GetDocument().text().toPlainText();
            EXPECT_EQ(LeftTag(text), QString());
            EXPECT_EQ(text.count(QChar(QChar::ObjectReplacementCharacter)), 1) << "the drawing";
            for (const Expected& e : kExpected) {
                if (QLatin1String(e.sample) != QLatin1String(sample) || (e.results && !results))
                    continue;
                EXPECT_TRUE(text.contains(QString::fromUtf8(e.text))) << e.name;
            }
            // The template's sections cut out before the checks left 25 empty
            // paragraphs in the slope report, 36 in the gabion one (half a page);
            // the template itself has no more than two in a row.
            EXPECT_LE(LongestBlankRun(note.GetDocument().text()), 2);
            EXPECT_TRUE(note.isReadOnly());
            EXPECT_EQ(doc.m_bNoNote, 0);
            EXPECT_EQ(doc.m_pNoteDoc, &note.GetDocument());
            // Save writes beside the project, never over the template.
            EXPECT_EQ(note.GetDocument().path(),
                      QFileInfo(doc.GetPathName()).absolutePath() + u'/' +
                          QFileInfo(doc.GetPathName()).completeBaseName() + QStringLiteral(".rtf"));
        }
    // The factor map of an analysis warns about what it lacks (a factor class,
    // a load combination), as it does before a run; nothing else is said.
    int toldWhy = 0;
    for (const auto& call : prompter.calls()) {
        if (call.text.startsWith(QStringLiteral("The word processor could not be started.\nno office here\n"))) {
            EXPECT_TRUE(call.text.endsWith(QStringLiteral("Note instead."))) << call.text.toStdString();
            ++toldWhy;
        } else if (!call.text.contains(QStringLiteral("partial-factor class")) && call.textId != 2109) {
            ADD_FAILURE() << "told: " << call.textId << " " << call.text.toStdString();
        }
    }
    EXPECT_EQ(toldWhy, 1) << "once for all eight reports";
}

// The office program that converts files: the one the program starts, else
// the first on the PATH; empty when there is none to run.
QString SofficeProgram()
{
    const QString soffice = LibreOfficeSuite::programDir().isEmpty()
                                ? QStandardPaths::findExecutable(QStringLiteral("soffice"))
                                : LibreOfficeSuite::programDir() + QStringLiteral("/soffice");
    return soffice.isEmpty() || !QFileInfo(soffice).isExecutable() ? QString() : soffice;
}

// `files` printed to PDF by the test program's office into `outdir`.
void ConvertToPdf(const QString& outdir, const QStringList& files)
{
    const Result<void> converted = ConvertWithTestOffice(files, outdir, QStringLiteral("pdf"));
    ASSERT_TRUE(converted.ok()) << converted.error().message.toStdString();
}

// The Note report's points, saved as rich text and read by LibreOffice: each
// value under its column's heading.
TEST_F(ReportCommandTest, NoteReportSetsThePointsUnderTheirHeadings)
{
    if (!PdftotextInstalled())
        SKIP_WITHOUT_TOOL("pdftotext (poppler-utils)");
    const QString soffice = SofficeProgram();
    if (soffice.isEmpty())
        SKIP_WITHOUT_TOOL("LibreOffice");
    CTolvenhartView* view = Open("slope.txt", false);
    ASSERT_TRUE(view);
    ASSERT_TRUE(ReportCommand::ReportToNote(view->document()));
    ASSERT_FALSE(notes.empty());
    const QString rtf = folder + QStringLiteral("/note.rtf");
    ASSERT_TRUE(notes.back()->GetDocument().OnSaveDocument(rtf).ok());
    ASSERT_NO_FATAL_FAILURE(ConvertToPdf(folder, {rtf}));
    for (const PointRow& row : kSlopePointRows)
        ExpectPointsUnderTheirHeadings(folder + QStringLiteral("/note.pdf"), row);
}

// The lines of a PDF page from poppler's word boxes, top to bottom: the words
// on one base line, and the height of the tallest (the size of its type).
struct PdfLine
{
    QString text;
    double top = 0, height = 0;
};

std::vector<PdfLine> PageLines(const std::vector<PdfWord>& words, int page)
{
    std::vector<PdfLine> lines;
    std::vector<PdfWord> on;
    std::copy_if(words.begin(), words.end(), std::back_inserter(on), [&](const PdfWord& w) { return w.page == page; });
    std::sort(on.begin(), on.end(), [](const PdfWord& a, const PdfWord& b) {
        return a.yMax != b.yMax ? a.yMax < b.yMax : a.xMin < b.xMin;
    });
    for (const PdfWord& w : on) {
        if (lines.empty() || std::abs(lines.back().top + lines.back().height - w.yMax) >= 1.0)
            lines.push_back({w.text, w.yMin, w.yMax - w.yMin});
        else {
            lines.back().text += u' ' + w.text;
            lines.back().height = std::max(lines.back().height, w.yMax - w.yMin);
            lines.back().top = std::min(lines.back().top, w.yMin);
        }
    }
    return lines;
}

// The Note reports of the samples, with and without results, saved as rich
// text and printed to PDF by LibreOffice as a user would: no page ends with a
// heading (a line set larger than the text), nor with a heading row of
// columns, whose first values go with it; the gabion courses' columns stand
// apart, "Width" at the paragraph's first tab stop, 6 cm (3400 twips, 170 pt)
// right of "Course".
TEST_F(ReportCommandTest, NoteReportKeepsHeadingsWithWhatFollows)
{
    if (!PdftotextInstalled())
        SKIP_WITHOUT_TOOL("pdftotext (poppler-utils)");
    const QString soffice = SofficeProgram();
    if (soffice.isEmpty())
        SKIP_WITHOUT_TOOL("LibreOffice");
    QStringList reports;
    for (const char* sample : kSamples)
        for (bool results : {false, true}) {
            SCOPED_TRACE(std::string(sample) + (results ? " with results" : " without results"));
            CTolvenhartView* view = Open(sample, results);
            ASSERT_TRUE(view);
            ASSERT_TRUE(ReportCommand::ReportToNote(view->document()));
            ASSERT_FALSE(notes.empty());
            reports << folder + u'/' + QFileInfo(QString::fromLatin1(sample)).completeBaseName() +
                           (results ? QStringLiteral("-results") : QString()) + QStringLiteral("-note.rtf");
            ASSERT_TRUE(notes.back()->GetDocument().OnSaveDocument(reports.back()).ok());
        }
    const QString pdfs = folder + QStringLiteral("/pdf");
    ASSERT_NO_FATAL_FAILURE(ConvertToPdf(pdfs, reports));
    for (const QString& report : reports) {
        const QString pdf = pdfs + u'/' + QFileInfo(report).completeBaseName() + QStringLiteral(".pdf");
        SCOPED_TRACE(pdf.toStdString());
        const std::vector<PdfWord> words = PdfWords(pdf);
        ASSERT_FALSE(words.empty());
        const int pages = std::max_element(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
                              return a.page < b.page;
                          })->page;
        // The text's own size: the height most lines have.
        std::map<int, int> heights;
        for (int page = 1; page <= pages; ++page)
            for (const PdfLine& line : PageLines(words, page))
                ++heights[int(std::lround(line.height * 4))];
        const double text = std::max_element(heights.begin(), heights.end(), [](const auto& a, const auto& b) {
                                return a.second < b.second;
                            })->first / 4.0;
        const auto heading = [&](const PdfLine& line) { return line.height > text * 1.1; };
        const auto course = std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == QLatin1String("Course"); });
        if (report.contains(QLatin1String("gabion"))) {
            ASSERT_NE(course, words.end()) << "no courses";
            const std::vector<PdfWord> row = LineOf(words, *course);
            ASSERT_GE(row.size(), 2u);
            EXPECT_EQ(row[1].text.toStdString(), "Width");
            EXPECT_NEAR(row[1].xMin - row[0].xMin, 170.0, 1.0);
        }
        for (int page = 1; page <= pages; ++page) {
            const std::vector<PdfLine> lines = PageLines(words, page);
            if (lines.empty())
                continue;
            if (page < pages) {
                EXPECT_FALSE(heading(lines.back()))
                    << "page " << page << " ends with the heading \"" << lines.back().text.toStdString() << "\"";
            }
            const auto columnHeadings = [](const PdfLine& line) {
                return line.text == QLatin1String("x y y2 p x y y2 p") ||
                       line.text == QLatin1String("x y x y x y x y") || line.text.startsWith(QLatin1String("Course "));
            };
            EXPECT_FALSE(columnHeadings(lines.back())) << "page " << page << " ends with a heading row of columns";
        }
    }
}

// A Note printed as the program prints it, through the Note's own page set-up
// on the paper `paper` (0.01 mm, margins of 20 mm left and 10 mm elsewhere)
// into the PDF file `pdf`.
void PrintNote(CNoteView& note, const QString& pdf, QSizeF paper)
{
    const NotePageSetup page{
        2000, 1000, 1000, 1000, 1, 0, qint32(paper.width()), qint32(paper.height())};
    note.SetPageSetup(page);
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(paper / 100.0, QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(20, 10, 10, 10), QPageLayout::Millimeter);
    ASSERT_GE(note.PrintDocument(writer), 1);
}

// A row of values under a table's headings: numbers only ("12", "0.50", "-2.00").
bool ValueRow(const QString& line)
{
    static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    return words.size() >= 2 && std::all_of(words.begin(), words.end(), [](const QString& w) {
               return number.match(w).hasMatch();
           });
}

struct TableCase
{
    const char* name;
    const char* sample;
    const char* heading; // the heading row, as pdftotext reads it
    const char* row;     // a row of the table's values, as pdftotext reads it
    QSizeF paper;        // 0.01 mm
};

void PrintTo(const TableCase& c, std::ostream* os)
{
    *os << c.name;
}

class NoteTablePages : public ReportCommandTest, public ::testing::WithParamInterface<TableCase>
{
};

// A4 is 210 x 297 mm, Letter 8.5 x 11 in = 215.9 x 279.4 mm.
// Each course 2.00 m wide, 0.50 m high, set back 0.00 m; each point at y 7.77 m.
const char* const kCourseHeading = "Course Width Height Backing (m) Pu (kN/m\u00b2)";
const TableCase kTableCases[] = {
    {"CoursesOnA4", "gabion.txt", kCourseHeading, "^\\d+ 2\\.00 0\\.50 0\\.00 ", {21000, 29700}},
    {"CoursesOnLetter",
     "gabion.txt",
     kCourseHeading,
     "^\\d+ 2\\.00 0\\.50 0\\.00 ",
     {21590, 27940}},
    {"PointsOnA4", "slope.txt", "x y x y x y x y", "^(\\d+\\.00 7\\.77 ?){4}$", {21000, 29700}},
    {"PointsOnLetter", "slope.txt", "x y x y x y x y", "^(\\d+\\.00 7\\.77 ?){4}$", {21590, 27940}},
};

// The Note report of a gabion wall of 60 courses of 0.5 m, and of a stratum of
// 400 points (100 lines of four), printed as the Note prints: the table runs
// over a page, and every page it runs on to begins with its heading row; no
// page shows rows of values before a heading row of columns. The first course
// follows the courses' heading as the second follows the first: no blank line
// between.
TEST_P(NoteTablePages, EveryPageOfATableBeginsWithItsHeadings)
{
    if (!PdftotextInstalled())
        SKIP_WITHOUT_TOOL("pdftotext (poppler-utils)");
    const TableCase& c = GetParam();
    CTolvenhartView* view = Open(c.sample, false);
    ASSERT_TRUE(view);
    CTolvenhartDoc& doc = view->document();
    const bool courses = QLatin1String(c.sample) == QLatin1String("gabion.txt");
    if (courses) {
        OGabionWall* wall = doc.FindGabionWall(QStringLiteral("GW1"));
        ASSERT_TRUE(wall);
        wall->Gabions.clear();
        for (int i = 0; i < 60; ++i)
            wall->Gabions.push_back(std::make_unique<OGabion>(2.0f, 0.5f, 0.0f));
    } else {
        ASSERT_FALSE(doc.m_Strata.empty());
        OPointList& points = doc.m_Strata.front()->Points;
        points.clear();
        // x from 0 to 399 m, y 7.77 m (1e-4 m units).
        for (qint32 i = 0; i < 400; ++i)
            points.push_back(std::make_unique<OPoint>(i * 10000, 77700));
    }
    ASSERT_TRUE(ReportCommand::ReportToNote(doc));
    ASSERT_FALSE(notes.empty());
    const QString pdf = folder + u'/' + QString::fromLatin1(c.name) + QStringLiteral(".pdf");
    ASSERT_NO_FATAL_FAILURE(PrintNote(*notes.back(), pdf, c.paper));
    const std::vector<PdfWord> words = PdfWords(pdf);
    ASSERT_FALSE(words.empty());
    const int pages =
        std::max_element(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
            return a.page < b.page;
        })->page;
    const auto columnHeadings = [](const QString& line) {
        return line == QLatin1String("x y x y x y x y") ||
               line == QLatin1String("x y y2 p x y y2 p") ||
               line.startsWith(QLatin1String("Course Width"));
    };
    const QString heading = QString::fromUtf8(c.heading);
    const QRegularExpression ours(QString::fromLatin1(c.row));
    int tablePages = 0;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const std::vector<PdfLine> lines = PageLines(words, page);
        const auto first = std::find_if(lines.begin(), lines.end(), [&](const PdfLine& l) {
            return columnHeadings(l.text) || ValueRow(l.text);
        });
        if (first == lines.end())
            continue;
        EXPECT_TRUE(columnHeadings(first->text))
            << "the rows go on without their headings: \"" << first->text.toStdString() << "\"";
        if (std::none_of(lines.begin(), lines.end(),
                         [&](const PdfLine& l) { return ours.match(l.text).hasMatch(); }))
            continue;
        // A page the table runs on to begins with its heading row.
        if (++tablePages > 1) {
            EXPECT_EQ(lines.front().text, heading);
        }
    }
    EXPECT_GE(tablePages, 2) << "the table runs over a page";
    if (courses) {
        const std::vector<PdfLine> lines = PageLines(words, [&] {
            for (const PdfWord& w : words)
                if (w.text == QLatin1String("Course"))
                    return w.page;
            return 0;
        }());
        const auto top = std::find_if(lines.begin(), lines.end(),
                                      [&](const PdfLine& l) { return l.text == heading; });
        ASSERT_NE(top, lines.end());
        ASSERT_GE(lines.end() - top, 3);
        ASSERT_TRUE(top[1].text.startsWith(QLatin1String("1 2.00 0.50")))
            << top[1].text.toStdString();
        ASSERT_TRUE(top[2].text.startsWith(QLatin1String("2 2.00 0.50")))
            << top[2].text.toStdString();
        const double pitch = top[2].top - top[1].top;
        EXPECT_LT(top[1].top - top[0].top, 1.5 * pitch)
            << "a blank line between the headings and the first course";
    }
}

INSTANTIATE_TEST_SUITE_P(Reports, NoteTablePages, ::testing::ValuesIn(kTableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The tops of the pictures on each page of a PDF, points from the top of the
// page, as poppler's pdftohtml places them; empty when it cannot.
std::map<int, std::vector<double>> PdfImageTops(const QString& pdf, const QString& folder)
{
    QDir().mkpath(folder);
    QProcess poppler;
    poppler.start(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-q"),
                                                QStringLiteral("-zoom"), QStringLiteral("1"), pdf,
                                                folder + QStringLiteral("/pages")});
    std::map<int, std::vector<double>> tops;
    if (!poppler.waitForFinished(60000) || poppler.exitCode() != 0)
        return tops;
    QFile xml(folder + QStringLiteral("/pages.xml"));
    if (!xml.open(QIODevice::ReadOnly))
        return tops;
    static const QRegularExpression item(
        QStringLiteral("<page number=\"(\\d+)\"|<image top=\"(-?[\\d.]+)\""));
    int page = 0;
    for (auto it = item.globalMatch(QString::fromUtf8(xml.readAll())); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty())
            page = m.captured(1).toInt();
        else
            tops[page].push_back(m.captured(2).toDouble());
    }
    return tops;
}

struct NotePaper
{
    const char* name;
    QSizeF paper; // 0.01 mm
};

void PrintTo(const NotePaper& c, std::ostream* os)
{
    *os << c.name;
}

class NotePrintHeadings : public ReportCommandTest, public ::testing::WithParamInterface<NotePaper>
{
};

// The Note reports of the samples, with and without results, printed as the
// Note prints them (File > Print to a PDF) and read by poppler: no page but
// the last ends with a heading (a line set larger than the text) with no
// picture under it. The report keeps each heading with what follows it, as
// the office keeps it when it prints the saved rich text.
TEST_P(NotePrintHeadings, NoPageEndsWithAHeading)
{
    if (!PdftotextInstalled())
        SKIP_WITHOUT_TOOL("pdftotext (poppler-utils)");
    if (QStandardPaths::findExecutable(QStringLiteral("pdftohtml")).isEmpty())
        SKIP_WITHOUT_TOOL("pdftohtml (poppler-utils)");
    const NotePaper& c = GetParam();
    for (const char* sample : kSamples)
        for (bool results : {false, true}) {
            const std::string name =
                QFileInfo(QString::fromLatin1(sample)).completeBaseName().toStdString() +
                (results ? "-results" : "");
            SCOPED_TRACE(name);
            CTolvenhartView* view = Open(sample, results);
            ASSERT_TRUE(view);
            ASSERT_TRUE(ReportCommand::ReportToNote(view->document()));
            ASSERT_FALSE(notes.empty());
            const QString pdf = folder + u'/' + QString::fromStdString(name) + u'-' +
                                QString::fromLatin1(c.name) + QStringLiteral(".pdf");
            ASSERT_NO_FATAL_FAILURE(PrintNote(*notes.back(), pdf, c.paper));
            const std::vector<PdfWord> words = PdfWords(pdf);
            ASSERT_FALSE(words.empty());
            const int pages = std::max_element(words.begin(), words.end(),
                                               [](const PdfWord& a, const PdfWord& b) {
                                                   return a.page < b.page;
                                               })->page;
            ASSERT_GE(pages, 2) << "the report fits one page";
            const std::map<int, std::vector<double>> pictures =
                PdfImageTops(pdf, folder + u'/' + QString::fromStdString(name) + u'-' +
                                      QString::fromLatin1(c.name));
            // The text's own size: the height most lines have.
            std::map<int, int> heights;
            for (int page = 1; page <= pages; ++page)
                for (const PdfLine& line : PageLines(words, page))
                    ++heights[int(std::lround(line.height * 4))];
            const double text =
                std::max_element(heights.begin(), heights.end(), [](const auto& a, const auto& b) {
                    return a.second < b.second;
                })->first / 4.0;
            for (int page = 1; page < pages; ++page) {
                std::vector<PdfLine> lines = PageLines(words, page);
                // The page's number at its foot is no line of the text.
                if (!lines.empty() && lines.back().text.startsWith(QLatin1String("- ")))
                    lines.pop_back();
                if (lines.empty())
                    continue;
                const auto on = pictures.find(page);
                if (on != pictures.end() &&
                    std::any_of(on->second.begin(), on->second.end(),
                                [&](double top) { return top > lines.back().top; }))
                    continue; // the heading's picture follows it
                EXPECT_LE(lines.back().height, text * 1.1)
                    << "page " << page << " ends with the heading \""
                    << lines.back().text.toStdString() << "\"";
            }
        }
}

// A4 is 210 x 297 mm, Letter 8.5 x 11 in = 215.9 x 279.4 mm.
const NotePaper kNotePapers[] = {{"A4", {21000, 29700}}, {"Letter", {21590, 27940}}};

INSTANTIATE_TEST_SUITE_P(Reports, NotePrintHeadings, ::testing::ValuesIn(kNotePapers),
                         [](const auto& info) { return std::string(info.param.name); });

// A gabion wall without courses: nothing of the courses' table is left in the
// Note report, neither its heading nor a table.
TEST_F(ReportCommandTest, WallWithoutCoursesLeavesNoCourseTable)
{
    CTolvenhartView* view = Open("gabion.txt", false);
    ASSERT_TRUE(view);
    OGabionWall* wall = view->document().FindGabionWall(QStringLiteral("GW1"));
    ASSERT_TRUE(wall);
    wall->Gabions.clear();
    ASSERT_TRUE(ReportCommand::ReportToNote(view->document()));
    ASSERT_FALSE(notes.empty());
    const QTextDocument& text = notes.back()->GetDocument().text();
    EXPECT_FALSE(text.toPlainText().contains(QStringLiteral("Course")));
    EXPECT_EQ(LeftTag(text.toPlainText()), QString());
    EXPECT_TRUE(text.toPlainText().contains(QStringLiteral("Foundation soil:")));
    EXPECT_LE(LongestBlankRun(text), 2);
    // The wall's other tables (cover and excavation points) have no points here.
    int tables = 0;
    for (auto it = text.rootFrame()->begin(); !it.atEnd(); ++it)
        if (qobject_cast<QTextTable*>(it.currentFrame()))
            ++tables;
    EXPECT_EQ(tables, 2) << "the strata's point tables only";
}

// The Note report of a wall check whose resultant leaves its base (a user's readings: the 33
// courses, e = 2.48 m on their 2 m base, no effective width, the pressure as 1e9,
// Mr 1400 < Mo 3300) says on which side in place of the base's values, as the word
// processor's does (GeneralReportTest.AResultantOffTheBaseIsSaidInWords).
TEST_F(ReportCommandTest, NoteReportSaysWhereTheResultantLeavesTheBase)
{
    CTolvenhartView* view = Open("gabion.txt", true);
    ASSERT_TRUE(view);
    GiveResultantInFrontOfTheToe(view->search());
    ASSERT_TRUE(ReportCommand::ReportToNote(view->document()));
    ASSERT_FALSE(notes.empty());
    const QString text = notes.back()->GetDocument().text().toPlainText();
    ExpectResultantInFrontOfTheToe(text);
    EXPECT_FALSE(text.contains(QStringLiteral("1000000000")));
    EXPECT_EQ(LeftTag(text), QString());
}

// The same report written by LibreOffice: the words stand in place of the
// values, no unit after them, as the office searches and replaces the text.
TEST_F(ReportCommandTest, LibreOfficeReportSaysWhereTheResultantLeavesTheBase)
{
    LEASE_TEST_OFFICE(suite);
    CTolvenhartView* view = Open("gabion.txt", true);
    ASSERT_TRUE(view);
    GiveResultantInFrontOfTheToe(view->search());
    auto opened = suite->openText(TemplatePath("fodt"));
    ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
    {
        OWordStack engine(*opened.value(), view->document().m_nUnitSystem);
        view->document().WriteGeneralReport(engine);
        ASSERT_FALSE(engine.failed()) << engine.error()->message.toStdString();
    }
    const auto text = opened.value()->plainText();
    ASSERT_TRUE(Succeeded(text));
    ExpectResultantInFrontOfTheToe(text.value());
    EXPECT_EQ(LeftTag(text.value()), QString());
}

// The heading rows of the report's tables are kept when the Note is saved as
// rich text and opened again: every table of the gabion report begins with one
// heading row, the courses' among them.
TEST_F(ReportCommandTest, SavedNoteKeepsTheTablesHeadingRows)
{
    CTolvenhartView* view = Open("gabion.txt", false);
    ASSERT_TRUE(view);
    ASSERT_TRUE(ReportCommand::ReportToNote(view->document()));
    ASSERT_FALSE(notes.empty());
    const QString rtf = folder + QStringLiteral("/gabion-note.rtf");
    ASSERT_TRUE(notes.back()->GetDocument().OnSaveDocument(rtf).ok());
    std::unique_ptr<CNoteView> reopened(CNoteView::Create(rtf));
    ASSERT_TRUE(reopened);
    QStringList headings;
    const QTextDocument& text = reopened->GetDocument().text();
    for (auto it = text.rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) {
            EXPECT_EQ(table->format().headerRowCount(), 1);
            QTextCursor row = table->cellAt(0, 0).firstCursorPosition();
            row.setPosition(table->cellAt(0, 0).lastCursorPosition().position(),
                            QTextCursor::KeepAnchor);
            headings << row.selectedText().simplified();
        }
    EXPECT_EQ(headings.join(u'|').toStdString(),
              "x y x y x y x y|x y x y x y x y|Course Width Height Backing (m) Pu (kN/m\u00b2)");
}

// The load ratios of the reinforcement of two walls, found by fixed
// displacement: each wall's rows stand in a table of their own under the
// table's heading row, one paragraph a row and no empty one after the last;
// what follows the tables is outside them.
TEST_F(ReportCommandTest, NoteReportSetsEachWallsLoadRatiosInATable)
{
    CTolvenhartView* view = Open("slope.txt", true);
    ASSERT_TRUE(view);
    OSearch& s = view->search();
    s.Params.DisplacementMethod = SearchParameters::MethodFixedDisplacement;
    // Elevations 1.0 and 2.0 m (1e-4 m units), ratios 10 / 40 = 0.250 and 30 / 40 = 0.750.
    for (const char* wall : {"W1", "W2"})
        for (int layer = 1; layer <= 2; ++layer) {
            auto r = std::make_unique<ORinfoStrength>();
            r->WallName = QString::fromLatin1(wall);
            r->Elevation = layer * 10000;
            r->DesignStrength = 40.0f;
            r->MaxLoad = layer == 1 ? 10.0f : 30.0f;
            s.RinfoStrengths.push_back(std::move(r));
        }
    ASSERT_TRUE(ReportCommand::ReportToNote(view->document()));
    ASSERT_FALSE(notes.empty());
    const QTextDocument& text = notes.back()->GetDocument().text();
    EXPECT_EQ(LeftTag(text.toPlainText()), QString());
    QStringList rows;
    for (auto it = text.rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame());
            table && table->rows() == 2 && table->format().headerRowCount() == 1) {
            QTextCursor row = table->cellAt(0, 0).firstCursorPosition();
            row.setPosition(table->cellAt(1, 0).lastCursorPosition().position(),
                            QTextCursor::KeepAnchor);
            if (!row.selectedText().startsWith(QStringLiteral("Elevation")))
                continue;
            rows << row.selectedText().simplified();
            EXPECT_FALSE(table->cellAt(1, 0).lastCursorPosition().block().text().isEmpty())
                << "the rows end with an empty line";
        }
    EXPECT_EQ(rows.join(u'|').toStdString(), "Elevation (m) Load ratio 1.00 0.250 2.00 0.750|"
                                             "Elevation (m) Load ratio 1.00 0.250 2.00 0.750");
}

// A second report while the first Note is open is written into a new Note from
// the template, not into the emptied old one.
TEST_F(ReportCommandTest, SecondNoteReportStartsFromTheTemplateAgain)
{
    CTolvenhartView* view = Open("slope.txt", false);
    ASSERT_TRUE(view);
    ASSERT_TRUE(ReportCommand::ReportToNote(view->document()));
    ASSERT_TRUE(ReportCommand::ReportToNote(view->document()));
    ASSERT_EQ(notes.size(), 2u);
    const QString text = notes.back()->GetDocument().text().toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Soil Clay")));
    EXPECT_EQ(view->document().m_pNoteDoc, &notes.back()->GetDocument());
    EXPECT_EQ(view->document().m_bNoNote, 0);
}

// The word-processor report is the OpenDocument form of the template, filled,
// saved under the project's name with ".odt" and shown to the user.
TEST_F(ReportCommandTest, WordReportIsSavedBesideTheProject)
{
    CTolvenhartView* view = Open("block.txt", true);
    ASSERT_TRUE(view);
    office = std::make_unique<MemoryOffice>();
    const std::shared_ptr<QStringList> opened = office->opened;
    ASSERT_TRUE(ReportCommand::ReportToWord(view->document()));
    EXPECT_EQ(*opened, QStringList{TemplatePath("fodt")});
    const QString saved = folder + QStringLiteral("/block-results.odt");
    ASSERT_EQ(shown, QStringList{saved});
    const QString text = SavedText(saved);
    EXPECT_EQ(LeftTag(text), QString());
    EXPECT_TRUE(text.contains(QStringLiteral("Sliding safety factor:\t   1.500")));
    EXPECT_TRUE(notes.empty());
}

// After the special start-up word the general report is written in an office
// the user sees; the module reports, and every report of an ordinary start, in
// the usual unseen one. Where no office can be shown the report is written
// unseen all the same.
struct ShownOfficeCase
{
    const char* name;
    int hideExportCommand; // 0 after the special start-up word
    bool canShow;          // a shown office starts
    bool ostrel;           // the Ostrel wall report, else the general report
    QStringList started;   // the offices asked for, in order
};

void PrintTo(const ShownOfficeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShownOffice : public ReportCommandTest, public ::testing::WithParamInterface<ShownOfficeCase>
{
protected:
    ~ShownOffice() override { g_HideExportCommand = 1; }
};

TEST_P(ShownOffice, OnlyTheGeneralReportAfterTheSpecialWordIsWatched)
{
    const ShownOfficeCase& c = GetParam();
    CTolvenhartView* view = c.ostrel ? OpenOstrelCheck(true) : Open("slope.txt", false);
    ASSERT_TRUE(view);
    QStringList started;
    ReportCommand::Host host;
    host.startOffice = [&]() -> Result<std::unique_ptr<OfficeSuite>> {
        started << QStringLiteral("unseen");
        return std::unique_ptr<OfficeSuite>(std::make_unique<MemoryOffice>());
    };
    host.startShownOffice = [&]() -> Result<std::unique_ptr<OfficeSuite>> {
        started << QStringLiteral("shown");
        if (!c.canShow)
            return Error{Error::Failed, QStringLiteral("no display")};
        return std::unique_ptr<OfficeSuite>(std::make_unique<MemoryOffice>());
    };
    host.showFile = [this](const QString& path) { shown << path; };
    ReportCommand::SetHost(host);
    g_HideExportCommand = c.hideExportCommand;
    ReportCommand::OnReport(*view);
    EXPECT_EQ(started, c.started);
    EXPECT_EQ(shown.size(), 1) << "the saved report is shown either way";
    EXPECT_TRUE(notes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ShownOffice,
    ::testing::Values(ShownOfficeCase{"OrdinaryStart", 1, true, false, {"unseen"}},
                      ShownOfficeCase{"SpecialWord", 0, true, false, {"shown"}},
                      ShownOfficeCase{"SpecialWordWithoutADesktop", 0, false, false, {"shown", "unseen"}},
                      ShownOfficeCase{"OstrelReportAfterTheSpecialWord", 0, true, true, {"unseen"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every way the report cannot be written: a clear message and no file, no Note.
struct FailureCase
{
    const char* name;
    const char* templateFile; // relative to the output folder, "" for the shipped one
    const char* rtfContent;   // written to the template's rich-text form when not null
    const char* fodtContent;  // written to its word-processor form when not null
    bool officeRefuses;       // the office cannot open the word-processor form
    QStringList failing;      // word-processor calls that fail
    const char* told;         // words of the message
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReportFailure : public ReportCommandTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(ReportFailure, TellsAndWritesNothing)
{
    const FailureCase& c = GetParam();
    CTolvenhartView* view = Open("slope.txt", false);
    ASSERT_TRUE(view);
    const QString base = folder + u'/' + QString::fromLatin1(c.templateFile);
    if (c.rtfContent || c.fodtContent) {
        if (c.rtfContent) {
            QFile rtf(base + QStringLiteral(".rtf"));
            ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
            rtf.write(c.rtfContent);
        }
        if (c.fodtContent) {
            QFile fodt(base + QStringLiteral(".fodt"));
            ASSERT_TRUE(fodt.open(QIODevice::WriteOnly));
            fodt.write(c.fodtContent);
        }
    }
    g_ReportFile = base + QStringLiteral(".rtf");
    office = std::make_unique<MemoryOffice>();
    office->refuse = c.officeRefuses;
    office->failing = c.failing;
    EXPECT_FALSE(ReportCommand::ReportToWord(view->document()));
    EXPECT_TRUE(Told(QString::fromLatin1(c.told))) << c.told;
    EXPECT_TRUE(notes.empty());
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/slope.odt")));
    EXPECT_EQ(view->document().m_bNoNote, 1);
}

const FailureCase kFailures[] = {
    {"MissingTemplate", "missing", nullptr, nullptr, false, {}, "missing or damaged"},
    {"RichTemplateNotRichText",
     "garbage",
     "this is not rich text",
     nullptr,
     false,
     {},
     "missing or damaged"},
    {"RichTemplateWithoutSections",
     "plain",
     "{\\rtf1\\ansi Just a letter.\\par}",
     nullptr,
     false,
     {},
     "missing or damaged"},
    {"WordTemplateTheOfficeCannotOpen",
     "unopenable",
     "{\\rtf1 #SoilStart##SoilEnd#}",
     "<broken",
     true,
     {},
     "missing or damaged"},
    {"WordTemplateWithoutSections",
     "nosections",
     "{\\rtf1 #SoilStart##SoilEnd#}",
     "<office:document/>",
     false,
     {},
     "missing or damaged"},
    {"WordProcessorStopsHalfWay",
     "stops",
     "{\\rtf1 #SoilStart##SoilEnd#}",
     "#SoilStart# Soil #SoilTag##SoilEnd#",
     false,
     {QStringLiteral("paste")},
     "stopped"},
};

INSTANTIATE_TEST_SUITE_P(Reports, ReportFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// A report that cannot be saved asks once more; Cancel leaves no file.
TEST_F(ReportCommandTest, ReportThatCannotBeSavedIsOfferedOnceMore)
{
    CTolvenhartView* view = Open("gabion.txt", false);
    ASSERT_TRUE(view);
    office = std::make_unique<MemoryOffice>();
    office->failing = {QStringLiteral("save")};
    prompter.answer(Prompter::Cancel);
    EXPECT_FALSE(ReportCommand::ReportToWord(view->document()));
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_TRUE(prompter.calls()[0].text.contains(QStringLiteral("gabion.odt")))
        << prompter.calls()[0].text.toStdString();
    EXPECT_TRUE(shown.empty());
}

// The report never takes the project's own file.
TEST_F(ReportCommandTest, ReportNameIsNeverTheProjectFile)
{
    CTolvenhartDoc doc(services);
    doc.SetPathName(folder + QStringLiteral("/wall.grx"));
    EXPECT_EQ(ReportCommand::ReportPath(doc, QStringLiteral("odt")),
              folder + QStringLiteral("/wall.odt"));
    doc.SetPathName(folder + QStringLiteral("/wall.odt"));
    EXPECT_NE(ReportCommand::ReportPath(doc, QStringLiteral("odt")),
              folder + QStringLiteral("/wall.odt"));
    doc.SetPathName(folder + QStringLiteral("/v1.2/noext"));
    EXPECT_EQ(ReportCommand::ReportPath(doc, QStringLiteral("odt")),
              folder + QStringLiteral("/v1.2/noext.odt"));
}

// The Report command of an Ostrel check view writes the wall's report from the
// Ostrel template, saves it beside the project and shows it.
TEST_F(ReportCommandTest, OstrelViewWritesTheWallReport)
{
    ScriptedPrompter quiet;
    ASSERT_TRUE(ReadOstrelWordFile(
                    testfiles::dataPath(QStringLiteral("../../data/words/OstrelWords_English.txt")),
                    quiet)
                    .ok());
    CTolvenhartView* view = OpenOstrelCheck(true);
    ASSERT_TRUE(view);
    view->document().SetPathName(folder + QStringLiteral("/ostrel-check.grx"));
    office = std::make_unique<MemoryOffice>();
    const std::shared_ptr<QStringList> opened = office->opened;
    ReportCommand::OnReport(*view);
    EXPECT_EQ(*opened, QStringList{OstrelTemplatePath()});
    const QString saved = folder + QStringLiteral("/ostrel-check.odt");
    ASSERT_EQ(shown, QStringList{saved});
    const QString text = SavedText(saved);
    EXPECT_EQ(LeftTag(text), QString());
    EXPECT_TRUE(text.contains(QStringLiteral("Reference standard:\tEN 1997-1 Design Approach 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("Product 2: Ribbed strip 60 x 5")));
    EXPECT_EQ(text.count(QChar(QChar::ObjectReplacementCharacter)), 1) << "the drawing";
    EXPECT_TRUE(prompter.calls().empty());
}

// A check whose wall has left the project, a missing template, no word
// processor: a clear message and no report.
TEST_F(ReportCommandTest, OstrelReportThatCannotBeWrittenSaysWhy)
{
    CTolvenhartView* view = OpenOstrelCheck(true, QStringLiteral("Gone"));
    ASSERT_TRUE(view);
    office = std::make_unique<MemoryOffice>();
    ReportCommand::OnReport(*view);
    EXPECT_TRUE(Told(QStringLiteral("\"Gone\", which is not in the project")));
    view->search().OstrelWallName = QStringLiteral("ow1"); // names match ignoring case
    g_OstrelReportFile = folder + QStringLiteral("/no-such-template.fodt");
    ReportCommand::OnReport(*view);
    EXPECT_TRUE(Told(QStringLiteral("no-such-template")));
    g_OstrelReportFile = OstrelTemplatePath();
    office.reset();
    ReportCommand::OnReport(*view);
    EXPECT_TRUE(Told(QStringLiteral("word processor could not be started")));
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(notes.empty());
}

// LibreOffice writes the Ostrel report with the view's drawing and fills the
// cells of the four factor tables.
TEST_F(ReportCommandTest, LibreOfficeFillsTheOstrelFactorTables)
{
    if (!PdftotextInstalled())
        SKIP_WITHOUT_TOOL("pdftotext (poppler-utils)");
    ScriptedPrompter quiet;
    ASSERT_TRUE(ReadOstrelWordFile(
                    testfiles::dataPath(QStringLiteral("../../data/words/OstrelWords_English.txt")),
                    quiet)
                    .ok());
    LEASE_TEST_OFFICE(suite);
    CTolvenhartView* view = OpenOstrelCheck(true);
    ASSERT_TRUE(view);
    CTolvenhartDoc& doc = view->document();
    auto opened = suite->openText(OstrelTemplatePath());
    ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
    WordDocument& word = *opened.value();
    {
        OWordStack engine(word, doc.m_nUnitSystem);
        doc.WriteOstrelReport(engine, *doc.m_OstrelWalls[0], true, *view);
        ASSERT_FALSE(engine.failed()) << engine.error()->message.toStdString();
        EXPECT_EQ(engine.blockCount(), 0);
    }
    const auto text = word.plainText();
    ASSERT_TRUE(Succeeded(text));
    EXPECT_EQ(LeftTag(text.value()), QString()) << text.value().toStdString();
    const char* const cells[] = {
        "Sliding on the base\t1.000\t1.010\t1.020\t1.030\n",
        "Reinforcement rupture\t1.300\t1.310\t1.320\t1.330\n",
        "Pull-out and facing\t\t\t\t\n", // a heading row of the table, left as it is
        "Reinforcement pull-out\t1.400\t1.410\t1.420\t1.430\n",
        "Facing connection\t1.500\t1.510\t1.520\t1.530\n",
        "Partial factor\t1.350\t1.500\n",
        "Weight, unfavourable\t2.000\t2.010\t2.020\t2.030\t2.040\n",
        "Earth thrust\t2.100\t2.110\t2.120\t2.130\t2.140\n",
        "Weight in the resistance: min or max factor\t\t\t\t\t\n",
        "Weight, favourable\t2.500\t2.510\t2.520\t2.530\t2.540\n",
        "1 Static min\t1.100\n",
        "6-7 Seism. max\t1.500\n",
        "Product 1: Ribbed strip 40 x 5",
        "\t1 Static min\t100.00\t200.00\t300.00\t400.00\t500.00",
    };
    for (const char* cell : cells)
        EXPECT_TRUE(text.value().contains(QString::fromUtf8(cell)))
            << cell << "\n" << text.value().toStdString();
    const QString pdf = folder + QStringLiteral("/ostrel-report.pdf");
    ASSERT_TRUE(Succeeded(word.saveAs(pdf, QStringLiteral("pdf"))));
    opened.value().reset();
    suite.reset();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("Section data"))) << "the drawing of the view";
}

// The eccentricity on the base as LibreOffice writes it into the Ostrel report:
// the view's search keeps e and its limit after Execute (here 1.2 or 0.8 against
// 1.0 allowed); an e beyond its limit is followed by "(fails)", one within it
// by nothing.
struct EccentricityCase
{
    const char* name;
    float e;
    const char* line;
    bool fails;
};

void PrintTo(const EccentricityCase& c, std::ostream* os)
{
    *os << c.name;
}

class OstrelEccentricityReport : public ReportCommandTest,
                                 public ::testing::WithParamInterface<EccentricityCase>
{
};

TEST_P(OstrelEccentricityReport, LibreOfficeShowsWhetherItFails)
{
    const EccentricityCase& c = GetParam();
    ScriptedPrompter quiet;
    ASSERT_TRUE(
        ReadOstrelWordFile(
            testfiles::dataPath(QStringLiteral("../../data/words/OstrelWords_English.txt")), quiet)
            .ok());
    LEASE_TEST_OFFICE(suite);
    CTolvenhartView* view = OpenOstrelCheck(true);
    ASSERT_TRUE(view);
    view->search().Eccentricity = c.e;
    view->search().LeverArm = 1.0f;
    CTolvenhartDoc& doc = view->document();
    auto opened = suite->openText(OstrelTemplatePath());
    ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
    WordDocument& word = *opened.value();
    {
        OWordStack engine(word, doc.m_nUnitSystem);
        doc.WriteOstrelReport(engine, *doc.m_OstrelWalls[0], true, *view);
        ASSERT_FALSE(engine.failed()) << engine.error()->message.toStdString();
    }
    const auto text = word.plainText();
    ASSERT_TRUE(Succeeded(text));
    EXPECT_EQ(LeftTag(text.value()), QString()) << text.value().toStdString();
    EXPECT_TRUE(text.value().contains(QString::fromUtf8(c.line))) << c.line << "\n"
                                                                  << text.value().toStdString();
    EXPECT_TRUE(text.value().contains(QStringLiteral("Allowed eccentricity:\t1.000 m")));
    // The sample's factors are all above 1: only the eccentricity can fail.
    EXPECT_EQ(text.value().contains(QStringLiteral("(fails)")), c.fails)
        << text.value().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Reports, OstrelEccentricityReport,
    ::testing::Values(EccentricityCase{"Beyond", 1.2f, "Eccentricity e:\t1.200 m (fails)", true},
                      EccentricityCase{"Within", 0.8f, "Eccentricity e:\t0.800 m", false}),
    [](const auto& info) { return std::string(info.param.name); });

// LibreOffice writes the reports of a sample, with and without results and with
// the section's drawing, and the test program's office converts them to PDF; a case a sample,
// so that the samples run side by side.
class LibreOfficeReport : public ReportCommandTest,
                          public ::testing::WithParamInterface<const char*>
{
};

TEST_P(LibreOfficeReport, OpensAndConvertsToPdf)
{
    if (!PdftotextInstalled())
        SKIP_WITHOUT_TOOL("pdftotext (poppler-utils)");
    LEASE_TEST_OFFICE(suite);
    QStringList reports;
    const char* sample = GetParam();
    for (bool results : {false, true}) {
        SCOPED_TRACE(std::string(sample) + (results ? " with results" : " without results"));
        CTolvenhartView* view = Open(sample, results);
        ASSERT_TRUE(view);
        auto opened = suite->openText(TemplatePath("fodt"));
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        WordDocument& word = *opened.value();
        {
            OWordStack engine(word, view->document().m_nUnitSystem);
            view->document().WriteGeneralReport(engine);
            ASSERT_FALSE(engine.failed()) << engine.error()->message.toStdString();
        }
        // Laid out in pages as the Report command lays it out.
        ASSERT_TRUE(Succeeded(word.keepSectionsTogether()));
        const auto text = word.plainText();
        ASSERT_TRUE(Succeeded(text));
        EXPECT_EQ(LeftTag(text.value()), QString());
        const QString path = ReportCommand::ReportPath(view->document(), QStringLiteral("odt"));
        ASSERT_TRUE(Succeeded(word.saveAs(path, QStringLiteral("odt"))));
        reports << path;
    }
    suite.reset();

    const QString pdfs = folder + QStringLiteral("/pdf");
    ASSERT_NO_FATAL_FAILURE(ConvertToPdf(pdfs, reports));
    for (const QString& report : reports) {
        QFile pdf(pdfs + u'/' + QFileInfo(report).completeBaseName() + QStringLiteral(".pdf"));
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << pdf.fileName().toStdString();
        EXPECT_TRUE(pdf.read(5) == "%PDF-") << pdf.fileName().toStdString();
        EXPECT_TRUE(PdfText(pdf.fileName()).contains(QStringLiteral("Section data")))
            << "the drawing: " << pdf.fileName().toStdString();
        // No blank page between two pages of text (poppler reads every page).
        QStringList pages = PdfPageTexts(pdf.fileName());
        while (!pages.isEmpty() && pages.back().trimmed().isEmpty())
            pages.removeLast();
        for (qsizetype i = 0; i < pages.size(); ++i)
            EXPECT_FALSE(pages[i].trimmed().isEmpty())
                << "page " << i + 1 << " of " << pdf.fileName().toStdString() << " is blank";
        // Every page after the first begins with a heading: no line or row of a
        // section stands apart from its section at the top of a page.
        const QStringList headings = OdfHeadings(report);
        ASSERT_FALSE(headings.isEmpty()) << report.toStdString();
        for (qsizetype i = 1; i < pages.size(); ++i) {
            const QString top = pages[i].trimmed().section(u'\n', 0, 0).trimmed();
            const bool heading = std::any_of(headings.begin(), headings.end(),
                                             [&](const QString& h) { return top.startsWith(h); });
            EXPECT_TRUE(heading) << "page " << i + 1 << " of " << pdf.fileName().toStdString()
                                 << " begins with \"" << top.toStdString() << "\"";
        }
        if (QLatin1String(sample) == QLatin1String("slope.txt"))
            for (const PointRow& row : kSlopePointRows)
                ExpectPointsUnderTheirHeadings(pdf.fileName(), row);
    }
}

// The general report as the Report command writes it in LibreOffice: its table
// of contents lists the headings of the sections just filled in (the slope
// sample's soils and strata), and the saved file recommends opening it read-only.
TEST_F(ReportCommandTest, LibreOfficeReportHasItsContentsAndOpensReadOnly)
{
    if (!OfficeInstalled())
        SKIP_WITHOUT_OFFICE("");
    HostLibreOffice(shown);
    CTolvenhartView* view = Open("slope.txt", false);
    ASSERT_TRUE(view);
    ASSERT_TRUE(ReportCommand::ReportToWord(view->document()));
    ASSERT_EQ(shown.size(), 1);
    const QString report = shown.front();
    ASSERT_TRUE(report.endsWith(QStringLiteral(".odt"))) << report.toStdString();

    const QString content = OdfPart(report, QStringLiteral("content.xml"));
    const qsizetype from = content.indexOf(QStringLiteral("<text:index-body>"));
    const qsizetype to = content.indexOf(QStringLiteral("</text:index-body>"));
    ASSERT_TRUE(from >= 0 && to > from) << "no table of contents in " << report.toStdString();
    const QString contents = content.mid(from, to - from);
    for (const char* heading : {"Design standard", "Soils", "Soil Clay", "Soil Sand", "Strata", "Stratum Top"})
        EXPECT_TRUE(contents.contains(QLatin1String(heading))) << heading;
    EXPECT_FALSE(contents.contains(QStringLiteral("#SoilTag#")));

    // The lines of a section keep with the line after them.
    EXPECT_TRUE(content.contains(QStringLiteral("fo:keep-with-next=\"always\"")))
        << "the sections are not kept together";

    const QString settings = OdfPart(report, QStringLiteral("settings.xml"));
    EXPECT_TRUE(settings.contains(
        QStringLiteral("<config:config-item config:name=\"LoadReadonly\" config:type=\"boolean\">true<")))
        << "the saved report does not recommend read-only opening";
}

// On a new machine LibreOffice may abort at its first start (signal 6). A
// stand-in of its start program (tests/data/office) aborts once: the Report
// command still writes the report, in an office started once more, and the
// user is told nothing but where the report is.
TEST_F(ReportCommandTest, LibreOfficeThatAbortsAtItsFirstStartStillWritesTheReport)
{
    if (!OfficeInstalled())
        SKIP_WITHOUT_OFFICE("");
    const QString log = folder + QStringLiteral("/starts.log");
    ::setenv("STAND_IN_LOG", QFile::encodeName(log).constData(), 1);
    ::setenv("STAND_IN_OFFICE",
             QFile::encodeName(LibreOfficeSuite::programDir() + QStringLiteral("/soffice")).constData(), 1);
    ReportCommand::Host host;
    host.startOffice = []() -> Result<std::unique_ptr<OfficeSuite>> {
        auto started = LibreOfficeSuite::start(testfiles::dataPath(QStringLiteral("office/soffice-aborts-once.sh")),
                                               LibreOfficeSuite::Visibility::Unseen, OfficeProgram::kStartLimit);
        if (!started.ok())
            return started.error();
        return std::unique_ptr<OfficeSuite>(std::move(started).value());
    };
    host.showFile = [this](const QString& path) { shown << path; };
    ReportCommand::SetHost(host);
    CTolvenhartView* view = Open("slope.txt", false);
    ASSERT_TRUE(view);
    const bool written = ReportCommand::ReportToWord(view->document());
    ::unsetenv("STAND_IN_LOG");
    ::unsetenv("STAND_IN_OFFICE");
    EXPECT_TRUE(written) << (prompter.calls().empty() ? std::string()
                                                      : prompter.calls().back().text.toStdString());
    EXPECT_EQ(shown, QStringList{folder + QStringLiteral("/slope.odt")});
    EXPECT_TRUE(prompter.calls().empty()) << prompter.calls().front().text.toStdString();
    const QStringList starts =
        QString::fromLocal8Bit(testfiles::readAll(log)).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(starts.size(), 2) << starts.join(u'|').toStdString();
    EXPECT_TRUE(starts[0].startsWith(QStringLiteral("aborted "))) << starts[0].toStdString();
    EXPECT_TRUE(starts[1].startsWith(QStringLiteral("started "))) << starts[1].toStdString();
    EXPECT_TRUE(OdfPart(folder + QStringLiteral("/slope.odt"), QStringLiteral("content.xml"))
                    .contains(QStringLiteral("Soil Clay")));
}

INSTANTIATE_TEST_SUITE_P(Samples, LibreOfficeReport, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             const std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

// The Report command of an AASHTO view writes the AASHTO report from its own
// template, with the view's drawing, saved beside the project and shown.
TEST_F(ReportCommandTest, AashtoViewReportsItsWall)
{
    CTolvenhartView* view = OpenAashto("foundation", true);
    ASSERT_TRUE(view);
    office = std::make_unique<MemoryOffice>();
    const std::shared_ptr<QStringList> opened = office->opened;
    ReportCommand::OnReport(*view);
    EXPECT_EQ(*opened, QStringList{AashtoTemplatePath()});
    const QString saved = folder + QStringLiteral("/block.odt");
    ASSERT_EQ(shown, QStringList{saved});
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_EQ(LeftTag(text), QString());
    EXPECT_TRUE(text.contains(QStringLiteral("Wall B1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Facing unit width:\t1.200 m"))) << "the block width";
    EXPECT_TRUE(text.contains(QStringLiteral("Sliding safety factor\t2.000\t")));
    EXPECT_EQ(text.count(QChar(QChar::ObjectReplacementCharacter)), 1) << "the drawing";
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(view->search().AashtoWall.get(), view->document().FindBlockWall(QStringLiteral("B1")));
}

// Every way the AASHTO report is not written: a clear message, no file.
TEST_F(ReportCommandTest, AashtoReportThatCannotBeWrittenSaysWhy)
{
    const struct
    {
        const char* name;
        const char* foundation;
        bool office;
        const char* templateFile; // "" for the shipped one
        const char* told;
    } cases[] = {
        {"FoundationSoilDeleted", "Rock", true, "", "Foundation soil not found!"},
        {"NoWordProcessor", "Foundation", false, "", "could not be started"},
        {"MissingTemplate", "Foundation", true, "/nowhere/Aashto.rtf", "missing or damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        shown.clear();
        CTolvenhartView* view = OpenAashto(c.foundation, true);
        ASSERT_TRUE(view);
        if (*c.templateFile)
            g_AashtoReportFile = QString::fromLatin1(c.templateFile);
        if (c.office)
            office = std::make_unique<MemoryOffice>();
        ReportCommand::OnReport(*view);
        EXPECT_TRUE(Told(QString::fromLatin1(c.told))) << c.told;
        EXPECT_TRUE(shown.empty());
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/block.odt")));
        office.reset();
    }
}

// LibreOffice writes the AASHTO report with the view's drawing: the saved file
// opens again with every tag filled.
TEST_F(ReportCommandTest, LibreOfficeWritesTheAashtoReport)
{
    LEASE_TEST_OFFICE(probe);
    CTolvenhartView* view = OpenAashto("Foundation", true);
    ASSERT_TRUE(view);
    ReportCommand::Host host;
    host.startOffice = [&probe]() -> Result<std::unique_ptr<OfficeSuite>> {
        return std::move(probe);
    };
    host.showFile = [this](const QString& path) { shown << path; };
    ReportCommand::SetHost(host);
    ReportCommand::OnReport(*view);
    const QString saved = folder + QStringLiteral("/block.odt");
    ASSERT_EQ(shown, QStringList{saved});

    LEASE_TEST_OFFICE(again);
    auto opened = again->openText(saved);
    ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
    const auto text = opened.value()->plainText();
    ASSERT_TRUE(Succeeded(text));
    EXPECT_EQ(LeftTag(text.value()), QString());
    EXPECT_TRUE(text.value().contains(QStringLiteral("Wall B1")));
    EXPECT_TRUE(text.value().contains(QStringLiteral("Bearing safety factor\t3.000")))
        << text.value().toStdString();
    opened = Error{};
    again->quit();
    // The drawing is stored in the file (the names of a zip's entries are plain).
    EXPECT_TRUE(testfiles::readAll(saved).contains("Pictures/")) << "the drawing";
}

} // namespace

// The word-processor reports as the user gets them from the Report command:
// written and saved by LibreOffice, converted to PDF by LibreOffice, and read
// page by page with poppler, on A4 and on Letter. On either paper a heading
// never stands last on a page, no page but the last is left mostly empty, no
// page is blank, and the table of contents gives the page each heading stands
// on in that paper's PDF. On A5 the section's drawing and the tables fit the
// text width.

#include "ReportSamples.h"
#include "ReportViewFixture.h"
#include "model/OAashto.h"
#include "model/OBlock.h"
#include "model/OGabion.h"
#include "model/OGabionWall.h"
#include "model/OOstrel.h"
#include "model/ORinfo.h"
#include "platform/office/LibreOfficeSuite.h"
#include "reports/ReportCommand.h"
#include "standards/WordFiles.h"
#include "tests/support/NeededTool.h"
#include "tests/support/TestCatalogue.h"
#include "tests/support/ToolRun.h"
#include "view/CTolvenhartView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRectF>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>

namespace {

using namespace reporttests;

// A line of a PDF page as poppler reads it: its words and where it stands.
struct LaidLine
{
    QString text;    // the words, one space between them
    double yMax = 0; // bottom of the line, points from the top of the page
};

struct LaidPage
{
    std::vector<LaidLine> lines; // top to bottom
    double height = 0;           // of the page, points
    int words = 0;
};

// The pages of a PDF, their words gathered into lines, as poppler's pdftotext
// reads them; empty when it cannot.
std::vector<LaidPage> ReadPdfLines(const QString& pdf)
{
    const ToolRun run =
        RunProgram(Tool("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (run.code != 0)
        return {};
    static const QRegularExpression item(QStringLiteral(
        "<page width=\"[\\d.]+\" height=\"([\\d.]+)\">|<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" "
        "xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<LaidPage> pages;
    struct Word
    {
        double x, y;
        QString text;
    };
    std::vector<std::vector<Word>> words;
    for (auto it = item.globalMatch(QString::fromUtf8(run.output)); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            pages.emplace_back();
            pages.back().height = m.captured(1).toDouble();
            words.emplace_back();
        } else if (!words.empty()) {
            QString text = m.captured(4);
            text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            words.back().push_back({m.captured(2).toDouble(), m.captured(3).toDouble(), text});
        }
    }
    for (size_t p = 0; p < pages.size(); ++p) {
        std::vector<Word>& list = words[p];
        pages[p].words = int(list.size());
        std::stable_sort(list.begin(), list.end(), [](const Word& a, const Word& b) {
            return std::abs(a.y - b.y) < 1.0 ? a.x < b.x : a.y < b.y;
        });
        for (const Word& w : list) {
            auto& lines = pages[p].lines;
            if (lines.empty() || std::abs(lines.back().yMax - w.y) >= 1.0)
                lines.push_back({w.text, w.y});
            else
                lines.back().text += u' ' + w.text;
        }
    }
    return pages;
}

// True when the text of a page fills less than a third of the height between
// its margins, which are the office's, 2 cm (2 / 2.54 * 72 points), in the
// templates and the texts of the tests.
bool MostlyEmpty(const LaidPage& page)
{
    const double margin = 2.0 / 2.54 * 72.0;
    if (page.lines.empty())
        return true;
    return (page.lines.back().yMax - margin) / (page.height - 2.0 * margin) <= 1.0 / 3.0;
}

// A word of a PDF as poppler reads it: its page and box, points from the top
// left of the page.
struct LaidWord
{
    int page = 0;
    QRectF box;
    QString text;
};

std::vector<LaidWord> ReadPdfWords(const QString& pdf)
{
    const ToolRun run =
        RunProgram(Tool("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression item(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<LaidWord> words;
    int page = 0;
    for (auto it = item.globalMatch(QString::fromUtf8(run.output)); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1).isEmpty()) {
            ++page;
            continue;
        }
        const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.push_back({page, QRectF(from, to), m.captured(5)});
    }
    return words;
}

// The headings of a saved OpenDocument text, as unzip reads its content: its
// headings, and its paragraphs in a style of an outline level (one of the
// styles' own, or an automatic style of the content derived from one); those
// of levels 1 to `levels`.
QStringList SavedHeadings(const QString& odt, int levels = 9)
{
    const ToolRun unzip =
        RunProgram(Tool("unzip"), {QStringLiteral("-p"), odt, QStringLiteral("content.xml")});
    const ToolRun styles =
        RunProgram(Tool("unzip"), {QStringLiteral("-p"), odt, QStringLiteral("styles.xml")});
    const QString content = QString::fromUtf8(unzip.output);
    static const QRegularExpression outlined(QStringLiteral(
        "<style:style style:name=\"([^\"]+)\"[^>]*style:default-outline-level=\"([1-9])"));
    static const QRegularExpression derived(
        QStringLiteral("<style:style style:name=\"([^\"]+)\" style:family=\"paragraph\" "
                       "style:parent-style-name=\"([^\"]+)\""));
    QStringList headingStyles;
    for (auto it = outlined.globalMatch(QString::fromUtf8(styles.output)); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(2).toInt() <= levels)
            headingStyles << m.captured(1);
    }
    for (auto it = derived.globalMatch(content); it.hasNext();) {
        const auto m = it.next();
        if (headingStyles.contains(m.captured(2)))
            headingStyles << m.captured(1);
    }
    static const QRegularExpression heading(
        QStringLiteral("<text:h([^>]*)>(.*?)</text:h>|"
                       "<text:p text:style-name=\"([^\"]+)\"[^>]*(?<!/)>(.*?)</text:p>"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QStringList headings;
    for (auto it = heading.globalMatch(content); it.hasNext();) {
        const auto m = it.next();
        static const QRegularExpression level(QStringLiteral("text:outline-level=\"(\\d+)\""));
        const bool h = m.capturedStart(2) >= 0;
        const auto stated = level.match(m.captured(1));
        if (h ? (stated.hasMatch() ? stated.captured(1).toInt() : 1) > levels
              : !headingStyles.contains(m.captured(3)))
            continue;
        QString text = h ? m.captured(2) : m.captured(4);
        text.remove(tag);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        text = text.simplified();
        if (!text.isEmpty())
            headings << text;
    }
    return headings;
}

// The lines of the rows of a table of a saved OpenDocument text, from the
// XML of its rows, each line's XML: a row of one cell holds a line in each of
// its paragraphs; a row of several cells is a line, its cells behind tabs
// ("<text:tab/>", as in a paragraph).
QStringList RowLines(const QString& rows)
{
    static const QRegularExpression row(
        QStringLiteral("<table:table-row\\b[^>]*>(.*?)</table:table-row>"));
    static const QRegularExpression cell(
        QStringLiteral("<table:table-cell\\b[^>]*?(?:/>|>(.*?)</table:table-cell>)"));
    static const QRegularExpression paragraph(
        QStringLiteral("<text:p\\b[^>]*?(?:/>|>(.*?)</text:p>)"));
    QStringList lines;
    for (auto r = row.globalMatch(rows); r.hasNext();) {
        QStringList cells;
        for (auto c = cell.globalMatch(r.next().captured(1)); c.hasNext();)
            cells << c.next().captured(1);
        if (cells.size() == 1)
            for (auto p = paragraph.globalMatch(cells.front()); p.hasNext();)
                lines << p.next().captured(1);
        else
            lines << cells.join(QStringLiteral("<text:tab/>"));
    }
    return lines;
}

// The words of a line's XML, one space between them.
QString WordsOf(QString xml)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    xml.replace(tag, QStringLiteral(" "));
    xml.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return xml.simplified();
}

// The tables of a saved OpenDocument text written as lines of cells behind
// tabs: each row (a line with a figure in it) and the line of column headings
// (one without) that opens its table. Empty lines stay inside a table; any
// other line ends it.
std::map<QString, QString> SavedRows(const QString& odt)
{
    const ToolRun unzip =
        RunProgram(Tool("unzip"), {QStringLiteral("-p"), odt, QStringLiteral("content.xml")});
    static const QRegularExpression item(
        QStringLiteral("<table:table [^>]*>(.*?)</table:table>|"
                       "<text:([ph])\\b[^>]*?(?<!/)>(.*?)</text:\\2>|<text:[ph]\\b[^>]*/>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression figure(QStringLiteral("[0-9]"));
    std::map<QString, QString> rows;
    QString headings;
    const auto take = [&](QString text) {
        // Where a page begins inside the paragraph the office marks the place.
        text.remove(QStringLiteral("<text:soft-page-break/>"));
        // A line of cells begins with a tab or has a column after each of three
        // tabs at least (the courses of a gabion wall).
        const bool cells = text.startsWith(QStringLiteral("<text:tab/>")) ||
                           text.count(QStringLiteral("<text:tab/>")) >= 3;
        text = WordsOf(text);
        if (text.isEmpty())
            return;
        if (!cells)
            headings.clear();
        else if (!text.contains(figure))
            headings = text;
        else if (!headings.isEmpty())
            rows.emplace(text, headings);
    };
    for (auto it = item.globalMatch(QString::fromUtf8(unzip.output)); it.hasNext();) {
        const auto m = it.next();
        if (m.capturedStart(1) < 0) {
            take(m.captured(3));
            continue;
        }
        headings.clear();
        for (const QString& line : RowLines(m.captured(1)))
            take(line);
    }
    return rows;
}

// The tables of a saved OpenDocument text whose cells hold words, not lines of
// cells behind tabs: the first cell of each row but the first, and the first
// two cells of the first row, the row of column headings; the first cells
// name their rows in words (a table of numbered rows is not one of them). A page shows a row's
// cells side by side on one line, which begins with its first cell.
struct GridTable
{
    QString heading;  // the first two cells of the heading row
    QStringList rows; // the first cell of each other row
};

std::vector<GridTable> SavedGrids(const QString& odt)
{
    const ToolRun unzip =
        RunProgram(Tool("unzip"), {QStringLiteral("-p"), odt, QStringLiteral("content.xml")});
    static const QRegularExpression table(QStringLiteral("<table:table [^>]*>(.*?)</table:table>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression row(
        QStringLiteral("<table:table-row[^>]*>(.*?)</table:table-row>"));
    static const QRegularExpression cell(
        QStringLiteral("<table:table-cell[^>]*?(?:/>|>(.*?)</table:table-cell>)"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    std::vector<GridTable> grids;
    for (auto t = table.globalMatch(QString::fromUtf8(unzip.output)); t.hasNext();) {
        const QString body = t.next().captured(1);
        if (body.contains(QStringLiteral("<text:tab/>")))
            continue;
        GridTable grid;
        for (auto r = row.globalMatch(body); r.hasNext();) {
            QStringList cells;
            for (auto c = cell.globalMatch(r.next().captured(1)); c.hasNext();) {
                QString text = c.next().captured(1);
                text.replace(tag, QStringLiteral(" "));
                text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
                cells << text.simplified();
            }
            static const QRegularExpression letter(QStringLiteral("[A-Za-z]"));
            const bool named = cells.size() >= 2 && cells.front().contains(letter);
            if (grid.heading.isEmpty() && !named)
                break; // the heading row names no rows: no table of this kind
            if (grid.heading.isEmpty())
                grid.heading = cells[0] + u' ' + cells[1];
            else if (named)
                grid.rows << cells.front();
        }
        if (!grid.rows.isEmpty())
            grids.push_back(grid);
    }
    return grids;
}

// The heading of the table whose row `line` is, the first found; empty for a
// line of no table. A line of a grid row begins with its first cell and a
// value, or is that cell alone.
QString TableOf(const QString& line, const std::map<QString, QString>& rows,
                const std::vector<GridTable>& grids)
{
    const auto found = rows.find(line);
    if (found != rows.end())
        return found->second;
    static const QRegularExpression value(QStringLiteral("^ [-0-9]"));
    for (const GridTable& grid : grids)
        for (const QString& first : grid.rows)
            if (line == first ||
                (line.startsWith(first) && value.match(line.mid(first.size())).hasMatch()))
                return grid.heading;
    return {};
}

// The words of the tables of a saved OpenDocument text, as unzip reads its
// content, that stand nowhere else in it.
QSet<QString> SavedTableWords(const QString& odt)
{
    const ToolRun unzip =
        RunProgram(Tool("unzip"), {QStringLiteral("-p"), odt, QStringLiteral("content.xml")});
    static const QRegularExpression table(QStringLiteral("<table:table [^>]*>.*?</table:table>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression body(QStringLiteral("<office:body>.*</office:body>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QString text = body.match(QString::fromUtf8(unzip.output)).captured(0);
    QSet<QString> inTables;
    for (auto t = table.globalMatch(text); t.hasNext();)
        for (const QString& word : WordsOf(t.next().captured(0)).split(u' '))
            inTables.insert(word);
    for (const QString& word : WordsOf(QString(text).remove(table)).split(u' '))
        inTables.remove(word);
    inTables.remove(QString());
    return inTables;
}

// The tables of a saved OpenDocument text that have a heading row, as unzip
// reads its content: the lines of the heading row, then those of the rows
// under it (each paragraph of a cell a line, an empty one too).
struct HeadedTable
{
    QStringList headings;
    QStringList lines;
};

std::vector<HeadedTable> SavedHeadedTables(const QString& odt)
{
    const ToolRun unzip =
        RunProgram(Tool("unzip"), {QStringLiteral("-p"), odt, QStringLiteral("content.xml")});
    static const QRegularExpression table(QStringLiteral("<table:table [^>]*>(.*?)</table:table>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const auto lines = [&](const QString& xml) {
        QStringList found;
        for (const QString& line : RowLines(xml))
            found << WordsOf(line);
        return found;
    };
    const QString head = QStringLiteral("</table:table-header-rows>");
    std::vector<HeadedTable> tables;
    for (auto t = table.globalMatch(QString::fromUtf8(unzip.output)); t.hasNext();) {
        const QString body = t.next().captured(1);
        const qsizetype rows = body.indexOf(head);
        if (rows >= 0)
            tables.push_back({lines(body.left(rows)), lines(body.mid(rows + head.size()))});
    }
    return tables;
}

// The lines of the rows under the heading row that begins with `heading`, in
// the first table of a saved OpenDocument text that has such a heading row;
// empty when there is none.
QStringList SavedTableLines(const QString& odt, const QString& heading)
{
    for (const HeadedTable& table : SavedHeadedTables(odt))
        if (!table.headings.isEmpty() && table.headings.front().startsWith(heading))
            return table.lines;
    return {};
}

// The empty paragraphs that stand right before each of the given headings in
// the body of a saved OpenDocument text, as unzip and an XML reader read its
// content: the heading and their count. A paragraph that holds a picture is
// not empty; one that begins a page (its style breaks before it) ends a run.
std::vector<std::pair<QString, int>> BlanksBefore(const QString& odt, const QStringList& headings)
{
    const ToolRun unzip =
        RunProgram(Tool("unzip"), {QStringLiteral("-p"), odt, QStringLiteral("content.xml")});
    static const QRegularExpression breaking(QStringLiteral(
        "<style:style "
        "style:name=\"([^\"]+)\"[^>]*><style:paragraph-properties[^>]*fo:break-before=\"page\""));
    QStringList breaks;
    for (auto it = breaking.globalMatch(QString::fromUtf8(unzip.output)); it.hasNext();)
        breaks << it.next().captured(1);
    QXmlStreamReader xml(unzip.output);
    std::vector<std::pair<QString, int>> found;
    bool pageStart = false; // the body paragraph being read begins a page
    int depth = 0;      // of elements inside office:text; its own children at 1
    int inText = 0;     // office:text open
    int blanks = 0;     // empty paragraphs in a row up to here
    QString text;       // of the body paragraph being read
    bool holds = false; // it holds a picture or another object
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.qualifiedName() == QLatin1String("office:text")) {
                inText = 1;
                depth = 0;
                continue;
            }
            if (!inText)
                continue;
            ++depth;
            if (depth == 1) {
                text.clear();
                holds = false;
                pageStart = breaks.contains(
                    xml.attributes().value(QStringLiteral("text:style-name")).toString());
            } else if (xml.qualifiedName() == QLatin1String("draw:frame")) {
                holds = true;
            }
        } else if (token == QXmlStreamReader::Characters && inText && depth >= 1) {
            text += xml.text();
        } else if (token == QXmlStreamReader::EndElement && inText) {
            if (xml.qualifiedName() == QLatin1String("office:text")) {
                inText = 0;
                continue;
            }
            if (--depth != 0)
                continue;
            const bool paragraph = xml.qualifiedName() == QLatin1String("text:p") ||
                                   xml.qualifiedName() == QLatin1String("text:h");
            const QString words = text.simplified();
            if (pageStart) {
                blanks = 0;
                if (words.isEmpty())
                    continue;
            }
            if (paragraph && words.isEmpty() && !holds) {
                ++blanks;
                continue;
            }
            // A numbered heading stands in a list of its own.
            if ((paragraph || xml.qualifiedName() == QLatin1String("text:list")) &&
                headings.contains(words))
                found.emplace_back(words, blanks);
            blanks = 0;
        }
    }
    return found;
}

// A saved text printed by LibreOffice on its own paper, A4, and on Letter,
// read by poppler: for Letter a flat copy of it, its page style's size set to
// Letter's, is converted. With `a5`, a copy on A5 (148 x 210 mm) is printed in
// the same run, its PDF's path given there. The files go in `folder`; empty
// where the office could not.
std::map<QString, std::vector<LaidPage>>
PrintedOnA4AndLetter(const QString& report, const QString& folder, QString* a5 = nullptr)
{
    const QString flats = folder + QStringLiteral("/flat");
    const QString pdfs = folder + QStringLiteral("/pdf");
    const QString base = QFileInfo(report).completeBaseName();
    const Result<void> flat = ConvertWithTestOffice({report}, flats, QStringLiteral("fodt"));
    EXPECT_TRUE(flat.ok()) << flat.error().message.toStdString();
    QFile in(flats + u'/' + base + QStringLiteral(".fodt"));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(in.readAll());
    static const QRegularExpression layout(QStringLiteral("<style:page-layout-properties [^>]*>"));
    static const QRegularExpression width(QStringLiteral("fo:page-width=\"[^\"]*\""));
    static const QRegularExpression height(QStringLiteral("fo:page-height=\"[^\"]*\""));
    // The copy on a paper of `pageWidth` x `pageHeight`, named after `paper`.
    const auto sizedCopy = [&](const char* paper, const char* pageWidth, const char* pageHeight) {
        QString sized;
        qsizetype from = 0;
        for (auto it = layout.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            QString props = m.captured(0);
            props.replace(width, QStringLiteral("fo:page-width=\"%1\"").arg(pageWidth));
            props.replace(height, QStringLiteral("fo:page-height=\"%1\"").arg(pageHeight));
            sized += text.mid(from, m.capturedStart() - from) + props;
            from = m.capturedEnd();
        }
        sized += text.mid(from);
        // The flat copy holds each metafile picture with a bitmap stand-in
        // after it, and the office, reading the copy back, would print the
        // stand-in, whose words poppler cannot read: the copy keeps the
        // metafile alone, as the report does.
        static const QRegularExpression standIn(
            QStringLiteral("(</draw:image>)\\s*<draw:image draw:mime-type=\"image/png\">.*?"
                           "</draw:image>"),
            QRegularExpression::DotMatchesEverythingOption);
        sized.replace(standIn, QStringLiteral("\\1"));
        const QString path =
            flats + u'/' + base + u'-' + QLatin1String(paper) + QStringLiteral(".fodt");
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(sized.toUtf8()) > 0)
            << path.toStdString();
        return path;
    };
    QStringList copies{report, sizedCopy("Letter", "8.5in", "11in")};
    if (a5) {
        copies << sizedCopy("A5", "14.8cm", "21cm");
        *a5 = pdfs + u'/' + base + QStringLiteral("-A5.pdf");
    }
    const Result<void> convert = ConvertWithTestOffice(copies, pdfs, QStringLiteral("pdf"));
    EXPECT_TRUE(convert.ok()) << convert.error().message.toStdString();
    std::map<QString, std::vector<LaidPage>> printed;
    printed[QStringLiteral("A4")] = ReadPdfLines(pdfs + u'/' + base + QStringLiteral(".pdf"));
    printed[QStringLiteral("Letter")] =
        ReadPdfLines(pdfs + u'/' + base + QStringLiteral("-Letter.pdf"));
    return printed;
}

// What each report is written from.
enum class ReportFrom
{
    General,         // the general report of a sample
    GeneralAnalysis, // the same, its view's analysis chosen and not yet run
    GeneralResults,  // the same with the analysis results of its view
    Ostrel,          // the report of an Ostrel wall check
    OstrelData,      // the same before the check is run: the wall's data
    Aashto,          // the report of an AASHTO wall check
    AashtoData       // the same before the check is run
};

struct LayoutCase
{
    const char* name;
    const char* sample;
    ReportFrom kind;
    // Courses of 0.5 m put on the first gabion wall: enough make its table of
    // courses run over a page.
    int addedCourses = 0;
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

const LayoutCase kLayoutCases[] = {
    {"Slope", "slope.txt", ReportFrom::General},
    {"SlopeWithResults", "slope.txt", ReportFrom::GeneralResults},
    {"Block", "block.txt", ReportFrom::General},
    {"BlockWithResults", "block.txt", ReportFrom::GeneralResults},
    {"Gabion", "gabion.txt", ReportFrom::General},
    {"GabionWithResults", "gabion.txt", ReportFrom::GeneralResults},
    {"GabionOfManyCourses", "gabion.txt", ReportFrom::General, 70},
    {"GabionOf30Courses", "gabion.txt", ReportFrom::General, 30},
    {"SlopeBeforeRun", "slope.txt", ReportFrom::GeneralAnalysis},
    {"BlockBeforeRun", "block.txt", ReportFrom::GeneralAnalysis},
    {"GabionBeforeRun", "gabion.txt", ReportFrom::GeneralAnalysis},
    {"OstrelCheck", "ostrel.txt", ReportFrom::Ostrel},
    {"OstrelData", "ostrel.txt", ReportFrom::OstrelData},
    {"AashtoCheck", "block.txt", ReportFrom::Aashto},
    {"AashtoData", "block.txt", ReportFrom::AashtoData},
};

class ReportLayout : public ReportViewFixture, public ::testing::WithParamInterface<LayoutCase>
{
protected:
    ReportLayout() { HostLibreOffice(shown); }
    ~ReportLayout() override
    {
        g_OstrelReportFile.clear();
        g_AashtoReportFile.clear();
    }

    // The view whose Report command writes the case's report.
    CTolvenhartView* OpenCase(const LayoutCase& c)
    {
        if (c.kind == ReportFrom::Ostrel || c.kind == ReportFrom::OstrelData)
            services.loadOstrelFacing = LoadTestFacing;
        CTolvenhartView* view = OpenSample(c.sample);
        if (!view)
            return nullptr;
        CTolvenhartDoc& doc = view->document();
        OSearch& search = view->search();
        if (c.addedCourses > 0) {
            if (doc.m_GabionWalls.empty())
                return nullptr;
            OGabionWall& wall = *doc.m_GabionWalls[0];
            for (int i = 0; i < c.addedCourses; ++i)
                wall.Gabions.push_back(std::make_unique<OGabion>(1.0f, 0.5f, 0.0f));
            if (!wall.ComputeCorners().ok())
                return nullptr;
        }
        switch (c.kind) {
        case ReportFrom::General:
            break;
        case ReportFrom::GeneralResults:
            GiveResults(QString::fromLatin1(c.sample), search);
            break;
        case ReportFrom::GeneralAnalysis:
            // The analysis a sample's results are of, chosen but not run.
            GiveResults(QString::fromLatin1(c.sample), search);
            search.Curves.clear();
            search.HasResults = 0;
            break;
        case ReportFrom::Ostrel:
        case ReportFrom::OstrelData: {
            const OOstrel* wall = LaidOutOstrelWall(doc);
            if (!wall)
                return nullptr;
            search.Params.Kind = SearchParameters::KindOstrelCheck;
            search.OstrelWallName = wall->Name;
            search.HasResults = c.kind == ReportFrom::Ostrel;
            g_OstrelReportFile = OstrelTemplatePath();
            break;
        }
        case ReportFrom::Aashto:
        case ReportFrom::AashtoData: {
            OBlock* wall = doc.FindBlockWall(QStringLiteral("B1"));
            if (!wall || wall->Rinfos.empty())
                return nullptr;
            wall->Rinfos[0]->Length = wall->Rinfos[0]->Flap;
            wall->Rinfos[0]->WrapHeight = 0.4f;
            search.Params.Kind = SearchParameters::KindAashtoCheck;
            search.AashtoWallName = QStringLiteral("B1");
            OAashto& a = search.EnsureAashto();
            a.FoundationSoilName = QStringLiteral("Foundation");
            a.Pairs = {{{30.0f, 0.0f},
                        {150.0f, 0.0f},
                        {900.0f, 0.0f},
                        {300.0f, 0.0f},
                        {50.0f, 0.0f},
                        {100.0f, 0.0f}}};
            search.HasResults = c.kind == ReportFrom::Aashto;
            g_AashtoReportFile = AashtoTemplatePath();
            break;
        }
        }
        return view;
    }

    // The saved report printed on A4 and on Letter; `pdf` the A4 print, `a5`
    // the print on A5.
    std::map<QString, std::vector<LaidPage>> PrintedPages(const QString& report)
    {
        pdf = folder + QStringLiteral("/pdf/") + QFileInfo(report).completeBaseName() +
              QStringLiteral(".pdf");
        return PrintedOnA4AndLetter(report, folder, &a5);
    }

    QStringList shown;
    QString pdf; // the report as LibreOffice prints it
    QString a5;  // the same on A5
};

TEST_P(ReportLayout, PagesAsTheOfficePrintsThem)
{
    for (const char* tool : {"soffice", "pdftotext", "unzip"})
        if (Tool(tool).isEmpty())
            SKIP_WITHOUT_TOOL(tool);
    if (!OfficeInstalled())
        SKIP_WITHOUT_OFFICE("");
    const LayoutCase& c = GetParam();
    if (c.kind == ReportFrom::Ostrel || c.kind == ReportFrom::OstrelData) {
        ScriptedPrompter quiet;
        ASSERT_TRUE(ReadOstrelWordFile(testfiles::dataPath(QStringLiteral(
                                           "../../data/words/OstrelWords_English.txt")),
                                       quiet)
                        .ok());
    }
    CTolvenhartView* view = OpenCase(c);
    ASSERT_TRUE(view);
    ReportCommand::OnReport(*view);
    ASSERT_EQ(shown.size(), 1) << "no report was saved";
    const QString report = shown.front();
    const QStringList headings = SavedHeadings(report);
    const QStringList chapters = SavedHeadings(report, 1);
    ASSERT_FALSE(headings.isEmpty()) << report.toStdString();
    const std::map<QString, std::vector<LaidPage>> printed = PrintedPages(report);
    for (const auto& [paper, laid] : printed)
        ASSERT_FALSE(laid.empty())
            << "no PDF of " << report.toStdString() << " on " << paper.toStdString();

    // The table of contents as each paper prints it: "Heading.......... 3",
    // the heading and its page.
    static const QRegularExpression entry(QStringLiteral("^(.*?)\\s*\\.{4,}\\s*(\\d+)$"));
    std::map<QString, std::vector<std::pair<QString, int>>> contents;
    for (const auto& [paper, laid] : printed)
        for (const LaidPage& page : laid)
            for (const LaidLine& line : page.lines) {
                const auto m = entry.match(line.text);
                if (m.hasMatch())
                    contents[paper].emplace_back(m.captured(1).simplified(), m.captured(2).toInt());
            }
    auto isHeading = [&](const QString& line) { return headings.contains(line.simplified()); };
    const std::map<QString, QString> rows = SavedRows(report);
    const std::vector<GridTable> grids = SavedGrids(report);

    // The courses of a gabion wall stand in the rows of the table under its
    // heading row, one line each from the first, none empty.
    if (c.addedCourses > 0) {
        const int courses = int(view->document().m_GabionWalls[0]->Gabions.size());
        const QStringList lines = SavedTableLines(report, QStringLiteral("Course Width Height"));
        ASSERT_EQ(lines.size(), courses) << lines.join(u'|').toStdString();
        for (int i = 0; i < courses; ++i)
            EXPECT_TRUE(lines[i].startsWith(QString::number(i + 1) + u' '))
                << "line " << i + 1 << ": \"" << lines[i].toStdString() << "\"";
    }

    // Each block of the reinforcement layers' table stands in a table of its
    // own under its own heading row: a row for each layer, and no other.
    if (c.kind == ReportFrom::Ostrel) {
        const OOstrel* wall = LaidOutOstrelWall(view->document());
        ASSERT_TRUE(wall);
        for (const char* heading : {"Layer Product Strips", "Layer Le"}) {
            const QStringList lines = SavedTableLines(report, QString::fromUtf8(heading));
            EXPECT_EQ(lines.size(), qsizetype(wall->Layers.size()))
                << "under \"" << heading << "\": " << lines.join(u'|').toStdString();
        }
    }

    // The rows of a table end with a line of text: an empty line left in the
    // last cell would go on alone under the heading row the office repeats.
    for (const HeadedTable& table : SavedHeadedTables(report)) {
        if (!table.lines.isEmpty()) {
            EXPECT_FALSE(table.lines.back().isEmpty())
                << "the rows under \"" << table.headings.join(u'|').toStdString()
                << "\" end with an empty line";
        }
    }

    // The lines on the wall's cages, mesh and foundation stand on a page with
    // the rest of the wall's section, its heading or a row of its courses:
    // never alone on a page after the courses' table.
    if (c.addedCourses > 0) {
        static const QRegularExpression course(QStringLiteral("^\\d+ \\d+\\.\\d+ \\d+\\.\\d+ "));
        for (const auto& [paper, laid] : printed)
            for (size_t p = 0; p < laid.size(); ++p) {
                const auto& lines = laid[p].lines;
                if (std::none_of(lines.begin(), lines.end(), [](const LaidLine& line) {
                        return line.text.startsWith(QLatin1String("Cages "));
                    }))
                    continue;
                EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const LaidLine& line) {
                    return line.text.startsWith(QLatin1String("Gabion wall ")) ||
                           course.match(line.text).hasMatch();
                })) << paper.toStdString() << ", page " << p + 1
                    << ": the cages, the mesh and the foundation stand alone";
            }
    }

    // A chapter's heading has its own space above it, and needs none at the
    // top of a page: no band of empty lines stands before it.
    for (const auto& [chapter, blanks] : BlanksBefore(report, chapters))
        EXPECT_EQ(blanks, 0) << blanks << " empty lines before \"" << chapter.toStdString() << "\"";

    for (const auto& [paper, laid] : printed)
        for (size_t p = 0; p < laid.size(); ++p) {
            const LaidPage& page = laid[p];
            SCOPED_TRACE(paper.toStdString() + ", page " + std::to_string(p + 1) + " of " +
                         std::to_string(laid.size()));
            ASSERT_GT(page.words, 0) << "a blank page";
            // A4 is 297 mm high, Letter 11 in: 841.89 and 792 points.
            ASSERT_NEAR(page.height, paper == QLatin1String("A4") ? 841.89 : 792.0, 1.0)
                << "the print is not on " << paper.toStdString();
            // A table carried over from the page before opens with its column headings.
            for (size_t k = 0; k < page.lines.size(); ++k) {
                const QString heading = TableOf(page.lines[k].text.simplified(), rows, grids);
                if (heading.isEmpty())
                    continue;
                const bool headed = std::any_of(
                    page.lines.begin(), page.lines.begin() + k, [&](const LaidLine& line) {
                        return line.text.simplified().startsWith(heading);
                    });
                EXPECT_TRUE(headed)
                    << "the rows of \"" << heading.toStdString() << "\" go on without it from \""
                    << page.lines[k].text.toStdString() << "\"";
                break;
            }
            if (p + 1 == laid.size())
                continue;
            EXPECT_FALSE(isHeading(page.lines.back().text))
                << "the page ends with the heading \"" << page.lines.back().text.toStdString()
                << "\"";
            EXPECT_FALSE(MostlyEmpty(page)) << "the page is mostly empty: it ends with \""
                                            << page.lines.back().text.toStdString() << "\"";
        }

    if (c.kind == ReportFrom::General || c.kind == ReportFrom::GeneralAnalysis ||
        c.kind == ReportFrom::GeneralResults) {
        for (const auto& [paper, laid] : printed)
            ASSERT_GE(contents[paper].size(), 8u)
                << "no table of contents on " << paper.toStdString();
    }
    // A report with a drawing of the section (not one of a view whose analysis
    // has not been run): the drawing's title block.
    if (c.kind == ReportFrom::General || c.kind == ReportFrom::GeneralResults) {
        // The drawing's title block: the wordmark stands clear of the line
        // under it.
        const std::vector<LaidWord> words = ReadPdfWords(pdf);
        int marks = 0;
        for (const LaidWord& mark : words) {
            if (mark.text != QStringLiteral("GRAVOLUX"))
                continue;
            ++marks;
            for (const LaidWord& word : words) {
                if (word.page == mark.page && &word != &mark) {
                    EXPECT_FALSE(word.box.intersects(mark.box))
                        << "the wordmark touches \"" << word.text.toStdString() << "\" on page "
                        << mark.page;
                }
            }
        }
        EXPECT_GE(marks, 1) << "no title block";

        // On A5 the drawing takes the text width: its words, from the legend's
        // "Section data" down to the title block's last line, stand inside the
        // text area, whose right edge is the page's less its 2 cm margin
        // (148 mm and 20 mm: 419.53 and 56.69 points).
        const std::vector<LaidWord> narrow = ReadPdfWords(a5);
        int drawings = 0;
        for (size_t k = 0; k + 1 < narrow.size(); ++k) {
            if (narrow[k].text != QLatin1String("Section") ||
                narrow[k + 1].text != QLatin1String("data"))
                continue;
            const LaidWord& top = narrow[k];
            const auto end = std::find_if(narrow.begin() + k, narrow.end(), [&](const LaidWord& w) {
                return w.page == top.page && w.text == QLatin1String("structures");
            });
            if (end == narrow.end())
                continue;
            ++drawings;
            for (const LaidWord& word : narrow) {
                const bool inDrawing = word.page == top.page &&
                                       word.box.top() >= top.box.top() - 1.0 &&
                                       word.box.bottom() <= end->box.bottom() + 1.0;
                if (inDrawing) {
                    EXPECT_LE(word.box.right(), 419.53 - 56.69 + 1.0)
                        << "A5, page " << word.page << ": \"" << word.text.toStdString()
                        << "\" of the drawing stands beyond the text area";
                }
            }
        }
        EXPECT_GE(drawings, 1) << "no drawing on A5 with its legend (\"Section data\") and "
                                  "its title block whole";
    }
    // On A5 the tables take the text width: each word of a table's column
    // headings and cells (one that stands nowhere else in the report) stands
    // inside the text area, the page's 148 mm less its margins of 20 mm (56.69
    // to 362.84 points).
    {
        const QSet<QString> tableWords = SavedTableWords(report);
        int inTables = 0;
        for (const LaidWord& laid : ReadPdfWords(a5)) {
            if (!tableWords.contains(laid.text))
                continue;
            ++inTables;
            EXPECT_TRUE(laid.box.left() >= 56.69 - 1.0 && laid.box.right() <= 362.84 + 1.0)
                << "A5, page " << laid.page << ": \"" << laid.text.toStdString()
                << "\" of a table stands beyond the text area, from " << laid.box.left() << " to "
                << laid.box.right() << " points";
        }
        EXPECT_EQ(inTables > 0, !tableWords.isEmpty()) << "no word of a table on A5";
    }
    // Each paper's contents give the pages of that paper's print.
    for (const auto& [paper, laid] : printed)
        for (const auto& [heading, number] : contents[paper]) {
            SCOPED_TRACE(paper.toStdString() + ": " + heading.toStdString());
            int found = 0;
            for (size_t p = 0; p < laid.size() && !found; ++p)
                for (const LaidLine& line : laid[p].lines)
                    if (line.text.simplified() == heading) {
                        found = int(p) + 1;
                        break;
                    }
            EXPECT_EQ(number, found) << "the contents give the wrong page";
        }
}

// The flat text written to `name`.fodt, laid out in pages as the Report
// command lays out a report and saved as `name`.odt, which `reports` takes.
void LaidOutAsAReport(OfficeSuite& suite, const QString& name, const QString& text,
                      QStringList& reports)
{
    ASSERT_TRUE(testfiles::writeAll(name + QStringLiteral(".fodt"), text.toUtf8()));
    auto opened = suite.openText(name + QStringLiteral(".fodt"));
    ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
    ASSERT_TRUE(opened.value()->keepSectionsTogether().ok());
    ASSERT_TRUE(opened.value()->saveAs(name + QStringLiteral(".odt"), QStringLiteral("odt")).ok());
    reports << name + QStringLiteral(".odt");
}

// The saved texts `reports` printed to PDF by LibreOffice in one run, each
// into `pdfs` under its own name, by the test program's office.
void PrintToPdf(const QStringList& reports, const QString& pdfs)
{
    QDir().mkpath(pdfs);
    const Result<void> convert = ConvertWithTestOffice(reports, pdfs, QStringLiteral("pdf"));
    ASSERT_TRUE(convert.ok()) << convert.error().message.toStdString();
}

// The head of a flat text with a body style and a first-level heading style
// that keeps with the next paragraph.
const QString kStyledTextHead = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "office:version=\"1.3\" "
    "office:mimetype=\"application/vnd.oasis.opendocument.text\">"
    "<office:styles><style:style style:name=\"Standard\" style:family=\"paragraph\"/>"
    "<style:style style:name=\"Heading_20_1\" style:display-name=\"Heading 1\" "
    "style:family=\"paragraph\" "
    "style:parent-style-name=\"Standard\" style:default-outline-level=\"1\">"
    "<style:paragraph-properties fo:margin-top=\"0.4cm\" fo:keep-with-next=\"always\"/>"
    "<style:text-properties fo:font-size=\"14pt\" "
    "fo:font-weight=\"bold\"/></style:style></office:styles>");

// The head of a styled text on A4 with margins of 2 cm, `styles` among its
// automatic styles, up to the start of its body text.
QString StyledTextOnA4(const QString& styles)
{
    return kStyledTextHead + QStringLiteral("<office:automatic-styles>") + styles +
           QStringLiteral(
               "<style:page-layout style:name=\"A4\"><style:page-layout-properties "
               "fo:page-width=\"21cm\" fo:page-height=\"29.7cm\" fo:margin-top=\"2cm\" "
               "fo:margin-bottom=\"2cm\" fo:margin-left=\"2cm\" fo:margin-right=\"2cm\"/>"
               "</style:page-layout></office:automatic-styles>"
               "<office:master-styles><style:master-page style:name=\"Standard\" "
               "style:page-layout-name=\"A4\"/></office:master-styles>"
               "<office:body><office:text>");
}

// Texts whose headings are paragraphs in a heading style (the office gives
// such a paragraph no outline level of its own), laid out in pages as the
// Report command lays out a report: each heading keeps with what follows it,
// wherever the pages break. The texts differ in the lines before their first
// heading and in the lines of their sections, so that their pages break at
// different places.
TEST_F(ReportViewFixture, NoPageEndsWithAHeadingOfAStyleLevel)
{
    for (const char* tool : {"soffice", "pdftotext"})
        if (Tool(tool).isEmpty())
            SKIP_WITHOUT_TOOL(tool);
    LEASE_TEST_OFFICE(suite);
    const QString head = kStyledTextHead + QStringLiteral("<office:body><office:text>");
    const QString tail = QStringLiteral("</office:text></office:body></office:document>\n");
    struct Text
    {
        int before; // lines before the first heading
        int lines;  // of each section
    };
    const Text texts[] = {{0, 3}, {1, 3}, {2, 3}, {3, 4}, {5, 4}, {0, 5}};
    QStringList reports;
    for (const Text& t : texts) {
        QString body;
        for (int i = 0; i < t.before; ++i)
            body += QStringLiteral("<text:p text:style-name=\"Standard\">Opening line %1</text:p>")
                        .arg(i + 1);
        for (int k = 1; k <= 40; ++k) {
            body += QStringLiteral("<text:p text:style-name=\"Heading_20_1\">Section %1</text:p>")
                        .arg(k);
            for (int j = 1; j <= t.lines; ++j)
                body += QStringLiteral(
                            "<text:p text:style-name=\"Standard\">Line %1 of section %2</text:p>")
                            .arg(j)
                            .arg(k);
        }
        const QString name = folder + QStringLiteral("/text-%1-%2").arg(t.before).arg(t.lines);
        ASSERT_NO_FATAL_FAILURE(LaidOutAsAReport(*suite, name, head + body + tail, reports));
    }
    suite.reset();
    const QString pdfs = folder + QStringLiteral("/pdf");
    ASSERT_NO_FATAL_FAILURE(PrintToPdf(reports, pdfs));
    static const QRegularExpression heading(QStringLiteral("^Section \\d+$"));
    for (const QString& report : reports) {
        SCOPED_TRACE(QFileInfo(report).fileName().toStdString());
        const std::vector<LaidPage> pages = ReadPdfLines(
            pdfs + u'/' + QFileInfo(report).completeBaseName() + QStringLiteral(".pdf"));
        ASSERT_GE(pages.size(), 3u) << "the text does not run over pages";
        for (size_t p = 0; p + 1 < pages.size(); ++p)
            EXPECT_FALSE(heading.match(pages[p].lines.back().text).hasMatch())
                << "page " << p + 1 << " ends with the heading \""
                << pages[p].lines.back().text.toStdString() << "\"";
    }
}

// Texts on A4 whose first chapter runs to about a page, the second beginning
// a page of its own (its heading breaks before it, as the chapters of a report
// that open with a drawing do), laid out as the Report command lays out a
// report. The texts differ in the lines before their first heading, so that
// the first chapter fills A4 to different depths: some fit A4 and run over
// Letter, which is 17.6 mm shorter (279.4 mm against 297 mm), by a section.
// Printed on either paper, no page before the last is left mostly empty.
TEST_F(ReportViewFixture, NoPageBeforeAChapterIsMostlyEmptyOnA4OrLetter)
{
    for (const char* tool : {"soffice", "pdftotext"})
        if (Tool(tool).isEmpty())
            SKIP_WITHOUT_TOOL(tool);
    LEASE_TEST_OFFICE(suite);
    const QString head = StyledTextOnA4(
        QStringLiteral("<style:style style:name=\"Chapter\" style:family=\"paragraph\" "
                       "style:parent-style-name=\"Heading_20_1\">"
                       "<style:paragraph-properties fo:break-before=\"page\"/></style:style>"));
    const QString tail = QStringLiteral("</office:text></office:body></office:document>\n");
    QStringList reports;
    for (int before = 0; before <= 4; before += 2) {
        QString body;
        for (int i = 0; i < before; ++i)
            body += QStringLiteral("<text:p text:style-name=\"Standard\">Opening line %1</text:p>")
                        .arg(i + 1);
        for (int k = 1; k <= 10; ++k) {
            body += QStringLiteral("<text:p text:style-name=\"Heading_20_1\">Section %1</text:p>")
                        .arg(k);
            for (int j = 1; j <= 3; ++j)
                body += QStringLiteral(
                            "<text:p text:style-name=\"Standard\">Line %1 of section %2</text:p>")
                            .arg(j)
                            .arg(k);
        }
        body += QStringLiteral("<text:p text:style-name=\"Chapter\">Drawings</text:p>");
        for (int j = 1; j <= 30; ++j)
            body += QStringLiteral("<text:p text:style-name=\"Standard\">Line %1 of the "
                                   "drawings</text:p>")
                        .arg(j);
        const QString name = folder + QStringLiteral("/chapters-%1").arg(before);
        ASSERT_NO_FATAL_FAILURE(LaidOutAsAReport(*suite, name, head + body + tail, reports));
    }
    suite.reset();
    int runOver = 0; // texts whose first chapter fits A4 and runs over Letter
    for (const QString& report : reports) {
        SCOPED_TRACE(QFileInfo(report).fileName().toStdString());
        const auto printed = PrintedOnA4AndLetter(report, folder);
        for (const auto& [paper, pages] : printed) {
            ASSERT_GE(pages.size(), 2u) << paper.toStdString();
            for (size_t p = 0; p + 1 < pages.size(); ++p)
                EXPECT_FALSE(MostlyEmpty(pages[p]))
                    << paper.toStdString() << ", page " << p + 1
                    << " is mostly empty: it ends with \""
                    << pages[p].lines.back().text.toStdString() << "\"";
        }
        const auto pageOf = [](const std::vector<LaidPage>& pages, const QString& text) {
            for (size_t p = 0; p < pages.size(); ++p)
                for (const LaidLine& line : pages[p].lines)
                    if (line.text == text)
                        return int(p) + 1;
            return 0;
        };
        const QString last = QStringLiteral("Section 10");
        if (printed.size() == 2 && pageOf(printed.at(QStringLiteral("A4")), last) == 1 &&
            pageOf(printed.at(QStringLiteral("Letter")), last) == 2)
            ++runOver;
    }
    EXPECT_GT(runOver, 0) << "no text's first chapter fits A4 and runs over Letter";
}

// Texts that end with a table, laid out as the Report command lays out a
// report: the office ends a text with a paragraph after a table that ends it,
// and a table reaching the foot of a page would push that empty paragraph onto
// a page of its own. The tables differ in their rows (one line of 12 points
// each, about 50 to a page of A4 with 2 cm margins), so that one of them ends
// at the foot of its page. Printed, no page is blank.
TEST_F(ReportViewFixture, NoPageIsBlankAfterATableThatEndsTheText)
{
    for (const char* tool : {"soffice", "pdftotext"})
        if (Tool(tool).isEmpty())
            SKIP_WITHOUT_TOOL(tool);
    LEASE_TEST_OFFICE(suite);
    const QString head = StyledTextOnA4(QString());
    const QString tail = QStringLiteral("<text:p text:style-name=\"Standard\"/>"
                                        "</office:text></office:body></office:document>\n");
    QStringList reports;
    for (int rows = 40; rows <= 56; ++rows) {
        QString body = QStringLiteral("<text:p text:style-name=\"Heading_20_1\">Courses</text:p>"
                                      "<table:table><table:table-column/>");
        for (int r = 1; r <= rows; ++r)
            body += QStringLiteral("<table:table-row><table:table-cell><text:p "
                                   "text:style-name=\"Standard\">Course %1</text:p>"
                                   "</table:table-cell></table:table-row>")
                        .arg(r);
        body += QStringLiteral("</table:table>");
        const QString name = folder + QStringLiteral("/table-%1").arg(rows);
        ASSERT_NO_FATAL_FAILURE(LaidOutAsAReport(*suite, name, head + body + tail, reports));
    }
    suite.reset();
    const QString pdfs = folder + QStringLiteral("/pdf");
    ASSERT_NO_FATAL_FAILURE(PrintToPdf(reports, pdfs));
    int twoPages = 0; // texts whose table runs on to a second page
    for (const QString& report : reports) {
        SCOPED_TRACE(QFileInfo(report).fileName().toStdString());
        const std::vector<LaidPage> pages = ReadPdfLines(
            pdfs + u'/' + QFileInfo(report).completeBaseName() + QStringLiteral(".pdf"));
        ASSERT_FALSE(pages.empty()) << "no PDF";
        for (size_t p = 0; p < pages.size(); ++p)
            EXPECT_GT(pages[p].words, 0)
                << "page " << p + 1 << " of " << pages.size() << " is blank";
        if (pages.size() > 1 && pages.back().words > 0)
            ++twoPages;
    }
    EXPECT_GT(twoPages, 0) << "no table runs on to a second page";
}

INSTANTIATE_TEST_SUITE_P(Reports, ReportLayout, ::testing::ValuesIn(kLayoutCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

// The word-processor reports as the user gets them from the Report command:
// written and saved by LibreOffice, converted to PDF by LibreOffice, and read
// page by page with poppler. A heading never stands last on a page, no page
// but the last is left mostly empty, no page is blank, and the table of
// contents gives the page each heading stands on in that PDF.

#include "ReportSamples.h"
#include "ReportViewFixture.h"
#include "model/OAashto.h"
#include "model/OBlock.h"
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
#include <QFileInfo>
#include <QRectF>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace {

using namespace reporttests;

// A line of a PDF page as poppler reads it: its words and where it stands.
struct LaidLine
{
    QString text;     // the words, one space between them
    double yMax = 0;  // bottom of the line, points from the top of the page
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
    const ToolRun run = RunProgram(Tool("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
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
    const ToolRun run = RunProgram(Tool("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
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
// styles' own, or an automatic style of the content derived from one).
QStringList SavedHeadings(const QString& odt)
{
    const ToolRun unzip = RunProgram(Tool("unzip"), {QStringLiteral("-p"), odt, QStringLiteral("content.xml")});
    const ToolRun styles = RunProgram(Tool("unzip"), {QStringLiteral("-p"), odt, QStringLiteral("styles.xml")});
    const QString content = QString::fromUtf8(unzip.output);
    static const QRegularExpression outlined(
        QStringLiteral("<style:style style:name=\"([^\"]+)\"[^>]*style:default-outline-level=\"[1-9]"));
    static const QRegularExpression derived(
        QStringLiteral("<style:style style:name=\"([^\"]+)\" style:family=\"paragraph\" "
                       "style:parent-style-name=\"([^\"]+)\""));
    QStringList headingStyles;
    for (auto it = outlined.globalMatch(QString::fromUtf8(styles.output)); it.hasNext();)
        headingStyles << it.next().captured(1);
    for (auto it = derived.globalMatch(content); it.hasNext();) {
        const auto m = it.next();
        if (headingStyles.contains(m.captured(2)))
            headingStyles << m.captured(1);
    }
    static const QRegularExpression heading(QStringLiteral(
        "<text:h[^>]*>(.*?)</text:h>|<text:p text:style-name=\"([^\"]+)\"[^>]*(?<!/)>(.*?)</text:p>"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QStringList headings;
    for (auto it = heading.globalMatch(content); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1).isEmpty() && !headingStyles.contains(m.captured(2)))
            continue;
        QString text = m.captured(1).isEmpty() ? m.captured(3) : m.captured(1);
        text.remove(tag);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        text = text.simplified();
        if (!text.isEmpty())
            headings << text;
    }
    return headings;
}

// The tables of a saved OpenDocument text written as lines of cells behind
// tabs: each row (a line with a figure in it) and the line of column headings
// (one without) that opens its table. Empty lines stay inside a table; any
// other line ends it.
std::map<QString, QString> SavedRows(const QString& odt)
{
    const ToolRun unzip = RunProgram(Tool("unzip"), {QStringLiteral("-p"), odt, QStringLiteral("content.xml")});
    static const QRegularExpression paragraph(
        QStringLiteral("<text:([ph])\\b[^>]*?(?<!/)>(.*?)</text:\\1>|<text:[ph]\\b[^>]*/>|<table:table "));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression figure(QStringLiteral("[0-9]"));
    std::map<QString, QString> rows;
    QString headings;
    for (auto it = paragraph.globalMatch(QString::fromUtf8(unzip.output)); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<table:"))) {
            headings.clear();
            continue;
        }
        QString text = m.captured(2);
        const bool cells = text.startsWith(QStringLiteral("<text:tab/>"));
        text.replace(tag, QStringLiteral(" "));
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        text = text.simplified();
        if (text.isEmpty())
            continue;
        if (!cells)
            headings.clear();
        else if (!text.contains(figure))
            headings = text;
        else if (!headings.isEmpty())
            rows.emplace(text, headings);
    }
    return rows;
}

// What each report is written from.
enum class ReportFrom
{
    General,        // the general report of a sample
    GeneralResults, // the same with the analysis results of its view
    Ostrel,         // the report of an Ostrel wall check
    OstrelData,     // the same before the check is run: the wall's data
    Aashto,         // the report of an AASHTO wall check
    AashtoData      // the same before the check is run
};

struct LayoutCase
{
    const char* name;
    const char* sample;
    ReportFrom kind;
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
    {"OstrelCheck", "ostrel.txt", ReportFrom::Ostrel},
    {"OstrelData", "ostrel.txt", ReportFrom::OstrelData},
    {"AashtoCheck", "block.txt", ReportFrom::Aashto},
    {"AashtoData", "block.txt", ReportFrom::AashtoData},
};

class ReportLayout : public ReportViewFixture, public ::testing::WithParamInterface<LayoutCase>
{
protected:
    ReportLayout()
    {
        HostLibreOffice(shown);
    }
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
        switch (c.kind) {
        case ReportFrom::General:
            break;
        case ReportFrom::GeneralResults:
            GiveResults(QString::fromLatin1(c.sample), search);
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
            a.Pairs = {{{30.0f, 0.0f}, {150.0f, 0.0f}, {900.0f, 0.0f}, {300.0f, 0.0f}, {50.0f, 0.0f}, {100.0f, 0.0f}}};
            search.HasResults = c.kind == ReportFrom::Aashto;
            g_AashtoReportFile = AashtoTemplatePath();
            break;
        }
        }
        return view;
    }

    // The saved report converted to PDF by LibreOffice, read by poppler.
    std::vector<LaidPage> ConvertedPages(const QString& report)
    {
        pdf = folder + QStringLiteral("/pdf/") + QFileInfo(report).completeBaseName() + QStringLiteral(".pdf");
        const QString pdfs = folder + QStringLiteral("/pdf");
        QDir().mkpath(pdfs);
        const ToolRun convert = RunProgram(
            Tool("soffice"),
            {QStringLiteral("-env:UserInstallation=file://") + folder + QStringLiteral("/profile"),
             QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
             QStringLiteral("--outdir"), pdfs, report},
            240);
        EXPECT_EQ(convert.code, 0) << convert.output.toStdString();
        return ReadPdfLines(pdfs + u'/' + QFileInfo(report).completeBaseName() + QStringLiteral(".pdf"));
    }

    QStringList shown;
    QString pdf; // the report as LibreOffice prints it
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
        ASSERT_TRUE(ReadOstrelWordFile(
                        testfiles::dataPath(QStringLiteral("../../data/words/OstrelWords_English.txt")), quiet)
                        .ok());
    }
    CTolvenhartView* view = OpenCase(c);
    ASSERT_TRUE(view);
    ReportCommand::OnReport(*view);
    ASSERT_EQ(shown.size(), 1) << "no report was saved";
    const QString report = shown.front();
    const QStringList headings = SavedHeadings(report);
    ASSERT_FALSE(headings.isEmpty()) << report.toStdString();
    const std::vector<LaidPage> pages = ConvertedPages(report);
    ASSERT_FALSE(pages.empty()) << "no PDF of " << report.toStdString();

    // The table of contents: "Heading.......... 3", the heading and its page.
    static const QRegularExpression entry(QStringLiteral("^(.*?)\\s*\\.{4,}\\s*(\\d+)$"));
    std::vector<std::pair<QString, int>> contents;
    for (const LaidPage& page : pages)
        for (const LaidLine& line : page.lines) {
            const auto m = entry.match(line.text);
            if (m.hasMatch())
                contents.emplace_back(m.captured(1).simplified(), m.captured(2).toInt());
        }
    auto isHeading = [&](const QString& line) { return headings.contains(line.simplified()); };
    const std::map<QString, QString> rows = SavedRows(report);

    for (size_t p = 0; p < pages.size(); ++p) {
        const LaidPage& page = pages[p];
        SCOPED_TRACE("page " + std::to_string(p + 1) + " of " + std::to_string(pages.size()));
        ASSERT_GT(page.words, 0) << "a blank page";
        // A table carried over from the page before opens with its column headings.
        for (size_t k = 0; k < page.lines.size(); ++k) {
            const auto row = rows.find(page.lines[k].text.simplified());
            if (row == rows.end())
                continue;
            const bool headed = std::any_of(page.lines.begin(), page.lines.begin() + k, [&](const LaidLine& line) {
                return line.text.simplified() == row->second;
            });
            EXPECT_TRUE(headed) << "the rows of \"" << row->second.toStdString() << "\" go on without it from \""
                                << page.lines[k].text.toStdString() << "\"";
            break;
        }
        if (p + 1 == pages.size())
            continue;
        EXPECT_FALSE(isHeading(page.lines.back().text))
            << "the page ends with the heading \"" << page.lines.back().text.toStdString() << "\"";
        // The templates keep the office's page, 2 cm margins: a page whose text
        // fills less than a third of the height between them is mostly empty.
        const double top = 2.0 / 2.54 * 72.0;
        const double used = (page.lines.back().yMax - top) / (page.height - 2.0 * top);
        EXPECT_GT(used, 1.0 / 3.0) << "the page is mostly empty: it ends with \""
                                   << page.lines.back().text.toStdString() << "\"";
    }

    if (c.kind == ReportFrom::General || c.kind == ReportFrom::GeneralResults) {
        ASSERT_GE(contents.size(), 8u) << "no table of contents";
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
                        << "the wordmark touches \"" << word.text.toStdString() << "\" on page " << mark.page;
                }
            }
        }
        EXPECT_GE(marks, 1) << "no title block";
    }
    for (const auto& [heading, number] : contents) {
        SCOPED_TRACE(heading.toStdString());
        int found = 0;
        for (size_t p = 0; p < pages.size() && !found; ++p)
            for (const LaidLine& line : pages[p].lines)
                if (line.text.simplified() == heading) {
                    found = int(p) + 1;
                    break;
                }
        EXPECT_EQ(number, found) << "the contents give the wrong page";
    }
}

INSTANTIATE_TEST_SUITE_P(Reports, ReportLayout, ::testing::ValuesIn(kLayoutCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

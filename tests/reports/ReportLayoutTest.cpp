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
#include <QRegularExpression>

#include <algorithm>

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

// The headings of a saved OpenDocument text, as unzip reads its content.
QStringList SavedHeadings(const QString& odt)
{
    const ToolRun unzip = RunProgram(Tool("unzip"), {QStringLiteral("-p"), odt, QStringLiteral("content.xml")});
    static const QRegularExpression heading(QStringLiteral("<text:h[^>]*>(.*?)</text:h>"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QStringList headings;
    for (auto it = heading.globalMatch(QString::fromUtf8(unzip.output)); it.hasNext();) {
        QString text = it.next().captured(1);
        text.remove(tag);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        text = text.simplified();
        if (!text.isEmpty())
            headings << text;
    }
    return headings;
}

// What each report is written from.
enum class ReportFrom
{
    General,        // the general report of a sample
    GeneralResults, // the same with the analysis results of its view
    Ostrel,         // the report of an Ostrel wall check
    Aashto          // the report of an AASHTO wall check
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
    {"AashtoCheck", "block.txt", ReportFrom::Aashto},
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
        if (c.kind == ReportFrom::Ostrel)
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
        case ReportFrom::Ostrel: {
            const OOstrel* wall = LaidOutOstrelWall(doc);
            if (!wall)
                return nullptr;
            search.Params.Kind = SearchParameters::KindOstrelCheck;
            search.OstrelWallName = wall->Name;
            search.HasResults = 1;
            g_OstrelReportFile = OstrelTemplatePath();
            break;
        }
        case ReportFrom::Aashto: {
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
            search.HasResults = 1;
            g_AashtoReportFile = AashtoTemplatePath();
            break;
        }
        }
        return view;
    }

    // The saved report converted to PDF by LibreOffice, read by poppler.
    std::vector<LaidPage> ConvertedPages(const QString& report)
    {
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
};

TEST_P(ReportLayout, PagesAsTheOfficePrintsThem)
{
    for (const char* tool : {"soffice", "pdftotext", "unzip"})
        if (Tool(tool).isEmpty())
            SKIP_WITHOUT_TOOL(tool);
    if (!OfficeInstalled())
        SKIP_WITHOUT_OFFICE("");
    const LayoutCase& c = GetParam();
    if (c.kind == ReportFrom::Ostrel) {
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

    for (size_t p = 0; p < pages.size(); ++p) {
        const LaidPage& page = pages[p];
        SCOPED_TRACE("page " + std::to_string(p + 1) + " of " + std::to_string(pages.size()));
        ASSERT_GT(page.words, 0) << "a blank page";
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

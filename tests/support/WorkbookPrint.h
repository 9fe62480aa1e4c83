#pragma once

// A saved design workbook as its reader prints it: LibreOffice prints the file
// to PDF, poppler's pdftotext reads the print's words with their boxes.

#include "platform/office/Workbook.h"
#include "tests/support/ToolRun.h"

#include <QFileInfo>
#include <QRectF>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <vector>

// A word of the print: its page (0-based) and box in points from the page's top left.
struct PrintedWord
{
    int page = 0;
    QRectF box;
    QString text;
};

// Prints `saved` to a PDF in `folder` (LibreOffice with a profile of its own
// there); the run, whose code is 0 when the PDF is written.
inline ToolRun PrintWorkbook(const QString& saved, const QString& folder)
{
    return RunProgram(
        Tool("soffice"),
        {QStringLiteral("-env:UserInstallation=file://") + folder + QStringLiteral("/profile"),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
         QStringLiteral("--outdir"), folder, saved},
        240);
}

// The words of a PDF, page by page, as pdftotext -bbox gives them; empty when
// it cannot read the file.
inline std::vector<PrintedWord> ReadPrintedWords(const QString& pdf)
{
    const ToolRun run =
        RunProgram(Tool("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    std::vector<PrintedWord> words;
    if (run.code != 0)
        return words;
    QXmlStreamReader xml(run.output);
    int page = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"page") {
            ++page;
        } else if (xml.name() == u"word") {
            const auto at = [&](const char* name) {
                return xml.attributes().value(QLatin1String(name)).toDouble();
            };
            const QRectF box(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
            words.push_back({page, box, xml.readElementText()});
        }
    }
    return words;
}

// True when the words of `text` stand in the print in their order, along a
// line and on from the same left edge on the lines beneath (a text wrapped
// within its column): a text cut by the cell beside it or by the page's edge
// is not whole.
inline bool PrintsWhole(const std::vector<PrintedWord>& words, const QString& text)
{
    const QStringList tokens = text.simplified().split(u' ', Qt::SkipEmptyParts);
    if (tokens.isEmpty())
        return true;
    // The next word along the line after `at`, or the first on the lines
    // beneath that starts at `left`.
    const auto follows = [&](const PrintedWord& at, double left,
                             const QString& token) -> const PrintedWord* {
        const PrintedWord* along = nullptr;
        const PrintedWord* beneath = nullptr;
        for (const PrintedWord& w : words) {
            if (w.page != at.page)
                continue;
            if (std::abs(w.box.top() - at.box.top()) < 1.5 && w.box.left() > at.box.right() - 0.5 &&
                (!along || w.box.left() < along->box.left()))
                along = &w;
            if (std::abs(w.box.left() - left) < 2.0 && w.box.top() > at.box.top() + 1.5 &&
                w.box.top() < at.box.bottom() + at.box.height() &&
                (!beneath || w.box.top() < beneath->box.top()))
                beneath = &w;
        }
        if (along && along->text == token)
            return along;
        return beneath && beneath->text == token ? beneath : nullptr;
    };
    for (const PrintedWord& start : words) {
        if (start.text != tokens.front())
            continue;
        const PrintedWord* at = &start;
        for (qsizetype i = 1; at && i < tokens.size(); ++i)
            at = follows(*at, start.box.left(), tokens[i]);
        if (at)
            return true;
    }
    return false;
}

// A text cell of a workbook: its sheet and what it shows.
struct TextCell
{
    QString sheet;
    QString text;
};

// The texts the cells of `sheets` show within `range` of each, as the office
// computed them (the labels and the texts of formulas alike); a sheet it
// cannot read gives a cell that names it, which no print holds.
inline std::vector<TextCell> TextCells(Workbook& book, const QStringList& sheets,
                                       const QString& range)
{
    std::vector<TextCell> texts;
    for (const QString& sheet : sheets) {
        const auto cells = book.getRange(sheet, range);
        if (!cells.ok()) {
            texts.push_back({sheet, QStringLiteral("(unreadable: %1)").arg(cells.error().message)});
            continue;
        }
        for (const auto& row : cells.value())
            for (const QVariant& v : row)
                if (v.typeId() == QMetaType::QString && !v.toString().trimmed().isEmpty())
                    texts.push_back({sheet, v.toString()});
    }
    return texts;
}

// A saved workbook's print: its pages' text as pdftotext -layout lays it out
// and its words with their boxes.
struct WorkbookPrintout
{
    QString pdf;
    QStringList pages;
    std::vector<PrintedWord> words;
};

// Prints `saved` (a file of `folder`) and reads the print; a failure is the
// test's, with what the tool said.
inline void PrintAndRead(const QString& saved, const QString& folder, WorkbookPrintout& out)
{
    const ToolRun convert = PrintWorkbook(saved, folder);
    ASSERT_EQ(convert.code, 0) << convert.output.toStdString();
    out.pdf = folder + u'/' + QFileInfo(saved).completeBaseName() + QStringLiteral(".pdf");
    const ToolRun read = RunProgram(Tool("pdftotext"), {QStringLiteral("-layout"), out.pdf, QStringLiteral("-")});
    ASSERT_EQ(read.code, 0) << read.output.toStdString();
    out.pages = read.text().split(u'\f');
    while (!out.pages.isEmpty() && out.pages.back().trimmed().isEmpty())
        out.pages.removeLast();
    out.words = ReadPrintedWords(out.pdf);
    ASSERT_FALSE(out.words.empty());
}

// No page holds only what another left over: a few words besides the sheet's
// name and "Page n".
inline void ExpectNoPageOfLeftovers(const WorkbookPrintout& print)
{
    for (qsizetype i = 0; i < print.pages.size(); ++i) {
        const QStringList words = print.pages[i].simplified().split(u' ', Qt::SkipEmptyParts);
        EXPECT_GE(words.size(), 3 + 3) << "page " << i + 1 << ": " << print.pages[i].simplified().toStdString();
    }
}

// The numbers of a print with four decimals or more, each as "page n: number".
inline QStringList LongDecimals(const WorkbookPrintout& print)
{
    static const QRegularExpression longDecimals(QStringLiteral("\\d\\.\\d{4,}"));
    QStringList found;
    for (qsizetype i = 0; i < print.pages.size(); ++i)
        for (auto it = longDecimals.globalMatch(print.pages[i]); it.hasNext();)
            found << QStringLiteral("page %1: %2").arg(i + 1).arg(it.next().captured());
    return found;
}

// Every word of the print at a readable size and every text cell whole. The
// sheets' 10 pt font makes a word's box about 11.5 pt high; 8 pt is a font of
// 7 pt at the least.
inline void ExpectReadableAndWhole(const WorkbookPrintout& print, const std::vector<TextCell>& texts)
{
    int small = 0;
    for (const PrintedWord& w : print.words)
        if (w.box.height() < 8.0 && ++small <= 5)
            ADD_FAILURE() << "page " << w.page + 1 << ": \"" << w.text.toStdString() << "\" is "
                          << w.box.height() << " pt high";
    EXPECT_EQ(small, 0) << "words printed too small to read";
    EXPECT_GT(texts.size(), 200u) << "the labels of every sheet";
    for (const TextCell& cell : texts)
        EXPECT_TRUE(PrintsWhole(print.words, cell.text)) << cell.sheet.toStdString() << ": " << cell.text.toStdString();
}

// Prints `saved` and reads the print into `print`: at most `pages` pages, none
// of leftovers, no number of four decimals or more, every word readable and
// every text cell of `texts` whole.
inline void ExpectAReadablePrint(const QString& saved, const QString& folder, const std::vector<TextCell>& texts,
                                 qsizetype pages, WorkbookPrintout& print)
{
    ASSERT_NO_FATAL_FAILURE(PrintAndRead(saved, folder, print));
    EXPECT_LE(print.pages.size(), pages);
    ExpectNoPageOfLeftovers(print);
    const QStringList longDecimals = LongDecimals(print);
    EXPECT_TRUE(longDecimals.isEmpty()) << longDecimals.size() << " numbers of four or more decimals: "
                                        << longDecimals.mid(0, 5).join(QStringLiteral("; ")).toStdString();
    ExpectReadableAndWhole(print, texts);
}

#include "platform/office/TabLineTables.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/style/ParagraphAdjust.hpp>
#include <com/sun/star/style/TabAlign.hpp>
#include <com/sun/star/style/TabStop.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/HoriOrientation.hpp>
#include <com/sun/star/text/TableColumnSeparator.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>

#include <algorithm>
#include <map>
#include <vector>

using namespace com::sun::star;
using rtl::OUString;
using uno::Any;
using uno::Reference;
using uno::Sequence;
using uno::UNO_QUERY;
using uno::UNO_QUERY_THROW;

namespace {

// A column that no line writes in, before the first right tab stop, keeps this
// much of the room up to that stop (0.01 mm), about the least the office gives a
// column: a line that begins with a tab still begins with an empty cell.
constexpr sal_Int32 kEmptyColumn = 50;

struct TabLine
{
    std::vector<OUString> pieces; // the text before the first tab, then after each
    OUString style;               // of the paragraph
};

struct Stop
{
    sal_Int32 position; // from the left edge of the cell, 0.01 mm
    bool right;         // the text before the next tab ends at it
};

// Where the columns of the lines stand: `edges` the left edge of each and the
// right edge of the last, from the left edge of the table (0.01 mm); `right`
// for each, its text ends at its right edge rather than begins at its left.
struct Columns
{
    std::vector<sal_Int32> edges;
    std::vector<bool> right;
};

std::vector<OUString> PiecesOf(const OUString& text)
{
    std::vector<OUString> pieces;
    for (sal_Int32 from = 0;;) {
        const sal_Int32 tab = text.indexOf('\t', from);
        if (tab < 0) {
            pieces.push_back(text.copy(from));
            return pieces;
        }
        pieces.push_back(text.copy(from, tab - from));
        from = tab + 1;
    }
}

// The columns of `count` pieces behind the tab stops `stops` (in order, at
// least count - 1), in a table `width` wide; `filled` tells for each column
// whether any line writes in it. A piece behind a left stop begins at the
// stop, one behind a right stop ends at it, the first begins at the left
// edge. Between a piece that begins at an edge and one that ends at a stop,
// the second gets the room of the right-aligned column after it, or half.
// The columns fill the table's `width`.
Columns ColumnsOf(const std::vector<Stop>& stops, size_t count, const std::vector<bool>& filled,
                  sal_Int32 width)
{
    Columns c;
    c.edges.assign(count + 1, 0);
    c.right.assign(count, false);
    for (size_t k = 1; k < count; ++k) {
        const Stop& stop = stops[k - 1];
        c.right[k] = stop.right;
        sal_Int32 edge = stop.position;
        if (stop.right && c.right[k - 1]) {
            edge = stops[k - 2].position;
        } else if (stop.right) {
            const sal_Int32 room = stop.position - c.edges[k - 1];
            sal_Int32 own = room / 2;
            if (!filled[k - 1])
                own = room - std::min(room / 2, kEmptyColumn);
            else if (k < count - 1 && stops[k].right)
                own = std::min(room / 2, stops[k].position - stop.position);
            edge = stop.position - own;
        }
        c.edges[k] = std::max(edge, c.edges[k - 1] + 1);
    }
    const sal_Int32 end = c.right[count - 1] ? stops[count - 2].position : width;
    c.edges[count] = std::max(end, c.edges[count - 1] + kEmptyColumn);
    // The columns spread over the table's width: on a narrower paper the
    // table keeps what room it can for its words.
    const sal_Int32 laid = c.edges[count];
    if (width > 0)
        for (sal_Int32& edge : c.edges)
            edge = sal_Int32(sal_Int64(edge) * width / laid);
    return c;
}

// The paragraphs of a cell as lines, false when it holds anything but
// paragraphs of text.
bool ReadLines(const Reference<text::XText>& cell, std::vector<TabLine>& lines)
{
    Reference<container::XEnumerationAccess> access(cell, UNO_QUERY);
    if (!access.is())
        return false;
    Reference<container::XEnumeration> items = access->createEnumeration();
    while (items->hasMoreElements()) {
        Reference<lang::XServiceInfo> item(items->nextElement(), UNO_QUERY);
        Reference<container::XEnumerationAccess> parts(item, UNO_QUERY);
        if (!item.is() || !parts.is() || !item->supportsService("com.sun.star.text.Paragraph"))
            return false;
        Reference<container::XEnumeration> portions = parts->createEnumeration();
        while (portions->hasMoreElements()) {
            Reference<beans::XPropertySet> portion(portions->nextElement(), UNO_QUERY);
            OUString type;
            if (!portion.is() || !(portion->getPropertyValue("TextPortionType") >>= type) ||
                (type != "Text" && type != "SoftPageBreak"))
                return false;
        }
        TabLine line;
        line.pieces = PiecesOf(Reference<text::XTextRange>(item, UNO_QUERY_THROW)->getString());
        Reference<beans::XPropertySet>(item, UNO_QUERY_THROW)->getPropertyValue("ParaStyleName") >>=
            line.style;
        lines.push_back(std::move(line));
    }
    return !lines.empty();
}

// The tab stops of the paragraphs of a cell with a tab in them, merged by
// position into `stops`.
void ReadStops(const Reference<text::XText>& cell, std::map<sal_Int32, bool>& stops)
{
    Reference<container::XEnumeration> items =
        Reference<container::XEnumerationAccess>(cell, UNO_QUERY_THROW)->createEnumeration();
    while (items->hasMoreElements()) {
        Reference<beans::XPropertySet> paragraph(items->nextElement(), UNO_QUERY_THROW);
        if (Reference<text::XTextRange>(paragraph, UNO_QUERY_THROW)->getString().indexOf('\t') < 0)
            continue;
        Sequence<style::TabStop> tabs;
        paragraph->getPropertyValue("ParaTabStops") >>= tabs;
        for (const style::TabStop& tab : tabs)
            if (tab.Position > 0)
                stops.emplace(tab.Position, tab.Alignment == style::TabAlign_RIGHT ||
                                                tab.Alignment == style::TabAlign_DECIMAL);
    }
}

void SetCell(const Reference<table::XCellRange>& cells, sal_Int32 column, sal_Int32 row,
             const OUString& text, const OUString& style, bool right)
{
    Reference<text::XText> cell(cells->getCellByPosition(column, row), UNO_QUERY_THROW);
    cell->setString(text);
    Reference<beans::XPropertySet> paragraph(cell->createTextCursor(), UNO_QUERY_THROW);
    if (!style.isEmpty())
        paragraph->setPropertyValue("ParaStyleName", Any(style));
    paragraph->setPropertyValue("ParaAdjust", Any(sal_Int16(right ? style::ParagraphAdjust_RIGHT
                                                                  : style::ParagraphAdjust_LEFT)));
}

void AsColumns(const Reference<text::XTextTable>& table)
{
    const sal_Int32 rows = table->getRows()->getCount();
    if (rows < 1 || table->getColumns()->getCount() != 1 ||
        table->getCellNames().getLength() != rows)
        return;
    Reference<table::XCellRange> cells(table, UNO_QUERY_THROW);
    std::vector<std::vector<TabLine>> lines(static_cast<size_t>(rows));
    std::map<sal_Int32, bool> stopAt;
    size_t count = 1;
    for (sal_Int32 r = 0; r < rows; ++r) {
        Reference<text::XText> cell(cells->getCellByPosition(0, r), UNO_QUERY_THROW);
        if (!ReadLines(cell, lines[size_t(r)]))
            return;
        for (const TabLine& line : lines[size_t(r)])
            count = std::max(count, line.pieces.size());
        ReadStops(cell, stopAt);
    }
    std::vector<Stop> stops;
    for (const auto& [position, right] : stopAt)
        stops.push_back({position, right});
    // Pieces behind the last stop stay together in the last column.
    count = std::min(count, stops.size() + 1);
    if (count < 2)
        return;
    std::vector<bool> filled(count, false);
    for (const auto& row : lines)
        for (const TabLine& line : row)
            for (size_t c = 0; c < line.pieces.size(); ++c)
                filled[std::min(c, count - 1)] =
                    filled[std::min(c, count - 1)] || !line.pieces[c].isEmpty();

    Reference<beans::XPropertySet> props(table, UNO_QUERY_THROW);
    sal_Int32 width = 0;
    props->getPropertyValue("Width") >>= width;
    const Columns columns = ColumnsOf(stops, count, filled, width);
    bool repeated = false;
    sal_Int32 headingRows = 0;
    props->getPropertyValue("RepeatHeadline") >>= repeated;
    props->getPropertyValue("HeaderRowCount") >>= headingRows;

    table->getColumns()->insertByIndex(1, sal_Int32(count - 1));
    for (sal_Int32 r = rows; r-- > 0;)
        if (lines[size_t(r)].size() > 1)
            table->getRows()->insertByIndex(r + 1, sal_Int32(lines[size_t(r)].size() - 1));
    sal_Int32 row = 0;
    sal_Int32 headingLines = 0;
    for (sal_Int32 r = 0; r < rows; ++r)
        for (const TabLine& line : lines[size_t(r)]) {
            for (size_t c = 0; c < count; ++c) {
                OUString text = c < line.pieces.size() ? line.pieces[c] : OUString();
                for (size_t rest = count; c + 1 == count && rest < line.pieces.size(); ++rest)
                    text += "\t" + line.pieces[rest];
                SetCell(cells, sal_Int32(c), row, text, line.style, columns.right[c]);
            }
            ++row;
            if (repeated && r < headingRows)
                ++headingLines;
        }
    if (repeated)
        props->setPropertyValue("HeaderRowCount", Any(headingLines));

    // Each column's share of the table's width.
    sal_Int16 sum = 0;
    props->getPropertyValue("TableColumnRelativeSum") >>= sum;
    Sequence<text::TableColumnSeparator> separators(sal_Int32(count - 1));
    for (size_t k = 1; k < count; ++k)
        separators.getArray()[k - 1] = {
            sal_Int16(sal_Int64(columns.edges[k]) * sum / columns.edges[count]), true};
    props->setPropertyValue("TableColumnSeparators", Any(separators));
}

// A table of a width of its own keeps it as a share of the text width of the
// page it stands on; its columns' shares of its width stay as they are.
void AsShareOfTextWidth(const Reference<text::XTextDocument>& document,
                        const Reference<text::XTextTable>& table)
{
    Reference<beans::XPropertySet> props(table, UNO_QUERY_THROW);
    sal_Int16 orient = 0;
    bool relative = false;
    sal_Int32 width = 0;
    props->getPropertyValue("HoriOrient") >>= orient;
    props->getPropertyValue("IsWidthRelative") >>= relative;
    props->getPropertyValue("Width") >>= width;
    if (orient == text::HoriOrientation::FULL || relative || width <= 0)
        return;
    Reference<table::XCellRange> cells(table, UNO_QUERY_THROW);
    const Reference<text::XTextRange> first(
        Reference<text::XText>(cells->getCellByPosition(0, 0), UNO_QUERY_THROW)->createTextCursor(),
        UNO_QUERY_THROW);
    const sal_Int32 textWidth = TextWidthAt(document, first);
    if (textWidth <= 0)
        return;
    props->setPropertyValue("RelativeWidth", Any(ShareOfTextWidth(width, textWidth)));
}

} // namespace

sal_Int16 ShareOfTextWidth(sal_Int32 width, sal_Int32 textWidth)
{
    const sal_Int64 percent = (sal_Int64(width) * 100 + textWidth / 2) / textWidth;
    return sal_Int16(std::clamp<sal_Int64>(percent, 1, 100));
}

sal_Int32 TextWidthAt(const Reference<text::XTextDocument>& document,
                      const Reference<text::XTextRange>& at)
{
    OUString name;
    Reference<beans::XPropertySet> place(at, UNO_QUERY);
    if (!place.is() || !(place->getPropertyValue("PageStyleName") >>= name))
        return 0;
    Reference<container::XNameAccess> styles(
        Reference<style::XStyleFamiliesSupplier>(document, UNO_QUERY_THROW)
            ->getStyleFamilies()
            ->getByName("PageStyles"),
        UNO_QUERY_THROW);
    if (!styles->hasByName(name))
        return 0;
    Reference<beans::XPropertySet> page(styles->getByName(name), UNO_QUERY);
    sal_Int32 width = 0, left = 0, right = 0;
    if (!page.is() || !(page->getPropertyValue("Width") >>= width) ||
        !(page->getPropertyValue("LeftMargin") >>= left) ||
        !(page->getPropertyValue("RightMargin") >>= right))
        return 0;
    return std::max<sal_Int32>(width - left - right, 0);
}

void FitTablesToTextWidth(const Reference<text::XTextDocument>& document)
{
    Reference<container::XNameAccess> tables(
        Reference<text::XTextTablesSupplier>(document, UNO_QUERY_THROW)->getTextTables());
    for (const OUString& name : tables->getElementNames()) {
        Reference<text::XTextTable> table(tables->getByName(name), UNO_QUERY);
        if (!table.is())
            continue;
        AsColumns(table);
        AsShareOfTextWidth(document, table);
    }
}

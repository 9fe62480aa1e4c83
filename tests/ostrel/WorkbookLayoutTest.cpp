// The shipped design workbooks as a user opens their filled copies: the date the
// exchange writes shows as a date, and every column is wide enough for the
// headings it holds. Read from the flat OpenDocument text itself.

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

struct Cell
{
    QString style;
    QString text;
    int columns = 1; // a title may span more
};

struct Sheet
{
    std::vector<double> widths; // cm, by column
    std::map<std::pair<int, int>, Cell> cells;
};

struct LayoutWorkbook
{
    QHash<QString, double> columnWidths; // column style -> cm
    QHash<QString, QString> dataStyles;  // cell style -> its number style
    QStringList dateStyles;              // number styles that show a date
    QHash<QString, Sheet> sheets;
};

double Centimetres(const QString& length)
{
    if (length.endsWith(QStringLiteral("cm")))
        return length.chopped(2).toDouble();
    if (length.endsWith(QStringLiteral("in")))
        return length.chopped(2).toDouble() * 2.54;
    return 0.0;
}

LayoutWorkbook Read(const QString& path)
{
    LayoutWorkbook book;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    QString style, sheet;
    int row = -1, column = 0;
    Cell* cell = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto attr = [&](const char* name) {
            return xml.attributes().value(QLatin1String(name)).toString();
        };
        if (xml.isStartElement()) {
            const QString name = xml.qualifiedName().toString();
            if (name == u"number:date-style")
                book.dateStyles << attr("style:name");
            else if (name == u"style:style") {
                style = attr("style:name");
                if (!attr("style:data-style-name").isEmpty())
                    book.dataStyles[style] = attr("style:data-style-name");
            } else if (name == u"style:table-column-properties")
                book.columnWidths[style] = Centimetres(attr("style:column-width"));
            else if (name == u"table:table") {
                sheet = attr("table:name");
                row = -1;
            } else if (name == u"table:table-column") {
                const int repeat = std::max(1, attr("table:number-columns-repeated").toInt());
                for (int i = 0; i < repeat; ++i)
                    book.sheets[sheet].widths.push_back(
                        book.columnWidths.value(attr("table:style-name"), 2.26));
            } else if (name == u"table:table-row") {
                ++row;
                column = 0;
            } else if (name == u"table:table-cell") {
                const int repeat = std::max(1, attr("table:number-columns-repeated").toInt());
                cell = &book.sheets[sheet].cells[{row, column}];
                cell->style = attr("table:style-name");
                cell->columns = std::max(1, attr("table:number-columns-spanned").toInt());
                column += repeat;
            } else if (name == u"table:covered-table-cell") {
                column += std::max(1, attr("table:number-columns-repeated").toInt());
            } else if (name == u"text:p" && cell)
                cell->text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return book;
}

struct WorkbookCase
{
    const char* name;
    const char* path;
    const char* sheet;
    int dateRow, dateColumn; // 0-based
};

void PrintTo(const WorkbookCase& c, std::ostream* os)
{
    *os << c.name;
}

const WorkbookCase kWorkbooks[] = {
    {"Aashto", AASHTO_WORKBOOK, "Project", 1, 3},   // D2
    {"Ostrel", OSTREL_WORKBOOK, "General input data", 6, 1}, // B7
};

class WorkbookLayout : public ::testing::TestWithParam<WorkbookCase>
{
};

TEST_P(WorkbookLayout, TheDateShowsAsADateAndHeadingsFitTheirColumns)
{
    const WorkbookCase& c = GetParam();
    const LayoutWorkbook book = Read(QString::fromUtf8(c.path));
    ASSERT_TRUE(book.sheets.contains(QString::fromUtf8(c.sheet)));
    const Sheet& dated = book.sheets[QString::fromUtf8(c.sheet)];
    const auto date = dated.cells.find({c.dateRow, c.dateColumn});
    ASSERT_NE(date, dated.cells.end()) << "the date cell is there";
    EXPECT_TRUE(book.dateStyles.contains(book.dataStyles.value(date->second.style)))
        << "the serial number the exchange writes shows as a date";
    ASSERT_LT(size_t(c.dateColumn), dated.widths.size());
    EXPECT_GE(dated.widths[size_t(c.dateColumn)], 3.0) << "wide enough for a date and time";

    // A text of n characters needs about 0.18 cm a character at the default
    // font; very long labels may wrap beyond 9 cm.
    for (auto it = book.sheets.begin(); it != book.sheets.end(); ++it)
        for (const auto& [at, cell] : it.value().cells) {
            if (cell.text.isEmpty())
                continue;
            const double need = std::min(9.0, 0.18 * cell.text.size());
            ASSERT_LE(size_t(at.second + cell.columns), it.value().widths.size());
            double width = 0.0;
            for (int c = 0; c < cell.columns; ++c)
                width += it.value().widths[size_t(at.second + c)];
            EXPECT_GE(width, need) << it.key().toStdString() << " row " << at.first + 1 << ": "
                                   << cell.text.toStdString();
        }
}

INSTANTIATE_TEST_SUITE_P(Shipped, WorkbookLayout, ::testing::ValuesIn(kWorkbooks),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

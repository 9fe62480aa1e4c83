#include "platform/office/MemoryWordDocument.h"
#include "reports/ORichStack.h"
#include "reports/OWordStack.h"
#include "reports/ReportPicture.h"
#include "reports/RtfReader.h"
#include "reports/RtfWriter.h"
#include "platform/TwipsPerPixel.h"
#include "tests/support/NeededTool.h"
#include "tests/support/Succeeded.h"
#include "tests/support/TestOffice.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One table of report scripts, run against every target of the report engine:
// a word-processor document in memory, the rich text of a Note and a document
// in LibreOffice. Each target must leave the same text.
namespace {

// One target: makes a stack on a template given as paragraphs split by "\n".
class Target
{
public:
    virtual ~Target() = default;
    virtual OStack& open(const QString& templateText) = 0;
    virtual QString text() = 0;
};

class MemoryTarget : public Target
{
public:
    OStack& open(const QString& t) override
    {
        m_document = std::make_unique<MemoryWordDocument>(t);
        m_stack = std::make_unique<OWordStack>(*m_document, kUnitsSI);
        return *m_stack;
    }
    QString text() override
    {
        EXPECT_FALSE(m_stack->failed());
        return m_document->text();
    }

private:
    std::unique_ptr<MemoryWordDocument> m_document;
    std::unique_ptr<OWordStack> m_stack;
};

class RichTarget : public Target
{
public:
    OStack& open(const QString& t) override
    {
        m_document.setPlainText(t);
        m_stack = std::make_unique<ORichStack>(m_document, kUnitsSI);
        return *m_stack;
    }
    QString text() override { return m_document.toPlainText(); }

private:
    QTextDocument m_document;
    std::unique_ptr<ORichStack> m_stack;
};

class OfficeTarget : public Target
{
public:
    explicit OfficeTarget(std::unique_ptr<OfficeSuite> suite) : m_suite(std::move(suite)) {}
    OStack& open(const QString& t) override
    {
        m_stack.reset();
        auto document = m_suite->newText();
        EXPECT_TRUE(document.ok()) << document.error().message.toStdString();
        m_document = std::move(document).value();
        EXPECT_TRUE(Succeeded(m_document->insertText(t)));
        m_stack = std::make_unique<OWordStack>(*m_document, kUnitsSI);
        return *m_stack;
    }
    QString text() override
    {
        if (m_stack->failed())
            ADD_FAILURE() << m_stack->error()->message.toStdString();
        auto text = m_document->plainText();
        EXPECT_TRUE(Succeeded(text));
        return text.valueOr(QString());
    }

private:
    std::unique_ptr<OfficeSuite> m_suite;
    std::unique_ptr<WordDocument> m_document;
    std::unique_ptr<OWordStack> m_stack;
};

ReportPicture testPicture()
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ReportPicture picture;
    QBuffer buffer(&picture.png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return picture;
}

// Pictures are left out of the comparison (each target shows them its own way),
// and so is the end of the last paragraph.
QString comparable(QString text)
{
    text.remove(QChar(0xFFFC));
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

struct ContractCase
{
    const char* name;
    const char* templateText;
    std::function<void(OStack&)> script;
    const char* expected; // "{PB}" stands for a page break
};

void PrintTo(const ContractCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string expectedFor(const ContractCase& c, const OStack& stack)
{
    QString text = QString::fromUtf8(c.expected);
    // A page break exists only where the target has pages.
    text.replace(QStringLiteral("{PB}"),
                 stack.kind() == OStack::kKindRich ? QString() : QStringLiteral("\n\f"));
    return text.toStdString();
}

const ContractCase kContract[] = {
    {"NestedSections", "Head\n#GroupStart#Group #G#\n#ItemStart#- #N#\n#ItemEnd##GroupEnd#Tail",
     [](OStack& s) {
         const int group = s.CutSection(QStringLiteral("Group"));
         ASSERT_EQ(group, 0);
         const std::vector<std::pair<QString, QStringList>> groups = {
             {QStringLiteral("A"), {QStringLiteral("x1"), QStringLiteral("x2")}},
             {QStringLiteral("B"), {QStringLiteral("y1")}}};
         for (const auto& [name, items] : groups) {
             ASSERT_TRUE(s.PasteSection(group));
             s.ReplaceTagText(QStringLiteral("#G#"), name);
             const int item = s.CutSection(QStringLiteral("Item"));
             ASSERT_EQ(item, 1);
             for (const QString& n : items) {
                 ASSERT_TRUE(s.PasteSection(item));
                 s.ReplaceTagText(QStringLiteral("#N#"), n);
                 ASSERT_TRUE(s.RemoveTag(QStringLiteral("ItemEnd")));
             }
             ASSERT_TRUE(s.PopSection());
             ASSERT_TRUE(s.RemoveTag(QStringLiteral("GroupEnd")));
         }
         ASSERT_TRUE(s.PopSection());
         EXPECT_FALSE(s.PopSection());
     },
     "Head\nGroup A\n- x1\n- x2\nGroup B\n- y1\nTail"},
    {"CutTwice", "a#SStart#b#SEnd#c",
     [](OStack& s) {
         EXPECT_EQ(s.CutSection(QStringLiteral("S")), 0);
         EXPECT_EQ(s.CutSection(QStringLiteral("S")), -1);
         EXPECT_EQ(s.blockCount(), 1);
     },
     "ac"},
    {"MissingSection", "a#SStart#b",
     [](OStack& s) {
         EXPECT_EQ(s.CutSection(QStringLiteral("S")), -1);
         EXPECT_EQ(s.CutSection(QStringLiteral("T")), -1);
         EXPECT_FALSE(s.PasteSection(-1));
     },
     "a#SStart#b"},
    {"MissingTagStaysInItsOwnSection", "#IStart#[#N#]\n#IEnd#|#W#",
     [](OStack& s) {
         const int item = s.CutSection(QStringLiteral("I"));
         ASSERT_TRUE(s.PasteSection(item));
         s.ReplaceTagText(QStringLiteral("#N#"), QStringLiteral("n"));
         s.ReplaceTagText(QStringLiteral("#W#"), QStringLiteral("9"));
         ASSERT_TRUE(s.RemoveTag(QStringLiteral("IEnd")));
         EXPECT_FALSE(s.RemoveTag(QStringLiteral("N")));
         s.ReplaceTagText(QStringLiteral("#W#"), QStringLiteral("8"));
     },
     "[n]\n|8"},
    {"ValuesAndLines", "#L#|#F#\n#X#end",
     [](OStack& s) {
         s.ReplaceTagInt(QStringLiteral("#L#"), 123456, true);
         s.ReplaceTagFloat(QStringLiteral("#F#"), 1500.f, -1, "%9.2e");
         ASSERT_TRUE(s.RemoveTag(QStringLiteral("X")));
         s.InsertText(QStringLiteral("t"));
         s.NewLines(2);
         s.InsertFloat(1500.f, -1, "%.1e");
         s.InsertLength(-5000);
         s.NewLines(0);
     },
     "   12.35|1.50e+03\n\tt\n\n1.5e+003\t   -0.50end"},
    {"PageBreak", "#P#after",
     [](OStack& s) {
         ASSERT_TRUE(s.RemoveTag(QStringLiteral("P")));
         s.InsertText(QStringLiteral("before"));
         s.PageBreak();
     },
     "\tbefore{PB}after"},
    {"Picture", "a#P#b",
     [](OStack& s) {
         ASSERT_TRUE(s.RemoveTag(QStringLiteral("P")));
         EXPECT_TRUE(s.CanInsertPicture());
         EXPECT_FALSE(s.InsertPicture(nullptr));
         const ReportPicture picture = testPicture();
         EXPECT_TRUE(s.InsertPicture(&picture));
         s.InsertText(QStringLiteral("c"));
     },
     "a\n\tcb"},
    {"ReplaceAllEverywhere", "#U# a\n#SStart##U##SEnd#",
     [](OStack& s) {
         s.ReplaceAll(QStringLiteral("#U#"), QStringLiteral("kPa"));
         const int section = s.CutSection(QStringLiteral("S"));
         ASSERT_TRUE(s.PasteSection(section));
         ASSERT_TRUE(s.RemoveTag(QStringLiteral("SEnd")));
     },
     "kPa a\nkPa"},
};

// The tables of a document in order.
std::vector<QTextTable*> TablesOf(const QTextDocument& document)
{
    std::vector<QTextTable*> tables;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        if (QTextTable* t = QTextCursor(b).currentTable();
            t && (tables.empty() || tables.back() != t))
            tables.push_back(t);
    return tables;
}

// How many times the table's section is pasted, and the rows pasted in each.
struct TableSectionCase
{
    int tables;
    int copies;
};

// The section of a table's heading whose end marker stands in the table's row:
// cut, it takes the whole table out of the text; pasted, the rows pasted where
// its end marker stood, each copy beginning with its own paragraph break, fill
// the row from its top, with no blank line above the first. Pasted twice, one
// after the other, it gives two tables, each with its heading row. A Note's
// save keeps them: read back, the same tables, rows, cells and heading rows;
// saved again, the same bytes.
TEST(RichStackTables, SectionEndingInARowTakesTheTableAndItsRowsBeginAtTheTop)
{
    const QByteArray rtf =
        "{\\rtf1 before\\par #SStart#\\par"
        "\\trowd\\trhdr\\cellx5000\\pard\\intbl\\tx2000 Course\\tab Width\\cell\\row"
        "\\trowd\\cellx5000\\pard\\intbl\\tx2000 #SEnd#\\cell\\row"
        "\\pard #CStart#\\par\\pard\\tx2000 #N#\\tab #W##CEnd#\\par after\\par}";
    for (const TableSectionCase c : {TableSectionCase{0, 0}, TableSectionCase{1, 2},
                                     TableSectionCase{2, 2}, TableSectionCase{2, 1}}) {
        SCOPED_TRACE(std::to_string(c.tables) + " tables of " + std::to_string(c.copies) + " rows");
        QTextDocument document;
        QTextCursor at(&document);
        ASSERT_TRUE(readRtf(rtf, at).ok());
        ORichStack stack(document, kUnitsSI);
        const int heading = stack.CutSection(QStringLiteral("S"));
        ASSERT_GE(heading, 0);
        for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
            EXPECT_FALSE(QTextCursor(b).currentTable())
                << "a table left in the text: " << b.text().toStdString();
        const int course = stack.CutSection(QStringLiteral("C"));
        ASSERT_GE(course, 0);
        for (int table = 1; table <= c.tables; ++table) {
            ASSERT_TRUE(stack.PasteSection(heading));
            ASSERT_TRUE(stack.RemoveTag(QStringLiteral("SEnd")));
            for (int n = 1; n <= c.copies; ++n) {
                const int from = stack.caret();
                ASSERT_TRUE(stack.PasteSection(course));
                EXPECT_EQ(stack.caret(), from) << "the caret at the copy's start";
                stack.ReplaceTagText(QStringLiteral("#N#"), QString::number(n));
                stack.ReplaceTagText(QStringLiteral("#W#"), QStringLiteral("2.00"));
                ASSERT_TRUE(stack.RemoveTag(QStringLiteral("CEnd")));
            }
        }
        EXPECT_TRUE(stack.PopSection());
        EXPECT_TRUE(stack.PopSection());
        if (c.tables == 0) {
            EXPECT_TRUE(TablesOf(document).empty());
            EXPECT_EQ(document.toPlainText().toStdString(), "before\nafter\n");
            continue;
        }
        const QByteArray saved = writeRtf(document);
        QTextDocument reopened;
        QTextCursor into(&reopened);
        ASSERT_TRUE(readRtf(saved, into).ok());
        EXPECT_EQ(writeRtf(reopened).toStdString(), saved.toStdString()) << "saved again";
        const std::string rows = c.copies == 1 ? "1\t2.00" : "1\t2.00\u20292\t2.00";
        for (const QTextDocument* d : {&document, &reopened}) {
            SCOPED_TRACE(d == &document ? "pasted" : "saved and read");
            const std::vector<QTextTable*> tables = TablesOf(*d);
            ASSERT_EQ(tables.size(), std::size_t(c.tables)) << saved.toStdString();
            for (QTextTable* table : tables) {
                EXPECT_EQ(table->rows(), 2);
                EXPECT_EQ(table->columns(), 1);
                EXPECT_EQ(table->format().headerRowCount(), 1);
                const QTextTableCell row = table->cellAt(1, 0);
                QTextCursor text = row.firstCursorPosition();
                text.setPosition(row.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                EXPECT_EQ(text.selectedText().toStdString(), rows);
                // Each row keeps the copy's tab stop: 2000 twips.
                const QTextBlock first = d->findBlock(row.firstPosition());
                ASSERT_EQ(first.blockFormat().tabPositions().size(), 1);
                EXPECT_NEAR(first.blockFormat().tabPositions()[0].position,
                            2000.0 / g_TwipsPerPixelX, 0.01);
            }
        }
    }
}

// The document as its parts stand in the text, for a comparison with a shape
// written by hand: "|" between parts, a paragraph as its text, a table as
// "T<heading rows>[...]" with "/" between its rows and "," between the cells
// of a row.
std::string ShapeOf(const QTextDocument& document)
{
    std::string shape;
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (!shape.empty())
            shape += '|';
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) {
            shape += 'T' + std::to_string(table->format().headerRowCount()) + '[';
            for (int r = 0; r < table->rows(); ++r) {
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    QTextCursor text = cell.firstCursorPosition();
                    text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                    shape += (c > 0 ? "," : "") +
                             text.selectedText().replace(u'\u2029', u'~').toStdString();
                }
                shape += r + 1 < table->rows() ? "/" : "";
            }
            shape += ']';
        } else if (it.currentFrame()) {
            shape += "frame";
        } else {
            shape += it.currentBlock().text().toStdString();
        }
    }
    return shape;
}

// A section whose start marker stands in a table, cut and pasted a number of
// times, and the document it leaves (ShapeOf), written by hand.
struct StartInTableCase
{
    const char* name;
    QByteArray rtf;
    int copies;
    std::string shape;
};

void PrintTo(const StartInTableCase& c, std::ostream* os)
{
    *os << c.name;
}

// One-column tables of one heading row each, "H1" to "H<count>", a paragraph
// between each two.
QByteArray HeadingTables(int count)
{
    QByteArray rtf;
    for (int i = 1; i <= count; ++i)
        rtf += "\\pard\\par\\trowd\\trhdr\\cellx5000\\pard\\intbl H" + QByteArray::number(i) +
               "\\cell\\row";
    return rtf;
}

std::string HeadingShapes(int count)
{
    std::string shape;
    for (int i = 1; i <= count; ++i)
        shape += "||T1[H" + std::to_string(i) + ']';
    return shape;
}

// A section whose start marker stands in a table that ends inside the section
// takes that table whole, as one whose end marker stands in a table that
// begins inside it does; the marker goes with neither the text nor the copies.
const QByteArray kMarkerTableAndTwoTables =
    "{\\rtf1 before\\par\\trowd\\cellx5000\\pard\\intbl #SStart#\\cell\\row"
    "\\pard\\par\\trowd\\trhdr\\cellx5000\\pard\\intbl One\\cell\\row"
    "\\pard\\par\\trowd\\trhdr\\cellx5000\\pard\\intbl Two\\cell\\row"
    "\\trowd\\cellx5000\\pard\\intbl Row\\cell\\row\\pard #SEnd#\\par after\\par}";
const QByteArray kMarkerTableAndTwelveTables =
    "{\\rtf1 before\\par\\trowd\\cellx5000\\pard\\intbl #SStart#\\cell\\row" + HeadingTables(12) +
    "\\pard #SEnd#\\par after\\par}";

const StartInTableCase kStartInTable[] = {
    // The marker alone in a table of its own; a 1 x 1 and a 2 x 1 table, each
    // with a heading row, after it.
    {"OneAndTwoRowsPastedTwice", kMarkerTableAndTwoTables, 2,
     "before|T0[]||T1[One]||T1[Two/Row]||T0[]||T1[One]||T1[Two/Row]|after|"},
    {"OneAndTwoRowsCut", kMarkerTableAndTwoTables, 0, "before|after|"},
    // The second table of two columns and two rows.
    {"TwoByTwoPastedTwice",
     "{\\rtf1 before\\par\\trowd\\cellx5000\\pard\\intbl #SStart#\\cell\\row"
     "\\pard\\par\\trowd\\trhdr\\cellx5000\\pard\\intbl One\\cell\\row"
     "\\pard\\par\\trowd\\trhdr\\cellx2500\\cellx5000"
     "\\pard\\intbl Two\\cell\\pard\\intbl Cols\\cell\\row"
     "\\trowd\\cellx2500\\cellx5000\\pard\\intbl a\\cell\\pard\\intbl b\\cell\\row"
     "\\pard #SEnd#\\par after\\par}",
     2, "before|T0[]||T1[One]||T1[Two,Cols/a,b]||T0[]||T1[One]||T1[Two,Cols/a,b]|after|"},
    // The marker at the start of the first table's heading.
    {"MarkerInTheFirstTablePastedTwice",
     "{\\rtf1 before\\par\\trowd\\trhdr\\cellx5000\\pard\\intbl #SStart#One\\cell\\row"
     "\\pard\\par\\trowd\\trhdr\\cellx5000\\pard\\intbl Two\\cell\\row"
     "\\trowd\\cellx5000\\pard\\intbl Row\\cell\\row\\pard #SEnd#\\par after\\par}",
     2, "before|T1[One]||T1[Two/Row]||T1[One]||T1[Two/Row]|after|"},
    {"TwelveTablesCut", kMarkerTableAndTwelveTables, 0, "before|after|"},
    {"TwelveTablesPastedTwice", kMarkerTableAndTwelveTables, 2,
     "before|T0[]" + HeadingShapes(12) + "||T0[]" + HeadingShapes(12) + "|after|"},
    // The marker at the start of the first of twelve tables.
    {"MarkerInTheFirstOfTwelveTablesPastedTwice",
     "{\\rtf1 before\\par\\trowd\\trhdr\\cellx5000\\pard\\intbl #SStart#H0\\cell\\row" +
         HeadingTables(11) + "\\pard #SEnd#\\par after\\par}",
     2, "before|T1[H0]" + HeadingShapes(11) + "||T1[H0]" + HeadingShapes(11) + "|after|"},
};

class RichStackStartInTable : public ::testing::TestWithParam<StartInTableCase>
{
};

// Cut, the section leaves neither of its markers in the text; pasted, each
// copy brings its tables, rows, cells and heading rows whole. A Note's save
// keeps them: read back, the same; saved again, the same bytes.
TEST_P(RichStackStartInTable, KeepsTheTablesThroughASave)
{
    const StartInTableCase& c = GetParam();
    QTextDocument document;
    QTextCursor at(&document);
    ASSERT_TRUE(readRtf(c.rtf, at).ok());
    ORichStack stack(document, kUnitsSI);
    const int section = stack.CutSection(QStringLiteral("S"));
    ASSERT_GE(section, 0);
    EXPECT_FALSE(document.toPlainText().contains(u'#')) << document.toPlainText().toStdString();
    for (int n = 0; n < c.copies; ++n) {
        ASSERT_TRUE(stack.PasteSection(section));
        ASSERT_TRUE(stack.RemoveTag(QStringLiteral("SEnd")));
    }
    EXPECT_TRUE(stack.PopSection());
    EXPECT_EQ(ShapeOf(document), c.shape) << "pasted";
    const QByteArray saved = writeRtf(document);
    QTextDocument reopened;
    QTextCursor into(&reopened);
    ASSERT_TRUE(readRtf(saved, into).ok());
    EXPECT_EQ(ShapeOf(reopened), c.shape) << "saved and read: " << saved.toStdString();
    EXPECT_EQ(writeRtf(reopened).toStdString(), saved.toStdString()) << "saved again";
}

INSTANTIATE_TEST_SUITE_P(Report, RichStackStartInTable, ::testing::ValuesIn(kStartInTable),
                         [](const ::testing::TestParamInfo<StartInTableCase>& info) {
                             return std::string(info.param.name);
                         });

enum class Kind
{
    Memory,
    Rich,
    Office
};

class StackContract : public ::testing::TestWithParam<std::tuple<Kind, ContractCase>>
{
};

TEST_P(StackContract, LeavesTheSameText)
{
    const auto& [kind, c] = GetParam();
    std::unique_ptr<Target> target;
    if (kind == Kind::Memory) {
        target = std::make_unique<MemoryTarget>();
    } else if (kind == Kind::Rich) {
        target = std::make_unique<RichTarget>();
    } else {
        LEASE_TEST_OFFICE(office);
        target = std::make_unique<OfficeTarget>(std::move(office));
    }
    OStack& stack = target->open(QString::fromUtf8(c.templateText));
    c.script(stack);
    EXPECT_EQ(comparable(target->text()).toStdString(), expectedFor(c, stack));
}

std::string caseName(const ::testing::TestParamInfo<StackContract::ParamType>& info)
{
    static const char* kinds[] = {"Memory", "Rich", "Office"};
    return std::string(kinds[int(std::get<0>(info.param))]) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Report, StackContract,
                         ::testing::Combine(::testing::Values(Kind::Memory, Kind::Rich,
                                                              Kind::Office),
                                            ::testing::ValuesIn(kContract)),
                         caseName);

} // namespace

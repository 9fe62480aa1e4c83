#include "platform/TwipsPerPixel.h"
#include "platform/office/LibreOfficeSuite.h"
#include "reports/RtfPictures.h"
#include "reports/RtfReader.h"
#include "reports/RtfWriter.h"

#include "tests/support/TestFiles.h"
#include "tests/support/Succeeded.h"
#include "tests/support/TestOffice.h"
#include "tests/support/NeededTool.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QUrl>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <map>
#include <ostream>

namespace {

QString fixture(const QString& name)
{
    return testfiles::dataPath(QStringLiteral("reports/rtf/") + name);
}

bool readInto(QTextDocument& document, const QByteArray& rtf)
{
    QTextCursor cursor(&document);
    return readRtf(rtf, cursor).ok();
}

// Every expected text must show, in order.
void expectTextsInOrder(const QString& text, const QStringList& expected)
{
    qsizetype from = 0;
    for (const QString& line : expected) {
        const qsizetype at = text.indexOf(line, from);
        EXPECT_GE(at, 0) << "missing or out of order: " << line.toStdString() << "\nin:\n"
                         << text.toStdString();
        if (at >= 0)
            from = at + line.size();
    }
}

QStringList words(const QString& text)
{
    QString cleaned = text;
    cleaned.remove(QChar(0xFFFC));
    return cleaned.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

int countImages(const QTextDocument& document)
{
    int images = 0;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                ++images;
    return images;
}

class RtfFixture : public ::testing::TestWithParam<const char*>
{
protected:
    QString name() const { return QString::fromLatin1(GetParam()); }
    QStringList expected() const
    {
        return QString::fromUtf8(testfiles::readAll(fixture(name() + QStringLiteral(".expected"))))
            .split(u'\n', Qt::SkipEmptyParts);
    }
    QByteArray rtf() const { return testfiles::readAll(fixture(name() + QStringLiteral(".rtf"))); }
};

TEST_P(RtfFixture, ReadingKeepsAllTheText)
{
    QTextDocument document;
    ASSERT_TRUE(readInto(document, rtf()));
    expectTextsInOrder(document.toPlainText(), expected());
    EXPECT_FALSE(document.toPlainText().contains(QStringLiteral("secret")));
    EXPECT_FALSE(document.toPlainText().contains(QStringLiteral("Hidden title")));
    EXPECT_FALSE(document.toPlainText().contains(QStringLiteral("HYPERLINK")));
}

TEST_P(RtfFixture, OurWriterReadsBackTheSameText)
{
    QTextDocument document;
    ASSERT_TRUE(readInto(document, rtf()));
    QTextDocument again;
    ASSERT_TRUE(readInto(again, writeRtf(document)));
    EXPECT_EQ(again.toPlainText().toStdString(), document.toPlainText().toStdString());
    EXPECT_EQ(countImages(again), countImages(document));
}

TEST_P(RtfFixture, OurWriterOpensInLibreOfficeWithTheSameText)
{
    QTextDocument document;
    ASSERT_TRUE(readInto(document, rtf()));
    const QString path = testfiles::outputDir() + u'/' + name() + QStringLiteral(".rtf");
    ASSERT_TRUE(testfiles::writeAll(path, writeRtf(document)));
    LEASE_TEST_OFFICE(office);
    auto opened = office->openText(path);
    ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
    auto text = opened.value()->plainText();
    ASSERT_TRUE(Succeeded(text));
    EXPECT_EQ(words(text.value()).join(u' ').toStdString(),
              words(document.toPlainText()).join(u' ').toStdString());
}

INSTANTIATE_TEST_SUITE_P(Others, RtfFixture,
                         ::testing::Values("word-processor", "text-editor", "converter"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(RtfWordProcessorFile, KeepsTableTabStopsAndPicture)
{
    QTextDocument document;
    ASSERT_TRUE(readInto(document, testfiles::readAll(fixture(QStringLiteral("word-processor.rtf")))));
    QTextTable* table = nullptr;
    int tabbed = 0;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        if (!table)
            table = QTextCursor(b).currentTable();
        if (b.blockFormat().tabPositions().size() == 2)
            ++tabbed;
    }
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3);
    EXPECT_EQ(table->cellAt(1, 0).firstCursorPosition().block().text().toStdString(), "Sand & gravel");
    EXPECT_GE(tabbed, 2);
    EXPECT_EQ(countImages(document), 1);
}

struct DamagedCase
{
    const char* name;
    QByteArray rtf;
    bool readable;
    const char* shows; // text the document must hold, when readable
};

void PrintTo(const DamagedCase& c, std::ostream* os)
{
    *os << c.name;
}

class RtfDamaged : public ::testing::TestWithParam<DamagedCase>
{
};

TEST_P(RtfDamaged, NeverCrashesAndKeepsWhatItCan)
{
    const DamagedCase& c = GetParam();
    QTextDocument document;
    document.setPlainText(QStringLiteral("kept"));
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    const Result<void> read = readRtf(c.rtf, cursor);
    EXPECT_EQ(read.ok(), c.readable);
    const QString text = document.toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("kept")));
    if (!c.readable)
        EXPECT_EQ(text.toStdString(), "kept");
    else
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.shows))) << text.toStdString();
}

const DamagedCase kDamaged[] = {
    {"NotRichText", QByteArray("plain words"), false, ""},
    {"Empty", QByteArray(), false, ""},
    {"CutShort", QByteArray("{\\rtf1 partial te"), true, "partial te"},
    {"ExtraClosingBraces", QByteArray("{\\rtf1 a}}}} b"), true, "a"},
    {"VeryDeepGroups", QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "deep" +
                           QByteArray(100000, '}') + "}",
     true, "deep"},
    {"BinaryLongerThanTheFile", QByteArray("{\\rtf1 x{\\pict\\pngblip\\bin999999 ab}}"), true, "x"},
    {"CutInsideAnEscape", QByteArray("{\\rtf1 y\\'4"), true, "y"},
    {"NegativeUnicode", QByteArray("{\\rtf1 \\u-3913?z}"), true, "z"},
    {"HugeNumbers", QByteArray("{\\rtf1 \\fs99999999999\\li-99999999999\\cellx99999999999 n}"), true,
     "n"},
    {"PictureWithOddHex", QByteArray("{\\rtf1 {\\pict\\pngblip abc}w}"), true, "w"},
    {"CellWithoutTable", QByteArray("{\\rtf1 c\\cell d\\row e\\par}"), true, "e"},
    {"ByteOrderMark", QByteArray("\xEF\xBB\xBF{\\rtf1 bom}"), true, "bom"},
};

INSTANTIATE_TEST_SUITE_P(Rtf, RtfDamaged, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

// Text as other programs write it: the text it must read as, and that our
// writer must keep through a write and a read.
struct TextCase
{
    const char* name;
    QByteArray rtf;
    const char* text; // UTF-8
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class RtfText : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(RtfText, ReadsAsMeantAndKeepsItThroughOurWriter)
{
    const QString expected = QString::fromUtf8(GetParam().text);
    QTextDocument document;
    ASSERT_TRUE(readInto(document, GetParam().rtf));
    EXPECT_EQ(document.toPlainText().toStdString(), expected.toStdString());
    QTextDocument again;
    ASSERT_TRUE(readInto(again, writeRtf(document)));
    EXPECT_EQ(again.toPlainText().toStdString(), expected.toStdString());
}

const QByteArray kJapaneseFonts =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
    "{\\f1\\fnil\\fcharset128 Mincho;}}";

const TextCase kTexts[] = {
    {"ShiftJisFont", kJapaneseFonts + "\\f1 \\'82\\'a0\\'82\\'a2\\f0  \\'e9}", "\u3042\u3044 \u00e9"},
    {"ShiftJisInAGroup", kJapaneseFonts + "a{\\f1 \\'93\\'fa\\'96\\'7b}b}", "a\u65e5\u672cb"},
    {"GbkFont",
     "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f2\\fnil\\fcharset134 SimSun;}}"
     "\\f2 \\'c4\\'e3\\'ba\\'c3}",
     "\u4f60\u597d"},
    {"DefaultFontCharset",
     "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Times;}}\\'c4\\'e0}",
     "\u0414\u0430"},
    {"CodePageOfTheFontOverridesItsCharset",
     "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0\\cpg1251 Arial;}}\\f0 \\'c4\\'e0}", "\u0414\u0430"},
    {"AnsiFontsTakeTheDocumentCodePage",
     "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 \\'c4\\'e0}", "\u0414\u0430"},
    {"WesternWithoutAFontTable", "{\\rtf1\\ansi \\'e9\\'80}", "\u00e9\u20ac"},
    {"ControlCharacterIsDropped", "{\\rtf1 a\\'01b\\par}", "ab\n"},
    {"ControlCharacterByUnicode", "{\\rtf1 a\\u2?b\\tab c}", "ab\tc"},
    {"TabAfterUnicodeIsItsFallback", "{\\rtf1 \\u8804\t\t8804}", "\u2264\t8804"},
    // Code pages the reader does not know, or whose characters are not single
    // bytes with ASCII below 0x80 (1200 and 1204 are UTF-16), are Windows-1252.
    {"UnknownCodePageIsWindows1252", "{\\rtf1\\ansi\\ansicpg1204 This is caf\\'e9}",
     "This is caf\u00e9"},
    {"TwoByteCodePageIsWindows1252", "{\\rtf1\\ansi\\ansicpg1200 Ab\\'80}", "Ab\u20ac"},
    {"UnknownCodePageOfAFontIsWindows1252",
     "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0\\cpg1204 Arial;}}\\f0 Ab\\'e9}", "Ab\u00e9"},
};

INSTANTIATE_TEST_SUITE_P(Rtf, RtfText, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RtfFonts, FontNamesAreReadInTheirCharset)
{
    QTextDocument document;
    ASSERT_TRUE(readInto(document, "{\\rtf1\\ansi{\\fonttbl{\\f1\\fcharset128 \\'82\\'6c\\'82\\'72 Mincho;}}"
                                   "\\f1 x}"));
    const QTextCharFormat format = QTextCursor(document.begin()).block().begin().fragment().charFormat();
    EXPECT_EQ(format.fontFamilies().toStringList().value(0).toStdString(),
              QString::fromUtf8("\uff2d\uff33 Mincho").toStdString());
    // Written with its characters beyond ASCII as numbers, and read back whole.
    const QByteArray written = writeRtf(document);
    EXPECT_TRUE(written.contains("\\u-211?\\u-205? Mincho;")) << written.toStdString();
    QTextDocument again;
    ASSERT_TRUE(readInto(again, written));
    const QTextCharFormat read = QTextCursor(again.begin()).block().begin().fragment().charFormat();
    EXPECT_EQ(read.fontFamilies().toStringList().value(0).toStdString(),
              QString::fromUtf8("\uff2d\uff33 Mincho").toStdString());
}

// The text of the cell (row, column) of the document's first table.
QString cellText(const QTextDocument& document, int row, int column)
{
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        if (QTextTable* table = QTextCursor(b).currentTable()) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (!cell.isValid())
                return QStringLiteral("<no cell>");
            QTextCursor c = cell.firstCursorPosition();
            c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            return c.selectedText();
        }
    return QStringLiteral("<no table>");
}

// "\intbl" belongs to its whole paragraph: the text before it is cell text.
TEST(RtfTables, TextBeforeInTableIsCellText)
{
    const QByteArray rtf = "{\\rtf1\\trowd\\cellx1000 A\\intbl\\cell\\row}";
    QTextDocument document;
    ASSERT_TRUE(readInto(document, rtf));
    EXPECT_EQ(cellText(document, 0, 0).toStdString(), "A");
    EXPECT_EQ(document.toPlainText().trimmed().toStdString(), "A");
    const QByteArray written = writeRtf(document);
    QTextDocument again;
    ASSERT_TRUE(readInto(again, written));
    EXPECT_EQ(cellText(again, 0, 0).toStdString(), "A");
    EXPECT_EQ(again.toPlainText().toStdString(), document.toPlainText().toStdString());
    EXPECT_EQ(again.blockCount(), document.blockCount()) << "no paragraph added";
}

TEST(RtfTables, RowsWhoseTextComesBeforeInTableMakeOneTable)
{
    const QByteArray rtf = "{\\rtf1\\trowd\\cellx1000\\cellx2000 A{\\b B}\\intbl\\cell C\\intbl\\cell\\row"
                           "\\trowd\\cellx1000\\cellx2000\\pard D\\intbl\\cell\\intbl E\\cell\\row\\pard after\\par}";
    QTextDocument document;
    ASSERT_TRUE(readInto(document, rtf));
    EXPECT_EQ(cellText(document, 0, 0).toStdString(), "AB");
    EXPECT_EQ(cellText(document, 0, 1).toStdString(), "C");
    EXPECT_EQ(cellText(document, 1, 0).toStdString(), "D");
    EXPECT_EQ(cellText(document, 1, 1).toStdString(), "E");
    QTextCursor bold(&document);
    bold.setPosition(int(document.toPlainText().indexOf(u'B')) + 1);
    EXPECT_EQ(bold.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(document.toPlainText().endsWith(QStringLiteral("after\n")));
}

// "\trhdr" marks the rows that repeat at the top of every page a table runs on
// to; only rows that begin the table can. A cell's paragraphs keep their tab
// stops. The writer marks the same rows, so both survive a save.
TEST(RtfTables, HeadingRowsAndCellTabStopsAreReadAndWritten)
{
    const QByteArray rtf =
        "{\\rtf1\\trowd\\trhdr\\cellx5000\\pard\\intbl\\tqr\\tx1440 \\tab H1\\par\\tab "
        "H2\\cell\\row"
        "\\trowd\\trhdr\\cellx5000\\pard\\intbl Units\\cell\\row"
        "\\trowd\\cellx5000\\pard\\intbl\\tqr\\tx1440 \\tab 1\\par\\tab 2\\cell\\row"
        "\\trowd\\trhdr\\cellx5000\\pard\\intbl not a heading\\cell\\row\\pard after\\par}";
    QTextDocument document;
    ASSERT_TRUE(readInto(document, rtf));
    QTextDocument again;
    ASSERT_TRUE(readInto(again, writeRtf(document)));
    for (const QTextDocument* d : {&document, &again}) {
        SCOPED_TRACE(d == &document ? "read" : "written and read again");
        QTextTable* table = nullptr;
        for (QTextBlock b = d->begin(); b.isValid() && !table; b = b.next())
            table = QTextCursor(b).currentTable();
        ASSERT_TRUE(table);
        EXPECT_EQ(table->rows(), 4);
        EXPECT_EQ(table->format().headerRowCount(), 2);
        EXPECT_EQ(cellText(*d, 0, 0).toStdString(), "\tH1\u2029\tH2");
        EXPECT_EQ(cellText(*d, 2, 0).toStdString(), "\t1\u2029\t2");
        // 1440 twips are an inch: as many pixels as the screen has to the inch.
        for (int row : {0, 2}) {
            const QTextTableCell cell = table->cellAt(row, 0);
            for (QTextBlock b = d->findBlock(cell.firstPosition());
                 b.isValid() && b.position() <= cell.lastPosition(); b = b.next()) {
                const QList<QTextOption::Tab> tabs = b.blockFormat().tabPositions();
                ASSERT_EQ(tabs.size(), 1) << b.text().toStdString();
                EXPECT_EQ(tabs[0].type, QTextOption::RightTab);
                EXPECT_NEAR(tabs[0].position, 1440.0 / g_TwipsPerPixelX, 0.01);
            }
        }
    }
}

// Braces that end a cell's paragraph early make the reader put text into a
// table inside the cell. A row holds no rows, so the writer gives that text as
// paragraphs of the cell; no character read may be lost on writing.
struct CellFrameCase
{
    const char* name;
    QByteArray rtf;
    const char* characters; // what is read, blanks and breaks left out
};

void PrintTo(const CellFrameCase& c, std::ostream* os)
{
    *os << c.name;
}

class RtfCellFrames : public ::testing::TestWithParam<CellFrameCase>
{
};

QString Characters(const QTextDocument& document)
{
    return words(document.toPlainText()).join(QString());
}

TEST_P(RtfCellFrames, EveryCharacterReadIsWrittenAgain)
{
    const CellFrameCase& c = GetParam();
    QTextDocument document;
    ASSERT_TRUE(readInto(document, c.rtf));
    EXPECT_EQ(Characters(document).toStdString(), c.characters);
    QTextDocument again;
    ASSERT_TRUE(readInto(again, writeRtf(document)));
    EXPECT_EQ(Characters(again).toStdString(), c.characters);
    QTextDocument third;
    ASSERT_TRUE(readInto(third, writeRtf(again)));
    EXPECT_EQ(Characters(third).toStdString(), c.characters);
}

// "\pard3" is the control word \pard with the parameter 3: its group's text
// is "s". The first two are the files a fuzzer found.
const CellFrameCase kCellFrames[] = {
    {"GroupEndsTheCellParagraph", "{\\rtf1\\intbl{\\pard A}B}C\\cell\\row}", "ABC"},
    {"FuzzedGroupInACell", "{\\rtf1t\\intbl{\\pard3s}1}s\\cell", "ts1s"},
    {"TwoCellsWithGroups",
     "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl{\\pard P}Q\\cell\\intbl{\\pard R}S\\cell\\row}",
     "PQRS"},
};

INSTANTIATE_TEST_SUITE_P(Rtf, RtfCellFrames, ::testing::ValuesIn(kCellFrames),
                         [](const auto& info) { return std::string(info.param.name); });

// Lengths in twips are screen pixels of the screen the program runs on.
class RtfTwips : public ::testing::Test
{
protected:
    void TearDown() override { g_TwipsPerPixelX = g_TwipsPerPixelY = 15; }
};

TEST_F(RtfTwips, IndentsAndTabStopsFollowTheScreen)
{
    g_TwipsPerPixelX = 12; // 120 pixels an inch
    g_TwipsPerPixelY = 10; // 144 pixels an inch
    QTextDocument document;
    ASSERT_TRUE(readInto(document, "{\\rtf1\\pard\\li1440\\sb720\\tx2880 a\\tab b\\par}"));
    const QTextBlockFormat format = document.begin().blockFormat();
    EXPECT_DOUBLE_EQ(format.leftMargin(), 120.0);
    EXPECT_DOUBLE_EQ(format.topMargin(), 72.0);
    ASSERT_EQ(format.tabPositions().size(), 1);
    EXPECT_DOUBLE_EQ(format.tabPositions().front().position, 240.0);
    const QByteArray written = writeRtf(document);
    EXPECT_TRUE(written.contains("\\li1440")) << written.toStdString();
    EXPECT_TRUE(written.contains("\\sb720")) << written.toStdString();
    EXPECT_TRUE(written.contains("\\tx2880")) << written.toStdString();
}

// A tab stop's kind ("\\tqr" right, "\\tqc" centred, else left) belongs to the
// "\\tx" after it and is read and written again with it.
TEST_F(RtfTwips, TabStopsKeepTheirKind)
{
    g_TwipsPerPixelX = 15;
    g_TwipsPerPixelY = 15;
    QTextDocument document;
    ASSERT_TRUE(readInto(document, "{\\rtf1\\pard\\tqr\\tx1191\\tx2400\\tqc\\tx3000 a\\tab b\\par}"));
    const struct
    {
        const char* name;
        double pixels; // twips / 15
        QTextOption::TabType type;
    } expected[] = {{"right", 1191 / 15.0, QTextOption::RightTab},
                    {"left after a right one", 160.0, QTextOption::LeftTab},
                    {"centred", 200.0, QTextOption::CenterTab}};
    const QList<QTextOption::Tab> tabs = document.begin().blockFormat().tabPositions();
    ASSERT_EQ(tabs.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_NEAR(tabs[i].position, expected[i].pixels, 1e-9);
        EXPECT_EQ(tabs[i].type, expected[i].type);
    }
    const QByteArray written = writeRtf(document);
    EXPECT_TRUE(written.contains("\\tqr\\tx1191\\tx2400\\tqc\\tx3000")) << written.toStdString();
}

// A section pasted into a text: its last paragraph, which ends without "\par"
// and runs on into the text after it, keeps the tab stops it was given (a
// table's heading row lost them, and its columns ran together).
TEST_F(RtfTwips, LastParagraphOfAPasteKeepsItsTabStops)
{
    g_TwipsPerPixelX = 15;
    g_TwipsPerPixelY = 15;
    for (const char* before : {"", "text before "}) {
        SCOPED_TRACE(std::string("pasted after \"") + before + "\"");
        QTextDocument document;
        QTextCursor cursor(&document);
        cursor.insertText(QString::fromLatin1(before));
        ASSERT_TRUE(readRtf("{\\rtf1\\pard\\tx1500 A\\par\\pard\\tx3000 Course\\tab Width}", cursor).ok());
        const QTextBlock last = document.lastBlock();
        EXPECT_EQ(last.text().toStdString(), "Course\tWidth");
        const QList<QTextOption::Tab> tabs = last.blockFormat().tabPositions();
        ASSERT_EQ(tabs.size(), 1);
        EXPECT_NEAR(tabs[0].position, 3000 / 15.0, 1e-9);
    }
}

// A paragraph kept with the next on a page stays so through a Note's save.
TEST(RtfParagraphs, KeepWithTheNextIsReadAndWritten)
{
    QTextDocument document;
    ASSERT_TRUE(readInto(document, "{\\rtf1\\pard\\keepn Heading\\par\\pard Text\\par}"));
    const QByteArray written = writeRtf(document);
    EXPECT_EQ(written.count("\\keepn"), 1) << written.toStdString();
    EXPECT_LT(written.indexOf("\\keepn"), written.indexOf("Heading")) << written.toStdString();
    EXPECT_GT(written.indexOf("\\keepn"), written.lastIndexOf("\\pard", written.indexOf("Heading")));
}

TEST_F(RtfTwips, TakenFromTheScreensPixelsPerInch)
{
    const struct
    {
        double x, y;
        int twipsX, twipsY;
    } cases[] = {{96, 96, 15, 15}, {120, 144, 12, 10}, {72, 96.4, 20, 15}, {0, -5, 20, 15},
                 {std::nan(""), 2000, 20, 15}};
    for (const auto& c : cases) {
        SetTwipsPerPixel(c.x, c.y);
        EXPECT_EQ(g_TwipsPerPixelX, c.twipsX) << c.x;
        EXPECT_EQ(g_TwipsPerPixelY, c.twipsY) << c.y;
    }
}

TEST(RtfPages, PaperAndMarginsAreWrittenAndReadBack)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("text"));
    const RtfPage page{16838, 11906, 1134, 567, 850, 1000, true};
    const QByteArray written = writeRtf(document, nullptr, page);
    EXPECT_TRUE(written.contains("\\paperw16838\\paperh11906\\margl1134\\margr850\\margt567\\margb1000"
                                 "\\landscape"))
        << written.toStdString();
    QTextDocument again;
    QTextCursor cursor(&again);
    RtfPage read;
    ASSERT_TRUE(readRtf(written, cursor, &read).ok());
    EXPECT_EQ(read, page);
    EXPECT_EQ(again.toPlainText().toStdString(), "text");
    EXPECT_FALSE(writeRtf(document).contains("\\paperw"));
}

// The first image of a document: its format and what it shows.
std::pair<QTextImageFormat, QImage> firstImage(const QTextDocument& document)
{
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                return {f, document.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>()};
            }
    return {};
}

// A metafile is written as the picture of shapes with its screen bitmap beside
// it: other programs draw the metafile, our reader shows the bitmap.
TEST(RtfPictures, AMetafileKeepsItsScreenBitmap)
{
    QByteArray emf(88, '\0');
    const auto put = [&emf](int at, qint32 v) {
        for (int i = 0; i < 4; ++i)
            emf[at + i] = char((quint32(v) >> (8 * i)) & 0xFF);
    };
    put(0, 1);      // the header record
    put(4, 88);
    put(24, -40);   // frame, 0.01 mm
    put(28, -40);
    put(32, 24040);
    put(36, 15040);
    QImage shown(12, 8, QImage::Format_RGB32);
    shown.fill(QColor(200, 30, 30));
    QTextDocument document;
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p")), shown);
    QTextImageFormat format;
    format.setName(QStringLiteral("p"));
    format.setWidth(480);
    format.setHeight(300);
    format.setProperty(rtfpicture::kBytes, emf);
    format.setProperty(rtfpicture::kKind, QByteArray("emfblip"));
    QTextCursor(&document).insertImage(format);

    const QByteArray written = writeRtf(document);
    EXPECT_TRUE(written.contains("{\\*\\shppict{\\pict\\emfblip\\picw24080\\pich15080\\picwgoal7200"
                                 "\\pichgoal4500"))
        << written.toStdString();
    EXPECT_TRUE(written.contains("{\\nonshppict{\\pict\\pngblip")) << written.toStdString();

    QTextDocument again;
    ASSERT_TRUE(readInto(again, written));
    EXPECT_EQ(countImages(again), 1);
    const auto [read, image] = firstImage(again);
    EXPECT_EQ(read.property(rtfpicture::kKind).toByteArray(), "emfblip");
    EXPECT_EQ(read.property(rtfpicture::kBytes).toByteArray(), emf);
    EXPECT_FALSE(read.boolProperty(rtfpicture::kUnshown));
    EXPECT_DOUBLE_EQ(read.width(), 480.0);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), shown.size());
    EXPECT_EQ(image.pixel(3, 3), shown.pixel(3, 3));
    EXPECT_EQ(writeRtf(again).toStdString(), written.toStdString());
}

// An object another program embedded: what its result shows is shown (its
// picture, or its text; a grey box when it has neither), and the object itself,
// its data above all, is written back byte for byte, once, when the text is
// saved, and again after reading that back.
struct ObjectCase
{
    const char* name;
    QByteArray result;   // the object's result group, empty for none
    const char* text;    // text the document shows, besides "Before" and "After"
    int images;          // pictures shown
    bool pictureShown;   // the first picture is the result's (red), not a stand-in box
};

void PrintTo(const ObjectCase& c, std::ostream* os)
{
    *os << c.name;
}

class RtfObjects : public ::testing::TestWithParam<ObjectCase>
{
};

// A red 4 x 4 PNG as the hex of a "\pict".
QByteArray RedPngHex()
{
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    return png.toHex();
}

TEST_P(RtfObjects, ShowTheResultAndKeepTheObject)
{
    const ObjectCase& c = GetParam();
    // The object as a word processor writes it: class, size, data, result. The
    // data's bytes are ours: an OLE 1 header (version 0x0501, format 2, class
    // name of 8 bytes) and a few bytes of contents.
    const QByteArray objdata = "{\\*\\objdata 0105000002000000080000005061696e74000000"
                               "0000000000000000040000000a0b0c0d}";
    const QByteArray object = "{\\object\\objemb{\\*\\objclass Paint}\\objw600\\objh400" + objdata +
                              c.result + "}";
    const QByteArray rtf = "{\\rtf1\\ansi Before " + object + " After}";
    QTextDocument document;
    ASSERT_TRUE(readInto(document, rtf));
    const QString text = document.toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Before"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("After"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromLatin1(c.text))) << text.toStdString();
    EXPECT_EQ(countImages(document), c.images);
    if (c.images > 0) {
        const QImage shown = firstImage(document).second;
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.pixel(1, 1) == QColor(255, 0, 0).rgb(), c.pictureShown);
    }

    const QByteArray written = writeRtf(document);
    EXPECT_EQ(written.count(objdata), 1) << written.toStdString();
    EXPECT_EQ(written.count("\\object"), 1) << written.toStdString();
    if (c.result.isEmpty()) {
        EXPECT_TRUE(written.contains(object)) << "the whole object as it came";
    }
    QTextDocument again;
    ASSERT_TRUE(readInto(again, written));
    EXPECT_EQ(again.toPlainText(), text);
    EXPECT_EQ(countImages(again), c.images);
    const QByteArray second = writeRtf(again);
    EXPECT_EQ(second.count(objdata), 1) << "a second save keeps the object: " << second.toStdString();
    EXPECT_EQ(second.count("\\object"), 1) << second.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Rtf, RtfObjects,
    ::testing::Values(
        ObjectCase{"PictureResult", "{\\*\\result {\\pict\\pngblip\\picw4\\pich4 " + RedPngHex() + "}}", "",
                   1, true},
        ObjectCase{"TextResult", "{\\*\\result {\\b Shown text}}", "Shown text", 0, false},
        ObjectCase{"NoResult", QByteArray(), "", 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The paragraphs and tables of a document in order, as the Note shows them:
// a paragraph's text ("*" for a picture or an object's box; "^" before a
// centred one), a table as "[" its cells' texts "]", each followed by "|".
std::string Layout(const QTextDocument& document)
{
    QString out;
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) {
            QStringList cells;
            for (int r = 0; r < table->rows(); ++r)
                for (int c = 0; c < table->columns(); ++c) {
                    QTextCursor cell = table->cellAt(r, c).firstCursorPosition();
                    cell.setPosition(table->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
                    cells << cell.selectedText();
                }
            out += u'[' + cells.join(u',') + u']';
        } else if (it.currentFrame()) {
            out += QStringLiteral("<frame>");
        } else {
            if (it.currentBlock().blockFormat().alignment() & Qt::AlignHCenter)
                out += u'^';
            out += it.currentBlock().text().replace(QChar(0xFFFC), u'*');
        }
        out += u'|';
    }
    return out.toStdString();
}

// Files of other programs, opened in a Note and saved unchanged again and
// again: each save reads as the file did, the objects' own rich text and data
// are written once each time, and a save of a save changes nothing, from the
// second on.
struct SaveCase
{
    const char* name;
    QByteArray rtf;
    const char* layout;      // what the file holds, by hand (see Layout)
    QList<QByteArray> kept;  // bytes every save holds once, as the file gave them
    bool wellFormed = true;  // LibreOffice reads the saves as it reads the file
};

void PrintTo(const SaveCase& c, std::ostream* os)
{
    *os << c.name;
}

// A text beginning with a table begins with an empty paragraph in the Note.
const SaveCase kSaveCases[] = {
    // "\intbl" holds for B; A's group left the table before it began.
    {"ParagraphBegunOutsideATable", "{\\rtf1\\intbl{\\pard A}B}", "A|[B]||", {}, false},
    {"TextBeforeATable", "{\\rtf1 A\\par\\trowd\\cellx1000\\intbl B\\cell\\row\\pard C\\par}", "A|[B]|C||", {}},
    {"CentredTextBeforeATable", "{\\rtf1\\pard\\qc A\\par\\trowd\\cellx1000\\intbl B\\cell\\row\\pard C\\par}",
     "^A|[B]|C||", {}},
    {"TwoTablesAnEmptyParagraphApart",
     "{\\rtf1\\trowd\\cellx1000\\intbl A\\cell\\row\\pard\\par\\trowd\\cellx1000\\intbl B\\cell\\row\\pard C}",
     "|[A]||[B]|C|", {}},
    {"TwoTablesTwoEmptyParagraphsApart",
     "{\\rtf1\\trowd\\cellx1000\\intbl A\\cell\\row\\pard\\par\\par\\trowd\\cellx1000\\intbl B\\cell\\row\\pard C}",
     "|[A]|||[B]|C|", {}},
    {"TwoTablesATextApart",
     "{\\rtf1\\trowd\\cellx1000\\intbl A\\cell\\row\\pard X\\par\\trowd\\cellx1000\\intbl B\\cell\\row\\pard C}",
     "|[A]|X|[B]|C|", {}},
    // A table whose first row repeats on every page, its second row of two paragraphs.
    {"TableWithAHeadingRow",
     "{\\rtf1 A\\par\\trowd\\trhdr\\cellx1000\\intbl H\\cell\\row"
     "\\trowd\\cellx1000\\intbl B\\par C\\cell\\row\\pard D\\par}",
     "A|[H,B\u2029C]|D||", {"\\trhdr"}},
    {"TextInAnObject", "{\\rtf1 A{\\object x}B}", "A*B|", {"{\\object x}"}},
    {"ParagraphInAnObject", "{\\rtf1 A{\\object x\\par y}B}", "A*B|", {"{\\object x\\par y}"}},
    {"TextAfterAnObjectsResult", "{\\rtf1 A{\\object{\\*\\objdata 0a0b0c}{\\result R}x}B}", "ARB|",
     {"{\\object{\\*\\objdata 0a0b0c}", "}x}"}},
    {"ObjectInAnObjectsResult",
     "{\\rtf1 A{\\object{\\*\\objdata 0a0b0c}{\\result {\\object{\\*\\objdata 0d0e0f}{\\result inner}} outer}}B}",
     "Ainner outerB|", {"{\\object{\\*\\objdata 0a0b0c}", "{\\object{\\*\\objdata 0d0e0f}"}},
    {"ObjectWithNothingToShowInAResult",
     "{\\rtf1 A{\\object{\\*\\objdata 0a0b0c}{\\result {\\object{\\*\\objdata 0d0e0f}} outer}}B}", "A* outerB|",
     {"{\\object{\\*\\objdata 0a0b0c}", "{\\object{\\*\\objdata 0d0e0f}}"}},
    {"ResultOverTwoParagraphs", "{\\rtf1 A{\\object{\\*\\objdata 0a0b0c}{\\result R\\par S}}B}", "AR|SB|",
     {"{\\object{\\*\\objdata 0a0b0c}"}},
    // What the object's group shows before "\object" is the document's text,
    // not the object's.
    {"TextBeforeTheObjectInItsGroup", "{\\rtf1 A{x\\object{\\*\\objdata 01}{\\result R}}B}", "AxRB|",
     {"\\object{\\*\\objdata 01}"}},
    {"ParagraphBeforeTheObjectInTheDocumentsGroup", "{\\rtf\\qc\\par\\ql\\object}", "^|*|", {"\\object}"}},
    {"ObjectInTheDocumentsGroup", "{\\rtf1 A\\par B\\object}", "A|B*|", {"\\object}"}},
    // Files that end inside an object: it is kept, and closed.
    {"ObjectOpenAtTheEndAfterACell", "{\\rtf1 A\\cell{\\object{\\*\\objdata 01}{\\result R}{}", "|[A,R]||",
     {"\\object{\\*\\objdata 01}"}, false},
    {"ObjectWithDataOpenAtTheEnd", "{\\rtf1 A {\\object{\\*\\objdata 01}", "A *|", {"\\object{\\*\\objdata 01}"},
     false},
    // A code page the reader does not know is Windows-1252 (1204 is UTF-16):
    // the font's name and the text as written, 0xE9 an e acute. Other
    // programs may read the file otherwise than the saves, which say 1252.
    {"UnknownCodePage",
     "{\\rtf1\\ansi\\ansicpg1204\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}"
     "\\pard\\f0\\fs22 This is caf\\'e9\\line{\\b\\f0 bold}\\par}",
     "This is caf\u00e9\u2028bold||", {"Calibri;"}, false},
    // "\\intbl" without a row, a group leaving the table and text after the
    // document's group (a fuzzer's file): "t" in a table, "s" outside it, "1"
    // in a table of its own, which the last "s" comes back to.
    {"InTableWithoutARow", "{\\rtf1t\\intbl{\\pard3s}1}s\\cell", "|[t]|s|[1s]||", {}, false},
    // Tab stops at 0, in a cell and in the paragraph after the table, the
    // text's last.
    {"TabStopsAtZero", "{\\rtf1\\trowd\\cellx1000\\pard\\intbl\\tx0 A\\cell\\row\\pard\\tqr\\tx0 B}",
     "|[A]|B|", {"\\intbl\\tx0 ", "\\tqr\\tx0 "}},
};

// The file and its first three saves, as the Note saves them.
QList<QByteArray> Saves(const QByteArray& rtf)
{
    QList<QByteArray> files{rtf};
    for (int save = 1; save <= 3; ++save) {
        QTextDocument document;
        EXPECT_TRUE(readInto(document, files.back()));
        files << writeRtf(document);
    }
    return files;
}

class RtfSavedAgain : public ::testing::TestWithParam<SaveCase>
{
};

TEST_P(RtfSavedAgain, ReadsAsTheFileAndKeepsTheObjects)
{
    const SaveCase& c = GetParam();
    const QList<QByteArray> files = Saves(c.rtf);
    for (qsizetype i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i == 0 ? std::string("the file") : "save " + std::to_string(i));
        QTextDocument document;
        ASSERT_TRUE(readInto(document, files[i]));
        EXPECT_EQ(Layout(document), c.layout) << files[i].toStdString();
        for (const QByteArray& kept : c.kept)
            EXPECT_EQ(files[i].count(kept), 1) << kept.toStdString() << " in " << files[i].toStdString();
    }
    // The file read once and written, then that read and written again: the
    // same bytes.
    EXPECT_EQ(files[2].toStdString(), files[1].toStdString()) << "the second save changes nothing";
    EXPECT_EQ(files[3].toStdString(), files[2].toStdString()) << "a save of a save changes nothing";
}

INSTANTIATE_TEST_SUITE_P(Rtf, RtfSavedAgain, ::testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The text LibreOffice reads from each file, converted by the test program's
// office; empty without LibreOffice.
std::map<QString, QString> OfficeTexts(const QStringList& paths, const QString& folder)
{
    const QString soffice = LibreOfficeSuite::programDir().isEmpty()
                                ? QStandardPaths::findExecutable(QStringLiteral("soffice"))
                                : LibreOfficeSuite::programDir() + QStringLiteral("/soffice");
    std::map<QString, QString> texts;
    if (soffice.isEmpty() || !QFileInfo(soffice).isExecutable())
        return texts;
    // A file the office cannot read has no text; the cases say which may not.
    (void)ConvertWithTestOffice(paths, folder + QStringLiteral("/text"), QStringLiteral("txt"));
    for (const QString& path : paths) {
        QString text = QString::fromUtf8(testfiles::readAll(folder + QStringLiteral("/text/") +
                                                            QFileInfo(path).completeBaseName() +
                                                            QStringLiteral(".txt")));
        text.remove(QChar(0xFEFF));
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        texts[path] = text;
    }
    return texts;
}

// What a user sees who opens the saves in LibreOffice: every save reads as the
// file does; a file LibreOffice reads otherwise than the Note (a paragraph
// that leaves a table and comes back) reads the same from every save. Two
// tables an empty paragraph apart, made in the Note, stay two tables.
TEST(RtfSavedInLibreOffice, ReadsEverySaveAsTheFile)
{
    const QString folder = testfiles::outputDir() + QStringLiteral("/rtf-saved-again");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QStringList paths;
    for (const SaveCase& c : kSaveCases) {
        const QList<QByteArray> files = Saves(c.rtf);
        for (qsizetype i = 0; i < files.size(); ++i) {
            paths << folder + u'/' + QString::fromLatin1(c.name) + u'-' + QString::number(i) +
                         QStringLiteral(".rtf");
            ASSERT_TRUE(testfiles::writeAll(paths.back(), files[i]));
        }
    }
    // Typed in the Note: a table, and at the end of the text another one.
    QTextDocument typed;
    QTextCursor cursor(&typed);
    cursor.insertTable(1, 1)->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("A"));
    cursor.movePosition(QTextCursor::End);
    cursor.insertTable(1, 1)->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("B"));
    ASSERT_EQ(Layout(typed), "|[A]||[B]||");
    paths << folder + QStringLiteral("/typed.rtf");
    ASSERT_TRUE(testfiles::writeAll(paths.back(), writeRtf(typed)));

    const std::map<QString, QString> texts = OfficeTexts(paths, folder);
    if (texts.empty())
        SKIP_WITHOUT_OFFICE("");
    for (const SaveCase& c : kSaveCases) {
        SCOPED_TRACE(c.name);
        const auto text = [&](int i) {
            return texts.at(folder + u'/' + QString::fromLatin1(c.name) + u'-' + QString::number(i) +
                            QStringLiteral(".rtf"))
                .toStdString();
        };
        EXPECT_FALSE(text(1).empty());
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(text(i), text(c.wellFormed ? 0 : 1)) << "save " << i;
    }
    // The cells' paragraphs, the empty one between, the text's last, which
    // holds a hidden blank alone after the table ending the text (the office's
    // plain text writes hidden text too).
    EXPECT_EQ(texts.at(folder + QStringLiteral("/typed.rtf")).toStdString(), "A\n\nB\n \n");
}

// Texts that end with a table, as the Note saves them on A4 with margins of
// 2 cm, printed by LibreOffice and read page by page by poppler: a word
// processor ends a text with a paragraph after a table that ends it, and a
// table reaching the foot of a page would push that paragraph onto a page of
// its own. The tables differ in their rows (a line each, about 50 to a page),
// so that one of them ends at the foot of its page. Printed, no page is
// blank; read again, each text ends with its table and an empty paragraph, as
// it did, and saved again it is the same.
TEST(RtfSavedInLibreOffice, NoPageIsBlankAfterATableThatEndsTheText)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        SKIP_WITHOUT_TOOL("pdftotext (poppler-utils)");
    const QString folder = testfiles::outputDir();
    const RtfPage a4{11906, 16838, 1134, 1134, 1134, 1134};
    QStringList paths;
    for (int rows = 40; rows <= 60; ++rows) {
        QTextDocument note;
        QTextCursor cursor(&note);
        cursor.insertText(QStringLiteral("Courses"));
        cursor.insertBlock();
        QTextTable* table = cursor.insertTable(rows, 1);
        for (int r = 0; r < rows; ++r)
            table->cellAt(r, 0).firstCursorPosition().insertText(
                QStringLiteral("Course %1").arg(r + 1));
        const QByteArray rtf = writeRtf(note, nullptr, a4);
        QTextDocument read;
        ASSERT_TRUE(readInto(read, rtf));
        EXPECT_TRUE(read.lastBlock().text().isEmpty()) << rows << " rows";
        EXPECT_TRUE(QTextCursor(read.lastBlock().previous()).currentTable()) << rows << " rows";
        const QByteArray again = writeRtf(read, nullptr, a4);
        QTextDocument readAgain;
        ASSERT_TRUE(readInto(readAgain, again));
        EXPECT_EQ(writeRtf(readAgain, nullptr, a4).toStdString(), again.toStdString())
            << rows << " rows";
        paths << folder + QStringLiteral("/table-%1.rtf").arg(rows);
        ASSERT_TRUE(testfiles::writeAll(paths.back(), rtf));
    }
    if (!OfficeInstalled())
        SKIP_WITHOUT_OFFICE("");
    const Result<void> printed = ConvertWithTestOffice(paths, folder, QStringLiteral("pdf"));
    ASSERT_TRUE(printed.ok()) << "LibreOffice did not print the texts: "
                              << printed.error().message.toStdString();
    int twoPages = 0; // texts whose table runs on to a second page
    for (const QString& path : paths) {
        SCOPED_TRACE(QFileInfo(path).fileName().toStdString());
        QProcess read;
        read.start(pdftotext,
                   {folder + u'/' + QFileInfo(path).completeBaseName() + QStringLiteral(".pdf"),
                    QStringLiteral("-")});
        ASSERT_TRUE(read.waitForFinished(60000));
        ASSERT_EQ(read.exitCode(), 0) << "no PDF";
        // poppler ends each page with a form feed.
        QStringList pages = QString::fromUtf8(read.readAllStandardOutput()).split(u'\f');
        if (!pages.isEmpty() && pages.back().isEmpty())
            pages.removeLast();
        for (qsizetype p = 0; p < pages.size(); ++p)
            EXPECT_FALSE(pages[p].trimmed().isEmpty())
                << "page " << p + 1 << " of " << pages.size() << " is blank";
        if (pages.size() > 1 && !pages.back().trimmed().isEmpty())
            ++twoPages;
    }
    EXPECT_GT(twoPages, 0) << "no table runs on to a second page";
}

} // namespace

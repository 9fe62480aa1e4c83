#include "platform/office/LibreOfficeSuite.h"
#include "reports/RtfReader.h"
#include "reports/RtfWriter.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>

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
    auto office = LibreOfficeSuite::start();
    if (!office.ok())
        GTEST_SKIP() << "LibreOffice is not available: " << office.error().message.toStdString();
    auto opened = office.value()->openText(path);
    ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
    auto text = opened.value()->plainText();
    ASSERT_TRUE(text.ok());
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

} // namespace

#include "model/TagReader.h"
#include "model/TagWriter.h"
#include "model/TextFields.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

QByteArray utf16(const QString& text)
{
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

struct Record
{
    QString tag;
    QString value;
    bool lineStart;
};

// Every record of `bytes` until AtEnd; stops after 100 so that a reader that
// never reaches the end fails instead of hanging.
std::vector<Record> readAll(QByteArray bytes)
{
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    TagReader reader(file);
    std::vector<Record> records;
    for (int i = 0; i < 100; ++i) {
        reader.ReadTagLine();
        if (reader.AtEnd)
            return records;
        records.push_back({reader.Tag, reader.Value, reader.LineStart});
    }
    ADD_FAILURE() << "no end of file";
    return records;
}

struct TokenCase
{
    const char* name;
    QString text;
    std::vector<Record> expected;
};

TEST(TagReader, TokenizesRecords)
{
    const std::vector<TokenCase> cases = {
        {"tab or blanks after the tag",
         "@Soil\tClay\r\n@soil   Clay\r\n",
         {{"Soil", "Clay", true}, {"soil", "Clay", true}}},
        {"runs inside and after the value become one blank",
         "@Legend\tred  sand\t\r\n",
         {{"Legend", "red sand ", true}}},
        {"a tag keeps its first 16 characters",
         "@ABCDEFGHIJKLMNOPQRST\tx\r\n",
         {{"ABCDEFGHIJKLMNOP", "x", true}}},
        {"an @ ends the value and starts the next record",
         "\t@Legend\tred@Water\tW1\r\n",
         {{"Legend", "red", false}, {"Water", "W1", false}}},
        {"a tag alone has an empty value", "@Project\r\n", {{"Project", "", true}}},
        {"empty lines and text before the @ are skipped",
         "\r\n\n  junk @Site\tA\r\n\r\n",
         {{"Site", "A", false}}},
        {"a blank instead of a tab",
         "\t@BaseFrictionReduction 0.500000\r\n",
         {{"BaseFrictionRedu", "0.500000", false}}},
        {"blank and tab after the tag", "@Normativa \t1  2\r\n", {{"Normativa", "1 2", true}}},
        {"a record cut by the end of the file", "@Tag\tvalue", {{"Tag", "value", true}}},
        {"a tag cut by the end of the file", "@Tag", {{"Tag", "", true}}},
        {"a lone @ at the end gives one empty record",
         "@Tag\tvalue@",
         {{"Tag", "value", true}, {"", "", false}}},
        {"no record at all", "\r\n  \r\n", {}},
        {"an empty file", "", {}},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Record> records = readAll(utf16(c.text));
        ASSERT_EQ(records.size(), c.expected.size());
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].tag, c.expected[i].tag);
            EXPECT_EQ(records[i].value, c.expected[i].value);
            EXPECT_EQ(records[i].lineStart, c.expected[i].lineStart);
        }
    }
}

TEST(TagReader, OddTrailingByteIsTheEnd)
{
    const std::vector<Record> records = readAll(utf16("@A\t1") + QByteArray(1, 'x'));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].value, "1");
}

TEST(TagReader, LeavesTheNextRecordInTheFile)
{
    // A reader built afresh on the same file (as the view records are read)
    // starts at the "@" that ended the previous record.
    QByteArray bytes = utf16("@A\t1@B\t2");
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    TagReader first(file);
    first.ReadTagLine();
    EXPECT_EQ(first.Tag, "A");
    TagReader second(file);
    second.ReadTagLine();
    EXPECT_EQ(second.Tag, "B");
    EXPECT_EQ(second.Value, "2");
}

// Records of every length up to a few thousand characters, many of them, so that
// a record falls across every boundary of what the reader looks ahead: each
// comes back whole, read by one reader or by a fresh reader for every record.
TEST(TagReader, LongFilesAndLongRecordsReadWhole)
{
    QString text;
    auto length = [](int i) { return i % 97 == 0 ? 3000 : i % 41; };
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("@T%1\t%2\r\n").arg(i).arg(QString(length(i), u'v'));
    for (const bool freshReaders : {false, true}) {
        SCOPED_TRACE(freshReaders ? "a fresh reader for every record" : "one reader");
        QByteArray bytes = utf16(text);
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        auto reader = std::make_unique<TagReader>(file);
        for (int i = 0; i < 3000; ++i) {
            if (freshReaders)
                reader = std::make_unique<TagReader>(file);
            reader->ReadTagLine();
            ASSERT_FALSE(reader->AtEnd) << "record " << i;
            ASSERT_EQ(reader->Tag, QStringLiteral("T%1").arg(i)) << "record " << i;
            ASSERT_EQ(reader->Value.size(), length(i)) << "record " << i;
        }
        reader->ReadTagLine();
        EXPECT_TRUE(reader->AtEnd);
    }
}

TEST(TagReader, MatchesKeywordsByPrefix)
{
    const QStringList table = {"Soil", "Strata", "Water"};
    const struct
    {
        const char* tag;
        int expected;
    } cases[] = {
        {"STRATA", 2}, {"Strat", 0}, {"Soils", 1}, {"soil", 1}, {"Water", 3},
        {"Wat", 0},    {"", 0},      {"Block", 0}, {"SOIL", 1},
    };
    QBuffer file;
    TagReader reader(file);
    reader.Keywords = table;
    for (const auto& c : cases) {
        reader.Tag = c.tag;
        EXPECT_EQ(reader.MatchTagKeyword(), c.expected) << c.tag;
    }
    reader.Keywords.clear();
    reader.Tag = "Soil";
    EXPECT_EQ(reader.MatchTagKeyword(), 0);
    // First match in table order wins.
    EXPECT_EQ(TagReader::MatchKeyword(u"BaseFrictionRedu", {"BackFr", "BaseFr", "Base"}), 2);
}

TEST(TagReader, AtEndGivesMinusOne)
{
    QByteArray bytes = utf16("@Soil\tClay\r\n");
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    TagReader reader(file);
    reader.Keywords = {"Soil"};
    reader.ReadTagLine();
    EXPECT_EQ(reader.MatchTagKeyword(), 1);
    reader.ReadTagLine();
    EXPECT_EQ(reader.AtEnd, 1);
    EXPECT_TRUE(reader.Tag.isEmpty());
    EXPECT_EQ(reader.MatchTagKeyword(), -1);
}

// A line longer than any project text holds stops the reader where the limit is
// passed: the rest of the file, megabytes here, is never read or collected.
TEST(TagReader, AnOverlongLineEndsTheReading)
{
    const qsizetype limit = TagReader::kMaxLineLength;
    const QString far(4 * 1024 * 1024, u'v');
    struct Case
    {
        const char* name;
        QString text;
        int recordsBefore;
        qint64 line; // the overlong line; 0 when the file is sound
    } const cases[] = {
        {"a value of the longest length",
         "@Soil\tA\r\n@Legend\t" + QString(limit - 8, u'v') + "\r\n@Soil\tB\r\n", 3, 0},
        {"a value one longer",
         "@Soil\tA\r\n@Legend\t" + QString(limit - 7, u'v') + "\r\n@Soil\tB\r\n", 1, 2},
        {"a value of megabytes", "@Soil\tA\r\n\t@Legend\t" + far + "\r\n", 1, 2},
        {"blanks that make no value", "@Soil\tA\r\n@Legend" + QString(limit * 2, u' ') + "x\r\n", 1,
         2},
        {"a line without a record", "@Soil\tA\r\n\r\n" + far, 1, 3},
        {"a tag of megabytes", "@" + far, 0, 1},
    };
    for (const Case& c : cases) {
        QByteArray bytes = utf16(c.text);
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        TagReader reader(file);
        int records = 0;
        for (reader.ReadTagLine(); !reader.AtEnd && records < 10; reader.ReadTagLine())
            ++records;
        EXPECT_EQ(records, c.recordsBefore) << c.name;
        EXPECT_EQ(reader.Overlong, c.line != 0) << c.name;
        if (c.line == 0)
            continue;
        EXPECT_EQ(reader.LineNumber(), c.line) << c.name;
        EXPECT_TRUE(reader.Tag.isEmpty() && reader.Value.isEmpty()) << c.name;
        EXPECT_LT(file.pos(), 2 * (2 * limit + 64)) << c.name << ": read past the limit";
        // Later calls read nothing more.
        const qint64 stoppedAt = file.pos();
        reader.ReadTagLine();
        EXPECT_EQ(file.pos(), stoppedAt) << c.name;
        EXPECT_EQ(reader.MatchTagKeyword(), -1) << c.name;
    }
}

// Texts that the tokenizer would cut, split or change, and texts that need no
// escape, as the writer encodes them.
TEST(TextValueEscapes, EncodeAndReadBack)
{
    const struct
    {
        QString raw;
        QString encoded;
    } cases[] = {
        {"plain text", "plain text"},
        {"a@b", "a\\x40b"},
        {"tab\there", "tab\\x09here"},
        {"l1\r\nl2", "l1\\x0D\\x0Al2"},
        {" lead", "\\x20lead"},
        {"a  b", "a \\x20b"},
        {"a   b", "a \\x20 b"},
        {"trail ", "trail "},
        {"C:\\dir", "C:\\dir"},
        {"C:\\x40", "C:\\x5Cx40"},
        {"\\\\x0a", "\\\\x5Cx0a"},
        {"end\\", "end\\"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TagWriter::EncodeText(c.raw), c.encoded) << qPrintable(c.raw);
        QBuffer file;
        file.open(QIODevice::ReadWrite);
        TagWriter writer(file);
        writer.WriteTextLine("\t@Legend\t", c.raw);
        file.seek(0);
        TagReader reader(file);
        reader.ReadTagLine();
        EXPECT_EQ(reader.TextValue(), c.raw) << qPrintable(c.encoded);
    }
}

TEST(TextValueEscapes, OldTextsReadUnchanged)
{
    for (const char* text : {"50% \\x41", "\\x4", "\\xZZ", "\\X40", "a\\b"})
        EXPECT_EQ(TagReader::DecodeText(QString::fromLatin1(text)), QString::fromLatin1(text));
    EXPECT_EQ(TagReader::DecodeText(u"\\x0d\\x0a"), "\r\n");
}

TEST(TextNumbers, FloatsInTheShortestExactForm)
{
    const struct
    {
        float value;
        const char* text;
    } cases[] = {
        {1.5f, "1.5"}, {0.000123f, "0.000123"},     {1.5e6f, "1.5e+006"},    {1e-5f, "1e-005"},
        {0.7f, "0.7"}, {33.33333f, "33.33333"},     {1234567.0f, "1234567"}, {-20.0f, "-20"},
        {0.0f, "0"},   {1.0f / 3.0f, "0.33333334"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TagWriter::Number(c.value), QByteArray(c.text));
        EXPECT_EQ(ParseTextFloat(QString::fromLatin1(c.text)), c.value) << c.text;
    }
}

TEST(TextNumbers, FixedPointInMetres)
{
    const struct
    {
        qint32 value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1, "0.0001"},
        {-1, "-0.0001"},
        {7000, "0.7"},
        {6999, "0.6999"},
        {1234567, "123.4567"},
        {10000000, "1000"},
        {INT_MAX, "214748.3647"},
        {-INT_MAX, "-214748.3647"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TagWriter::Fixed(c.value), QByteArray(c.text));
        EXPECT_EQ(ParseTextFixed(QString::fromLatin1(c.text)), c.value) << c.text;
    }
}

TEST(TextNumbers, ParsingRoundsAndRefuses)
{
    EXPECT_EQ(ParseTextFixed(u"0.7"), 7000);
    EXPECT_EQ(ParseTextFixed(u"0.00005"), 1);
    EXPECT_EQ(ParseTextFixed(u"-0.00005"), -1);
    EXPECT_EQ(ParseTextFixed(u"1.23456789e+002"), 1234568);
    EXPECT_EQ(ParseTextFixed(u"300000"), std::nullopt);
    EXPECT_EQ(ParseTextFixed(u"1,5"), std::nullopt);
    EXPECT_EQ(ParseTextFloat(u"1.5e+03"), 1500.0f);
    EXPECT_EQ(ParseTextFloat(u"1.5e+003"), 1500.0f);
    EXPECT_EQ(ParseTextFloat(u"1e39"), std::nullopt);
    EXPECT_EQ(ParseTextFloat(u"nan"), std::nullopt);
    EXPECT_EQ(ParseTextInt(u"12.5"), std::nullopt);

    qint32 a = 7, b = 8, c = 9;
    EXPECT_EQ(ReadIntFields(u"1 2 x 4", {&a, &b, &c}), 2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 9);
    float f = 3.0f;
    EXPECT_FALSE(ReadFloatField(u"", f));
    EXPECT_TRUE(ReadFloatField(u"2.5 kPa", f));
    EXPECT_EQ(f, 2.5f);
}

} // namespace

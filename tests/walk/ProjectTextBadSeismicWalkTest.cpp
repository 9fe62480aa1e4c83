#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "model/OBlock.h"
#include "model/OGabionWall.h"
#include "model/OSoil.h"
#include "model/OStrata.h"
#include "platform/FrameworkIds.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <string>

// A project text (the sample gabion wall) with a seismic record added whose
// value is no number this program reads, as another program or an editor may
// write it: the project opens, and the message of what was left out names the
// line, the record and the value; the record's setting stays as it was.
namespace {

struct BadSeismicCase
{
    const char* name;
    const char* record;
    const char* value;
};

void PrintTo(const BadSeismicCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProjectTextBadSeismicWalk : public ::testing::TestWithParam<BadSeismicCase>
{
};

TEST_P(ProjectTextBadSeismicWalk, TheMessageNamesTheLineNotRead)
{
    const BadSeismicCase& c = GetParam();
    ProgramWalk walk;
    QString text;
    ASSERT_TRUE(readSampleText("document/gabion.txt", text));
    const QString bad =
        QStringLiteral("@%1\t%2\r\n").arg(QLatin1String(c.record), QLatin1String(c.value));
    const qsizetype views = text.indexOf(QStringLiteral("@NVIEWS"));
    ASSERT_GT(views, 0);
    text.insert(views, QStringLiteral("@HorizontalAcceleration\t0.1\r\n") + bad);
    // Lines counted in the text written: the bad record's is one more than the
    // line breaks before it.
    const qsizetype line = text.left(text.indexOf(bad)).count(QLatin1Char('\n')) + 1;
    const QString path = walk.folder() + QStringLiteral("/seismic.txt");
    ASSERT_TRUE(writeProjectText(path, text));

    QString shown;
    walk.answer([&shown](Modal& message) {
        shown = message.text();
        message.clickButton(QStringLiteral("OK"));
    });
    ASSERT_TRUE(walk.start({path}));
    EXPECT_TRUE(walk.allAnswered()) << "no word about the line";
    CTolvenhartDoc* doc = walk.document();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(shown.contains(QStringLiteral("Line %1: @%2 holds \"%3\"")
                                   .arg(line)
                                   .arg(QLatin1String(c.record), QLatin1String(c.value))))
        << shown.toStdString();
    // The good record before it is read; the bad one changes nothing.
    EXPECT_FLOAT_EQ(doc->m_fSeismicKh, 0.1f);
    EXPECT_EQ(doc->m_fSeismicThird, 0.0f);
    EXPECT_EQ(doc->m_bCriticalAcceleration, 0);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

INSTANTIATE_TEST_SUITE_P(
    Walk, ProjectTextBadSeismicWalk,
    ::testing::Values(BadSeismicCase{"CriticalNan", "CriticalAcceleration", "nan"},
                      BadSeismicCase{"CriticalInf", "CriticalAcceleration", "inf"},
                      BadSeismicCase{"CriticalHuge", "CriticalAcceleration", "3.5e38"},
                      BadSeismicCase{"CriticalComma", "CriticalAcceleration", "1,5"},
                      BadSeismicCase{"SurchargeNan", "SeismicSurcharge", "nan"},
                      BadSeismicCase{"SurchargeInf", "SeismicSurcharge", "inf"},
                      BadSeismicCase{"SurchargeHuge", "SeismicSurcharge", "3.5e38"},
                      BadSeismicCase{"SurchargeComma", "SeismicSurcharge", "1,5"}),
    [](const auto& info) { return std::string(info.param.name); });

// File > Open of the slope sample with three fields no dialog would take: a
// friction of 1e12 degrees, a cohesion of -5 kPa and a point of the top
// stratum whose Y is text. The message at opening names each line; the fields
// keep what they had (a new soil's 0) and the point is left out.
TEST(ProjectTextBadFieldWalk, FileOpenNamesEveryLineNotTaken)
{
    ProgramWalk walk;
    QString text;
    ASSERT_TRUE(readSampleText("document/slope.txt", text));
    struct Bad
    {
        QString good, bad;
        qsizetype line = 0;
    };
    Bad bad[] = {{QStringLiteral("\t@Friction\t24\r\n"), QStringLiteral("\t@Friction\t1e12\r\n")},
                 {QStringLiteral("\t@Cohesion\t10\r\n"), QStringLiteral("\t@Cohesion\t-5\r\n")},
                 {QStringLiteral("\t@Point\t20 5\r\n"), QStringLiteral("\t@Point\t20 abc\r\n")}};
    for (Bad& b : bad) {
        const qsizetype at = text.indexOf(b.good);
        ASSERT_GE(at, 0) << b.good.toStdString();
        text.replace(at, b.good.size(), b.bad);
        b.line = text.left(at).count(QLatin1Char('\n')) + 1;
    }
    const QString path = walk.folder() + QStringLiteral("/damaged-slope.txt");
    ASSERT_TRUE(writeProjectText(path, text));

    walk.answer([](Modal& start) { start.key(Qt::Key_Escape); });
    ASSERT_TRUE(walk.start());
    walk.answer([&path](Modal& files) {
        files.type(path);
        files.key(Qt::Key_Return);
    });
    QString shown;
    walk.answer([&shown](Modal& message) {
        shown = message.text();
        message.clickButton(QStringLiteral("OK"));
    });
    ASSERT_TRUE(walk.command(FrameworkCommand::FileOpen));
    EXPECT_TRUE(walk.allAnswered()) << "no word about the lines";
    // Each line says what stands in its place.
    const QString expected[] = {
        QStringLiteral("Line %1: @Friction holds \"1e12\"").arg(bad[0].line),
        QStringLiteral("; the line was not read, and soil Clay keeps its @Friction of 0 degrees."),
        QStringLiteral("Line %1: @Cohesion holds \"-5\"").arg(bad[1].line),
        QStringLiteral("; the line was not read, and soil Clay keeps its @Cohesion of 0 kPa."),
        QStringLiteral("Line %1: @Point holds \"20 abc\"").arg(bad[2].line),
        QStringLiteral("; the line was not read, and stratum Top runs straight from its point at "
                       "(10, 0) m to the next one.")};
    for (const QString& line : expected)
        EXPECT_TRUE(shown.contains(line)) << line.toStdString() << " not in\n"
                                          << shown.toStdString();
    CTolvenhartDoc* doc = walk.document();
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->m_Soils.empty());
    EXPECT_EQ(doc->m_Soils.front()->Friction, 0.0f);
    EXPECT_EQ(doc->m_Soils.front()->Cohesion, 0.0f);
    ASSERT_FALSE(doc->m_Strata.empty());
    // Top keeps (0, 0), (10, 0) and (40, 5).
    EXPECT_EQ(doc->m_Strata.front()->Points.size(), 3u);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

// File > Open of the block sample without the width of its first wall B1,
// written as the program writes a project text, as a UTF-8 text (as editors
// on Linux save one) and as an 8-bit text (Latin-1, as an editor may save it),
// its title "Muro à blocchi". The first opens with the message that B1 was
// left out, no line giving its width, and B2, which stands on it, with it,
// each by the line of its record: nothing is kept 0 m wide to be lost at the
// next save. The others are refused, saying what the file is and what the
// program reads.
enum class TextBytes
{
    Utf16,
    Utf8,
    Latin1
};

struct OpenTextCase
{
    const char* name;
    TextBytes bytes;
    const char* found; // what the refusal says the file is; none: the file opens
};

void PrintTo(const OpenTextCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProjectTextOpenWalk : public ::testing::TestWithParam<OpenTextCase>
{
};

TEST_P(ProjectTextOpenWalk, TheUserIsToldWhatWasNotTaken)
{
    const OpenTextCase& c = GetParam();
    ProgramWalk walk;
    QString text;
    ASSERT_TRUE(readSampleText("document/block.txt", text));
    const QString width = QStringLiteral("\t@Width  \t5\r\n");
    const qsizetype at = text.indexOf(width);
    ASSERT_GT(at, 0);
    text.remove(at, width.size());
    text.replace(QStringLiteral("@Project\tBlock wall"),
                 QStringLiteral("@Project\tMuro à blocchi"));
    // The walls' records, counted by hand: the line breaks before each, plus one.
    const auto recordLine = [&text](const char* record) {
        return text.left(text.indexOf(QLatin1String(record))).count(u'\n') + 1;
    };
    const qsizetype b1 = recordLine("@Block\tB1"), b2 = recordLine("@Block\tB2");
    const QString path = walk.folder() + QStringLiteral("/block-without-width.txt");
    if (c.bytes == TextBytes::Utf16) {
        ASSERT_TRUE(writeProjectText(path, text));
    } else {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes == TextBytes::Utf8 ? text.toUtf8() : text.toLatin1());
    }

    walk.answer([](Modal& start) { start.key(Qt::Key_Escape); });
    ASSERT_TRUE(walk.start());
    walk.answer([&path](Modal& files) {
        files.type(path);
        files.key(Qt::Key_Return);
    });
    QString shown;
    walk.answer([&shown](Modal& message) {
        shown = message.text();
        message.clickButton(QStringLiteral("OK"));
    });
    walk.command(FrameworkCommand::FileOpen);
    EXPECT_TRUE(walk.allAnswered()) << "no word about the file";
    const QStringList expected =
        c.found ? QStringList{QStringLiteral("The file is not a project text: it is %1. The "
                                             "program reads a project text as a UTF-16 text")
                                  .arg(QLatin1String(c.found))}
                : QStringList{QStringLiteral("Line %1: block wall B1 was left out, since no line "
                                             "gives its size (@Width).")
                                  .arg(b1),
                              QStringLiteral("Line %1: block wall B2 was left out, since the wall "
                                             "it stands on (B1) is missing.")
                                  .arg(b2)};
    for (const QString& line : expected)
        EXPECT_TRUE(shown.contains(line)) << line.toStdString() << " not in\n"
                                          << shown.toStdString();
    QStringList blocks;
    if (CTolvenhartDoc* doc = walk.document())
        for (const auto& block : doc->m_BlockWalls)
            blocks << block->Name;
    EXPECT_EQ(blocks.join(u' ').toStdString(), "");
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

INSTANTIATE_TEST_SUITE_P(
    Walk, ProjectTextOpenWalk,
    ::testing::Values(OpenTextCase{"BlockWithoutWidth", TextBytes::Utf16, nullptr},
                      OpenTextCase{"Utf8Text", TextBytes::Utf8, "a UTF-8 text"},
                      OpenTextCase{"EightBitText", TextBytes::Latin1, "an 8-bit text"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The gabion sample as UTF-16 without its byte-order mark, whole and from its
// first soil on (as another program may write a project text), opened with
// File > Open: after the message of the missing mark, every record is there,
// the first one too. File > Export Project Text then proposes the project's
// name, that of the text it came from, and the text written holds the first
// record. What the sample holds, as its lines read: the project "Gabion wall",
// the soils "Stone fill", "Backfill" and "Foundation", the wall GW1.
namespace {

struct UnmarkedCase
{
    const char* name;
    bool fromFirstSoil;
    const char* project;
    const char* firstRecord; // of the text exported
};

void PrintTo(const UnmarkedCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProjectTextWithoutMarkWalk : public ::testing::TestWithParam<UnmarkedCase>
{
};

TEST_P(ProjectTextWithoutMarkWalk, OpensEveryRecordAndExportsUnderItsName)
{
    const UnmarkedCase& c = GetParam();
    ProgramWalk walk;
    QString text;
    ASSERT_TRUE(readSampleText("document/gabion.txt", text));
    ASSERT_TRUE(text.startsWith(QStringLiteral("@Project\tGabion wall\r\n")));
    if (c.fromFirstSoil)
        text = text.mid(text.indexOf(QStringLiteral("@Soil\t")));
    const QString path = walk.folder() + QStringLiteral("/gabion-unmarked.txt");
    ASSERT_TRUE(writeProjectText(path, text, false));

    walk.answer([](Modal& start) { start.key(Qt::Key_Escape); });
    ASSERT_TRUE(walk.start());
    walk.answer([&path](Modal& files) {
        files.type(path);
        files.key(Qt::Key_Return);
    });
    QString told;
    walk.answer([&told](Modal& message) {
        told = message.text();
        message.clickButton(QStringLiteral("OK"));
    });
    ASSERT_TRUE(walk.command(FrameworkCommand::FileOpen));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_EQ(told.toStdString(), "Error reading unicode TEXT file!");
    CTolvenhartDoc* doc = walk.document();
    ASSERT_NE(doc, nullptr) << "the text was refused";
    EXPECT_EQ(doc->m_strProject.toStdString(), c.project);
    QStringList soils;
    for (const auto& soil : doc->m_Soils)
        soils << soil->Name;
    EXPECT_EQ(soils.join(u',').toStdString(), "Stone fill,Backfill,Foundation");
    ASSERT_EQ(doc->m_GabionWalls.size(), 1u);

    const QString folder = walk.folder() + QStringLiteral("/out");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString exported = folder + QStringLiteral("/exported.txt");
    QString proposed;
    walk.answer([&](Modal& files) {
        if (auto* dialog = qobject_cast<QFileDialog*>(files.window()))
            proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        files.type(exported);
        files.key(Qt::Key_Return);
    });
    ASSERT_TRUE(walk.command(CommandId::ExportText));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_EQ(proposed.toStdString(), "gabion-unmarked.txt");
    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "nothing exported";
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString written = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_TRUE(written.startsWith(QString::fromLatin1(c.firstRecord)))
        << written.left(60).toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("@Soil\tStone fill\r\n")));
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

INSTANTIATE_TEST_SUITE_P(
    Walk, ProjectTextWithoutMarkWalk,
    ::testing::Values(UnmarkedCase{"Whole", false, "Gabion wall", "@Project\tGabion wall\r\n"},
                      UnmarkedCase{"FromTheFirstSoil", true, "", "@Normativa \t"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

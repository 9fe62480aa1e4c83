#include "document/CTolvenhartDoc.h"
#include "document/files/ProjectTextFile.h"
#include "document/files/TextImportCompletion.h"
#include "model/TagReader.h"
#include "platform/CFormat.h"
#include "tests/support/DocumentFakes.h"
#include "tests/support/InstalledPack.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestCatalogue.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

#include <clocale>

#include <gtest/gtest.h>

namespace {

// UTF-16 little-endian with its byte-order mark, lines ending in CR LF.
QByteArray ProjectText(const QString& lines)
{
    QString text = lines;
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QByteArray bytes("\xFF\xFE", 2);
    bytes += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

class ProjectTextTest : public ::testing::Test
{
protected:
    ProjectTextTest()
    {
        FillTestCatalogue(catalogue);
        services.prompter = &prompter;
        services.products = &catalogue;
        services.loadOstrelFacing = LoadTestFacing;
    }

    QString Sample(const char* name) const
    {
        return testfiles::dataPath(QStringLiteral("document/") + QString::fromLatin1(name));
    }
    QString Written(const QByteArray& bytes) const
    {
        const QString path = QDir(dir).filePath(QStringLiteral("in.txt"));
        testfiles::writeAll(path, bytes);
        return path;
    }
    QString Out() const { return QDir(dir).filePath(QStringLiteral("out.txt")); }

    // The messages of lines not read come from the language pack.
    InstalledEnglishPack pack;
    ProductCatalogue catalogue;
    ScriptedPrompter prompter;
    DocumentServices services;
    QString dir = testfiles::outputDir();
};

TEST_F(ProjectTextTest, SamplesExportBackByteForByte)
{
    for (const char* name : {"slope.txt", "gabion.txt", "block.txt", "ostrel.txt"}) {
        CTolvenhartDoc doc(services);
        const auto read = doc.ReadTextFile(Sample(name));
        ASSERT_TRUE(read.ok()) << name;
        EXPECT_TRUE(read.value().IsEmpty()) << name;
        ASSERT_TRUE(doc.WriteTextFile(Out()).ok());
        EXPECT_EQ(testfiles::readAll(Out()), testfiles::readAll(Sample(name))) << name;
    }
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(ProjectTextTest, NumbersAreWrittenAlikeUnderACommaLocale)
{
    CTolvenhartDoc doc(services);
    ASSERT_TRUE(doc.ReadTextFile(Sample("slope.txt")).ok());
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* cLocale = std::setlocale(LC_ALL, "de_DE.UTF-8");
    const bool written = doc.WriteTextFile(Out()).ok();
    if (cLocale)
        std::setlocale(LC_ALL, "C");
    QLocale::setDefault(previous);
    ASSERT_TRUE(written);
    EXPECT_EQ(testfiles::readAll(Out()), testfiles::readAll(Sample("slope.txt")));
}

TEST_F(ProjectTextTest, SlopeSampleGivesItsModel)
{
    CTolvenhartDoc doc(services);
    ASSERT_TRUE(doc.ReadTextFile(Sample("slope.txt")).ok());
    EXPECT_EQ(doc.m_strProject, "Demo project");
    EXPECT_EQ(doc.m_strSite, "Riverside");
    EXPECT_EQ(doc.m_nStandardId, 3);
    EXPECT_EQ(doc.m_nSeismicClass, 30401);
    EXPECT_EQ(doc.m_TypeClass[11], 31501);
    ASSERT_EQ(doc.m_Soils.size(), 2u);
    EXPECT_FLOAT_EQ(doc.m_Soils[1]->Friction, 32.0f);
    ASSERT_EQ(doc.m_Strata.size(), 3u);
    EXPECT_EQ(doc.m_Strata[0]->Soil.get(), doc.m_Soils[0].get());
    EXPECT_EQ(doc.m_Strata[2]->BedRock, 1);
    ASSERT_EQ(doc.m_Strata[0]->Points.size(), 4u);
    EXPECT_EQ(doc.m_Strata[0]->Points[2]->X, 200000);
    EXPECT_EQ(doc.m_Strata[0]->Points[2]->Y, 50000);
    ASSERT_EQ(doc.m_WaterLines.size(), 1u);
    EXPECT_EQ(doc.m_WaterLines[0]->Points[1]->Y, 10000);
    ASSERT_EQ(doc.m_Forces.size(), 3u);
    EXPECT_EQ(doc.m_Forces[0]->Type, OForce::kSingle);
    EXPECT_EQ(doc.m_Forces[0]->Class, 30101);
    EXPECT_EQ(doc.m_Forces[1]->Type, OForce::kTie);
    EXPECT_FLOAT_EQ(doc.m_Forces[1]->Length, 8.0f);
    EXPECT_EQ(doc.m_Forces[2]->Type, OForce::kLinear);
    ASSERT_EQ(doc.m_Pressures.size(), 1u);
    EXPECT_EQ(doc.m_Pressures[0]->ToX, 300000);
    EXPECT_FLOAT_EQ(doc.m_fSeismicKh, 0.15f);
    EXPECT_FLOAT_EQ(doc.m_fSeismicKv, 0.075f);
    EXPECT_EQ(doc.m_bHasTies, 1);
    EXPECT_EQ(doc.m_bHasLoads, 1);
    EXPECT_FALSE(doc.m_Segments.IsEmpty());
}

TEST_F(ProjectTextTest, WallSamplesAreCompleted)
{
    CTolvenhartDoc gabion(services);
    ASSERT_TRUE(gabion.ReadTextFile(Sample("gabion.txt")).ok());
    ASSERT_EQ(gabion.m_GabionWalls.size(), 1u);
    const auto& courses = gabion.m_GabionWalls[0]->Gabions;
    ASSERT_EQ(courses.size(), 3u);
    EXPECT_NE(courses[2]->Corners[2], QPoint());

    CTolvenhartDoc block(services);
    ASSERT_TRUE(block.ReadTextFile(Sample("block.txt")).ok());
    ASSERT_EQ(block.m_BlockWalls.size(), 2u);
    const OBlock& b1 = *block.FindBlockWall("B1");
    const OBlock& b2 = *block.FindBlockWall("B2");
    EXPECT_EQ(b1.ProductType, 3);
    EXPECT_EQ(b1.PitchP, 6000);
    EXPECT_EQ(b1.FlapJ, 12000);
    // Product values for the gravel class: C1.
    EXPECT_FLOAT_EQ(b1.Rinfos[0]->Interaction, 0.9f);
    EXPECT_FLOAT_EQ(b1.Rinfos[1]->Strength, 35.0f);
    EXPECT_EQ(b1.Corners[OBlock::BackTop], QPoint(50400, 40000));
    // B2 stands on B1: its foot is at B1's top, set back by its backing.
    EXPECT_EQ(b2.Corners[OBlock::FaceFoot], QPoint(10400, 40000));

    CTolvenhartDoc ostrel(services);
    ASSERT_TRUE(ostrel.ReadTextFile(Sample("ostrel.txt")).ok());
    ASSERT_EQ(ostrel.m_OstrelWalls.size(), 1u);
    const OOstrel& wall = *ostrel.m_OstrelWalls[0];
    EXPECT_EQ(wall.CornersA[2], QPoint(50600, 60000));
    // The step of the second block: 4 layers of the facing pitch above the base.
    EXPECT_EQ(wall.CornersB[3], QPoint(50000, 15000));
}

TEST_F(ProjectTextTest, OstrelCornersOfThreeBlocks)
{
    OOstrel wall;
    wall.Abscissa = 10.0f;
    wall.Ordinate = 1.0f;
    wall.WallHeight = 8.0f;
    wall.NumberOfBlocks = 3;
    wall.Block1LayerLength = 6.0f;
    wall.Block2LayerLength = 5.0f;
    wall.Block3LayerLength = 4.0f;
    wall.Block2Layers = 4;
    wall.Block3Layers = 2;
    wall.FacingPitch = 0.5f;
    for (int side : {1, -1}) {
        wall.WallSide = side;
        TextImportCompletion::DeriveOstrelCorners(wall);
        EXPECT_EQ(wall.CornersA[0], QPoint(100000, 10000));
        EXPECT_EQ(wall.CornersA[1], QPoint(100000 + side * 40000, 10000));
        EXPECT_EQ(wall.CornersA[2].x(), side > 0 ? 100000 + 800 + 60000 : 100000 - 1600 - 60000);
        EXPECT_EQ(wall.CornersA[3], QPoint(100000 + side * 800, 90000));
        const int c2 = 100000 + side * 40000;
        EXPECT_EQ(wall.CornersB[0], QPoint(c2 + side * 800, 20000));
        EXPECT_EQ(wall.CornersB[1], QPoint(c2 + side * 10000, 20000));
        EXPECT_EQ(wall.CornersB[2], QPoint(c2 + side * 10800, 40000));
        EXPECT_EQ(wall.CornersB[3], QPoint(c2 + side * 20000, 40000));
    }
}

TEST_F(ProjectTextTest, ReadingMergesByNameWithoutRegardToCase)
{
    CTolvenhartDoc doc(services);
    doc.m_Soils.push_back(std::make_unique<OSoil>());
    doc.m_Soils.back()->Name = QStringLiteral("Gravel");
    const auto read = doc.ReadTextFile(Written(ProjectText(QStringLiteral(
        "@Soil\tclay\n\t@Friction\t20\n\t@Cohesion\t5\n@Soil\tCLAY\n\t@Friction\t25\n"))));
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(doc.m_Soils.size(), 2u);
    EXPECT_EQ(doc.m_Soils[1]->Name, "clay");
    EXPECT_FLOAT_EQ(doc.m_Soils[1]->Friction, 25.0f);
    EXPECT_FLOAT_EQ(doc.m_Soils[1]->Cohesion, 5.0f);
}

// The seismic values beside the coefficients, the seismic surcharge (kPa) and
// the request to search the critical seismic coefficient, are read from their
// records and written back after the coefficients, each only when set.
struct SeismicCase
{
    const char* name;
    const char* records; // after the horizontal coefficient
    qint32 asked;
    float surchargeKPa;
    const char* written; // the lines written back between the coefficient and NVIEWS
};

void PrintTo(const SeismicCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProjectTextSeismic : public ProjectTextTest, public ::testing::WithParamInterface<SeismicCase>
{
};

TEST_P(ProjectTextSeismic, TheValuesAreReadAndWrittenBack)
{
    const SeismicCase& c = GetParam();
    CTolvenhartDoc doc(services);
    const QString text =
        QStringLiteral("@Soil\tClay\n\t@Friction\t20\n@HorizontalAcceleration\t0.1\n") +
        QString::fromLatin1(c.records) + QStringLiteral("@NVIEWS\t1\n");
    ASSERT_TRUE(doc.ReadTextFile(Written(ProjectText(text))).ok());
    EXPECT_EQ(doc.m_bCriticalAcceleration, c.asked);
    EXPECT_FLOAT_EQ(doc.m_fSeismicThird, c.surchargeKPa);
    EXPECT_FLOAT_EQ(doc.m_fSeismicKh, 0.1f);
    ASSERT_TRUE(doc.WriteTextFile(Out()).ok());
    const QByteArray out = testfiles::readAll(Out());
    const QString back = QString::fromUtf16(reinterpret_cast<const char16_t*>(out.constData() + 2),
                                            (out.size() - 2) / 2);
    EXPECT_TRUE(back.contains(QStringLiteral("@HorizontalAcceleration\t0.1\r\n") +
                              QString::fromLatin1(c.written) + QStringLiteral("@NVIEWS")))
        << back.toStdString();
}

const SeismicCase kSeismicCases[] = {
    {"CriticalAsked", "@CriticalAcceleration\t1\n", 1, 0.0f, "@CriticalAcceleration\t1\r\n"},
    {"CriticalAskedByAnyNonZero", "@CriticalAcceleration\t7\n", 1, 0.0f,
     "@CriticalAcceleration\t1\r\n"},
    {"CriticalNotAsked", "@CriticalAcceleration\t0\n", 0, 0.0f, ""},
    {"OlderTextWithoutEither", "", 0, 0.0f, ""},
    {"Surcharge", "@SeismicSurcharge\t12.5\n", 0, 12.5f, "@SeismicSurcharge\t12.5\r\n"},
    // 100 psf = 100 x 0.04788026 kPa = 4.788026 kPa, written to six significant
    // digits as 4.78803.
    {"SurchargeToSixDigits", "@SeismicSurcharge\t4.788026\n", 0, 4.788026f,
     "@SeismicSurcharge\t4.78803\r\n"},
    {"SurchargeZero", "@SeismicSurcharge\t0\n", 0, 0.0f, ""},
    // Read in any order, written surcharge first.
    {"CriticalAndSurcharge", "@CriticalAcceleration\t1\n@seismicsurcharge\t20\n", 1, 20.0f,
     "@SeismicSurcharge\t20\r\n@CriticalAcceleration\t1\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Texts, ProjectTextSeismic, ::testing::ValuesIn(kSeismicCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectTextTest, DamagedTextsGiveAnErrorAndNoDocument)
{
    const QByteArray unknownRecord =
        ProjectText(QStringLiteral("@Soil\tClay\n\t@Friction\t20\n@Bogus\t1\n"));
    CTolvenhartDoc doc(services);
    const auto read = doc.ReadTextFile(Written(unknownRecord));
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().code, Error::BadFormat);
    EXPECT_TRUE(read.error().message.contains("Bogus"));

    // Opened as a project: the message, and the open fails.
    for (const QByteArray& bytes : {unknownRecord, QByteArray("not a project"), QByteArray()}) {
        prompter.clear();
        CTolvenhartDoc opened(services);
        EXPECT_FALSE(opened.OnOpenDocument(Written(bytes)));
        EXPECT_FALSE(prompter.calls().empty());
        EXPECT_EQ(prompter.calls().back().icon, Prompter::Icon::Error);
    }
}

// A file that is no project text is refused saying what it was found to be
// and what a project text is: a UTF-8 text with its mark or without (as
// editors on Linux save one; plain ASCII is UTF-8 as well), a text of other
// 8-bit characters (here Latin-1 "à", E0, which no UTF-8 text holds before a
// blank), a UTF-16 text of the other byte order with its mark or without, an
// empty file, other data. Among them the four characters "@Tie" as an ASCII
// text. A character of two bytes cut by the end of the 512 bytes the reader
// looks at (C3 A0 is "à" in UTF-8) leaves the text UTF-8.
TEST_F(ProjectTextTest, AFileThatIsNoProjectTextSaysWhatItIs)
{
    const QString utf16be = QStringLiteral("@Soil\tClay\r\n");
    QByteArray bigEndian;
    for (QChar c : utf16be)
        bigEndian +=
            QByteArray(1, char(c.unicode() >> 8)) + QByteArray(1, char(c.unicode() & 0xFF));
    const QByteArray longName = "@Soil\t" + QByteArray(505, 'a') + "\xC3\xA0\r\n";
    ASSERT_EQ(longName.indexOf('\xA0'), 512);
    const struct
    {
        const char* name;
        QByteArray bytes;
        const char* found;
    } cases[] = {
        {"ASCII", QByteArray("@Soil\tClay\r\n\t@Friction\t20\r\n"), "a UTF-8 text"},
        {"UTF-8 accented", QByteArray("@Soil\tArgilla \xC3\xA0\r\n"), "a UTF-8 text"},
        {"UTF-8 cut at the head's end", longName, "a UTF-8 text"},
        {"8-bit accented", QByteArray("@Soil\tArgilla \xE0\r\n"), "an 8-bit text"},
        {"ASCII tie", QByteArray("@Tie"), "a UTF-8 text"},
        {"UTF-8 with its mark", QByteArray("\xEF\xBB\xBF@Soil\tClay\r\n"), "a UTF-8 text"},
        {"big-endian", QByteArray("\xFE\xFF", 2) + bigEndian,
         "a UTF-16 text with its bytes in the other order (big-endian)"},
        {"big-endian without its mark", bigEndian,
         "a UTF-16 text with its bytes in the other order (big-endian)"},
        {"empty", QByteArray(), "an empty file"},
        {"data", QByteArray("\x00\x01\x02\x03\x04\x05", 6), "data, not a text"},
    };
    for (const auto& c : cases) {
        CTolvenhartDoc doc(services);
        const auto read = doc.ReadTextFile(Written(c.bytes));
        ASSERT_FALSE(read.ok()) << c.name;
        EXPECT_EQ(read.error().message.toStdString(),
                  "The file is not a project text: it is " + std::string(c.found) +
                      ". The program reads a project text as a UTF-16 text (little-endian, "
                      "beginning with its byte-order mark), as it writes one.")
            << c.name;
        EXPECT_TRUE(doc.m_Soils.empty()) << c.name;
        EXPECT_TRUE(doc.m_Forces.empty()) << c.name;
    }
}

// The words the reader puts into the pack's sentences of a line not read or
// an object left out come from the pack as well: under a pack that says them
// in Italian (the English pack's strings, its sentences kept, the words
// translated) each message of the table says them so. The block sample
// without B1's width leaves out B1 and B2, which stands on it; B2's record is
// on line 67 of the sample, 66 without that line.
TEST_F(ProjectTextTest, TheWordsOfItsMessagesComeFromThePack)
{
    QJsonObject strings;
    for (int id : LanguagePack::current()->stringIds())
        strings.insert(QString::number(id), LanguagePack::text(id));
    const std::pair<int, const char*> words[] = {
        {2850, "terreno"},
        {2851, "strato"},
        {2852, "linea d'acqua"},
        {2853, "muro a blocchi"},
        {2854, "muro di gabbioni"},
        {2855, "muro Ostrel"},
        {2856, "forza"},
        {2857, "forza lineare"},
        {2858, "tirante"},
        {2859, "sovraccarico"},
        {2860, "il progetto"},
        {2861, "corso %s di %s"},
        {2862, "rinforzo %s di %s"},
        {2863, "0 o 1"},
        {2864, "un numero intero"},
        {2865, "X e Y, ciascuno %s"},
        {2866, "X e Y (e fino a %s altri), ciascuno %s"},
        {2867, "una X maggiore di %s m, quella del punto prima"},
        {2868, "Riga %s: %s è stato tralasciato, poiché una sua misura non è stata letta."},
        {2869, "Riga %s: %s è stato tralasciato, poiché il muro su cui poggia (%s) manca."},
    };
    for (const auto& [id, word] : words)
        strings.insert(QString::number(id), QString::fromUtf8(word));
    const QByteArray path =
        WriteStringsPack(QStringLiteral("italian-words.rcc"), QJsonDocument(strings).toJson());
    ASSERT_FALSE(path.isEmpty());
    const InstalledPack italian(path.constData());
    ASSERT_EQ(LanguagePack::text(2850), "terreno");

    QString blockSample = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(testfiles::readAll(Sample("block.txt")).constData() + 2));
    blockSample.remove(u'\r');
    ASSERT_TRUE(blockSample.contains(QStringLiteral("\t@Width  \t5\n")));
    blockSample.remove(QStringLiteral("\t@Width  \t5\n"));
    const struct
    {
        const char* name;
        QString text;
        const char* said; // a part of the message
    } cases[] = {
        {"Soil", QStringLiteral("@Soil\tClay\n\t@Color\t1 x 2\n"), "and terreno Clay keeps"},
        {"Stratum", QStringLiteral("@Strata\tTop\n\t@Point\t0 0\n\t@Point\t10 x\n"),
         "where it needs X e Y, ciascuno "},
        {"StratumPoint", QStringLiteral("@Strata\tTop\n\t@Point\t0 0\n\t@Point\t10 x\n"),
         "and strato Top runs straight"},
        {"WaterLine", QStringLiteral("@Water\tWT\n\t@Point\t5 0\n\t@Point\t1 0\n"),
         "where it needs una X maggiore di 5 m, quella del punto prima; the line was not read, "
         "and linea d'acqua WT runs straight"},
        {"WaterPressure", QStringLiteral("@Water\tWT\n\t@Point\t0 0 x\n"),
         "where it needs X e Y (e fino a 2 altri), ciascuno "},
        {"BlockWall", QStringLiteral("@Block\tB1\n\t@Width\tx\n"),
         "Riga 1: muro a blocchi B1 è stato tralasciato, poiché una sua misura non è stata letta."},
        {"BlockOnOneLeftOut", blockSample,
         "Riga 66: muro a blocchi B2 è stato tralasciato, poiché il muro su cui poggia (B1) "
         "manca."},
        {"Reinforcement",
         QStringLiteral("@Block\tB1\n\t@Width\t2\n\t@Height\t1\n\t\t@Producer\tAcme Geo\n"
                        "\t\t@Length\tx\n"),
         "and rinforzo 1 di muro a blocchi B1 keeps"},
        {"GabionWall", QStringLiteral("@Wall\tGW1\n\t@NT_diaframmi\t1.5\n"),
         "where it needs un numero intero; the line was not read, and muro di gabbioni GW1 keeps"},
        {"Course",
         QStringLiteral("@Wall\tGW1\n\t@Gabion\n\t\t@Width\t2\n\t\t@Height\t1\n"
                        "\t\t@Backing\tx\n"),
         "and corso 1 di muro di gabbioni GW1 keeps"},
        {"OstrelWall", QStringLiteral("@Ostrel\tOW1\n"), "Line 1: muro Ostrel OW1 was left out"},
        {"Force", QStringLiteral("@Force\tF1\n\t@Intensity\tx\n"), "and forza F1 keeps"},
        {"LinearForce", QStringLiteral("@Linear\tL1\n\t@Intensity\tx\n"),
         "and forza lineare L1 keeps"},
        {"Tie", QStringLiteral("@Tie\tT1\n"), "Line 1: tirante T1 was left out"},
        {"Surcharge", QStringLiteral("@Pressure\tQ1\n"), "Line 1: sovraccarico Q1 was left out"},
        {"Project", QStringLiteral("@CriticalAcceleration\tx\n"),
         "where it needs 0 o 1; the line was not read, and il progetto keeps"},
    };
    for (const auto& c : cases) {
        CTolvenhartDoc doc(services);
        const auto read = doc.ReadTextFile(Written(ProjectText(c.text)));
        ASSERT_TRUE(read.ok()) << c.name;
        const QString told = read.value().Dropped.join(u'\n');
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.said)))
            << c.name << ": " << c.said << "\nnot in\n"
            << told.toStdString();
    }
}

// The four characters "@Tie" as a project text make a tie of no name, no
// pitch and no length: it is left out and listed, not kept at 0.
TEST_F(ProjectTextTest, ATieNoLineSizesIsLeftOut)
{
    CTolvenhartDoc doc(services);
    const auto read = doc.ReadTextFile(Written(ProjectText(QStringLiteral("@Tie"))));
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(doc.m_Forces.empty());
    EXPECT_EQ(read.value().Dropped.join(u'\n').toStdString(),
              "Line 1: tie without a name was left out, since no line gives its size (@Pitch).");
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_TRUE(prompter.calls()[0].text.contains(read.value().Dropped[0]));
}

// A line longer than any project text holds refuses the file before anything of
// it is merged, wherever the line stands.
TEST_F(ProjectTextTest, AnOverlongLineRefusesTheFileAndMergesNothing)
{
    const QString far(TagReader::kMaxLineLength + 3 * 1024 * 1024, u'x');
    struct Case
    {
        const char* name;
        QString text;
        int line;
    } const cases[] = {
        {"in a soil", "@Soil\tClay\n\t@Friction\t20\n\t@Legend\t" + far + "\n", 3},
        {"after the objects", "@Soil\tClay\n@NVIEWS\t1\n" + far, 3},
        {"a title", "@Project\t" + far + "\n@Soil\tClay\n", 1},
    };
    for (const Case& c : cases) {
        CTolvenhartDoc doc(services);
        const auto read = doc.ReadTextFile(Written(ProjectText(c.text)));
        ASSERT_FALSE(read.ok()) << c.name;
        EXPECT_EQ(read.error().code, Error::BadFormat) << c.name;
        EXPECT_EQ(read.error().position, c.line) << c.name;
        EXPECT_TRUE(read.error().message.startsWith(QStringLiteral("Line %1 ").arg(c.line)))
            << c.name << ": " << qPrintable(read.error().message);
        EXPECT_TRUE(doc.m_Soils.empty()) << c.name;
        EXPECT_TRUE(doc.m_strProject.isEmpty()) << c.name;
    }
}

// Every prefix of a sample, and the sample with one byte changed, either reads or
// is refused; what reads can be written again. Run under the sanitizers, this
// also shows that nothing reads or writes out of bounds.
TEST_F(ProjectTextTest, CutAndScrambledSamplesAreReadOrRefused)
{
    for (const char* name : {"slope.txt", "gabion.txt", "block.txt", "ostrel.txt"}) {
        const QByteArray sample = testfiles::readAll(Sample(name));
        for (qsizetype at = 0; at < sample.size(); at += 29) {
            QByteArray scrambled = sample;
            scrambled[at] = char(scrambled[at] ^ 0x5A);
            for (const QByteArray& bytes : {sample.left(at), scrambled}) {
                CTolvenhartDoc doc(services);
                if (doc.ReadTextFile(Written(bytes)).ok()) {
                    EXPECT_TRUE(doc.WriteTextFile(Out()).ok()) << name << " at " << at;
                }
            }
        }
    }
}

// The gabion sample without its mark, whole and from its first soil on (as
// another program may write a project text): read from its first byte, every
// record is there, the first one too, after the message of the missing mark;
// written back, the text holds them with its mark. What the sample holds, as
// its lines read: the project "Gabion wall", the soils "Stone fill",
// "Backfill" and "Foundation", the wall GW1.
TEST_F(ProjectTextTest, ATextWithoutItsMarkLosesNoRecord)
{
    const QByteArray sample = testfiles::readAll(Sample("gabion.txt"));
    ASSERT_TRUE(sample.startsWith("\xFF\xFE"));
    const QByteArray unmarked = sample.mid(2);
    const QByteArray soil = QByteArray("@\0S\0o\0i\0l\0", 10);
    ASSERT_GT(unmarked.indexOf(soil), 0);
    const struct
    {
        const char* name;
        QByteArray bytes;
        const char* project;
        const char* firstLine; // of the text written back
    } cases[] = {
        {"Whole", unmarked, "Gabion wall", "@Project\tGabion wall"},
        {"SoilFirst", unmarked.mid(unmarked.indexOf(soil)), "", "@Normativa \t"},
    };
    for (const auto& c : cases) {
        prompter.clear();
        CTolvenhartDoc doc(services);
        const auto read = doc.ReadTextFile(Written(c.bytes));
        ASSERT_TRUE(read.ok()) << c.name << ": " << read.error().message.toStdString();
        ASSERT_FALSE(prompter.calls().empty()) << c.name;
        EXPECT_EQ(prompter.calls()[0].text, "Error reading unicode TEXT file!") << c.name;
        EXPECT_EQ(doc.m_strProject.toStdString(), c.project) << c.name;
        QStringList soils;
        for (const auto& s : doc.m_Soils)
            soils << s->Name;
        EXPECT_EQ(soils.join(u',').toStdString(), "Stone fill,Backfill,Foundation") << c.name;
        ASSERT_EQ(doc.m_GabionWalls.size(), 1u) << c.name;
        EXPECT_EQ(doc.m_GabionWalls[0]->Name, "GW1") << c.name;
        ASSERT_TRUE(doc.WriteTextFile(Out()).ok());
        const QByteArray written = testfiles::readAll(Out());
        const QString text = QString::fromUtf16(
            reinterpret_cast<const char16_t*>(written.constData() + 2), (written.size() - 2) / 2);
        EXPECT_TRUE(written.startsWith("\xFF\xFE")) << c.name;
        EXPECT_TRUE(text.startsWith(QString::fromLatin1(c.firstLine)))
            << text.left(40).toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("@Soil\tStone fill\r\n"))) << c.name;
    }
}

TEST_F(ProjectTextTest, ATextWithoutItsMarkIsReadAfterTheMessage)
{
    QByteArray bytes = ProjectText(QStringLiteral("@Project\tP\n@Soil\tClay\n"));
    bytes[0] = 'x';
    bytes[1] = 0;
    CTolvenhartDoc doc(services);
    ASSERT_TRUE(doc.ReadTextFile(Written(bytes)).ok());
    EXPECT_EQ(prompter.calls().at(0).text, "Error reading unicode TEXT file!");
    EXPECT_EQ(doc.m_Soils.size(), 1u);
}

TEST_F(ProjectTextTest, WhatTheCompletionLeavesOutIsReported)
{
    const QString text = QStringLiteral(
        "@Soil\tClay\n"
        "@Strata\tLoose\n\t@Point\t0 0\n\t@Point\t10 0\n"
        "@Strata\tGround\n\t@Soil\tClay\n\t@Point\t0 -1\n\t@Point\t10 -1\n"
        "@Block\tNoProduct\n\t@Origin \t0 0\n\t@Width  \t2\n\t@Height \t1\n"
        "\t\t@Producer\tNobody\n\t\t@Family  \tNone\n\t\t@Model   \tX\n\t\t@ID_Rinfo\t0\n"
        "@Block\tKeepsFirst\n\t@Origin \t5 0\n\t@Width  \t2\n\t@Height \t1\n"
        "\t\t@Producer\tAcme Geo\n\t\t@Family  \tGrid\n\t\t@Model   \tG 55\n\t\t@ID_Rinfo\t0\n"
        "\t\t@Producer\tAcme Geo\n\t\t@Family  \tGrid\n\t\t@Model   \tG 99\n\t\t@ID_Rinfo\t0\n"
        "@Block\tOnNothing\n\t@Backing\t0\n\t@PiggyBack\tMissing\n\t@Width  \t2\n\t@Height \t1\n"
        "\t\t@Producer\tAcme Geo\n\t\t@Family  \tGrid\n\t\t@Model   \tG 35\n\t\t@ID_Rinfo\t13\n"
        "@Block\tOnKept\n\t@Backing\t0\n\t@PiggyBack\tkeepsfirst\n\t@Width  \t2\n\t@Height \t1\n"
        "\t\t@Producer\tAcme Geo\n\t\t@Family  \tGrid\n\t\t@Model   \tG 35\n\t\t@ID_Rinfo\t13\n");
    CTolvenhartDoc doc(services);
    const auto read = doc.ReadTextFile(Written(ProjectText(text)));
    ASSERT_TRUE(read.ok());
    const QStringList& dropped = read.value().Dropped;
    ASSERT_EQ(dropped.size(), 4) << dropped.join(u'\n').toStdString();
    EXPECT_TRUE(dropped[0].startsWith("Stratum Loose"));
    EXPECT_TRUE(dropped[1].startsWith("Block wall NoProduct"));
    EXPECT_TRUE(dropped[2].contains("G 99"));
    // Its record's line counted by hand: 1 Clay, 2 to 4 Loose, 5 to 8 Ground,
    // 9 to 16 NoProduct, 17 to 28 KeepsFirst, 29 OnNothing.
    EXPECT_EQ(dropped[3].toStdString(), "Line 29: block wall OnNothing was left out, since the "
                                        "wall it stands on (Missing) is missing.");
    ASSERT_EQ(doc.m_Strata.size(), 1u);
    ASSERT_EQ(doc.m_BlockWalls.size(), 2u);
    EXPECT_EQ(doc.FindBlockWall("KeepsFirst")->Rinfos.size(), 1u);
    // A stack named in another letter case is grounded.
    EXPECT_TRUE(doc.FindBlockWall("OnKept"));
    // The user is told, once.
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_TRUE(prompter.calls()[0].text.contains("Stratum Loose"));
}

TEST_F(ProjectTextTest, BlockWallsWithoutACatalogueAreAllReported)
{
    DocumentServices noCatalogue = services;
    noCatalogue.products = nullptr;
    CTolvenhartDoc doc(noCatalogue);
    const auto read = doc.ReadTextFile(Sample("block.txt"));
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(doc.m_BlockWalls.empty());
    EXPECT_EQ(read.value().Dropped.size(), 2);
}

TEST_F(ProjectTextTest, ViewsOpenAsTheFileAsksAndReadTheirRecords)
{
    std::vector<std::unique_ptr<FakeView>> opened;
    DocumentServices withViews = services;
    withViews.openAnotherView = [&](CTolvenhartDoc& doc) {
        opened.push_back(std::make_unique<FakeView>(&doc));
        return true;
    };
    CTolvenhartDoc doc(withViews);
    // Views close before their document.
    const auto closeViews = qScopeGuard([&] { opened.clear(); });
    FakeView first(&doc);
    const QString text =
        QStringLiteral("@Soil\tClay\n@NVIEWS\t3\n\t@VIEW\tone\n\t@VIEW\ttwo\n\t@VIEW\tthree\n");
    ASSERT_TRUE(doc.ReadTextFile(Written(ProjectText(text))).ok());
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(first.name, "one");
    EXPECT_EQ(opened[0]->name, "two");
    EXPECT_EQ(opened[1]->name, "three");
    EXPECT_EQ(first.hints.back(), kHintRepaint);

    // The views write their records back after the count.
    ASSERT_TRUE(doc.WriteTextFile(Out()).ok());
    const QByteArray written = testfiles::readAll(Out());
    EXPECT_TRUE(
        written.endsWith(ProjectText(QStringLiteral("@NVIEWS\t3\n\t@VIEW\tone\n\t@VIEW\ttwo\n\t@"
                                                    "VIEW\tthree\n"))
                             .mid(2)));
}

TEST_F(ProjectTextTest, AViewCountIsBounded)
{
    int opened = 0;
    std::vector<std::unique_ptr<FakeView>> views;
    DocumentServices withViews = services;
    withViews.openAnotherView = [&](CTolvenhartDoc& doc) {
        ++opened;
        views.push_back(std::make_unique<FakeView>(&doc));
        return true;
    };
    CTolvenhartDoc doc(withViews);
    const auto closeViews = qScopeGuard([&] { views.clear(); });
    FakeView first(&doc);
    const auto read =
        doc.ReadTextFile(Written(ProjectText(QStringLiteral("@NVIEWS\t2000000000\n"))));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(opened, ProjectTextFile::kMaxViews - 1);
    EXPECT_EQ(read.value().ViewsAsked, 2000000000);
    EXPECT_FALSE(prompter.calls().empty());

    // Without windows the count is kept and written back.
    CTolvenhartDoc bare(services);
    ASSERT_TRUE(bare.ReadTextFile(Written(ProjectText(QStringLiteral("@NVIEWS\t-5\n")))).ok());
    EXPECT_EQ(bare.m_nViewsInText, 0);
}

// The project texts the tests and walks open hold only values their dialogs
// take: none of their lines is refused (what the completion reports, a
// product the test catalogue lacks, is another matter).
TEST_F(ProjectTextTest, EverySampleTextOpensWithoutAMessage)
{
    QStringList names;
    for (const char* folder : {"document", "document/rebuild", "walk"})
        for (const QString& name : QDir(testfiles::dataPath(QString::fromLatin1(folder)))
                                       .entryList({QStringLiteral("*.txt")}, QDir::Files))
            names << QString::fromLatin1(folder) + u'/' + name;
    ASSERT_GE(names.size(), 10);
    for (const QString& name : names) {
        CTolvenhartDoc doc(services);
        const auto read = doc.ReadTextFile(testfiles::dataPath(name));
        ASSERT_TRUE(read.ok()) << name.toStdString();
        const QStringList refused =
            read.value().Dropped.filter(QRegularExpression(QStringLiteral("^Line \\d+: ")));
        EXPECT_TRUE(refused.isEmpty())
            << name.toStdString() << ": " << refused.join(u'\n').toStdString();
    }
}

// A value a record's field cannot take, put into the slope sample in place of
// a good one: the project opens, the field keeps what it had before the line
// (a point is left out), and the message names the line, the record and the
// value. The ranges are those the dialogs accept: friction 0-89 degrees,
// cohesion 0-100000 kPa, Ru 0-1, unit weights 0-50 kN/m3, Poisson 0-0.5,
// lengths and points within 100000 m, slopes within 90 degrees. (A value
// that gives an object's size leaves the object out: ProjectTextRefusedLine.)
struct BadFieldKind
{
    const char* name;
    const char* line; // as the sample writes it, without its value
    const char* good; // the sample's value
    // The field, or the points, after reading; `kept` is what the sample gives
    // without the line.
    QString (*field)(const CTolvenhartDoc&);
    const char* kept;
    bool negativeAllowed;
    const char* huge; // a number beyond the field's range
    // What the message says stands instead of the line.
    const char* instead;
    const char* sample = "slope.txt";
};

QString Number(double value)
{
    return QString::number(value);
}

QString PointsOf(const OPointList& points)
{
    QStringList texts;
    for (const auto& p : points)
        texts << QStringLiteral("%1 %2").arg(p->X).arg(p->Y);
    return texts.join(u';');
}

const OForce& ForceNamed(const CTolvenhartDoc& doc, const char* name)
{
    for (const auto& force : doc.m_Forces)
        if (force->Name == QLatin1String(name))
            return *force;
    static const OForce none;
    return none;
}

const BadFieldKind kBadFieldKinds[] = {
    {"Friction", "\t@Friction\t", "24",
     [](const CTolvenhartDoc& d) { return Number(d.m_Soils[0]->Friction); }, "0", false, "1e12",
     "soil Clay keeps its @Friction of 0 degrees"},
    {"Cohesion", "\t@Cohesion\t", "10",
     [](const CTolvenhartDoc& d) { return Number(d.m_Soils[0]->Cohesion); }, "0", false, "1e12",
     "soil Clay keeps its @Cohesion of 0 kPa"},
    {"Ru", "\t@Ru\t", "0", [](const CTolvenhartDoc& d) { return Number(d.m_Soils[0]->Ru); }, "0",
     false, "1.5", "soil Clay keeps its @Ru of 0"},
    {"WetDensity", "\t@WetDensity\t", "19",
     [](const CTolvenhartDoc& d) { return Number(d.m_Soils[0]->WetUnitWeight); }, "0", false, "51",
     "soil Clay keeps its @WetDensity of 0 kN/m3"},
    {"Poisson", "\t@PoissonCoefficient\t", "0.3",
     [](const CTolvenhartDoc& d) { return Number(d.m_Soils[0]->Poisson); }, "0.3", false, "0.6",
     "soil Clay keeps its @PoissonCoefficient of 0.3"},
    {"Elastic", "\t@ElasticModulus    \t", "20000",
     [](const CTolvenhartDoc& d) { return Number(d.m_Soils[0]->ElasticModulus); }, "0", false,
     "1e39", "soil Clay keeps its @ElasticModulus of 0 kPa"},
    // Top's third point, (20, 5), and the water line's second, (40, 1) with no
    // pressure: the line is left out, the others stay, and the line runs
    // straight on from the point before.
    {"StratumPoint", "\t@Point\t20 ", "5",
     [](const CTolvenhartDoc& d) { return PointsOf(d.m_Strata[0]->Points); },
     "0 0;100000 0;400000 50000", true, "1e12",
     "stratum Top runs straight from its point at (10, 0) m to the next one"},
    {"WaterPoint", "\t@Point\t40 1 ", "0",
     [](const CTolvenhartDoc& d) { return PointsOf(d.m_WaterLines[0]->Points); }, "0 -20000", true,
     "1e12", "water line WT runs straight from its point at (0, -2) m to the next one"},
    {"ForceAbscissa", "\t@Abscissa\t", "25",
     [](const CTolvenhartDoc& d) { return Number(ForceNamed(d, "F1").X); }, "0", true, "1e12",
     "force F1 keeps its @Abscissa of 0 m"},
    {"ForceSlope", "\t@Slope    \t", "10",
     [](const CTolvenhartDoc& d) { return Number(ForceNamed(d, "F1").Slope); }, "0", true, "91",
     "force F1 keeps its @Slope of 0 degrees"},
    {"ForceIntensity", "\t@Intensity\t", "100",
     [](const CTolvenhartDoc& d) { return Number(ForceNamed(d, "F1").Intensity); }, "0", true,
     "1e39", "force F1 keeps its @Intensity of 0 kN"},
    // (A surcharge's ends are its size: ProjectTextRefusedLine.)
    {"PressureIntensity", "\t@Intensity   \t", "20",
     [](const CTolvenhartDoc& d) { return Number(d.m_Pressures[0]->Intensity); }, "0", true, "1e39",
     "surcharge Q1 keeps its @Intensity of 0 kPa"},
};

struct BadFieldCase
{
    const BadFieldKind* kind;
    QString value;
};

void PrintTo(const BadFieldCase& c, std::ostream* os)
{
    *os << c.kind->name << ' ' << c.value.toStdString();
}

// Every kind with text, nan, inf, a number beyond its range and, where the
// field takes none, a negative one.
std::vector<BadFieldCase> BadFieldCases()
{
    std::vector<BadFieldCase> cases;
    for (const BadFieldKind& kind : kBadFieldKinds) {
        for (const char* value : {"abc", "nan", "inf", kind.huge})
            cases.push_back({&kind, QString::fromLatin1(value)});
        if (!kind.negativeAllowed)
            cases.push_back({&kind, QStringLiteral("-5")});
    }
    return cases;
}

class ProjectTextBadField : public ProjectTextTest,
                            public ::testing::WithParamInterface<BadFieldCase>
{
};

TEST_P(ProjectTextBadField, IsNotTakenAndTheLineIsNamed)
{
    const BadFieldCase& c = GetParam();
    // The sample is UTF-16 with its byte-order mark; the data has no terminating zero.
    const QByteArray bytes = testfiles::readAll(Sample(c.kind->sample));
    ASSERT_GE(bytes.size(), 2);
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                      (bytes.size() - 2) / 2);
    text.remove(u'\r');
    const QString good =
        QString::fromLatin1(c.kind->line) + QString::fromLatin1(c.kind->good) + u'\n';
    const qsizetype at = text.indexOf(good);
    ASSERT_GE(at, 0) << "the sample has no line " << good.toStdString();
    text.replace(at, good.size(), QString::fromLatin1(c.kind->line) + c.value + u'\n');
    const qsizetype line = text.left(at).count(u'\n') + 1;
    // "@Tag value" as the line reads, blanks made one.
    const QString written = (QString::fromLatin1(c.kind->line) + c.value).simplified().mid(1);
    const QString tag = written.section(u' ', 0, 0);
    const QString shown = written.section(u' ', 1);

    // The field as the sample gives it without the line at all.
    CTolvenhartDoc without(services);
    QString none = text;
    none.remove(at, text.indexOf(u'\n', at) - at + 1);
    ASSERT_TRUE(without.ReadTextFile(Written(ProjectText(none))).ok());
    EXPECT_EQ(c.kind->field(without), QString::fromLatin1(c.kind->kept));

    CTolvenhartDoc doc(services);
    const auto read = doc.ReadTextFile(Written(ProjectText(text)));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(c.kind->field(doc), QString::fromLatin1(c.kind->kept));
    const QString named = QStringLiteral("Line %1: @%2 holds \"%3\"").arg(line).arg(tag, shown);
    const QStringList& dropped = read.value().Dropped;
    ASSERT_EQ(dropped.size(), 1) << dropped.join(u'\n').toStdString();
    EXPECT_TRUE(dropped[0].startsWith(named)) << dropped[0].toStdString();
    EXPECT_TRUE(dropped[0].endsWith(
        QStringLiteral("; the line was not read, and %1.").arg(QLatin1String(c.kind->instead))))
        << dropped[0].toStdString();
    // Told before anything else can happen: the message of the opening.
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_TRUE(prompter.calls()[0].text.contains(named));
}

INSTANTIATE_TEST_SUITE_P(Texts, ProjectTextBadField, ::testing::ValuesIn(BadFieldCases()),
                         [](const auto& info) {
                             QString value = info.param.value;
                             value.replace(u'-', QStringLiteral("Minus")).replace(u'.', u'p');
                             value.replace(u'+', u'p');
                             return std::string(info.param.kind->name) + "_" + value.toStdString();
                         });

} // namespace

namespace {

// A line put into a sample after a good one, with the lines ending in LF
// alone or in CR LF: the line is listed with its number and nothing of it is
// taken (the good line's value stays); an object whose size the line gave is
// left out and listed with the line of its record. The values the dialogs
// take: a gabion wall's tilt 0 to 45 degrees, kh 0 to 1, kv -0.5 to 0.5, a
// colour's parts 0 to 255, lengths within 100000 m, a block wall's width and
// height and a course's height more than 0, a tie's length more than 0 and its
// pitch more than 1 m. Without a bad line, the good line is taken out: an
// object no line of which gives its size is left out as well, and a block
// wall standing on one left out is listed with the line of its own record.
struct RefusedLineCase
{
    const char* name;
    const char* sample;
    const char* good; // the sample's line, without its end
    const char* bad;  // the line put after it; none: the good line is taken out
    // What the line would have changed, and its value in the sample (or
    // without the object left out). Without them, the whole project: as the
    // sample gives it.
    QString (*state)(const CTolvenhartDoc&) = nullptr;
    const char* kept = nullptr;
    const char* leftOutRecord = nullptr; // the line of the record left out
    const char* leftOut = nullptr;       // how the message names it
    const char* says = nullptr;          // words the message gives
    bool listed = true;                  // the line itself is listed
    const char* then = nullptr;          // a message after these, after its line
    // The size must be more than 0: 0 and -5 are refused as well.
    bool positive = true;
    const char* thenRecord = nullptr; // the line of the record `then` names
};

// A float as the sample writes it (6 digits).
QString F(float value)
{
    return QString::number(double(value), 'g', 6);
}

QString Colour(qint32 rgb)
{
    return QStringLiteral("%1 %2 %3")
        .arg(rgb & 0xFF)
        .arg((rgb >> 8) & 0xFF)
        .arg((rgb >> 16) & 0xFF);
}

QString GabionState(const CTolvenhartDoc& d)
{
    if (d.m_GabionWalls.empty())
        return QStringLiteral("no wall");
    const OGabionWall& w = *d.m_GabionWalls[0];
    QStringList courses;
    for (const auto& c : w.Gabions)
        courses << QStringLiteral("%1/%2/%3").arg(F(c->Width), F(c->Height), F(c->Backing));
    return QStringLiteral("origin %1 %2 tilt %3 courses %4")
        .arg(F(w.OriginX), F(w.OriginY), F(w.Tilt), courses.join(u' '));
}

QString Seismic(const CTolvenhartDoc& d)
{
    return QStringLiteral("%1 %2").arg(F(d.m_fSeismicKh), F(d.m_fSeismicKv));
}

QString SeismicSurcharge(const CTolvenhartDoc& d)
{
    return F(d.m_fSeismicThird);
}

QString Blocks(const CTolvenhartDoc& d)
{
    QStringList blocks;
    for (const auto& b : d.m_BlockWalls)
        blocks << QStringLiteral("%1 %2x%3").arg(b->Name, F(b->Width), F(b->Height));
    return blocks.join(QStringLiteral(", "));
}

QString Ostrels(const CTolvenhartDoc& d)
{
    QStringList walls;
    for (const auto& w : d.m_OstrelWalls)
        walls << QStringLiteral("%1 %2").arg(w->Name, F(w->WallHeight));
    return walls.join(QStringLiteral(", "));
}

QString Surcharges(const CTolvenhartDoc& d)
{
    QStringList surcharges;
    for (const auto& p : d.m_Pressures)
        surcharges << QStringLiteral("%1 %2 %3").arg(p->Name).arg(p->FromX).arg(p->ToX);
    return surcharges.join(QStringLiteral(", "));
}

QString Forces(const CTolvenhartDoc& d)
{
    QStringList forces;
    for (const auto& f : d.m_Forces)
        forces << QStringLiteral("%1 %2").arg(f->Name, F(f->Intensity));
    return forces.join(QStringLiteral(", "));
}

const char* const kGabionKept = "origin 0 0 tilt 6 courses 2/1/0 1.5/1/0.5 1/1/0.5";

const RefusedLineCase kRefusedLines[] = {
    {"OriginWithText", "gabion.txt", "\t@Origin \t0 0", "\t@Origin \t5 abc", GabionState,
     kGabionKept, nullptr, nullptr,
     "; the line was not read, and gabion wall GW1 keeps its @Origin of (0, 0) m."},
    {"OriginEmpty", "gabion.txt", "\t@Origin \t0 0", "\t@Origin", GabionState, kGabionKept},
    {"OriginBeyondTheSection", "gabion.txt", "\t@Origin \t0 0", "\t@Origin \t5 1e6", GabionState,
     kGabionKept},
    {"TiltNegative", "gabion.txt", "\t@Tilt  \t      6.0000", "\t@Tilt  \t-6", GabionState,
     kGabionKept},
    {"TiltOver", "gabion.txt", "\t@Tilt  \t      6.0000", "\t@Tilt  \t100", GabionState,
     kGabionKept, nullptr, nullptr, "gabion wall GW1 keeps its @Tilt of 6 degrees."},
    {"CourseBacking", "gabion.txt", "\t\t@Backing \t0", "\t\t@Backing \t1e30", GabionState,
     kGabionKept, nullptr, nullptr, "course 1 of gabion wall GW1 keeps its @Backing of 0 m."},
    // The first course left out: the two above it stay.
    {"CourseHeight", "gabion.txt", "\t\t@Height \t1", "\t\t@Height \tabc", GabionState,
     "origin 0 0 tilt 6 courses 1.5/1/0.5 1/1/0.5", "\t@Gabion", "course 1 of gabion wall GW1",
     nullptr, true, nullptr, false},
    {"ColourWithText", "slope.txt", "\t@Color\t128 128   0", "\t@Color\t12 abc 5",
     [](const CTolvenhartDoc& d) { return Colour(d.m_Soils[0]->Colour); }, "128 128 0", nullptr,
     nullptr, "soil Clay keeps its @Color of (128, 128, 0)."},
    {"ColourEmpty", "slope.txt", "\t@Color\t128 128   0", "\t@Color",
     [](const CTolvenhartDoc& d) { return Colour(d.m_Soils[0]->Colour); }, "128 128 0"},
    {"ColourBeyond255", "slope.txt", "\t@Color\t128 128   0", "\t@Color\t300 -5 1000",
     [](const CTolvenhartDoc& d) { return Colour(d.m_Soils[0]->Colour); }, "128 128 0"},
    {"NormativaWithText", "slope.txt",
     "@Normativa \t3 30401 30601 30501 30701 30901 31101 31201 31001 30201 30801 31301 31401 "
     "31501",
     "@Normativa \t5 x", [](const CTolvenhartDoc& d) { return QString::number(d.m_nStandardId); },
     "3", nullptr, nullptr, "the project keeps its @Normativa values."},
    {"NormativaEmpty", "slope.txt",
     "@Normativa \t3 30401 30601 30501 30701 30901 31101 31201 31001 30201 30801 31301 31401 "
     "31501",
     "@Normativa", [](const CTolvenhartDoc& d) { return QString::number(d.m_nStandardId); }, "3"},
    {"KhFive", "slope.txt", "@HorizontalAcceleration\t0.15", "@HorizontalAcceleration\t5", Seismic,
     "0.15 0.075", nullptr, nullptr, "the project keeps its @HorizontalAcceleration of 0.15."},
    {"KhNegative", "slope.txt", "@HorizontalAcceleration\t0.15", "@HorizontalAcceleration\t-1",
     Seismic, "0.15 0.075"},
    // The seismic surcharge as its dialog takes it, 0 to 100000 kPa; the sample has none.
    {"SeismicSurchargeNegative", "slope.txt", "@HorizontalAcceleration\t0.15",
     "@SeismicSurcharge\t-50", SeismicSurcharge, "0", nullptr, nullptr,
     "the project keeps its @SeismicSurcharge of 0 kPa."},
    {"SeismicSurchargeHuge", "slope.txt", "@HorizontalAcceleration\t0.15",
     "@SeismicSurcharge\t1e30", SeismicSurcharge, "0", nullptr, nullptr,
     "where it needs a number written with a point, from 0 to 100000 kPa"},
    {"SeismicSurchargeBeyond", "slope.txt", "@HorizontalAcceleration\t0.15",
     "@SeismicSurcharge\t200000", SeismicSurcharge, "0"},
    {"KvOne", "slope.txt", "@VerticalAcceleration\t0.075", "@VerticalAcceleration\t1", Seismic,
     "0.15 0.075"},
    {"IntensityTooLarge", "slope.txt", "\t@Intensity\t100", "\t@Intensity\t1e39", Forces,
     "F1 100, T1 200, L1 15", nullptr, nullptr, "from -100000 to 100000 kN"},
    // B2 stands on B1: B2 is left out, B1 stays.
    {"BlockWidth", "block.txt", "\t@Width  \t4", "\t@Width  \tabc", Blocks, "B1 5x4", "@Block\tB2",
     "block wall B2"},
    {"BlockHeight", "block.txt", "\t@Height \t2", "\t@Height \t-5", Blocks, "B1 5x4", "@Block\tB2",
     "block wall B2"},
    {"TieLength", "slope.txt", "\t@Length   \t8", "\t@Length   \t0", Forces, "F1 100, L1 15",
     "@Tie\tT1", "tie T1"},
    {"TiePitch", "slope.txt", "\t@Pitch    \t2", "\t@Pitch    \t0.5", Forces, "F1 100, L1 15",
     "@Tie\tT1", "tie T1"},
    // The ends of a surcharge are its size; ends that are the same give it none.
    {"SurchargeFrom", "slope.txt", "\t@FromAbscissa\t22", "\t@FromAbscissa\t100001", Surcharges, "",
     "@Pressure\tQ1", "surcharge Q1", nullptr, true, nullptr, false},
    {"SurchargeTo", "slope.txt", "\t@ToAbscissa  \t30", "\t@ToAbscissa  \t-1e30", Surcharges, "",
     "@Pressure\tQ1", "surcharge Q1", nullptr, true, nullptr, false},
    {"SurchargeEndsTheSame", "slope.txt", "\t@ToAbscissa  \t30", "\t@ToAbscissa  \t22", Surcharges,
     "", "@Pressure\tQ1",
     "surcharge Q1 was left out, since its two ends are at the same abscissa, 22 m.", nullptr,
     false},
    // No line gives a size: the block wall without its width of the
    // reproducer (B1, and B2 that stands on it), a course without its width
    // or height, a tie without its pitch or length, an Ostrel wall without its
    // height or its layers' length, a surcharge without an end.
    {"BlockWithoutWidth", "block.txt", "\t@Width  \t5", nullptr, Blocks, "", "@Block\tB1",
     "block wall B1 was left out, since no line gives its size (@Width).", nullptr, false,
     "block wall B2 was left out, since the wall it stands on (B1) is missing.", true,
     "@Block\tB2"},
    {"BlockWithoutHeight", "block.txt", "\t@Height \t2", nullptr, Blocks, "B1 5x4", "@Block\tB2",
     "block wall B2 was left out, since no line gives its size (@Height).", nullptr, false},
    {"CourseWithoutWidth", "gabion.txt", "\t\t@Width  \t1.5", nullptr, GabionState,
     "origin 0 0 tilt 6 courses 2/1/0 1/1/0.5", "\t@Gabion",
     "course 2 of gabion wall GW1 was left out, since no line gives its size (@Width).", nullptr,
     false},
    {"CourseWithoutHeight", "gabion.txt", "\t\t@Height \t1", nullptr, GabionState,
     "origin 0 0 tilt 6 courses 1.5/1/0.5 1/1/0.5", "\t@Gabion",
     "course 1 of gabion wall GW1 was left out, since no line gives its size (@Height).", nullptr,
     false},
    {"TieWithoutPitch", "slope.txt", "\t@Pitch    \t2", nullptr, Forces, "F1 100, L1 15",
     "@Tie\tT1", "tie T1 was left out, since no line gives its size (@Pitch).", nullptr, false},
    {"TieWithoutLength", "slope.txt", "\t@Length   \t8", nullptr, Forces, "F1 100, L1 15",
     "@Tie\tT1", "tie T1 was left out, since no line gives its size (@Length).", nullptr, false},
    {"OstrelWithoutHeight", "ostrel.txt", "\t@WallHeight\t6", nullptr, Ostrels, "", "@Ostrel\tOW1",
     "Ostrel wall OW1 was left out, since no line gives its size (@WallHeight).", nullptr, false},
    {"OstrelWithoutLayerLength", "ostrel.txt", "\t@Block1LayerLength\t5", nullptr, Ostrels, "",
     "@Ostrel\tOW1",
     "Ostrel wall OW1 was left out, since no line gives its size (@Block1LayerLength).", nullptr,
     false},
    {"SurchargeWithoutStart", "slope.txt", "\t@FromAbscissa\t22", nullptr, Surcharges, "",
     "@Pressure\tQ1", "surcharge Q1 was left out, since no line gives its size (@FromAbscissa).",
     nullptr, false},
    {"OstrelHeight", "ostrel.txt", "\t@WallHeight\t6", "\t@WallHeight\t1e30", Ostrels, "",
     "@Ostrel\tOW1", "Ostrel wall OW1"},
    {"OstrelLayerLength", "ostrel.txt", "\t@Block1LayerLength\t5", "\t@Block1LayerLength\t0",
     Ostrels, "", "@Ostrel\tOW1", "Ostrel wall OW1"},
    {"CourseWidth", "gabion.txt", "\t\t@Width  \t2", "\t\t@Width  \t1e30", GabionState,
     "origin 0 0 tilt 6 courses 1.5/1/0.5 1/1/0.5", "\t@Gabion", "course 1 of gabion wall GW1",
     nullptr, true, nullptr, false},
    // Every other field of every record the samples give, with a value its
    // dialog refuses: lengths beyond 100000 m, friction angles beyond 89
    // degrees, cohesions beyond 100000 kPa, unit weights beyond 50 kN/m3, a
    // ground slope beyond 45 degrees, whole numbers that are none, numbers no
    // float holds. Nothing of the line is taken: the project is as the sample
    // gives it.
    {"SoilCohesion", "slope.txt", "\t@Cohesion\t10", "\t@Cohesion\t100001"},
    {"SoilFriction", "slope.txt", "\t@Friction\t24", "\t@Friction\t90", nullptr, nullptr, nullptr,
     nullptr, "; the line was not read, and soil Clay keeps its @Friction of 24 degrees."},
    {"SoilRu", "slope.txt", "\t@Ru\t0", "\t@Ru\t1.5"},
    {"SoilWetDensity", "slope.txt", "\t@WetDensity\t19", "\t@WetDensity\t51"},
    {"SoilDryDensity", "slope.txt", "\t@DrayDensity\t17", "\t@DrayDensity\t51"},
    {"SoilClasses", "slope.txt", "\t@Normativa\t30301 30801 30201 31001", "\t@Normativa\t30301 x"},
    {"SoilElastic", "slope.txt", "\t@ElasticModulus    \t20000", "\t@ElasticModulus\t1e39"},
    {"SoilPoisson", "slope.txt", "\t@PoissonCoefficient\t0.3", "\t@PoissonCoefficient\t0.6"},
    {"StratumPointY", "slope.txt", "\t@Point\t10 0", "\t@Point\t15 100001", nullptr, nullptr,
     nullptr, nullptr, "stratum Top runs straight from its point at (10, 0) m to the next one."},
    {"WaterFirstPoint", "slope.txt", "\t@Color\t0 0 255", "\t@Point\t-1 abc", nullptr, nullptr,
     nullptr, nullptr, "water line WT begins at its next point."},
    {"WaterPointPressure", "slope.txt", "\t@Point\t0 -2 0", "\t@Point\t20 -2 100001"},
    {"WaterColour", "slope.txt", "\t@Color\t0 0 255", "\t@Color\t0 0 256"},
    {"ForceClass", "slope.txt", "\t@Normativa\t30101", "\t@Normativa\tx"},
    {"ForceIntensity", "slope.txt", "\t@Intensity\t100", "\t@Intensity\t1e39"},
    {"ForceAbscissa", "slope.txt", "\t@Abscissa\t25", "\t@Abscissa\t100001", nullptr, nullptr,
     nullptr, nullptr, "force F1 keeps its @Abscissa of 25 m."},
    {"ForceSlope", "slope.txt", "\t@Slope    \t10", "\t@Slope    \t91"},
    {"ForcePitch", "slope.txt", "\t@Slope    \t10", "\t@Pitch    \t100001"},
    {"TieClass", "slope.txt", "\t@Normativa\t30104", "\t@Normativa\t1.5"},
    {"TieTension", "slope.txt", "\t@Tension\t200", "\t@Tension\t1e39"},
    {"TieAbscissa", "slope.txt", "\t@Abscissa\t12", "\t@Abscissa\t-100001"},
    {"TieSlope", "slope.txt", "\t@Slope    \t-15", "\t@Slope    \t-91"},
    {"LinearClass", "slope.txt", "\t@Intensity\t15", "\t@Normativa\tabc"},
    {"LinearIntensity", "slope.txt", "\t@Intensity\t15", "\t@Intensity\t1e39"},
    {"LinearAbscissa", "slope.txt", "\t@Abscissa\t30", "\t@Abscissa\t1e6"},
    {"SurchargeClass", "slope.txt", "\t@Intensity   \t20", "\t@Normativa\t1.5"},
    {"SurchargeIntensity", "slope.txt", "\t@Intensity   \t20", "\t@Intensity\t1e39"},
    {"SurchargeSlope", "slope.txt", "\t@ToAbscissa  \t30", "\t@Slope\t91"},
    {"GabionDiaphragms", "gabion.txt", "\t@NT_diaframmi\t0", "\t@NT_diaframmi\t1.5"},
    {"GabionBearingType", "gabion.txt", "\t@CP_type\t-1", "\t@CP_type\tx"},
    {"GabionFoundationDepth", "gabion.txt", "\t@CP_Aff_Fondazione\t0.000000",
     "\t@CP_Aff_Fondazione\t100001"},
    {"GabionWaterDepth", "gabion.txt", "\t@CP_Aff_Falda\t-1.000000", "\t@CP_Aff_Falda\t-1e30"},
    {"GabionGroundSlope", "gabion.txt", "\t@CP_SoilSlope\t0.000000", "\t@CP_SoilSlope\t46"},
    {"GabionBaseFriction", "gabion.txt", "\t@CP_SoilSlope\t0.000000",
     "\t@BaseFrictionReduction 1.5"},
    {"GabionBackFriction", "gabion.txt", "\t@CP_SoilSlope\t0.000000",
     "\t@BackFrictionReduction -0.5"},
    {"BlockOrigin", "block.txt", "\t@Origin \t0 0", "\t@Origin \t0 100001"},
    {"BlockBacking", "block.txt", "\t@Backing\t1", "\t@Backing\t100001"},
    {"BlockSlope", "block.txt", "\t@Height \t4", "\t@Slope  \t46"},
    {"BlockBearingType", "block.txt", "\t@CP_type\t-1", "\t@CP_type\t1.5"},
    {"BlockFoundationDepth", "block.txt", "\t@CP_Aff_Fondazione\t0.000000",
     "\t@CP_Aff_Fondazione\t-1e30", nullptr, nullptr, nullptr, nullptr,
     "block wall B1 keeps its @CP_Aff_Fondazione of 0 m."},
    {"BlockWaterDepth", "block.txt", "\t@CP_Aff_Falda\t-1.000000", "\t@CP_Aff_Falda\t100001"},
    {"BlockGroundSlope", "block.txt", "\t@CP_SoilSlope\t0.000000", "\t@CP_SoilSlope\t-1"},
    {"LayerProduct", "block.txt", "\t\t@ID_Rinfo\t12", "\t\t@ID_Rinfo\tx"},
    {"LayerLength", "block.txt", "\t\t@Length\t      5.0000", "\t\t@Length\t1e30", nullptr, nullptr,
     nullptr, nullptr, "reinforcement 1 of block wall B1 keeps its @Length of 5 m."},
    {"LayerPitch", "block.txt", "\t\t@Pitch\t0.6", "\t\t@Pitch\t100001"},
    {"LayerFlap", "block.txt", "\t\t@Flap\t1.2", "\t\t@Flap\t-100001"},
    {"LayerOffset", "block.txt", "\t\t@Flap\t1.2", "\t\t@Offset\t100001"},
    {"OstrelAbscissa", "ostrel.txt", "\t@Abscissa\t0", "\t@Abscissa\t100001"},
    {"OstrelOrdinate", "ostrel.txt", "\t@Ordinate\t0", "\t@Ordinate\t-100001"},
    {"OstrelReinforceStandard", "ostrel.txt", "\t@ReinforceStandard\t1",
     "\t@ReinforceStandard\t1.5"},
    {"OstrelStructureCategory", "ostrel.txt", "\t@StructureCategory\t0", "\t@StructureCategory\tx"},
    {"OstrelStructureLife", "ostrel.txt", "\t@StructureLife\t4", "\t@StructureLife\tx"},
    {"OstrelFacingType", "ostrel.txt", "\t@FacingType\t0", "\t@FacingType\tx"},
    {"OstrelFacingStandard", "ostrel.txt", "\t@FacingStandard\t1", "\t@FacingStandard\tx"},
    {"OstrelReinforceType", "ostrel.txt", "\t@ReinforceType\t0", "\t@ReinforceType\tx"},
    {"OstrelReinforceNumber", "ostrel.txt", "\t@ReinforceNumber\t1", "\t@ReinforceNumber\tx"},
    {"OstrelReinforce1", "ostrel.txt", "\t@Reinforce1\t1", "\t@Reinforce1\tx"},
    {"OstrelBackingFillHeight", "ostrel.txt", "\t@BackingFillHeight\t0",
     "\t@BackingFillHeight\t100001"},
    {"OstrelBackingFillBacking", "ostrel.txt", "\t@BackingFillBacking\t0",
     "\t@BackingFillBacking\t-100001"},
    {"OstrelBackingFillSlope", "ostrel.txt", "\t@BackingFillSlope\t0", "\t@BackingFillSlope\t1e39"},
    {"OstrelToeBacking", "ostrel.txt", "\t@ToeBacking\t0", "\t@ToeBacking\t100001"},
    {"OstrelToeSlope", "ostrel.txt", "\t@ToeSlope\t0", "\t@ToeSlope\t1e39"},
    {"OstrelLoadType", "ostrel.txt", "\t@LoadType\t0", "\t@LoadType\tx"},
    {"OstrelLoadValue", "ostrel.txt", "\t@LoadValue\t0", "\t@LoadValue\t1e39"},
    {"OstrelLoadLength", "ostrel.txt", "\t@LoadLength\t0", "\t@LoadLength\t100001"},
    {"OstrelLoadBacking", "ostrel.txt", "\t@LoadBacking\t0", "\t@LoadBacking\t-100001"},
    {"OstrelWallHeightHuge", "ostrel.txt", "\t@WallHeight\t6", "\t@WallHeight\t100001", Ostrels, "",
     "@Ostrel\tOW1", "Ostrel wall OW1"},
    {"OstrelPanelHeight", "ostrel.txt", "\t@PanelHeight\t1.5", "\t@PanelHeight\t100001"},
    {"OstrelMechanicalHeight", "ostrel.txt", "\t@MechanicalHeight  \t0",
     "\t@MechanicalHeight\t100001"},
    {"OstrelCopingHeight", "ostrel.txt", "\t@CopingHeight\t0", "\t@CopingHeight\t-100001"},
    {"OstrelRealCopingHeight", "ostrel.txt", "\t@RealCopingHeight  \t0",
     "\t@RealCopingHeight\t100001"},
    {"OstrelEmbeddedDepth", "ostrel.txt", "\t@EmbeddedDepth\t0.6", "\t@EmbeddedDepth\t100001"},
    {"OstrelNumberOfBlocks", "ostrel.txt", "\t@NumberOfBlocks\t2", "\t@NumberOfBlocks\tx"},
    {"OstrelTotalLayers", "ostrel.txt", "\t@TotalLayers\t8", "\t@TotalLayers\t1.5"},
    {"OstrelBlock1Layers", "ostrel.txt", "\t@Block1Layers\t4", "\t@Block1Layers\tx"},
    {"OstrelBlock2Layers", "ostrel.txt", "\t@Block2Layers\t4", "\t@Block2Layers\tx"},
    {"OstrelBlock2LayerLength", "ostrel.txt", "\t@Block2LayerLength\t4",
     "\t@Block2LayerLength\t1e30"},
    {"OstrelStructuralFriction", "ostrel.txt", "\t@StructuralSoilFriction\t36",
     "\t@StructuralSoilFriction\t90"},
    {"OstrelStructuralCohesion", "ostrel.txt", "\t@StructuralSoilCohesion\t0",
     "\t@StructuralSoilCohesion\t-1"},
    {"OstrelStructuralMinWeight", "ostrel.txt", "\t@StructuralSoilMinWeight\t19",
     "\t@StructuralSoilMinWeight\t51"},
    {"OstrelStructuralMaxWeight", "ostrel.txt", "\t@StructuralSoilMaxWeight\t20",
     "\t@StructuralSoilMaxWeight\t51"},
    {"OstrelBackfillFriction", "ostrel.txt", "\t@BackFillSoilFriction\t30",
     "\t@BackFillSoilFriction\t90"},
    {"OstrelBackfillCohesion", "ostrel.txt", "\t@BackFillSoilCohesion\t0",
     "\t@BackFillSoilCohesion\t100001"},
    {"OstrelBackfillWeight", "ostrel.txt", "\t@BackFillSoilWeight\t18",
     "\t@BackFillSoilWeight\t51"},
    {"OstrelFoundationFriction", "ostrel.txt", "\t@FoundationSoilFriction  \t30",
     "\t@FoundationSoilFriction\t-1"},
    {"OstrelFoundationCohesion", "ostrel.txt", "\t@FoundationSoilCohesion\t10",
     "\t@FoundationSoilCohesion\t-1"},
    {"OstrelFoundationWeight", "ostrel.txt", "\t@FoundationSoilWeight\t19",
     "\t@FoundationSoilWeight\t51"},
    {"OstrelHorizontalAcceleration", "ostrel.txt", "\t@HorizontalAcceleration\t0",
     "\t@HorizontalAcceleration\t1e39"},
    {"OstrelReductionFactor", "ostrel.txt", "\t@ReductionFactor\t0", "\t@ReductionFactor\t1e39"},
    {"OstrelDynamicFactor", "ostrel.txt", "\t@DynamicFactor\t1", "\t@DynamicFactor\t1e39"},
};

struct RefusedLineRun
{
    const RefusedLineCase* c;
    bool crlf;
    QString bad; // the case's line, or with another value
};

void PrintTo(const RefusedLineRun& r, std::ostream* os)
{
    *os << r.c->name << ' ' << r.bad.toStdString() << (r.crlf ? " CRLF" : " LF");
}

std::vector<RefusedLineRun> RefusedLineRuns()
{
    std::vector<RefusedLineRun> runs;
    for (const RefusedLineCase& c : kRefusedLines) {
        for (bool crlf : {false, true})
            runs.push_back({&c, crlf, QString::fromLatin1(c.bad)});
        // A size is refused whatever is wrong with it.
        if (c.leftOut && c.bad && c.listed) {
            const QString bad = QString::fromLatin1(c.bad);
            const QString line = bad.left(bad.lastIndexOf(u'\t') + 1);
            for (const char* value : {"nan", "inf", "1e39", "-5", "0"}) {
                const bool notPositive = qstrcmp(value, "-5") == 0 || qstrcmp(value, "0") == 0;
                if (!bad.endsWith(u'\t' + QString::fromLatin1(value)) &&
                    (c.positive || !notPositive))
                    runs.push_back({&c, true, line + QString::fromLatin1(value)});
            }
        }
    }
    return runs;
}

class ProjectTextRefusedLine : public ProjectTextTest,
                               public ::testing::WithParamInterface<RefusedLineRun>
{
protected:
    // UTF-16 with its mark; lines end in LF or in CR LF.
    static QByteArray Encoded(QString text, bool crlf)
    {
        if (crlf)
            text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        QByteArray bytes("\xFF\xFE", 2);
        bytes += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        return bytes;
    }
};

TEST_P(ProjectTextRefusedLine, IsListedByLineAndNothingOfItIsTaken)
{
    const RefusedLineCase& c = *GetParam().c;
    const QByteArray bytes = testfiles::readAll(Sample(c.sample));
    ASSERT_GE(bytes.size(), 2);
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                      (bytes.size() - 2) / 2);
    text.remove(u'\r');
    const QString good = QString::fromLatin1(c.good) + u'\n';
    const qsizetype at = text.indexOf(good);
    ASSERT_GE(at, 0) << "the sample has no line " << good.toStdString();
    // The line goes after the good one: what the good one gave stays. Without
    // a line, the good one is taken out.
    if (c.bad)
        text.insert(at + good.size(), GetParam().bad + u'\n');
    else
        text.remove(at, good.size());
    // Lines counted by hand: those before the line, plus one.
    const qsizetype line = text.left(at + good.size()).count(u'\n') + 1;
    const QString written = GetParam().bad.simplified();
    const QString tag = written.section(u' ', 0, 0);
    const QString value = written.section(u' ', 1);

    CTolvenhartDoc doc(services);
    const auto read = doc.ReadTextFile(Written(Encoded(text, GetParam().crlf)));
    ASSERT_TRUE(read.ok());
    if (c.state) {
        EXPECT_EQ(c.state(doc).toStdString(), c.kept);
    } else {
        // Nothing of the line is taken: the project writes back as the sample.
        CTolvenhartDoc sample(services);
        ASSERT_TRUE(sample.ReadTextFile(Sample(c.sample)).ok());
        ASSERT_TRUE(sample.WriteTextFile(Out()).ok());
        const QByteArray expected = testfiles::readAll(Out());
        ASSERT_TRUE(doc.WriteTextFile(Out()).ok());
        EXPECT_TRUE(testfiles::readAll(Out()) == expected) << "a value of the line was taken";
    }

    QStringList expected;
    if (c.bad && c.listed)
        expected << QStringLiteral("Line %1: %2 holds \"%3\"").arg(line).arg(tag, value);
    if (c.leftOut) {
        const qsizetype record = text.lastIndexOf(QString::fromLatin1(c.leftOutRecord) + u'\n', at);
        ASSERT_GE(record, 0);
        const QString leftOut = QString::fromLatin1(c.leftOut);
        const QString named = QStringLiteral("Line %1: ").arg(text.left(record).count(u'\n') + 1);
        // A whole message, or how it names the object.
        expected << (leftOut.endsWith(u'.') ? named + leftOut : named + leftOut + " was left out");
    }
    if (c.then) {
        const qsizetype record = text.indexOf(QString::fromLatin1(c.thenRecord) + u'\n');
        ASSERT_GE(record, 0);
        expected << QStringLiteral("Line %1: %2")
                        .arg(text.left(record).count(u'\n') + 1)
                        .arg(QLatin1String(c.then));
    }
    const QStringList& dropped = read.value().Dropped;
    ASSERT_EQ(dropped.size(), expected.size()) << dropped.join(u'\n').toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(dropped[i].startsWith(expected[i]))
            << dropped[i].toStdString() << "\nnot " << expected[i].toStdString();
    if (c.says && c.bad) {
        EXPECT_TRUE(dropped[0].contains(QString::fromLatin1(c.says))) << dropped[0].toStdString();
        EXPECT_FALSE(dropped[0].contains(QStringLiteral("3.4e38"))) << dropped[0].toStdString();
    }
}

// Every field line of the samples that holds a number has its line of a
// value refused in the table above, by its record and its tag: a field added
// to a record's writer is held to its dialog's range only once it has.
TEST_F(ProjectTextTest, EveryFieldOfTheSamplesHasALineRefused)
{
    // "Record Field" of a line at `at`: its tag and the tag of the record at
    // the left margin above it.
    const auto key = [](const QString& text, qsizetype at) {
        const qsizetype end = text.indexOf(u'\n', at);
        const QString field = text.mid(at, end - at).simplified().section(u' ', 0, 0);
        qsizetype record = at;
        while (record > 0 && text[record] != u'@')
            --record;
        while (record > 0 && !(text[record] == u'@' && text[record - 1] == u'\n'))
            --record;
        const QString head = text.mid(record, text.indexOf(u'\n', record) - record);
        // Tags are matched by their start: "Normati" of any record's classes.
        return head.simplified().section(u' ', 0, 0) + u' ' + field.left(16);
    };
    const auto sampleText = [this](const char* name) {
        const QByteArray bytes = testfiles::readAll(Sample(name));
        QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                          (bytes.size() - 2) / 2);
        text.remove(u'\r');
        return text.left(text.indexOf(QStringLiteral("@NVIEWS")));
    };
    QSet<QString> refused;
    for (const RefusedLineCase& c : kRefusedLines) {
        if (!c.bad)
            continue;
        QString text = sampleText(c.sample);
        const qsizetype at = text.indexOf(QString::fromLatin1(c.good) + u'\n');
        ASSERT_GE(at, 0) << c.name;
        const qsizetype after = text.indexOf(u'\n', at) + 1;
        text.insert(after, QString::fromLatin1(c.bad) + u'\n');
        refused.insert(key(text, after));
    }
    for (const char* name : {"slope.txt", "gabion.txt", "block.txt", "ostrel.txt"}) {
        const QString text = sampleText(name);
        qsizetype at = 0;
        for (const QString& line : text.split(u'\n')) {
            const QString value = line.simplified().section(u' ', 1, 1);
            if (line.startsWith(u'\t') && cParseDouble(value)) {
                EXPECT_TRUE(refused.contains(key(text, at)))
                    << name << ": no line refused for " << key(text, at).toStdString();
            }
            at += line.size() + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ProjectTextRefusedLine, ::testing::ValuesIn(RefusedLineRuns()),
                         [](const auto& info) {
                             QString value = info.param.bad.isEmpty()
                                                 ? QStringLiteral("Missing")
                                                 : info.param.bad.section(u'\t', -1);
                             value.replace(u'-', QStringLiteral("Minus")).replace(u'.', u'p');
                             value.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
                             return std::string(info.param.c->name) + "_" + value.toStdString() +
                                    (info.param.crlf ? "_CrLf" : "_Lf");
                         });

} // namespace

#include "document/CTolvenhartDoc.h"
#include "document/files/ProjectTextFile.h"
#include "document/files/TextImportCompletion.h"
#include "model/TagReader.h"
#include "tests/support/DocumentFakes.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestCatalogue.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>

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
    EXPECT_TRUE(dropped[3].startsWith("Block wall OnNothing"));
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
     [](const CTolvenhartDoc& d) { return Number(d.m_Soils[0]->Friction); }, "0", false, "1e12"},
    {"Cohesion", "\t@Cohesion\t", "10",
     [](const CTolvenhartDoc& d) { return Number(d.m_Soils[0]->Cohesion); }, "0", false, "1e12"},
    {"Ru", "\t@Ru\t", "0", [](const CTolvenhartDoc& d) { return Number(d.m_Soils[0]->Ru); }, "0",
     false, "1.5"},
    {"WetDensity", "\t@WetDensity\t", "19",
     [](const CTolvenhartDoc& d) { return Number(d.m_Soils[0]->WetUnitWeight); }, "0", false, "51"},
    {"Poisson", "\t@PoissonCoefficient\t", "0.3",
     [](const CTolvenhartDoc& d) { return Number(d.m_Soils[0]->Poisson); }, "0.3", false, "0.6"},
    {"Elastic", "\t@ElasticModulus    \t", "20000",
     [](const CTolvenhartDoc& d) { return Number(d.m_Soils[0]->ElasticModulus); }, "0", true,
     "1e39"},
    // Top's third point, (20, 5), and the water line's second, (40, 1) with no
    // pressure: the line is left out, the others stay.
    {"StratumPoint", "\t@Point\t20 ", "5",
     [](const CTolvenhartDoc& d) { return PointsOf(d.m_Strata[0]->Points); },
     "0 0;100000 0;400000 50000", true, "1e12"},
    {"WaterPoint", "\t@Point\t40 1 ", "0",
     [](const CTolvenhartDoc& d) { return PointsOf(d.m_WaterLines[0]->Points); }, "0 -20000", true,
     "1e12"},
    {"ForceAbscissa", "\t@Abscissa\t", "25",
     [](const CTolvenhartDoc& d) { return Number(ForceNamed(d, "F1").X); }, "0", true, "1e12"},
    {"ForceSlope", "\t@Slope    \t", "10",
     [](const CTolvenhartDoc& d) { return Number(ForceNamed(d, "F1").Slope); }, "0", true, "91"},
    {"ForceIntensity", "\t@Intensity\t", "100",
     [](const CTolvenhartDoc& d) { return Number(ForceNamed(d, "F1").Intensity); }, "0", true,
     "1e39"},
    {"PressureFrom", "\t@FromAbscissa\t", "22",
     [](const CTolvenhartDoc& d) { return Number(d.m_Pressures[0]->FromX); }, "0", true, "-1e12"},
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
// pitch more than 1 m.
struct RefusedLineCase
{
    const char* name;
    const char* sample;
    const char* good; // the sample's line, without its end
    const char* bad;  // the line put after it
    // What the line would have changed, and its value in the sample (or
    // without the object left out).
    QString (*state)(const CTolvenhartDoc&);
    const char* kept;
    const char* leftOutRecord = nullptr; // the line of the record left out
    const char* leftOut = nullptr;       // how the message names it
    const char* says = nullptr;          // a word the message gives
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

QString Blocks(const CTolvenhartDoc& d)
{
    QStringList blocks;
    for (const auto& b : d.m_BlockWalls)
        blocks << QStringLiteral("%1 %2x%3").arg(b->Name, F(b->Width), F(b->Height));
    return blocks.join(QStringLiteral(", "));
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
     kGabionKept},
    {"OriginEmpty", "gabion.txt", "\t@Origin \t0 0", "\t@Origin", GabionState, kGabionKept},
    {"OriginBeyondTheSection", "gabion.txt", "\t@Origin \t0 0", "\t@Origin \t5 1e6", GabionState,
     kGabionKept},
    {"TiltNegative", "gabion.txt", "\t@Tilt  \t      6.0000", "\t@Tilt  \t-6", GabionState,
     kGabionKept},
    {"TiltOver", "gabion.txt", "\t@Tilt  \t      6.0000", "\t@Tilt  \t100", GabionState,
     kGabionKept},
    {"CourseBacking", "gabion.txt", "\t\t@Backing \t0", "\t\t@Backing \t1e30", GabionState,
     kGabionKept},
    // The first course left out: the two above it stay.
    {"CourseHeight", "gabion.txt", "\t\t@Height \t1", "\t\t@Height \tabc", GabionState,
     "origin 0 0 tilt 6 courses 1.5/1/0.5 1/1/0.5", "\t@Gabion", "course 1 of gabion wall GW1"},
    {"ColourWithText", "slope.txt", "\t@Color\t128 128   0", "\t@Color\t12 abc 5",
     [](const CTolvenhartDoc& d) { return Colour(d.m_Soils[0]->Colour); }, "128 128 0"},
    {"ColourEmpty", "slope.txt", "\t@Color\t128 128   0", "\t@Color",
     [](const CTolvenhartDoc& d) { return Colour(d.m_Soils[0]->Colour); }, "128 128 0"},
    {"ColourBeyond255", "slope.txt", "\t@Color\t128 128   0", "\t@Color\t300 -5 1000",
     [](const CTolvenhartDoc& d) { return Colour(d.m_Soils[0]->Colour); }, "128 128 0"},
    {"NormativaWithText", "slope.txt",
     "@Normativa \t3 30401 30601 30501 30701 30901 31101 31201 31001 30201 30801 31301 31401 "
     "31501",
     "@Normativa \t5 x", [](const CTolvenhartDoc& d) { return QString::number(d.m_nStandardId); },
     "3"},
    {"NormativaEmpty", "slope.txt",
     "@Normativa \t3 30401 30601 30501 30701 30901 31101 31201 31001 30201 30801 31301 31401 "
     "31501",
     "@Normativa", [](const CTolvenhartDoc& d) { return QString::number(d.m_nStandardId); }, "3"},
    {"KhFive", "slope.txt", "@HorizontalAcceleration\t0.15", "@HorizontalAcceleration\t5", Seismic,
     "0.15 0.075"},
    {"KhNegative", "slope.txt", "@HorizontalAcceleration\t0.15", "@HorizontalAcceleration\t-1",
     Seismic, "0.15 0.075"},
    {"KvOne", "slope.txt", "@VerticalAcceleration\t0.075", "@VerticalAcceleration\t1", Seismic,
     "0.15 0.075"},
    {"IntensityTooLarge", "slope.txt", "\t@Intensity\t100", "\t@Intensity\t1e39", Forces,
     "F1 100, T1 200, L1 15", nullptr, nullptr, "too large"},
    // B2 stands on B1: B2 is left out, B1 stays.
    {"BlockWidth", "block.txt", "\t@Width  \t4", "\t@Width  \tabc", Blocks, "B1 5x4", "@Block\tB2",
     "block wall B2"},
    {"BlockHeight", "block.txt", "\t@Height \t2", "\t@Height \t-5", Blocks, "B1 5x4", "@Block\tB2",
     "block wall B2"},
    {"TieLength", "slope.txt", "\t@Length   \t8", "\t@Length   \t0", Forces, "F1 100, L1 15",
     "@Tie\tT1", "tie T1"},
    {"TiePitch", "slope.txt", "\t@Pitch    \t2", "\t@Pitch    \t0.5", Forces, "F1 100, L1 15",
     "@Tie\tT1", "tie T1"},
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
        if (c.leftOut) {
            const QString bad = QString::fromLatin1(c.bad);
            const QString line = bad.left(bad.lastIndexOf(u'\t') + 1);
            for (const char* value : {"nan", "inf", "1e39", "-5", "0"})
                if (!bad.endsWith(u'\t' + QString::fromLatin1(value)))
                    runs.push_back({&c, true, line + QString::fromLatin1(value)});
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
    // The line goes after the good one: what the good one gave stays.
    text.insert(at + good.size(), GetParam().bad + u'\n');
    // Lines counted by hand: those before the line, plus one.
    const qsizetype line = text.left(at + good.size()).count(u'\n') + 1;
    const QString written = GetParam().bad.simplified();
    const QString tag = written.section(u' ', 0, 0);
    const QString value = written.section(u' ', 1);

    CTolvenhartDoc doc(services);
    const auto read = doc.ReadTextFile(Written(Encoded(text, GetParam().crlf)));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(c.state(doc).toStdString(), c.kept);

    QStringList expected{QStringLiteral("Line %1: %2 holds \"%3\"").arg(line).arg(tag, value)};
    if (c.leftOut) {
        const qsizetype record = text.lastIndexOf(QString::fromLatin1(c.leftOutRecord) + u'\n', at);
        ASSERT_GE(record, 0);
        expected << QStringLiteral("Line %1: %2 was left out")
                        .arg(text.left(record).count(u'\n') + 1)
                        .arg(QString::fromLatin1(c.leftOut));
    }
    const QStringList& dropped = read.value().Dropped;
    ASSERT_EQ(dropped.size(), expected.size()) << dropped.join(u'\n').toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(dropped[i].startsWith(expected[i]))
            << dropped[i].toStdString() << "\nnot " << expected[i].toStdString();
    if (c.says) {
        EXPECT_TRUE(dropped[0].contains(QString::fromLatin1(c.says))) << dropped[0].toStdString();
        EXPECT_FALSE(dropped[0].contains(QStringLiteral("3.4e38"))) << dropped[0].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ProjectTextRefusedLine, ::testing::ValuesIn(RefusedLineRuns()),
                         [](const auto& info) {
                             QString value = info.param.bad.section(u'\t', -1);
                             value.replace(u'-', QStringLiteral("Minus")).replace(u'.', u'p');
                             value.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
                             return std::string(info.param.c->name) + "_" + value.toStdString() +
                                    (info.param.crlf ? "_CrLf" : "_Lf");
                         });

} // namespace

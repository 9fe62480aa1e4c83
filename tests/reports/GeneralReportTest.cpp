// The general report of every sample project, with and without results,
// through the word-processor engine on an in-memory copy of the shipped
// template: every tag is filled, the values are the document's.

#include "ReportSamples.h"
#include "ReportView.h"
#include "model/OGabionWall.h"
#include "platform/office/MemoryWordDocument.h"
#include "reports/OWordStack.h"
#include "reports/ReportPicture.h"
#include "tests/support/DeckFixture.h"
#include "tests/support/InstalledPack.h"

#include <functional>

namespace {

using namespace reporttests;

struct Written
{
    QString text;
    int pictures = 0;
};

class GeneralReportTest : public DeckFixture
{
protected:
    static void SetUpTestSuite() { OpenStandardsAndWords(); }

    GeneralReportTest()
    {
        services.renderReportPicture = [this](DocumentView&, ReportPicture& picture) {
            ++rendered;
            picture.png = QByteArrayLiteral("\x89PNG picture");
            return true;
        };
    }

    // The report of a sample; `results` gives its view results with the surface's
    // safety factor `fs`.
    Written Report(const char* sample, bool results, float fs = 1.5f, UnitSystem units = kUnitsSI,
                   const std::function<void(OSearch&)>& adjust = {})
    {
        view.reset(); // a view leaves its document before the document goes
        doc = Load(sample);
        doc->m_nUnitSystem = units;
        doc->SetTitle(QString::fromLatin1(sample));
        view = std::make_unique<ReportView>(*doc);
        if (results)
            GiveResults(QString::fromLatin1(sample), view->analysis, fs);
        if (adjust)
            adjust(view->analysis);
        MemoryWordDocument word(TemplateText());
        {
            OWordStack engine(word, units);
            doc->WriteGeneralReport(engine);
            EXPECT_FALSE(engine.failed());
            EXPECT_EQ(engine.blockCount(), 0) << "blocks left on the engine";
        }
        Written run;
        run.text = word.text();
        run.pictures = int(run.text.count(QChar(0xFFFC)));
        return run;
    }

    std::unique_ptr<CTolvenhartDoc> doc;
    std::unique_ptr<ReportView> view;
    int rendered = 0;
};

struct SampleCase
{
    const char* sample;
    bool results;
};

void PrintTo(const SampleCase& c, std::ostream* os)
{
    *os << c.sample << (c.results ? " with results" : " without results");
}

class EverySample : public GeneralReportTest, public ::testing::WithParamInterface<SampleCase>
{
};

// Every tag is filled; the soils' drawing is in every report, the view's
// drawing in every report with results.
TEST_P(EverySample, FillsEveryTagAndShowsTheSection)
{
    const Written run = Report(GetParam().sample, GetParam().results);
    EXPECT_EQ(LeftTag(run.text), QString()) << run.text.toStdString();
    // With results the view draws them: its drawing goes with the checks, not the soils.
    EXPECT_EQ(run.pictures, 1);
    EXPECT_EQ(run.text.contains(QStringLiteral("Checks")), GetParam().results);
}

std::vector<SampleCase> AllSamples()
{
    std::vector<SampleCase> cases;
    for (const char* sample : kSamples)
        for (bool results : {false, true})
            cases.push_back({sample, results});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(
    Samples, EverySample, ::testing::ValuesIn(AllSamples()), [](const auto& info) {
        QString name = QString::fromLatin1(info.param.sample);
        name.chop(4);
        return (name + (info.param.results ? "WithResults" : "WithoutResults")).toStdString();
    });

class ReportValues : public GeneralReportTest, public ::testing::WithParamInterface<Expected>
{
};

TEST_P(ReportValues, ShowsTheDocumentsValue)
{
    const Expected& e = GetParam();
    const Written run = Report(e.sample, true);
    EXPECT_TRUE(run.text.contains(QString::fromUtf8(e.text))) << e.text << "\n"
                                                              << run.text.toStdString();
    if (!e.results) {
        const Written without = Report(e.sample, false);
        EXPECT_TRUE(without.text.contains(QString::fromUtf8(e.text))) << e.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, ReportValues, ::testing::ValuesIn(kExpected),
                         [](const auto& info) { return std::string(info.param.name); });

// Surfaces all at 500 or above were not computed: every safety factor shows "NC",
// the wall checks' too.
TEST_F(GeneralReportTest, SafetyFactorsOfAnAnalysisWithoutComputedSurfacesAreNotComputed)
{
    const Written slope = Report("slope.txt", true, 500.0f);
    EXPECT_TRUE(slope.text.contains(QStringLiteral("Minimum safety factor:\tNC")));
    const Written block = Report("block.txt", true, 650.0f);
    EXPECT_TRUE(block.text.contains(QStringLiteral("Sliding safety factor:\tNC")));
    EXPECT_TRUE(block.text.contains(QStringLiteral("Bearing safety factor:\tNC")));
    const Written computed = Report("block.txt", true, 499.9f);
    EXPECT_TRUE(computed.text.contains(QStringLiteral("Bearing safety factor:\t   3.125")));
}

// A resultant off the base says on which side, never a placeholder (a user's readings: the
// 33 courses' wall check with e = 2.48 m on its 2 m base, the program giving no effective
// width and the pressure as 1e9, Mr 1400 < Mo 3300; a course check with |e| 1.122 m on its
// 2 m course, FS overturning 27.7, Mr > Mo).
TEST_F(GeneralReportTest, AResultantOffTheBaseIsSaidInWords)
{
    const InstalledEnglishPack pack;
    ASSERT_TRUE(pack.ok());
    const QString behind = QStringLiteral("resultant behind the heel: the wall tips backward");
    const Written wall = Report("gabion.txt", true, 1.5f, kUnitsSI, [](OSearch& s) {
        GiveResultantInFrontOfTheToe(s);
        s.OverturningFs = 0.4242f;
    });
    ExpectResultantInFrontOfTheToe(wall.text);
    EXPECT_TRUE(wall.text.contains(QStringLiteral("Overturning safety factor:\t   0.424")));
    EXPECT_FALSE(wall.text.contains(QStringLiteral("1000000000")));
    EXPECT_EQ(LeftTag(wall.text), QString());

    const Written course = Report("gabion.txt", true, 1.5f, kUnitsSI, [](OSearch& s) {
        s.Params.Kind = SearchParameters::KindGabionInternal;
        s.Params.EntryStartX = 0;
        s.Params.ExitStartX = 20000;
        s.VerticalForce = 27.46f;
        s.Eccentricity = 1.122f;
        s.ResistingMoment = 27.7f;
        s.OverturningMoment = 1.0f;
        s.OverturningFs = 27.7f;
    });
    EXPECT_TRUE(course.text.contains(QStringLiteral("Overturning safety factor:\t") + behind))
        << course.text.toStdString();
    EXPECT_FALSE(course.text.contains(QStringLiteral("27.700")));
    EXPECT_EQ(LeftTag(course.text), QString());

    // On its base the numbers stand.
    const Written on = Report("gabion.txt", true);
    EXPECT_FALSE(on.text.contains(QStringLiteral("resultant")));
    EXPECT_TRUE(on.text.contains(QStringLiteral("Bearing safety factor:\t   3.125")));
}

// The stresses under the base are the bearing check's, whose resultant takes a load on the
// wall's top that the printed eccentricity (the eccentricity check's) leaves out: the sample's
// block B1 is 5 m wide; the run gives V = 400 kN/m on the base with the load, B' = 4.0 m
// (e_B = (5 - 4) / 2 = 0.5) and e = 0.6 without it. By hand, 400 / 5 x (1 +- 6 x 0.5 / 5):
// 128.00 and 32.00 kPa. (B taken as B' + 2e = 5.2 gave 130.18 and 23.67.)
TEST_F(GeneralReportTest, StressesUnderTheBaseAreTheBearingChecks)
{
    const Written run = Report("block.txt", true, 1.5f, kUnitsSI, [](OSearch& s) {
        s.VerticalForce = 400.0f;
        s.EquivalentWidth = 4.0f;
        s.Eccentricity = 0.6f;
    });
    EXPECT_TRUE(run.text.contains(QStringLiteral("Stresses under the base:\t  128.00\t   32.00")))
        << run.text.toStdString();
}

// An imperial project shows its units and converted values.
TEST_F(GeneralReportTest, ImperialProjectShowsFeetAndPoundsPerSquareFoot)
{
    const Written run = Report("slope.txt", false, 1.5f, kUnitsImperial);
    EXPECT_TRUE(run.text.contains(QStringLiteral("lengths in ft, forces in lb")));
    EXPECT_TRUE(run.text.contains(QStringLiteral("small lengths in in.")));
    // 10 kPa in pounds per square foot
    EXPECT_TRUE(run.text.contains(
        QStringLiteral("Cohesion (partial factor class: Effective cohesion c'):\t  208.78 psf")))
        << run.text.toStdString();
    EXPECT_EQ(LeftTag(run.text), QString());
}

// A settlement names the depth down to which it was counted when the run gave one (the
// numbers as the user read them in the settlement dialog: 0.0134 m, counted down to 10 m);
// a project read from its file knows no depth and the sentence is left out.
TEST_F(GeneralReportTest, SettlementNamesTheDepthItWasCountedTo)
{
    struct Case
    {
        const char* name;
        float depth;
        const char* shown;
    };
    for (const Case& c :
         {Case{"afterARun", 10.0f, "0.013 m, counted down to 10.00 m below the ground"},
          Case{"readFromFile", 0.0f, "0.013 m"}}) {
        const Written run = Report("slope.txt", true, 1.5f, kUnitsSI, [&](OSearch& s) {
            s.Params.Kind = SearchParameters::KindSettlement;
            s.Params.EntryStartX = Fx(12.0);
            s.Settlement = 0.0134f;
            s.SettlementDepth = c.depth;
        });
        EXPECT_TRUE(run.text.contains(QString::fromLatin1(c.shown))) << c.name << "\n"
                                                                     << run.text.toStdString();
        EXPECT_EQ(run.text.contains(QStringLiteral("counted down")), c.depth > 0.0f) << c.name;
        EXPECT_EQ(LeftTag(run.text), QString()) << c.name;
    }
}

// Walls left out of the section are left out of the report, products with them.
// The partial factors of an analysis run with a load combination: the classes the
// standards database lists by their descriptions, a class it lacks by its id; a
// combination whose map holds no factor leaves the heading out.
TEST_F(GeneralReportTest, PartialFactorsNameEveryClassAndNeverStandAlone)
{
    const auto after = [](const QString& text, const QString& heading) {
        const qsizetype at = text.indexOf(heading);
        return at < 0 ? QString() : text.mid(at + heading.size()).section(u'\n', 1, 1);
    };
    const QString heading = QStringLiteral("Partial factors\n");
    const Written listed = Report("slope.txt", true, 1.5f, kUnitsSI, [](OSearch& s) {
        s.CombinationId = 301;
        s.StabilityFsClass = 30901;
    });
    EXPECT_FALSE(after(listed.text, heading).trimmed().isEmpty()) << listed.text.toStdString();

    const Written unknown = Report("slope.txt", true, 1.5f, kUnitsSI, [](OSearch& s) {
        s.CombinationId = 301;
        s.StabilityFsClass = 99901;
    });
    EXPECT_TRUE(unknown.text.contains(QStringLiteral("class 99901"))) << unknown.text.toStdString();

    const Written none = Report("slope.txt", true, 1.5f, kUnitsSI, [this](OSearch& s) {
        s.CombinationId = 301;
        doc->m_nStandardId = 0; // no standard: no factor map at all
    });
    EXPECT_FALSE(none.text.contains(heading)) << none.text.toStdString();
}

TEST_F(GeneralReportTest, WallsOutOfTheSectionAreNotReported)
{
    doc = Load("block.txt");
    doc->m_bWallsInSection = 0;
    MemoryWordDocument word(TemplateText());
    {
        OWordStack engine(word, kUnitsSI);
        doc->WriteGeneralReport(engine);
    }
    EXPECT_FALSE(word.text().contains(QStringLiteral("Block wall B1")));
    EXPECT_TRUE(word.text().contains(QStringLiteral("Soil Retained")));
    EXPECT_EQ(LeftTag(word.text()), QString());
}

// A gabion wall's wire diameter is shown with the report's decimal point, as a
// user picks it from the mesh table (whose keys carry a decimal comma) or as an
// older project holds it; a designation of two diameters shows both so.
TEST_F(GeneralReportTest, WireDiameterHasTheDecimalPointOfEveryNumber)
{
    const struct
    {
        const char* name;
        const char* stored;
        const char* shown;
    } cases[] = {
        {"MeshTableKey", "2,7", "Mesh:\t10x12, wire 2.7\n"},
        {"ThickerWire", "3,0", "Mesh:\t10x12, wire 3.0\n"},
        {"CoatedWire", "2,7/3,7", "Mesh:\t10x12, wire 2.7/3.7\n"},
        {"StoredWithAPoint", "2.2", "Mesh:\t10x12, wire 2.2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc = Load("gabion.txt");
        ASSERT_FALSE(doc->m_GabionWalls.empty());
        doc->m_GabionWalls[0]->Wire = QString::fromLatin1(c.stored);
        MemoryWordDocument word(TemplateText());
        {
            OWordStack engine(word, kUnitsSI);
            doc->WriteGeneralReport(engine);
        }
        EXPECT_TRUE(word.text().contains(QString::fromLatin1(c.shown))) << word.text().toStdString();
    }
}

// A project text of three lines gives three paragraphs in the word processor.
TEST_F(GeneralReportTest, ProjectTextLinesBecomeParagraphs)
{
    doc = Load("slope.txt");
    doc->m_strProject = QStringLiteral("First\r\nSecond\r\nThird");
    MemoryWordDocument word(TemplateText());
    {
        OWordStack engine(word, kUnitsSI);
        doc->WriteGeneralReport(engine);
    }
    EXPECT_TRUE(word.text().contains(QStringLiteral("Project:\tFirst\nSecond\nThird\n")))
        << word.text().toStdString();
}

} // namespace

#include "aashto/CAashtoInterface.h"
#include "document/CTolvenhartDoc.h"
#include "model/OAashto.h"
#include "model/OBlock.h"
#include "model/ORinfo.h"
#include "model/OSearch.h"
#include "model/OSoil.h"
#include "platform/office/LibreOfficeSuite.h"
#include "tests/support/NeededTool.h"
#include "tests/support/OfficeProcesses.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/Succeeded.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestOffice.h"
#include "tests/support/ToolRun.h"
#include "tests/support/UsUnits.h"
#include "tests/support/WorkbookPrint.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {


// --- where the filled workbook is saved

struct NameCase
{
    const char* name;
    const char* path;
    const char* title;
    const char* workbook;
    const char* expected; // relative to the current folder when the path is empty
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.name;
}

class SavedName : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(SavedName, StaysBesideTheProjectAndReplacesNeitherItNorTheWorkbook)
{
    const NameCase& c = GetParam();
    QString expected = QString::fromUtf8(c.expected);
    if (QString::fromUtf8(c.path).isEmpty())
        expected = QDir::current().filePath(expected);
    EXPECT_EQ(CAashtoInterface::SavedWorkbookName(QString::fromUtf8(c.path), QString::fromUtf8(c.title),
                                                  QString::fromUtf8(c.workbook)),
              expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavedName,
    ::testing::Values(
        NameCase{"NeverSaved", "", "quay", "/opt/AashtoDesign.fods", "quay.xls"},
        NameCase{"BesideTheProject", "/walls/quay.grx", "quay", "/opt/AashtoDesign.fods", "/walls/quay.xls"},
        NameCase{"DotInAFolderName", "/old.walls/quay.grx", "quay", "/opt/AashtoDesign.fods",
                 "/old.walls/quay.xls"},
        NameCase{"NoExtension", "/old.walls/quay", "quay", "/opt/AashtoDesign.fods", "/old.walls/quay.xls"},
        NameCase{"ProjectNamedXls", "/walls/quay.xls", "quay", "/opt/AashtoDesign.fods",
                 "/walls/quay-aashto.xls"},
        NameCase{"TheWorkbookItself", "/opt/AashtoDesign.grx", "x", "/opt/AashtoDesign.xls",
                 "/opt/AashtoDesign-aashto.xls"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST(AashtoLayers, CountIsTheHeightInBlocksRoundedHalfUp)
{
    OBlock wall;
    wall.Height = 0.9f;
    auto facing = std::make_unique<ORinfo>();
    facing->WrapHeight = 0.2f;
    wall.Rinfos.push_back(std::move(facing));
    EXPECT_EQ(CAashtoInterface::WallLayerCount(wall), 5) << "4.5 blocks";
    wall.Rinfos.front()->WrapHeight = 0.0f;
    EXPECT_EQ(CAashtoInterface::WallLayerCount(wall), -1);
    wall.Rinfos.clear();
    EXPECT_EQ(CAashtoInterface::WallLayerCount(wall), -1);
}

// --- the design workbook in LibreOffice

QString workbookPath()
{
    return QStringLiteral(AASHTO_WORKBOOK);
}

// The published design example of a modular-block wall with geogrid (FHWA-NHI-10-025,
// Appendix E, Example E1): 20 ft high (18 ft exposed, 2 ft embedded), reinforcement
// 18 ft long, a 2H:1V backslope 9 ft high whose crest lies above the back of the
// reinforcement, 125 pcf soils, reinforced fill 34 degrees, retained fill 30 degrees,
// typed into the workbook's input sheets (eleven geogrid layers), and computed.
void FillThePublishedExample(Workbook& book)
{
    const auto set = [&](const char* sheet, const char* range, CellBlock values) {
        const auto done = book.setRange(QString::fromLatin1(sheet), QString::fromLatin1(range), values);
        ASSERT_TRUE(done.ok()) << sheet << "!" << range << ": " << done.error().message.toStdString();
    };
    const double gamma = 125.0 * kPcf;
    set("Soil", "C2:E5", {{0.0, 34.0, gamma}, {0.0, 30.0, gamma}, {0.0, 30.0, gamma}, {0.0, 30.0, gamma}});
    set("Gabion", "B2:G2", {{0.667 * kFoot, 1.0 * kFoot, gamma, 18 * kFoot, QVariant(), 18 * kFoot}});
    set("ReinforcementType", "E2:I2", {{30.0, 0.8, 0.8, 1.0, 1.0}});
    set("Load", "A2:B2", {{250.0 * 0.04788026, 0.0}});
    const double depths[11] = {0.67, 2.67, 4.67, 6.67, 8.67, 10.67, 12.67, 14.67, 16.67, 18.67, 19.33};
    CellBlock layers;
    for (int i = 0; i < 11; ++i)
        layers.push_back({11.0 - i, 1.0, 1.0, (20.0 - depths[i]) * kFoot});
    set("Reinforcement", "A2:D12", layers);
    ASSERT_TRUE(Succeeded(book.clearRange(QStringLiteral("Reinforcement"), QStringLiteral("A13:C26"))));
    set("Geometry", "A2:R2",
        {{18 * kFoot, 2 * kFoot, 90.0, std::atan(0.5) * 180 / M_PI, 18 * kFoot, 0.0, 0.0, 11.0, 1.0,
          1.0, 0.9, 0.9, QStringLiteral("MAX"), QStringLiteral("S"), QStringLiteral("Y"),
          QStringLiteral("N"), 1.0, 1.0}});
    ASSERT_TRUE(Succeeded(book.recalculate()));
}

TEST(AashtoWorkbook, ReproducesThePublishedPulloutOfTheModularBlockExample)
{
    LEASE_TEST_OFFICE(office);
    auto opened = office->openWorkbook(workbookPath());
    ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
    Workbook& book = *opened.value();
    ASSERT_NO_FATAL_FAILURE(FillThePublishedExample(book));
    const auto rows = book.getRange(QStringLiteral("InternalStability"), QStringLiteral("C6:V16"));
    ASSERT_TRUE(rows.ok()) << rows.error().message.toStdString();
    struct Published
    {
        int row; // of the layer table, top layer first
        const char* layer;
        double le, zp, pr; // ft, ft, lb/ft
    };
    for (const Published& p : {Published{0, "top layer (1)", 7.72, 7.74, 5378},
                               Published{10, "bottom layer (11)", 17.64, 23.92, 37975}}) {
        const auto& r = rows.value()[size_t(p.row)];
        ASSERT_EQ(r.size(), 20u);
        EXPECT_NEAR(r[11].toDouble() / kFoot, p.le, 0.01 * p.le) << p.layer << ": Le";
        EXPECT_NEAR(r[9].toDouble() / kFoot, p.zp, 0.01 * p.zp) << p.layer << ": Zp";
        EXPECT_NEAR(r[6].toDouble() / kPlf, p.pr, 0.01 * p.pr) << p.layer << ": Pr";
    }
    opened = Error{};
    office->quit();
}

// The workbook as the exchange saves it beside the project (the published
// example computed, saved as .xls), printed by LibreOffice and read by
// poppler. Every text cell of every sheet prints whole (17 were cut by the
// cell beside them or the page's edge: "...the inertia in the mo"); every word
// at a readable size (each sheet was squeezed to one page wide, the widest to
// about 2 pt); no page holds only the columns or rows another left over (the
// print once ran to 34 pages, one of three words); numbers to at most three
// decimals (259 were printed to nine and more).
TEST(AashtoWorkbookPrint, EveryTextCellPrintsWholeAtAReadableSizeWithShortNumbers)
{
    for (const char* tool : {"soffice", "pdftotext"})
        if (Tool(tool).isEmpty())
            SKIP_WITHOUT_TOOL(tool);
    const QString folder = testfiles::outputDir() + QStringLiteral("/AashtoWorkbookPrint");
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString saved = folder + QStringLiteral("/quay.xls");
    std::vector<TextCell> texts;
    {
        LEASE_TEST_OFFICE(office);
        auto opened = office->openWorkbook(workbookPath());
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        ASSERT_NO_FATAL_FAILURE(FillThePublishedExample(*opened.value()));
        // The product's name as the exchange writes it: producer, family, model.
        ASSERT_TRUE(Succeeded(opened.value()->setRange(
            QStringLiteral("ReinforcementType"), QStringLiteral("B2"),
            {{QStringLiteral("Northfield Geosynthetics - Uniaxial geogrids - UX 1500 HS")}})));
        ASSERT_TRUE(Succeeded(opened.value()->saveAs(saved, QStringLiteral("xls"))));
        texts = TextCells(
            *opened.value(),
            {QStringLiteral("Project"), QStringLiteral("Load"), QStringLiteral("Soil"),
             QStringLiteral("Gabion"), QStringLiteral("ReinforcementType"),
             QStringLiteral("Reinforcement"), QStringLiteral("Geometry"), QStringLiteral("Design"),
             QStringLiteral("ExternalStability"), QStringLiteral("InternalStability")},
            QStringLiteral("A1:Z200"));
        opened = Error{};
        office->quit();
    }
    // Ten sheets at full size: the wide ones (the layers' table of 22 columns,
    // the 21 inputs of Geometry) across a few pages each.
    WorkbookPrintout print;
    ASSERT_NO_FATAL_FAILURE(ExpectAReadablePrint(saved, folder, texts, 30, print));
    for (const char* label : {"Bearing check at EV maximum: ratio of factored resistance to load",
                              "Seismic bearing check at EV minimum: ratio of factored resistance to load",
                              "none given: no increase of alpha"})
        EXPECT_TRUE(PrintsWhole(print.words, QString::fromLatin1(label))) << label;
}

// A check of one or two walls: the model the wizard builds.
struct ExchangeModel
{
    ExchangeModel()
    {
        for (const char* name : {"FILL", "BACKFILL", "FOUNDATION"}) {
            doc.m_Soils.push_back(std::make_unique<OSoil>());
            OSoil& s = *doc.m_Soils.back();
            s.Name = QString::fromLatin1(name);
            s.Friction = 32.0f;
            s.DryUnitWeight = s.WetUnitWeight = 19.0f;
        }
        doc.m_BlockWalls.push_back(makeWall("W1", 3.0f));
        search.Aashto = std::make_unique<OAashto>();
        search.Aashto->FoundationSoilName = QStringLiteral("FOUNDATION");
        search.Aashto->Options.A1 = 0;
        search.AashtoWallName = QStringLiteral("W1");
        doc.m_nStandardId = 1;
        services.prompter = &prompter;
        services.workbookPath = workbookPath();
        services.startOffice = [this]() -> Result<std::unique_ptr<OfficeSuite>> {
            auto started = LibreOfficeSuite::start();
            if (!started.ok())
                return started.error();
            group = started.value()->processGroup();
            ++starts;
            return std::unique_ptr<OfficeSuite>(std::move(started).value());
        };
    }

    std::unique_ptr<OBlock> makeWall(const char* name, float height)
    {
        auto wall = std::make_unique<OBlock>();
        wall->Name = QString::fromLatin1(name);
        wall->Height = height;
        wall->Width = 3.0f;
        wall->EmbankmentSoil = doc.m_Soils[0].get();
        wall->CageFillSoil = doc.m_Soils[0].get();
        wall->BackfillSoil = doc.m_Soils[1].get();
        wall->FoundationSoil = doc.m_Soils[2].get();
        wall->FoundationDepth = 0.5f;
        wall->PitchP = 2000;
        // A stack takes facing units whose width matches the unit beneath.
        auto facing = std::make_unique<ORinfo>();
        facing->WrapHeight = 0.2f;
        facing->Pitch = 0.2f;
        facing->Length = wall->Width;
        facing->Flap = 1.0f;
        facing->Reinforcement = 1;
        facing->Strength = 40.0f;
        facing->RuptureSafety = 2.0f;
        wall->Rinfos.push_back(std::move(facing));
        return wall;
    }

    void expectNoOffice()
    {
        officeprocesses::expectNoneLive(group);
    }

    CTolvenhartDoc doc;
    OSearch search;
    ScriptedPrompter prompter;
    AashtoExchangeServices services;
    qint64 group = 0;
    int starts = 0;
};

class AashtoExchange : public ::testing::Test, public ExchangeModel
{
};

// The single wall's exchange starts an office of its own and leaves none
// running; the stacked wall's borrows the test program's office and ends its
// loan all the same.
TEST_F(AashtoExchange, SingleAndStackedWallsGetTheirFactorsFromTheWorkbook)
{
    if (!OfficeInstalled())
        SKIP_WITHOUT_OFFICE("");
    const auto ended = std::make_shared<bool>(false);
    for (const bool stacked : {false, true}) {
        if (stacked) {
            doc.m_BlockWalls.push_back(makeWall("W2", 2.0f));
            doc.m_BlockWalls.back()->PiggyBack = QStringLiteral("W1");
            search.AashtoWallName = QStringLiteral("W2");
            services.startOffice = LendTestOffice(ended);
        }
        ASSERT_TRUE(ExecuteAashtoCheck(doc, search, services))
            << "stacked " << stacked << ": "
            << (prompter.calls().empty() ? std::string() : prompter.calls().back().text.toStdString());
        EXPECT_EQ(search.HasResults, 1);
        EXPECT_GT(search.SlidingFs, 0.5f);
        EXPECT_LT(search.SlidingFs, 100.0f);
        EXPECT_GT(search.BearingFs, 0.5f);
        const OAashto& a = *search.Aashto;
        // The layers come back from the top one down: 15 of the wall, then 10 beneath.
        const int layers = stacked ? 25 : 15;
        EXPECT_GT(a.Tables[size_t(layers - 1)][11], 2.0f) << "Le of the bottom layer";
        if (layers < 25) {
            EXPECT_EQ(a.Tables[size_t(layers)][11], 0.0f) << "rows beyond the layers read 0";
        }
        for (const auto& row : a.Tables)
            for (float v : row)
                EXPECT_TRUE(std::isfinite(v));
        // The eccentricity check comes back too: its limit L/4 = 3 / 4, and its
        // e takes the weights W at EV 1.00. Level fill, no surcharge: the
        // thrust has no vertical part and the moment M is the same at both
        // factors. The bearing check is made at both and the smaller ratio
        // governs; without cohesion the ratio goes as B'^2 / V, so with e =
        // M / W the pairing at EV 1.00 governs when 1.35 (L - 2e)^2 < (L -
        // 2e / 1.35)^2, that is e > 0.1922 L: rows 2 and 3 then give the
        // check's own e, else e / 1.35.
        // e by hand: level fill against a vertical back, so Coulomb's Kaf is
        // Rankine's, Ka = (1 - sin 32°) / (1 + sin 32°) = 0.30726; the thrust
        // F1 = ½ γ H² Ka acts at H / 3 with EH 1.50, the weight γ H L at the
        // middle with EV 1.00, the same γ = 19 both: e = 1.50 × ½ γ H² Ka ×
        // H / 3 / (γ H L) = H² Ka / (4 L), with H the height the check stands
        // on: 3 m, and 3 + 2 m for the wall stacked on it (0.2304 and 0.6401 m).
        EXPECT_NEAR(a.Pairs[7][0], 0.75f, 1e-5f) << "limit of e";
        const float width = 3.0f, height = stacked ? 5.0f : 3.0f;
        const double sin32 = std::sin(32.0 * M_PI / 180.0);
        const float e = float(height * height * ((1.0 - sin32) / (1.0 + sin32)) / (4.0 * width));
        EXPECT_NEAR(a.Pairs[6][0], e, 1e-4f) << "e of the eccentricity check";
        const bool evMinGoverns =
            1.35f * (width - 2.0f * e) * (width - 2.0f * e) < std::pow(width - 2.0f * e / 1.35f, 2.0f);
        EXPECT_NEAR(a.Pairs[0][0] / a.Pairs[1][0], evMinGoverns ? e : e / 1.35f, 1e-4f)
            << "e of the bearing check, weights at EV " << (evMinGoverns ? "1.00" : "1.35")
            << "; e of the check " << e;
        if (stacked) {
            EXPECT_TRUE(*ended) << "the exchange keeps the office it was lent";
        } else {
            expectNoOffice();
        }
    }
}

TEST_F(AashtoExchange, AFailedExchangeLeavesNoResultsAndNoOffice)
{
    if (!OfficeInstalled())
        SKIP_WITHOUT_OFFICE("");
    // A workbook that lacks its "Geometry" sheet.
    QFile source(workbookPath());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(source.readAll());
    text.remove(QRegularExpression(
        QStringLiteral("<table:table table:name=\"Geometry\"[^>]*>.*?</table:table>"),
        QRegularExpression::DotMatchesEverythingOption));
    const QString damaged = testfiles::outputDir() + QStringLiteral("/NoGeometry.fods");
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text.toUtf8());
    out.close();
    services.workbookPath = damaged;
    search.Aashto->Pairs[0][0] = 7.0f; // from an earlier run
    EXPECT_FALSE(ExecuteAashtoCheck(doc, search, services));
    EXPECT_EQ(search.HasResults, 0);
    EXPECT_EQ(search.Aashto->Pairs[0][0], 0.0f);
    ASSERT_FALSE(prompter.calls().empty());
    EXPECT_NE(prompter.calls().back().text.indexOf(QStringLiteral("Geometry")), -1);
    expectNoOffice();
}

// The backslope the thrusts take, by hand: a slope rising less than twice the
// wall's height behind the face counts as atan(rise / 2H).
TEST(AashtoEquivalentBackslope, IsTheSlopeOrItsBrokenEquivalent)
{
    struct Case
    {
        const char* name;
        double beta, length, height, expected;
    };
    const Case cases[] = {
        {"Level", 0.0, 10.0, 3.0, 0.0},
        {"InfiniteSlope", 20.0, 999.0, 3.0, 20.0},
        {"SlopeLongerThanTwiceTheHeight", 20.0, 6.0, 3.0, 20.0},
        // rise 2 tan(20) = 0.72794 m over 2H = 6 m: atan(0.121324) = 6.9176 degrees
        {"BrokenSlope", 20.0, 2.0, 3.0, 6.9176},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CAashtoInterface::EquivalentBackslope(c.beta, c.length, c.height), c.expected, 1e-4) << c.name;
}

TEST(AashtoExchangeRefusal, RefusesWithoutStartingTheOffice)
{
    struct Case
    {
        const char* name;
        std::function<void(ExchangeModel&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"MoreThan25Layers", [](ExchangeModel& t) { t.doc.m_BlockWalls[0]->Height = 6.0f; }, "25"},
        {"NoBlockHeight",
         [](ExchangeModel& t) { t.doc.m_BlockWalls[0]->Rinfos[0]->WrapHeight = 0.0f; }, "block height"},
        {"NoFoundationSoil",
         [](ExchangeModel& t) { t.search.Aashto->FoundationSoilName = QStringLiteral("ROCK"); },
         "Foundation soil not found!"},
        // Inputs out of their physical range, refused with the wall, the value and the range.
        {"NegativeFriction", [](ExchangeModel& t) { t.doc.m_Soils[0]->Friction = -10.0f; },
         "Wall W1: the friction angle of the reinforced fill is -10; it must be greater than 0 and at most 60 "
         "degrees."},
        {"FrictionOf90", [](ExchangeModel& t) { t.doc.m_Soils[1]->Friction = 90.0f; },
         "the friction angle of the retained fill is 90"},
        {"NegativeFoundationFriction", [](ExchangeModel& t) { t.doc.m_Soils[2]->Friction = -1.0f; },
         "the friction angle of the foundation soil is -1; it must be from 0 to 60 degrees."},
        {"ZeroUnitWeight", [](ExchangeModel& t) { t.doc.m_Soils[0]->DryUnitWeight = 0.0f; },
         "the unit weight of the reinforced fill is 0; it must be greater than 0 and at most 30 kN/m3."},
        {"ScaleEffectAboveOne", [](ExchangeModel& t) { t.search.Aashto->Options.C1 = 1.5f; },
         "the scale effect correction is 1.5; it must be greater than 0 and at most 1."},
        {"ZeroHeight", [](ExchangeModel& t) { t.doc.m_BlockWalls[0]->Height = 0.0f; },
         "Wall W1: the height is 0; it must be greater than 0 and at most 50 m."},
        {"LowerThanItsEmbedment", [](ExchangeModel& t) { t.doc.m_BlockWalls[0]->FoundationDepth = 3.5f; },
         "is not higher than its embedment"},
        {"BackslopeSteeperThanTheFill", [](ExchangeModel& t) { t.search.Aashto->Options.B1 = 35.0f; },
         "the backslope angle (35 degrees) must be less than the friction angle of the retained fill"},
        {"NegativeLiveLoad", [](ExchangeModel& t) { t.search.Aashto->Options.B3 = -5.0f; },
         "the live load is -5; it must be from 0 to 1000 kPa."},
        {"NoReinforcementStrength", [](ExchangeModel& t) { t.doc.m_BlockWalls[0]->Rinfos[0]->Strength = 0.0f; },
         "the design strength of the reinforcement is 0"},
        {"AccelerationOf3g", [](ExchangeModel& t) { t.search.Aashto->Options.B5 = 3.0f; },
         "the peak ground acceleration coefficient is 3; it must be from 0 to 2."},
        // Mononobe-Okabe has no real value when atan(kh) and the backslope exceed
        // the retained fill's 32 degrees: atan(0.7) = 34.992 degrees.
        {"NoSeismicThrustOnALevelFill", [](ExchangeModel& t) { t.search.Aashto->Options.B5 = 0.7f; },
         "Wall W1: the earthquake leaves no seismic earth thrust (Mononobe-Okabe): the friction angle of the "
         "retained fill (32 degrees) is less than the seismic angle atan(kh) (34.992 degrees, kh = 0.7) plus the "
         "equivalent backslope angle (0 degrees)."},
        // A slope of 20 degrees running 20 m back (more than twice the 3 m
        // height) counts whole: 32 - atan(0.3) = 15.30 < 20.
        {"NoSeismicThrustUnderALongSlope",
         [](ExchangeModel& t) {
             t.search.Aashto->Options.B1 = 20.0f;
             t.search.Aashto->Options.B2 = 20.0f;
             t.search.Aashto->Options.B5 = 0.3f;
         },
         "(16.6992 degrees, kh = 0.3) plus the equivalent backslope angle (20 degrees). Lower the peak ground "
         "acceleration or the backslope, or take a retained fill of a larger friction angle."},
    };
    for (const Case& c : cases) {
        ExchangeModel t;
        t.services.startOffice = [&t]() -> Result<std::unique_ptr<OfficeSuite>> {
            ++t.starts;
            return Error{Error::NotFound, QStringLiteral("not started")};
        };
        c.change(t);
        EXPECT_FALSE(ExecuteAashtoCheck(t.doc, t.search, t.services)) << c.name;
        EXPECT_EQ(t.starts, 0) << c.name;
        EXPECT_EQ(t.search.HasResults, 0) << c.name;
        ASSERT_FALSE(t.prompter.calls().empty()) << c.name;
        EXPECT_NE(t.prompter.calls().back().text.indexOf(QString::fromUtf8(c.message)), -1)
            << c.name << ": " << t.prompter.calls().back().text.toStdString();
    }
}

} // namespace

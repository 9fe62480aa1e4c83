#include "document/CTolvenhartDoc.h"
#include "document/DocumentServices.h"
#include "model/OOstrel.h"
#include "model/OSearch.h"
#include "model/OSoil.h"
#include "model/SearchParameters.h"
#include "ostrel/COstrelInterface.h"
#include "platform/office/LibreOfficeSuite.h"
#include "standards/CADODatabase.h"
#include "standards/Settings.h"
#include "standards/WordFiles.h"
#include "tests/support/InstalledPack.h"
#include "tests/support/NeededTool.h"
#include "tests/support/OfficeProcesses.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestOffice.h"
#include "tests/support/WorkbookPrint.h"
#include "view/PageOverlays.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

// --- a workbook in memory: cells by sheet, the procedure a callable

struct CellKey
{
    int row, column;
    bool operator<(const CellKey& o) const { return row != o.row ? row < o.row : column < o.column; }
};

CellKey parseCell(const QString& ref)
{
    int c = 0, i = 0;
    while (i < ref.size() && ref[i].isLetter())
        c = c * 26 + (ref[i++].toUpper().unicode() - 'A' + 1);
    return {ref.mid(i).toInt(), c};
}

std::pair<CellKey, CellKey> parseRange(const QString& range)
{
    const QStringList parts = range.split(QLatin1Char(':'));
    const CellKey a = parseCell(parts.front());
    return {a, parts.size() > 1 ? parseCell(parts.back()) : a};
}

class MemoryWorkbook : public Workbook
{
public:
    std::map<QString, std::map<CellKey, QVariant>> sheets;
    std::function<Result<void>(MemoryWorkbook&)> procedure;
    QString savedAs;

    QVariant cell(const QString& sheet, const QString& ref) const
    {
        const auto s = sheets.find(sheet);
        if (s == sheets.end())
            return {};
        const auto c = s->second.find(parseCell(ref));
        return c == s->second.end() ? QVariant() : c->second;
    }
    void put(const QString& sheet, const QString& ref, const QVariant& v)
    {
        sheets[sheet][parseCell(ref)] = v;
    }

    Result<bool> hasSheet(const QString& sheet) override { return sheets.count(sheet) > 0; }
    Result<CellBlock> getRange(const QString& sheet, const QString& range) override
    {
        const auto [a, b] = parseRange(range);
        CellBlock block;
        for (int r = a.row; r <= b.row; ++r) {
            std::vector<QVariant> row;
            for (int c = a.column; c <= b.column; ++c) {
                const auto& cells = sheets[sheet];
                const auto found = cells.find({r, c});
                row.push_back(found == cells.end() ? QVariant() : found->second);
            }
            block.push_back(std::move(row));
        }
        return block;
    }
    Result<void> setRange(const QString& sheet, const QString& range, const CellBlock& values) override
    {
        const auto [a, b] = parseRange(range);
        if (int(values.size()) != b.row - a.row + 1)
            return Error{Error::BadFormat, QStringLiteral("rows of %1").arg(range)};
        for (size_t i = 0; i < values.size(); ++i) {
            if (int(values[i].size()) != b.column - a.column + 1)
                return Error{Error::BadFormat, QStringLiteral("columns of %1").arg(range)};
            for (size_t j = 0; j < values[i].size(); ++j)
                sheets[sheet][{a.row + int(i), a.column + int(j)}] = values[i][j];
        }
        return {};
    }
    Result<void> clearRange(const QString& sheet, const QString& range) override
    {
        const auto [a, b] = parseRange(range);
        for (int r = a.row; r <= b.row; ++r)
            for (int c = a.column; c <= b.column; ++c)
                sheets[sheet].erase({r, c});
        return {};
    }
    Result<void> copyRange(const QString& sheet, const QString& from, const QString& toSheet,
                           const QString& to) override
    {
        const auto [a, b] = parseRange(from);
        const CellKey t = parseCell(to);
        const auto source = sheets[sheet];
        for (int r = a.row; r <= b.row; ++r)
            for (int c = a.column; c <= b.column; ++c) {
                const auto found = source.find({r, c});
                const CellKey at{t.row + r - a.row, t.column + c - a.column};
                if (found == source.end())
                    sheets[toSheet].erase(at);
                else
                    sheets[toSheet][at] = found->second;
            }
        return {};
    }
    Result<void> recalculate() override { return {}; }
    Result<void> runMacro(const QString& name) override
    {
        if (!procedure || name != QStringLiteral("Module1.CalcoloDelta"))
            return Error{Error::NotFound, QStringLiteral("no procedure %1").arg(name)};
        return procedure(*this);
    }
    Result<void> saveAs(const QString& path, const QString&) override
    {
        savedAs = path;
        return {};
    }
};

// The workbook an exchange holds: it forwards to a memory workbook that outlives it.
class SharedWorkbook : public Workbook
{
public:
    explicit SharedWorkbook(std::shared_ptr<MemoryWorkbook> book) : m_book(std::move(book)) {}
    Result<bool> hasSheet(const QString& s) override { return m_book->hasSheet(s); }
    Result<CellBlock> getRange(const QString& s, const QString& r) override { return m_book->getRange(s, r); }
    Result<void> setRange(const QString& s, const QString& r, const CellBlock& v) override
    {
        return m_book->setRange(s, r, v);
    }
    Result<void> clearRange(const QString& s, const QString& r) override { return m_book->clearRange(s, r); }
    Result<void> copyRange(const QString& s, const QString& f, const QString& t, const QString& to) override
    {
        return m_book->copyRange(s, f, t, to);
    }
    Result<void> recalculate() override { return m_book->recalculate(); }
    Result<void> runMacro(const QString& n) override { return m_book->runMacro(n); }
    Result<void> saveAs(const QString& p, const QString& f) override { return m_book->saveAs(p, f); }

private:
    std::shared_ptr<MemoryWorkbook> m_book;
};

// An office that hands out a copy of a blank memory workbook and counts its quits.
class MemoryOffice : public OfficeSuite
{
public:
    explicit MemoryOffice(std::shared_ptr<MemoryWorkbook>& book, int& quits) : m_book(book), m_quits(quits) {}
    Result<std::unique_ptr<WordDocument>> openText(const QString&) override
    {
        return Error{Error::NotFound, QString()};
    }
    Result<std::unique_ptr<WordDocument>> newText() override { return Error{Error::NotFound, QString()}; }
    Result<std::unique_ptr<Workbook>> openWorkbook(const QString&) override
    {
        m_book = std::make_shared<MemoryWorkbook>(*m_template);
        return std::unique_ptr<Workbook>(new SharedWorkbook(m_book));
    }
    void quit() override { ++m_quits; }

    const MemoryWorkbook* m_template = nullptr;

private:
    std::shared_ptr<MemoryWorkbook>& m_book;
    int& m_quits;
};

const char* const kSheets[] = {"General input data", "LINK_Reference Standard", "LINK_Facing Standard",
                               "Reinforces sheet", "Geometrical data", "Geotechnical data",
                               "Seismic Action", "Determination of K", "3_Rupture check",
                               "Reinforcement Modification", "LINK_1_Reinforcement Standard",
                               "LINK_2_Reinforcement Standard", "LINK_3_Reinforcement Standard",
                               "EN1997_DA2", "NTC2018", "AASHTO_LRFD"};

class StandardsDatabase : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(g_StandardsDb.Open(
            CADODatabase::BuildConnectionString(QStringLiteral(STANDARDS_DB_PATH), QString())));
    }
    static void TearDownTestSuite() { g_StandardsDb.Close(); }
};

// A wall of 6 m on cruciform panels of 1.5 m, one block of strips 5 m long.
std::unique_ptr<OOstrel> makeWall(int reinforceType)
{
    auto wall = std::make_unique<OOstrel>();
    wall->Name = QStringLiteral("RW1");
    wall->ReinforceStandard = 3;
    wall->FacingStandard = 1;
    wall->ReinforceType = reinforceType;
    wall->ReinforceNumber = 1;
    wall->Reinforce1 = 1;
    wall->Reinforce2 = 2;
    wall->Reinforce3 = 3;
    wall->StructureLife = 6; // 100 years
    wall->WallHeight = 6.0f;
    wall->CopingHeight = 0.0f;
    wall->EmbeddedDepth = 0.6f;
    wall->NumberOfBlocks = 1;
    wall->Block1LayerLength = 5.0f;
    wall->StructuralSoilFriction = 36.0f;
    wall->StructuralSoilMinWeight = 19.0f;
    wall->StructuralSoilMaxWeight = 20.0f;
    wall->BackFillSoilFriction = 30.0f;
    wall->BackFillSoilWeight = 19.0f;
    wall->FoundationSoilFriction = 32.0f;
    wall->FoundationSoilCohesion = 10.0f;
    wall->DynamicFactor = 1.0f;
    wall->CornersA[3] = QPoint(0, 60000);
    EXPECT_TRUE(wall->LoadFacingValues(g_StandardsDb).ok());
    EXPECT_TRUE(OOstrel::ComputeLayout(*wall).ok());
    wall->Block1Layers = wall->TotalLayers;
    EXPECT_TRUE(wall->GenerateLayers().ok());
    return wall;
}

// --- the cell map, on a workbook in memory

class OstrelCellMap : public StandardsDatabase
{
protected:
    OstrelCellMap()
    {
        for (const char* s : kSheets)
            blank.sheets[QString::fromLatin1(s)];
        blank.put(QStringLiteral("AASHTO_LRFD"), QStringLiteral("C26"), 1.25);
        blank.put(QStringLiteral("AASHTO_LRFD"), QStringLiteral("C39"), QStringLiteral("MIN"));
        blank.put(QStringLiteral("AASHTO_LRFD"), QStringLiteral("D39"), QStringLiteral("max"));
        blank.put(QStringLiteral("LINK_Reference Standard"), QStringLiteral("J19"), 1.5);
        blank.put(QStringLiteral("Reinforces sheet"), QStringLiteral("A4"), QStringLiteral("metallic"));
        blank.put(QStringLiteral("Reinforces sheet"), QStringLiteral("A1"), QStringLiteral("polymeric"));
        // The external stability the workbook's formulas would give: every load
        // case with a vertical resultant.
        for (int r = 235; r <= 241; ++r)
            for (const char* c : {"CB", "CC", "CD", "CE", "CF"})
                blank.put(QStringLiteral("3_Rupture check"), QStringLiteral("%1%2").arg(QLatin1String(c)).arg(r), 1.0);
        // The eccentricity check of each case: e and its limit.
        for (int r = 235; r <= 241; ++r) {
            blank.put(QStringLiteral("3_Rupture check"), QStringLiteral("BH%1").arg(r), 0.1);
            blank.put(QStringLiteral("3_Rupture check"), QStringLiteral("BL%1").arg(r), 1.0);
        }
        // A procedure that gives every layer product 1 and 3 strips; a layer at
        // a depth of its own (M21) comes first.
        blank.procedure = [](MemoryWorkbook& b) -> Result<void> {
            const QVariant extra = b.cell(QStringLiteral("Determination of K"), QStringLiteral("M21"));
            const int first = extra.toDouble() > 0 ? 1 : 0;
            for (int k = 0; k < COstrelInterface::kMaxLayers; ++k) {
                const int r = 52 + 4 * k;
                const QVariant depth = k < first ? extra
                                                 : b.cell(QStringLiteral("Determination of K"),
                                                          QStringLiteral("K%1").arg(21 + k - first));
                if (!depth.isValid())
                    break;
                b.put(QStringLiteral("3_Rupture check"), QStringLiteral("BZ%1").arg(r), depth);
                b.put(QStringLiteral("3_Rupture check"), QStringLiteral("H%1").arg(r), 1.0);
                const QVariant user = b.cell(QStringLiteral("Reinforcement Modification"),
                                             QStringLiteral("E%1").arg(150 + 4 * k));
                b.put(QStringLiteral("3_Rupture check"), QStringLiteral("I%1").arg(r),
                      user.isValid() ? user : QVariant(3.0));
                b.put(QStringLiteral("3_Rupture check"), QStringLiteral("BT%1").arg(r), QStringLiteral("L%1").arg(k));
            }
            return {};
        };
        services.prompter = &prompter;
        services.workbookPath = QStringLiteral(OSTREL_WORKBOOK);
        services.startOffice = [this]() -> Result<std::unique_ptr<OfficeSuite>> {
            ++starts;
            auto o = std::make_unique<MemoryOffice>(book, quits);
            o->m_template = &blank;
            return std::unique_ptr<OfficeSuite>(std::move(o));
        };
        services.showProgress = [this](int) { ++progressShown; };
        services.hideProgress = [this] { --progressShown; };
    }

    MemoryWorkbook blank;
    std::shared_ptr<MemoryWorkbook> book;
    int quits = 0;
    int starts = 0;
    int progressShown = 0;
    ScriptedPrompter prompter;
    OstrelExchangeServices services;
};

TEST_F(OstrelCellMap, WritesTheInputsAndReadsTheLayersFromTheTop)
{
    auto wall = makeWall(0);
    wall->ResultFlag = 1;
    wall->FirstLevelDepth = 0.3f;
    ASSERT_TRUE(wall->GenerateLayers().ok());
    const QString project = testfiles::outputDir() + QStringLiteral("/map.dir/w1.grx");
    QDir().mkpath(QFileInfo(project).path());
    QFile::remove(testfiles::outputDir() + QStringLiteral("/map.dir/w1.xls"));
    const COstrelInterface exchange(*wall, project, QStringLiteral("w1"), false, services);
    ASSERT_EQ(exchange.m_bRunning, 0) << exchange.FailureText().toStdString();
    ASSERT_NE(book, nullptr);
    const auto at = [&](const char* sheet, const char* ref) { return book->cell(QString::fromLatin1(sheet), QString::fromLatin1(ref)); };
    EXPECT_EQ(at("General input data", "B8").toString(), QStringLiteral("AASHTO_LRFD"));
    EXPECT_EQ(at("General input data", "B13").toDouble(), 100.0);
    EXPECT_EQ(at("General input data", "B10").toString(), QStringLiteral("Metallic soil reinforcements"));
    EXPECT_EQ(at("LINK_Reference Standard", "C26").toDouble(), 1.25) << "the standard's block pasted";
    EXPECT_FLOAT_EQ(wall->ExchangeValues.G[0], 1.5f) << "J19";
    EXPECT_EQ(at("LINK_1_Reinforcement Standard", "A1").toString(), QStringLiteral("metallic"));
    EXPECT_EQ(at("LINK_1_Reinforcement Standard", "D3").toString(), QStringLiteral("Ribbed strip 40 x 5"));
    EXPECT_EQ(at("LINK_1_Reinforcement Standard", "D22").toDouble(), 355.0);
    EXPECT_FALSE(at("LINK_2_Reinforcement Standard", "A1").isValid()) << "one product only";
    EXPECT_FLOAT_EQ(at("LINK_Facing Standard", "C4").toFloat(), 1.5f);
    EXPECT_FALSE(at("LINK_Facing Standard", "C6").isValid());
    EXPECT_FLOAT_EQ(at("Geometrical data", "D25").toFloat(), 6.0f);
    EXPECT_EQ(at("Geometrical data", "D42").toString(), QStringLiteral("live loads"));
    EXPECT_FLOAT_EQ(at("Geotechnical data", "D24").toFloat(), 36.0f);
    // The given first level replaces K21; the others follow the facing pitch.
    EXPECT_FLOAT_EQ(at("Determination of K", "K21").toFloat(), 0.3f);
    const int layers = int(wall->Layers.size());
    ASSERT_EQ(layers, wall->TotalLayers);
    EXPECT_TRUE(at("Determination of K", QStringLiteral("K%1").arg(20 + layers).toLatin1().constData()).isValid());
    EXPECT_FALSE(at("Determination of K", QStringLiteral("K%1").arg(21 + layers).toLatin1().constData()).isValid());
    // Layer rows are read from the highest layer, the list's last, down.
    EXPECT_EQ(wall->Layers.back()->Label, QStringLiteral("L0"));
    EXPECT_EQ(wall->Layers.front()->Label, QStringLiteral("L%1").arg(layers - 1));
    EXPECT_FLOAT_EQ(wall->Layers.back()->L1, 0.3f);
    EXPECT_EQ(wall->Layers.front()->StrengthRatio, 3);
    // Row 39 of the standard: "MIN" is -1, "max" and an empty cell +1.
    EXPECT_EQ(wall->ExchangeValues.W[4][0], -1.0f);
    EXPECT_EQ(wall->ExchangeValues.W[4][1], 1.0f);
    EXPECT_EQ(wall->ExchangeValues.W[4][2], 1.0f);
    EXPECT_EQ(book->savedAs, testfiles::outputDir() + QStringLiteral("/map.dir/w1.xls"));
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(progressShown, 0);
}

TEST_F(OstrelCellMap, AnExtraLayerIsTheFirstTheLayerWalkMeets)
{
    auto wall = makeWall(0);
    wall->ExtraValue = 2.0f;
    ASSERT_TRUE(wall->GenerateLayers().ok());
    ASSERT_EQ(int(wall->Layers.size()), wall->TotalLayers + 1);
    const COstrelInterface exchange(*wall, QString(), QStringLiteral("extra"), false, services);
    ASSERT_EQ(exchange.m_bRunning, 0) << exchange.FailureText().toStdString();
    const auto at = [&](const QString& ref) { return book->cell(QStringLiteral("Determination of K"), ref); };
    EXPECT_FLOAT_EQ(at(QStringLiteral("M21")).toFloat(), 2.0f);
    // The regular layers only in column K.
    EXPECT_TRUE(at(QStringLiteral("K%1").arg(20 + wall->TotalLayers)).isValid());
    EXPECT_FALSE(at(QStringLiteral("K%1").arg(21 + wall->TotalLayers)).isValid());
    EXPECT_FLOAT_EQ(wall->Layers.back()->L1, 2.0f) << "the extra layer, last of the list";
    EXPECT_EQ(wall->Layers.front()->Label, QStringLiteral("L%1").arg(wall->TotalLayers));
    QFile::remove(exchange.SavedPath);
}

TEST_F(OstrelCellMap, TheSavedCopyIsShownOnlyAfterTheSpecialStartUpWord)
{
    for (const int hide : {1, 0}) {
        SCOPED_TRACE(hide ? "ordinary start" : "special start-up word");
        g_HideExportCommand = hide;
        QStringList shown;
        services.showSaved = [&](const QString& path) { shown << path; };
        auto wall = makeWall(0);
        const COstrelInterface exchange(*wall, QString(), QStringLiteral("shown"), false, services);
        ASSERT_EQ(exchange.m_bRunning, 0) << exchange.FailureText().toStdString();
        EXPECT_EQ(shown, hide ? QStringList() : QStringList{exchange.SavedPath});
        EXPECT_EQ(quits, starts) << "the office ends either way";
    }
    g_HideExportCommand = 1;
}

TEST_F(OstrelCellMap, TheStripLoopWritesTheUserCountsAndReadsAgain)
{
    auto wall = makeWall(1);
    int shown = 0;
    // First OK: the top layer gets 5 strips; then Cancel.
    services.stripDialog = [&](OOstrel& w) {
        ++shown;
        if (shown == 1) {
            w.Layers.back()->L4 = 5;
            return true;
        }
        return false;
    };
    const COstrelInterface exchange(*wall, QString(), QStringLiteral("strips"), true, services);
    ASSERT_EQ(exchange.m_bRunning, 0) << exchange.FailureText().toStdString();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(book->cell(QStringLiteral("Reinforcement Modification"), QStringLiteral("E150")).toDouble(), 5.0);
    EXPECT_FALSE(book->cell(QStringLiteral("Reinforcement Modification"), QStringLiteral("E154")).isValid());
    QFile::remove(exchange.SavedPath);
}

// What the view's caption says after the check: the sliding and overturning
// factors, the governing bearing factor of the workbook's bearing table (a
// user saw 2.499 in case 2, "Static max", in the report and the workbook only)
// and an eccentricity beyond its limit, with the limit. The cases the check
// stands by are 0 and 1, and 3 to 6 with an earthquake; the service case 2
// is not a strength check. Each factor comes from its own table: a weak wall
// whose bearing (0.121) lies below its sliding (0.443) showed "Sliding FS =
// 0.121", the bearing factor under the sliding name.
TEST_F(OstrelCellMap, TheCaptionGivesTheGoverningBearingAndAnEccentricityBeyondItsLimit)
{
    InstalledPack pack{ENGLISH_PACK};
    ASSERT_TRUE(pack.ok());
    g_Words.clear();
    g_Words.setEntry(25, QStringLiteral("Bearing FS = %.3f"));
    g_Words.setEntry(41, QStringLiteral("Sliding FS = %.3f"));
    g_Words.setEntry(42, QStringLiteral("Overturning FS = %.3f"));
    struct Case
    {
        const char* name;
        float acceleration;
        std::vector<std::pair<const char*, double>> cells; // of 3_Rupture check
        const char* caption;
    };
    // Sliding (CA), bearing (CD) and overturning (CG) of cases 0 to 6.
    const std::vector<std::pair<const char*, double>> factors = {
        {"CA224", 3.0}, {"CA225", 2.8}, {"CA226", 0.5}, {"CA227", 2.7}, {"CA228", 2.7}, {"CA229", 2.6},
        {"CA230", 2.6}, {"CD224", 3.1}, {"CD225", 2.499}, {"CD226", 1.5}, {"CD227", 2.2},
        {"CD228", 2.2}, {"CD229", 2.3}, {"CD230", 2.3}, {"CG224", 4.0}, {"CG225", 3.9},
        {"CG226", 0.5}, {"CG227", 3.5}, {"CG228", 3.5}, {"CG229", 3.4}, {"CG230", 3.4}};
    // By hand, over cases 0 and 1 (and 3 to 6 with the earthquake): sliding
    // min(3.0, 2.8) = 2.8, seismic min(3.0, 2.8, 2.7, 2.7, 2.6, 2.6) = 2.6;
    // bearing min(3.1, 2.499) = 2.499, seismic 2.2; overturning 3.9, seismic 3.4.
    const Case cases[] = {
        {"static, within", 0.0f, {}, "Sliding FS = 2.800 Overturning FS = 3.900 Bearing FS = 2.499"},
        {"static max beyond, the seismic and service cases not counted", 0.0f,
         {{"BH236", 1.3}, {"BH237", 5.0}, {"BH238", 9.0}},
         "Sliding FS = 2.800 Overturning FS = 3.900 Bearing FS = 2.499 "
         "e = 1.300 m exceeds the 1.000 m allowed"},
        {"seismic, beyond toward the heel", 0.2f, {{"BH240", -1.2}, {"BL240", 1.1}},
         "Sliding FS = 2.600 Overturning FS = 3.400 Bearing FS = 2.200 "
         "e = 1.200 m exceeds the 1.100 m allowed"},
        {"weak: bearing below sliding", 0.0f,
         {{"CA224", 0.443}, {"CA225", 0.598}, {"CD224", 0.121}, {"CD225", 0.129}},
         "Sliding FS = 0.443 Overturning FS = 3.900 Bearing FS = 0.121"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryWorkbook before = blank;
        for (const auto& [cell, value] : factors)
            blank.put(QStringLiteral("3_Rupture check"), QString::fromLatin1(cell), value);
        for (const auto& [cell, value] : c.cells)
            blank.put(QStringLiteral("3_Rupture check"), QString::fromLatin1(cell), value);
        CTolvenhartDoc doc;
        const QString project = testfiles::outputDir() + QStringLiteral("/caption.dir/w1");
        QDir().mkpath(QFileInfo(project).path());
        QFile::remove(project + QStringLiteral(".xls"));
        doc.SetPathName(project);
        doc.m_OstrelWalls.push_back(makeWall(0));
        doc.m_OstrelWalls.back()->HorizontalAcceleration = c.acceleration;
        doc.m_OstrelWalls.back()->ReductionFactor = 1.0f;
        OSearch search;
        search.Params.Kind = SearchParameters::KindOstrelCheck;
        search.OstrelWallName = doc.m_OstrelWalls.back()->Name;
        ASSERT_TRUE(ExecuteOstrelCheck(doc, search, services))
            << (prompter.calls().empty() ? std::string() : prompter.calls().back().text.toStdString());
        EXPECT_EQ(PageOverlays::ResultsLine(search).toStdString(), c.caption);
        blank = before;
    }
    g_Words.clear();
}

TEST_F(OstrelCellMap, RefusalsLeaveTheWallAsItWasAndNoOffice)
{
    struct Case
    {
        const char* name;
        std::function<void(OOstrel&, MemoryWorkbook&)> change;
        const char* message;
        bool officeStarted;
    };
    const Case cases[] = {
        {"StandardWithoutRow", [](OOstrel& w, MemoryWorkbook&) { w.ReinforceStandard = 99; },
         "reinforcement standard 99", false},
        {"ProductWithoutRow", [](OOstrel& w, MemoryWorkbook&) { w.Reinforce1 = 77; }, "id 77", false},
        {"NoLayers", [](OOstrel& w, MemoryWorkbook&) { w.Layers.clear(); }, "no reinforcement layers", false},
        // Inputs out of their physical range, refused with the wall, the value and the range.
        {"NegativeFriction", [](OOstrel& w, MemoryWorkbook&) { w.StructuralSoilFriction = -10.0f; },
         "Wall RW1: the friction angle of the reinforced fill is -10; it must be greater than 0 and at most 60 "
         "degrees.",
         false},
        {"FrictionOf90", [](OOstrel& w, MemoryWorkbook&) { w.BackFillSoilFriction = 90.0f; },
         "the friction angle of the retained fill is 90", false},
        {"ZeroUnitWeights",
         [](OOstrel& w, MemoryWorkbook&) { w.StructuralSoilMinWeight = w.StructuralSoilMaxWeight = 0.0f; },
         "the minimum unit weight of the reinforced fill is 0; it must be greater than 0 and at most 30 kN/m3.",
         false},
        {"ZeroStripLength", [](OOstrel& w, MemoryWorkbook&) { w.Block1LayerLength = 0.0f; },
         "the reinforcement length of block 1 is 0", false},
        {"LowerThanItsEmbedment", [](OOstrel& w, MemoryWorkbook&) { w.EmbeddedDepth = 7.0f; },
         "is not higher than its embedded depth", false},
        {"ZeroHeight", [](OOstrel& w, MemoryWorkbook&) { w.WallHeight = 0.0f; },
         "Wall RW1: the wall height is 0; it must be greater than 0 and at most 50 m.", false},
        {"FillSteeperThanItsFriction",
         [](OOstrel& w, MemoryWorkbook&) {
             w.BackingFillHeight = 2.0f;
             w.BackingFillSlope = 35.0f;
         },
         "the slope of the fill above the wall (35 degrees) must be less than the friction angle", false},
        {"NegativeSurcharge", [](OOstrel& w, MemoryWorkbook&) { w.LoadValue = -20.0f; },
         "the surcharge is -20; it must be from 0 to 1000 kPa.", false},
        {"ReductionBelowOne",
         [](OOstrel& w, MemoryWorkbook&) {
             w.HorizontalAcceleration = 0.2f;
             w.ReductionFactor = 0.5f;
         },
         "the reduction factor r is 0.5; it must be from 1 to 2.", false},
        // Mononobe-Okabe has no real thrust when phi_b - theta - i < 0: by hand
        // theta = atan(0.7) = 35.0 degrees against a 30 degree retained fill.
        {"EarthquakeBeyondTheFill",
         [](OOstrel& w, MemoryWorkbook&) {
             w.HorizontalAcceleration = 0.7f;
             w.ReductionFactor = 1.0f;
         },
         "Wall RW1: under an acceleration of 0.7 g the seismic thrust of the retained fill has no solution "
         "(Mononobe-Okabe): its friction angle (30.0 degrees) is less than the seismic angle atan(kh) (35.0 "
         "degrees) plus the slope of the fill above the wall (0.0 degrees).",
         false},
        // theta = atan(0.4) = 21.8 degrees is allowed alone, but a fill 2 m high at
        // 20 degrees on the 6 m wall ends within 2H: i = atan(2 / 12) = 9.5 degrees.
        {"EarthquakeAndFillSlope",
         [](OOstrel& w, MemoryWorkbook&) {
             w.HorizontalAcceleration = 0.4f;
             w.ReductionFactor = 1.0f;
             w.BackingFillHeight = 2.0f;
             w.BackingFillSlope = 20.0f;
         },
         "the seismic angle atan(kh) (21.8 degrees) plus the slope of the fill above the wall (9.5 degrees). "
         "Lower the fill's slope, allow the wall to move",
         false},
        // The 6 m wall on panels of facing 1 (pitch 0.75 m, first level 0.375 m,
        // top zone 1.5 m with its one layer 0.75 m below the zone's top) holds
        // 7 layers. Two more, by hand: eight at 0.375 + 0.75 k up to 5.625 m,
        // then the top zone from 8 x 0.75 = 6.0 m, its layer at 6.0 + 0.75 =
        // 6.75 m, above the top.
        {"TwoLayersMoreThanItsHeightHolds",
         [](OOstrel& w, MemoryWorkbook&) {
             w.TotalLayers += 2;
             w.Block1Layers += 2;
             (void)w.GenerateLayers();
         },
         "Wall RW1: reinforcement layer 9, counted from the foot, lies 6.75 m above the foot of the wall, above "
         "its top (6 m above the foot): the wall has 9 layers, more than its height holds.",
         false},
        // The extra layer, given a depth above the top.
        {"ExtraLayerAboveTheTop",
         [](OOstrel& w, MemoryWorkbook&) {
             w.ExtraValue = -0.5f;
             (void)w.GenerateLayers();
         },
         "Wall RW1: reinforcement layer 8, counted from the foot, lies 6.5 m above the foot", false},
        {"NoProcedure", [](OOstrel&, MemoryWorkbook& b) { b.procedure = nullptr; }, "CalcoloDelta", true},
        {"MissingSheet",
         [](OOstrel&, MemoryWorkbook& b) { b.sheets.erase(QStringLiteral("Seismic Action")); },
         "Seismic Action", true},
        {"ProductOutsideTheWall",
         [](OOstrel&, MemoryWorkbook& b) {
             auto inner = b.procedure;
             b.procedure = [inner](MemoryWorkbook& m) {
                 auto done = inner(m);
                 m.put(QStringLiteral("3_Rupture check"), QStringLiteral("H56"), 4.0);
                 return done;
             };
         },
         "product 4", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto wall = makeWall(0);
        MemoryWorkbook saved = blank;
        c.change(*wall, blank);
        starts = quits = 0;
        const OOstrel before(*wall);
        const COstrelInterface exchange(*wall, QString(), QStringLiteral("x"), false, services);
        EXPECT_EQ(exchange.m_bRunning, 1);
        EXPECT_NE(exchange.FailureText().indexOf(QString::fromLatin1(c.message)), -1)
            << exchange.FailureText().toStdString();
        EXPECT_EQ(starts, c.officeStarted ? 1 : 0);
        EXPECT_EQ(quits, starts) << "the office is closed";
        EXPECT_EQ(progressShown, 0) << "the progress bar is hidden";
        ASSERT_EQ(wall->Layers.size(), before.Layers.size());
        for (size_t i = 0; i < wall->Layers.size(); ++i)
            EXPECT_EQ(wall->Layers[i]->StrengthRatio, before.Layers[i]->StrengthRatio);
        EXPECT_EQ(wall->ResultTables.T[5][0], 0.0f);
        blank = saved;
    }
}

// The sample project's wall, 6 m high on panels of facing 1 (first level
// 0.375 m above the foot, then every 0.75 m): its stored layer count fits the
// height, by hand eight layers up to 0.375 + 7 x 0.75 = 5.625 m, and the check
// takes it as it stands.
TEST_F(OstrelCellMap, TheSampleWallHoldsItsLayers)
{
    DocumentServices docServices;
    docServices.prompter = &prompter;
    docServices.loadOstrelFacing = [](OOstrel& wall) { (void)wall.LoadFacingValues(g_StandardsDb); };
    CTolvenhartDoc doc(docServices);
    ASSERT_TRUE(doc.ReadTextFile(testfiles::dataPath(QStringLiteral("document/ostrel.txt"))).ok());
    doc.RebuildUnmirrored();
    ASSERT_EQ(doc.m_OstrelWalls.size(), 1u);
    OOstrel& wall = *doc.m_OstrelWalls.front();
    ASSERT_TRUE(wall.GenerateLayers().ok());
    ASSERT_EQ(wall.Layers.size(), 8u);
    EXPECT_EQ(wall.Layers.back()->Elevation - wall.CornersA[0].y(), 56250);
    for (const auto& layer : wall.Layers)
        EXPECT_LE(layer->Elevation, wall.CornersA[3].y());
    EXPECT_EQ(COstrelInterface::RefusedInput(wall), QString());
}

TEST(OstrelSavedName, BesideTheProjectNeverOverIt)
{
    EXPECT_EQ(COstrelInterface::SavedWorkbookName(QStringLiteral("/walls/w1.grx"), QStringLiteral("w1"), QString()),
              QStringLiteral("/walls/w1.xls"));
    EXPECT_EQ(COstrelInterface::SavedWorkbookName(QStringLiteral("/old.walls/w1"), QStringLiteral("w1"), QString()),
              QStringLiteral("/old.walls/w1.xls"))
        << "no extension and a dot in a folder's name";
    EXPECT_EQ(COstrelInterface::SavedWorkbookName(QStringLiteral("/walls/w1.xls"), QStringLiteral("w1"), QString()),
              QStringLiteral("/walls/w1-ostrel.xls"));
    EXPECT_EQ(COstrelInterface::SavedWorkbookName(QString(), QStringLiteral("w1"), QString()),
              QDir::current().filePath(QStringLiteral("w1.xls")));
}

// --- the shipped workbook in LibreOffice

class OstrelWorkbook : public StandardsDatabase
{
protected:
    OstrelWorkbook()
    {
        services.prompter = &prompter;
        services.workbookPath = QStringLiteral(OSTREL_WORKBOOK);
        services.startOffice = [this]() -> Result<std::unique_ptr<OfficeSuite>> {
            auto started = LibreOfficeSuite::start();
            if (!started.ok())
                return started.error();
            group = started.value()->processGroup();
            return std::unique_ptr<OfficeSuite>(std::move(started).value());
        };
        services.showProgress = [this](int) { ++progressShown; };
        services.hideProgress = [this] { --progressShown; };
    }

    void expectNoOffice()
    {
        officeprocesses::expectNoneLive(group);
        EXPECT_EQ(progressShown, 0);
    }

    ScriptedPrompter prompter;
    OstrelExchangeServices services;
    qint64 group = 0;
    int progressShown = 0;
};

// Tributary height of the k-th layer from the top: halfway to its neighbours,
// the top and the foot closing the first and the last.
double tributary(const OOstrel& wall, size_t k)
{
    const size_t n = wall.Layers.size();
    const auto depth = [&](size_t i) { return double(wall.Layers[n - 1 - i]->L1); };
    const double z = depth(k);
    const double upper = k == 0 ? z : (z - depth(k - 1)) / 2;
    const double lower = k + 1 == n ? double(wall.WallHeight) - z : (depth(k + 1) - z) / 2;
    return upper + lower;
}

// The metallic wall's check starts an office of its own and leaves none
// running; the polymeric wall's borrows the test program's office and ends its
// loan all the same.
TEST_F(OstrelWorkbook, MetallicAndPolymericWallsAgreeWithTheHandComputation)
{
    if (!OfficeInstalled())
        SKIP_WITHOUT_OFFICE("");
    const auto ended = std::make_shared<bool>(false);
    for (const int type : {0, 1}) {
        SCOPED_TRACE(type == 0 ? "metallic strips" : "polymeric strips");
        if (type == 1) {
            services.startOffice = LendTestOffice(ended);
        }
        CTolvenhartDoc doc;
        const QString project = testfiles::outputDir() + QStringLiteral("/ostrel.v%1/wall").arg(type);
        QDir().mkpath(QFileInfo(project).path());
        QFile::remove(project + QStringLiteral(".xls"));
        doc.SetPathName(project);
        doc.m_OstrelWalls.push_back(makeWall(type));
        OOstrel& wall = *doc.m_OstrelWalls.back();
        OSearch search;
        search.OstrelWallName = wall.Name;
        ASSERT_TRUE(ExecuteOstrelCheck(doc, search, services))
            << (prompter.calls().empty() ? std::string() : prompter.calls().back().text.toStdString());
        if (type == 1) {
            EXPECT_TRUE(*ended) << "the check keeps the office it was lent";
        }
        expectNoOffice();
        EXPECT_EQ(search.HasResults, 1);
        EXPECT_EQ(wall.CheckDone, 1);
        // The filled copy lies beside the project, which has neither extension
        // nor a folder without a dot.
        EXPECT_TRUE(QFileInfo(project + QStringLiteral(".xls")).size() > 0) << "saved copy";
        const auto& T = wall.ResultTables.T;
        // The view's factors are the workbook's sliding, bearing and overturning tables.
        EXPECT_FLOAT_EQ(search.SlidingFs, std::min(T[5][0], T[5][1]));
        EXPECT_FLOAT_EQ(search.BearingFs, std::min(T[6][0], T[6][1]));
        EXPECT_FLOAT_EQ(search.OverturningFs, std::min(T[7][0], T[7][1]));
        EXPECT_GT(search.SlidingFs, 1.0f);
        EXPECT_LT(search.SlidingFs, 20.0f);
        EXPECT_GT(search.OverturningFs, 1.0f);
        EXPECT_GT(T[0][0], 0.0f) << "vertical resultant";
        EXPECT_FLOAT_EQ(wall.StrengthDivisor, 1.5f) << "width of a facing unit";
        EXPECT_EQ(wall.ResultTables.R2, 1) << "the strips the workbook chose meet every check";
        EXPECT_FLOAT_EQ(wall.ResultTables.R1, 0.6f) << "minimum embedment";

        // External stability of load case 0 in the order the report prints it:
        // V, H, the resultant R, the bearing pressure, the sliding resistance S;
        // the sliding factor is S over H. No fill above the wall: the reinforced
        // block weighs far more than the thrust behind it pushes.
        {
            const auto& u = wall.ExchangeValues.U;
            const double V = T[0][0], H = T[1][0];
            EXPECT_GT(V, 3.0 * H) << "V before H";
            EXPECT_GT(H, 0.0);
            EXPECT_NEAR(T[2][0], std::hypot(V, H), 0.001 * V) << "resultant";
            const double S = V * std::tan(32.0 * M_PI / 180.0) / u[0][0];
            EXPECT_NEAR(T[4][0], S, 0.01 * S) << "sliding resistance";
            EXPECT_NEAR(T[5][0], S / H, 0.01 * S / H) << "sliding factor";
            EXPECT_GT(T[3][0], V / 5.0) << "bearing pressure on less than the whole base";
        }

        // One layer by hand: the fourth from the top, load case 0.
        const size_t n = wall.Layers.size();
        ASSERT_GE(n, 5u);
        const size_t k = 3;
        const OOstrelLayer& layer = *wall.Layers[n - 1 - k];
        const auto& x = wall.ExchangeValues;
        const double H = wall.WallHeight, z = layer.L1;
        const double phi = wall.StructuralSoilFriction * M_PI / 180.0;
        const double ka = std::pow(std::tan(M_PI / 4 - phi / 2), 2);
        const double kr = type == 0 ? ka * (1.7 - 0.5 * std::min(z, 6.0) / 6.0) : ka;
        const double gammaEV = x.W[0][0];
        ASSERT_GT(layer.StrengthRatio, 0);
        const double tension = kr * gammaEV * wall.StructuralSoilMaxWeight * z * tributary(wall, k) * 1.5 /
                               layer.StrengthRatio;
        EXPECT_NEAR(layer.M[2][0], tension, 0.01 * tension) << "tension of a strip";
        const double la = type == 0 ? (z <= H / 2 ? 0.3 * H : 0.6 * (H - z))
                                    : (H - z) * std::tan(M_PI / 4 - phi / 2);
        const double le = layer.Length - la;
        EXPECT_NEAR(layer.L2, le, 0.01 * le);
        const double mu = 1.5; // F* at the top of the strips in the database
        const double fstar = type == 0 ? (z < 6 ? mu + (std::tan(phi) - mu) * z / 6 : std::tan(phi))
                                       : 0.67 * std::tan(phi);
        const double alpha = type == 0 ? 1.0 : 0.8;
        const double width = type == 0 ? 0.040 : 0.050;
        const double pullout = fstar * alpha * wall.StructuralSoilMinWeight * z * 2 * width * le / x.U[4][0];
        EXPECT_NEAR(layer.M[5][0], pullout, 0.01 * pullout) << "pull-out resistance of a strip";
        // Rupture: 40 x 5 mm strip of 355 MPa less the steel lost in 100 years,
        // or the polymeric strip of 37.5 kN over its reduction factors.
        const double es = 2 * 0.012 * (100 - 16);
        const double rupture = type == 0 ? 355.0 * 40.0 * (5.0 - es) / 1000.0 / x.U[3][0]
                                         : 37.5 / (1.0 * 1.05 * 1.10 * 1.45) / x.U[3][0];
        EXPECT_NEAR(x.G[1], rupture, 0.01 * rupture) << "design rupture resistance of a strip";
        EXPECT_NEAR(wall.ExchangeValues.G[0], es, 1e-3) << "sacrificial steel";
        EXPECT_EQ(layer.ProductNumber, 1);
        EXPECT_FALSE(layer.Label.isEmpty());
    }
}

// The copy the check saves beside the project (the metallic wall computed),
// printed by LibreOffice and read by poppler: its load cases numbered 1 to 7 as
// the strip dialog and the report number them, each number naming one case
// (the workbook numbered them from 0: "case 1" named two cases); numbers to at
// most three decimals (317 had four and more); every word at a readable size
// on a readable count of pages (the print ran to 85).
TEST_F(OstrelWorkbook, ThePrintNumbersItsLoadCasesOneToSevenWithShortNumbersOnFewPages)
{
    if (!OfficeInstalled())
        SKIP_WITHOUT_OFFICE("");
    for (const char* tool : {"soffice", "pdftotext"})
        if (Tool(tool).isEmpty())
            SKIP_WITHOUT_TOOL(tool);
    const auto ended = std::make_shared<bool>(false);
    services.startOffice = LendTestOffice(ended);
    const QString folder = testfiles::outputDir() + QStringLiteral("/OstrelWorkbookPrint");
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    CTolvenhartDoc doc;
    doc.SetPathName(folder + QStringLiteral("/wall"));
    doc.m_OstrelWalls.push_back(makeWall(0));
    OSearch search;
    search.OstrelWallName = doc.m_OstrelWalls.back()->Name;
    ASSERT_TRUE(ExecuteOstrelCheck(doc, search, services))
        << (prompter.calls().empty() ? std::string() : prompter.calls().back().text.toStdString());
    const QString saved = folder + QStringLiteral("/wall.xls");
    std::vector<TextCell> texts;
    {
        LEASE_TEST_OFFICE(office);
        auto opened = office->openWorkbook(saved);
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        QStringList sheets{QStringLiteral("Calculation")};
        for (const char* sheet : kSheets)
            sheets << QString::fromLatin1(sheet);
        texts = TextCells(*opened.value(), sheets, QStringLiteral("A1:CK241"));
        opened = Error{};
        office->quit();
    }
    // Seventeen sheets at full size; the layers' table (the wall's 7 layers of
    // four rows, some 20 columns of values) and the external stability's
    // (30 columns) across 21 pages.
    WorkbookPrintout print;
    ASSERT_NO_FATAL_FAILURE(ExpectAReadablePrint(saved, folder, texts, 50, print));
    // Each case number names one case, the seven of them from 1.
    static const QRegularExpression named(
        QStringLiteral("(Static, weights min\\.|Static, all max\\.|Service|Seismic, weights "
                       "min\\.|Seismic, weights max\\.) "
                       "\\(cases? ([\\d, ]+)\\)"));
    std::map<int, QStringList> names;
    for (auto it = named.globalMatch(print.pages.join(u' ').simplified()); it.hasNext();) {
        const auto m = it.next();
        for (const QString& n : m.captured(2).split(u',', Qt::SkipEmptyParts))
            if (!names[n.trimmed().toInt()].contains(m.captured(1)))
                names[n.trimmed().toInt()] << m.captured(1);
    }
    for (int n = 0; n <= 7; ++n)
        EXPECT_EQ(names[n].size(), n == 0 ? 0 : 1)
            << "case " << n << ": " << names[n].join(u'/').toStdString();
}

TEST_F(OstrelWorkbook, AWorkbookWithoutItsProcedureFailsAndLeavesNoResults)
{
    if (!OfficeInstalled())
        SKIP_WITHOUT_OFFICE("");
    QFile source(QStringLiteral(OSTREL_WORKBOOK));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(source.readAll());
    text.remove(QRegularExpression(QStringLiteral("<office:scripts>.*?</office:scripts>"),
                                   QRegularExpression::DotMatchesEverythingOption));
    const QString damaged = testfiles::outputDir() + QStringLiteral("/NoProcedure.fods");
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text.toUtf8());
    out.close();
    services.workbookPath = damaged;
    CTolvenhartDoc doc;
    doc.m_OstrelWalls.push_back(makeWall(0));
    OOstrel& wall = *doc.m_OstrelWalls.back();
    OSearch search;
    search.OstrelWallName = wall.Name;
    EXPECT_FALSE(ExecuteOstrelCheck(doc, search, services));
    expectNoOffice();
    EXPECT_EQ(search.HasResults, 0);
    EXPECT_EQ(wall.CheckDone, 0);
    EXPECT_EQ(wall.ResultTables.T[5][0], 0.0f);
    for (const auto& layer : wall.Layers)
        EXPECT_EQ(layer->StrengthRatio, 0);
    ASSERT_FALSE(prompter.calls().empty());
    EXPECT_NE(prompter.calls().back().text.indexOf(QStringLiteral("CalcoloDelta")), -1)
        << prompter.calls().back().text.toStdString();
}

} // namespace

// Walls no hand case covers, generated through the document, written by the
// deck writer and run by the calculation program, against an oracle written
// from the method alone: tests/solver/wall_check_by_method.py. The script is
// given the wall as the user draws it (a gabion wall's origin, tilt and
// courses; the blocks' sizes, batters, set-backs, fills and reinforcement
// definitions), the ground, the soils, the water, the surcharge, the
// earthquake and the values of the analysis, never the deck nor the corners
// the document computes: it places the courses, blocks and layers itself and
// computes every number the records print.

#include "document/checks/PreRunChecks.h"
#include "document/files/TextImportCompletion.h"
#include "platform/LanguagePack.h"
#include "tests/support/DeckFixture.h"
#include "tests/support/NeededTool.h"
#include "tests/support/SampleSections.h"
#include "tests/support/SolverLibraryRun.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace wall_oracle {

// The program's whole answer to a deck, run through its library as the
// program runs it.
struct Answer
{
    int exitCode = 1;
    std::string text;
};

Answer Run(const QByteArray& deck)
{
    Answer answer;
    answer.text = RunSolverLibrary(std::string_view(deck.data(), deck.size()), 1, &answer.exitCode);
    return answer;
}

// A block of a generated block wall: its size, the batter of its face, its
// set-back on the block below (negative: set forward) and, for a block above
// the lowest, when not 0, the friction of a fill of its own (20 and 21 kN/m3
// dry and wet).
struct OracleBlock
{
    float width, height, slope = 0.0f, backing = 0.0f, fillFriction = 0.0f;
};

// A generated wall: a gabion wall (its courses: width, height, set-back of the
// face from the wall's origin; the tilt; the backfill rising behind the top, m
// per m) or, without courses, the block sample (by default its lower block 5 m
// by 4 m and the upper one 4 m by 2 m set back 1 m; `slope` the rise of a
// broken backslope from the top of the face to its crest above the upper
// block's back, level behind). Water: a level above the toe, none when
// negative. A second backfill soil below `lowerLevel` (none when negative),
// cohesive. A surcharge q on the ground behind the top. `toeDepth` buries the
// toe below the ground in front. `unitWeight` (when not 0) is every soil's.
// `backfillFriction` (when not 0) the backfill's, `lowerFriction` and
// `lowerCohesion` the lower backfill's. A strip load `topLoad` on the wall's
// top from `topLoadFrom` to `topLoadTo`. `refused`: the document refuses the
// wall before a run.
struct OracleWall
{
    const char* name;
    std::vector<OGabion> courses{}; // none: the block sample
    float tilt = 0.0f;
    double slope = 0.0;
    double water = -1.0;
    float foundationFriction = 28.0f;
    float foundationCohesion = 5.0f;
    double surcharge = 0.0;
    float kh = 0.0f;
    double lowerLevel = -1.0;
    float backfillCohesion = 0.0f;
    float backFrictionReduction = 0.0f; // gabion: Execute's reduction of delta
    std::vector<OracleBlock> blocks{{5, 4}, {4, 2, 0, 1}};
    float kv = 0.0f;
    double toeDepth = 0.0;
    float fillWetWeight = 0.0f; // gabion: the stone fill's below the water, when not 0
    float unitWeight = 0.0f;
    float backfillFriction = 0.0f;
    float lowerFriction = 26.0f;
    float lowerCohesion = 8.0f;
    double topLoad = 0.0;
    double topLoadFrom = 0.0;
    double topLoadTo = 0.0;
    bool refused = false;
};

void PrintTo(const OracleWall& c, std::ostream* os)
{
    *os << c.name;
}

QJsonArray Pt(const QPoint& p)
{
    return QJsonArray{p.x() / 1e4, p.y() / 1e4};
}

QJsonArray Pt(const OPoint& p)
{
    return QJsonArray{p.X / 1e4, p.Y / 1e4};
}

QJsonArray Pt(double x, double y)
{
    return QJsonArray{x, y};
}

QJsonObject SoilJson(const OSoil& s)
{
    return QJsonObject{{QStringLiteral("dry"), s.DryUnitWeight},
                       {QStringLiteral("wet"), s.WetUnitWeight},
                       {QStringLiteral("phi"), s.Friction},
                       {QStringLiteral("c"), s.Cohesion}};
}

// The x of the back of the courses at level y (the back edge of the course
// whose height holds y).
double BackAt(const OGabionWall& wall, double y)
{
    for (const auto& course : wall.Gabions) {
        const double y1 = course->Corners[1].y() / 1e4, y2 = course->Corners[2].y() / 1e4;
        if (y >= y1 && y <= y2) {
            const double x1 = course->Corners[1].x() / 1e4, x2 = course->Corners[2].x() / 1e4;
            return x1 + (x2 - x1) * (y - y1) / (y2 - y1);
        }
    }
    return wall.Gabions.back()->Corners[2].x() / 1e4;
}

class WallOracle : public DeckFixture, public ::testing::WithParamInterface<OracleWall>
{
protected:
    void AddWater(CTolvenhartDoc& doc)
    {
        if (GetParam().water < 0.0)
            return;
        auto water = std::make_unique<OWater>();
        water->Points.push_back(std::make_unique<OPoint>(Fx(-20), Fx(GetParam().water)));
        water->Points.push_back(std::make_unique<OPoint>(Fx(40), Fx(GetParam().water)));
        doc.m_WaterLines.push_back(std::move(water));
    }

    void AddSurcharge(CTolvenhartDoc& doc, double from, double to)
    {
        if (GetParam().surcharge <= 0.0)
            return;
        auto load = std::make_unique<OPressure>();
        load->Name = QStringLiteral("q");
        load->FromX = Fx(from);
        load->ToX = Fx(to);
        load->Intensity = static_cast<float>(GetParam().surcharge);
        doc.m_Pressures.push_back(std::move(load));
    }

    void AddTopLoad(CTolvenhartDoc& doc, QJsonObject& wall)
    {
        const OracleWall& c = GetParam();
        QJsonArray loads;
        if (c.topLoad > 0.0) {
            auto load = std::make_unique<OPressure>();
            load->Name = QStringLiteral("top");
            load->FromX = Fx(c.topLoadFrom);
            load->ToX = Fx(c.topLoadTo);
            load->Intensity = static_cast<float>(c.topLoad);
            doc.m_Pressures.push_back(std::move(load));
            loads.append(QJsonObject{{QStringLiteral("q"), c.topLoad},
                                     {QStringLiteral("from"), c.topLoadFrom},
                                     {QStringLiteral("to"), c.topLoadTo}});
        }
        wall[QStringLiteral("top_loads")] = loads;
    }

    // The values common to every wall: soils, water, surcharge, earthquake.
    void Common(CTolvenhartDoc& doc, QJsonObject& wall, const char* fill, const char* backfill,
                double surchargeFrom, double surchargeTo)
    {
        const OracleWall& c = GetParam();
        QJsonObject soils{
            {QStringLiteral("fill"), SoilJson(*doc.FindSoil(QString::fromLatin1(fill)))},
            {QStringLiteral("backfill"), SoilJson(*doc.FindSoil(QString::fromLatin1(backfill)))},
            {QStringLiteral("foundation"), SoilJson(*doc.FindSoil(QStringLiteral("Foundation")))}};
        if (OSoil* lower = doc.FindSoil(QStringLiteral("Lower backfill")))
            soils[QStringLiteral("lower")] = SoilJson(*lower);
        wall[QStringLiteral("soils")] = soils;
        wall[QStringLiteral("lower_level")] = c.lowerLevel;
        wall[QStringLiteral("water")] = c.water;
        wall[QStringLiteral("surcharge")] = QJsonObject{{QStringLiteral("q"), c.surcharge},
                                                        {QStringLiteral("from"), surchargeFrom},
                                                        {QStringLiteral("to"), surchargeTo}};
        wall[QStringLiteral("kh")] = c.kh;
        wall[QStringLiteral("kv")] = c.kv;
        wall[QStringLiteral("ground_front")] = 0.0;
        doc.m_fSeismicKh = c.kh;
        doc.m_fSeismicKv = c.kv;
    }

    void SetSoils(CTolvenhartDoc& doc, const char* fill, const char* backfill, float fillFriction)
    {
        const OracleWall& c = GetParam();
        doc.FindSoil(QString::fromLatin1(fill))->Friction = fillFriction;
        doc.FindSoil(QString::fromLatin1(backfill))->Cohesion = c.backfillCohesion;
        if (c.backfillFriction > 0.0f)
            doc.FindSoil(QString::fromLatin1(backfill))->Friction = c.backfillFriction;
        OSoil& foundation = *doc.FindSoil(QStringLiteral("Foundation"));
        foundation.Friction = c.foundationFriction;
        foundation.Cohesion = c.foundationCohesion;
        if (c.unitWeight > 0.0f)
            for (const char* name : {fill, backfill, "Foundation"}) {
                OSoil* soil = doc.FindSoil(QString::fromLatin1(name));
                soil->DryUnitWeight = soil->WetUnitWeight = c.unitWeight;
            }
        if (c.lowerLevel >= 0.0) {
            auto lower = std::make_unique<OSoil>();
            lower->Name = QStringLiteral("Lower backfill");
            lower->Friction = c.lowerFriction;
            lower->Cohesion = c.lowerCohesion;
            lower->DryUnitWeight = 19.0f;
            lower->WetUnitWeight = 20.0f;
            doc.m_Soils.push_back(std::move(lower));
        }
    }

    // The wall check (kind 7) or a course check (kind 8) of the gabion wall.
    QByteArray GabionDeck(float fillFriction, qint32 kind, qint32 course, QJsonObject& wall)
    {
        const OracleWall& c = GetParam();
        auto doc = Load("gabion.txt");
        SetSoils(*doc, "Stone fill", "Backfill", fillFriction);
        if (c.fillWetWeight > 0.0f)
            doc->FindSoil(QStringLiteral("Stone fill"))->WetUnitWeight = c.fillWetWeight;
        OGabionWall& gabions = *doc->m_GabionWalls.front();
        gabions.Tilt = c.tilt;
        gabions.OriginY = static_cast<float>(-c.toeDepth);
        gabions.Gabions.clear();
        for (const OGabion& each : c.courses)
            gabions.Gabions.push_back(
                std::make_unique<OGabion>(each.Width, each.Height, each.Backing));
        if (c.backFrictionReduction > 0.0f) {
            gabions.BackFrictionOn = 1;
            gabions.BackFrictionReduction = c.backFrictionReduction;
        }
        OSearch analysis;
        GabionWall(*doc, analysis, kind, course);
        // As Execute sets it: the backfill's friction, reduced when the wall says so.
        const double phi = doc->FindSoil(QStringLiteral("Backfill"))->Friction * kRad;
        const double reduction = gabions.BackFrictionOn ? gabions.BackFrictionReduction : 0.0;
        analysis.Params.WallFrictionAngle =
            static_cast<float>(std::atan(std::tan(phi) * (1.0 - reduction)) / kRad);
        OStrata& backfill = *doc->m_Strata[1];
        const double topX = backfill.Points[0]->X / 1e4, topY = backfill.Points[0]->Y / 1e4;
        backfill.Points[1]->Y = Fx(topY + c.slope * (30.0 - topX));
        if (c.lowerLevel >= 0.0)
            AddStratum(*doc, "Lower backfill",
                       {{BackAt(gabions, c.lowerLevel), c.lowerLevel}, {30.0, c.lowerLevel}});
        AddWater(*doc);
        AddSurcharge(*doc, topX, 30.0);
        AddTopLoad(*doc, wall);
        Common(*doc, wall, "Stone fill", "Backfill", topX, 30.0);
        Rebuild(*doc);
        // The wall as drawn; the script places its courses.
        QJsonArray courses;
        for (const auto& each : gabions.Gabions)
            courses.append(QJsonArray{each->Width, each->Height, each->Backing});
        wall[QStringLiteral("gabion")] =
            QJsonObject{{QStringLiteral("origin"), Pt(gabions.OriginX, gabions.OriginY)},
                        {QStringLiteral("tilt"), gabions.Tilt},
                        {QStringLiteral("side"), gabions.Side},
                        {QStringLiteral("courses"), courses}};
        wall[QStringLiteral("ground_back")] =
            QJsonArray{Pt(*backfill.Points[0]), Pt(*backfill.Points[1])};
        wall[QStringLiteral("delta")] = analysis.Params.WallFrictionAngle;
        // Kind 8 writes the base friction and adhesion of the option line (none
        // here: the fill of the course below); kind 7 the foundation's divided by 1.
        wall[QStringLiteral("base_phi")] = analysis.Params.BaseFrictionAngle;
        wall[QStringLiteral("base_c")] = analysis.Params.BaseAdhesion;
        QByteArray deck;
        EXPECT_TRUE(SearchGeometry::Prepare(*doc, analysis));
        EXPECT_TRUE(Deck(*doc, analysis, true, deck).ok());
        return deck;
    }

    // The wall check (kind 1) or the sliding check (kind 2) of the block
    // sample's lower block, the latter with or without its layers, its blocks
    // as the wall asks, placed by the document as it places a project's.
    QByteArray BlockDeck(float fillFriction, qint32 kind, bool layers, QJsonObject& wall)
    {
        const OracleWall& c = GetParam();
        auto doc = Load("block.txt");
        SetSoils(*doc, "Reinforced fill", "Retained", fillFriction);
        OBlock& lower = *doc->FindBlockWall(QStringLiteral("B1"));
        lower.Width = c.blocks[0].width;
        lower.Height = c.blocks[0].height;
        lower.Slope = c.blocks[0].slope;
        lower.OriginY = static_cast<float>(-c.toeDepth);
        TextImportCompletion::DeriveBlockCorners(lower);
        if (c.blocks.size() == 1)
            doc->m_BlockWalls.erase(doc->m_BlockWalls.begin() + 1);
        for (std::size_t i = 2; i < c.blocks.size(); ++i) {
            // A further block on the one before, with its soils.
            const OBlock& below = *doc->m_BlockWalls.back();
            auto block = std::make_unique<OBlock>();
            block->Name = QStringLiteral("B%1").arg(i + 1);
            block->PiggyBack = below.Name;
            block->BackfillSoil = below.BackfillSoil.get();
            block->CoverSoil = below.CoverSoil.get();
            block->CageFillSoil = below.CageFillSoil.get();
            block->EmbankmentSoil = below.EmbankmentSoil.get();
            block->FoundationSoil = below.FoundationSoil.get();
            doc->m_BlockWalls.push_back(std::move(block));
        }
        std::vector<const char*> fills{"Reinforced fill"};
        static const char* const kFills[] = {"", "Upper fill", "Upper fill 2", "Upper fill 3"};
        for (std::size_t i = 1; i < c.blocks.size(); ++i) {
            OBlock& upper = *doc->m_BlockWalls[i];
            upper.Width = c.blocks[i].width;
            upper.Height = c.blocks[i].height;
            upper.Slope = c.blocks[i].slope;
            upper.Backing = c.blocks[i].backing;
            fills.push_back(fills.back());
            if (c.blocks[i].fillFriction > 0.0f) {
                auto fill =
                    std::make_unique<OSoil>(*doc->FindSoil(QStringLiteral("Reinforced fill")));
                fill->Name = QString::fromLatin1(kFills[i]);
                fill->Friction = c.blocks[i].fillFriction;
                fill->DryUnitWeight = 20.0f;
                fill->WetUnitWeight = 21.0f;
                upper.EmbankmentSoil = fill.get();
                upper.CageFillSoil = fill.get();
                doc->m_Soils.push_back(std::move(fill));
                fills.back() = kFills[i];
            }
        }
        Rebuild(*doc);
        const OBlock& top = *doc->m_BlockWalls.back();
        const auto at = [](const QPoint& p) { return std::pair{p.x() / 1e4, p.y() / 1e4}; };
        // The faces in the section, each of its block's fill: from the foot of
        // its face to its top and on to the foot of the next block's face (a
        // wall refused before the run gets none: its refusal is the wall's, not
        // the profile's).
        for (std::size_t i = 0; i < c.blocks.size() && !c.refused; ++i) {
            const OBlock& block = *doc->m_BlockWalls[i];
            const auto foot = i == 0 ? std::pair{0.0, -c.toeDepth} : at(block.Corners[0]);
            if (i + 1 < c.blocks.size())
                AddStratum(*doc, fills[i],
                           {foot, at(block.Corners[3]), at(doc->m_BlockWalls[i + 1]->Corners[0])});
            else
                AddStratum(*doc, fills[i], {foot, at(block.Corners[3])});
        }
        OStrata& retained = *doc->m_Strata[1];
        const double faceX = top.Corners[3].x() / 1e4, topY = top.Corners[3].y() / 1e4;
        const double crestX = top.Corners[2].x() / 1e4;
        retained.Points.clear();
        QJsonArray ground;
        for (const auto& [x, y] :
             {std::pair{faceX, topY}, {crestX, topY + c.slope}, {40.0, topY + c.slope}}) {
            retained.Points.push_back(std::make_unique<OPoint>(Fx(x), Fx(y)));
            ground.append(Pt(x, y));
        }
        AddWater(*doc);
        AddSurcharge(*doc, crestX, 40.0);
        AddTopLoad(*doc, wall);
        Common(*doc, wall, "Reinforced fill", "Retained", crestX, 40.0);
        Rebuild(*doc);
        if (!layers)
            for (const auto& block : doc->m_BlockWalls)
                block->Geogrids.clear();
        wall[QStringLiteral("ground_back")] = ground;
        wall[QStringLiteral("layers")] = layers;
        OSearch analysis;
        analysis.Params.Kind = kind;
        analysis.Params.BaseFrictionAngle = c.foundationFriction;
        analysis.Params.BaseAdhesion = 2.0f;
        analysis.BlockWallName = QStringLiteral("b1");
        analysis.Params.SurfacesPerStart = 20;
        analysis.Params.SegmentLength = 0.5f;
        // Kind 1 writes no wall friction; kind 2 the analysis's (none set).
        wall[QStringLiteral("delta")] = kind == 1 ? 0.0 : analysis.Params.WallFrictionAngle;
        wall[QStringLiteral("base_phi")] = analysis.Params.BaseFrictionAngle;
        wall[QStringLiteral("base_c")] = analysis.Params.BaseAdhesion;
        QByteArray deck;
        if (c.refused) {
            // Refused before the run, by name, as the user reads it.
            prompter.clear();
            auto pack = LanguagePack::open(QStringLiteral(ENGLISH_PACK));
            EXPECT_TRUE(pack.ok());
            LanguagePack::install(std::move(pack.value()));
            EXPECT_EQ(CheckBeforeRun(*doc, analysis), 0) << "the wall was not refused";
            LanguagePack::uninstall();
            // The message names the block standing out (B2, set forward).
            EXPECT_FALSE(prompter.calls().empty());
            if (!prompter.calls().empty()) {
                EXPECT_TRUE(prompter.calls()[0].text.contains(QStringLiteral("B2")))
                    << prompter.calls()[0].text.toStdString();
            }
            return deck;
        }
        EXPECT_TRUE(SearchGeometry::Prepare(*doc, analysis));
        DeckWriter::PrepareAnalysis(*doc, analysis);
        EXPECT_TRUE(Deck(*doc, analysis, true, deck).ok());
        // The blocks as drawn (the script places them and their layers), with
        // each definition's values as its layers carry them to the deck.
        QJsonArray blocks;
        for (const auto& block : doc->m_BlockWalls) {
            QJsonArray definitions;
            for (const auto& rinfo : block->Rinfos) {
                float strength = rinfo->Strength, rupture = rinfo->RuptureSafety,
                      pullOut = rinfo->PullOutSafety;
                for (const auto& layer : block->Geogrids)
                    if (layer->Rinfo.get() == rinfo.get()) {
                        strength = layer->DesignStrength;
                        rupture = layer->RuptureSafety;
                        pullOut = layer->PullOutSafety;
                        break;
                    }
                definitions.append(
                    QJsonObject{{QStringLiteral("length"), rinfo->Length},
                                {QStringLiteral("offset"), rinfo->Offset},
                                {QStringLiteral("pitch"), rinfo->Pitch},
                                {QStringLiteral("allowed"), strength / rupture},
                                {QStringLiteral("pullout_safety"), pullOut},
                                {QStringLiteral("interaction"), rinfo->Interaction}});
            }
            blocks.append(
                QJsonObject{{QStringLiteral("origin"), Pt(block->OriginX, block->OriginY)},
                            {QStringLiteral("width"), block->Width},
                            {QStringLiteral("height"), block->Height},
                            {QStringLiteral("slope"), block->Slope},
                            {QStringLiteral("backing"), block->Backing},
                            {QStringLiteral("fill"), SoilJson(*block->EmbankmentSoil)},
                            {QStringLiteral("layers"), definitions}});
        }
        wall[QStringLiteral("blocks")] = blocks;
        return deck;
    }

    void CheckEveryPrintedNumber();

    static constexpr double kRad = 3.14159265358979323846 / 180.0;
};

// The total thrust of a wall check's MURO record (its third line's third
// value), -1 when there is none.
double MuroThrust(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line) && line.rfind("MURO", 0) != 0) {
    }
    for (int i = 0; i < 3 && std::getline(lines, line); ++i) {
    }
    std::istringstream numbers(line);
    double value = -1.0;
    for (int i = 0; i < 3 && numbers >> value; ++i) {
    }
    return value;
}

// Runs a deck, keeps it, its answer and the wall given to the script in the
// test output folder, and has the script check the answer; the total thrust
// of a wall check into `thrust`.
void Check(const QString& folder, const QByteArray& deck, QJsonObject wall, const QString& name,
           qint32 kind, qint32 course, double* thrust = nullptr)
{
    const Answer answer = Run(deck);
    ASSERT_EQ(answer.exitCode, 0) << qPrintable(name) << "\n" << answer.text;
    if (thrust)
        *thrust = MuroThrust(answer.text);
    wall[QStringLiteral("name")] = name;
    wall[QStringLiteral("kind")] = kind;
    wall[QStringLiteral("course")] = course;
    const QString base = folder + QStringLiteral("/oracle-") + name;
    QFile deckFile(base + QStringLiteral(".deck")), answerFile(base + QStringLiteral(".out")),
        wallFile(base + QStringLiteral(".json"));
    ASSERT_TRUE(deckFile.open(QIODevice::WriteOnly));
    deckFile.write(deck);
    deckFile.close();
    ASSERT_TRUE(answerFile.open(QIODevice::WriteOnly));
    answerFile.write(QByteArray::fromStdString(answer.text));
    answerFile.close();
    ASSERT_TRUE(wallFile.open(QIODevice::WriteOnly));
    wallFile.write(QJsonDocument(wall).toJson());
    wallFile.close();
    QProcess script;
    script.start(QStringLiteral(DEBIAN_PYTHON),
                 {testfiles::dataPath(QStringLiteral("../solver/wall_check_by_method.py")),
                  wallFile.fileName(), answerFile.fileName()});
    ASSERT_TRUE(script.waitForFinished(-1));
    EXPECT_EQ(script.exitCode(), 0)
        << qPrintable(name) << "\n"
        << script.readAllStandardOutput().constData() << script.readAllStandardError().constData();
}

} // namespace wall_oracle

using wall_oracle::OracleBlock;
using wall_oracle::OracleWall;
using wall_oracle::WallOracle;

// Every wall is checked with its own fill's friction at 40 and 45 degrees (a
// block's at 34 and 45): the wall check may not change with it, and the script
// computes each from the retained soil alone. A gabion wall's course checks:
// the whole wall above its base and above its lowest course. A block's
// sliding check, without its layers and with them (every plane's factor, the
// layers holding each plane by the lesser of their allowed load and their
// pull-out behind it, and the SCORRI record). Every value within 1 % of the
// method's, an eccentricity within 1 % of the base.
void wall_oracle::WallOracle::CheckEveryPrintedNumber()
{
    QProcess probe;
    probe.start(QStringLiteral(DEBIAN_PYTHON), {QStringLiteral("-c"), QStringLiteral("pass")});
    if (!probe.waitForFinished(-1) || probe.exitCode() != 0)
        SKIP_WITHOUT_TOOL("python3");
    const OracleWall& c = GetParam();
    const QString name = QString::fromLatin1(c.name);
    // Every deck, answer and wall of the case stay there for a failing log.
    const QString folder = testfiles::outputDir();
    // The wall check's thrust with each friction of the wall's own fill.
    double thrust[2] = {-1.0, -2.0};
    if (!c.courses.empty()) {
        for (int i = 0; i < 2; ++i) {
            const float fill = i == 0 ? 40.0f : 45.0f;
            QJsonObject wall;
            const QByteArray deck = GabionDeck(fill, 7, 0, wall);
            wall_oracle::Check(folder, deck, wall, name + QStringLiteral("-fill%1").arg(fill), 7, 0,
                               &thrust[i]);
        }
        EXPECT_NEAR(thrust[1], thrust[0], 1e-6) << "the thrust changed with the fill's friction";
        const auto courses = static_cast<qint32>(c.courses.size());
        for (qint32 course = 0; course < std::min(courses, 2); ++course) {
            QJsonObject wall;
            const QByteArray deck = GabionDeck(40.0f, 8, course, wall);
            wall_oracle::Check(folder, deck, wall, name + QStringLiteral("-course%1").arg(course),
                               8, course);
        }
        return;
    }
    if (c.refused) {
        QJsonObject wall;
        BlockDeck(34.0f, 1, false, wall);
        return;
    }
    for (int i = 0; i < 2; ++i) {
        const float fill = i == 0 ? 34.0f : 45.0f;
        QJsonObject wall;
        const QByteArray deck = BlockDeck(fill, 1, false, wall);
        wall_oracle::Check(folder, deck, wall, name + QStringLiteral("-fill%1").arg(fill), 1, 0,
                           &thrust[i]);
    }
    EXPECT_NEAR(thrust[1], thrust[0], 1e-6) << "the thrust changed with the fill's friction";
    for (bool layers : {false, true}) {
        QJsonObject wall;
        const QByteArray deck = BlockDeck(34.0f, 2, layers, wall);
        wall_oracle::Check(
            folder, deck, wall,
            name + (layers ? QStringLiteral("-sliding-layers") : QStringLiteral("-sliding")), 2, 0);
    }
}

TEST_P(WallOracle, EveryPrintedNumberAsTheMethodGivesIt)
{
    CheckEveryPrintedNumber();
}

// The walls: 1 m and 0.5 m courses; steps at the face and at the back (a wide
// base step, a top course overhanging the back); tilts of 3, 6 and 10 deg;
// backfills level or rising up to 26 deg (tan 26 deg = 0.48773); water rising
// through the wall; a surcharge on a layered, cohesive backfill and on a
// sloping one; a cohesive foundation; kh on straight and stepped backs; delta
// as Execute sets it, once reduced by the wall's back friction reduction; a
// toe buried below the ground in front (the overburden's q Nq), under water
// standing over that ground (q effective: 0.3 m x (20 - 9.81) kPa) and on a
// wall tilted 6 deg (the check of its lowest course on the wall check's toe);
// kv downward and upward. The block sample (its lower block 5 m by 4 m with layers 5 m and
// 4 m long, the upper one 4 m by 2 m) with its upper block battered, set back,
// overhanging the lower one's back, under a broken backslope, with water, a
// surcharge, kh, buried; one block placed as the document places it (its
// face and back leaning 1 %) with the sizes, soils and broken backslope of
// FHWA-NHI-10-025 Example E1.
INSTANTIATE_TEST_SUITE_P(
    Generated, WallOracle,
    ::testing::Values(OracleWall{.name = "OneCourse", .courses = {{2, 1, 0}}},
                      OracleWall{.name = "TwoCoursesWaterThroughTheWall",
                                 .courses = {{2, 1, 0}, {2, 1, 0}},
                                 .water = 0.6},
                      OracleWall{.name = "SteppedFrontTilted6",
                                 .courses = {{2, 1, 0}, {1.5f, 1, 0.5f}, {1, 1, 0.5f}},
                                 .tilt = 6.0f},
                      OracleWall{.name = "SteppedBackSloping26",
                                 .courses = {{3, 1, 0}, {2.5f, 1, 0}, {2, 1, 0}},
                                 .slope = 0.48773,
                                 .foundationFriction = 25.0f},
                      OracleWall{.name = "SteppedBackTilted10",
                                 .courses = {{3, 1, 0}, {2.5f, 1, 0}, {2, 1, 0}, {1.5f, 1, 0}},
                                 .tilt = 10.0f,
                                 .foundationFriction = 33.0f},
                      OracleWall{.name = "HalfMetreCoursesTilted6",
                                 .courses = {{1.5f, 0.5f, 0},
                                             {1.5f, 0.5f, 0},
                                             {1.5f, 0.5f, 0},
                                             {1.5f, 0.5f, 0},
                                             {1.5f, 0.5f, 0},
                                             {1.5f, 0.5f, 0}},
                                 .tilt = 6.0f},
                      OracleWall{.name = "HalfMetreCoursesTwoMetresWideTilted6",
                                 .courses = {{2, 0.5f, 0},
                                             {2, 0.5f, 0},
                                             {2, 0.5f, 0},
                                             {2, 0.5f, 0},
                                             {2, 0.5f, 0},
                                             {2, 0.5f, 0}},
                                 .tilt = 6.0f},
                      OracleWall{.name = "FourCoursesTilted3SlopingWater",
                                 .courses = {{2, 1, 0}, {2, 1, 0}, {1.5f, 1, 0.5f}, {1, 1, 0.5f}},
                                 .tilt = 3.0f,
                                 .slope = 0.1,
                                 .water = 1.5,
                                 .foundationFriction = 30.0f},
                      OracleWall{.name = "SurchargeOnLayeredCohesiveBackfill",
                                 .courses = {{2.5f, 1, 0}, {2, 1, 0}, {2, 1, 0}},
                                 .surcharge = 10.0,
                                 .lowerLevel = 1.5,
                                 .backfillCohesion = 4.0f},
                      OracleWall{.name = "CohesiveFoundationEarthquake",
                                 .courses = {{2, 1, 0}, {2, 1, 0}},
                                 .foundationFriction = 22.0f,
                                 .foundationCohesion = 20.0f,
                                 .kh = 0.1f},
                      OracleWall{.name = "UndrainedClayFoundation",
                                 .courses = {{2.5f, 1, 0}, {2, 1, 0}},
                                 .foundationFriction = 0.0f,
                                 .foundationCohesion = 40.0f},
                      OracleWall{.name = "SteppedBackEarthquake",
                                 .courses = {{2.5f, 1, 0}, {2, 1, 0}, {1.5f, 1, 0}},
                                 .slope = 0.1,
                                 .kh = 0.15f},
                      OracleWall{.name = "ReducedWallFrictionSlopingSurcharge",
                                 .courses = {{2.5f, 1, 0}, {2, 1, 0.25f}, {1.5f, 1, 0.25f}},
                                 .slope = 0.2,
                                 .surcharge = 15.0,
                                 .backFrictionReduction = 0.3f},
                      OracleWall{.name = "TopCourseOverhangingTheBack",
                                 .courses = {{2, 1, 0}, {2, 1, 0}, {2, 1, 0.6f}}},
                      OracleWall{.name = "BlocksUpperBattered10",
                                 .blocks = {{5, 4}, {4, 2, 10, 1}}},
                      OracleWall{.name = "BlocksUpperOverhangingWater",
                                 .water = 1.0,
                                 .foundationFriction = 30.0f,
                                 .blocks = {{5, 4}, {4, 2, 0, 2}}},
                      OracleWall{.name = "BlocksBrokenBackslopeSetBack",
                                 .slope = 1.5,
                                 .blocks = {{5, 4}, {4, 2, 5, 0.5f}}},
                      OracleWall{.name = "BlocksBrokenBackslopeWaterSurcharge",
                                 .slope = 2.5,
                                 .water = 2.0,
                                 .foundationFriction = 32.0f,
                                 .surcharge = 10.0},
                      OracleWall{.name = "BlocksEarthquake", .kh = 0.1f},
                      OracleWall{.name = "BlocksSetBackEarthquake",
                                 .slope = 0.8,
                                 .kh = 0.12f,
                                 .blocks = {{5, 4}, {4, 2, 0, 0.5f}}},
                      OracleWall{.name = "EmbeddedToe",
                                 .courses = {{2.5f, 1, 0}, {2, 1, 0}, {1.5f, 1, 0}},
                                 .foundationFriction = 30.0f,
                                 .toeDepth = 0.5},
                      OracleWall{.name = "VerticalEarthquakeDown",
                                 .courses = {{2.5f, 1, 0}, {2, 1, 0.25f}, {1.5f, 1, 0.25f}},
                                 .slope = 0.1,
                                 .kh = 0.12f,
                                 .kv = 0.06f},
                      OracleWall{.name = "VerticalEarthquakeUpTiltedWater",
                                 .courses = {{2, 1, 0}, {1.5f, 1, 0.5f}, {1, 1, 0.5f}},
                                 .tilt = 6.0f,
                                 .water = 0.8,
                                 .kh = 0.1f,
                                 .kv = -0.05f},
                      OracleWall{.name = "BlocksEmbeddedToe", .toeDepth = 0.5},
                      OracleWall{.name = "WaterOverABuriedToeBelowTheStep",
                                 .courses = {{2, 1, 0}, {1.5f, 1, 0.5f}, {1, 1, 0.5f}},
                                 .water = 0.6,
                                 .toeDepth = 0.3},
                      OracleWall{.name = "TiltedWithABuriedToe",
                                 .courses = {{2, 1, 0}, {1.5f, 1, 0.5f}, {1, 1, 0.5f}},
                                 .tilt = 6.0f,
                                 .toeDepth = 0.3},
                      OracleWall{.name = "BlockPlacedByTheDocument",
                                 .slope = 2.7432,
                                 .foundationFriction = 30.0f,
                                 .foundationCohesion = 0.0f,
                                 .blocks = {{5.4864f, 6.096f}},
                                 .unitWeight = 19.636f}),
    [](const auto& info) { return std::string(info.param.name); });

// One course under water standing over its top (by hand 34 + 9.81 x 2 x 1 -
// 9.81 x 2 x 2 = 14.38 kN/m of weight less uplift at 2.0 m); a wide base
// course under a narrow one (the chord flatter than the failure plane:
// Rankine's 1/2 x 18 x 2^2 / 3 = 12.0 kN/m on the vertical through the heel),
// and the wide base step of 0.5 m courses, whose chord rises at 59.5 deg, just
// flatter than the 60 deg of the plane (1/2 x 18 x 1.5^2 / 3 = 6.75 kN/m); a
// block on a narrower flush one; a block of its own fill overhanging the lower
// block's back (the chord to its back top: D = 65.54 kN/m by hand); a toe
// buried under water standing 0.1 m over the front step of the lowest course
// (the water on the step weighs 9.81 x 0.1 x 0.5 = 0.49 kN/m; the overburden q
// of the bearing capacity is effective, 0.3 m x (20 - 9.81) kPa). A top course
// standing out in front of the course below is refused before the run
// (PreRunChecksTest): the section cannot show the air under it.
INSTANTIATE_TEST_SUITE_P(
    Shapes, WallOracle,
    ::testing::Values(
        OracleWall{.name = "WaterOverTheTop", .courses = {{2, 1, 0}}, .water = 2.0},
        OracleWall{.name = "WaterJustOverTheTop", .courses = {{2, 1, 0}}, .water = 1.2},
        OracleWall{.name = "WideBaseCourseUnderANarrowOne", .courses = {{3.5f, 1, 0}, {1, 1, 0}}},
        OracleWall{.name = "WideBaseStep",
                   .courses = {{1.4f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}}},
        OracleWall{.name = "BlocksNarrowerUpperFlush", .blocks = {{5, 3}, {3, 3}}},
        OracleWall{.name = "BlocksUpperOfItsOwnFillOverhanging",
                   .blocks = {{5, 3}, {5, 2, 0, 0.5f, 38}}},
        OracleWall{.name = "WaterOverABuriedToe",
                   .courses = {{2, 1, 0}, {1.5f, 1, 0.5f}, {1, 1, 0.5f}},
                   .water = 0.8,
                   .toeDepth = 0.3}),
    [](const auto& info) { return std::string(info.param.name); });

// A backfill of two soils meeting at the top of course 2 of a wall stepped at
// the back (four 1 m courses 3, 2.5, 2 and 1.5 m wide): phi 36 over phi 26 and
// phi 26 over phi 36, each level's thrust from the soil lying behind it there.
// A battered block (5 m by 3 m, 10 deg) under a narrower one flush on it: the
// chord from the heel (5, 0) to (5 + 3 tan 10, 6) = (5.529, 6), theta = -5.04
// deg, D = 1/2 x 18 x 36 x 0.3006 x cos 5.04 = 97.0 kN/m by hand. A block set
// 0.3 m forward of the one below is refused before the run. A 30 kPa strip on
// a block's top, 1.05 to 2.55 m (45 kN/m in the base's resultant only), and a
// 20 kPa strip on a gabion wall's top course. The gabion sample tilted 6 deg
// with water at 3.5 m on both sides. Thirty-three 2 m by 0.5 m courses tilted
// 6 deg under a backfill rising 0.2994 m over 26.29 m (0.65 deg), its
// resultant in front of the toe. Three 0.5 m courses on a base 1.37 and 1.42 m
// wide, and courses 2 x 1 and 1.5 x 1 m on a 3.1747 and a 3.1797 m base, on
// either side of the switch to the vertical through the heel (the method's
// jump there: V of sliding -5.0 %, FS overturning -8.5 %, FS bearing +10.8 %
// in 5 mm).
// Block walls under kh with kv downward and upward. The battered block under a
// narrower one again under a backslope rising 1 m over the upper block (the
// ground above the top of the back), water at 2 m on both sides (against its
// battered face), a surcharge, kh, and buried 0.5 m; two battered blocks, the
// upper set back 0.5 m, under water at 4.5 m (over the step in front); the
// battered block and the gabion sample tilted 6 deg, each buried with water
// over the ground in front (standing on that ground, not on the wall).
INSTANTIATE_TEST_SUITE_P(
    Surroundings, WallOracle,
    ::testing::Values(
        OracleWall{.name = "LayeredBackfillStrongerAbove",
                   .courses = {{3, 1, 0}, {2.5f, 1, 0}, {2, 1, 0}, {1.5f, 1, 0}},
                   .foundationFriction = 30.0f,
                   .lowerLevel = 2.0,
                   .backfillFriction = 36.0f,
                   .lowerFriction = 26.0f,
                   .lowerCohesion = 0.0f},
        OracleWall{.name = "LayeredBackfillWeakerAbove",
                   .courses = {{3, 1, 0}, {2.5f, 1, 0}, {2, 1, 0}, {1.5f, 1, 0}},
                   .foundationFriction = 30.0f,
                   .lowerLevel = 2.0,
                   .backfillFriction = 26.0f,
                   .lowerFriction = 36.0f,
                   .lowerCohesion = 0.0f},
        OracleWall{.name = "BlockBatteredUnderANarrowerOne", .blocks = {{5, 3, 10}, {3, 3, 10, 0}}},
        OracleWall{.name = "BlockBatteredUnderANarrowerOneSlope",
                   .slope = 1.0,
                   .blocks = {{5, 3, 10}, {3, 3, 10, 0}}},
        OracleWall{.name = "BlockBatteredUnderANarrowerOneWater",
                   .water = 2.0,
                   .blocks = {{5, 3, 10}, {3, 3, 10, 0}}},
        OracleWall{.name = "BlockBatteredUnderANarrowerOneSurcharge",
                   .surcharge = 10.0,
                   .blocks = {{5, 3, 10}, {3, 3, 10, 0}}},
        OracleWall{.name = "BlockBatteredUnderANarrowerOneQuake",
                   .kh = 0.1f,
                   .blocks = {{5, 3, 10}, {3, 3, 10, 0}}},
        OracleWall{.name = "BlocksBatteredSetBackWaterOverTheStep",
                   .water = 4.5,
                   .blocks = {{5, 3, 10}, {3, 3, 10, 0.5f}}},
        OracleWall{.name = "BlockBatteredUnderANarrowerOneBuried",
                   .blocks = {{5, 3, 10}, {3, 3, 10, 0}},
                   .toeDepth = 0.5},
        OracleWall{.name = "SampleTiltedBuriedUnderWater",
                   .courses = {{2, 1, 0}, {1.5f, 1, 0.5f}, {1, 1, 0.5f}},
                   .tilt = 6.0f,
                   .water = 1.2,
                   .toeDepth = 0.4},
        OracleWall{.name = "BlockBatteredUnderANarrowerOneBuriedWater",
                   .water = 1.5,
                   .blocks = {{5, 3, 10}, {3, 3, 10, 0}},
                   .toeDepth = 0.5},
        OracleWall{.name = "BlockSetForward",
                   .blocks = {{5, 2}, {4, 2, 0, -0.3f, 36}, {3, 2, 0, 1, 38}},
                   .refused = true},
        OracleWall{.name = "BlockLoadOnTop",
                   .blocks = {{4, 5}},
                   .topLoad = 30.0,
                   .topLoadFrom = 1.05,
                   .topLoadTo = 2.55},
        OracleWall{.name = "GabionLoadOnTop",
                   .courses = {{2, 1, 0}, {1.5f, 1, 0.5f}, {1, 1, 0.5f}},
                   .topLoad = 20.0,
                   .topLoadFrom = 0.6,
                   .topLoadTo = 1.4},
        OracleWall{.name = "SampleTiltedWaterOnBothSides",
                   .courses = {{2, 1, 0}, {1.5f, 1, 0.5f}, {1, 1, 0.5f}},
                   .tilt = 6.0f,
                   .slope = 0.006143,
                   .water = 3.5},
        OracleWall{.name = "ThirtyThreeHalfMetreCoursesTilted6",
                   .courses = std::vector<OGabion>(33, OGabion{2, 0.5f, 0}),
                   .tilt = 6.0f,
                   .slope = 0.011390},
        OracleWall{.name = "HalfMetreCoursesBase137",
                   .courses = {{1.37f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}}},
        OracleWall{.name = "HalfMetreCoursesBase142",
                   .courses = {{1.42f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}}},
        OracleWall{.name = "TwoCoursesBase31747", .courses = {{3.1747f, 1, 0}, {1.5f, 1, 0.5f}}},
        OracleWall{.name = "TwoCoursesBase31797", .courses = {{3.1797f, 1, 0}, {1.5f, 1, 0.5f}}},
        OracleWall{.name = "BlocksVerticalEarthquakeDown", .kh = 0.1f, .kv = 0.06f},
        OracleWall{.name = "BlocksSetBackVerticalEarthquakeUp",
                   .slope = 0.8,
                   .kh = 0.12f,
                   .blocks = {{5, 4}, {4, 2, 0, 0.5f}},
                   .kv = -0.05f}),
    [](const auto& info) { return std::string(info.param.name); });

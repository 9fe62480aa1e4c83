#include "tests/support/TestCatalogue.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "document/SectionCheckpoints.h"
#include "document/WallStacking.h"
#include "document/deck/DeckWriter.h"
#include "document/deck/SearchGeometry.h"
#include "model/OSearch.h"
#include "platform/CFormat.h"
#include "tests/support/PlainProfile.h"
#include "tests/support/QuietWizards.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// One line per segment in list order: "x1 y1 x2 y2 soil profile" (fixed point;
// the soil by name, "-" for none, "bedrock" for the bedrock soil).
QByteArray SegmentDump(const CTolvenhartDoc& doc)
{
    QByteArray dump;
    for (const auto& segment : doc.m_Segments) {
        const OSoil* soil = segment->Soil.get();
        const QString name = !soil                       ? QStringLiteral("-")
                             : soil == doc.BedrockSoil() ? QStringLiteral("bedrock")
                                                         : soil->Name;
        dump += cFormat("%d %d %d %d %s %d\n", segment->X1, segment->Y1, segment->X2, segment->Y2,
                        name, int(segment->IsProfile));
    }
    return dump;
}

class SectionRebuildTest : public ::testing::Test
{
protected:
    SectionRebuildTest()
    {
        FillTestCatalogue(catalogue);
        services.prompter = &prompter;
        services.products = &catalogue;
        services.loadOstrelFacing = LoadTestFacing;
    }

    std::unique_ptr<CTolvenhartDoc> Load(const char* name)
    {
        auto doc = std::make_unique<CTolvenhartDoc>(services);
        const auto read = doc->ReadTextFile(
            testfiles::dataPath(QStringLiteral("document/") + QString::fromLatin1(name)));
        EXPECT_TRUE(read.ok()) << name;
        return doc;
    }

    OBlock& AddBlock(CTolvenhartDoc& doc, const char* name, const char* standsOn, int side)
    {
        auto block = std::make_unique<OBlock>();
        block->Name = QString::fromLatin1(name);
        block->PiggyBack = QString::fromLatin1(standsOn);
        block->Width = 2.0f;
        block->Height = 1.0f;
        block->Side = side;
        doc.m_BlockWalls.push_back(std::move(block));
        return *doc.m_BlockWalls.back();
    }

    ProductCatalogue catalogue;
    ScriptedPrompter prompter;
    DocumentServices services;
};

// The dump of a fixture's rebuilt section must equal its file; so must the dump
// of the mirrored section. GRAVOLUX_WRITE_DUMPS=1 writes the files anew: check
// them with document/rebuild/check_dumps.py and its README before committing.
void ExpectDump(const CTolvenhartDoc& doc, const QString& file)
{
    const QString path = testfiles::dataPath(QStringLiteral("document/rebuild/") + file);
    if (qEnvironmentVariableIsSet("GRAVOLUX_WRITE_DUMPS"))
        testfiles::writeAll(path, SegmentDump(doc));
    EXPECT_EQ(SegmentDump(doc), testfiles::readAll(path)) << file.toStdString();
}

// The sample projects and the names of their dumps.
struct RebuildSample
{
    const char* project;
    const char* dump;
};

// A failing case names its sample.
void PrintTo(const RebuildSample& sample, std::ostream* os)
{
    *os << sample.dump;
}

const RebuildSample kRebuildSamples[] = {
    {"slope.txt", "slope"},
    {"gabion.txt", "gabion"},
    {"block.txt", "block"},
    {"ostrel.txt", "ostrel"},
    {"rebuild/crossing.txt", "crossing"},
    // Ten walls side by side over strata running under all of them.
    {"rebuild/block-row.txt", "block-row"},
    {"rebuild/gabion-row.txt", "gabion-row"},
    {"rebuild/ostrel-row.txt", "ostrel-row"},
};

TEST_F(SectionRebuildTest, StrataBecomeTheSegmentsOfTheFixtures)
{
    for (const auto& [project, name] : kRebuildSamples) {
        const QString dump = QString::fromLatin1(name);
        const auto doc = Load(project);
        ExpectDump(*doc, dump + QStringLiteral(".segments"));
        OPointList none;
        doc->MirrorSection(none);
        ExpectDump(*doc, dump + QStringLiteral(".mirrored.segments"));
    }
}

TEST_F(SectionRebuildTest, MirroringTwiceGivesTheSectionBack)
{
    for (const char* name : {"slope.txt", "gabion.txt", "block.txt", "ostrel.txt"}) {
        const auto doc = Load(name);
        doc->m_Params.EntryStartX = -20000;
        doc->m_Params.EntryEndX = 10000;
        doc->m_Params.ExitStartX = 150000;
        doc->m_Params.ExitEndX = 300000;
        OPointList searchPoints;
        searchPoints.push_back(std::make_unique<OPoint>(12345, 678));
        const QByteArray before = SegmentDump(*doc);
        const auto corners = doc->m_GabionWalls.empty()
                                 ? std::array<QPoint, 4>{}
                                 : doc->m_GabionWalls[0]->Gabions.back()->Corners;

        doc->MirrorSection(searchPoints);
        EXPECT_EQ(doc->m_bMirrored, 1) << name;
        EXPECT_EQ(doc->m_Params.EntryStartX, -300000);
        EXPECT_EQ(doc->m_Params.EntryEndX, -150000);
        EXPECT_EQ(doc->m_Params.ExitStartX, -10000);
        EXPECT_EQ(doc->m_Params.ExitEndX, 20000);
        EXPECT_EQ(searchPoints[0]->X, -12345);
        EXPECT_NE(SegmentDump(*doc), before) << name;

        doc->MirrorSection(searchPoints);
        EXPECT_EQ(doc->m_bMirrored, 0) << name;
        EXPECT_EQ(SegmentDump(*doc), before) << name;
        EXPECT_EQ(doc->m_Params.EntryStartX, -20000);
        EXPECT_EQ(doc->m_Params.ExitEndX, 300000);
        EXPECT_EQ(searchPoints[0]->X, 12345);
        if (!doc->m_GabionWalls.empty()) {
            EXPECT_EQ(doc->m_GabionWalls[0]->Gabions.back()->Corners, corners);
        }
    }
}

// A dump line read back: the ends in fixed point, the soil's name and the profile flag.
struct DumpSegment
{
    qint64 x1, y1, x2, y2;
    QByteArray soil;
    int profile;
};

std::vector<DumpSegment> ReadDump(const QByteArray& dump)
{
    std::vector<DumpSegment> segments;
    for (const QByteArray& line : dump.split('\n')) {
        QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 6)
            continue;
        const int profile = fields.takeLast().toInt();
        DumpSegment s{fields[0].toLongLong(), fields[1].toLongLong(), fields[2].toLongLong(),
                      fields[3].toLongLong(), fields.mid(4).join(' '), profile};
        segments.push_back(s);
    }
    return segments;
}

// The lines of a dump in sorted order, so that two dumps compare as sets.
std::vector<std::string> SortedLines(const std::vector<DumpSegment>& segments)
{
    std::vector<std::string> lines;
    for (const DumpSegment& s : segments)
        lines.push_back(QStringLiteral("%1 %2 %3 %4 %5 %6")
                            .arg(s.x1)
                            .arg(s.y1)
                            .arg(s.x2)
                            .arg(s.y2)
                            .arg(QString::fromUtf8(s.soil))
                            .arg(s.profile)
                            .toStdString());
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The segment reflected about x = 0: its right end becomes its left end.
DumpSegment Reflected(const DumpSegment& s)
{
    return {-s.x2, s.y2, -s.x1, s.y1, s.soil, s.profile};
}

// The profile segments, taken from left to right, cover the section from its
// leftmost end to its rightmost without a gap or an overlap: each starts at the
// abscissa where the one before it ends. The ordinates may jump there only where
// a vertical face stands (the section keeps no vertical segments).
void ExpectUnbrokenProfile(std::vector<DumpSegment> segments)
{
    ASSERT_FALSE(segments.empty());
    qint64 left = segments.front().x1;
    qint64 right = segments.front().x2;
    for (const DumpSegment& s : segments) {
        left = std::min(left, s.x1);
        right = std::max(right, s.x2);
    }
    std::erase_if(segments, [](const DumpSegment& s) { return s.profile != 1; });
    ASSERT_FALSE(segments.empty());
    std::sort(segments.begin(), segments.end(),
              [](const DumpSegment& a, const DumpSegment& b) { return a.x1 < b.x1; });
    EXPECT_EQ(segments.front().x1, left);
    EXPECT_EQ(segments.back().x2, right);
    for (size_t i = 1; i < segments.size(); ++i) {
        const DumpSegment& a = segments[i - 1];
        const DumpSegment& b = segments[i];
        EXPECT_EQ(a.x2, b.x1) << "the profile breaks between (" << a.x2 << ", " << a.y2
                              << ") and (" << b.x1 << ", " << b.y1 << ")";
    }
}

class MirroredSampleTest : public SectionRebuildTest,
                           public ::testing::WithParamInterface<RebuildSample>
{
};

// Mirroring the section is mirroring every one of its segments: the dump of the
// mirrored section holds exactly the plain dump's lines reflected about x = 0,
// soils and profile flags included, and both ground profiles are whole.
TEST_P(MirroredSampleTest, TheMirroredSectionIsThePlainOneReflected)
{
    const auto doc = Load(GetParam().project);
    const std::vector<DumpSegment> plain = ReadDump(SegmentDump(*doc));
    OPointList none;
    doc->MirrorSection(none);
    const std::vector<DumpSegment> mirrored = ReadDump(SegmentDump(*doc));

    std::vector<DumpSegment> reflected;
    for (const DumpSegment& s : plain)
        reflected.push_back(Reflected(s));
    EXPECT_EQ(SortedLines(mirrored), SortedLines(reflected));
    {
        SCOPED_TRACE("plain");
        ExpectUnbrokenProfile(plain);
    }
    {
        SCOPED_TRACE("mirrored");
        ExpectUnbrokenProfile(mirrored);
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, MirroredSampleTest, ::testing::ValuesIn(kRebuildSamples),
                         [](const ::testing::TestParamInfo<RebuildSample>& info) {
                             std::string name = info.param.dump;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// A stratum from (2, 0) to (9, 3) beside a one-course gabion wall 11 m wide and
// 1 m high standing on (-13, 0), the section turned: a rebuild after the
// project was opened from its file, or after an edit of the strata list, built
// the turned objects as they stood, where the turn builds the section in the
// objects' own frame and reflects it. The crossings then round the other way
// (the stratum met the level of the wall's top at -4.3334, 1.0001 where the
// reflected crossing is at -4.3333, 0.9999) and the section changed with every
// other rebuild. Each must give the plain section reflected, segment by
// segment, and a whole ground profile.
TEST_F(SectionRebuildTest, ATurnedSectionIsThePlainOneReflectedAfterOpeningAndAfterAnEdit)
{
    int edits = 0;
    services.editObjectList = [&edits](CTolvenhartDoc&, int) {
        ++edits;
        return true;
    };
    const auto build = [](CTolvenhartDoc& doc) {
        auto stratumSoil = std::make_unique<OSoil>();
        stratumSoil->Name = QStringLiteral("Stratum");
        auto stratum = std::make_unique<OStrata>();
        stratum->Soil = stratumSoil.get();
        stratum->Points.push_back(std::make_unique<OPoint>(LengthToFixed(2), LengthToFixed(0)));
        stratum->Points.push_back(std::make_unique<OPoint>(LengthToFixed(9), LengthToFixed(3)));
        doc.m_Soils.push_back(std::move(stratumSoil));
        doc.m_Strata.push_back(std::move(stratum));
        auto wall = std::make_unique<OGabionWall>();
        wall->Name = QStringLiteral("G1");
        wall->OriginX = -13.0f;
        const char* names[] = {"Backfill", "Cover", "Stone fill", "Foundation"};
        OSoil* soils[4] = {};
        for (int i = 0; i < 4; ++i) {
            auto soil = std::make_unique<OSoil>();
            soil->Name = QString::fromLatin1(names[i]);
            soils[i] = soil.get();
            doc.m_Soils.push_back(std::move(soil));
        }
        wall->BackfillSoil = soils[0];
        wall->CoverSoil = soils[1];
        wall->FillSoil = soils[2];
        wall->FoundationSoil = soils[3];
        wall->Gabions.push_back(std::make_unique<OGabion>(11.0f, 1.0f, 0.0f));
        ASSERT_TRUE(wall->ComputeCorners().ok());
        doc.m_GabionWalls.push_back(std::move(wall));
        doc.RebuildUnmirrored();
    };
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<CTolvenhartDoc>(CTolvenhartDoc&)> rebuild;
    };
    const Case cases[] = {
        {"opened from its file",
         [this](CTolvenhartDoc& turned) {
             const QString path = testfiles::outputDir() + QStringLiteral("/turned.grx");
             EXPECT_TRUE(turned.OnSaveDocument(path));
             auto opened = std::make_unique<CTolvenhartDoc>(services);
             EXPECT_TRUE(opened->OnOpenDocument(path));
             return opened;
         }},
        {"the strata list edited", [](CTolvenhartDoc& turned) {
             turned.OnEditObjectList(CommandId::Strata);
             return std::unique_ptr<CTolvenhartDoc>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTolvenhartDoc doc(services);
        build(doc);
        const std::vector<DumpSegment> plain = ReadDump(SegmentDump(doc));
        OPointList none;
        doc.MirrorSection(none);
        const std::unique_ptr<CTolvenhartDoc> other = c.rebuild(doc);
        const CTolvenhartDoc& rebuilt = other ? *other : doc;
        ASSERT_EQ(rebuilt.m_bMirrored, 1);
        const std::vector<DumpSegment> turned = ReadDump(SegmentDump(rebuilt));
        std::vector<DumpSegment> reflected;
        for (const DumpSegment& s : plain)
            reflected.push_back(Reflected(s));
        EXPECT_EQ(SortedLines(turned), SortedLines(reflected));
        ExpectUnbrokenProfile(turned);
    }
    EXPECT_EQ(edits, 1);
}

// The gabion sample drawn facing -x (its wall marked mirrored, its strata
// reflected by hand): courses 2 and 3 stand on the course below by less than a
// unit after rounding, on the side where the top's interpolation rounds the
// other way. The ground profile must still run over every course: the corners,
// computed by hand for the plain sample (see rebuild/README.md) and reflected.
TEST_F(SectionRebuildTest, AGabionWallFacingMinusXKeepsItsCoursesInTheProfile)
{
    const auto doc = Load("rebuild/gabion-left.txt");
    std::vector<std::string> profile;
    std::vector<DumpSegment> segments = ReadDump(SegmentDump(*doc));
    for (const DumpSegment& s : segments)
        if (s.profile == 1)
            profile.push_back(SortedLines({s}).front());
    std::sort(profile.begin(), profile.end());
    const std::vector<std::string> expected = SortedLines({
        {-300000, 30000, -18054, 28268, "Backfill", 1},  // the backfill stratum
        {-18054, 28268, -8108, 29313, "Stone fill", 1},  // top of course 3
        {-8108, 29313, -7063, 19368, "Stone fill", 1},   // face of course 3
        {-7063, 19368, -6018, 9423, "Stone fill", 1},    // face of course 2
        {-6018, 9423, -1045, 9945, "Stone fill", 1},     // course 1's top before course 2
        {-1045, 9945, 0, 0, "Stone fill", 1},            // face of course 1
        {0, 0, 200000, 0, "Foundation", 1},              // the ground in front
    });
    EXPECT_EQ(profile, expected);
    ExpectUnbrokenProfile(segments);
}

// The gabion sample's section built from its turned wall is not the turned
// section (see TheMirroredSectionIsThePlainOneReflected); a rebuild must keep
// the turned one.
TEST_F(SectionRebuildTest, ARebuildOutsideTheMirrorKeepsTheMirroredSection)
{
    for (const char* name : {"slope.txt", "gabion.txt"}) {
        const auto doc = Load(name);
        OPointList none;
        doc->MirrorSection(none);
        const QByteArray mirrored = SegmentDump(*doc);
        doc->RebuildUnmirrored();
        EXPECT_EQ(SegmentDump(*doc), mirrored) << name;
        EXPECT_EQ(doc->m_bMirrored, 1) << name;
    }
}

// The Ostrel sample with the layers of its lower block 0 m long
// (turned-ostrel-layer-length-0.txt): that block's back foot is the face's
// foot, so the wall's side cannot be read from those two corners. Turned,
// saved as a project file and opened again, the project is still turned and
// its section is the plain one reflected, with its 8 segments (a 9th, a
// profile segment from (-5.06, 6) to (20, 6) over the wall's front, came when
// the wall was read back facing +x).
TEST_F(SectionRebuildTest, ATurnedOstrelWallWhoseLowerLayersAreZeroLongReopensTurned)
{
    const auto doc = Load("rebuild/turned-ostrel-layer-length-0.txt");
    ASSERT_EQ(doc->m_OstrelWalls.size(), 1u);
    const std::vector<DumpSegment> plain = ReadDump(SegmentDump(*doc));
    EXPECT_EQ(plain.size(), 8u);
    OPointList none;
    doc->MirrorSection(none);
    const QString path = testfiles::outputDir() + QStringLiteral("/turned-ostrel.grx");
    ASSERT_TRUE(doc->OnSaveDocument(path));
    CTolvenhartDoc opened(services);
    ASSERT_TRUE(opened.OnOpenDocument(path));
    EXPECT_EQ(opened.m_bMirrored, 1);
    ASSERT_EQ(opened.m_OstrelWalls.size(), 1u);
    EXPECT_EQ(opened.m_OstrelWalls.front()->WallSide, -1);
    const std::vector<DumpSegment> turned = ReadDump(SegmentDump(opened));
    std::vector<DumpSegment> reflected;
    for (const DumpSegment& s : plain)
        reflected.push_back(Reflected(s));
    EXPECT_EQ(SortedLines(turned), SortedLines(reflected));
    ExpectUnbrokenProfile(turned);
}

// Every segment in list order with all a later step reads of it: its ends,
// its soil (by name, and by which object: two soils of one name differ), its
// draw flag and its profile flag.
QByteArray FullSegmentDump(const CTolvenhartDoc& doc)
{
    QByteArray dump;
    for (const auto& segment : doc.m_Segments) {
        const OSoil* soil = segment->Soil.get();
        int number = -1;
        for (std::size_t i = 0; i < doc.m_Soils.size(); ++i)
            if (doc.m_Soils[i].get() == soil)
                number = int(i);
        const QString name = !soil                       ? QStringLiteral("-")
                             : soil == doc.BedrockSoil() ? QStringLiteral("bedrock")
                                                         : soil->Name;
        dump += cFormat("%d %d %d %d %s#%d %d %d\n", segment->X1, segment->Y1, segment->X2,
                        segment->Y2, name, number, segment->DrawFlag, int(segment->IsProfile));
    }
    return dump;
}

// The wall manager's OK with an edit of the test's choosing made in it.
class EditInManager : public QuietWizards
{
public:
    bool ManageGabionWalls(CTolvenhartDoc& doc) override
    {
        if (m_edit)
            m_edit(doc);
        return true;
    }

    std::function<void(CTolvenhartDoc&)> m_edit;
};

// One line per segment of an order: its ends, its soil and its profile flag.
QByteArray OrderDump(const CTolvenhartDoc& doc, const PlainProfile::Order& order)
{
    QByteArray dump;
    for (const WSegment* segment : order) {
        const OSoil* soil = segment->Soil.get();
        const QString name = !soil                       ? QStringLiteral("-")
                             : soil == doc.BedrockSoil() ? QStringLiteral("bedrock")
                                                         : soil->Name;
        dump += cFormat("%d %d %d %d %s %d\n", segment->X1, segment->Y1, segment->X2, segment->Y2,
                        name, int(segment->IsProfile));
    }
    return dump;
}

PlainProfile::Order ListOrder(const WSegList& list)
{
    PlainProfile::Order order;
    for (const auto& segment : list)
        order.push_back(segment.get());
    return order;
}

// What the plain walk over every pair computes from the list in its present
// order, as a dump, once or (`settled`) again until a computation leaves every
// segment where it was (as often as a rebuild may compute it); the flags the
// list holds are left as they were.
QByteArray PlainWalkDump(const CTolvenhartDoc& doc, bool settled = false)
{
    PlainProfile::Order walked = ListOrder(doc.m_Segments);
    std::vector<quint8> kept;
    for (const WSegment* s : walked)
        kept.push_back(s->IsProfile);
    if (!settled) {
        PlainProfile::PlainComputeProfile(walked);
    } else {
        EXPECT_TRUE(PlainProfile::PlainSettledProfile(walked, WSegList::kSettleTimes))
            << "the walk never stays";
    }
    const QByteArray dump = OrderDump(doc, walked);
    std::size_t k = 0;
    for (const auto& segment : doc.m_Segments)
        segment->IsProfile = kept[k++];
    return dump;
}

// The segment list keeps its profile from one computation to the next and
// places again only what changed. After the project was opened, rebuild after
// rebuild (as the wall managers' OK and the walls toggle make them, either
// first), the list as the rebuild leaves it must be what the plain walk over
// every pair (PlainProfile) computes from the same segments before their
// profile, computed again until it leaves every segment where it was: the
// same order and flags. Computed again from the list as it was left (the views
// draw that list and the section plot writes it; the deck computes the profile
// again before it writes it), by the plain walk, by a list that kept nothing or
// by the list itself, nothing moves, on the profile or off it. Only the list as
// the rebuild left it tells: a profile computed again before comparing cannot
// show a rebuild's fault.
//
// second-rebuild-order.txt (a stratum from (2, 0) to (9, 3), a course 11 m x
// 1 m at the origin) by hand: the face from 1 mm under the foot c1 (0, 0) to
// the top of the face c4 (0.01 m, 1 m; a face leans by a hundredth of its
// height); the top to where the stratum rises over it, at x = 2 + 7 x 1/3 =
// 4.3333 (truncated); the stratum to its end (9 m, 3 m); the ground line laid
// back from the top of the back c3 (11.01 m, 1 m) to the section's edge on
// the back side, which is the stratum's end at 9 m. That line lies on the top
// from 9 m on: of the two, the piece that reaches only to c3 ends the profile,
// and the top's piece from 4.3333 m lies under the stratum. With the two the
// other way round, the deck wrote a ground line from (9, 3) down to (11.01, 1)
// over the wall, every second time its profile was computed.
//
// second-rebuild-order-2.txt shows why one computation is not enough: the
// leftmost segment, the ground from (-20 m, 0) to (0.5 m, 0), lies under a
// face (0.01 m, 1 m)-(0.02 m, 2 m) and a course top (0.02 m, 2 m)-(1.02 m, 2 m)
// of the first wall, which the walk leaves nearer the head. The walk marks it
// off the profile, the leftmost end marks it on, and it is brought to the head,
// while a course top of the wall at 320 m, (320.7063 m, 1.9368 m)-(321.7008 m,
// 1.8323 m) under the backfill stratum, keeps the second place the walk left it
// in, right after the run. Computed again, the face and the top lie over a
// segment nearer the head and move before it, past that course top. Left
// after one computation, the list moved that way at the next one: the section
// plot written before a run and after it listed those lines in another order.
TEST_F(SectionRebuildTest, EveryRebuildKeepsTheProfileOfThePlainWalk)
{
    const QByteArray secondRebuildProfile = "0 -10 100 10000 - 1\n"
                                            "100 10000 43333 10000 - 1\n"
                                            "43333 10000 90000 30000 B 1\n"
                                            "90000 10000 110100 10000 - 1\n";
    for (const char* name :
         {"rebuild/second-rebuild-order.txt", "rebuild/damaged/second-rebuild-order-2.txt",
          "gabion.txt", "ostrel.txt", "rebuild/gabion-row.txt"}) {
        for (const int managerFirst : {0, 1}) {
            SCOPED_TRACE(std::string(name) + (managerFirst ? ", the manager's OK first" : ""));
            EditInManager manager;
            services.wizards = &manager;
            const auto doc = Load(name);
            ASSERT_EQ(doc->m_bMirrored, 0);
            for (int rebuild = 2; rebuild <= 6; ++rebuild) {
                SCOPED_TRACE(rebuild);
                if (rebuild % 2 == managerFirst)
                    doc->OnGabionWalls();
                else
                    doc->RebuildUnmirrored();
                const std::string left = OrderDump(*doc, ListOrder(doc->m_Segments)).toStdString();
                if (std::string(name) == "rebuild/second-rebuild-order.txt") {
                    EXPECT_EQ(left.substr(0, secondRebuildProfile.size()),
                              secondRebuildProfile.toStdString());
                }
                EXPECT_EQ(PlainWalkDump(*doc).toStdString(), left)
                    << "the plain walk from the list as the rebuild left it";
                WSegList fresh;
                for (const auto& segment : doc->m_Segments)
                    fresh.AddUnique(std::make_unique<WSegment>(*segment));
                fresh.ComputeProfile();
                EXPECT_EQ(OrderDump(*doc, ListOrder(fresh)).toStdString(), left)
                    << "computed by a list that kept nothing";
                fresh.DeleteAll();
                doc->m_Segments.ComputeProfile();
                EXPECT_EQ(OrderDump(*doc, ListOrder(doc->m_Segments)).toStdString(), left)
                    << "asked for again";
                // The same segments before their profile: an unmirrored
                // rebuild builds the section, then computes its profile.
                doc->RebuildSection();
                EXPECT_EQ(PlainWalkDump(*doc, true).toStdString(), left)
                    << "the plain walk from the segments before their profile, until it stays";
                doc->m_Segments.ComputeSettledProfile();
            }
        }
    }
}

std::string SectionPlot(CTolvenhartDoc& doc)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    doc.PlotSection(buffer, true);
    return buffer.data().toStdString();
}

// The deck Execute writes for a global search left of the first wall and right
// of it, after the view prepared the search.
std::string ExecuteDeck(CTolvenhartDoc& doc)
{
    OSearch analysis;
    analysis.Params.Kind = SearchParameters::KindGlobalStability;
    analysis.Params.StartPointCount = 2;
    analysis.Params.SurfacesPerStart = 5;
    analysis.Params.EntryStartX = -100000;
    analysis.Params.EntryEndX = -10000;
    analysis.Params.ExitStartX = 20000;
    analysis.Params.ExitEndX = 100000;
    EXPECT_TRUE(SearchGeometry::Prepare(doc, analysis));
    doc.m_Params = analysis.Params;
    doc.m_Params.Mirrored = DeckWriter::MirrorFlag(doc, doc.m_Params);
    QByteArray deck;
    DeckWriter writer(doc, analysis, false);
    EXPECT_TRUE(writer.Write(deck).ok());
    return deck.toStdString();
}

// What the user exports and runs must not depend on how often the profile was
// computed since the section was built. Opened, the project's section plot
// (the drawing exported as DXF, every segment in list order) is written; then a
// run's deck, which computes the profile again; then the section is rebuilt
// twice, by the walls toggle's rebuild and by the wall manager's OK, with a
// deck after each. Before, second-rebuild-order-2.txt plotted the first wall's
// face and top after a course top of the last wall once a deck had been
// written, and before it when the section had just been built; the run's
// decks were the same only because each computes the profile again.
TEST_F(SectionRebuildTest, ThePlotAndTheDeckOfASectionAreTheSameBeforeAndAfterARun)
{
    for (const char* name :
         {"rebuild/damaged/second-rebuild-order-2.txt", "rebuild/second-rebuild-order.txt"}) {
        SCOPED_TRACE(name);
        EditInManager manager;
        services.wizards = &manager;
        const auto doc = Load(name);
        const std::string opened = SectionPlot(*doc);
        const std::string deck = ExecuteDeck(*doc);
        EXPECT_EQ(SectionPlot(*doc), opened) << "after the run's deck";
        doc->RebuildUnmirrored();
        EXPECT_EQ(SectionPlot(*doc), opened) << "rebuilt";
        EXPECT_EQ(ExecuteDeck(*doc), deck) << "rebuilt";
        EXPECT_EQ(SectionPlot(*doc), opened) << "rebuilt, after the run's deck";
        doc->OnGabionWalls();
        EXPECT_EQ(SectionPlot(*doc), opened) << "after the manager's OK";
        EXPECT_EQ(ExecuteDeck(*doc), deck) << "after the manager's OK";
        EXPECT_EQ(SectionPlot(*doc), opened) << "after the manager's OK and the run's deck";
    }
}

void MoveWall(CTolvenhartDoc& doc, std::size_t wall, float metres)
{
    OGabionWall& w = *doc.m_GabionWalls.at(wall);
    w.OriginX += metres;
    ASSERT_TRUE(w.ComputeCorners().ok());
}

// One step of a series of edits on the row of ten gabion walls: what the
// manager's OK changes (or what changed before it, outside the manager), and
// after how many walls the rebuild resumes, worked out by hand: a rebuild
// takes a copy before the first wall that changed since the last OK, and
// resumes from the latest of the two last copies before it (the walls are
// compared in the frame they are built in, so a mirrored section keeps them);
// -1 from the start (the first OK, a changed stratum or soil, the walls taken
// out of the section).
struct ResumeStep
{
    const char* what;
    std::function<void(CTolvenhartDoc&)> before; // outside the manager, may be empty
    std::function<void(CTolvenhartDoc&)> edit;   // in the manager's OK, may be empty
    int resumes;
};

// The section the wall manager's OK rebuilds from a copy taken part way
// through an earlier rebuild must be the one the rebuild from the start gives
// (the plain rebuild, outside the manager, is the reference): every segment,
// its order, soil, flags and the profile, after every step of a series that
// moves, adds and deletes walls, changes soils, strata and cover points,
// mirrors the section and takes the walls out of it.
TEST_F(SectionRebuildTest, TheManagersRebuildFromACopyIsTheRebuildFromTheStart)
{
    EditInManager manager;
    services.wizards = &manager;
    const auto doc = Load("rebuild/gabion-row.txt");
    ASSERT_EQ(doc->m_GabionWalls.size(), 10u);
    OPointList none;
    const auto soil = [](CTolvenhartDoc& d, const char* name) {
        return d.FindSoil(QString::fromLatin1(name));
    };
    const std::vector<ResumeStep> steps = {
        {"the first OK: nothing to compare with", {}, [](auto& d) { MoveWall(d, 5, 0.01f); }, -1},
        {"the middle wall back: a copy is taken before it", {},
         [](auto& d) { MoveWall(d, 5, -0.01f); }, -1},
        {"the middle wall again", {}, [](auto& d) { MoveWall(d, 5, 0.01f); }, 5},
        {"the middle wall back again", {}, [](auto& d) { MoveWall(d, 5, -0.01f); }, 5},
        {"an OK without a change: a copy after the last wall", {}, {}, 5},
        {"another OK without a change", {}, {}, 10},
        {"a wall before the copies moved", {}, [](auto& d) { MoveWall(d, 2, 0.5f); }, -1},
        {"the last wall moved", {}, [](auto& d) { MoveWall(d, 9, -1.0f); }, 2},
        {"a wall added in the middle", {},
         [](auto& d) {
             auto wall = std::make_unique<OGabionWall>(*d.m_GabionWalls[4]);
             wall->Name = QStringLiteral("added");
             wall->OriginX += 20.0f;
             ASSERT_TRUE(wall->ComputeCorners().ok());
             d.m_GabionWalls.insert(d.m_GabionWalls.begin() + 5, std::move(wall));
         },
         2},
        {"the added wall moved", {}, [](auto& d) { MoveWall(d, 5, 1.0f); }, 5},
        {"the added wall deleted", {},
         [](auto& d) { d.m_GabionWalls.erase(d.m_GabionWalls.begin() + 5); }, 5},
        {"a wall's backfill takes another soil", {},
         [&](auto& d) { d.m_GabionWalls[7]->BackfillSoil = soil(d, "Stone fill"); }, 5},
        {"a cover point given to a wall", {},
         [](auto& d) {
             d.m_GabionWalls[8]->CoverPoints.push_back(std::make_unique<OPoint>(LengthToFixed(3), LengthToFixed(0.5)));
         },
         7},
        {"a wall moved under another soil", {}, [](auto& d) { MoveWall(d, 8, 0.3f); }, 8},
        {"a stratum's end raised outside the manager", [](auto& d) {
             d.m_Strata[1]->Points.back()->Y += LengthToFixed(0.5);
         },
         {}, -1},
        {"a wall moved after the stratum", {}, [](auto& d) { MoveWall(d, 6, 0.2f); }, -1},
        {"the same wall back", {}, [](auto& d) { MoveWall(d, 6, -0.2f); }, 6},
        {"the soil of a stratum and of the walls deleted outside the manager",
         [&](auto& d) {
             const OSoil* backfill = soil(d, "Backfill");
             std::erase_if(d.m_Soils, [&](const auto& s) { return s.get() == backfill; });
         },
         [](auto& d) { MoveWall(d, 6, 0.2f); }, -1},
        {"a wall moved after the soil went", {}, [](auto& d) { MoveWall(d, 3, 0.2f); }, -1},
        {"the same wall back", {}, [](auto& d) { MoveWall(d, 3, -0.2f); }, 3},
        {"the section mirrored outside the manager", [&](auto& d) { d.MirrorSection(none); },
         [](auto& d) { MoveWall(d, 4, 0.01f); }, 3},
        {"a wall of the mirrored section back", {}, [](auto& d) { MoveWall(d, 4, -0.01f); }, 4},
        {"the same wall again", {}, [](auto& d) { MoveWall(d, 4, 0.01f); }, 4},
        {"the section turned back", [&](auto& d) { d.MirrorSection(none); },
         [](auto& d) { MoveWall(d, 4, -0.01f); }, 4},
        {"the walls taken out of the section", [](auto& d) { d.OnShowWalls(); },
         [](auto& d) { MoveWall(d, 4, 0.01f); }, -1},
        {"the walls put back", [](auto& d) { d.OnShowWalls(); },
         [](auto& d) { MoveWall(d, 4, -0.01f); }, -1},
        {"a wall after the walls came back", {}, [](auto& d) { MoveWall(d, 4, 0.01f); }, -1},
        {"the same wall back", {}, [](auto& d) { MoveWall(d, 4, -0.01f); }, 4},
    };
    QByteArray last;
    for (const ResumeStep& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.before)
            step.before(*doc);
        manager.m_edit = step.edit;
        doc->OnGabionWalls();
        ASSERT_NE(doc->SectionCopies(), nullptr);
        EXPECT_EQ(doc->SectionCopies()->m_resumedWalls, step.resumes);
        const QByteArray resumed = FullSegmentDump(*doc);
        const int mirrored = doc->m_bMirrored;
        doc->RebuildUnmirrored();
        EXPECT_EQ(doc->m_bMirrored, mirrored);
        const QByteArray fromStart = FullSegmentDump(*doc);
        EXPECT_EQ(resumed, fromStart);
        if (step.edit) {
            EXPECT_NE(fromStart, last) << "the edit changed nothing in the section";
        }
        last = fromStart;
    }
}

TEST_F(SectionRebuildTest, StackedBlocksArePlacedFromTheLowestWhateverTheOrder)
{
    CTolvenhartDoc doc(services);
    OBlock& top = AddBlock(doc, "Top", "middle", 1);
    OBlock& middle = AddBlock(doc, "Middle", "BASE", 1);
    OBlock& base = AddBlock(doc, "Base", "", 1);
    middle.Backing = 0.5f;
    top.Backing = 0.25f;
    base.Corners = {QPoint(0, 0), QPoint(20000, 0), QPoint(20100, 10000), QPoint(100, 10000)};

    doc.RebuildSection();
    // Each block's face foot is the top of the face below plus its backing; the
    // face leans by a hundredth of the height (no slope).
    EXPECT_EQ(middle.Corners[OBlock::FaceFoot], QPoint(5100, 10000));
    EXPECT_EQ(middle.Corners[OBlock::FaceTop], QPoint(5200, 20000));
    EXPECT_EQ(middle.Corners[OBlock::BackTop], QPoint(25200, 20000));
    EXPECT_EQ(top.Corners[OBlock::FaceFoot], QPoint(7700, 20000));
    EXPECT_EQ(top.Corners[OBlock::BackFoot], QPoint(27700, 20000));
    // The rebuild leaves the blocks ordered by the level of their feet.
    EXPECT_EQ(doc.m_BlockWalls[0].get(), &base);
    EXPECT_EQ(doc.m_BlockWalls[2].get(), &top);
    EXPECT_TRUE(doc.IsStackGrounded(top));
    EXPECT_EQ(doc.FindBlockOnTop(base), &middle);
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(SectionRebuildTest, ASymmetricBlockOnANormalOneLeansByAHundredthOfItsHeight)
{
    CTolvenhartDoc doc(services);
    OBlock& base = AddBlock(doc, "Base", "", 1);
    OBlock& upper = AddBlock(doc, "Upper", "Base", 0);
    base.Corners = {QPoint(0, 0), QPoint(20000, 0), QPoint(20100, 10000), QPoint(100, 10000)};
    upper.Height = 2.5f;
    doc.PlaceStackedBlock(upper);
    EXPECT_EQ(upper.Corners[OBlock::FaceFoot], QPoint(100, 10000));
    EXPECT_EQ(upper.Corners[OBlock::FaceTop], QPoint(350, 35000));
    EXPECT_EQ(upper.Corners[OBlock::BackFoot], QPoint(20100, 10000));
    EXPECT_EQ(upper.Corners[OBlock::BackTop], QPoint(19850, 35000));
}

TEST_F(SectionRebuildTest, StacksThatLoopEndWithAMessageAndStayPut)
{
    CTolvenhartDoc doc(services);
    OBlock& a = AddBlock(doc, "A", "B", 1);
    OBlock& b = AddBlock(doc, "B", "a", 1);
    AddBlock(doc, "C", "A", 1);
    a.Corners[0] = QPoint(1, 2);
    doc.RebuildSection();
    EXPECT_EQ(a.Corners[0], QPoint(1, 2));
    EXPECT_FALSE(doc.IsStackGrounded(a));
    EXPECT_FALSE(doc.IsStackGrounded(b));
    EXPECT_FALSE(doc.IsStackGrounded(*doc.FindBlockWall("C")));
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_TRUE(prompter.calls()[0].text.contains("A, B, C"));
}

TEST(WallStacking, OrderByFootPutsLowerFeetFirst)
{
    WallStacking::BlockList blocks;
    for (int y : {50, 30, 50, 10}) {
        blocks.push_back(std::make_unique<OBlock>());
        blocks.back()->Corners[0] = QPoint(0, y);
        blocks.back()->Name = QString::number(blocks.size());
    }
    WallStacking::OrderByFoot(blocks);
    QStringList order;
    for (const auto& block : blocks)
        order << block->Name;
    EXPECT_EQ(order.join(u' '), "4 2 3 1");
}

// Two blocks that make an acceptable AASHTO stack; each case breaks one rule.
struct StackCase
{
    const char* what;
    std::function<void(OBlock& upper, OBlock& lower)> change;
    int error;
};

TEST(WallStacking, StackingRulesReportTheFirstRuleBroken)
{
    OSoil soil;
    OSoil other;
    const auto makeBlock = [&](const char* name) {
        auto block = std::make_unique<OBlock>();
        block->Name = QString::fromLatin1(name);
        block->Width = 4.0f;
        block->Height = 3.0f;
        block->PitchP = 5000;
        for (ObjectLink<OSoil>* link :
             {&block->CoverSoil, &block->BackfillSoil, &block->CageFillSoil, &block->FoundationSoil,
              &block->EmbankmentSoil})
            *link = &soil;
        block->Rinfos.push_back(std::make_unique<ORinfo>());
        block->Rinfos[0]->Length = 4.0f;
        block->Rinfos[0]->Flap = 2.0f;
        block->Rinfos[0]->Reinforcement = 2;
        return block;
    };
    const StackCase cases[] = {
        {"accepted", [](OBlock&, OBlock&) {}, 0},
        {"lower stacked", [](OBlock&, OBlock& l) { l.PiggyBack = "X"; }, 2126},
        {"three definitions",
         [](OBlock& u, OBlock&) {
             u.Rinfos.push_back(std::make_unique<ORinfo>());
             u.Rinfos.push_back(std::make_unique<ORinfo>());
         },
         2127},
        {"length not width", [](OBlock& u, OBlock&) { u.Rinfos[0]->Length = 3.0f; }, 2132},
        {"no definition", [](OBlock& u, OBlock&) { u.Rinfos.clear(); }, 2132},
        {"facing product", [](OBlock&, OBlock& l) { l.ProductType = 2; }, 2128},
        {"backing", [](OBlock&, OBlock& l) { l.Backing = 0.1f; }, 2129},
        {"slope", [](OBlock&, OBlock& l) { l.Slope = 2.0f; }, 2130},
        {"width", [](OBlock&, OBlock& l) { l.Width = 5.0f; }, 2131},
        {"flap and reinforcement", [](OBlock& u, OBlock&) { u.Rinfos[0]->Flap = 3.0f; }, 2154},
        {"too many layers", [](OBlock& u, OBlock&) { u.PitchP = 2000; }, 2133},
        {"zero pitch", [](OBlock& u, OBlock&) { u.PitchP = 0; }, 2133},
        {"soils", [&](OBlock&, OBlock& l) { l.CoverSoil = &other; }, 2134},
        {"soil class", [](OBlock&, OBlock& l) { l.SoilClass = 3; }, 2135},
    };
    for (const StackCase& c : cases) {
        const auto upper = makeBlock("U");
        const auto lower = makeBlock("L");
        c.change(*upper, *lower);
        EXPECT_EQ(WallStacking::StackingError(*upper, lower.get()), c.error) << c.what;
    }
    EXPECT_EQ(WallStacking::StackingError(*makeBlock("U"), nullptr), 0);
}

TEST_F(SectionRebuildTest, CheckStackingShowsTheErrorOfTheRule)
{
    CTolvenhartDoc doc(services);
    OBlock& upper = AddBlock(doc, "U", "L", 1);
    OBlock& lower = AddBlock(doc, "L", "X", 1);
    EXPECT_EQ(doc.CheckStacking(upper, &lower), 0);
    EXPECT_EQ(prompter.messageIds(), std::vector<int>{2126});
}

} // namespace

// The index answers as the walk over the list, for names that differ in case,
// repeat, name the block itself, or hold letters that fold onto plain ones
// (the Kelvin sign onto k, the long s onto s).
TEST(WallStacking, SupportIndexFindsWhatTheListWalkFinds)
{
    struct Named
    {
        const char16_t* name;
        const char16_t* on;
    };
    const Named named[] = {
        {u"A", u""},       {u"a", u"A"},      {u"B1", u"a"},      {u"b1", u"B1"},
        {u"\u212A1", u""}, {u"k1", u"K1"},    {u"K1", u"\u212A1"}, {u"\u017Fx", u"SX"},
        {u"sx", u"sX"},    {u"C", u"missing"}, {u"D", u"d"},       {u"\u00C9t\u00E9", u"\u00E9T\u00C9"},
        {u"\u00E9t\u00E9", u"A"},
    };
    WallStacking::BlockList blocks;
    for (const Named& n : named) {
        blocks.push_back(std::make_unique<OBlock>());
        blocks.back()->Name = QString::fromUtf16(n.name);
        blocks.back()->PiggyBack = QString::fromUtf16(n.on);
    }
    const WallStacking::SupportIndex index(blocks);
    for (const auto& block : blocks) {
        SCOPED_TRACE(block->Name.toStdString() + " on " + block->PiggyBack.toStdString());
        EXPECT_EQ(index.FindSupport(*block), WallStacking::FindSupport(blocks, *block));
    }
    // The table finds supports, not only none: "a" stands on "A".
    EXPECT_EQ(index.FindSupport(*blocks[1]), blocks[0].get());
}

// The section rebuild of CTolvenhartDoc: boundary segments from the strata and
// the wall outlines, stacked blocks placed, and the mirroring about x = 0; and
// the copies of the section part way through it that a wall edit resumes from.

#include "document/CTolvenhartDoc.h"

#include "document/SectionCheckpoints.h"
#include "document/WallStacking.h"
#include "model/BlockOutline.h"
#include "model/FixedMath.h"
#include "model/GabionOutline.h"
#include "model/OGabionWall.h"
#include "model/OStrata.h"
#include "model/OstrelOutline.h"
#include "platform/Prompter.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <bit>

void CTolvenhartDoc::RebuildSection()
{
    m_Segments.DeleteAll();
    PlaceBlockWalls();
    if (m_bMirrored)
        MirrorObjects();
    SectionCheckpoints* checkpoints =
        m_sectionCheckpoints && m_sectionCheckpoints->m_armed ? m_sectionCheckpoints.get() : nullptr;
    // Block walls build before the gabion walls and change themselves as they
    // do (placed, layers generated): the copies leave them out.
    if (checkpoints && m_BlockWalls.empty() && m_bWallsInSection) {
        ResumeStrataAndGabionWalls(*checkpoints);
    } else {
        if (checkpoints)
            checkpoints->Forget();
        RebuildStrata();
        RebuildBlockWalls();
        RebuildGabionWalls();
    }
    RebuildOstrelWalls();
    m_Segments.RemoveVertical();
}

void CTolvenhartDoc::ResumeStrataAndGabionWalls(SectionCheckpoints& checkpoints)
{
    std::vector<SectionCheckpoints::Key> walls;
    walls.reserve(m_GabionWalls.size());
    for (const auto& wall : m_GabionWalls)
        walls.push_back(SectionCheckpoints::WallKey(*wall));
    int from = 0;
    int takeAt = -1;
    const WSegList* resume = checkpoints.Begin(
        SectionCheckpoints::StrataKey(m_Strata, BedrockSoil()), std::move(walls), from, takeAt);
    if (resume)
        m_Segments.CopyFrom(*resume);
    else
        RebuildStrata();
    const int count = int(m_GabionWalls.size());
    for (int i = from; i <= count; ++i) {
        if (i == takeAt && i > from)
            checkpoints.Take(i, m_Segments);
        if (i < count)
            BuildGabionWallOutline(*m_GabionWalls[std::size_t(i)]);
    }
}

// The segments' cuts round toward one side (an ordinate is interpolated from
// the left end, a crossing's abscissa truncated from the left), so segments built
// from turned objects are not the turned segments: a corner lying on a course's
// top by a fraction of a unit on one side lies under it on the other, and the
// ground profile may break there. A turned section is therefore always built
// from the objects in their own frame and then reflected, segment by segment.
void CTolvenhartDoc::RebuildInOwnFrame(bool objectsTurned, bool sectionTurned)
{
    m_bMirrored = 0;
    if (objectsTurned)
        MirrorObjects();
    RebuildSection();
    if (sectionTurned) {
        MirrorObjects();
        RegenerateBlockLayers();
        m_Segments.Mirror();
    }
    // Computed until it stays, so that computing it again (a run's deck, a
    // check) moves nothing: the views, the section plot and the deck then list
    // the segments in one order however often it was asked for.
    m_Segments.ComputeSettledProfile();
}

void CTolvenhartDoc::RebuildUnmirrored()
{
    const int mirrored = m_bMirrored;
    RebuildInOwnFrame(mirrored != 0, mirrored != 0);
    m_bMirrored = mirrored;
}

void CTolvenhartDoc::MirrorSection(OPointList& searchPoints)
{
    const int mirrored = m_bMirrored;
    RebuildInOwnFrame(mirrored != 0, mirrored == 0);
    m_bMirrored = mirrored ? 0 : 1;

    std::array<qint32, 4> window = {m_Params.EntryStartX, m_Params.EntryEndX, m_Params.ExitStartX,
                                    m_Params.ExitEndX};
    for (qint32& x : window)
        x = FixedNegate(x);
    std::sort(window.begin(), window.end());
    m_Params.EntryStartX = window[0];
    m_Params.EntryEndX = window[1];
    m_Params.ExitStartX = window[2];
    m_Params.ExitEndX = window[3];
    for (auto& point : searchPoints)
        point->Mirror();
}

void CTolvenhartDoc::MirrorObjects()
{
    for (auto& stratum : m_Strata)
        stratum->Mirror();
    for (auto& block : m_BlockWalls)
        block->Mirror();
    for (auto& wall : m_GabionWalls)
        wall->Mirror();
    for (auto& wall : m_OstrelWalls)
        wall->Mirror();
    for (auto& water : m_WaterLines)
        water->Mirror();
    for (auto& pressure : m_Pressures)
        pressure->Mirror();
    for (auto& force : m_Forces)
        force->Mirror();
}

void CTolvenhartDoc::RebuildStrata()
{
    for (auto& stratum : m_Strata) {
        OSoil* soil = stratum->BedRock ? BedrockSoil() : stratum->Soil.get();
        const OPointList& points = stratum->Points;
        for (size_t i = 1; i < points.size(); ++i)
            m_Segments.AddSegment(*points[i - 1], *points[i], soil, false);
    }
}

// Stacked blocks are placed on the ones they stand on, in the frame the objects
// are in, and the list is ordered by the level of the feet.
void CTolvenhartDoc::PlaceBlockWalls()
{
    QStringList looping;
    const WallStacking::SupportIndex supports(m_BlockWalls);
    for (auto& block : m_BlockWalls) {
        if (!block->PiggyBack.isEmpty() &&
            WallStacking::PlaceStackedBlock(supports, *block) == WallStacking::Placement::Cycle)
            looping << block->Name;
    }
    if (!looping.isEmpty() && m_services.prompter) {
        m_services.prompter->messageText(
            QStringLiteral("These block walls stand on one another in a loop and were left "
                           "where they are: %1")
                .arg(looping.join(QStringLiteral(", "))),
            QString(), Prompter::Icon::Warning, Prompter::Buttons::Ok);
    }
    WallStacking::OrderByFoot(m_BlockWalls);
}

void CTolvenhartDoc::RebuildBlockWalls()
{
    for (auto& block : m_BlockWalls) {
        if (m_bWallsInSection)
            BuildBlockWallOutline(*block);
        GenerateBlockLayers(*block);
    }
}

void CTolvenhartDoc::RegenerateBlockLayers()
{
    for (auto& block : m_BlockWalls)
        GenerateBlockLayers(*block);
}

void CTolvenhartDoc::RebuildGabionWalls()
{
    if (!m_bWallsInSection)
        return;
    for (auto& wall : m_GabionWalls)
        BuildGabionWallOutline(*wall);
}

void CTolvenhartDoc::RebuildOstrelWalls()
{
    if (!m_bWallsInSection)
        return;
    for (auto& wall : m_OstrelWalls)
        BuildOstrelWallOutline(*wall);
}

void CTolvenhartDoc::BuildBlockWallOutline(OBlock& wall)
{
    BlockOutline::Build(m_Segments, wall);
}

void CTolvenhartDoc::BuildGabionWallOutline(OGabionWall& wall)
{
    GabionOutline::Build(m_Segments, wall);
}

void CTolvenhartDoc::BuildOstrelWallOutline(OOstrel& wall)
{
    OstrelOutline::Build(m_Segments, wall);
}

// A wall whose layers cannot be laid (a damaged pitch, too many layers) is left
// without layers; the pre-run checks of the analysis find it so.
void CTolvenhartDoc::GenerateBlockLayers(OBlock& wall)
{
    (void)wall.GenerateGeogrids();
}

void CTolvenhartDoc::GenerateOstrelLayers(OOstrel& wall)
{
    (void)wall.GenerateLayers();
}

// --- copies of the section part way through the rebuild

namespace {

qint64 KeyWord(const void* address)
{
    return qint64(reinterpret_cast<quintptr>(address));
}

qint64 KeyWord(float value)
{
    return qint64(std::bit_cast<quint32>(value));
}

void AppendPointKeys(SectionCheckpoints::Key& key, const OPointList& points)
{
    key.push_back(qint64(points.size()));
    for (const auto& p : points) {
        key.push_back(p->X);
        key.push_back(p->Y);
        key.push_back(p->W);
        key.push_back(p->Z);
    }
}

} // namespace

SectionCheckpoints::Key SectionCheckpoints::StrataKey(
    const std::vector<std::unique_ptr<OStrata>>& strata, const OSoil* bedrock)
{
    Key key;
    key.push_back(qint64(strata.size()));
    for (const auto& stratum : strata) {
        key.push_back(stratum->BedRock);
        key.push_back(KeyWord(stratum->BedRock ? bedrock : stratum->Soil.get()));
        AppendPointKeys(key, stratum->Points);
    }
    return key;
}

SectionCheckpoints::Key SectionCheckpoints::WallKey(const OGabionWall& wall)
{
    Key key;
    key.push_back(wall.Side);
    key.push_back(KeyWord(wall.OriginX));
    key.push_back(KeyWord(wall.OriginY));
    key.push_back(KeyWord(wall.Tilt));
    for (const OSoil* soil : {wall.BackfillSoil.get(), wall.CoverSoil.get(), wall.FillSoil.get(),
                              wall.FoundationSoil.get()})
        key.push_back(KeyWord(soil));
    key.push_back(qint64(wall.Gabions.size()));
    for (const auto& course : wall.Gabions) {
        key.push_back(KeyWord(course->Width));
        key.push_back(KeyWord(course->Height));
        key.push_back(KeyWord(course->Backing));
        for (const QPoint& c : course->Corners) {
            key.push_back(c.x());
            key.push_back(c.y());
        }
    }
    AppendPointKeys(key, wall.CoverPoints);
    AppendPointKeys(key, wall.ExcavationPoints);
    return key;
}

qint64 SectionCheckpoints::SoilLinks(const WSegList& section)
{
    qint64 links = 0;
    for (const auto& s : section)
        if (s->Soil)
            ++links;
    return links;
}

const WSegList* SectionCheckpoints::Begin(Key strata, std::vector<Key> walls, int& resumeWalls,
                                          int& takeAt)
{
    const bool sameStrata = m_known && strata == m_strata;
    std::size_t common = 0;
    if (sameStrata)
        while (common < walls.size() && common < m_walls.size() && walls[common] == m_walls[common])
            ++common;
    std::erase_if(m_points, [&](const std::unique_ptr<Checkpoint>& c) {
        return !sameStrata || std::size_t(c->walls) > common ||
               SoilLinks(c->section) != c->soilLinks;
    });
    const Checkpoint* latest = nullptr;
    for (const auto& c : m_points)
        if (!latest || c->walls > latest->walls)
            latest = c.get();
    resumeWalls = latest ? latest->walls : 0;
    m_resumedWalls = latest ? latest->walls : -1;
    takeAt = sameStrata ? int(common) : -1;
    m_known = true;
    m_strata = std::move(strata);
    m_walls = std::move(walls);
    return latest ? &latest->section : nullptr;
}

void SectionCheckpoints::Take(int walls, const WSegList& section)
{
    auto c = std::make_unique<Checkpoint>();
    c->walls = walls;
    c->section.CopyFrom(section);
    c->soilLinks = SoilLinks(c->section);
    m_points.push_back(std::move(c));
    if (m_points.size() > kKept)
        m_points.erase(m_points.begin());
}

void SectionCheckpoints::Forget()
{
    m_resumedWalls = -1;
    m_known = false;
    m_strata.clear();
    m_walls.clear();
    m_points.clear();
}

#include "document/checks/PreRunChecks.h"

#include "document/CTolvenhartDoc.h"
#include "document/DocumentMessages.h"
#include "document/checks/WallFoundationChecks.h"
#include "document/deck/SearchGeometry.h"
#include "model/FixedMath.h"
#include "model/OGabion.h"
#include "model/OGabionWall.h"
#include "model/OSearch.h"
#include "model/Units.h"
#include "platform/CFormat.h"
#include "platform/LanguagePack.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using P = SearchParameters;
using Icon = Prompter::Icon;
using Buttons = Prompter::Buttons;

constexpr double kCheckDegreesPerRadian = 57.29578;
constexpr double kCheckRadiansPerDegree = 3.141592654 / 180.0;
// Metres to fixed point.
constexpr double kCheckFixedPerMetre = 10000.0;

// A message whose text, a format of the language pack, takes numbers.
template <class... Numbers>
Prompter::Answer ShowNumberMessage(Prompter* prompter, int textId, int captionId, Icon icon,
                                   Buttons buttons, Numbers... values)
{
    if (!prompter)
        return Prompter::Ok;
    const QByteArray format = LanguagePack::text(textId).toUtf8();
    return prompter->messageText(cFormatText(format.constData(), values...),
                                 LanguagePack::text(captionId), icon, buttons);
}

// A computed coordinate as fixed point, truncated toward zero; nothing when it
// is not a number or does not fit.
std::optional<qint32> ToFixed(double value)
{
    if (!std::isfinite(value) || value <= -2147483648.0 || value >= 2147483648.0)
        return std::nullopt;
    return static_cast<qint32>(std::trunc(value));
}

// How far a wall part may stand out in front of the one below it before it is refused,
// in fixed point: a millimetre.
constexpr double kPreRunMillimetre = 10.0;

// The first course of the wall (counted from 0 at the base)
// whose face foot stands out in front of the top of the face of the course below
// it by more than a millimetre; -1 for none. How far, along the base of the course
// below, in fixed point, into `out`.
int CourseStandingOut(const OGabionWall& wall, double& out)
{
    for (std::size_t j = 1; j < wall.Gabions.size(); ++j) {
        const OGabion* below = wall.Gabions[j - 1].get();
        const OGabion* course = wall.Gabions[j].get();
        if (!below || !course)
            continue;
        const QPoint foot = below->Corners[0], heel = below->Corners[1];
        const double ex = double(heel.x()) - foot.x(), ey = double(heel.y()) - foot.y();
        const double length = std::hypot(ex, ey);
        if (!(length > 0.0))
            continue;
        const QPoint top = below->Corners[3], front = course->Corners[0];
        const double ahead =
            ((double(top.x()) - front.x()) * ex + (double(top.y()) - front.y()) * ey) / length;
        if (ahead > kPreRunMillimetre) {
            out = ahead;
            return int(j);
        }
    }
    return -1;
}

// How far the face foot of a block stands out in front of the face top of the block it
// stands on, in fixed point, measured toward the face (away from the backs).
double BlockStandingOut(const OBlock& block, const OBlock& below)
{
    const QPoint foot = below.Corners[OBlock::FaceFoot], back = below.Corners[OBlock::BackFoot];
    const double toward = back.x() > foot.x() ? 1.0 : back.x() < foot.x() ? -1.0 : 0.0;
    return (double(below.Corners[OBlock::FaceTop].x()) - block.Corners[OBlock::FaceFoot].x()) *
           toward;
}

} // namespace

PreRunChecks::PreRunChecks(CTolvenhartDoc& doc, OSearch& analysis)
    : m_doc(doc), m_analysis(analysis)
{
}

int PreRunChecks::Run()
{
    m_refused = false;
    m_minX = m_doc.m_Segments.GetMinX(true);
    m_maxX = m_doc.m_Segments.GetMaxX(true);
    if (!CheckWallsStandOnTheirSupports())
        return 0;
    // While a view holds results the model cannot have been changed since its
    // run, so only the set-up of this analysis is examined.
    if (m_doc.m_nViewsWithResults == 0) {
        if (!CheckProfile() || !CheckSoils() || !CheckSurcharges() || !CheckForces())
            return 0;
    }
    if (!CheckGivenSurface() || !CheckSearchWindow() || !CheckWall())
        return 0;
    CheckDisplacementValues();
    CheckSettlementModuli();
    CheckMeshLoad();
    return m_refused ? 0 : 1;
}

int PreRunChecks::AnalysisCaption() const
{
    switch (m_analysis.Params.Kind) {
    case P::KindBlockWallSliding:
        return PreRunString::SlidingCaption;
    case P::KindBlockInternal:
    case P::KindGabionInternal:
        return PreRunString::WallStabilityCaption;
    case P::KindGlobalStability:
        return PreRunString::GlobalCaption;
    case P::KindSettlement:
        return PreRunString::SettlementCaption;
    case P::KindGivenSurfaces:
        return PreRunString::GivenSurfaceCaption;
    case P::KindGabionMesh:
        return PreRunString::MeshCaption;
    case P::KindOstrelCheck:
        return PreRunString::OstrelCaption;
    case P::KindAashtoCheck:
        return DocumentString::AashtoCaption;
    default:
        return PreRunString::WallCaption;
    }
}

// The wall is refused whatever the analysis: the refusal stands under the
// analysis's name, the overhang in the document's length unit.
bool PreRunChecks::CheckWallsStandOnTheirSupports()
{
    Prompter* prompter = m_doc.Services().prompter;
    const UnitSystem units = m_doc.m_nUnitSystem;
    const QString unit = units == kUnitsImperial ? QStringLiteral("ft") : QStringLiteral("m");
    const int caption = AnalysisCaption();
    for (const auto& wall : m_doc.m_GabionWalls) {
        double ahead = 0.0;
        const int out = wall ? CourseStandingOut(*wall, ahead) : -1;
        if (out < 0)
            continue;
        ShowNumberMessage(prompter, PreRunString::CourseStandsOut, caption, Icon::Error,
                          Buttons::Ok, QString::number(out + 1), wall->Name,
                          FixedToLength(ToFixed(ahead).value_or(0), units), unit,
                          QString::number(out));
        return false;
    }
    for (const auto& block : m_doc.m_BlockWalls) {
        const OBlock* below =
            block && !block->PiggyBack.isEmpty() ? m_doc.FindBlockWall(block->PiggyBack) : nullptr;
        if (!below || below == block.get())
            continue;
        const double ahead = BlockStandingOut(*block, *below);
        if (!(ahead > kPreRunMillimetre))
            continue;
        ShowNumberMessage(prompter, PreRunString::BlockStandsOut, caption, Icon::Error, Buttons::Ok,
                          block->Name, FixedToLength(ToFixed(ahead).value_or(0), units), unit,
                          below->Name);
        return false;
    }
    return true;
}

bool PreRunChecks::CheckProfile()
{
    const WSegList& segments = m_doc.m_Segments;
    const auto broken = [this](qint32 x1, qint32 x2) {
        const UnitSystem units = m_doc.m_nUnitSystem;
        ShowNumberMessage(m_doc.Services().prompter, PreRunString::ProfileBroken,
                          PreRunString::ProfileCaption, Icon::Error, Buttons::Ok,
                          FixedToLength(x1, units), FixedToLength(x2, units));
        return false;
    };
    const WSegment* previous = nullptr;
    for (const auto& item : segments) {
        const WSegment& s = *item;
        if (s.IsProfile) {
            if (previous && !s.StartsAt(previous->X2, previous->Y2))
                return broken(previous->X2, s.X1);
            previous = &s;
            continue;
        }
        // A boundary lying twice on the profile.
        for (const auto& other : segments) {
            if (other->IsProfile && s.SameEnds(*other))
                return broken(other->X1, other->X2);
        }
    }
    return true;
}

// A boundary without a soil below it is a body the calculation program could only
// take for empty space: a wall whose soils were never chosen, or whose soil was
// deleted, leaves its outline so.
bool PreRunChecks::CheckSoils()
{
    for (const auto& item : m_doc.m_Segments) {
        const WSegment& s = *item;
        if (s.Soil)
            continue;
        const UnitSystem units = m_doc.m_nUnitSystem;
        ShowNumberMessage(m_doc.Services().prompter, PreRunString::BoundaryWithoutSoil,
                          PreRunString::ProfileCaption, Icon::Error, Buttons::Ok,
                          FixedToLength(s.X1, units), FixedToLength(s.Y1, units),
                          FixedToLength(s.X2, units), FixedToLength(s.Y2, units));
        return false;
    }
    return true;
}

bool PreRunChecks::CheckSurcharges()
{
    Prompter* prompter = m_doc.Services().prompter;
    const auto& pressures = m_doc.m_Pressures;
    // The first strip is compared with every other one and must lie on the
    // profile; strips that only touch at one end pass. Later strips may overlap
    // each other: the calculation program adds their loads.
    for (size_t i = 0; i < std::min<size_t>(1, pressures.size()); ++i) {
        const OPressure& first = *pressures[i];
        const qint32 a = std::min(first.FromX, first.ToX);
        const qint32 b = std::max(first.FromX, first.ToX);
        for (size_t j = i + 1; j < pressures.size(); ++j) {
            const qint32 c = std::min(pressures[j]->FromX, pressures[j]->ToX);
            const qint32 d = std::max(pressures[j]->FromX, pressures[j]->ToX);
            if (a < d && c < b) {
                ShowFormattedMessage(prompter, PreRunString::SurchargesOverlap,
                                     PreRunString::LoadsCaption, Icon::Error, Buttons::Ok, {});
                return false;
            }
        }
        if (a < m_minX || b > m_maxX) {
            ShowFormattedMessage(prompter, PreRunString::SurchargeOffProfile,
                                 PreRunString::LoadsCaption, Icon::Error, Buttons::Ok,
                                 {first.Name});
            return false;
        }
    }
    return true;
}

bool PreRunChecks::CheckForces()
{
    Prompter* prompter = m_doc.Services().prompter;
    const WSegList& segments = m_doc.m_Segments;
    const auto stop = [prompter](int textId, const QString& name) {
        ShowFormattedMessage(prompter, textId, PreRunString::LoadsCaption, Icon::Error, Buttons::Ok,
                             {name});
        return false;
    };
    for (const auto& force : m_doc.m_Forces) {
        if (force->Type == OForce::kTie) {
            const double slope = static_cast<double>(force->Slope) * kCheckRadiansPerDegree;
            const double length = static_cast<double>(force->Length) * kCheckFixedPerMetre;
            const qint32 headY =
                force->GivenHead == 1 ? force->HeadY : segments.SurfaceYAt(force->X);
            const std::optional<qint32> endX = ToFixed(force->X + std::sin(slope) * length);
            const std::optional<qint32> endY = ToFixed(headY - std::cos(slope) * length);
            // An end that cannot be placed (a length that is no number) is off
            // the profile as well.
            if (!endX || !endY || *endX <= m_minX || *endX > m_maxX)
                return stop(PreRunString::TieEndOffProfile, force->Name);
            if (segments.SurfaceYAt(*endX) < *endY)
                return stop(PreRunString::TieEndAboveGround, force->Name);
        }
        if (force->X <= m_minX || force->X > m_maxX)
            return stop(PreRunString::ForceOffProfile, force->Name);
    }
    return true;
}

bool PreRunChecks::CheckGivenSurface()
{
    if (m_analysis.Params.Kind != P::KindGivenSurfaces)
        return true;
    Prompter* prompter = m_doc.Services().prompter;
    const WSegList& segments = m_doc.m_Segments;
    OPointList& points = m_analysis.SearchPoints;
    for (size_t i = 0; i < points.size(); ++i) {
        OPoint& point = *points[i];
        if (point.X < m_minX || point.X > m_maxX) {
            ShowFormattedMessage(prompter, PreRunString::GivenPointOffProfile,
                                 PreRunString::GivenSurfaceCaption, Icon::Error, Buttons::Ok, {});
            return false;
        }
        const qint32 ground = segments.SurfaceYAt(point.X);
        if (i == 0 || i + 1 == points.size()) {
            point.Y = ground;
        } else if (point.Y >= ground) {
            const UnitSystem units = m_doc.m_nUnitSystem;
            ShowNumberMessage(prompter, PreRunString::GivenPointAboveBottom,
                              PreRunString::GivenSurfaceCaption, Icon::Error, Buttons::Ok,
                              FixedToLength(point.X, units), FixedToLength(point.Y, units));
            return false;
        }
    }
    return true;
}

bool PreRunChecks::CheckSearchWindow()
{
    const P& p = m_analysis.Params;
    if (p.Kind != P::KindBlockInternal && p.Kind != P::KindGlobalStability)
        return true;
    const auto [lo, hi] = std::minmax({p.EntryStartX, p.EntryEndX, p.ExitStartX, p.ExitEndX});
    if (lo < m_minX || hi > m_maxX) {
        ShowFormattedMessage(m_doc.Services().prompter, PreRunString::WindowOffProfile,
                             PreRunString::WindowCaption, Icon::Error, Buttons::Ok, {});
        return false;
    }
    return true;
}

bool PreRunChecks::CheckWall()
{
    P& p = m_analysis.Params;
    switch (p.Kind) {
    case P::KindBlockWallCheck:
        return CheckBlockWallBack();
    case P::KindBlockWallSliding:
    case P::KindBlockInternal: {
        OBlock* block = m_doc.FindBlockWall(m_analysis.BlockWallName);
        m_analysis.BlockWall = block;
        if (!block) {
            RefuseMissingWall(p.Kind == P::KindBlockWallSliding ? PreRunString::SlidingCaption
                                                                : PreRunString::SearchStartCaption);
            return true;
        }
        const QPoint foot = block->Corners[OBlock::FaceFoot];
        p.EntryStartX = p.EntryEndX = foot.x();
        p.BaseY = foot.y();
        if (p.Kind == P::KindBlockWallSliding) {
            const QPoint back = block->Corners[OBlock::BackFoot];
            p.ExitStartX = FixedClamp((static_cast<qint64>(back.x()) + 2LL * foot.x()) / 3);
            p.ExitEndX = back.x();
        }
        return true;
    }
    case P::KindGabionWallCheck:
    case P::KindGabionInternal:
    case P::KindGabionMesh: {
        OGabionWall* wall = m_doc.FindGabionWall(m_analysis.GabionWallName);
        m_analysis.GabionWall = wall;
        if (!wall) {
            RefuseMissingWall(PreRunString::WallCaption);
            return true;
        }
        // A wall without courses has no window; its line cannot be built either.
        if (!wall->Gabions.empty()) {
            const OGabion& first = *wall->Gabions.front();
            p.EntryStartX = p.EntryEndX = first.Corners[0].x();
            p.ExitStartX = p.ExitEndX = first.Corners[1].x();
            p.BaseY =
                p.Kind == P::KindGabionWallCheck ? first.Corners[1].y() : first.Corners[0].y();
        }
        const bool built = p.Kind == P::KindGabionInternal
                               ? SearchGeometry::BuildGabionCourseLine(m_doc, m_analysis)
                               : SearchGeometry::BuildGabionBackLine(m_doc, m_analysis);
        return built || StopLineFailed();
    }
    case P::KindOstrelCheck: {
        OOstrel* wall = m_doc.FindOstrelWall(m_analysis.OstrelWallName);
        m_analysis.OstrelWall = wall;
        if (!wall) {
            RefuseMissingWall(PreRunString::OstrelCaption);
            return true;
        }
        // The workbook check works from the wall itself: a line that cannot be
        // built does not stop it.
        SearchGeometry::BuildOstrelLine(m_doc, m_analysis, *wall);
        return true;
    }
    default:
        return true;
    }
}

bool PreRunChecks::CheckBlockWallBack()
{
    P& p = m_analysis.Params;
    Prompter* prompter = m_doc.Services().prompter;
    OBlock* block = m_doc.FindBlockWall(m_analysis.BlockWallName);
    m_analysis.BlockWall = block;
    if (!block) {
        RefuseMissingWall(PreRunString::WallCaption);
        return true;
    }
    const QPoint foot = block->Corners[OBlock::FaceFoot];
    const QPoint backFoot = block->Corners[OBlock::BackFoot];
    p.EntryStartX = p.EntryEndX = foot.x();
    p.EntryY = p.ExitY = p.BaseY = foot.y();
    p.ExitStartX = p.ExitEndX = backFoot.x();
    if (!SearchGeometry::BuildBlockBackLine(m_doc, m_analysis, *block) ||
        m_analysis.SearchPoints.empty())
        return StopLineFailed();
    // The rise of the back per unit of advance, as a whole number (truncated
    // toward zero): from the foot of the back to the end of the search line.
    // A back ending straight above its foot is vertical: 90 degrees, no question.
    const OPoint& end = *m_analysis.SearchPoints.back();
    const qint64 advance = static_cast<qint64>(end.X) - backFoot.x();
    const qint64 rise = static_cast<qint64>(end.Y) - backFoot.y();
    const double angle = advance == 0 ? 90.0
                                      : std::fabs(std::atan(static_cast<double>(rise / advance))) *
                                            kCheckDegreesPerRadian;
    if (angle < MinBackAngle &&
        ShowNumberMessage(prompter, PreRunString::FlatWallBack, PreRunString::WallCaption,
                          Icon::Warning, Buttons::OkCancel, angle) == Prompter::Cancel)
        m_refused = true;
    return true;
}

void PreRunChecks::CheckDisplacementValues()
{
    if (m_analysis.Params.DisplacementMethod <= P::MethodRigid)
        return;
    Prompter* prompter = m_doc.Services().prompter;
    for (const auto& block : m_doc.m_BlockWalls) {
        for (const auto& rinfo : block->Rinfos) {
            // Not positive also catches a value that is no number.
            if (rinfo->DisplacementE > 0.0f && rinfo->J > 0.0f)
                continue;
            m_refused = true;
            if (prompter) {
                prompter->messageText(
                    FormatStringId(PreRunString::DisplacementValues,
                                   {rinfo->Producer, rinfo->Family, rinfo->Model}),
                    LanguagePack::text(PreRunString::DisplacementCaption) + block->Name,
                    Icon::Error, Buttons::Ok);
            }
        }
    }
}

// The settlement sums the strains of the soils below the original ground (the
// strata's); an elastic soil without a modulus would settle by nothing and the
// result would read as a settlement of 0. Every such soil is named at once.
void PreRunChecks::CheckSettlementModuli()
{
    if (m_analysis.Params.Kind != P::KindSettlement)
        return;
    Prompter* prompter = m_doc.Services().prompter;
    std::vector<const OSoil*> told;
    for (const auto& stratum : m_doc.m_Strata) {
        const OSoil* soil = stratum->Soil.get();
        // The bedrock does not settle; a consolidation soil settles by its ratios.
        if (stratum->BedRock || !soil || soil->Model == 3)
            continue;
        // Not positive also catches a value that is no number.
        if (soil->ElasticModulus > 0.0f ||
            std::find(told.begin(), told.end(), soil) != told.end())
            continue;
        told.push_back(soil);
        m_refused = true;
        const double shown = ToUserUnits(soil->ElasticModulus, kQtyStress, m_doc.m_nUnitSystem);
        ShowFormattedMessage(prompter, PreRunString::SoilWithoutModulus,
                             PreRunString::SettlementCaption, Icon::Error, Buttons::Ok,
                             {soil->Name, cFormatText("%g", shown)});
    }
}

// The shear check of the mesh counts the mesh by its ultimate load Pu from the
// standards database; a mesh and wire the table does not hold, or no database,
// would give Pu = 0 and a factor that looks like a result of the wall as drawn.
void PreRunChecks::CheckMeshLoad()
{
    if (m_analysis.Params.Kind != P::KindGabionMesh || !m_analysis.CheckSliding)
        return;
    const OGabionWall* wall = m_analysis.GabionWall.get();
    const qint32 index = m_analysis.Params.GabionCourse;
    if (!wall || index < 0 || std::size_t(index) >= wall->Gabions.size() ||
        !wall->Gabions[std::size_t(index)])
        return;
    const OGabion& course = *wall->Gabions[std::size_t(index)];
    const bool open = g_StandardsDb.IsOpen();
    if (open && WallFoundationChecks::UltimateMeshLoad(*wall, course, g_StandardsDb) > 0.0)
        return;
    m_refused = true;
    ShowNumberMessage(m_doc.Services().prompter,
                      open ? PreRunString::MeshWithoutLoad : PreRunString::MeshWithoutDatabase,
                      PreRunString::WallCaption, Icon::Error, Buttons::Ok, QString::number(index),
                      wall->Name, wall->Net, wall->Wire);
}

bool PreRunChecks::StopLineFailed()
{
    ShowFormattedMessage(m_doc.Services().prompter, PreRunString::WallLineFailed,
                         PreRunString::WallCaption, Icon::Error, Buttons::Ok, {});
    return false;
}

void PreRunChecks::RefuseMissingWall(int captionId)
{
    ShowFormattedMessage(m_doc.Services().prompter, PreRunString::WallMissing, captionId,
                         Icon::Warning, Buttons::Ok, {});
    m_refused = true;
}

int CheckBeforeRun(CTolvenhartDoc& doc, OSearch& analysis)
{
    return PreRunChecks(doc, analysis).Run();
}

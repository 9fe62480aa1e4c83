#include "document/run/AnalysisExecution.h"

#include "document/CTolvenhartDoc.h"
#include "document/DocumentMessages.h"
#include "document/checks/PreRunChecks.h"
#include "document/run/RunMessages.h"
#include "document/run/SolverResultReader.h"
#include "document/run/SolverRunInfo.h"
#include "document/checks/WallFoundationChecks.h"
#include "model/OSearch.h"
#include "platform/CFormat.h"
#include "platform/LanguagePack.h"

#include <algorithm>
#include <cmath>

namespace {

using P = SearchParameters;

constexpr double kDegreesPerRadian = 45.0 / 0.78539816339744830962; // 45 / atan(1)
// 0.1 m of search range at the crest end of the window (fixed point).
constexpr qint64 kMinCrestRange = 1000;

// Restores the document's seismic coefficients when the search ends, whichever way.
class SeismicRestore
{
public:
    explicit SeismicRestore(CTolvenhartDoc& doc)
        : m_doc(doc), m_kh(doc.m_fSeismicKh), m_kv(doc.m_fSeismicKv)
    {
    }
    ~SeismicRestore()
    {
        m_doc.m_fSeismicKh = m_kh;
        m_doc.m_fSeismicKv = m_kv;
    }
    SeismicRestore(const SeismicRestore&) = delete;
    SeismicRestore& operator=(const SeismicRestore&) = delete;

    float Kh() const { return m_kh; }
    float Kv() const { return m_kv; }

private:
    CTolvenhartDoc& m_doc;
    float m_kh;
    float m_kv;
};

void ShowFixedText(Prompter* prompter, const char* text, Prompter::Icon icon)
{
    if (prompter)
        prompter->messageText(QString::fromLatin1(text), QString(), icon, Prompter::Buttons::Ok);
}

// Kinds computed by the calculation program whose critical acceleration can be searched.
bool SearchesAcceleration(qint32 kind)
{
    return kind >= P::KindBlockWallCheck && kind <= P::KindGabionMesh && kind != P::KindSettlement;
}

} // namespace

AnalysisExecution::AnalysisExecution(CTolvenhartDoc& doc, OSearch& analysis, int includeWater)
    : m_doc(doc), m_analysis(analysis), m_includeWater(includeWater)
{
}

bool AnalysisExecution::Execute()
{
    const qint32 kind = m_analysis.Params.Kind;
    if (kind < P::KindBlockWallCheck || kind > P::KindGabionMesh)
        return false;
    if (CheckBeforeRun(m_doc, m_analysis) != 1)
        return false;
    ForgetResults();
    if (kind >= P::KindGabionWallCheck)
        PrepareGabionWall();
    if (!DecideMirror())
        return false;
    if (m_doc.m_bCriticalAcceleration == 1 && SearchesAcceleration(kind))
        return FindCriticalAcceleration();

    if (!RunAndRead(QString()))
        return false;
    Complete(true);
    return true;
}

void AnalysisExecution::PrepareGabionWall()
{
    OGabionWall* wall = m_doc.FindGabionWall(m_analysis.GabionWallName);
    m_analysis.GabionWall = wall;
    if (!wall)
        return; // the pre-run checks refuse such an analysis
    double angle = wall->BackfillSoil ? wall->BackfillSoil->Friction : 0.0;
    if (wall->BackFrictionOn)
        angle = std::atan(std::tan(angle / kDegreesPerRadian) *
                          (1.0 - static_cast<double>(wall->BackFrictionReduction))) *
                kDegreesPerRadian;
    P& p = m_analysis.Params;
    p.WallFrictionAngle = static_cast<float>(angle);
    if (p.BackInclination < -1.0f) {
        m_analysis.WallAngle1 = p.WallFrictionAngle;
        m_analysis.WallAngle2 = -50.0f;
    } else if (p.BackInclination > 1.0f) {
        m_analysis.WallAngle1 = 90.0f;
        m_analysis.WallAngle2 = p.WallFrictionAngle;
    } else {
        m_analysis.WallAngle1 = 0.0f;
        m_analysis.WallAngle2 = 0.0f;
    }
}

bool AnalysisExecution::DecideMirror()
{
    P& p = m_analysis.Params;
    if (p.Kind == P::KindSettlement) {
        p.Mirrored = 0;
        return true;
    }
    qint32 x[4] = {p.EntryStartX, p.EntryEndX, p.ExitStartX, p.ExitEndX};
    std::sort(std::begin(x), std::end(x));
    const bool risesToTheRight =
        m_doc.m_Segments.SurfaceYAt(x[0]) < m_doc.m_Segments.SurfaceYAt(x[3]);
    // The range at the end of the window where the ground is high.
    const qint64 crestRange = risesToTheRight ? qint64(x[3]) - x[2] : qint64(x[1]) - x[0];
    if ((p.Kind == P::KindBlockInternal || p.Kind == P::KindGlobalStability) &&
        crestRange < kMinCrestRange) {
        ShowFormattedMessage(m_doc.Services().prompter, ExecuteString::WindowTooNarrow,
                             PreRunString::WindowCaption, Prompter::Icon::Error,
                             Prompter::Buttons::Ok, {});
        return false;
    }
    p.Mirrored = risesToTheRight ? 0 : 1;
    return true;
}

bool AnalysisExecution::FindCriticalAcceleration()
{
    SeismicRestore saved(m_doc);
    const float ratio = saved.Kh() != 0.0f ? saved.Kv() / saved.Kh() : 0.0f;
    Prompter* prompter = m_doc.Services().prompter;
    auto runAt = [&](float kh, const char* format) {
        m_doc.m_fSeismicKh = kh;
        m_doc.m_fSeismicKv = kh * ratio;
        ForgetResults();
        return RunAndRead(format ? cFormatText(format, kh) : QString());
    };

    if (!runAt(0.0f, nullptr))
        return false;
    if (m_analysis.GoverningFs < 1.0f) {
        ShowFixedText(prompter, "Error! no stability found", Prompter::Icon::None);
        return false;
    }

    float lo = 0.0f;
    float hi = StartCoefficient;
    bool bracketed = false;
    for (int i = 0; i < MaxDoublings; ++i) {
        if (!runAt(hi, " - ac_max=%f"))
            return false;
        if (m_analysis.GoverningFs <= 1.0f) {
            bracketed = true;
            break;
        }
        lo = hi;
        hi = 2.0f * hi;
    }
    if (!bracketed) {
        ShowFixedText(prompter, "Failed founding maximum acceleration!", Prompter::Icon::None);
        return false;
    }

    for (int i = 0; i < MaxBisections; ++i) {
        const float mid = (hi + lo) / 2.0f;
        if (!runAt(mid, " - ac=%f"))
            return false;
        const float fs = m_analysis.GoverningFs;
        if (fs > AcceptLow && fs < AcceptHigh) {
            lo = mid;
            break;
        }
        (fs < 1.0f ? hi : lo) = mid;
        if ((hi - lo) / (hi + lo) < RelativeBracket)
            break;
    }

    m_analysis.CriticalAcceleration = lo;
    if (!runAt(lo, nullptr))
        return false;
    Complete(false);
    return true;
}

bool AnalysisExecution::RunAndRead(const QString& titleSuffix)
{
    SolverRunInfo& run = m_doc.RunCalculation(m_analysis, m_includeWater, titleSuffix);
    m_analysis.OriginX = run.OriginX;
    m_analysis.OriginY = run.OriginY;
    if (run.Success != 1)
        return false;
    const Result<void> read = SolverResultReader::ReadResults(m_analysis, run.OutputCapture);
    if (!read.ok()) {
        Report(read.error());
        m_analysis.ResetResults();
        run.OutputCapture.clear();
        return false;
    }
    return true;
}

void AnalysisExecution::Complete(bool wallChecks)
{
    SolverRunInfo& run = *m_doc.m_RunInfo;
    std::vector<std::unique_ptr<ORinfoStrength>> entries;
    for (const auto& block : m_doc.m_BlockWalls)
        for (const auto& layer : block->Geogrids)
            entries.push_back(std::make_unique<ORinfoStrength>(*layer, *block));
    for (const auto& wall : m_doc.m_OstrelWalls)
        for (const auto& layer : wall->Layers)
            entries.push_back(std::make_unique<ORinfoStrength>(*layer, *wall));
    const Result<void> loads =
        SolverResultReader::ReadRinfoResults(m_analysis, run.OutputCapture, std::move(entries));
    if (!loads.ok())
        Report(loads.error()); // the surfaces stand; the loads read before the fault stay
    run.OutputCapture.clear();

    if (wallChecks) {
        const qint32 kind = m_analysis.Params.Kind;
        if ((kind == P::KindBlockWallCheck || kind == P::KindGabionWallCheck) &&
            m_analysis.BearingMethod != 0)
            WallFoundationChecks::CheckBearingCapacity(m_doc, m_analysis,
                                                       m_doc.Services().prompter);
        if (kind == P::KindGabionMesh)
            WallFoundationChecks::CheckGabionMesh(m_doc, m_analysis);
    }
    SolverResultReader::SortCurves(m_analysis);
    m_analysis.HasResults = 1;
    m_doc.SetModifiedFlag();
    ++m_doc.m_nViewsWithResults;
}

void AnalysisExecution::ForgetResults()
{
    if (m_analysis.HasResults == 1)
        m_doc.m_nViewsWithResults = std::max(0, m_doc.m_nViewsWithResults - 1);
    m_analysis.ResetResults();
}

void AnalysisExecution::Report(const Error& error)
{
    if (Prompter* prompter = m_doc.Services().prompter)
        RunMessages(*prompter, &LanguagePack::text).UnreadableResults(error);
}

#pragma once

#include "platform/Archive.h"
#include "model/OCurva.h"
#include "model/OPoint.h"
#include "model/ORinfoStrength.h"
#include "model/ObjectLink.h"
#include "model/SearchParameters.h"
#include "model/ReportClasses.h"
#include "platform/Result.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class OAashto;
class OBlock;
class OGabionWall;
class OOstrel;
class WDC;
struct ReportPicture;

using OCurvaList = std::vector<std::unique_ptr<OCurva>>;
using ORinfoStrengthList = std::vector<std::unique_ptr<ORinfoStrength>>;

// The analysis of one view: the set-up block, the walls it refers to, the
// partial-factor classes and load combination, the results read back from the
// calculation program or the workbooks, the safety-factor colour classes that
// colour the surfaces, and for the AASHTO kind its own OAashto.
//
// Units: OriginX/OriginY fixed point (int32, 1e-4 m); forces kN/m, moments
// kN·m/m, stresses kPa, lengths m, angles degrees; safety factors dimensionless.
// The three wall references are never archived: they are looked up by name
// whenever the analysis is prepared and clear themselves when their wall dies.
class OSearch : public ArchiveObject
{
public:
    // Version of a new analysis, and of one whose results were read.
    static constexpr qint32 VersionNew = 24;
    static constexpr qint32 VersionWithResults = 25;
    // Number of safety-factor colour classes of a new analysis, and the most a
    // record or a caller may give.
    static constexpr int DefaultFsClassCount = 9;
    static constexpr int MaxFsClassCount = 9;
    // Upper limit of the last colour class, which has no bound.
    static constexpr double LastFsClassLimit = 1e9;

    // Defaults of every member, nine default colour classes, no AASHTO data.
    OSearch();
    ~OSearch() override;
    OSearch(const OSearch&) = delete;
    OSearch& operator=(const OSearch&) = delete;

    // The version the record was read with, 24 for a new analysis, 25 once
    // results have been read. Records are always written in the current layout.
    qint32 Version = VersionNew;
    QString CombinationName;
    SearchParameters Params;
    // Solver coordinate origin of the last run; result points are shifted back by it.
    qint32 OriginX = 0;
    qint32 OriginY = 0;
    OCurvaList Curves;
    ORinfoStrengthList RinfoStrengths;
    // First search polyline: given surfaces (kind 6), settlement points (kind 5),
    // wall search points (kinds 1, 7-9).
    OPointList SearchPoints;
    // Second search polyline (wall outline); not archived.
    OPointList WallPoints;

    float MinFs = 1e20f;
    // Value paired with the minimum safety factor on its surface, and a second one.
    float MinFsValue = 0.0f;
    float MinFsValue2 = 0.0f;
    qint32 MinFsCurveId = 0;
    // Critical surfaces of the three wall checks; -1 none.
    qint32 SlidingCurveId = -1;
    qint32 OverturningCurveId = -1;
    qint32 BearingCurveId = -1;
    // Reinforcement-load block of the result text of the minimum surface; not archived.
    qint32 MinFsRinfoBlock = 0;
    float MaxFs = 0.0f;
    // Only surfaces with a safety factor of at most DrawFsFactor x MinFs are drawn.
    float DrawFsFactor = 1.2f;
    qint32 HasResults = 0;

    float VerticalForce = 0.0f;
    float ResistingForce = 0.0f;
    float DrivingForce = 0.0f;
    float WallResult2 = 0.0f;
    float ResistingMoment = 0.0f;
    float OverturningMoment = 0.0f;
    float BasePressure = 0.0f;
    float BearingFs = 0.0f;
    float SlidingFs = 0.0f;
    // 0 given pressure (or equilibrium), 1 Brinch Hansen, 2 Vesic, 3 Meyerhof.
    qint32 BearingMethod = 0;
    float BearingCapacity = 0.0f;
    float OverturningFs = 0.0f;
    float EquivalentWidth = 0.0f;
    float Eccentricity = 0.0f;
    // ResistingMoment / ResistingForce, 0 when that force is 0.
    float LeverArm = 0.0f;
    float ShearStress = 0.0f;
    float AllowedShearStress = 0.0f;
    float Settlement = 0.0f;
    // Depth below the ground down to which the settlement is counted, in metres, as the
    // calculation program gives it; 0 unknown. Not archived: known after a run only.
    float SettlementDepth = 0.0f;

    QString BlockWallName;
    ObjectLink<OBlock> BlockWall;
    // Surfaces drawn in their class colours; otherwise black with the minimum marked.
    qint32 ColourByClass = 0;
    ObjectLink<OGabionWall> GabionWall;
    QString GabionWallName;
    qint32 CheckSliding = 1;
    qint32 CheckBearing = 1;
    qint32 CheckOverturning = 1;
    // Fourth wall-check option of the deck; not archived.
    qint32 CheckFourth = 1;
    float CriticalAcceleration = 0.0f;
    // Safety factor that governs the analysis; not archived.
    float GoverningFs = 0.0f;
    // Not archived.
    float WallExtraResult = 0.0f;
    float WallAngle1 = 0.0f;
    float WallAngle2 = 0.0f;
    QString OstrelWallName;
    ObjectLink<OOstrel> OstrelWall;
    QString AashtoWallName;
    // The block wall of the AASHTO check (of two stacked walls the upper one),
    // set when the check runs; not archived.
    ObjectLink<OBlock> AashtoWall;
    // AASHTO inputs and results; present for kind 11 only.
    std::unique_ptr<OAashto> Aashto;

    // Partial-factor class ids of the design standard; the four extra ids are
    // only kept and archived.
    qint32 ExtraClass1 = 0;
    qint32 BaseAdhesionClass = 0;
    qint32 BaseFrictionClass = 0;
    qint32 BearingFsClass = 0;
    qint32 SlidingFsClass = 0;
    qint32 OverturningFsClass = 0;
    qint32 StabilityFsClass = 0;
    qint32 ExtraClass2 = 0;
    qint32 ExtraClass3 = 0;
    qint32 CombinationId = 0;
    qint32 ShearFsClass = 0;
    qint32 PressureFsClass = 0;
    qint32 ExtraClass4 = 0;

    // Partial factors of the chosen combination by class id, filled before a
    // run; not archived.
    std::map<qint32, float> FactorMap;

    // Back to the defaults of the set-up block and of every result and
    // reference member, with nine default colour classes and no AASHTO data.
    // Keeps the version, the combination name, the origin, the result lists, the
    // wall outline and the factor map.
    void Reset();
    // Clears the results: the minimum and maximum, the curve ids, the wall
    // forces, moments, base pressure, the three safety factors and the
    // settlement; deletes every surface and reinforcement check. Other wall
    // values keep theirs.
    void ResetResults();
    // Nine classes: limits 0.8 up to 1.5 (each the sum of the one before and
    // 0.1, from 0.7), then 1e9; labels "<0.8" ... "<1.5", ">1.5"; default colours.
    void ResetFsClasses();

    // Replaces the colour classes (RGB with red in the low byte; the upper limit
    // of each class, the last one standing for "no bound") and rebuilds their
    // labels. Limits are kept as given, also when they do not increase. Fails
    // with OutOfRange, changing nothing, when the counts differ or the count is
    // not 1 to 9.
    Result<void> SetFsClasses(const std::vector<qint32>& colours,
                              const std::vector<double>& limits);

    int FsClassCount() const { return static_cast<int>(m_FsClassColours.size()); }
    const std::vector<qint32>& FsClassColours() const { return m_FsClassColours; }
    const std::vector<double>& FsClassLimits() const { return m_FsClassLimits; }
    // "<%.1f" of each limit but the last, then ">%.1f" of the one before the last.
    const QStringList& FsClassLabels() const { return m_FsClassLabels; }
    // 0-based class of a safety factor: the first class but the last whose limit
    // is greater than it, else the last class. A NaN falls in the last class.
    int FsClassOf(double fs) const;

    // Counts the times the surfaces were let go (ResetResults, a record read):
    // a drawing kept of them is stale once it moved.
    quint64 ResultsRevision() const { return m_resultsRevision; }

    // The AASHTO data, created with its defaults when there is none yet.
    OAashto& EnsureAashto();

    // Draws the results or the search polyline, and the settlement abscissa (view/).
    // `surfaces`, when given, draws the thin slip surfaces in place of
    // DrawSurfaces (the project view keeps them as a picture); the marked
    // surface and the abscissa are drawn over them as always.
    void Draw(WDC& dc, const std::function<void(WDC&)>& surfaces = {}) const;
    // The slip surfaces drawn thin in their colours, each within the band of
    // drawn factors (view/).
    void DrawSurfaces(WDC& dc) const;

    const char* className() const override { return "OSearch"; }
    // Writes the record of the current version (24, or 25 once results were
    // read), whatever version was read. Reads versions 0 to 25; a newer record or
    // a colour-class count outside 1 to 9 throws ArchiveError. After reading, a
    // kind-7 analysis gets GabionCourse 0, a kind-11 analysis always has its
    // AASHTO data and other kinds have none.
    // The sections of the results part of a report, by their place in the index
    // array that the report body hands over.
    enum ReportSection
    {
        RepVerifyACC,
        RepWaterDisable,
        RepGlobalStability,
        RepInternalStability,
        RepSlidingStability,
        RepWallInternal,
        RepWallStrength,
        RepSurfaceStability,
        RepWallStability,
        RepSettlementAnalisys,
        RepStabilityResult,
        RepSlidingResult,
        RepWallHResult,
        RepWallMResult,
        RepWallVResult,
        RepWallTauResult,
        RepWallSigResult,
        RepIncrementDisplacementResult,
        RepFixedDisplacementResult,
        RepRigidMethodResult,
        RepNormMultiplier,
        RepSectionCount
    };
    // What the report body gives the results part of one view.
    struct ReportInputs
    {
        const ClassDescriptions* combinations = nullptr; // load combination id to description
        const ClassDescriptions* classes = nullptr;      // factor class id to description
        const std::vector<qint32>* classIds = nullptr;   // the standard's classes in order
        std::array<int, RepSectionCount> sections{};     // cut indexes, -1 not found
        const std::vector<std::unique_ptr<OBlock>>* blocks = nullptr;
        const std::vector<std::unique_ptr<OGabionWall>>* gabionWalls = nullptr;
        QString title;                        // the view's name
        int waterFlag = 0;                    // 0: the view leaves water out
        const ReportPicture* picture = nullptr; // the view's drawing, or none
        int criticalAcceleration = 0;         // the project's option
    };
    // Writes the results part of the view (reports/).
    void WriteReport(OStack& engine, const ReportInputs& in) const;
    // True when some surface shows a safety factor below 500 (the others are
    // "not computed").
    bool HasComputedFs() const;
    // True when the sliding check of a wall kind found nothing driving the wall
    // or course along its base: the calculation program then writes the sliding
    // factor as 999 with a driving force of 0 or less (a course that would slide
    // backward); the mesh shear check of kind 9 takes the force's size, so only 0
    // drives nothing there. The factor is then no result to be shown as a number.
    // A factor under 100 is always a result.
    bool SlidingUndriven() const;
    // True when the base of a wall or course check carries nothing: the vertical
    // force the calculation program answered for it is 0 or less (water lifting a
    // wall lighter than water, a thrust pulling the wall up). The overturning
    // factor, the pressure on the base and the bearing factor are then no results
    // to be shown as numbers (the program writes the pressure of a resultant off
    // the base as 1e9). False without results.
    bool BaseUnloaded() const;
    // Where the resultant of a wall or course check meets the line of its base
    // when it leaves the base (a base that carries something): in front of the
    // toe (the wall tips forward: the overturning moment exceeds the stabilising
    // one) or behind the heel (the wall tips backward). The program gives such a
    // base no effective width (wall checks, and the mesh check from the moments),
    // or an eccentricity of at least half the base (course checks: the base from
    // the toe to the heel of the set-up). The pressure on the base, the bearing
    // factor and the effective width (a course check's overturning factor) are
    // then no results to be shown as numbers. OnBase without results.
    enum class Resultant
    {
        OnBase,
        BeforeToe,
        BehindHeel
    };
    Resultant ResultantOffBase() const;
    // The name of the analysed block wall when the list holds it; empty otherwise.
    QString GetBlockName(const std::vector<std::unique_ptr<OBlock>>& blocks) const;

    void serialize(Archive& ar) override;

private:
    void ResetSetUp();
    void ResetWallResults();
    void RebuildFsClassLabels();
    quint16 StoreVersion() const;
    void SerializeSetUp(Archive& ar, quint16 version);
    void SerializeWallResults(Archive& ar, quint16 version);
    void SerializeClassIds(Archive& ar, quint16 version);
    void SerializeWallValues(Archive& ar, quint16 version);
    void SerializeAashto(Archive& ar, quint16 version);
    void SerializeFsClasses(Archive& ar, quint16 version);
    void AfterLoading();

    std::vector<qint32> m_FsClassColours;
    std::vector<double> m_FsClassLimits;
    QStringList m_FsClassLabels;
    quint64 m_resultsRevision = 0;
};

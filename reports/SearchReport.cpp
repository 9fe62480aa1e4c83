// The results part of a report: one analysis of one view, from the sections the
// report body cut out of the template.

#include "document/DocumentMessages.h"
#include "model/OBlock.h"
#include "model/OCurva.h"
#include "model/OGabion.h"
#include "model/OGabionWall.h"
#include "model/OSearch.h"
#include "platform/CFormat.h"
#include "platform/LanguagePack.h"
#include "reports/OStack.h"
#include "reports/ReportPicture.h"
#include "reports/ReportSections.h"
#include "standards/ProductCatalogue.h"
#include "standards/Settings.h"
#include "standards/WordFiles.h"
#include "standards/tables/TMetallicStandard.h"
#include "standards/tables/TPolymericStandard.h"

#include <set>

using namespace ReportSections;
using SP = SearchParameters;

namespace {

// A surface's safety factor of 500 or more stands for "not computed".
constexpr float kNotComputedFs = 500.0f;
constexpr char kFs[] = "%8.3f";
// "%s": the id of a partial-factor class the standards database does not list.
constexpr int kUnknownClassText = 2191;

class SearchReportWriter
{
public:
    SearchReportWriter(const OSearch& search, OStack& engine, const OSearch::ReportInputs& in)
        : s(search), e(engine), in(in), computed(search.HasComputedFs())
    {
    }

    void Write();

private:
    int index(OSearch::ReportSection section) const { return in.sections[size_t(section)]; }
    bool paste(OSearch::ReportSection section)
    {
        return index(section) >= 0 && e.PasteSection(index(section));
    }
    void fs(const char* tag, float value, const char* format = kFs);
    // The sliding factor, or the words where nothing drives the sliding.
    void slidingFs(const char* tag);
    // A factor or pressure of the base, or the words where the base carries nothing.
    void baseValue(const char* tag, float value, bool pressure = false);
    // The words in place of a value of the base where the resultant leaves it; false,
    // leaving the tag, where it meets the base. `unitTag` names the unit that follows
    // the value, which goes with it: no unit stands after words; a second value
    // `pairTag` after the first gives way to the words too.
    bool offBase(const char* tag, const char* unitTag = nullptr, const char* pairTag = nullptr);
    // `text` in place of the value of `tag` and of the unit word of `unitTag`
    // after it; a second value `pairTag`, a tab after the first, goes with them.
    void words(const char* tag, const char* unitTag, const QString& text,
               const char* pairTag = nullptr);
    void classSection(const char* section, const char* tag, qint32 id);

    // The width of the checked wall's base, m (a block's, a gabion wall's lowest course's);
    // 0 where the wall is not found.
    double baseWidth() const;
    void verifyNorm();
    void verifyAcc();
    void wallGroups(bool h, bool m, bool v);
    void wallV();
    void wallTauSig();
    void sliding();
    void settlement();
    void surfaceResults();
    void displacementResults();
    void normMultipliers();

    const OSearch& s;
    OStack& e;
    const OSearch::ReportInputs& in;
    const bool computed;
};

void SearchReportWriter::fs(const char* tag, float value, const char* format)
{
    if (computed)
        e.ReplaceTagFloat(S(tag), value, -1, format);
    else
        e.ReplaceTagText(S(tag), g_NotComputedText);
}

void SearchReportWriter::slidingFs(const char* tag)
{
    if (computed && s.SlidingUndriven())
        e.ReplaceTagText(S(tag), LanguagePack::text(DocumentString::NoDrivingForce));
    else
        fs(tag, s.SlidingFs);
}

void SearchReportWriter::baseValue(const char* tag, float value, bool pressure)
{
    if (computed && s.BaseUnloaded())
        words(tag, pressure ? "#P#" : nullptr, LanguagePack::text(DocumentString::BaseUnloaded));
    else if (pressure)
        e.ReplaceTagFloat(S(tag), value, kQtyStress, kValue);
    else
        fs(tag, value);
}

bool SearchReportWriter::offBase(const char* tag, const char* unitTag, const char* pairTag)
{
    const int text = computed ? ResultantOffBaseText(s) : 0;
    if (text == 0)
        return false;
    words(tag, unitTag, LanguagePack::text(text), pairTag);
    return true;
}

void SearchReportWriter::words(const char* tag, const char* unitTag, const QString& text,
                               const char* pairTag)
{
    const QString unit = unitTag ? UnitWord(unitTag, e.unitSystem()) : QString();
    const QString value = pairTag ? S(tag) + u'\t' + S(pairTag) : S(tag);
    if (!unit.isEmpty() && e.ReplaceFound(value + u' ' + unit, text))
        return;
    e.ReplaceTagText(S(tag), text);
    if (pairTag)
        e.ReplaceTagText(S(pairTag), QString());
}

void SearchReportWriter::classSection(const char* section, const char* tag, qint32 id)
{
    static const ClassDescriptions kNone;
    WriteClassSection(e, S(section), S(tag), id, in.classes ? *in.classes : kNone);
}

void SearchReportWriter::Write()
{
    if (e.CanInsertPicture() && in.picture && e.InsertPicture(in.picture))
        e.NewLines(1);
    const qint32 kind = s.Params.Kind;
    static const std::map<qint32, std::pair<OSearch::ReportSection, const char*>> kMain = {
        {SP::KindBlockWallCheck, {OSearch::RepWallStability, "WallStability"}},
        {SP::KindBlockWallSliding, {OSearch::RepSlidingStability, "SlidingStability"}},
        {SP::KindBlockInternal, {OSearch::RepInternalStability, "InternalStability"}},
        {SP::KindGlobalStability, {OSearch::RepGlobalStability, "GlobalStability"}},
        {SP::KindSettlement, {OSearch::RepSettlementAnalisys, "SettlementAnalisys"}},
        {SP::KindGivenSurfaces, {OSearch::RepSurfaceStability, "SurfaceStability"}},
        {SP::KindGabionWallCheck, {OSearch::RepWallStability, "WallStability"}},
        {SP::KindGabionInternal, {OSearch::RepWallInternal, "WallInternal"}},
        {SP::KindGabionMesh, {OSearch::RepWallStrength, "WallStrength"}},
    };
    const auto main = kMain.find(kind);
    if (main != kMain.end()) {
        const QString end = S(main->second.second) + S("End");
        // The main section comes first, then its heading and the water note.
        if (paste(main->second.first)) {
            verifyNorm();
            if (kind != SP::KindSettlement && in.waterFlag == 0 && paste(OSearch::RepWaterDisable))
                e.RemoveTag(S("WaterDisableEnd"));
            switch (kind) {
            case SP::KindBlockWallCheck:
                e.ReplaceTagText(S("#Block#"), in.blocks ? s.GetBlockName(*in.blocks) : QString());
                e.ReplaceTagFloat(S("#Qb#"),
                                  s.BearingCapacity != 0.0f ? s.BearingCapacity
                                                            : s.Params.GivenBearingPressure,
                                  kQtyStress, kValue);
                e.RemoveTag(end);
                wallGroups(s.CheckSliding, s.CheckOverturning, s.CheckBearing);
                break;
            case SP::KindBlockWallSliding:
                sliding();
                break;
            case SP::KindBlockInternal:
            case SP::KindGlobalStability:
            case SP::KindGivenSurfaces:
                surfaceResults();
                e.RemoveTag(end);
                break;
            case SP::KindSettlement:
                settlement();
                break;
            case SP::KindGabionWallCheck:
                e.ReplaceTagText(S("#Block#"), s.GabionWallName);
                e.RemoveTag(end);
                wallGroups(s.CheckSliding, s.CheckOverturning, s.CheckBearing);
                break;
            case SP::KindGabionInternal:
                e.ReplaceTagText(S("#Block#"), s.GabionWallName);
                e.RemoveTag(end);
                wallGroups(s.CheckSliding, s.CheckOverturning, false);
                break;
            case SP::KindGabionMesh:
                e.ReplaceTagText(S("#Block#"), s.GabionWallName);
                e.RemoveTag(end);
                wallTauSig();
                break;
            default:
                break;
            }
        }
    }
    switch (kind) {
    case SP::KindBlockWallCheck:
    case SP::KindBlockWallSliding:
    case SP::KindGabionWallCheck:
    case SP::KindGabionInternal:
        verifyAcc();
        break;
    case SP::KindSettlement:
    case SP::KindGabionMesh:
        break;
    default:
        verifyAcc();
        displacementResults();
        break;
    }
    if (s.CombinationId != 0)
        normMultipliers();
}

void SearchReportWriter::verifyNorm()
{
    e.ReplaceTagText(S("#Title#"), in.title);
    const int norm = e.CutSection(S("VerifyNorm"));
    if (norm < 0)
        return;
    if (s.CombinationId != 0 && in.combinations) {
        const auto found = in.combinations->find(s.CombinationId);
        if (found != in.combinations->end())
            PasteFilled(e, norm, S("VerifyNorm"),
                        [&] { e.ReplaceTagText(S("#LoadCombination#"), found->second); });
    }
    e.PopSection();
}

void SearchReportWriter::verifyAcc()
{
    if (!s.HasResults || !in.criticalAcceleration || !paste(OSearch::RepVerifyACC))
        return;
    e.ReplaceTagFloat(S("#ACC#"), s.CriticalAcceleration, -1, kFs);
    e.RemoveTag(S("VerifyACCEnd"));
}

void SearchReportWriter::wallGroups(bool h, bool m, bool v)
{
    if (h && paste(OSearch::RepWallHResult)) {
        e.ReplaceTagFloat(S("#ForceS#"), s.ResistingForce, kQtyLineLoad, kValue);
        e.ReplaceTagFloat(S("#ForceI#"), s.DrivingForce, kQtyLineLoad, kValue);
        classSection("Wall1Norm", "#HforceNorm#", s.SlidingFsClass);
        slidingFs("#FS1#");
        e.RemoveTag(S("WallHResultEnd"));
    }
    if (m && paste(OSearch::RepWallMResult)) {
        e.ReplaceTagFloat(S("#MomentS#"), s.ResistingMoment, kQtyForce, kValue);
        e.ReplaceTagFloat(S("#MomentI#"), s.OverturningMoment, kQtyForce, kValue);
        classSection("Wall2Norm", "#MomentNorm#", s.OverturningFsClass);
        // A course check has no bearing part: its overturning factor tells the side.
        if (s.Params.Kind != SP::KindGabionInternal || !offBase("#FS2#"))
            baseValue("#FS2#", s.OverturningFs);
        e.RemoveTag(S("WallMResultEnd"));
    }
    if (v && paste(OSearch::RepWallVResult))
        wallV();
}

double SearchReportWriter::baseWidth() const
{
    if (s.Params.Kind == SP::KindBlockWallCheck && in.blocks) {
        for (const auto& block : *in.blocks)
            if (block->Name.compare(s.BlockWallName, Qt::CaseInsensitive) == 0)
                return block->Width;
    } else if (s.Params.Kind == SP::KindGabionWallCheck && in.gabionWalls) {
        for (const auto& wall : *in.gabionWalls)
            if (wall->Name.compare(s.GabionWallName, Qt::CaseInsensitive) == 0 &&
                !wall->Gabions.empty())
                return wall->Gabions.front()->Width;
    }
    return 0.0;
}

void SearchReportWriter::wallV()
{
    struct Bearing
    {
        const char* section;
        bool shown;
    };
    const qint32 method = s.BearingMethod;
    const float given = s.Params.GivenBearingPressure;
    const Bearing bearings[] = {{"WallInput", method == 0 && given > 0.0f},
                                {"WallEquilibrium", method == 0 && given == 0.0f},
                                {"WallBrinch", method == 1},
                                {"WallVesic", method == 2},
                                {"WallMeyerof", method == 3}};
    for (const Bearing& b : bearings) {
        const int index = e.CutSection(S(b.section));
        if (b.shown)
            PasteFilled(e, index, S(b.section), [] {});
        if (index >= 0)
            e.PopSection();
    }
    e.ReplaceTagFloat(S("#Qb#"), s.BearingCapacity != 0.0f ? s.BearingCapacity : given, kQtyStress,
                      kValue);
    if (!offBase("#Pressure#", "#P#"))
        baseValue("#Pressure#", s.BasePressure, true);
    classSection("Wall3Norm", "#PressureNorm#", s.BearingFsClass);
    if (!offBase("#FS3#"))
        baseValue("#FS3#", s.BearingFs);
    if (!offBase("#EquFoundation#", "#L#"))
        e.ReplaceTagFloat(S("#EquFoundation#"), s.EquivalentWidth, kQtyLength, kValue);
    e.ReplaceTagFloat(S("#Eccentricity#"), s.Eccentricity, kQtyLength, kValue);
    e.ReplaceTagFloat(S("#LeverArm#"), s.LeverArm, kQtyLength, kValue);
    e.ReplaceTagFloat(S("#VerticalForce#"), s.VerticalForce, kQtyForce, kValue);
    // Stresses under the base: trapezoidal while the resultant stays in the middle
    // third, triangular over the equivalent width beyond it. They are the bearing check's:
    // its resultant takes a load on the wall's top, which the eccentricity printed leaves
    // out, so its eccentricity is the one of the equivalent width on the wall's base.
    // Where the wall the results name is no longer in the project, its width is worked
    // back from B' and the printed eccentricity, which is the base's only without a load
    // on the wall's top.
    const double base = baseWidth();
    const double b = base > 0.0 ? base : double(s.EquivalentWidth) + 2.0 * double(s.Eccentricity);
    const double ecc = base > double(s.EquivalentWidth) && s.EquivalentWidth > 0.0f
                           ? 0.5 * (base - double(s.EquivalentWidth))
                           : double(s.Eccentricity);
    const double vertical = s.VerticalForce;
    double maxStress = 0.0;
    double minStress = 0.0;
    if (b != 0.0 && ecc < b / 6.0) {
        maxStress = vertical / b * (1.0 + 6.0 * ecc / b);
        minStress = vertical / b * (1.0 - 6.0 * ecc / b);
    } else if (s.EquivalentWidth != 0.0f) {
        maxStress = 1.3333334 * vertical / double(s.EquivalentWidth);
    }
    // No stresses under a base the resultant leaves: the words once, in their place.
    if (!offBase("#MaxStress#", "#P#", "#MinStress#")) {
        e.ReplaceTagFloat(S("#MaxStress#"), float(maxStress), kQtyStress, kValue);
        e.ReplaceTagFloat(S("#MinStress#"), float(minStress), kQtyStress, kValue);
    }
    e.RemoveTag(S("WallVResultEnd"));
}

void SearchReportWriter::wallTauSig()
{
    if (s.CheckSliding && paste(OSearch::RepWallTauResult)) {
        e.ReplaceTagFloat(S("#TauAm#"), s.ShearStress, kQtyStress, kValue);
        e.ReplaceTagFloat(S("#TauAp#"), s.AllowedShearStress, kQtyStress, kValue);
        classSection("TauNorm", "#TaglioNorm#", s.ShearFsClass);
        slidingFs("#FSt#");
        e.RemoveTag(S("WallTauResultEnd"));
    }
    if (s.CheckBearing && paste(OSearch::RepWallSigResult)) {
        e.ReplaceTagFloat(S("#Qb#"),
                          s.BearingCapacity != 0.0f ? s.BearingCapacity
                                                    : s.Params.GivenBearingPressure,
                          kQtyStress, kValue);
        if (!offBase("#Pressure#", "#P#"))
            baseValue("#Pressure#", s.BasePressure, true);
        classSection("SigNorm", "#PressureNorm#", s.PressureFsClass);
        if (!offBase("#FSs#"))
            baseValue("#FSs#", s.BearingFs);
        if (!offBase("#EquFoundation#", "#L#"))
            e.ReplaceTagFloat(S("#EquFoundation#"), s.EquivalentWidth, kQtyLength, kValue);
        e.ReplaceTagFloat(S("#Eccentricity#"), s.Eccentricity, kQtyLength, kValue);
        e.RemoveTag(S("WallSigResultEnd"));
    }
}

void SearchReportWriter::sliding()
{
    e.ReplaceTagText(S("#Block#"), in.blocks ? s.GetBlockName(*in.blocks) : QString());
    classSection("Norm0", "#PropertiesClassCohesion#", s.BaseAdhesionClass);
    e.ReplaceTagFloat(S("#SoilCohesion#"), s.Params.BaseAdhesion, kQtyStress, kValue);
    classSection("Norm1", "#FrictionClass#", s.BaseFrictionClass);
    e.ReplaceTagFloat(S("#SoilAngle#"), s.Params.BaseFrictionAngle, -1, kValue);
    e.RemoveTag(S("SlidingStabilityEnd"));
    if (!paste(OSearch::RepSlidingResult))
        return;
    e.ReplaceTagFloat(S("#ForceS#"), s.ResistingForce, kQtyLineLoad, kValue);
    e.ReplaceTagFloat(S("#ForceI#"), s.DrivingForce, kQtyLineLoad, kValue);
    classSection("SlidingNorm", "#HforceNorm#", s.SlidingFsClass);
    slidingFs("#FS#");
    e.RemoveTag(S("SlidingResultEnd"));
}

void SearchReportWriter::settlement()
{
    e.ReplaceTagInt(S("#Abscissa#"), s.Params.EntryStartX, true);
    e.ReplaceTagFloat(S("#Settlement#"), s.Settlement, kQtyLength, "%9.3f");
    // The depth is known after a run only: a project read from its file has none.
    const int depth = e.CutSection(S("SettlementDepth"));
    if (depth >= 0) {
        if (s.SettlementDepth > 0.0f)
            PasteFilled(e, depth, S("SettlementDepth"), [&] {
                e.ReplaceTagFloat(S("#Depth#"), s.SettlementDepth, kQtyLength, "%.2f");
            });
        e.PopSection();
    }
    WritePoints(e, S("SettlementCoordinates"), s.SearchPoints, 4);
    e.RemoveTag(S("SettlementAnalisysEnd"));
}

void SearchReportWriter::surfaceResults()
{
    static const char* const kSubs[] = {"1", "2", "3", "3.1", "4", "5", "6", "7", "8", "9", "A"};
    std::map<QString, int> subs;
    for (const char* name : kSubs)
        subs[S(name)] = e.CutSection(S(name));
    const auto show = [&](const char* name, auto&& fill) {
        PasteFilled(e, subs[S(name)], S(name), fill);
    };
    const auto plain = [] {};
    const SearchParameters& p = s.Params;
    switch (p.DisplacementMethod) {
    case SP::MethodRigid:
        show("1", plain);
        break;
    case SP::MethodIncremental:
        show("3", plain);
        break;
    case SP::MethodFixedDisplacement:
        show(p.DisplacementInputs ? "3.1" : "2", plain);
        break;
    default:
        break;
    }
    if (p.Kind == SP::KindGivenSurfaces)
        show("6", plain);
    else if (p.SearchType == SP::SearchCircular)
        show("5", plain);
    else
        show("4", plain);
    show("9", [&] { fs("#FS#", s.MinFs, "%7.3f"); });
    const auto displacement = [&] {
        e.ReplaceTagFloat(S("#dFS#"), s.MinFsValue, kQtyLength, "%7.4f");
    };
    if (p.DisplacementMethod == SP::MethodIncremental) {
        show("A", displacement);
        show("8", [&] { e.ReplaceTagFloat(S("#FSR#"), p.DisplacementIncrement, -1, "%7.3f"); });
    } else if (p.DisplacementMethod == SP::MethodFixedDisplacement) {
        show("A", displacement);
    }
    for (auto it = std::rbegin(kSubs); it != std::rend(kSubs); ++it)
        if (subs[S(*it)] >= 0)
            e.PopSection();

    if (p.Kind == SP::KindBlockInternal) {
        e.ReplaceTagText(S("#First#"), in.blocks ? s.GetBlockName(*in.blocks) : QString());
    } else if (p.Kind == SP::KindGlobalStability) {
        e.ReplaceTagInt(S("#First#"), p.EntryStartX, true);
        e.ReplaceTagInt(S("#Second#"), p.EntryEndX, true);
    } else {
        WritePoints(e, S("SurfaceCoordinates"), s.SearchPoints, 4);
        return;
    }
    e.ReplaceTagInt(S("#Third#"), p.ExitStartX, true);
    e.ReplaceTagInt(S("#Fourth#"), p.ExitEndX, true);
    e.ReplaceTagInt(S("#NI#"), p.StartPointCount, false);
    e.ReplaceTagInt(S("#NS#"), p.StartPointCount * p.SurfacesPerStart, false);
    e.ReplaceTagFloat(S("#SegLength#"), p.SegmentLength, kQtyLength, kValue);
    e.ReplaceTagFloat(S("#Angle1#"), p.UpperLimit, -1, kValue);
    e.ReplaceTagFloat(S("#Angle2#"), p.LowerLimit, -1, kValue);
}

// The product texts of an Ostrel layer: its family word and the product's name.
QString OstrelModel(qint32 kind, qint32 productId)
{
    QString name;
    if (kind == ORinfoStrength::KindOstrelMetallic) {
        TMetallicStandard table;
        if (table.Open(table.FormatSelectById(productId)) && !table.IsEof())
            table.GetFieldValue(S("Nome"), name);
    } else {
        TPolymericStandard table;
        if (table.Open(table.FormatSelectById(productId)) && !table.IsEof())
            table.GetFieldValue(S("Name"), name);
    }
    return name;
}

void SearchReportWriter::displacementResults()
{
    const qint32 method = s.Params.DisplacementMethod;
    static const char* const kSections[] = {"RigidMethodResult", "IncrementDisplacementResult",
                                            "FixedDisplacementResult"};
    const bool known = method >= 0 && method <= 2;
    const QString section = known ? S(kSections[method]) : QString();
    const OSearch::ReportSection index = method == 0   ? OSearch::RepRigidMethodResult
                                         : method == 1 ? OSearch::RepIncrementDisplacementResult
                                                       : OSearch::RepFixedDisplacementResult;
    bool group = false;
    QString groupName;
    qint32 groupProduct = 0;
    int rows = 0; // of the group's table so far
    const auto ratio = [&](float load, float strength, qint32 status) {
        if (status >= 4 || strength == 0.0f)
            e.InsertText(g_Words.word(16));
        else
            e.InsertFloat(load / strength, -1, "\t%8.3f");
    };
    for (const auto& r : s.RinfoStrengths) {
        if (r->ResultCode == 0)
            continue;
        if (!group || r->WallName != groupName || r->ProductId != groupProduct) {
            if (!group)
                e.NewLines(1);
            else if (known)
                e.RemoveTag(section + S("End"));
            group = true;
            groupName = r->WallName;
            groupProduct = r->ProductId;
            if (known)
                paste(index);
            e.ReplaceTagText(S("#BlockTag#"), r->WallName);
            if (r->Kind >= 1) {
                if (const Geotessuto* product = g_ProductCatalogue.find(r->ProductId)) {
                    e.ReplaceTagText(S("#RinfoCostructor#"), product->Costruttore);
                    e.ReplaceTagText(S("#RinfoFamily#"), product->Famiglia);
                    e.ReplaceTagText(S("#RinfoModel#"), product->Modello);
                } else {
                    e.RemoveTag(S("RinfoCostructor"));
                    e.RemoveTag(S("RinfoFamily"));
                    e.RemoveTag(S("RinfoModel"));
                }
            } else {
                e.ReplaceTagText(S("#RinfoCostructor#"), S("Ostrel"));
                e.ReplaceTagText(S("#RinfoFamily#"), g_OstrelWords.word(r->Kind == -1 ? 13 : 14));
                e.ReplaceTagText(S("#RinfoModel#"), OstrelModel(r->Kind, r->ProductId));
            }
            if (method == SP::MethodIncremental)
                e.ReplaceTagFloat(S("#FS#"), s.Params.DisplacementIncrement, -1, "%.3f");
            e.RemoveTag(S("Value"));
            rows = 0;
        }
        // A new line before each row but the table's first: none is left empty
        // at the table's end.
        if (rows++ > 0)
            e.NewLines(1);
        if (method == SP::MethodRigid) {
            e.InsertText(cFormatText("%.3f", FixedToLength(r->Elevation, e.unitSystem())));
            e.InsertFloat(r->DesignStrength, kQtyLineLoad, "\t%.1f");
            e.InsertFloat(r->LoadValue, kQtyLineLoad, "\t%.1f");
            e.InsertFloat(r->MaxLoad, kQtyLineLoad, "\t%.1f");
            if (r->MaxLoad != 0.0f) {
                e.InsertFloat(r->DesignStrength / r->MaxLoad, -1, "\t%.2f");
                e.InsertFloat(r->LoadValue / r->MaxLoad, -1, "\t%.2f");
            } else {
                e.InsertText(g_NotComputedText);
                e.InsertText(g_NotComputedText);
            }
        } else {
            e.InsertLength(r->Elevation);
            ratio(r->MaxLoad, r->DesignStrength, r->ResultCode);
            if (method == SP::MethodIncremental) {
                ratio(r->PeakA, r->DesignStrength, r->CodeA);
                ratio(r->PeakB, r->DesignStrength, r->CodeB);
            }
        }
    }
    if (group && known)
        e.RemoveTag(section + S("End"));
}

void SearchReportWriter::normMultipliers()
{
    // The factors in the order of the standard's classes, then those of classes
    // the standards database does not list, by their ids. A heading with no
    // factor under it is left out.
    std::vector<std::pair<float, QString>> rows;
    std::set<qint32> listed;
    if (in.classIds)
        for (qint32 id : *in.classIds) {
            const auto factor = s.FactorMap.find(id);
            if (factor == s.FactorMap.end() || !listed.insert(id).second)
                continue;
            const auto description =
                in.classes ? in.classes->find(id) : ClassDescriptions::const_iterator();
            rows.emplace_back(factor->second, in.classes && description != in.classes->end()
                                                  ? description->second
                                                  : QString());
        }
    for (const auto& [id, factor] : s.FactorMap) {
        if (id <= 0 || listed.count(id)) // 0: no class chosen
            continue;
        QString unknown = LanguagePack::text(kUnknownClassText);
        if (unknown.isEmpty())
            unknown = S("class %s");
        rows.emplace_back(factor, unknown.replace(S("%s"), QString::number(id)));
    }
    if (rows.empty() || !paste(OSearch::RepNormMultiplier))
        return;
    e.RemoveTag(S("Value"));
    for (const auto& [factor, description] : rows) {
        e.InsertFloat(factor, -1, "\t%8.2f");
        e.InsertText(description);
        e.NewLines(1);
    }
    e.RemoveTag(S("NormMultiplierEnd"));
}

} // namespace

bool OSearch::HasComputedFs() const
{
    for (const auto& curve : Curves) {
        const float fs = curve->Type == OCurva::TypePairs ? curve->Fs[3] : curve->Fs[0];
        if (fs < kNotComputedFs)
            return true;
    }
    return false;
}

QString OSearch::GetBlockName(const std::vector<std::unique_ptr<OBlock>>& blocks) const
{
    QString name;
    for (const auto& block : blocks)
        if (block->Name.compare(BlockWallName, Qt::CaseInsensitive) == 0)
            name = block->Name;
    return name;
}

void OSearch::WriteReport(OStack& engine, const ReportInputs& in) const
{
    SearchReportWriter(*this, engine, in).Write();
}

// The AASHTO report body: the inputs of the checked walls, the view's drawing,
// the external stability read back from the workbook and the rupture and
// pull-out tables of the layers, written through any report engine.

#include "aashto/CAashtoInterface.h"
#include "document/CTolvenhartDoc.h"
#include "document/DocumentView.h"
#include "model/OAashto.h"
#include "model/OBlock.h"
#include "model/ORinfo.h"
#include "model/OSearch.h"
#include "model/OSoil.h"
#include "platform/CFormat.h"
#include "reports/OStack.h"
#include "reports/ReportPicture.h"
#include "reports/ReportSections.h"
#include "standards/WordFiles.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using ReportSections::S;

// What a value is written as when it cannot be computed.
const QString kNoValue = QStringLiteral("-");

constexpr char kDefault[] = "%.3f";
constexpr char kTableStress[] = "%.2f";
constexpr char kTableLineLoad[] = "%.1f";
constexpr char kTableLength[] = "%.2f";
constexpr char kTableRatio[] = "%.3f";

// A value in the engine's units; "-" for a value that is not a number.
QString Number(const OStack& e, double value, QuantityKind kind, const char* format = kDefault)
{
    if (!std::isfinite(value))
        return kNoValue;
    return e.tagFloatText(float(value), kind, format);
}

// A quotient that is not a safety factor; "-" when the divisor is 0.
QString Quotient(const OStack& e, double dividend, double divisor, QuantityKind kind,
                 const char* format = kDefault)
{
    if (divisor == 0.0 || !std::isfinite(divisor))
        return kNoValue;
    return Number(e, dividend / divisor, kind, format);
}

// A resistance over its load, as the view shows a safety factor; a load its
// resistance does not carry is marked as failing.
QString Factor(const OStack& e, float resistance, float load, const char* format = kDefault)
{
    const float fs = CAashtoInterface::SafetyFactor(resistance, load);
    QString text = Number(e, fs, -1, format);
    if (load > 0.0f && fs < 1.0f && text != kNoValue)
        text += ReportSections::FailsMark();
    return text;
}

const ORinfo* FirstDefinition(const OBlock& wall)
{
    return wall.Rinfos.empty() ? nullptr : wall.Rinfos.front().get();
}

const ORinfo* LastDefinition(const OBlock& wall)
{
    return wall.Rinfos.empty() ? nullptr : wall.Rinfos.back().get();
}

// The layers of a wall as the workbook counts them; 0 for a wall it cannot count.
int Layers(const OBlock& wall)
{
    return std::max(0, CAashtoInterface::WallLayerCount(wall));
}

void Step(const OAashto::ReportHooks& hooks)
{
    if (hooks.stepProgress)
        hooks.stepProgress();
}

// The walls a report describes: the analysed one and the wall beneath it.
struct Walls
{
    const OBlock* analysed = nullptr;
    const OBlock* beneath = nullptr;
    const OBlock& bottom() const { return beneath ? *beneath : *analysed; }
    // Total height of the stack (m).
    double height() const
    {
        return double(analysed->Height) + (beneath ? double(beneath->Height) : 0.0);
    }
};

// The facing and reinforcement of one wall.
void WriteWallBlock(OStack& e, const OBlock& wall)
{
    using ReportSections::PasteFilled;
    const ORinfo* first = FirstDefinition(wall);
    const ORinfo* last = LastDefinition(wall);
    e.ReplaceTagText(S("#TAG#"), wall.Name);
    // The facing unit's width is the definition's flap, its height the block height.
    e.ReplaceTagText(S("#BlockWidth#"), Number(e, first ? first->Flap : 0.0f, kQtyLength));
    e.ReplaceTagText(S("#BlockHeight#"), Number(e, first ? first->WrapHeight : 0.0f, kQtyLength));
    e.ReplaceTagText(S("#RinfoPropCostructor#"), first ? first->Producer : QString());
    e.ReplaceTagText(S("#RinfoPropFamily#"), first ? first->Family : QString());
    e.ReplaceTagText(S("#RinfoPropModel#"), first ? first->Model : QString());
    const int metallic = e.CutSection(S("Metallic"));
    const int geosyn = e.CutSection(S("Geosyn"));
    const bool second = wall.Rinfos.size() > 1;
    if (second)
        PasteFilled(e, geosyn, S("Geosyn"), [&] {
            e.ReplaceTagText(S("#RinfoPropCostructor1#"), last->Producer);
            e.ReplaceTagText(S("#RinfoPropFamily1#"), last->Family);
            e.ReplaceTagText(S("#RinfoPropModel1#"), last->Model);
        });
    else
        PasteFilled(e, metallic, S("Metallic"), [] {});
    for (int index : {geosyn, metallic})
        if (index >= 0)
            e.PopSection();
    const ORinfo* shown = second ? last : first;
    e.ReplaceTagText(S("#RinfoPropStrength1#"),
                     Number(e, shown ? shown->Strength : 0.0f, kQtyLineLoad));
    e.ReplaceTagText(S("#RinfoPropSafe1#"), Number(e, shown ? shown->RuptureSafety : 0.0f, -1));
}

} // namespace

bool OAashto::WriteReport(OStack& e, int hasResults, const OSearch& analysis,
                          const ReportHooks& hooks)
{
    WriteInputReport(e, analysis, hooks);
    Step(hooks);
    const int result = e.CutSection(S("Result"));
    if (hasResults && analysis.AashtoWall) {
        if (e.CanInsertPicture()) {
            e.PageBreak();
            ReportPicture picture;
            if (hooks.drawPicture && hooks.drawPicture(picture) && e.InsertPicture(&picture))
                e.NewLines(2);
        }
        if (result >= 0 && e.PasteSection(result)) {
            WriteSafetyFactorReport(e, analysis);
            WriteCheckReport(e, analysis);
            e.RemoveTag(S("ResultEnd"));
        }
    }
    return result >= 0 ? e.PopSection() : false;
}

void OAashto::WriteInputReport(OStack& e, const OSearch& analysis, const ReportHooks& hooks)
{
    using ReportSections::PasteFilled;
    LayerCount = 0;
    Walls walls{analysis.AashtoWall.get(), UpperBlock.get()};
    if (!walls.analysed)
        return;
    const OBlock& bottom = walls.bottom();
    const double H = walls.height();
    const QString height = Number(e, H, kQtyLength);
    e.ReplaceTagText(S("#Ha#"), height);
    e.ReplaceTagText(S("#He#"), Number(e, bottom.FoundationDepth, kQtyLength));
    e.ReplaceTagText(S("#Ht#"), height);
    e.ReplaceTagText(S("#omega#"), Number(e, bottom.Slope, -1));
    e.ReplaceTagText(S("#beta#"), Number(e, Options.B1, -1));

    const int infinite = e.CutSection(S("Infinite"));
    const int finite = e.CutSection(S("Finite"));
    if (Options.B2 > 998.0f) {
        PasteFilled(e, infinite, S("Infinite"), [] {});
    } else {
        PasteFilled(e, finite, S("Finite"), [&] {
            const float bh = float(std::tan(double(Options.B1) * M_PI / 180.0) * Options.B2);
            e.ReplaceTagText(S("#Bh#"), Number(e, bh, kQtyLength));
            // A wall of no height sees the backslope at its own angle.
            const float beta1 = 2.0 * H < double(bh) || H <= 0.0
                                    ? Options.B1
                                    : float(std::atan(double(bh) / (2.0 * H)) * 180.0 / M_PI);
            e.ReplaceTagText(S("#beta1#"), Number(e, beta1, -1));
        });
    }
    for (int index : {finite, infinite})
        if (index >= 0)
            e.PopSection();
    e.ReplaceTagText(S("#alfa#"), Number(e, bottom.FrontSlope, -1));
    Step(hooks);

    e.ReplaceTagText(S("#Ql#"), Number(e, Options.B3, kQtyStress));
    e.ReplaceTagText(S("#Qd#"), Number(e, Options.B4, kQtyStress));
    e.ReplaceTagText(S("#amax#"), Number(e, Options.B5, -1));
    e.ReplaceTagText(S("#dyn#"), Number(e, Options.B6, -1));
    e.ReplaceTagText(S("#xsi#"), Number(e, Options.B7, -1));
    Step(hooks);

    const auto soil = [&](const char* phi, const char* cohesion, const char* gamma,
                          const OSoil* s) {
        if (phi)
            e.ReplaceTagText(S(phi), Number(e, s ? s->Friction : 0.0f, -1));
        if (cohesion)
            e.ReplaceTagText(S(cohesion), Number(e, s ? s->Cohesion : 0.0f, kQtyStress));
        if (gamma)
            e.ReplaceTagText(S(gamma), Number(e, s ? s->DryUnitWeight : 0.0f, kQtyUnitWeight));
    };
    soil("#phi1#", nullptr, "#gamma1#", bottom.EmbankmentSoil.get());
    soil("#phi2#", nullptr, "#gamma2#", bottom.BackfillSoil.get());
    soil("#phi3#", "#cohe3#", "#gamma3#", FoundationSoil.get());
    soil(nullptr, nullptr, "#gamma4#", bottom.CageFillSoil.get());
    const int improvement = e.CutSection(S("Improvement"));
    if (Options.A4)
        PasteFilled(e, improvement, S("Improvement"),
                    [&] { soil("#phi4#", nullptr, nullptr, bottom.FoundationSoil.get()); });
    if (improvement >= 0)
        e.PopSection();
    Step(hooks);

    WriteWallBlock(e, bottom);
    const int unit = e.CutSection(S("Unit"));
    if (walls.beneath)
        PasteFilled(e, unit, S("Unit"), [&] { WriteWallBlock(e, *walls.analysed); });
    if (unit >= 0)
        e.PopSection();
    Step(hooks);

    const int soilClass = bottom.SoilClass;
    e.ReplaceTagText(S("#Material#"),
                     soilClass >= 1 && soilClass <= 4 ? g_Words.word(31 + soilClass) : kNoValue);
    e.ReplaceTagText(S("#Ds#"), Number(e, Options.C1, -1));
    e.ReplaceTagText(S("#covering#"), Number(e, Options.C2, -1));
    e.ReplaceTagText(S("#durability#"), Number(e, Options.C3, -1));
    e.ReplaceTagText(S("#Ancorage#"), Number(e, Options.C4, kQtyLength));
    e.ReplaceTagText(S("#rinfolen#"), Number(e, bottom.Width, kQtyLength));
    e.ReplaceTagText(S("#ratio#"), Quotient(e, bottom.Width, H > 0.0 ? H : 0.0, -1));
    Step(hooks);

    // One row per layer from the base up: the bottom wall's (code 1), then the
    // analysed wall's above it (code 2), every row with the bottom wall's length
    // and the elevation of the layer above the base of the stack.
    e.RemoveTag(S("LayersGeometry"));
    const QString length = Number(e, bottom.Width, kQtyLength);
    const QString minimum = Number(e, 0.7 * H, kQtyLength);
    double z = 0.0;
    bool firstRow = true;
    const auto rows = [&](const OBlock& wall, int code) {
        const ORinfo* first = FirstDefinition(wall);
        const double u = first ? first->WrapHeight : 0.0;
        const int count = Layers(wall);
        for (int k = 1; k <= count; ++k) {
            if (!firstRow)
                e.NewLines(1);
            firstRow = false;
            e.InsertText(QString::number(LayerCount + k));
            e.InsertText(QString::number(code));
            // A layer lies at mid-height of its course, as the workbook places it.
            e.InsertText(Number(e, z + 0.5 * u, kQtyLength));
            e.InsertText(length);
            e.InsertText(minimum);
            z += u;
        }
        LayerCount += count;
    };
    rows(bottom, 1);
    if (walls.beneath)
        rows(*walls.analysed, 2);
    Step(hooks);

    e.ReplaceTagText(S("#LimitState#"), g_AashtoWords.word(Options.E != 0 ? 28 : 29));
    e.ReplaceTagText(S("#Importance#"), Number(e, Options.C5, -1));
}

void OAashto::WriteSafetyFactorReport(OStack& e, const OSearch& analysis) const
{
    const OBlock* wall = analysis.AashtoWall.get();
    const double width = wall ? wall->Width : 0.0;
    // Rows 2 to 9 of the external stability, column 0 static, 1 seismic.
    const auto R = [&](int row, int column) { return double(Pairs[size_t(row - 2)][size_t(column)]); };
    // The texts of one column, in the order of the tags.
    const auto column = [&](int c) {
        // Without a vertical resultant there is no eccentricity, nor an
        // effective width; a base without effective width carries no stress. Results saved before the eccentricity check was kept show
        // the bearing check's eccentricity in its place, without a limit.
        const Eccentricities ecc = EccentricitiesOf(c, width);
        const bool bearing = ecc.resultant && ecc.effectiveWidth > 0.0;
        return std::array<QString, 13>{
            Number(e, R(6, c), kQtyLineLoad),
            Number(e, R(7, c), kQtyLineLoad),
            Factor(e, float(R(7, c)), float(R(6, c))),
            Number(e, R(2, c), kQtyForce),
            Number(e, R(3, c), kQtyLineLoad),
            ecc.resultant ? Number(e, ecc.check, kQtyLength) +
                                (ecc.exceeds() ? ReportSections::FailsMark() : QString())
                          : kNoValue,
            Number(e, ecc.limit, kQtyLength),
            ecc.resultant ? Number(e, ecc.bearing, kQtyLength) : kNoValue,
            Number(e, R(4, c), kQtyLineLoad),
            ecc.resultant ? Number(e, ecc.effectiveWidth, kQtyLength) : kNoValue,
            bearing ? Quotient(e, R(4, c), ecc.effectiveWidth, kQtyStress) : kNoValue,
            bearing ? Quotient(e, R(5, c), ecc.effectiveWidth, kQtyStress) : kNoValue,
            Factor(e, float(R(4, c)), float(R(5, c))),
        };
    };
    static constexpr const char* kTags[] = {"FHDF", "FSR", "SFS", "FOM", "FVR",  "E",  "EMAX",
                                            "EB",   "UBC", "EQA", "FBC", "FMBP", "BSF"};
    const auto staticTexts = column(0);
    const auto seismicTexts = column(1);
    // Without a seismic check its column stays empty.
    const bool seismic = Options.B5 != 0.0f;
    for (size_t i = 0; i < std::size(kTags); ++i) {
        const QString tag = u'#' + S(kTags[i]);
        e.ReplaceTagText(tag + QStringLiteral("1#"), staticTexts[i]);
        e.ReplaceTagText(tag + QStringLiteral("2#"), seismic ? seismicTexts[i] : QString());
    }
    // The note on results saved before the eccentricity check was kept.
    const int note = e.CutSection(S("OldEccentricity"));
    if (!EccentricitiesOf(kStaticCase, width).checkKnown)
        ReportSections::PasteFilled(e, note, S("OldEccentricity"), [] {});
    if (note >= 0)
        e.PopSection();
}

void OAashto::WriteCheckReport(OStack& e, const OSearch&) const
{
    using ReportSections::PasteFilled;
    // Column c of the layer numbered k (1 the lowest): the table runs from the top layer down.
    const int layers = std::clamp(LayerCount, 0, int(Tables.size()));
    const auto c = [&](int k, int column) {
        return double(Tables[size_t(layers - k)][size_t(column)]);
    };
    struct Cell
    {
        int column;      // -1: a blank cell
        int divisor;     // column of the divisor of a quotient, -1 for a value
        QuantityKind kind;
    };
    const auto table = [&](const char* tag, std::initializer_list<Cell> cells) {
        if (!e.RemoveTag(S(tag)))
            return;
        for (int k = 1; k <= layers; ++k) {
            if (k > 1)
                e.NewLines(1);
            e.InsertText(QString::number(k));
            for (const Cell& cell : cells) {
                if (cell.column < 0)
                    e.InsertText(S(" "));
                else if (cell.divisor >= 0)
                    e.InsertText(Factor(e, float(c(k, cell.column)), float(c(k, cell.divisor)),
                                        kTableRatio));
                else
                    e.InsertText(Number(e, c(k, cell.column), cell.kind,
                                        cell.kind == kQtyStress     ? kTableStress
                                        : cell.kind == kQtyLineLoad ? kTableLineLoad
                                                                    : kTableLength));
            }
        }
    };
    const auto seismicTable = [&](const char* section, const char* tag,
                                  std::initializer_list<Cell> cells) {
        const int index = e.CutSection(S(section));
        if (Options.B5 != 0.0f)
            PasteFilled(e, index, S(section), [&] { table(tag, cells); });
        if (index >= 0)
            e.PopSection();
    };
    constexpr QuantityKind P = kQtyStress;
    constexpr QuantityKind Q = kQtyLineLoad;
    constexpr QuantityKind L = kQtyLength;
    table("StaticRupture",
          {{4, -1, P}, {5, -1, P}, {3, -1, Q}, {2, -1, Q}, {13, -1, Q}, {12, -1, Q}, {2, 3, -1},
           {12, 13, -1}});
    seismicTable("EquakeRupture", "SeismicRupture",
                 {{4, -1, P}, {5, -1, P}, {15, -1, Q}, {14, -1, Q}, {19, -1, Q}, {18, -1, Q},
                  {14, 15, -1}, {18, 19, -1}});
    table("StaticPullout", {{7, -1, P}, {8, -1, P}, {6, -1, Q}, {-1, -1, -1}, {-1, -1, -1},
                            {10, -1, L}, {11, -1, L}, {11, 10, -1}});
    seismicTable("EquakePullout", "SeismicPullout",
                 {{7, -1, P}, {8, -1, P}, {16, -1, Q}, {-1, -1, -1}, {-1, -1, -1}, {17, -1, L},
                  {11, -1, L}, {11, 17, -1}});
}

bool CTolvenhartDoc::WriteAashtoReport(OStack& engine, DocumentView& view)
{
    OSearch* analysis = view.Analysis();
    if (!analysis || !analysis->Aashto)
        return false;
    view.RepaintNow();
    WriteReportHeader(engine, analysis->HasResults ? 13 : 8, true);
    OAashto::ReportHooks hooks;
    hooks.stepProgress = m_services.stepProgress;
    hooks.drawPicture = [&](ReportPicture& picture) {
        const auto& render = m_services.renderReportPicture;
        return render && render(view, picture) && !picture.isNull();
    };
    const bool written = analysis->Aashto->WriteReport(engine, analysis->HasResults, *analysis, hooks);
    if (m_services.hideProgress)
        m_services.hideProgress();
    return written;
}

// The general report of a project: its header and its body, written through
// whichever report engine the driver built.

#include "document/CTolvenhartDoc.h"
#include "document/DocumentView.h"
#include "model/OSearch.h"
#include "reports/OStack.h"
#include "reports/ReportPicture.h"
#include "reports/ReportSections.h"
#include "standards/CVersionInfo.h"
#include "standards/Geotessuto.h"
#include "standards/Settings.h"
#include "standards/WordFiles.h"
#include "standards/tables/TClassiMoltiplicatori.h"
#include "standards/tables/TCombinazioni.h"
#include "standards/tables/TGruppi.h"
#include "standards/tables/TNormative.h"

#include <functional>

using namespace ReportSections;

namespace {

// The unit word of each unit tag: imperial, kN and tonne systems.
struct UnitTag
{
    const char* tag;
    const char* imperial;
    const char* kilonewton;
    const char* tonne;
};

constexpr UnitTag kUnitTags[] = {
    {"#L#", "ft", "m", "m"},          {"#F#", "lb", "kN", "t"},
    {"#Q#", "lb/ft", "kN/m", "t/m"},  {"#P#", "psf", "kN/m²", "t/m²"},
    {"#S#", "pcf", "kN/m³", "t/m³"},  {"#M#", "lb*ft/ft", "kN*m/m", "t*m/m"},
    {"#A#", "ft/s²", "m/s²", "m/s²"}, {"#E#", "ft/psf", "m³/kN", "m³/t"},
    {"#mL#", "in", "mm", "mm"},
};

// The project text with its line breaks as the engine's target wants them.
QString AdaptedProjectText(const QString& text, int kind)
{
    QString adapted = text;
    qsizetype from = 0;
    while ((from = adapted.indexOf(u'\n', from)) >= 0) {
        if (kind == OStack::kKindRich) {
            adapted.insert(from + 1, u'\t');
            from += 2;
        } else {
            adapted.remove(from, 1);
        }
    }
    return adapted;
}

// One step of the report body over the progress display.
class Progress
{
public:
    explicit Progress(const DocumentServices& services) : m_services(services) {}
    void show(int range) const
    {
        if (m_services.showProgress)
            m_services.showProgress(range);
    }
    void step() const
    {
        if (m_services.stepProgress)
            m_services.stepProgress();
    }
    void hide() const
    {
        if (m_services.hideProgress)
            m_services.hideProgress();
    }

private:
    const DocumentServices& m_services;
};

// The body of the general report.
class GeneralReportWriter
{
public:
    GeneralReportWriter(CTolvenhartDoc& doc, OStack& engine)
        : doc(doc), e(engine), progress(doc.Services())
    {
    }
    void Write();

private:
    bool render(DocumentView& view, ReportPicture& picture) const
    {
        const auto& render = doc.Services().renderReportPicture;
        return e.CanInsertPicture() && render && render(view, picture) && !picture.isNull();
    }
    static bool IsDrawingView(DocumentView& view, DocumentView::ReportTable table)
    {
        const OSearch* analysis = view.Analysis();
        return view.ShowsTable(table) && (!analysis || analysis->Params.Kind == 0);
    }
    int resultViews() const;

    void norm();
    void soils();
    template <class T, class Fill>
    void objects(const char* title, const char* item, const std::vector<std::unique_ptr<T>>& list,
                 Fill&& fill);
    void wallTitle(int titleIndex, const char* title, DocumentView::ReportTable table);
    template <class T, class Fill>
    void walls(const char* title, const char* item, DocumentView::ReportTable table,
               const std::vector<std::unique_ptr<T>>& list, Fill&& fill);
    void forces();
    void pressures();
    void ties();
    void earthquake();
    void products();
    void results();
    void pasteLoadTitle();

    CTolvenhartDoc& doc;
    OStack& e;
    Progress progress;
    std::vector<Geotessuto*> productList;
    std::vector<qint32> classIds;
    ClassDescriptions classes;
    ClassDescriptions combinations;
    int loadTitle = -1;
    bool loadTitlePasted = false;
};

int GeneralReportWriter::resultViews() const
{
    int count = 0;
    for (DocumentView* view : doc.Views())
        if (const OSearch* a = view->Analysis();
            a && a->HasResults && a->Params.Kind != SearchParameters::KindOstrelCheck)
            ++count;
    return count;
}

void GeneralReportWriter::Write()
{
    doc.LoadReinforcementFactors(productList, true);
    doc.LoadClassDescriptions(classIds, classes, combinations);
    for (DocumentView* view : doc.Views())
        view->RepaintNow();
    doc.WriteReportHeader(e, 12 + resultViews(), false);
    norm();
    progress.step();
    soils();
    progress.step();
    objects("StrataTitle", "Strata", doc.m_Strata, [&](const OStrata& s) { s.WriteReport(e); });
    progress.step();
    objects("WaterTitle", "Water", doc.m_WaterLines, [&](const OWater& w) { w.WriteReport(e); });
    progress.step();
    walls("WallTitle", "Wall", DocumentView::ReportTable::GabionWall, doc.m_GabionWalls,
          [&](const OGabionWall& w) { w.WriteReport(e, classes); });
    walls("BlockTitle", "Block", DocumentView::ReportTable::BlockWall, doc.m_BlockWalls,
          [&](const OBlock& b) { b.WriteReport(e); });
    progress.step();
    forces();
    progress.step();
    pressures();
    progress.step();
    ties();
    progress.step();
    earthquake();
    progress.step();
    products();
    progress.step();
    results();
    while (e.PopSection()) {
    }
    progress.hide();
}

void GeneralReportWriter::norm()
{
    const int index = e.CutSection(S("Norm"));
    if (doc.m_nStandardId != 0 && index >= 0 && e.PasteSection(index)) {
        TNormative standard;
        QString text;
        QString standardText;
        qint32 group = 0;
        const bool hasStandard =
            standard.Open(standard.FormatSelect(g_LanguageId, 0, doc.m_nStandardId)) &&
            !standard.IsEof();
        if (hasStandard) {
            standard.GetFieldValue(S("ID Gruppo"), group);
            standard.GetFieldValue(S("Descrizione"), standardText);
        }
        standard.Close();
        TGruppi groups;
        if (groups.Open(groups.FormatSelect(g_LanguageId, group)) && !groups.IsEof())
            groups.GetFieldValue(S("Descrizione"), text);
        groups.Close();
        if (hasStandard)
            text += (e.kind() == OStack::kKindRich ? S("\r\n\t") : S("\r\t")) + standardText;
        e.ReplaceTagText(S("#Norm#"), text);
        e.RemoveTag(S("NormEnd"));
    }
    if (index >= 0)
        e.PopSection();
}

void GeneralReportWriter::soils()
{
    const int title = e.CutSection(S("SoilTitle"));
    const int item = e.CutSection(S("Soil"));
    if (item >= 0 && !doc.m_Soils.empty()) {
        PasteFilled(e, title, S("SoilTitle"), [] {});
        for (DocumentView* view : doc.Views()) {
            if (!IsDrawingView(*view, DocumentView::ReportTable::Soil))
                continue;
            ReportPicture picture;
            if (render(*view, picture) && e.InsertPicture(&picture))
                e.NewLines(2);
            break;
        }
        for (const auto& soil : doc.m_Soils)
            PasteFilled(e, item, S("Soil"), [&] { soil->WriteReport(e, classes); });
    }
    if (item >= 0)
        e.PopSection();
    if (title >= 0)
        e.PopSection();
}

template <class T, class Fill>
void GeneralReportWriter::objects(const char* title, const char* item,
                                  const std::vector<std::unique_ptr<T>>& list, Fill&& fill)
{
    const int titleIndex = e.CutSection(S(title));
    const int itemIndex = e.CutSection(S(item));
    if (itemIndex >= 0 && !list.empty()) {
        PasteFilled(e, titleIndex, S(title), [] {});
        for (const auto& object : list)
            PasteFilled(e, itemIndex, S(item), [&] { fill(*object); });
    }
    if (itemIndex >= 0)
        e.PopSection();
    if (titleIndex >= 0)
        e.PopSection();
}

// The title of a wall kind, pasted once: with the drawing of the first view
// that shows the wall table without an analysis, or alone when none gives one.
void GeneralReportWriter::wallTitle(int titleIndex, const char* title,
                                    DocumentView::ReportTable table)
{
    for (DocumentView* view : doc.Views()) {
        if (!IsDrawingView(*view, table))
            continue;
        ReportPicture picture;
        if (!render(*view, picture))
            continue;
        e.PageBreak();
        PasteFilled(e, titleIndex, S(title), [] {});
        e.InsertPicture(&picture);
        e.NewLines(2);
        return;
    }
    PasteFilled(e, titleIndex, S(title), [] {});
}

template <class T, class Fill>
void GeneralReportWriter::walls(const char* title, const char* item,
                                DocumentView::ReportTable table,
                                const std::vector<std::unique_ptr<T>>& list, Fill&& fill)
{
    const int titleIndex = e.CutSection(S(title));
    const int itemIndex = e.CutSection(S(item));
    if (itemIndex >= 0 && !list.empty() && doc.m_bWallsInSection) {
        wallTitle(titleIndex, title, table);
        for (const auto& object : list)
            PasteFilled(e, itemIndex, S(item), [&] { fill(*object); });
    }
    if (itemIndex >= 0)
        e.PopSection();
    if (titleIndex >= 0)
        e.PopSection();
}

void GeneralReportWriter::pasteLoadTitle()
{
    if (loadTitlePasted)
        return;
    PasteFilled(e, loadTitle, S("LoadTitle"), [] {});
    loadTitlePasted = true;
}

static bool IsTie(const OForce& force)
{
    return force.Type == 4 || force.Type == 8;
}

void GeneralReportWriter::forces()
{
    loadTitlePasted = false;
    loadTitle = e.CutSection(S("LoadTitle"));
    const int linear = e.CutSection(S("ForceLinear"));
    const int single = e.CutSection(S("ForceSingle"));
    const int multiple = e.CutSection(S("ForceMultiple"));
    const int force = e.CutSection(S("Force"));
    if (force >= 0 && !doc.m_Forces.empty()) {
        pasteLoadTitle();
        for (const auto& f : doc.m_Forces)
            if (!IsTie(*f))
                PasteFilled(e, force, S("Force"),
                            [&] { f->WriteReport(e, classes, linear, single, multiple); });
    }
    // The load title stays stored for the surcharges and the seismic data.
    for (int index : {force, multiple, single, linear})
        if (index >= 0)
            e.PopSection();
}

void GeneralReportWriter::pressures()
{
    const int index = e.CutSection(S("Pressure"));
    if (index >= 0 && !doc.m_Pressures.empty()) {
        pasteLoadTitle();
        for (const auto& p : doc.m_Pressures)
            PasteFilled(e, index, S("Pressure"), [&] { p->WriteReport(e, classes); });
    }
    if (index >= 0)
        e.PopSection();
}

void GeneralReportWriter::ties()
{
    const int index = e.CutSection(S("Tie"));
    if (index >= 0)
        for (const auto& f : doc.m_Forces)
            if (IsTie(*f)) {
                // A tie whose head was given stands there, any other on the ground.
                const qint32 head = f->GivenHead ? f->HeadY : doc.m_Segments.SurfaceYAt(f->X);
                PasteFilled(e, index, S("Tie"), [&] { f->WriteTieReport(e, classes, head); });
            }
    if (index >= 0)
        e.PopSection();
}

void GeneralReportWriter::earthquake()
{
    const int index = e.CutSection(S("EarthQuake"));
    const bool seismic = doc.m_fSeismicKh != 0.0f || doc.m_fSeismicKv != 0.0f ||
                         doc.m_fSeismicThird != 0.0f || doc.m_bCriticalAcceleration;
    if (seismic) {
        pasteLoadTitle();
        if (index >= 0)
            e.PasteSection(index);
        const int norm = e.CutSection(S("QuakeNorm"));
        const auto quakeClass = classes.find(doc.m_nSeismicClass);
        if (doc.m_nSeismicClass != 0 && quakeClass != classes.end())
            PasteFilled(e, norm, S("QuakeNorm"),
                        [&] { e.ReplaceTagText(S("#QuakeClass#"), quakeClass->second); });
        if (norm >= 0)
            e.PopSection();
        const int quake = e.CutSection(S("Quake"));
        if (!doc.m_bCriticalAcceleration)
            PasteFilled(e, quake, S("Quake"), [&] {
                e.ReplaceTagFloat(S("#HorizontalAcc#"), doc.m_fSeismicKh * 9.81f, kQtyLength,
                                  kValue);
                e.ReplaceTagFloat(S("#VerticalAcc#"), doc.m_fSeismicKv * 9.81f, kQtyLength, kValue);
            });
        if (quake >= 0)
            e.PopSection();
        const int critical = e.CutSection(S("QuakeAC"));
        if (doc.m_bCriticalAcceleration)
            PasteFilled(e, critical, S("QuakeAC"), [&] {
                const float ratio = doc.m_fSeismicKh != 0.0f && doc.m_fSeismicKv != 0.0f
                                        ? doc.m_fSeismicKv / doc.m_fSeismicKh
                                        : 0.0f;
                e.ReplaceTagFloat(S("#RatioACC#"), ratio, -1, kValue);
            });
        if (critical >= 0)
            e.PopSection();
        e.RemoveTag(S("EarthQuakeEnd"));
    }
    if (index >= 0)
        e.PopSection();
    if (loadTitle >= 0)
        e.PopSection();
    loadTitle = -1;
}

void GeneralReportWriter::products()
{
    const int title = e.CutSection(S("RinfoPropTitle"));
    const int row = e.CutSection(S("RinfoPropList"));
    if (!productList.empty() && doc.m_bWallsInSection) {
        PasteFilled(e, title, S("RinfoPropTitle"), [] {});
        for (const Geotessuto* p : productList)
            PasteFilled(e, row, S("RinfoPropList"), [&] {
                e.ReplaceTagText(S("#RinfoPropCostructor#"), p->Costruttore);
                e.ReplaceTagText(S("#RinfoPropFamily#"), p->Famiglia);
                e.ReplaceTagText(S("#RinfoPropModel#"), p->Modello);
                e.ReplaceTagFloat(S("#RinfoPropStrength#"), p->Resistenza, kQtyLineLoad, kValue);
                e.ReplaceTagFloat(S("#RinfoPropDisp1#"), p->SpostamentoR, -1, kValue);
                e.ReplaceTagFloat(S("#RinfoPropDisp2#"), p->SpostamentoE, kQtyVolumePerForce,
                                  "%9.2e");
                e.ReplaceTagFloat(S("#RinfoPropModulo#"), p->J, kQtyLineLoad, kValue);
                e.ReplaceTagFloat(S("#RinfoPropAnc#"), p->Ancoraggio, kQtyLength, kValue);
                const float safety[] = {p->WorkCSRottura, p->WorkCSSfilamento, p->WorkCSRott1,
                                        p->WorkCSSfila1,  p->WorkCSRott2,      p->WorkCSSfila2,
                                        p->WorkCSRott3,   p->WorkCSSfila3};
                for (int i = 0; i < 8; ++i)
                    e.ReplaceTagFloat(QStringLiteral("#RinfoPropSafe%1#").arg(i + 1), safety[i], -1,
                                      kValue);
                e.ReplaceTagFloat(S("#RinfoPropCoef#"), p->CSfilamentoRr, -1, kValue);
                const float coefficients[] = {p->C1, p->C2, p->C3, p->C4};
                for (int i = 0; i < 4; ++i)
                    e.ReplaceTagFloat(QStringLiteral("#RinfoPropCoef%1#").arg(i + 1),
                                      coefficients[i], -1, kValue);
            });
    }
    if (row >= 0)
        e.PopSection();
    if (title >= 0)
        e.PopSection();
}

void GeneralReportWriter::results()
{
    // Cut in template order; handed over in the order of the index array.
    struct Cut
    {
        const char* name;
        int entry; // place in the index array, -1 for the title
    };
    static constexpr Cut kCuts[] = {
        {"VerifyTitle", -1},
        {"VerifyACC", OSearch::RepVerifyACC},
        {"WaterDisable", OSearch::RepWaterDisable},
        {"GlobalStability", OSearch::RepGlobalStability},
        {"InternalStability", OSearch::RepInternalStability},
        {"SurfaceStability", OSearch::RepSurfaceStability},
        {"SlidingStability", OSearch::RepSlidingStability},
        {"WallInternal", OSearch::RepWallInternal},
        {"WallStrength", OSearch::RepWallStrength},
        {"WallStability", OSearch::RepWallStability},
        {"SettlementAnalisys", OSearch::RepSettlementAnalisys},
        {"StabilityResult", OSearch::RepStabilityResult},
        {"SlidingResult", OSearch::RepSlidingResult},
        {"WallHResult", OSearch::RepWallHResult},
        {"WallMResult", OSearch::RepWallMResult},
        {"WallVResult", OSearch::RepWallVResult},
        {"WallTauResult", OSearch::RepWallTauResult},
        {"WallSigResult", OSearch::RepWallSigResult},
        {"IncrementDisplacementResult", OSearch::RepIncrementDisplacementResult},
        {"FixedDisplacementResult", OSearch::RepFixedDisplacementResult},
        {"RigidMethodResult", OSearch::RepRigidMethodResult},
        {"NormMultiplier", OSearch::RepNormMultiplier},
    };
    int title = -1;
    OSearch::ReportInputs in;
    for (const Cut& cut : kCuts) {
        const int index = e.CutSection(S(cut.name));
        if (cut.entry < 0)
            title = index;
        else
            in.sections[size_t(cut.entry)] = index;
    }
    in.combinations = &combinations;
    in.classes = &classes;
    in.classIds = &classIds;
    in.blocks = &doc.m_BlockWalls;
    in.gabionWalls = &doc.m_GabionWalls;
    in.criticalAcceleration = doc.m_bCriticalAcceleration;
    bool titlePasted = false;
    for (DocumentView* view : doc.Views()) {
        OSearch* analysis = view->Analysis();
        if (!analysis || !analysis->HasResults ||
            analysis->Params.Kind == SearchParameters::KindOstrelCheck)
            continue;
        doc.BuildFactorMap(*analysis);
        e.PageBreak();
        if (!titlePasted) {
            PasteFilled(e, title, S("VerifyTitle"), [] {});
            titlePasted = true;
        }
        ReportPicture picture;
        const bool drawn = render(*view, picture);
        in.title = view->ViewName();
        in.waterFlag = view->WaterFlag();
        in.picture = drawn ? &picture : nullptr;
        analysis->WriteReport(e, in);
        progress.step();
    }
}

// Every row's "Descrizione" by its id column; the ids in row order into `ids`.
void ReadDescriptions(CADORecordset& rows, const char* idColumn, std::vector<qint32>* ids,
                      ClassDescriptions& descriptions)
{
    for (; !rows.IsEof(); rows.MoveNext()) {
        qint32 id = 0;
        QString text;
        if (!rows.GetFieldValue(S(idColumn), id))
            continue;
        rows.GetFieldValue(S("Descrizione"), text);
        if (ids)
            ids->push_back(id);
        descriptions[id] = text;
    }
}

// The word of `unit` in the system `units`; null for a system it has none for.
const char* WordOf(const UnitTag& unit, UnitSystem units)
{
    return units == kUnitsImperial ? unit.imperial
           : units == kUnitsSI     ? unit.kilonewton
           : units == kUnitsTonne  ? unit.tonne
                                   : nullptr;
}

} // namespace

QString ReportSections::UnitWord(const char* tag, UnitSystem units)
{
    for (const UnitTag& unit : kUnitTags) {
        if (qstrcmp(unit.tag, tag) == 0) {
            const char* word = WordOf(unit, units);
            return word ? S(word) : QString();
        }
    }
    return {};
}

void CTolvenhartDoc::WriteReportHeader(OStack& e, int progressRange, bool moduleReport)
{
    const Progress progress(m_services);
    progress.show(progressRange);
    for (const UnitTag& unit : kUnitTags) {
        const char* written = WordOf(unit, m_nUnitSystem);
        if (!written || !*written)
            break;
        QString word = S(written);
        if (moduleReport && m_nUnitSystem == kUnitsImperial && qstrcmp(unit.tag, "#mL#") == 0)
            word = S("inch");
        e.ReplaceAll(S(unit.tag), word);
    }
    progress.step();
    e.ReplaceTagText(S("#Project#"), AdaptedProjectText(m_strProject, e.kind()));
    e.ReplaceTagText(S("#Section#"), m_strSection);
    e.ReplaceTagText(S("#Site#"), m_strSite);
    e.ReplaceTagText(S("#Folder#"), m_strFile);
    e.ReplaceTagText(S("#File#"), GetTitle());
    const QDate date = m_Date.Value;
    e.ReplaceTagText(S("#Date#"), m_Date.Status == 0 && date.isValid()
                                      ? formatBuildDate(g_Words.word(17), date.year(), date.month(),
                                                        date.day(), 0)
                                      : QString());
    progress.step();
}

void CTolvenhartDoc::LoadClassDescriptions(std::vector<qint32>& classIds,
                                           ClassDescriptions& classes,
                                           ClassDescriptions& combinations) const
{
    if (m_nStandardId == 0)
        return;
    TClassiMoltiplicatori classTable;
    if (classTable.Open(classTable.FormatSelect(g_ReportLanguageId, m_nStandardId, 0)))
        ReadDescriptions(classTable, "ID Classe", &classIds, classes);
    classTable.Close();
    TCombinazioni combinationTable;
    if (combinationTable.Open(combinationTable.FormatSelect(g_ReportLanguageId, m_nStandardId, 0)))
        ReadDescriptions(combinationTable, "ID Combinazione", nullptr, combinations);
    combinationTable.Close();
}

void CTolvenhartDoc::WriteGeneralReport(OStack& engine)
{
    GeneralReportWriter(*this, engine).Write();
}

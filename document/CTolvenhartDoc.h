#pragma once

#include "document/DocumentServices.h"
#include "document/ProjectWizards.h"
#include "document/files/TextImportReport.h"
#include "model/OBlock.h"
#include "model/OForce.h"
#include "model/OGabionWall.h"
#include "model/OOstrel.h"
#include "model/OPressure.h"
#include "model/OSoil.h"
#include "model/OStrata.h"
#include "model/OWater.h"
#include "model/SearchParameters.h"
#include "model/WSegList.h"
#include "platform/CommandTarget.h"
#include "platform/Result.h"
#include "platform/storage/CompoundFile.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QtGlobal>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class Archive;
class CNoteDoc;
class QIODevice;
class DocumentView;
class Geotessuto;
class OSearch;
class NoteWindow;
class OAashto;
class OStack;
class OWordStack;
class SectionCheckpoints;
class SolverRunInfo;

// The project date: a date and its status (0 valid, 1 invalid).
struct ProjectDate
{
    QDate Value;
    int Status = 1;
};

// A project: every model object of the section, its boundary segments, the
// design standard with its partial-factor classes, the seismic data and the
// record of the calculation run. It owns all of them; its views (DocumentView)
// and its Note window are only known to it. Lengths of the geometry are fixed
// point (1e-4 m), other quantities SI as the model classes state.
//
// It opens no window: messages and questions go through the services' Prompter,
// the wizards and wall managers through ProjectWizards.
class CTolvenhartDoc : public CommandTarget
{
public:
    template <class T> using List = std::vector<std::unique_ptr<T>>;

    explicit CTolvenhartDoc(DocumentServices services = {});
    // Ends a run still going (its worker and program are stopped and joined
    // before the run record goes), closes the Note window, deletes every object.
    ~CTolvenhartDoc() override;
    CTolvenhartDoc(const CTolvenhartDoc&) = delete;
    CTolvenhartDoc& operator=(const CTolvenhartDoc&) = delete;

    // --- members of the project, in the order of the project record
    std::unique_ptr<SolverRunInfo> m_RunInfo;
    // Receives the solver input deck of a run.
    QByteArray m_Input;
    QString m_strProject;
    QString m_strSection;
    QString m_strSite;
    ProjectDate m_Date;
    QString m_strFile;
    List<OSoil> m_Soils;
    List<OWater> m_WaterLines;
    List<OBlock> m_BlockWalls;
    List<OGabionWall> m_GabionWalls;
    List<OStrata> m_Strata;
    List<OPressure> m_Pressures;
    // Forces and ties (a tie is an OForce of type 4).
    List<OForce> m_Forces;
    List<OOstrel> m_OstrelWalls;
    // Rebuilt from the objects, never stored.
    WSegList m_Segments;
    UnitSystem m_nUnitSystem = kUnitsSI;
    int m_bMirrored = 0;
    // The report Note document of this project and its window; the framework owns both.
    CNoteDoc* m_pNoteDoc = nullptr;
    NoteWindow* m_pNoteView = nullptr;
    int m_bNoNote = 1;
    int m_bWallsInSection = 1;
    int m_bStoreViews = 1;
    // Copy of the set-up of the analysis whose deck is being written.
    SearchParameters m_Params;
    int m_nViewsWithResults = 0;
    float m_fSeismicKh = 0.0f;
    float m_fSeismicKv = 0.0f;
    float m_fSeismicThird = 0.0f;
    int m_bCriticalAcceleration = 0;
    int m_nStandardId = 0;
    int m_nSeismicClass = 0;
    // Class id of each multiplier type of the standard: types 6, 5, 7, 9, 11, 12,
    // 10, 2, 8, 13, 14, 15.
    std::array<qint32, 12> m_TypeClass{};
    // The factor map of the analysis being run; it belongs to the view's analysis.
    const std::map<qint32, float>* m_pFactorMap = nullptr;
    int m_bCheckStability = 1;
    int m_bCheckWall = 1;
    int m_bCheckSliding = 1;
    int m_bCheckSettlement = 1;
    int m_bLoadAccepted = 1;
    int m_bHasTies = 0;
    int m_bHasLoads = 0;
    // Number of views the last project text named (bounded); what a document
    // without windows writes back as its number of views.
    int m_nViewsInText = 1;
    // The entries of the project file besides its "Contents" stream (the
    // storages of embedded objects among them): kept as they were read and
    // written back unchanged, as no embedded object is shown or edited here.
    std::vector<StorageEntry> m_KeptStorages;

    // --- life of the document
    // A new project by the application's start choice: 3 Ostrel wizard, 4 AASHTO
    // wizard, otherwise the design standard first, then 1 gabion-wall or 2
    // block-wall wizard, or 5 / none an empty section. False: no document.
    bool OnNewDocument();
    // A binary project file by its extension (".grx", ".wdx", any letter case),
    // any other file as project text. False with a message already shown.
    bool OnOpenDocument(const QString& path);
    // Writes the project under exactly that path (through a temporary file; a
    // failed save leaves the old file). False with a message already shown.
    bool OnSaveDocument(const QString& path);
    // Save under `path`, or under a name asked for when `path` is empty or is a
    // name the project would not be written under as it stands (an extension of
    // three letters other than ".grx", or none): the dialog then comes back with
    // the name changed to ".grx", so the file written is always the one the user
    // named last, and an existing file is replaced only when the user agrees.
    // With `replace` the document takes the saved name when it ends in ".grx".
    bool DoSave(const QString& path, bool replace);
    // Deletes every object: soils, strata, water lines, segments, block walls,
    // gabion walls, Ostrel walls, surcharges, forces.
    void DeleteObjects();

    bool RunWizard(int kind);
    bool RunOstrelWizard();
    bool NewAashtoProject();
    // The options the AASHTO wizard gave its check (null when the project was
    // not made by it): what an AASHTO check begun in another window starts
    // from when no window holds one. Not archived.
    const OAashto* AashtoWizardOptions() const { return m_pAashtoWizardOptions.get(); }

    // The wall managers; each rebuilds and updates the views only when its
    // dialog changed the walls.
    void OnBlockWalls();
    void OnGabionWalls();
    void OnOstrelWalls();

    // --- path, title and modified flag
    const QString& GetPathName() const { return m_pathName; }
    void SetPathName(const QString& path);
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    // --- views
    void AttachView(DocumentView* view);
    void DetachView(DocumentView* view);
    const std::vector<DocumentView*>& Views() const { return m_views; }
    void UpdateAllViews(int hint);

    // --- section
    // Extents of the segments, strata and water lines (fixed point).
    qint32 GetSectionMinX() const;
    qint32 GetSectionMaxX() const;
    qint32 GetSectionMinY() const;
    qint32 GetSectionMaxY() const;
    // Segments from strata and walls (mirrored while m_bMirrored is 1), layers of
    // the block walls regenerated. The caller recomputes the profile.
    void RebuildSection();
    // The rebuild without turning anything, whatever the mirror state; for loads
    // and the walls-in-section option. Recomputes the profile.
    void RebuildUnmirrored();
    // Turns the whole section about x = 0 and the search window and points with
    // it; two calls give back the section. A turned section holds exactly the
    // plain section's segments reflected.
    void MirrorSection(OPointList& searchPoints);
    // The copies of the section the wall managers' rebuilds resume from; null
    // before the first.
    const SectionCheckpoints* SectionCopies() const { return m_sectionCheckpoints.get(); }

    // --- stacked block walls (see WallStacking)
    void PlaceStackedBlock(OBlock& block);
    OBlock* FindBlockOnTop(const OBlock& block) const;
    bool IsStackGrounded(const OBlock& block) const;
    // 1 when the stack is accepted, 0 after an error box.
    int CheckStacking(const OBlock& upper, const OBlock* lower);

    // --- STM export of the block walls
    // Asks for a name (the project's with ".stm") and writes the file.
    void OnExportStm();
    // The block walls and their reinforcement definitions as an STM file (UTF-16
    // with byte-order mark, fixed columns, lengths in the project's units).
    Result<void> WriteStmFile(const QString& path);

    // --- drawing export of the section's lines
    // The boundary segments (profile with pen 2, the others with pen 1) and the
    // water lines (pen 3) as an HP-GL plot or as the LINE entities of a DXF file.
    void PlotSection(QIODevice& file, bool dxf);
    // A view's drawing as an enhanced metafile, for the reports: the view's page
    // plus 0.4 mm on every side in 0.01 mm units (MM_HIMETRIC), the view's name as
    // its description, drawn by the view's own drawing code in export mode on the
    // view's mapping, with the program's pictures. Empty for a view that draws
    // nothing. The bytes are the caller's.
    QByteArray RenderViewToMetafile(const DocumentView& view) const;

    // --- DXF import (see DxfImport)
    // The import command: a DXF drawing's chosen layers become the strata and
    // water lines of the section.
    void ImportDxf();
    // The object of that name (without regard to case), or a new one with the
    // class defaults and that name appended to its list; `created` tells which.
    OSoil* FindOrAddSoil(const QString& name, bool& created);
    OStrata* FindOrAddStrata(const QString& name, bool& created);
    OWater* FindOrAddWater(const QString& name, bool& created);

    // --- lookups by name, without regard to case; null when none
    OBlock* FindBlockWall(const QString& name) const;
    OGabionWall* FindGabionWall(const QString& name) const;
    OOstrel* FindOstrelWall(const QString& name) const;
    OSoil* FindSoil(const QString& name) const;

    // --- project text
    // Asks for a name (the project's name with ".txt") and writes the text.
    void OnExportText();
    Result<void> WriteTextFile(const QString& path);
    // Reads a project text into the document (a merge); what the completion
    // left out is reported to the user and returned.
    Result<TextImportReport> ReadTextFile(const QString& path);

    // --- binary project record (the "Contents" stream of a project file)
    // Both directions by the archive's mode. Loading expects a new document
    // with its first view attached; it throws ArchiveError on a damaged or
    // newer record, after which the document is to be discarded.
    void Serialize(Archive& ar);
    // The views block: each view's record and its frame title.
    void SerializeViews(Archive& ar);

    // --- numbering, design standard, partial factors and products (the
    // standards database of the program, g_StandardsDb, and its catalogue)
    void NumberObjects();
    void LoadStandardClasses();
    // The change-of-standard command on the analyses of the views.
    bool OnChangeStandard();
    // The earthquake command: the dialog on the seismic values; on OK they are
    // stored with their class. True when something was stored.
    bool OnEarthquake();
    // 1 with the map of `search` current (or none without a standard); 0 after a warning.
    int BuildFactorMap(OSearch& search);
    // The factor of a class id in the current map; 1.0 without standard, map or entry.
    float GetFactor(qint32 classId) const;
    void CollectUsedProducts(std::vector<Geotessuto*>& list, bool sorted);
    void LoadReinforcementFactors(std::vector<Geotessuto*>& list, bool listOnly);
    // Interactive (`update`) or silent comparison with the catalogue; see ProductSync.
    int SyncProducts(bool update);

    // --- calculation run
    // Runs the calculation program once on the deck of `analysis` (its factor
    // map built, its set-up copied into m_Params, the water lines written when
    // `includeWater` is 1) and waits for it through the services' wait dialog,
    // whose title ends with `titleSuffix`. The record tells Success, the deck
    // origin and, on success, the output capture the caller reads and then
    // clears. A failed factor map or deck runs nothing; a failed or cancelled
    // run leaves no output and updates the views with hint 0.
    SolverRunInfo& RunCalculation(OSearch& analysis, int includeWater, const QString& titleSuffix);

    // --- commands of the project menu that the document answers
    // Walls in section toggled: the section is rebuilt unmirrored, views repaint;
    // not a change of the project.
    void OnShowWalls();
    // Back to editing: every view loses its results (an Ostrel check its wall's
    // flags and layers), every Ostrel wall its check, and the project is changed.
    void OnEditModel();
    // The unit system of the project; views repaint, the project is not changed.
    void SetUnitSystem(UnitSystem system);
    // True while some view holds results: the model commands are greyed then.
    bool HasResults() const { return m_nViewsWithResults > 0; }

    // --- reports (reports/)
    // The general report of the project through `engine`: the report header,
    // the model objects kind by kind, the seismic data, the reinforcement
    // products and the results of every view that holds results.
    void WriteGeneralReport(OStack& engine);
    // The report of the Ostrel wall check of `view` through `engine`: the report
    // header, then the wall's report with its results when `results` is set.
    void WriteOstrelReport(OWordStack& engine, const OOstrel& wall, bool results,
                           DocumentView& view);
    // The start of every report: progress shown with `progressRange`, the unit
    // tags replaced over the whole report ("#mL#" is "in" in the general report
    // of an imperial project, "inch" in a module report), then the project tags.
    void WriteReportHeader(OStack& engine, int progressRange, bool moduleReport);
    // The AASHTO report of `view`'s analysis (kind 11, its walls looked up): the
    // report header, then OAashto::WriteReport with the view's results flag and
    // drawing. False when the view has no AASHTO analysis.
    bool WriteAashtoReport(OStack& engine, DocumentView& view);
    // The standard's partial-factor classes in the report language (ids in order
    // and their descriptions) and its load combinations; nothing without a standard.
    void LoadClassDescriptions(std::vector<qint32>& classIds, ClassDescriptions& classes,
                               ClassDescriptions& combinations) const;

    const DocumentServices& Services() const { return m_services; }
    // The program's bedrock soil, or the document's own when it has none.
    OSoil* BedrockSoil() const;
    // The object-list commands: the list's dialog on the document's list; when
    // it changed the list, the section is rebuilt, the views updated and the
    // project marked changed.
    void OnEditObjectList(int commandId);
    // Sets the has-ties and has-loads flags from the force list.
    void UpdateLoadFlags();
    // The reinforcement layers of an Ostrel wall, generated from its layout.
    void GenerateOstrelLayers(OOstrel& wall);

private:
    void MapCommands();
    bool EndWizard(WizardOutcome outcome);
    bool FinishNewProject();
    void RunWallManager(bool (ProjectWizards::*manage)(CTolvenhartDoc&));
    void ShowError(const Error& error);
    // The services' reader and writer of project files, or the compound-file one.
    ProjectArchive& ProjectFiles();
    void RebuildStrata();
    void PlaceBlockWalls();
    void RebuildBlockWalls();
    void RegenerateBlockLayers();
    void RebuildGabionWalls();
    void RebuildOstrelWalls();
    // The strata and the gabion walls, from the latest copy of the section
    // whose strata and walls are unchanged.
    void ResumeStrataAndGabionWalls(SectionCheckpoints& checkpoints);
    // Every model object turned about x = 0; the segments are left as they are.
    void MirrorObjects();
    // The section rebuilt from the objects turned back when objectsTurned, and
    // reflected with them when sectionTurned; the mirror state is left at 0.
    void RebuildInOwnFrame(bool objectsTurned, bool sectionTurned);
    // The wall outline builders of the section (walls carved into the segments).
    void BuildBlockWallOutline(OBlock& wall);
    void BuildGabionWallOutline(OGabionWall& wall);
    void BuildOstrelWallOutline(OOstrel& wall);
    // The layers of a block wall, generated on the segments.
    void GenerateBlockLayers(OBlock& wall);
    bool OpenProjectText(const QString& path);
    std::optional<QString> AskSaveName(const QString& proposed);
    void StopRun();

    DocumentServices m_services;
    std::unique_ptr<OSoil> m_ownBedrock;
    std::unique_ptr<ProjectArchive> m_ownArchive;
    // Copies of the section part way through the rebuild, for the wall managers.
    std::unique_ptr<SectionCheckpoints> m_sectionCheckpoints;
    std::vector<DocumentView*> m_views;
    std::unique_ptr<OAashto> m_pAashtoWizardOptions;
    QString m_pathName;
    QString m_title;
    bool m_modified = false;
};

#pragma once

#include "model/Units.h"
#include "platform/Result.h"

#include <QString>

#include <functional>
#include <memory>

class CTolvenhartDoc;
class DXF;
class DocumentView;
class OfficeSuite;
class OOstrel;
class OSoil;
class Prompter;
class ProjectArchive;
class ProjectWizards;
class ProductCatalogue;
class SolverRunInfo;
struct ReportPicture;

// What a project document takes from the program around it. The application
// object fills one for every document it creates; tests fill their own. Every
// pointer may be null: the document then does without (no messages, no
// wizards, its own bedrock soil, no catalogue).
struct DocumentServices
{
    Prompter* prompter = nullptr;
    ProjectWizards* wizards = nullptr;
    // Reader and writer of the native binary project files; null for the
    // compound project file.
    ProjectArchive* archive = nullptr;
    // The program's product catalogue, for the project text import.
    const ProductCatalogue* products = nullptr;
    // The program's bedrock soil: below bedrock strata and soil number 1 of decks.
    OSoil* bedrockSoil = nullptr;
    // The application's unit system and its start-project choice (read and reset
    // by a new document; null means no choice, -1).
    UnitSystem unitSystem = kUnitsSI;
    int* startChoice = nullptr;
    // The calculation program and the folder it runs in.
    QString solverPath;
    QString workingFolder;
    // Shows the modal wait dialog over a started run, its title followed by
    // `titleSuffix`, until the run ends; true when it ended with OK (the run
    // succeeded). Empty without windows: the document then waits for the run
    // itself, judging it as the dialog would.
    std::function<bool(SolverRunInfo& run, const QString& titleSuffix)> waitForRun;
    // Loads the partial-factor classes of the document's design standard from
    // the standards database; empty when there is no database.
    std::function<void(CTolvenhartDoc&)> loadStandardClasses;
    // Loads the facing values of an Ostrel wall's facing standard; empty when
    // there is no database.
    std::function<void(OOstrel&)> loadOstrelFacing;
    // True while another project document is open; empty means none is.
    std::function<bool()> otherProjectsOpen;
    // Opens one more frame with a view on the document and gives the view its
    // initial update; false when no view could be opened. Empty without windows.
    std::function<bool(CTolvenhartDoc&)> openAnotherView;
    // The layer dialog of the DXF import: marks the layers of the drawing to
    // import, names them and removes the others; false when cancelled. Empty
    // without windows: nothing is imported.
    std::function<bool(DXF& drawing)> chooseDxfLayers;
    // The soil dialog on the document's soils, shown after an import made soils.
    std::function<void(CTolvenhartDoc&)> editSoils;
    // The editing dialog of one object list, chosen by its command id (soils,
    // strata, water lines, forces, surcharges, ties); true when it changed the
    // list. Empty without windows: those commands stay greyed.
    std::function<bool(CTolvenhartDoc&, int commandId)> editObjectList;
    // The main frame's progress bar for long operations: shown with a range
    // (step 1, position 0), stepped, hidden. Each may be empty.
    // Starts the office suite the design workbooks are computed in; empty
    // without one. Opens a saved workbook for the user; empty shows nothing.
    std::function<Result<std::unique_ptr<OfficeSuite>>()> startOffice;
    std::function<void(const QString& path)> showWorkbook;
    std::function<void(int range)> showProgress;
    std::function<void()> stepProgress;
    std::function<void()> hideProgress;
    // The drawing of a view for a report; false when none could be made. Empty
    // without windows: reports then have no pictures.
    std::function<bool(DocumentView& view, ReportPicture& picture)> renderReportPicture;
    // The project was saved under `path`, however the save was asked for
    // (Save, Save As, the question before a close): the program's recent
    // files take it. Empty without windows.
    std::function<void(const QString& path)> saved;
};

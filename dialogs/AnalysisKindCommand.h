#pragma once

#include "dialogs/DStabilitySht.h"

#include <QtGlobal>

#include <functional>

class CADODatabase;
class CTolvenhartDoc;
class OSearch;
class Prompter;
class QWidget;

// The analysis-kind commands of a project view (kinds 1 to 9): the load
// combinations of the design standard, the options sheet as a wizard on the
// view's analysis, and on Finish the partial-factor classes of the kind and the
// refreshes of the view. Kinds 10 and 11 belong to their modules' dialogs.
namespace AnalysisKindCommand {

// One row of the command table.
struct KindInfo
{
    int kind;
    int commandId;
    int verificationType; // of the load combinations
    int captionId;        // of the sheet
};

// The row of a kind 1..9; null for any other.
const KindInfo* Info(int kind);

// The load combinations of a standard for a verification type: "Descrizione"
// -> "ID Combinazione". Without a standard: 1 with an empty map. No
// combination: message 2104 (caption 2103) and 0. Without a database: 1 and an
// empty map.
int LoadCombinations(CombinationMap& map, qint32 standard, qint32 verificationType,
                     CADODatabase* database, qint32 language, Prompter& prompter);

// What the view does around the command; each may be empty. An empty
// `updateGeometry` prepares the search geometry itself.
struct ViewHooks
{
    std::function<void()> updateGeometry;     // the view's update with hint 4
    std::function<void()> updateWallKindMenu; // kind 3
    std::function<void()> repaint;
    std::function<void()> refreshTitle;
    std::function<void()> setViewModified;
    // Runs the built sheet; empty runs it modally. Returns its end code.
    std::function<int(DStabilitySht&)> runSheet;
};

// Sets the partial-factor classes of a kind on Finish (table of the commands;
// classes not named are cleared, the gabion-mesh classes of kinds 1-4 kept).
void AssignClasses(const CTolvenhartDoc& doc, OSearch& search, int kind);

// The whole command. True when the sheet ended with Finish and the analysis
// was changed.
bool Run(CTolvenhartDoc& doc, OSearch& search, int kind, QWidget* parent, const ViewHooks& hooks,
         CADODatabase* database, qint32 language);

} // namespace AnalysisKindCommand

#pragma once

#include "document/ProjectWizards.h"

#include <QtGlobal>

#include <optional>
#include <vector>

class CADODatabase;
class CTolvenhartDoc;
class OSearch;
class Prompter;
struct StandardChoice;

// The partial-factor classes a design standard gives each kind of multiplier
// ("ID Tipo" of [Query Classi Moltiplicatori]), and the commands that change the
// standard and the seismic data of a project. Class ids are those of the
// standards database; 0 means no class.
namespace StandardClasses {

// Multiplier types the document keeps a class of, in the order of
// CTolvenhartDoc::m_TypeClass.
inline constexpr int kSlotTypes[12] = {6, 5, 7, 9, 11, 12, 10, 2, 8, 13, 14, 15};
inline constexpr int kSeismicType = 4;

// Index of a type in CTolvenhartDoc::m_TypeClass; -1 for a type kept elsewhere.
int SlotOf(int type);
// The document's class of a type; 0 for a type without a slot.
qint32 TypeClass(const CTolvenhartDoc& doc, int type);

// The class of `type` under `standard` in `language`: the first record of the
// query; nothing when the database has none (or cannot be read).
std::optional<qint32> ReadClass(CADODatabase& db, qint32 language, qint32 standard, int type);

// Reads the class of every kept type into its slot; a type without record keeps
// its slot's value. Nothing without a standard.
void LoadStandardClasses(CTolvenhartDoc& doc, CADODatabase& db, qint32 language);

// Applies a new standard and check switches (the choice of the standard dialog,
// already confirmed): clears the classes of forces, ties and surcharges (they
// must be chosen again), gives every soil the standard's soil classes and no
// unit-weight class, reloads the slots and the gabion mesh classes, and gives
// every analysis in `analyses` the standard's classes, no load combination and
// no results. The seismic class follows the seismic values.
void ApplyStandard(CTolvenhartDoc& doc, const StandardChoice& choice,
                   const std::vector<OSearch*>& analyses, CADODatabase& db, qint32 language);

// The change-of-standard command: the standard dialog of the document's
// wizards on the current standard (Cancel ends); for a standard, a Yes/No
// question first (No ends). True when the standard was applied.
bool ChangeStandard(CTolvenhartDoc& doc, Prompter* prompter, const std::vector<OSearch*>& analyses,
                    CADODatabase& db, qint32 language);

using QuakeValues = ::QuakeValues;

// Stores the dialog's values, updates the views, marks the document modified
// and sets the seismic class: the standard's type-4 class when a value is not 0,
// the project has a standard and the critical acceleration is not searched;
// otherwise 0.
void ApplyEarthquake(CTolvenhartDoc& doc, const QuakeValues& values, CADODatabase& db,
                     qint32 language);

} // namespace StandardClasses

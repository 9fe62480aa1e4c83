#pragma once

#include <QString>

#include <optional>

class CTolvenhartDoc;
class OAashto;

// How a wizard or a manager dialog ended, as the document needs to know it.
enum class WizardOutcome
{
    Finished,   // Finish (12325): the dialog has written the project into the document
    Cancelled  // any other end: the document is as it was
};

// The choice of the design-standard dialog of a new project.
struct StandardChoice
{
    int StandardId = 0; // 0 = no standard
    int CheckStability = 1;
    int CheckWall = 1;
    int CheckSliding = 1;
    int CheckSettlement = 1;
};

// What the earthquake dialog returns: kh, kv and the third seismic value (kPa)
// and the critical-acceleration switch.
struct QuakeValues
{
    float Kh = 0.0f;
    float Kv = 0.0f;
    float Third = 0.0f;
    int CriticalAcceleration = 0;
};

// The dialogs the document opens to build a new project and to manage its walls.
// The document calls them only through this interface, so the engine never opens
// a window itself; the user interface supplies the real dialogs. Every dialog
// edits working copies and writes them into the document only on Finish or, for
// a manager, when it reports a change.
class ProjectWizards
{
public:
    // The framework's Finish code of a wizard sheet.
    static constexpr int kFinishCode = 12325;

    virtual ~ProjectWizards() = default;

    // The design-standard dialog; nothing when it ended with anything but OK.
    virtual std::optional<StandardChoice> ChooseStandard(CTolvenhartDoc& doc) = 0;
    // The earthquake dialog on the document's seismic values; nothing unless OK.
    virtual std::optional<QuakeValues> EditEarthquake(CTolvenhartDoc&) { return std::nullopt; }

    // The new-project wizard of a gabion wall (kind 1) or a block wall (kind 2).
    // On Finish it has written the project into the document and rebuilt its strata.
    virtual WizardOutcome RunWallWizard(int kind, CTolvenhartDoc& doc) = 0;
    // The Ostrel wizard: on Finish one new Ostrel wall and its soils are in the document.
    virtual WizardOutcome RunOstrelWizard(CTolvenhartDoc& doc) = 0;
    // The AASHTO wizard fills `aashto` (never keeps it) and, on Finish, leaves the
    // name of the block wall to check in `wallName`.
    virtual WizardOutcome RunAashtoWizard(CTolvenhartDoc& doc, OAashto& aashto,
                                          QString& wallName) = 0;

    // The managers of the project's walls. Each returns true when it has written
    // changed copies back into the document's list; false when nothing changed.
    virtual bool ManageBlockWalls(CTolvenhartDoc& doc) = 0;
    virtual bool ManageGabionWalls(CTolvenhartDoc& doc) = 0;
    virtual bool ManageOstrelWalls(CTolvenhartDoc& doc) = 0;
};

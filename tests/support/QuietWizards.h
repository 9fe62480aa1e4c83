#pragma once

#include "document/ProjectWizards.h"

// Wizards and managers that show nothing: the design-standard choice is "no
// standard, every check on", every wizard is cancelled and no manager changes
// anything. Tests derive from it to script the one dialog they need.
class QuietWizards : public ProjectWizards
{
public:
    std::optional<StandardChoice> ChooseStandard(CTolvenhartDoc&) override
    {
        return StandardChoice{};
    }
    WizardOutcome RunWallWizard(int, CTolvenhartDoc&) override { return WizardOutcome::Cancelled; }
    WizardOutcome RunOstrelWizard(CTolvenhartDoc&) override { return WizardOutcome::Cancelled; }
    WizardOutcome RunAashtoWizard(CTolvenhartDoc&, OAashto&, QString&) override
    {
        return WizardOutcome::Cancelled;
    }
    bool ManageBlockWalls(CTolvenhartDoc&) override { return false; }
    bool ManageGabionWalls(CTolvenhartDoc&) override { return false; }
    bool ManageOstrelWalls(CTolvenhartDoc&) override { return false; }
};

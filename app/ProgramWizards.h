#pragma once

#include "document/ProjectWizards.h"

class QWidget;

// The dialogs the program gives its project documents: the design-standard
// choice, the earthquake values, the managers of the block walls and the
// gabion walls and the Ostrel walls, and the new-project wizards.
class ProgramWizards : public ProjectWizards
{
public:
    explicit ProgramWizards(QWidget* parent = nullptr) : m_parent(parent) {}

    std::optional<StandardChoice> ChooseStandard(CTolvenhartDoc& doc) override;
    std::optional<QuakeValues> EditEarthquake(CTolvenhartDoc& doc) override;
    bool ManageBlockWalls(CTolvenhartDoc& doc) override;
    bool ManageGabionWalls(CTolvenhartDoc& doc) override;
    bool ManageOstrelWalls(CTolvenhartDoc& doc) override;
    WizardOutcome RunOstrelWizard(CTolvenhartDoc& doc) override;
    WizardOutcome RunAashtoWizard(CTolvenhartDoc& doc, OAashto& aashto, QString& wallName) override;
    WizardOutcome RunWallWizard(int kind, CTolvenhartDoc& doc) override;

private:
    QWidget* m_parent;
};

#pragma once

#include "document/ProjectWizards.h"

class QWidget;

// The dialogs the program gives its project documents: the design-standard
// choice, the earthquake values and the new-project wizard of gabion and block
// walls; wizards and wall managers not in this build answer as unavailable.
class ProgramWizards : public UnavailableWizards
{
public:
    explicit ProgramWizards(QWidget* parent = nullptr) : m_parent(parent) {}

    std::optional<StandardChoice> ChooseStandard(CTolvenhartDoc& doc) override;
    std::optional<QuakeValues> EditEarthquake(CTolvenhartDoc& doc) override;
    WizardOutcome RunWallWizard(int kind, CTolvenhartDoc& doc) override;

private:
    QWidget* m_parent;
};

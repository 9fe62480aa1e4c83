#pragma once

#include "document/ProjectWizards.h"

class QWidget;

// The dialogs the program gives its project documents: the design-standard
// choice and the earthquake values; wizards and wall managers not in this build
// answer as unavailable.
class ProgramWizards : public UnavailableWizards
{
public:
    explicit ProgramWizards(QWidget* parent = nullptr) : m_parent(parent) {}

    std::optional<StandardChoice> ChooseStandard(CTolvenhartDoc& doc) override;
    std::optional<QuakeValues> EditEarthquake(CTolvenhartDoc& doc) override;
    WizardOutcome RunOstrelWizard(CTolvenhartDoc& doc) override;
    WizardOutcome RunAashtoWizard(CTolvenhartDoc& doc, OAashto& aashto, QString& wallName) override;

private:
    QWidget* m_parent;
};

#pragma once

#include "dialogs/StabilityTypes.h"
#include "model/SearchParameters.h"
#include "model/Units.h"
#include "platform/ui/PropertyPage.h"

#include <QString>

class DStabilitySht;
class DataExchange;
class OSearch;

// What every page of the kinds shares: the sheet, Back after a combination
// page, and Finish = the page's leave check, then the sheet's apply.
class DStabilityPage : public PropertyPage
{
    Q_OBJECT
public:
    DStabilityPage(DStabilitySht& sheet, int templateId);

    // The kind's own writes into the analysis on Finish (first pages of a kind).
    virtual void ApplyToSearch(OSearch& /*search*/) {}

protected:
    bool onWizardFinish() override;
    // Posts `flags` plus Back when a combination page precedes.
    void PostButtons(int flags, bool backAfterCombination = true);
    SearchParameters& Params() const;
    UnitSystem Units() const;
    // Appends `suffix` to the text of a label of the template.
    void AppendToLabel(int id, const QString& suffix);
    // Message with an error icon and focus on a control; always false.
    bool Refuse(int textId, int captionId, int focusId);
    // An abscissa of a search window, in the units shown: refused, naming the
    // field and the range, beyond the section's ground profile (or, without a
    // section, beyond the lengths the section keeps).
    void WithinSection(DataExchange& dx, int id, double& value) const;

    DStabilitySht& m_sheet;
    bool m_bActivated = false;
};

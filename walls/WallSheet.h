#pragma once

#include "model/OSoil.h"
#include "model/Units.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/WizardSheet.h"

#include <QString>

#include <memory>
#include <vector>

class QComboBox;

using WallSoilList = std::vector<std::unique_ptr<OSoil>>;

// What the block-wall and gabion-wall sheets share: the lists and settings the
// manager passes on, the manager's wall combo (read for name checks and for the
// base walls), the wizard and new-wall flags, and the commit of every page.
class WallSheet : public WizardSheet
{
    Q_OBJECT
public:
    WallSheet(qint32 standardId, UnitSystem units, const WallSoilList& soils, QComboBox* wallCombo,
              int captionId, QWidget* parent);

    qint32 m_nStandardId;
    UnitSystem m_nUnitSystem;
    const WallSoilList& m_Soils;
    QComboBox* m_pWallCombo;
    int m_bWizard = 0;
    int m_bNewWall = 0;

    virtual QString WallName() const = 0;
    // Commits the pages into the wall; false after activating the page that failed.
    virtual bool SaveData() = 0;

protected:
    // Shows a page whose commit failed; always false.
    bool FailOn(PropertyPage& page);
};

// A page of a wall sheet with the helpers every such page uses.
class WallPage : public PropertyPage
{
    Q_OBJECT
public:
    WallPage(WallSheet& sheet, int templateId);

protected:
    // " [ft]:" in the imperial system, " [m]:" otherwise, after the label's text.
    void AppendUnit(int labelId);
    // A message with the error icon; the control gets the focus (an edit with
    // its text selected). Always false, so that the page stays.
    bool Refuse(int textId, int captionId, int focusId);
    // A new wall's name from edit 1016, upper-cased, into `name`: refused with
    // `emptyText` when empty, with 2059 when a wall of the manager has it (exact).
    // Walls that have a name keep it: true without a look at the edit.
    bool TakeNewName(QString& name, int emptyText, int captionId);
    void ShowItem(int id, bool on);
    void EnableItem(int id, bool on);
    // The wizard buttons, when the sheet runs as a wizard.
    void SetButtons(int flags);
    float ToDisplay(double metres) const;
    float ToMetres(double shown) const;

    WallSheet& m_base;
};

// The unit suffix of length labels in a unit system.
QString LengthSuffix(UnitSystem units);

// Soil combos: every soil by name with the soil as item data.
void FillSoilCombo(QComboBox* combo, const WallSoilList& soils);
// Selects the first soil whose name begins with the soil's name ignoring case,
// or the first soil when there is none.
void SelectSoil(QComboBox* combo, const OSoil* soil);
OSoil* ComboSoil(const QComboBox* combo);
// Fills a combo with the items of a string of the language pack.
void FillComboFromString(QComboBox* combo, int stringId);

#include "dialogs/DStabilityPage.h"

#include "dialogs/DStabilitySht.h"
#include "dialogs/controls/CFlexGrid.h"
#include "dialogs/controls/CFlexGridEditor.h"
#include "dialogs/controls/GridEnterKey.h"
#include "dialogs/controls/ReplaceControl.h"
#include "model/LengthLimit.h"
#include "model/OBlock.h"
#include "model/OGabionWall.h"
#include "model/OSearch.h"
#include "model/Units.h"
#include "platform/CFormat.h"
#include "platform/LanguagePack.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/QtPrompter.h"
#include "standards/CADODatabase.h"
#include "standards/ComboResource.h"
#include "standards/tables/TClassiMoltiplicatori.h"
#include "standards/tables/TQueryMoltiplicatori.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <type_traits>

DStabilityPage::DStabilityPage(DStabilitySht& sheet, int templateId)
    : PropertyPage(templateId), m_sheet(sheet)
{
}

bool DStabilityPage::onWizardFinish()
{
    if (!onKillActive())
        return false;
    m_sheet.ApplyOptions();
    return true;
}

void DStabilityPage::PostButtons(int flags, bool backAfterCombination)
{
    if (backAfterCombination && m_sheet.m_pCombination)
        flags |= WizardSheet::Back;
    m_sheet.setWizardButtons(flags);
}

SearchParameters& DStabilityPage::Params() const
{
    return m_sheet.m_Params;
}

UnitSystem DStabilityPage::Units() const
{
    return m_sheet.m_nUnitSystem;
}

void DStabilityPage::AppendToLabel(int id, const QString& suffix)
{
    if (auto* label = itemAs<QLabel>(id))
        label->setText(label->text() + suffix);
}

bool DStabilityPage::Refuse(int textId, int captionId, int focusId)
{
    QtPrompter::current().message(textId, captionId, Prompter::Icon::Error, Prompter::Buttons::Ok);
    if (QWidget* w = item(focusId))
        w->setFocus();
    return false;
}

void DStabilityPage::WithinSection(DataExchange& dx, int id, double& value) const
{
    if (!m_sheet.m_SectionExtent)
        return dx.length(id, value, MaxUserLength(Units()));
    dx.number(id, value);
    const auto [least, most] = *m_sheet.m_SectionExtent;
    dx.range(id, value, FieldRange{FixedToLength(least, Units()), FixedToLength(most, Units())});
}

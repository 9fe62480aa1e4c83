#include "dialogs/DCedimentoDlg.h"

#include "dialogs/DStabilitySht.h"
#include "dialogs/StabilityKit.h"
#include "dialogs/controls/CFlexGrid.h"
#include "dialogs/controls/CFlexGridEditor.h"
#include "dialogs/controls/GridEnterKey.h"
#include "dialogs/controls/ReplaceControl.h"
#include "model/OBlock.h"
#include "model/OGabionWall.h"
#include "model/OSearch.h"
#include "model/LengthLimit.h"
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

DCedimentoDlg::DCedimentoDlg(DStabilitySht& sheet)
    : DPointTablePage(sheet, kTemplateId),
      m_fAbscissa(FixedToLength(sheet.m_Params.EntryStartX, sheet.m_nUnitSystem))
{
}

bool DCedimentoDlg::onInitDialog()
{
    AppendToLabel(kAbscissaLabel, StabilityKit::LengthUnit(Units()) + QStringLiteral(":"));
    InitGrid(true);
    updateData(false);
    return true;
}

void DCedimentoDlg::doDataExchange(DataExchange& dx)
{
    dx.length(kAbscissa, m_fAbscissa, MaxUserLength(Units()));
}

bool DCedimentoDlg::onSetActive()
{
    PostButtons(WizardSheet::Finish);
    FocusGridWhenShown();
    if (m_bActivated)
        updateData(false);
    m_bActivated = true;
    return true;
}

bool DCedimentoDlg::IsColumnIncreasing(const std::vector<double>& values)
{
    for (size_t i = 1; i < values.size(); ++i)
        if (!(values[i] > values[i - 1]))
            return false;
    return true;
}

bool DCedimentoDlg::onKillActive()
{
    if (!CheckCells())
        return false;
    if (!IsColumnIncreasing(ColumnValues(1)))
        return Refuse(StabilityKit::kMsgColumnOrder, StabilityKit::kCaptionSettlement, kGrid);
    if (!updateData(true))
        return false;
    SearchParameters& p = Params();
    p.EntryStartX = UserLengthToFixed(m_fAbscissa, Units());
    ReadGridPoints();
    p.Kind = SearchParameters::KindSettlement;
    p.DisplacementMethod = SearchParameters::MethodRigid;
    return true;
}

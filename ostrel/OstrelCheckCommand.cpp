#include "ostrel/OstrelCheckCommand.h"

#include "document/CTolvenhartDoc.h"
#include "document/checks/PreRunChecks.h"
#include "model/OOstrel.h"
#include "model/OSearch.h"
#include "model/Units.h"
#include "ostrel/COstrelInterface.h"
#include "ostrel/DOstrelExecuteDlg.h"
#include "ostrel/DOstrelStripDlg.h"
#include "ostrel/OstrelDialogs.h"

namespace OstrelCheckCommand {

bool Choose(CTolvenhartDoc& doc, OSearch& s, QWidget* parent)
{
    const QString current =
        s.Params.Kind == SearchParameters::KindOstrelCheck ? s.OstrelWallName : QString();
    DOstrelCheckDLg dlg(current, doc.m_OstrelWalls, parent);
    if (dlg.doModal() != 1)
        return false;
    s.Params.Kind = SearchParameters::KindOstrelCheck;
    s.OstrelWallName = dlg.m_strName;
    return true;
}

bool Execute(CTolvenhartDoc& doc, OSearch& s, QWidget* parent,
             const WorkbookExchangeServices& services, const std::function<void()>& clearResults)
{
    if (CheckBeforeRun(doc, s) != 1)
        return false;
    OOstrel* wall = s.OstrelWall.get();
    if (!wall)
        return false;
    if (s.HasResults) {
        // Cancel keeps the results of the earlier run and the strip counts typed
        // for it: nothing runs.
        DOstrelExecuteDlg dialog(doc.m_nUnitSystem, *wall, parent);
        if (dialog.doModal() != 1)
            return false;
        if (clearResults)
            clearResults();
        if (dialog.m_bFirstLevel) {
            wall->FirstLevelDepth = static_cast<float>(
                FromUserUnits(dialog.m_dDepth, kQtyLength, doc.m_nUnitSystem));
            wall->ResultFlag = 1;
        } else {
            wall->ResultFlag = 0;
        }
    }
    OstrelExchangeServices ostrel;
    static_cast<WorkbookExchangeServices&>(ostrel) = services;
    ostrel.stripDialog = [parent](OOstrel& checked) {
        DOstrelStripDlg dialog(checked, parent);
        return dialog.doModal() == 1;
    };
    return ExecuteOstrelCheck(doc, s, ostrel);
}

} // namespace OstrelCheckCommand

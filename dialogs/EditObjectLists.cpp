/*
 * Maps a command id to the dialog that edits the matching list of the document, builds that dialog
 * on the document's own lists, runs it modally and reports whether it changed the list.
 */
#include "dialogs/EditObjectLists.h"

#include "dialogs/DForceDlg.h"
#include "dialogs/DPressureDlg.h"
#include "dialogs/DSoilDlg.h"
#include "dialogs/DStrataDlg.h"
#include "dialogs/DTieDlg.h"
#include "dialogs/DWaterDlg.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"

namespace {

// The flag is read after doModal has returned, so changes already stored in the working copies
// count even when the dialog ended by Cancel.
bool run(ObjectListDlg& dlg, CADODatabase* database)
{
    // Without a database the dialog keeps the one it was constructed with.
    if (database)
        dlg.setDatabase(database);
    dlg.doModal();
    return dlg.m_bListModified != 0;
}

} // namespace

bool EditObjectList(CTolvenhartDoc& doc, int commandId, QWidget* parent, CADODatabase* database)
{
    const int standard = doc.m_nStandardId;
    const UnitSystem units = doc.m_nUnitSystem;
    switch (commandId) {
    case CommandId::Soils: {
        DSoilDlg dlg(standard, units, doc.m_Soils, doc.m_Strata, doc.m_BlockWalls,
                     doc.m_GabionWalls, doc.m_OstrelWalls, parent);
        return run(dlg, database);
    }
    case CommandId::Strata: {
        DStrataDlg dlg(units, doc.m_Strata, doc.m_Soils, parent);
        return run(dlg, database);
    }
    case CommandId::WaterLines: {
        DWaterDlg dlg(units, doc.m_WaterLines, parent);
        return run(dlg, database);
    }
    case CommandId::Forces: {
        DForceDlg dlg(standard, units, doc.m_Forces, parent);
        return run(dlg, database);
    }
    case CommandId::Pressures: {
        DPressureDlg dlg(standard, units, doc.m_Pressures, parent);
        return run(dlg, database);
    }
    case CommandId::Ties: {
        DTieDlg dlg(standard, units, doc.m_Forces, doc.m_Segments, parent);
        return run(dlg, database);
    }
    // An unknown command id opens nothing and reports no change.
    default:
        return false;
    }
}

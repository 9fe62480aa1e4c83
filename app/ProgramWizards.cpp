#include "app/ProgramWizards.h"

#include "aashto/DAashtoWizardSht.h"
#include "app/ResourceIds.h"
#include "dialogs/DNormativaDlg.h"
#include "dialogs/DQuakeDlg.h"
#include "document/CTolvenhartDoc.h"
#include "ostrel/DOstrelDlg.h"
#include "ostrel/DOstrelWizardSht.h"
#include "platform/LanguagePack.h"
#include "standards/CADODatabase.h"
#include "standards/Settings.h"
#include "walls/DBlockDlg.h"
#include "walls/DWallDlg.h"
#include "walls/DWizardSht.h"

#include <QMainWindow>
#include <QStatusBar>

std::optional<StandardChoice> ProgramWizards::ChooseStandard(CTolvenhartDoc& doc)
{
    DNormativaDlg dlg(g_StandardsDb, g_LanguageId, doc.m_nStandardId, m_parent);
    if (dlg.doModal() != 1)
        return std::nullopt;
    StandardChoice choice;
    choice.StandardId = dlg.m_nStandardId;
    choice.CheckStability = dlg.m_nStability;
    choice.CheckWall = dlg.m_nWall;
    choice.CheckSliding = dlg.m_nSliding;
    choice.CheckSettlement = dlg.m_nSettlement;
    // Without a standard every analysis stays greyed; the user hears why at once.
    if (choice.StandardId == 0)
        if (auto* frame = qobject_cast<QMainWindow*>(m_parent))
            frame->statusBar()->showMessage(LanguagePack::text(StringId::NoStandard));
    return choice;
}

std::optional<QuakeValues> ProgramWizards::EditEarthquake(CTolvenhartDoc& doc)
{
    DQuakeDlg dlg(doc.m_nUnitSystem, doc.m_fSeismicKh, doc.m_fSeismicKv, doc.m_fSeismicThird,
                  doc.m_bCriticalAcceleration, m_parent);
    if (dlg.doModal() != 1)
        return std::nullopt;
    return QuakeValues{dlg.m_fKh, dlg.m_fKv, dlg.m_fThird, dlg.m_bCritical};
}

bool ProgramWizards::ManageBlockWalls(CTolvenhartDoc& doc)
{
    DBlockDlg dlg(doc.m_nStandardId, doc.m_nUnitSystem, doc.m_BlockWalls, doc.m_Soils, m_parent);
    dlg.doModal();
    return dlg.m_bChanged != 0;
}

bool ProgramWizards::ManageGabionWalls(CTolvenhartDoc& doc)
{
    DWallDlg dlg(doc.m_nStandardId, doc.m_nUnitSystem, doc.m_GabionWalls, doc.m_Soils, m_parent);
    dlg.doModal();
    return dlg.m_bChanged != 0;
}

bool ProgramWizards::ManageOstrelWalls(CTolvenhartDoc& doc)
{
    DOstrelDlg dlg(doc.m_nUnitSystem, doc, m_parent);
    dlg.doModal();
    return dlg.m_bChanged != 0;
}

WizardOutcome ProgramWizards::RunAashtoWizard(CTolvenhartDoc& doc, OAashto& aashto,
                                              QString& wallName)
{
    DAashtoWizardSht sheet(doc, aashto, m_parent);
    if (sheet.doModal() != kFinishCode)
        return WizardOutcome::Cancelled;
    wallName = sheet.m_strCheckWall;
    return WizardOutcome::Finished;
}

WizardOutcome ProgramWizards::RunOstrelWizard(CTolvenhartDoc& doc)
{
    DOstrelWizardSht sheet(doc, m_parent);
    return sheet.doModal() == kFinishCode ? WizardOutcome::Finished : WizardOutcome::Cancelled;
}

WizardOutcome ProgramWizards::RunWallWizard(int kind, CTolvenhartDoc& doc)
{
    DWizardSht sheet(kind, doc, &g_StandardsDb, m_parent);
    return sheet.doModal() == kFinishCode ? WizardOutcome::Finished : WizardOutcome::Cancelled;
}

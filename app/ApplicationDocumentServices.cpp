#include "app/ApplicationDocumentServices.h"

#include "app/CTolvenhartApp.h"
#include "app/ProgramWizards.h"
#include "dialogs/CDxfDlg.h"
#include "dialogs/EditObjectLists.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "document/run/RunMessageIds.h"
#include "document/run/RunMessages.h"
#include "document/run/WaitExecutionDlg.h"
#include "model/BedrockSoil.h"
#include "model/OOstrel.h"
#include "platform/LanguagePack.h"
#include "platform/ui/QtPrompter.h"
#include "reports/OfficeStartWait.h"
#include "reports/ViewPicture.h"
#include "standards/CADODatabase.h"
#include "standards/ProductCatalogue.h"
#include "standards/Settings.h"
#include "view/CTolvenhartView.h"

#include "platform/office/WarmOffice.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

DocumentServices ApplicationDocumentServices(CTolvenhartApp& app)
{
    DocumentServices services;
    services.prompter = &QtPrompter::current();
    services.products = &g_ProductCatalogue;
    services.bedrockSoil = &g_BedrockSoil;
    services.unitSystem = app.m_nUnitSystem;
    services.startChoice = &app.m_nStartChoice;
    services.wizards = &app.wizards();
    services.solverPath = g_SolverPath;
    services.saved = [&app](const QString& path) { app.AddRecentFile(path); };
    // A run is watched by the wait dialog over the active window.
    services.waitForRun = [](SolverRunInfo& run, const QString& titleSuffix) {
        WaitExecutionDlg dialog(run, RunMessages(QtPrompter::current(), &LanguagePack::text),
                                titleSuffix, LanguagePack::text(runmsg::kCaptionRun),
                                QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted;
    };
    // The object lists of the section are edited in their dialogs over the
    // active window; the DXF import shows the soil dialog on what it made.
    services.editObjectList = [](CTolvenhartDoc& doc, int commandId) {
        return EditObjectList(doc, commandId, QApplication::activeWindow());
    };
    services.editSoils = [](CTolvenhartDoc& doc) {
        EditObjectList(doc, CommandId::Soils, QApplication::activeWindow());
    };
    // A project whose products disagree with the catalogue is not opened beside
    // another: the shared catalogue is already what the open project needs.
    services.otherProjectsOpen = [&app] { return app.OpenProjectCount() > 0; };
    services.loadStandardClasses = [](CTolvenhartDoc& doc) { doc.LoadStandardClasses(); };
    // A facing standard the database lacks leaves the wall's facing values as
    // they are; the Ostrel checks refuse such a wall.
    services.loadOstrelFacing = [](OOstrel& wall) { (void)wall.LoadFacingValues(g_StandardsDb); };
    // The section's drawing in a report, drawn as the view shows it.
    services.renderReportPicture = [](DocumentView& view, ReportPicture& picture) {
        const auto* projectView = dynamic_cast<const CTolvenhartView*>(&view);
        return projectView && RenderViewPicture(*projectView, picture);
    };
    // The DXF import reads with the main frame's progress bar and lets the user
    // choose the layers in the layer dialog.
    services.showProgress = [&app](int range) {
        app.SetProgressRange(range);
        app.SetProgressStep(1);
        app.SetProgressPos(0);
        app.ShowProgress();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    };
    services.stepProgress = [&app] { app.StepProgress(); };
    services.hideProgress = [&app] {
        QApplication::restoreOverrideCursor();
        app.HideProgress();
    };
    services.chooseDxfLayers = [](DXF& drawing) {
        CDxfDlg dialog(drawing, QApplication::activeWindow());
        return dialog.doModal() == 1;
    };
    // The design workbooks are computed in the office the program keeps
    // running, started as the Report command starts its office: on a thread of
    // its own under the wait window, so that the program's windows repaint.
    // A saved copy opens on the desktop for the user.
    services.startOffice = [&app]() -> Result<std::unique_ptr<OfficeSuite>> {
        const std::shared_ptr<WarmOffice> warm = app.warmOffice();
        if (!warm)
            return Error{Error::NotFound, QStringLiteral("No office program to start.")};
        return OfficeStartWait::run([warm] { return warm->lease(); }, nullptr,
                                    OfficeStartWait::kCheckLimitText);
    };
    services.showWorkbook = [](const QString& path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return services;
}

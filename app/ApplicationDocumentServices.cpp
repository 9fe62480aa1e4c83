#include "app/ApplicationDocumentServices.h"

#include "app/CTolvenhartApp.h"
#include "app/ProgramWizards.h"
#include "document/CTolvenhartDoc.h"
#include "document/run/RunMessageIds.h"
#include "document/run/RunMessages.h"
#include "document/run/WaitExecutionDlg.h"
#include "model/BedrockSoil.h"
#include "model/OOstrel.h"
#include "platform/LanguagePack.h"
#include "platform/ui/QtPrompter.h"
#include "standards/CADODatabase.h"
#include "standards/ProductCatalogue.h"
#include "standards/Settings.h"

#include "platform/office/LibreOfficeSuite.h"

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
    // A run is watched by the wait dialog over the active window.
    services.waitForRun = [](SolverRunInfo& run, const QString& titleSuffix) {
        WaitExecutionDlg dialog(run, RunMessages(QtPrompter::current(), &LanguagePack::text),
                                titleSuffix, LanguagePack::text(runmsg::kCaptionRun),
                                QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted;
    };
    services.loadStandardClasses = [](CTolvenhartDoc& doc) { doc.LoadStandardClasses(); };
    // A facing standard the database lacks leaves the wall's facing values as
    // they are; the Ostrel checks refuse such a wall.
    services.loadOstrelFacing = [](OOstrel& wall) { (void)wall.LoadFacingValues(g_StandardsDb); };
    // The design workbooks are computed in LibreOffice; a saved copy opens on
    // the desktop for the user.
    services.startOffice = []() -> Result<std::unique_ptr<OfficeSuite>> {
        auto started = LibreOfficeSuite::start();
        if (!started.ok())
            return started.error();
        return std::unique_ptr<OfficeSuite>(std::move(started).value());
    };
    services.showWorkbook = [](const QString& path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return services;
}

#include "app/ApplicationDocumentServices.h"

#include "app/CTolvenhartApp.h"
#include "document/CTolvenhartDoc.h"
#include "model/BedrockSoil.h"
#include "model/OOstrel.h"
#include "platform/ui/QtPrompter.h"
#include "standards/CADODatabase.h"
#include "standards/ProductCatalogue.h"
#include "standards/Settings.h"
#include "view/StateView.h"

DocumentServices ApplicationDocumentServices(CTolvenhartApp& app)
{
    DocumentServices services;
    services.prompter = &QtPrompter::current();
    services.products = &g_ProductCatalogue;
    services.bedrockSoil = &g_BedrockSoil;
    services.unitSystem = app.m_nUnitSystem;
    services.startChoice = &app.m_nStartChoice;
    services.solverPath = g_SolverPath;
    services.loadStandardClasses = [](CTolvenhartDoc& doc) { doc.LoadStandardClasses(); };
    // A facing standard the database lacks leaves the wall's facing values as
    // they are; the Ostrel checks refuse such a wall.
    services.loadOstrelFacing = [](OOstrel& wall) { (void)wall.LoadFacingValues(g_StandardsDb); };
    services.makeViewState = [](CTolvenhartDoc& doc) -> std::unique_ptr<DocumentView> {
        return std::make_unique<StateView>(doc, false);
    };
    return services;
}

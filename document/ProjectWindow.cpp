#include "document/ProjectWindow.h"

#include "app/BedrockSoil.h"
#include "app/CTolvenhartApp.h"
#include "app/ProductCatalogue.h"
#include "app/Settings.h"
#include "document/CTolvenhartDoc.h"
#include "model/OAashto.h"
#include "platform/ui/QtPrompter.h"

#include <QPalette>

ProjectWindow* ProjectWindow::Create(const DocumentServices& services, const QString& path)
{
    auto doc = std::make_unique<CTolvenhartDoc>(services);
    CTolvenhartDoc& project = *doc;
    // The window attaches itself as the view before the document is built, as
    // the wizards hand their results to the first view.
    auto* window = new ProjectWindow(std::move(doc));
    const bool made = path.isEmpty() ? project.OnNewDocument() : project.OnOpenDocument(path);
    if (!made) {
        delete window;
        return nullptr;
    }
    return window;
}

ProjectWindow::ProjectWindow(std::unique_ptr<CTolvenhartDoc> doc) : m_doc(std::move(doc))
{
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    setMinimumSize(200, 150);
    m_doc->AttachView(this);
}

ProjectWindow::~ProjectWindow()
{
    m_doc->DetachView(this);
}

void ProjectWindow::OnUpdate(int)
{
    update();
}

void ProjectWindow::WriteText(TagWriter&) const {}

bool ProjectWindow::ReadText(TagReader&)
{
    return false;
}

// Without the project view there is no analysis to own the AASHTO data: it goes.
void ProjectWindow::TakeAashtoAnalysis(std::unique_ptr<OAashto>, const QString&) {}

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
    return services;
}

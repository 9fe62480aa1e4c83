#include "document/ProjectWindow.h"

#include "document/CTolvenhartDoc.h"
#include "model/OAashto.h"
#include "model/OOstrel.h"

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

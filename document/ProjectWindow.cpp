#include "document/ProjectWindow.h"

#include "document/CTolvenhartDoc.h"
#include "model/OAashto.h"
#include "model/OOstrel.h"

#include "platform/Prompter.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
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
    if (m_doc->Services().makeViewState)
        m_state = m_doc->Services().makeViewState(*m_doc);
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

void ProjectWindow::WriteText(TagWriter& out) const
{
    if (m_state)
        m_state->WriteText(out);
}

bool ProjectWindow::ReadText(TagReader& in)
{
    return m_state && m_state->ReadText(in);
}

void ProjectWindow::PresetNewProjectMapping()
{
    if (m_state)
        m_state->PresetNewProjectMapping();
}

// Without a view state there is no analysis to own the AASHTO data: it goes.
void ProjectWindow::TakeAashtoAnalysis(std::unique_ptr<OAashto> aashto, const QString& wallName)
{
    if (m_state)
        m_state->TakeAashtoAnalysis(std::move(aashto), wallName);
}

OSearch* ProjectWindow::Analysis()
{
    return m_state ? m_state->Analysis() : nullptr;
}

void ProjectWindow::SerializeView(Archive& ar)
{
    if (m_state)
        m_state->SerializeView(ar);
    else
        DocumentView::SerializeView(ar);
}

QString ProjectWindow::FrameTitle() const
{
    return parentWidget() ? parentWidget()->windowTitle() : windowTitle();
}

void ProjectWindow::SetFrameTitle(const QString& title)
{
    if (!title.isEmpty() && parentWidget())
        parentWidget()->setWindowTitle(title);
}

bool ProjectWindow::IsActiveView() const
{
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    return frame && frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame;
}

bool ProjectWindow::SaveModified()
{
    if (!m_doc->IsModified())
        return true;
    Prompter* prompter = m_doc->Services().prompter;
    if (!prompter)
        return true;
    const QString name = !m_doc->GetPathName().isEmpty()
                             ? QFileInfo(m_doc->GetPathName()).fileName()
                         : !m_doc->GetTitle().isEmpty() ? m_doc->GetTitle()
                                                        : FrameTitle();
    const Prompter::Answer answer =
        prompter->messageText(QStringLiteral("Save changes to %1?").arg(name), QString(),
                              Prompter::Icon::Warning, Prompter::Buttons::YesNoCancel);
    if (answer == Prompter::Cancel)
        return false;
    if (answer != Prompter::Yes)
        return true;
    return m_doc->DoSave(m_doc->GetPathName(), true);
}

void ProjectWindow::closeEvent(QCloseEvent* event)
{
    if (!SaveModified()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

/*
 * Wraps one CTolvenhartView in an MDI sub-window that deletes itself on close. Its title is built
 * from the view's document title, the analysis kind and the view's name, then cut to MaxTitle
 * characters.
 */
#include "view/CChildFrame.h"

#include "document/CTolvenhartDoc.h"
#include "model/OSearch.h"
#include "view/CTolvenhartView.h"

CChildFrame::CChildFrame(CTolvenhartView* view, QWidget* parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(view);
    // The title is set once here; later changes show only when OnUpdateFrameTitle is called again.
    OnUpdateFrameTitle();
}

CTolvenhartView* CChildFrame::view() const
{
    return qobject_cast<CTolvenhartView*>(widget());
}

QString CChildFrame::FrameTitle(const QString& documentTitle, int kind, const QString& viewName)
{
    QString title = documentTitle + CTolvenhartView::KindText(kind);
    if (!viewName.isEmpty())
        title += QStringLiteral(" - ") + viewName;
    return title.left(MaxTitle);
}

void CChildFrame::OnUpdateFrameTitle()
{
    const CTolvenhartView* v = view();
    if (!v)
        return;
    const QString title = FrameTitle(v->document().GetTitle(), v->search().Params.Kind,
                                     v->state().m_strViewName);
    // Comparing first skips setting the title again when nothing changed.
    if (title != windowTitle())
        setWindowTitle(title);
}

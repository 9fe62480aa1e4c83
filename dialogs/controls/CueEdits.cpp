#include "dialogs/controls/CueEdits.h"

#include <QEvent>
#include <QLineEdit>

void CueEdits::watch(QLineEdit* edit)
{
    if (edit)
        edit->installEventFilter(this);
}

bool CueEdits::eventFilter(QObject* watched, QEvent* event)
{
    auto* e = qobject_cast<QLineEdit*>(watched);
    if (e && event->type() == QEvent::FocusIn && !e->isModified()) {
        m_strSaved = e->text();
        if (!m_offerZero || m_offerZero(e))
            e->setText(QStringLiteral("0."));
        e->selectAll();
        e->setModified(false);
    } else if (e && event->type() == QEvent::FocusOut && !e->isModified()) {
        e->setText(m_strSaved);
    }
    return QObject::eventFilter(watched, event);
}

#include "platform/ui/GreyedItemPrompts.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusTipEvent>

GreyedItemPrompts::GreyedItemPrompts(QMenu* menu) : QObject(menu), m_menu(menu) {}

bool GreyedItemPrompts::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_menu)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        QAction* under = m_menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        const bool greyed = under && !under->isEnabled() && !under->isSeparator() &&
                            !under->menu() && !under->statusTip().isEmpty();
        show(greyed ? under : nullptr);
        break;
    }
    case QEvent::Leave:
    case QEvent::Hide:
        show(nullptr);
        break;
    default:
        break;
    }
    return false;
}

void GreyedItemPrompts::show(QAction* action)
{
    if (action == m_shown)
        return;
    // An empty prompt ends the one shown (the window then shows its own text).
    if (action || m_shown) {
        QStatusTipEvent tip(action ? action->statusTip() : QString());
        QCoreApplication::sendEvent(promptTarget(), &tip);
    }
    m_shown = action;
}

QWidget* GreyedItemPrompts::promptTarget() const
{
    QWidget* w = m_menu;
    while (qobject_cast<QMenu*>(w) && w->parentWidget())
        w = w->parentWidget();
    return w;
}

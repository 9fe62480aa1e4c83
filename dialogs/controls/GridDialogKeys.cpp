#include "dialogs/controls/GridDialogKeys.h"

#include "dialogs/controls/CConfigListCtrl.h"

#include <QKeyEvent>
#include <QWidget>

bool RouteDialogKeyToGrid(QWidget& dialog, CConfigListCtrl* grid, QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool dialogKey =
        key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape;
    if (!dialogKey || (widget != &dialog && !dialog.isAncestorOf(widget)))
        return false;
    if (type == QEvent::KeyRelease && !key->isAutoRepeat() && grid)
        grid->OnDialogKey(key->key() == Qt::Key_Escape ? Qt::Key_Escape : Qt::Key_Return);
    return true;
}

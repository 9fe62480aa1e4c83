#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;

// Menus show the prompt of the item under the mouse in the status bar, but
// only for items that can be chosen. A greyed item often has the more useful
// prompt (what it is waiting for), so this filter shows its prompt too while
// the mouse rests on it, and takes it away when the mouse leaves or the menu
// closes.
class GreyedItemPrompts : public QObject
{
    Q_OBJECT
public:
    explicit GreyedItemPrompts(QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(QAction* action);
    // The widget whose window shows the prompt: the bar or window that opened
    // the menu chain (a menu is a window of its own, which a prompt never leaves).
    QWidget* promptTarget() const;

    QMenu* m_menu;
    QPointer<QAction> m_shown;
};

#include "platform/ui/MenuBuilder.h"

#include "platform/ui/ActionCommandUI.h"
#include "platform/ui/GreyedItemPrompts.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

QAction* MenuBuilder::commandAction(int id, const QString& text, QObject* parent,
                                    const Hooks& hooks)
{
    auto* action = new QAction(text, parent);
    action->setData(id);
    ActionCommandUI::setOwnPrompt(action);
    QObject::connect(action, &QAction::triggered, action, [id, command = hooks.command] {
        if (command)
            command(id);
    });
    return action;
}

void MenuBuilder::addItems(QMenu* menu, const std::vector<MenuItemResource>& items,
                           const Hooks& hooks)
{
    menu->installEventFilter(new GreyedItemPrompts(menu));
    for (const MenuItemResource& item : items) {
        if (item.separator) {
            menu->addSeparator();
        } else if (item.isPopup()) {
            QMenu* sub = menu->addMenu(item.text);
            addItems(sub, item.items, hooks);
        } else {
            menu->addAction(commandAction(item.id, item.text, menu, hooks));
        }
    }
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, showing = hooks.showing] {
        if (showing)
            showing(menu);
    });
}

QList<QAction*> MenuBuilder::build(QMenuBar* bar, const MenuResource& menu,
                                   const std::vector<AcceleratorResource>* accelerators,
                                   const Hooks& hooks)
{
    for (const MenuItemResource& item : menu.items) {
        QMenu* popup = bar->addMenu(item.text);
        addItems(popup, item.items, hooks);
    }
    QList<QAction*> extra;
    if (!accelerators)
        return extra;
    const QList<QAction*> commands = commandActions(bar->actions());
    for (const AcceleratorResource& accel : *accelerators) {
        const QKeySequence key(accel.key, QKeySequence::PortableText);
        QAction* action = findCommand(commands, accel.id);
        if (!action) {
            action = commandAction(accel.id, QString(), bar, hooks);
            extra.push_back(action);
        }
        if (action->shortcut().isEmpty())
            action->setShortcut(key);
    }
    return extra;
}

QList<QAction*> MenuBuilder::commandActions(const QList<QAction*>& actions)
{
    QList<QAction*> found;
    for (QAction* a : actions) {
        if (QMenu* sub = a->menu())
            found += commandActions(sub->actions());
        else if (ActionCommandUI::commandId(a) != 0)
            found.push_back(a);
    }
    return found;
}

QAction* MenuBuilder::findCommand(const QList<QAction*>& actions, int id)
{
    for (QAction* a : commandActions(actions))
        if (ActionCommandUI::commandId(a) == id)
            return a;
    return nullptr;
}

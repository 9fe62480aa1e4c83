#pragma once

#include "platform/PackResources.h"

#include <QList>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

// Builds menus of the language pack into Qt menus. Every command item becomes
// an action that carries its id (ActionCommandUI::commandId), its status-bar
// prompt and tooltip (the first and second line of the string with the same id)
// and the accelerator of its id.
class MenuBuilder
{
public:
    struct Hooks
    {
        std::function<void(int id)> command;      // an item was chosen
        std::function<void(QMenu* menu)> showing; // a pop-up is about to open
    };

    // Fills the bar with the menu's pop-ups. Accelerators whose command has no
    // item in the menu come back as actions (parented to the bar) for the caller
    // to add to its window.
    static QList<QAction*> build(QMenuBar* bar, const MenuResource& menu,
                                 const std::vector<AcceleratorResource>* accelerators,
                                 const Hooks& hooks);

    // An action for a command with its texts from the pack.
    static QAction* commandAction(int id, const QString& text, QObject* parent, const Hooks& hooks);

    // Every command action below a menu or bar, depth first.
    static QList<QAction*> commandActions(const QList<QAction*>& actions);
    static QAction* findCommand(const QList<QAction*>& actions, int id);

private:
    static void addItems(QMenu* menu, const std::vector<MenuItemResource>& items,
                         const Hooks& hooks);
};

#pragma once

#include "platform/CommandUI.h"

class QAction;

// The CommandUI of a menu item or toolbar button.
class ActionCommandUI : public CommandUI
{
public:
    explicit ActionCommandUI(QAction* action);

    void enable(bool on) override;
    void setCheck(int state) override;
    // Shown as a round mark: the action joins an exclusive group of its own.
    void setRadio(bool on) override;
    void setText(const QString& text) override;
    // An empty hint gives the action back its own prompt and tooltip.
    void setToolTip(const QString& text) override;
    void setVisible(bool on) override;

    // The command id an action carries in its data; 0 for none.
    static int commandId(const QAction* action);
    // The status-bar prompt and tooltip of the action's command: the first and
    // second line of the string with its id (the tooltip falls back to its text).
    static void setOwnPrompt(QAction* action);

private:
    QAction* m_action;
};

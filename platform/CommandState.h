#pragma once

#include "platform/CommandUI.h"

// A CommandUI that only records what the update handlers said, for the router's
// own check before it runs a command and for tests.
class CommandState : public CommandUI
{
public:
    explicit CommandState(int id) : CommandUI(id) {}

    void enable(bool on) override { enabled = on; }
    void setCheck(int state) override { check = state; }
    void setRadio(bool on) override
    {
        radio = true;
        check = on ? 1 : 0;
    }
    void setText(const QString& t) override { text = t; }
    void setToolTip(const QString& t) override { toolTip = t; }
    void setVisible(bool on) override { visible = on; }

    bool enabled = true;
    int check = 0;
    bool radio = false;
    QString text;
    QString toolTip;
    bool visible = true;
};

#pragma once

#include <QString>

// What an update handler may change on the user-interface element of a command
// (a menu item, a toolbar button): enabled, check mark, radio mark, text.
class CommandUI
{
public:
    explicit CommandUI(int id) : m_id(id) {}
    virtual ~CommandUI() = default;

    int id() const { return m_id; }

    virtual void enable(bool on) = 0;
    // 0 unchecked, 1 checked.
    virtual void setCheck(int state) = 0;
    // A radio mark: the item is one of a set of which one is chosen.
    virtual void setRadio(bool on) = 0;
    virtual void setText(const QString& text) = 0;
    // The hint shown over the element (why it is greyed, for instance).
    virtual void setToolTip(const QString& /*text*/) {}
    // Takes the element out of its menu or bar, or puts it back.
    virtual void setVisible(bool /*on*/) {}

private:
    int m_id;
};

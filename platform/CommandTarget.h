#pragma once

#include "platform/CommandMap.h"

// Anything that answers menu commands: the application, the main frame, a
// document, a view. It fills its command map in its constructor.
class CommandTarget
{
public:
    virtual ~CommandTarget() = default;

    const CommandMap& commandMap() const { return m_commands; }
    // The target asked after this one: a view names its document. Null for none.
    virtual CommandTarget* nextTarget() const { return nullptr; }

protected:
    CommandMap m_commands;
};

#pragma once

#include "platform/CommandMap.h"

// Anything that answers menu commands: the application, the main frame, a
// document, a view. It fills its command map in its constructor.
class CommandTarget
{
public:
    virtual ~CommandTarget() = default;

    const CommandMap& commandMap() const { return m_commands; }

protected:
    CommandMap m_commands;
};

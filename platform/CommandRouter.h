#pragma once

#include "platform/CommandTarget.h"

#include <functional>
#include <vector>

// Sends a command to the first target of the chain that answers it. The chain
// is asked afresh each time, because the active view changes: active view, its
// document, the main frame, the application, in that order (absent ones left out).
//
// Update rule: the first update handler found along the chain decides; when
// there is none, the command is enabled exactly when some target answers it.
class CommandRouter
{
public:
    using Chain = std::function<std::vector<CommandTarget*>()>;

    void setChain(Chain chain) { m_chain = std::move(chain); }

    // Runs the command unless its update handler disables it. True when a
    // handler ran.
    bool execute(int id) const;

    // Brings one user-interface element up to date.
    void update(CommandUI& ui) const;

    // Whether some target of the chain answers the command.
    bool hasHandler(int id) const;

private:
    std::vector<CommandTarget*> chain() const;

    Chain m_chain;
};

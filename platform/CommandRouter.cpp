#include "platform/CommandRouter.h"

#include "platform/CommandState.h"

std::vector<CommandTarget*> CommandRouter::chain() const
{
    std::vector<CommandTarget*> targets;
    if (m_chain)
        for (CommandTarget* t : m_chain())
            if (t)
                targets.push_back(t);
    return targets;
}

bool CommandRouter::hasHandler(int id) const
{
    for (CommandTarget* t : chain())
        if (t->commandMap().handler(id))
            return true;
    return false;
}

void CommandRouter::update(CommandUI& ui) const
{
    const auto targets = chain();
    for (CommandTarget* t : targets)
        if (const auto* update = t->commandMap().updateHandler(ui.id())) {
            ui.enable(true);
            (*update)(ui);
            return;
        }
    ui.enable(hasHandler(ui.id()));
}

bool CommandRouter::execute(int id) const
{
    // An accelerator may fire while the item it belongs to is greyed: ask first.
    CommandState state(id);
    update(state);
    if (!state.enabled)
        return false;
    for (CommandTarget* t : chain())
        if (const auto* handler = t->commandMap().handler(id)) {
            (*handler)(id);
            return true;
        }
    return false;
}

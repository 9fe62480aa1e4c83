#include "platform/CommandMap.h"

void CommandMap::on(int id, std::function<void()> handler)
{
    m_handlers.push_back({id, id, [h = std::move(handler)](int) { h(); }});
}

void CommandMap::onRange(int first, int last, Handler handler)
{
    m_handlers.push_back({first, last, std::move(handler)});
}

void CommandMap::onUpdate(int id, UpdateHandler handler)
{
    m_updates.push_back({id, id, std::move(handler)});
}

void CommandMap::onUpdateRange(int first, int last, UpdateHandler handler)
{
    m_updates.push_back({first, last, std::move(handler)});
}

template <class F> const F* CommandMap::find(const std::vector<Entry<F>>& entries, int id)
{
    // The first entry wins, as in a message map read from the top.
    for (const auto& e : entries)
        if (id >= e.first && id <= e.last)
            return &e.fn;
    return nullptr;
}

const CommandMap::Handler* CommandMap::handler(int id) const
{
    return find(m_handlers, id);
}

const CommandMap::UpdateHandler* CommandMap::updateHandler(int id) const
{
    return find(m_updates, id);
}

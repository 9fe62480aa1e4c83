#pragma once

#include "platform/CommandUI.h"

#include <functional>
#include <vector>

// The commands one target answers and the update handlers it offers, by command
// id or by a range of ids (the recent-file commands, for example).
class CommandMap
{
public:
    using Handler = std::function<void(int id)>;
    using UpdateHandler = std::function<void(CommandUI& ui)>;

    void on(int id, std::function<void()> handler);
    void onRange(int first, int last, Handler handler);
    void onUpdate(int id, UpdateHandler handler);
    void onUpdateRange(int first, int last, UpdateHandler handler);

    // The handler of a command, or null when this target does not answer it.
    const Handler* handler(int id) const;
    const UpdateHandler* updateHandler(int id) const;

private:
    template <class F> struct Entry
    {
        int first;
        int last;
        F fn;
    };
    template <class F> static const F* find(const std::vector<Entry<F>>& entries, int id);

    std::vector<Entry<Handler>> m_handlers;
    std::vector<Entry<UpdateHandler>> m_updates;
};

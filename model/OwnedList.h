#pragma once

#include <memory>
#include <vector>

// A deep copy of an owning list: every object copied with its copy constructor.
template <class T>
std::vector<std::unique_ptr<T>> CopyOwnedList(const std::vector<std::unique_ptr<T>>& list)
{
    std::vector<std::unique_ptr<T>> copy;
    copy.reserve(list.size());
    for (const auto& object : list)
        copy.push_back(std::make_unique<T>(*object));
    return copy;
}

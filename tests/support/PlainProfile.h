#pragma once

#include "model/WSegment.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <vector>

// The profile of a segment list as the plain walks over every pair compute it,
// without the list's index or kept counts: what WSegList::ComputeProfile must
// give, order and flags, whatever it kept from before.
namespace PlainProfile {

using Order = std::list<WSegment*>;

// Every later element for which swapIn(current, later) holds is exchanged into
// the current position.
template <class SwapIn>
inline void PlainExchangeSort(Order::iterator first, Order::iterator last, SwapIn swapIn)
{
    for (auto i = first; i != last; ++i)
        for (auto j = std::next(i); j != last; ++j)
            if (swapIn(**i, **j))
                std::iter_swap(i, j);
}

inline bool StartsNotAfter(const WSegment& current, const WSegment& later)
{
    return current.X1 >= later.X1;
}

// The walk of the profile compared with every segment nearer the head.
inline void PlainClassify(Order& order)
{
    auto cur = std::prev(order.end());
    std::size_t region = order.size();
    std::size_t movesInRow = 0;
    for (;;) {
        WSegment& s = **cur;
        s.IsProfile = 1;
        const bool atHead = cur == order.begin();
        const auto prev = atHead ? order.end() : std::prev(cur);
        const bool mayMove = movesInRow < region;
        bool moved = false;
        for (auto t = prev; !atHead; --t) {
            const int c = s.Compare(**t);
            if (c < 0)
                s.IsProfile = 0;
            else if (c > 0 && mayMove) {
                moved = true;
                break;
            }
            if (t == order.begin())
                break;
        }
        if (moved) {
            order.splice(order.begin(), order, cur);
            ++movesInRow;
        } else {
            movesInRow = 0;
            --region;
        }
        if (atHead)
            return;
        cur = prev;
    }
}

// Of two segments ending at one abscissa, s wins over the choice so far when
// it lies above it there, or when both lie on one line there and s is the
// shorter (it starts later at the right end, ends sooner at the left end).
inline bool PlainWinsEnd(const WSegment& s, const WSegment& choice, bool leftEnd)
{
    const int above = s.Compare(choice);
    if (above == 1)
        return true;
    const bool oneLine = above == -1 && choice.Compare(s) == -1;
    return oneLine && (leftEnd ? s.X2 < choice.X2 : s.X1 > choice.X1);
}

inline void PlainComputeProfile(Order& order)
{
    if (order.empty())
        return;
    PlainClassify(order);
    WSegment* left = nullptr;
    WSegment* right = nullptr;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        WSegment& s = **it;
        if (!left || s.X1 < left->X1 || (s.X1 == left->X1 && PlainWinsEnd(s, *left, true)))
            left = &s;
        if (!right || s.X2 > right->X2 || (s.X2 == right->X2 && PlainWinsEnd(s, *right, false)))
            right = &s;
    }
    left->IsProfile = 1;
    right->IsProfile = 1;
    if (order.size() > 2) {
        for (auto it = std::next(order.begin(), 2); it != order.end();) {
            const auto next = std::next(it);
            if ((*it)->IsProfile)
                order.splice(order.begin(), order, it);
            it = next;
        }
    }
    auto runEnd = order.begin();
    while (runEnd != order.end() && (*runEnd)->IsProfile)
        ++runEnd;
    PlainExchangeSort(order.begin(), runEnd, StartsNotAfter);
}

// The profile computed again until a computation leaves every segment where it
// was, with its flag: at most `times` computations in all. False when the last
// one still changed something.
inline bool PlainSettledProfile(Order& order, int times)
{
    PlainComputeProfile(order);
    for (int done = 1; done < times; ++done) {
        const Order before = order;
        std::vector<quint8> flags;
        for (const WSegment* s : order)
            flags.push_back(s->IsProfile);
        PlainComputeProfile(order);
        bool same = order == before;
        std::size_t k = 0;
        for (const WSegment* s : order)
            same = same && s->IsProfile == flags[k++];
        if (same)
            return true;
    }
    return false;
}

} // namespace PlainProfile

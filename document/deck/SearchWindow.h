#pragma once

#include <QtGlobal>

#include <optional>

class WSegList;

// The two search ranges of a slip-surface search (fixed point, 1e-4 m): the
// entry range where surfaces enter the ground and the exit range where they
// leave it. Each range has its start at or before its end.
struct SearchWindow
{
    qint32 EntryStartX = 0;
    qint32 EntryEndX = 0;
    qint32 ExitStartX = 0;
    qint32 ExitEndX = 0;

    // A window over the slope of the section's ground profile (the profile run
    // at the head of `segments`, as ComputeProfile leaves it). The toe is where
    // the ground leaves the level of its low end, the crest where it reaches the
    // level of its high end (each within a tenth of the height between the two
    // ends); H is that height. The exit range runs from H / 2 in front of the toe
    // to a quarter of the way from toe to crest, the entry range from the crest
    // to 1.5 H behind it, both kept on the profile and at least 0.1 m wide. A
    // level profile gets the ranges around its middle third. Nothing when there
    // is no profile or it is too short to hold two ranges.
    static std::optional<SearchWindow> Propose(const WSegList& segments);

    bool operator==(const SearchWindow&) const = default;
};

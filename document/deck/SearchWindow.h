#pragma once

#include <QtGlobal>

#include <optional>
#include <vector>

class CTolvenhartDoc;
class OBlock;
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
    //
    // A wall standing on that slope (`walls`: the abscissas its outline spans,
    // lowest first) keeps the surfaces clear of its body: the exit range ends at
    // its foot, in front of it, and the entry range runs from H / 2 behind its
    // back over 1.5 H (nearer, down to the back itself, where the profile ends
    // sooner), at least 0.1 m wide each; nothing when the profile has no room
    // for them. The walls taken are those whose span meets the window the slope
    // alone gives.
    struct WallSpan
    {
        qint32 Low = 0;
        qint32 High = 0;
    };
    static std::optional<SearchWindow> Propose(const WSegList& segments,
                                               const std::vector<WallSpan>& walls = {});
    // The window of the document's section with its gabion, block and Ostrel
    // walls (none while the walls are out of the section).
    static std::optional<SearchWindow> Propose(const CTolvenhartDoc& doc);
    // The window of an internal search of a block wall: the entry at the foot
    // of its face, the exit range over its top, from above the face to its
    // back (the reinforced zone), kept on the profile of `segments` and at
    // least 0.1 m wide, widened toward the back (or toward the face, where the
    // profile ends sooner) when the top is narrower. Nothing when the foot of
    // the face is off the profile or the profile has no room for the range.
    static std::optional<SearchWindow> ProposeInternal(const WSegList& segments,
                                                       const OBlock& block);
    // The spans of every corner of the document's gabion courses, blocks and
    // Ostrel walls, one per wall.
    static std::vector<WallSpan> WallSpans(const CTolvenhartDoc& doc);

    bool operator==(const SearchWindow&) const = default;
};

#pragma once

#include "Deck.h"
#include "RecordWriter.h"
#include "WallBody.h"

namespace solver {

// Circles that pass below the whole base of a wall, from the ground in front of the toe to the
// ground behind the back: the wall rides on the sliding mass (global stability of the wall
// and its foundation). Simplified Bishop on the main section.
class WallGlobalSearch
{
public:
    WallGlobalSearch(const Deck& deck, const WallShape& wall) : m_Deck(deck), m_Wall(wall) {}

    // Prints the critical circle of each entry point, numbering them on from firstId; returns
    // the id of the critical one, or 0 when no circle is admissible.
    int run(RecordWriter& out, int firstId);

private:
    // The section without the limit lines laid along the wall's back: those keep the
    // document's surfaces out of the wall, not out of its foundation.
    DeckSection sectionBelow() const;
    bool nearBack(const Point& p) const;

    const Deck& m_Deck;
    const WallShape& m_Wall;
};

} // namespace solver

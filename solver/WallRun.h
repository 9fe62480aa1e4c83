#pragma once

#include "Deck.h"
#include "RecordWriter.h"
#include "Section.h"
#include "WallCheck.h"

namespace solver {

// The wall decks: external checks of block and gabion walls (codes 1 and 7), sliding of a
// reinforced block (code 2) and the checks of a gabion wall above a course (code 8).
class WallRun
{
public:
    explicit WallRun(RecordWriter& out) : m_Out(out) {}

    // Each returns the process exit code.
    int check(const Deck& deck);
    int sliding(const Deck& deck);
    int courses(const Deck& deck);

private:
    bool prepare(const Deck& deck, const Section& section, WallShape& wall);
    static double option(const Deck& deck, std::size_t index);
    // The base, and the base with the critical wedge behind the back: the surfaces the
    // document draws for the sliding and the overturning check.
    void printChecks(const WallShape& wall, const WallResult& r);
    void printBackLine(const Deck& deck);
    static double planeHeight(const Section& section, const Point& foot, double lean);
    static double layerHold(const Deck& deck, const Section& section, const WallShape& part);
    // `checker`: the one check of the deck, its ground profile read once for every plane.
    WallResult slideTo(const Deck& deck, const Section& section, const WallCheck& checker,
                       const WallShape& block, double exitX, std::vector<Point>& surface) const;
    // The plane at the back of the block: the external sliding check, on the block's real back.
    bool slideOnTheBack(const Deck& deck, const WallCheck& checker, const WallShape& block,
                        WallResult& r, std::vector<Point>& surface) const;

    RecordWriter& m_Out;
};

} // namespace solver

#pragma once

#include <cstdio>
#include <string>

namespace solver {

// Reads the deck from a stream in pieces. No valid deck has a line longer than
// kMaxLineLength bytes: at the first such line the reading stops (the rest is
// never held) and `badLine` is its 1-based number.
class DeckInput
{
public:
    static constexpr std::size_t kMaxLineLength = 65536;

    // True with the whole deck in `deck`; false with `badLine` set.
    static bool read(std::FILE* in, std::string& deck, int& badLine);
};

} // namespace solver

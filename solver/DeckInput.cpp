#include "DeckInput.h"

namespace solver {

bool DeckInput::read(std::FILE* in, std::string& deck, int& badLine)
{
    char buffer[65536];
    std::size_t n = 0;
    std::size_t lineLength = 0;
    int line = 1;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        for (std::size_t i = 0; i < n; ++i) {
            if (buffer[i] == '\n') {
                ++line;
                lineLength = 0;
            } else if (++lineLength > kMaxLineLength) {
                badLine = line;
                deck.clear();
                return false;
            }
        }
        deck.append(buffer, n);
    }
    return true;
}

} // namespace solver

#pragma once

#include "Deck.h"
#include "RecordWriter.h"

#include <string_view>

namespace solver {

// Error numbers the program answers with (the document maps them to its messages).
enum ErrorNumber : int
{
    kDeckUnreadable = 504, // the deck is damaged or truncated
    kNoSurface = 5510,     // no admissible slip surface in the search windows
    kNotComputed = 5511,   // the deck asks for something this program cannot compute
};

// One run of the calculation program: reads the deck and answers on the record writer.
class SolverRun
{
public:
    explicit SolverRun(RecordWriter& out) : m_Out(out) {}

    // Returns the process exit code: 0 after results, 1 after an error line.
    int run(std::string_view deckText);
    // A deck refused before it was read whole: the deck error line; returns 1.
    int refuse(int line, const std::string& message);

    // Number of slices of every surface.
    static constexpr int kSlices = 50;

    // Threads the searches may use (1 by default); the answer does not depend on it.
    void setWorkers(int workers) { m_Workers = workers < 1 ? 1 : workers; }

private:
    int stability(const Deck& deck);
    int settlement(const Deck& deck);

    RecordWriter& m_Out;
    int m_Workers = 1;
};

} // namespace solver

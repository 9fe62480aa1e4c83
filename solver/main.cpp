#include "DeckInput.h"
#include "RecordWriter.h"
#include "SolverRun.h"

#include "NumberText.h"
#include "WorkerPool.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

// The calculation program: one deck on standard input, the records on standard output. The
// searches use every processor of the machine, or as many as GRAVOLUX_SOLVER_THREADS says;
// the answer is the same whatever the number.
int main()
{
    int workers = solver::WorkerPool::machineWorkers();
    if (const char* setting = std::getenv("GRAVOLUX_SOLVER_THREADS"))
        if (auto n = solver::NumberText::parseInt(setting); n && *n > 0)
            workers = std::min(*n, 256);
    static char output[1 << 16];
    std::setvbuf(stdout, output, _IOFBF, sizeof output);
    std::string deck;
    int badLine = 0;
    const bool whole = solver::DeckInput::read(stdin, deck, badLine);
    solver::RecordWriter out(stdout);
    solver::SolverRun run(out);
    if (!whole) {
        int code =
            run.refuse(badLine, "the line is longer than " +
                                    std::to_string(solver::DeckInput::kMaxLineLength) + " bytes");
        std::fflush(stdout);
        return code;
    }
    run.setWorkers(workers);
    int code = run.run(deck);
    std::fflush(stdout);
    return code;
}

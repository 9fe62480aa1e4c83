#include "RecordWriter.h"
#include "SolverRun.h"

#include "NumberText.h"
#include "WorkerPool.h"

#include <cstdio>
#include <algorithm>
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
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
        deck.append(buffer, n);
    solver::RecordWriter out(stdout);
    solver::SolverRun run(out);
    run.setWorkers(workers);
    int code = run.run(deck);
    std::fflush(stdout);
    return code;
}

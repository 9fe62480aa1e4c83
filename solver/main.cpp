#include "RecordWriter.h"
#include "SolverRun.h"

#include <cstdio>
#include <string>

// The calculation program: one deck on standard input, the records on standard output.
int main()
{
    std::string deck;
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
        deck.append(buffer, n);
    solver::RecordWriter out(stdout);
    solver::SolverRun run(out);
    int code = run.run(deck);
    std::fflush(stdout);
    return code;
}

#pragma once

#include "RecordWriter.h"
#include "SolverRun.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Runs a deck through the calculation program's library as the program does and
// returns what it prints; its exit code goes to `exitCode` where given.
inline std::string RunSolverLibrary(std::string_view deck, int workers = 1, int* exitCode = nullptr)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    int code = 1;
    {
        solver::RecordWriter writer(out);
        solver::SolverRun run(writer);
        run.setWorkers(workers);
        code = run.run(deck);
    }
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    if (exitCode)
        *exitCode = code;
    return text;
}

#include "SharedFileInstaller.h"

#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#ifndef DORRINKALE_LIBRARY_DIR
#define DORRINKALE_LIBRARY_DIR "../lib/gravolux"
#endif

namespace {

constexpr char kUsage[] =
    "Usage: dorrinkale [--library-dir DIR] [--verbose]\n"
    "Installs the shared libraries and plug-ins lying beside this program into the\n"
    "program's library folder (default: " DORRINKALE_LIBRARY_DIR
    ", relative to this program's folder) and registers the plug-ins.\n";

// The folder of the running program.
std::string ownFolder()
{
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    const std::string self(path, static_cast<std::size_t>(n));
    const std::size_t slash = self.rfind('/');
    return slash == 0 ? std::string("/") : self.substr(0, slash);
}

} // namespace

int main(int argc, char** argv)
{
    dorrinkale::InstallOptions options;
    options.sourceDir = ownFolder();
    if (options.sourceDir.empty()) {
        std::cerr << "dorrinkale: cannot find its own folder\n";
        return dorrinkale::kExitCannotRun;
    }
    // The default is relative to the tool's folder; a folder given on the command
    // line is taken as the user wrote it.
    options.libraryDir = DORRINKALE_LIBRARY_DIR;
    if (options.libraryDir.front() != '/')
        options.libraryDir =
            (std::filesystem::path(options.sourceDir) / options.libraryDir).lexically_normal().string();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--library-dir" || arg == "-L") && i + 1 < argc && argv[i + 1][0] != '\0') {
            options.libraryDir = argv[++i];
        } else if (arg == "--verbose" || arg == "-v") {
            options.verbose = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return dorrinkale::kExitOk;
        } else {
            std::cerr << "dorrinkale: unknown argument " << arg << '\n' << kUsage;
            return dorrinkale::kExitCannotRun;
        }
    }
    return dorrinkale::InstallSharedFiles(options, std::cout, std::cerr);
}

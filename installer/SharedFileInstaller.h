#pragma once

#include "BinaryInfo.h"
#include "Manifest.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace dorrinkale {

// What became of one delivered file.
struct InstallOutcome
{
    enum class Action {
        None, // not installed: an error bit says why
        Installed, // no copy was there; the delivered one now is
        Replaced, // an older copy was replaced
        UpToDate, // the installed copy is the delivered file, byte for byte
        KeptInstalled, // the installed copy is as new or newer: kept (bits::kSrcOld)
    };

    Action action = Action::None;
    std::uint32_t bits = 0; // see InstallResult.h
    std::string destination; // full path in the library folder, once known
    std::string detail; // the system's words for the error, when there are any
    std::optional<FileVersion> delivered;
    std::optional<FileVersion> installedBefore;

    // The destination holds a usable copy: it may be registered.
    bool usable() const;
};

// Installs `name` from `sourceDir` into `libraryDir` (created when missing).
//
// Only a file the manifest lists, with the manifest's checksum, is installed; the
// bytes checked are the bytes written. An installed copy is replaced only when it
// is older by the full version (major.minor.build.revision); a file without a
// version note counts as older than any file with one. An installed copy without
// any write permission is protected and kept. A copy of other machine code than
// the installed one is refused. The new copy is written to a temporary file in
// the library folder and renamed over the old one, so a failure leaves the old
// copy as it was and programs running with it go on undisturbed.
InstallOutcome InstallSharedFile(const std::string& sourceDir, const std::string& name,
                                 const std::string& libraryDir, const Manifest& manifest);

// Loads the library at `path`, calls its exported "DllRegisterServer" (no
// arguments, a 32-bit status that is negative on failure) and unloads it.
// Returns true when the call succeeded; otherwise `why` says what failed.
bool RegisterServer(const std::string& path, std::string* why);

struct InstallOptions
{
    std::string sourceDir; // the tool's own folder: the delivered files and the manifest
    std::string libraryDir; // where they are installed
    bool verbose = false; // also tell what was done with every file
};

// Exit statuses of a run.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFileFailed = 1; // some file was not installed or not registered
inline constexpr int kExitCannotRun = 2; // no readable manifest or folder: nothing was done

// One pass over the source folder: every shipped library is installed, every
// shipped plug-in installed and then registered where its installation left a
// usable copy. Problems go to `err` as "<file name>: <message>", one a line; the
// run goes on with the next file. Files of other kinds, sub-folders and files
// not in the manifest are left alone (the last with a warning). Returns the exit status.
int InstallSharedFiles(const InstallOptions& options, std::ostream& out, std::ostream& err);

} // namespace dorrinkale

#pragma once

#include <QString>

#include <chrono>

// Where the office program (LibreOffice's `soffice`) is installed.
namespace OfficeProgram {

// How long an office may take to start and answer, a second start after a
// first that died included, before the user is told that it does not answer.
inline constexpr std::chrono::milliseconds kStartLimit = std::chrono::seconds(90);

// The folder of the office's programs: `builtIn` (the folder the build was made
// against) when it holds an executable `soffice`, else the folder of the first
// `soffice` or `libreoffice` found on `searchPath` (a PATH value, folders split
// by ':'), links followed, so that the folder is the office's own. Empty when
// there is none.
QString find(const QString& builtIn, const QString& searchPath);

// Where find looked, for a message: "<builtIn> and the folders on PATH".
QString lookedIn(const QString& builtIn);

// The name pattern of a new private office profile in `folder` (for
// QTemporaryDir): it carries the id of the program that owns it.
QString profilePattern(const QString& folder);

// Removes the office profiles in `folder` whose programs have ended (killed or
// crashed before they could remove them). Profiles of running programs, of
// other users and names of other forms are left alone. The number removed.
int clearStaleProfiles(const QString& folder);

// The shell script that watches an office for the program: it waits until its
// standard input ends (the program closed it or died), then ends the office's
// process group (argument 1) and removes its profile (argument 2).
QString watchdogScript();

} // namespace OfficeProgram

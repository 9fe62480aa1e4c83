#pragma once

#include <QString>
#include <QStringList>

#include <array>

class CVersionInfo;

// Places of the ten version texts of the program's parts (g_VersionStrings), as
// the About and Version dialogs show them. Each part that cannot be read keeps
// its texts empty.
enum VersionStringIndex
{
    kVersionProgramDate = 0,
    kVersionProgramVersion = 1,
    kVersionSolverDate = 2,
    kVersionSolverVersion = 3,
    kVersionPackDate = 4,
    kVersionPackVersion = 5,
    kVersionDatabaseDate = 6,    // " - " and the abbreviated month and year
    kVersionDatabaseVersion = 7, // the database's product version, as text
    kVersionProgramAbout = 8,    // product name, version and date joined
    kVersionProgramCopyright = 9,
    kVersionStringCount = 10,
};

using VersionStringArray = std::array<QString, kVersionStringCount>;

// Sets the format texts the program uses (release format and short date) on a
// fresh CVersionInfo.
void useProgramVersionFormats(CVersionInfo& info);

// The four lines of the Version dialog, labels padded so that they align in a
// fixed-pitch font: program, calculation program, language pack, database.
QStringList versionDialogLines(const VersionStringArray& strings);

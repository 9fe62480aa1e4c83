#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class CVersionInfo;

// The ten version texts of the program's parts, as the About and Version dialogs
// show them. Filled once at start-up; each part that cannot be read keeps its
// texts empty.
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

// Sets the format texts the program uses (release format and short date) on a
// fresh CVersionInfo.
void useProgramVersionFormats(CVersionInfo& info);

// Copy what a read part gave into its entries; a part whose block was not valid
// changes nothing. The list is grown to kVersionStringCount entries when shorter.
void setProgramVersionStrings(QStringList& strings, const CVersionInfo& program);
void setSolverVersionStrings(QStringList& strings, const CVersionInfo& solver);
void setPackVersionStrings(QStringList& strings, const CVersionInfo& pack);
void setDatabaseVersionStrings(QStringList& strings, const QString& productVersion,
                               const QDate& fileVersionDate);

// The four lines of the Version dialog, labels padded so that they align in a
// fixed-pitch font: program, calculation program, language pack, database.
QStringList versionDialogLines(const QStringList& strings);

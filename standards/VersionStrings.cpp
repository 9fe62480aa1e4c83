/*
 * Sets the program's release and short-date format texts on a CVersionInfo, and builds the Version
 * dialog lines from the ten version texts.
 */
#include "standards/VersionStrings.h"

#include "standards/CVersionInfo.h"

void useProgramVersionFormats(CVersionInfo& info)
{
    info.m_strVersionFormat = QString::fromLatin1(CVersionInfo::kReleaseFormat);
    info.m_strDateFormat = QString::fromLatin1(CVersionInfo::kShortDateFormat);
}

QStringList versionDialogLines(const VersionStringArray& s)
{
    // Each line joins a padded label, the version text and the date text of one part; a part whose
    // texts are empty leaves just its label.
    return {
        QStringLiteral("Gravolux     ") + s[kVersionProgramVersion] + s[kVersionProgramDate],
        QStringLiteral("Overlay      ") + s[kVersionSolverVersion] + s[kVersionSolverDate],
        QStringLiteral("Language Dll ") + s[kVersionPackVersion] + s[kVersionPackDate],
        QStringLiteral("Database     - Rel ") + s[kVersionDatabaseVersion] +
            s[kVersionDatabaseDate],
    };
}

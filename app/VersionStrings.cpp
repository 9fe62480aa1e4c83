#include "app/VersionStrings.h"

#include "app/CVersionInfo.h"

namespace {

void ensureSize(QStringList& strings)
{
    while (strings.size() < kVersionStringCount)
        strings.append(QString());
}

QString entry(const QStringList& strings, int index)
{
    return index < strings.size() ? strings[index] : QString();
}

} // namespace

void useProgramVersionFormats(CVersionInfo& info)
{
    info.m_strVersionFormat = QString::fromLatin1(CVersionInfo::kReleaseFormat);
    info.m_strDateFormat = QString::fromLatin1(CVersionInfo::kShortDateFormat);
}

void setProgramVersionStrings(QStringList& strings, const CVersionInfo& program)
{
    ensureSize(strings);
    if (!program.m_bValid)
        return;
    strings[kVersionProgramDate] = program.m_strDate;
    strings[kVersionProgramVersion] = program.m_strVersion;
    strings[kVersionProgramAbout] = program.aboutLine();
    strings[kVersionProgramCopyright] = program.m_strLegalCopyright;
}

void setSolverVersionStrings(QStringList& strings, const CVersionInfo& solver)
{
    ensureSize(strings);
    if (!solver.m_bValid)
        return;
    strings[kVersionSolverDate] = solver.m_strDate;
    strings[kVersionSolverVersion] = solver.m_strVersion;
}

void setPackVersionStrings(QStringList& strings, const CVersionInfo& pack)
{
    ensureSize(strings);
    if (!pack.m_bValid)
        return;
    strings[kVersionPackDate] = pack.m_strDate;
    strings[kVersionPackVersion] = pack.m_strVersion;
}

void setDatabaseVersionStrings(QStringList& strings, const QString& productVersion,
                               const QDate& fileVersionDate)
{
    ensureSize(strings);
    strings[kVersionDatabaseVersion] = productVersion;
    // An absent date is day 0 of the database's calendar, 30 December 1899.
    const QDate date = fileVersionDate.isValid() ? fileVersionDate : QDate(1899, 12, 30);
    strings[kVersionDatabaseDate] =
        QStringLiteral(" - ") + formatBuildDate(QString::fromLatin1(CVersionInfo::kShortDateFormat),
                                                date.year(), date.month(), date.day(), 0);
}

QStringList versionDialogLines(const QStringList& strings)
{
    return {
        QStringLiteral("Gravolux     ") + entry(strings, kVersionProgramVersion) +
            entry(strings, kVersionProgramDate),
        QStringLiteral("Overlay      ") + entry(strings, kVersionSolverVersion) +
            entry(strings, kVersionSolverDate),
        QStringLiteral("Language Dll ") + entry(strings, kVersionPackVersion) +
            entry(strings, kVersionPackDate),
        QStringLiteral("Database     - Rel ") + entry(strings, kVersionDatabaseVersion) +
            entry(strings, kVersionDatabaseDate),
    };
}

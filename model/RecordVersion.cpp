#include "model/RecordVersion.h"

#include "platform/Archive.h"

quint16 SerializeRecordVersion(Archive& ar, quint16 current, const char* className)
{
    const quint16 version = ar.serializeVersion(current);
    if (ar.isLoading() && version > current)
        ar.fail(ArchiveError::BadClass,
                QStringLiteral("%1 record of version %2 is newer than this program reads (%3)")
                    .arg(QLatin1String(className))
                    .arg(version)
                    .arg(current));
    return version;
}

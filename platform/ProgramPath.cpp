#include "platform/ProgramPath.h"

#include <QDir>

QString AbsoluteProgramPath(const QString& setting, const QString& baseFolder)
{
    QString path = setting.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(QDir(baseFolder).absoluteFilePath(path));
}

#include "platform/office/WorkbookCopyName.h"

#include <QDir>
#include <QFileInfo>

QString WorkbookCopyName(const QString& projectPath, const QString& projectTitle,
                         const QString& workbookPath, const QString& suffix)
{
    QString name;
    if (projectPath.isEmpty()) {
        QString title = projectTitle.isEmpty() ? QStringLiteral("Untitled") : projectTitle;
        title.replace(QLatin1Char('/'), QLatin1Char('_'));
        name = QDir::current().filePath(title + QStringLiteral(".xls"));
    } else {
        const QFileInfo project(projectPath);
        name = project.dir().filePath(project.completeBaseName() + QStringLiteral(".xls"));
    }
    const auto same = [](const QString& a, const QString& b) {
        return !b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
    };
    if (same(name, projectPath) || same(name, workbookPath)) {
        const QFileInfo taken(name);
        name = taken.dir().filePath(taken.completeBaseName() + suffix + QStringLiteral(".xls"));
    }
    return name;
}

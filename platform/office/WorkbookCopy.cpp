#include "platform/office/WorkbookCopy.h"

#include "platform/LanguagePack.h"
#include "platform/Prompter.h"
#include "platform/office/Workbook.h"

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

bool SaveWorkbookCopy(Workbook& book, const QString& name, const QString& caption, Prompter* prompter)
{
    constexpr int kTextSaveFailed = 2141;
    if (QFileInfo::exists(name) && prompter &&
        prompter->messageText(QStringLiteral("%1 already exists. Replace it?").arg(name), caption,
                              Prompter::Icon::Question, Prompter::Buttons::YesNo) != Prompter::Yes)
        return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (book.saveAs(name, QStringLiteral("MS Excel 97")).ok())
            return true;
        if (attempt > 0 || !prompter)
            return false;
        QString message = LanguagePack::text(kTextSaveFailed);
        if (message.contains(QLatin1String("%s")))
            message.replace(QLatin1String("%s"), name);
        else
            message += QLatin1Char(' ') + name;
        if (prompter->messageText(message, caption, Prompter::Icon::Warning,
                                  Prompter::Buttons::OkCancel) != Prompter::Ok)
            return false;
    }
    return false;
}

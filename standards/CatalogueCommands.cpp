/*
 * Carries out the open, save and edit commands on a product catalogue held by reference, together
 * with the source path text shown elsewhere. Open and save ask the prompter for a path, then read
 * through LoadCatalogue or write through saveFile. Only on success do they replace the source text
 * with the chosen path. Edit first writes the catalogue into a temporary file, so the sheet's
 * changes can be undone by loading that file back. Each failure the user should see goes through
 * report, an error box with one OK button.
 */
#include "standards/CatalogueCommands.h"

#include "standards/ProductCatalogue.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

CatalogueCommands::CatalogueCommands(ProductCatalogue& catalogue, QString& source,
                                     Prompter& prompter)
    : m_catalogue(catalogue), m_source(source), m_prompter(prompter)
{
}

QString CatalogueCommands::defaultOpenName(const QString& currentFolder)
{
    // Cut at the last "." of the whole path, even when it stands in a folder name.
    const qsizetype dot = currentFolder.lastIndexOf(QLatin1Char('.'));
    // For example, the folder "/data/v1.2/work" has its last "." inside "v1.2", which gives
    // "/data/v1.rnf".
    return (dot >= 0 ? currentFolder.left(dot) : currentFolder) + QStringLiteral(".rnf");
}

QString CatalogueCommands::defaultSaveName(const QString& currentFolder)
{
    return currentFolder + QStringLiteral("/Tolvenhart.rnf");
}

void CatalogueCommands::report(const QString& text)
{
    m_prompter.messageText(text, QString(), Prompter::Icon::Error, Prompter::Buttons::Ok);
}

bool CatalogueCommands::OnOpenCatalogue(const QString& currentFolder)
{
    const std::optional<QString> path = m_prompter.openFileName(
        QString(), defaultOpenName(currentFolder), QString::fromLatin1(kFileFilter));
    if (!path)
        return false;
    QFile file(*path);
    // A file that cannot be opened returns false without a message, unlike a damaged one.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const Result<int> merged = m_catalogue.LoadCatalogue(file);
    if (!merged.ok()) {
        report(QStringLiteral("The catalogue file %1 cannot be read, and nothing was taken from "
                              "it: %2")
                   .arg(*path, merged.error().message));
        return false;
    }
    m_source = *path;
    return true;
}

bool CatalogueCommands::OnSaveCatalogue(const QString& currentFolder)
{
    const std::optional<QString> path = m_prompter.saveFileName(
        QString(), defaultSaveName(currentFolder), QString::fromLatin1(kFileFilter));
    if (!path)
        return false;
    const Result<void> saved = m_catalogue.saveFile(*path);
    if (!saved.ok()) {
        report(saved.error().message);
        return false;
    }
    m_source = *path;
    return true;
}

CatalogueCommands::EditEnd CatalogueCommands::OnEditCatalogue(const std::function<bool()>& runSheet)
{
    QTemporaryFile backup(QDir::tempPath() + QStringLiteral("/RinfoXXXXXX"));
    if (!backup.open())
        return EditEnd::NotRun;
    const Result<void> saved = m_catalogue.SaveCatalogue(backup);
    // Either failure means there is no complete backup to restore from, so the sheet is not shown.
    // When only the flush failed, the message is the backup's own error text.
    if (!saved.ok() || !backup.flush()) {
        report(saved.ok() ? backup.errorString() : saved.error().message);
        return EditEnd::NotRun;
    }

    // An empty runSheet counts as a cancel, so the catalogue is reloaded from the backup.
    if (runSheet && runSheet())
        return EditEnd::Accepted;

    // Saving left the position at the end of the backup, so it moves back to the start before
    // reading.
    backup.seek(0);
    const Result<int> restored = m_catalogue.LoadCatalogue(backup);
    // A failed reload is reported, and the result is still Restored.
    if (!restored.ok())
        report(restored.error().message);
    return EditEnd::Restored;
}

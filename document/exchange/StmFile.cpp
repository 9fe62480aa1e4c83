#include "document/CTolvenhartDoc.h"

#include "model/TagWriter.h"
#include "platform/CFormat.h"
#include "platform/Prompter.h"
#include "platform/SafeSave.h"

#include <QDir>
#include <QFileInfo>

Result<void> CTolvenhartDoc::WriteStmFile(const QString& path)
{
    return SafeSave::Content(path, [this](QIODevice& device) -> Result<void> {
        TagWriter out(device);
        out.WriteByteOrderMark();
        out.Write(cFormatText("%5d\r\n", int(m_BlockWalls.size())));
        for (const auto& wall : m_BlockWalls)
            wall->WriteStm(out, m_nUnitSystem);
        return {};
    });
}

void CTolvenhartDoc::OnExportStm()
{
    if (!m_services.prompter)
        return;
    // The project's name with ".stm" in place of its extension; a dot in a folder
    // name is not an extension.
    const QFileInfo project(GetPathName());
    const QString proposed =
        GetPathName().isEmpty()
            ? GetTitle() + QStringLiteral(".stm")
            : project.dir().filePath(project.completeBaseName() + QStringLiteral(".stm"));
    const std::optional<QString> chosen =
        m_services.prompter->saveFileName(QString(), proposed, QStringLiteral("STM File (*.stm)"));
    if (!chosen || chosen->isEmpty())
        return;
    // A file that cannot be written is told, and the old one stays.
    if (Result<void> written = WriteStmFile(*chosen); !written.ok())
        ShowError(
            makeError(Error::Io,
                      QStringLiteral("Cannot write %1: %2").arg(*chosen, written.error().message)));
}

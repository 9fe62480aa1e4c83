#include "reports/CNoteDoc.h"

#include "platform/FrameworkIds.h"
#include "platform/SafeSave.h"
#include "platform/ui/QtPrompter.h"
#include "reports/RtfReader.h"
#include "reports/RtfWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCursor>

namespace {

// The most a Note file may hold: larger files are not notes.
constexpr qint64 kMaxNoteBytes = 256 * 1024 * 1024;

const QString kNoteFilter = QStringLiteral("Note (*.rtf);;All files (*)");

} // namespace

CNoteDoc::CNoteDoc()
{
    m_commands.on(FrameworkCommand::FileSave, [this] { DoSave(); });
    m_commands.on(FrameworkCommand::FileSaveAs, [this] { DoSaveAs(); });
    // A Note can always be saved, read-only report or not.
    for (int id : {FrameworkCommand::FileSave, FrameworkCommand::FileSaveAs})
        m_commands.onUpdate(id, [](CommandUI& ui) { ui.enable(true); });
}

CNoteDoc::~CNoteDoc()
{
    if (m_pReportFlag)
        *m_pReportFlag = 1;
}

Result<void> CNoteDoc::OnOpenDocument(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{Error::NotFound, QStringLiteral("%1 could not be opened.").arg(path)};
    if (file.size() > kMaxNoteBytes)
        return Error{Error::OutOfRange, QStringLiteral("%1 is too large for a note.").arg(path)};
    const QByteArray bytes = file.readAll();
    m_text.clear();
    QTextCursor cursor(&m_text);
    const Result<void> read = readRtf(bytes, cursor, &m_page);
    if (!read.ok()) {
        m_text.clear();
        return Error{Error::BadFormat, QStringLiteral("%1 is not a rich-text file.").arg(path)};
    }
    m_text.setModified(false);
    m_path = QFileInfo(path).absoluteFilePath();
    return {};
}

Result<void> CNoteDoc::OnSaveDocument(const QString& path)
{
    const Result<void> saved = SafeSave::Bytes(path, writeRtf(m_text, nullptr, m_page));
    if (!saved.ok())
        return Error{Error::Io, QStringLiteral("%1 could not be written: %2").arg(path, saved.error().message)};
    m_text.setModified(false);
    m_path = QFileInfo(path).absoluteFilePath();
    if (m_saved)
        m_saved(m_path);
    return {};
}

bool CNoteDoc::DoSave()
{
    if (m_path.isEmpty())
        return DoSaveAs();
    const Result<void> saved = OnSaveDocument(m_path);
    if (!saved.ok())
        QtPrompter::current().messageText(saved.error().message, QString(), Prompter::Icon::Warning,
                                          Prompter::Buttons::Ok);
    return saved.ok();
}

bool CNoteDoc::DoSaveAs()
{
    const auto name = QtPrompter::current().saveFileName(QStringLiteral("Save As"), m_path, kNoteFilter);
    if (!name)
        return false;
    QString path = *name;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".rtf");
    const Result<void> saved = OnSaveDocument(path);
    if (!saved.ok())
        QtPrompter::current().messageText(saved.error().message, QString(), Prompter::Icon::Warning,
                                          Prompter::Buttons::Ok);
    return saved.ok();
}

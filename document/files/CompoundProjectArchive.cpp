#include "document/files/CompoundProjectArchive.h"

#include "document/CTolvenhartDoc.h"
#include "model/ModelClasses.h"
#include "platform/Archive.h"
#include "platform/storage/CompoundFile.h"

#include <QBuffer>
#include <QIODevice>

namespace {

const QString kContents = QStringLiteral("Contents");

Error FromArchiveError(const ArchiveError& error, Error::Code code)
{
    return makeError(code, QString::fromUtf8(error.what()), error.position());
}

} // namespace

Result<void> CompoundProjectArchive::Load(QIODevice& file, CTolvenhartDoc& doc)
{
    if (!file.isSequential() && file.size() > kMaxFileBytes)
        return makeError(Error::OutOfRange, QStringLiteral("The file is too large for a project"));
    // Read in pieces: a single read of the limit would first reserve all of it.
    QByteArray bytes;
    for (;;) {
        const QByteArray piece = file.read(64 * 1024);
        if (piece.isEmpty())
            break;
        bytes += piece;
        if (bytes.size() > kMaxFileBytes)
            return makeError(Error::OutOfRange,
                             QStringLiteral("The file is too large for a project"));
    }
    Result<StorageEntry> root = CompoundFile::Read(bytes);
    if (!root)
        return makeError(
            root.error().code,
            QStringLiteral("This is not a project file: %1").arg(root.error().message));
    StorageEntry& entries = root.value();
    const StorageEntry* contents = entries.Child(kContents);
    if (!contents || contents->IsStorage)
        return makeError(
            Error::BadFormat,
            QStringLiteral("This is not a project file: it has no \"Contents\" stream"));

    QByteArray record = contents->Data;
    QBuffer buffer(&record);
    buffer.open(QIODevice::ReadOnly);
    ArchiveClassRegistry registry;
    registerModelClasses(registry);
    try {
        Archive ar(&buffer, Archive::Mode::Load, &registry);
        doc.Serialize(ar);
    } catch (const ArchiveError& error) {
        return FromArchiveError(error, error.kind() == ArchiveError::EndOfFile ? Error::Truncated
                                                                               : Error::BadFormat);
    }
    doc.m_KeptStorages.clear();
    for (StorageEntry& entry : entries.Children)
        if (entry.Name != kContents)
            doc.m_KeptStorages.push_back(std::move(entry));
    return {};
}

Result<void> CompoundProjectArchive::Save(QIODevice& file, CTolvenhartDoc& doc)
{
    StorageEntry root;
    root.IsStorage = true;
    StorageEntry contents;
    contents.Name = kContents;
    {
        QBuffer buffer(&contents.Data);
        buffer.open(QIODevice::WriteOnly);
        try {
            Archive ar(&buffer, Archive::Mode::Store);
            doc.Serialize(ar);
        } catch (const ArchiveError& error) {
            return FromArchiveError(error, Error::Failed);
        }
    }
    root.Children.push_back(std::move(contents));
    for (const StorageEntry& entry : doc.m_KeptStorages)
        root.Children.push_back(entry);
    Result<QByteArray> bytes = CompoundFile::Write(root);
    if (!bytes)
        return bytes.error();
    if (file.write(bytes.value()) != bytes.value().size())
        return makeError(Error::Io,
                         QStringLiteral("The file refused bytes: %1").arg(file.errorString()));
    return {};
}

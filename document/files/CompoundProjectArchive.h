#pragma once

#include "document/files/ProjectArchive.h"

// The project file as a compound file: the stream "Contents" holds the
// document's record (CTolvenhartDoc::Serialize); every other entry (the
// storages of embedded objects) is kept by the document and written back as
// it was read.
class CompoundProjectArchive : public ProjectArchive
{
public:
    // Files larger than this are refused before they are read.
    static constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;

    Result<void> Load(QIODevice& file, CTolvenhartDoc& doc) override;
    Result<void> Save(QIODevice& file, CTolvenhartDoc& doc) override;
};

#pragma once

#include "platform/Result.h"

class CTolvenhartDoc;
class QIODevice;

// The native binary project file (".grx", and ".wdx" files read the same way).
// The document reads and writes it only through this interface.
class ProjectArchive
{
public:
    virtual ~ProjectArchive() = default;

    // Reads a whole project file into an empty document. On an error the
    // document may hold part of the file; the caller discards it.
    virtual Result<void> Load(QIODevice& file, CTolvenhartDoc& doc) = 0;
    // Writes the whole document; the caller commits the file only on success.
    virtual Result<void> Save(QIODevice& file, CTolvenhartDoc& doc) = 0;
};

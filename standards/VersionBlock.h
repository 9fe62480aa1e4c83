#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// The version block of a part of the program (the program itself, the language
// pack, the calculation program): a fixed part with the file and product
// versions, four 16-bit numbers each, and an optional string table.
//
// The file version encodes the build date: year.month.day.hour. The product
// version carries the release number.
//
// Stored as a small JSON object, the same form the language pack carries:
//   {"FileVersion": "2026.12.14.5", "ProductVersion": "1.0.0.0",
//    "CompanyName": "...", "ProductName": "...", "LegalCopyright": "..."}
// A block without any of the three names has no string table; one without
// "FileVersion" and "ProductVersion" has no fixed part.
struct VersionBlock
{
    using Quad = std::array<quint16, 4>;

    std::optional<Quad> fileVersion; // set with productVersion: the fixed part
    std::optional<Quad> productVersion;
    bool fixedPartDamaged = false; // a version was given but is no four numbers
    bool hasStringTable = false;
    std::optional<QString> companyName;
    std::optional<QString> productName;
    std::optional<QString> legalCopyright;

    bool hasFixedPart() const { return fileVersion && productVersion; }

    // Parses the JSON form. A block whose fixed part is incomplete or holds a
    // number that is not 0-65535 loses its fixed part and is marked damaged; text
    // that is no JSON object is an error.
    static Result<VersionBlock> fromJson(const QByteArray& json);

    // Executables carry their block after this marker, ended by a NUL byte, so
    // that it can be found in the file without running the program.
    static constexpr char kMarker[] = "@(#)GRAVOLUX-VERSION-BLOCK:";

    // Finds the first block after a marker in the bytes of a file that parses
    // with a fixed part or a string table; a file holding only the JSON form is
    // read as it stands.
    static Result<VersionBlock> findInBytes(const QByteArray& bytes);
};

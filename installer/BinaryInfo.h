#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dorrinkale {

// The file version of a shipped library: major.minor.build.revision, four 16-bit
// numbers compared in that order.
struct FileVersion
{
    std::array<std::uint16_t, 4> parts{};

    auto operator<=>(const FileVersion&) const = default;
    std::string text() const; // "2.0.5.0"
};

// What kind of machine code an ELF file holds; two libraries of different
// identities cannot stand in for each other.
struct ElfIdentity
{
    unsigned char elfClass = 0; // ELFCLASS32 or ELFCLASS64
    unsigned char byteOrder = 0; // ELFDATA2LSB or ELFDATA2MSB
    std::uint16_t machine = 0; // e_machine

    bool operator==(const ElfIdentity&) const = default;
};

// Shipped libraries carry their version in an ELF note: owner "Tolvenhart",
// type 1, a descriptor of four 16-bit numbers (major, minor, build, revision)
// in the file's byte order. installer/VersionNote.cmake puts it into a target.
inline constexpr char kVersionNoteOwner[] = "Tolvenhart";
inline constexpr std::uint32_t kVersionNoteType = 1;

struct BinaryInfo
{
    std::optional<ElfIdentity> identity; // empty: not an ELF file
    std::optional<FileVersion> version; // empty: no version note
};

// Reads the identity and the version note of a file's bytes. Every offset and
// size is checked against the bytes: a truncated or damaged file yields what
// could be read safely, never a read outside them. Notes are looked for in the
// note sections, or in the note segments when the file has no section table.
BinaryInfo readBinaryInfo(std::string_view bytes);

} // namespace dorrinkale

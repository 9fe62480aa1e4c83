#include "BinaryInfo.h"

#include <elf.h>

#include <cstring>

namespace dorrinkale {
namespace {

// Reads integers of the file's byte order; any read past the end fails.
class Reader
{
public:
    Reader(std::string_view bytes, bool bigEndian)
        : m_bytes(bytes), m_big(bigEndian)
    {
    }

    std::optional<std::uint64_t> read(std::uint64_t offset, int size) const
    {
        if (offset > m_bytes.size() || std::uint64_t(size) > m_bytes.size() - offset)
            return std::nullopt;
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i) {
            const auto byte = static_cast<unsigned char>(m_bytes[offset + (m_big ? i : size - 1 - i)]);
            value = value << 8 | byte;
        }
        return value;
    }

    std::uint64_t size() const { return m_bytes.size(); }
    std::string_view slice(std::uint64_t offset, std::uint64_t size) const
    {
        return m_bytes.substr(offset, size);
    }

private:
    std::string_view m_bytes;
    bool m_big;
};

struct Table
{
    std::uint64_t offset = 0;
    std::uint64_t entrySize = 0;
    std::uint64_t count = 0;
};

constexpr std::uint64_t align4(std::uint64_t n)
{
    return (n + 3) & ~std::uint64_t(3);
}

// Walks the notes of one note area [offset, offset + size) of the file.
std::optional<FileVersion> versionInNotes(const Reader& r, std::uint64_t offset, std::uint64_t size)
{
    if (offset > r.size() || size > r.size() - offset)
        return std::nullopt;
    const std::uint64_t end = offset + size;
    const std::uint64_t ownerSize = sizeof(kVersionNoteOwner); // with its NUL
    std::uint64_t at = offset;
    while (end - at >= 12) {
        const std::uint64_t nameSize = *r.read(at, 4);
        const std::uint64_t descSize = *r.read(at + 4, 4);
        const std::uint64_t type = *r.read(at + 8, 4);
        const std::uint64_t name = at + 12;
        if (align4(nameSize) > end - name)
            return std::nullopt;
        const std::uint64_t desc = name + align4(nameSize);
        if (align4(descSize) > end - desc)
            return std::nullopt;
        if (type == kVersionNoteType && nameSize == ownerSize && descSize == 8
            && std::memcmp(r.slice(name, nameSize).data(), kVersionNoteOwner, ownerSize) == 0) {
            FileVersion v;
            for (int i = 0; i < 4; ++i)
                v.parts[i] = static_cast<std::uint16_t>(*r.read(desc + 2 * i, 2));
            return v;
        }
        at = desc + align4(descSize);
    }
    return std::nullopt;
}

} // namespace

std::string FileVersion::text() const
{
    return std::to_string(parts[0]) + '.' + std::to_string(parts[1]) + '.' + std::to_string(parts[2])
         + '.' + std::to_string(parts[3]);
}

BinaryInfo readBinaryInfo(std::string_view bytes)
{
    BinaryInfo info;
    if (bytes.size() < EI_NIDENT || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0)
        return info;
    const auto elfClass = static_cast<unsigned char>(bytes[EI_CLASS]);
    const auto order = static_cast<unsigned char>(bytes[EI_DATA]);
    if ((elfClass != ELFCLASS32 && elfClass != ELFCLASS64) || (order != ELFDATA2LSB && order != ELFDATA2MSB))
        return info;
    const Reader r(bytes, order == ELFDATA2MSB);
    const bool wide = elfClass == ELFCLASS64;
    const int word = wide ? 8 : 4; // an address or offset

    const auto machine = r.read(18, 2);
    if (!machine)
        return info;
    info.identity = ElfIdentity{elfClass, order, static_cast<std::uint16_t>(*machine)};

    // Header fields: program table, section table, their entry sizes and counts.
    const std::uint64_t phoffAt = 24 + word; // past e_entry
    const auto phoff = r.read(phoffAt, word);
    const auto shoff = r.read(phoffAt + word, word);
    const std::uint64_t after = phoffAt + 2 * word + 4 + 2; // past e_flags and e_ehsize
    const auto phentsize = r.read(after, 2);
    const auto phnum = r.read(after + 2, 2);
    const auto shentsize = r.read(after + 4, 2);
    const auto shnum = r.read(after + 6, 2);
    if (!phoff || !shoff || !phentsize || !phnum || !shentsize || !shnum)
        return info;

    const auto walk = [&](const Table& table, std::uint64_t minEntry, auto&& entry) -> std::optional<FileVersion> {
        if (table.offset == 0 || table.offset > r.size() || table.entrySize < minEntry)
            return std::nullopt;
        for (std::uint64_t i = 0; i < table.count; ++i) {
            const std::uint64_t at = table.offset + i * table.entrySize;
            if (at > r.size() || table.entrySize > r.size() - at)
                return std::nullopt;
            if (auto v = entry(at))
                return v;
        }
        return std::nullopt;
    };

    // Section headers: sh_type at 4, sh_offset and sh_size after sh_flags and sh_addr.
    const Table sections{*shoff, *shentsize, *shnum};
    const std::uint64_t shMin = wide ? sizeof(Elf64_Shdr) : sizeof(Elf32_Shdr);
    info.version = walk(sections, shMin, [&](std::uint64_t at) -> std::optional<FileVersion> {
        if (*r.read(at + 4, 4) != SHT_NOTE)
            return std::nullopt;
        const std::uint64_t offsetAt = at + 8 + 2 * word;
        return versionInNotes(r, *r.read(offsetAt, word), *r.read(offsetAt + word, word));
    });
    if (info.version || sections.offset != 0)
        return info;

    // No section table: the note segments. p_offset follows p_type (and p_flags
    // in 64-bit files); p_filesz follows p_vaddr and p_paddr.
    const Table segments{*phoff, *phentsize, *phnum};
    const std::uint64_t phMin = wide ? sizeof(Elf64_Phdr) : sizeof(Elf32_Phdr);
    info.version = walk(segments, phMin, [&](std::uint64_t at) -> std::optional<FileVersion> {
        if (*r.read(at, 4) != PT_NOTE)
            return std::nullopt;
        const std::uint64_t offsetAt = at + (wide ? 8 : 4);
        const std::uint64_t sizeAt = offsetAt + 3 * word;
        return versionInNotes(r, *r.read(offsetAt, word), *r.read(sizeAt, word));
    });
    return info;
}

} // namespace dorrinkale

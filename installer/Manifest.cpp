#include "Manifest.h"

#include "Sha256.h"

#include <cctype>

namespace dorrinkale {
namespace {

bool isChecksum(std::string_view text)
{
    if (text.size() != 64)
        return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// A name with a line break or another control character could not be written
// back as one line of the list.
bool hasControl(std::string_view name)
{
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::optional<Manifest> Manifest::parse(std::string_view text, std::string* error)
{
    Manifest manifest;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;

        // "<checksum>  <name>", or "<checksum> *<name>" for binary mode.
        const auto fail = [&](const char* why) {
            if (error)
                *error = "line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        };
        if (line.size() < 67 || !isChecksum(line.substr(0, 64)) || line[64] != ' '
            || (line[65] != ' ' && line[65] != '*'))
            return fail("not a checksum and a file name");
        const std::string name(line.substr(66));
        if (name == "." || name == ".." || name.find('/') != std::string::npos || hasControl(name))
            return fail("not a plain file name");
        if (!manifest.m_entries.emplace(name, lowered(line.substr(0, 64))).second)
            return fail("file listed twice");
    }
    return manifest;
}

const std::string* Manifest::checksumOf(const std::string& name) const
{
    const auto it = m_entries.find(name);
    return it == m_entries.end() ? nullptr : &it->second;
}

std::string Manifest::lineFor(std::string_view name, std::string_view bytes)
{
    return Sha256::hexOf(bytes) + "  " + std::string(name) + "\n";
}

} // namespace dorrinkale

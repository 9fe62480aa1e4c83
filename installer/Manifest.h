#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace dorrinkale {

// The list of files the tool ships, written at build time beside the tool as
// "dorrinkale.manifest": one line per file, its SHA-256 in hexadecimal, two
// spaces and its bare name (the form `sha256sum` writes and checks). Lines that
// start with "#" and empty lines are ignored.
class Manifest
{
public:
    static constexpr char kFileName[] = "dorrinkale.manifest";

    // Parses the text. Any line that is not a checksum and a plain file name, or
    // a name given twice, rejects the whole list: `error` says which line.
    static std::optional<Manifest> parse(std::string_view text, std::string* error);

    // The checksum the tool ships `name` with, or nullptr for a file it does not ship.
    const std::string* checksumOf(const std::string& name) const;
    const std::map<std::string, std::string>& entries() const { return m_entries; }

    // One line of the list, for the build and for tests.
    static std::string lineFor(std::string_view name, std::string_view bytes);

private:
    std::map<std::string, std::string> m_entries; // name -> lower-case hex
};

} // namespace dorrinkale

#include "FileKind.h"

#include <array>
#include <cctype>

namespace dorrinkale {
namespace {

constexpr std::array<std::string_view, 11> kExtensions = {
    "so", "emf", "exe", "mdb", "ovl", "plugin", "lng", "rtf", "txt", "cnt", "hlp"};

bool sameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// "libx.so.1" and "libx.so.1.2.3": a library with its interface number.
bool isVersionedLibrary(std::string_view name)
{
    for (std::size_t at = name.find('.'); at != std::string_view::npos; at = name.find('.', at + 1)) {
        if (at == 0 || !sameText(name.substr(at, 4), ".so."))
            continue;
        const std::string_view rest = name.substr(at + 4);
        bool digitBefore = false;
        bool ok = !rest.empty();
        for (char c : rest) {
            if (c == '.' && digitBefore)
                digitBefore = false;
            else if (std::isdigit(static_cast<unsigned char>(c)))
                digitBefore = true;
            else
                ok = false;
        }
        if (ok && digitBefore)
            return true;
    }
    return false;
}

} // namespace

int ClassifyExtension(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return kNoKind;
    const std::string_view extension = name.substr(dot + 1);
    for (std::size_t kind = 0; kind < kExtensions.size(); ++kind)
        if (sameText(extension, kExtensions[kind]))
            return static_cast<int>(kind);
    return isVersionedLibrary(name) ? kLibrary : kNoKind;
}

} // namespace dorrinkale

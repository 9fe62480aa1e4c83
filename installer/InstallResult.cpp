#include "InstallResult.h"

#include <array>
#include <cerrno>
#include <utility>

namespace dorrinkale {

std::string_view messageOf(std::uint32_t resultBits)
{
    static constexpr std::array<std::pair<std::uint32_t, std::string_view>, 18> kMessages = {{
        {bits::kDiffLang, "Different language"},
        {bits::kDiffType, "Different type"},
        {bits::kDiffCodePage, "Codpage"},
        {bits::kWriteProt, "File protected"},
        {bits::kFileInUse, "File in use"},
        {bits::kOutOfSpace, "insufficient disk space"},
        {bits::kAccessViolation, "Access violation"},
        {bits::kSharingViolation, "Sharing violation"},
        {bits::kCannotCreate, "Cannot create"},
        {bits::kCannotDelete, "Cannot delete"},
        {bits::kCannotDeleteCur, "Cannot delete current"},
        {bits::kCannotRename, "Cannot rename"},
        {bits::kOutOfMemory, "Out of memory"},
        {bits::kCannotReadSrc, "Cannot read source"},
        {bits::kCannotReadDst, "Cannot read destination"},
        {bits::kBuffTooSmall, "Buffer too small"},
        {bits::kTempFile, "Temporary file copy failed"},
        {bits::kNotShipped, "Not shipped with this tool"},
    }};
    for (const auto& [bit, text] : kMessages)
        if (resultBits & bit)
            return text;
    return {};
}

std::uint32_t bitOfErrno(int error, std::uint32_t fallback)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return bits::kAccessViolation;
    case EROFS:
        return bits::kWriteProt;
    case ENOSPC:
    case EDQUOT:
        return bits::kOutOfSpace;
    case ENOMEM:
        return bits::kOutOfMemory;
    case ENAMETOOLONG:
        return bits::kBuffTooSmall;
    case ETXTBSY:
    case EBUSY:
        return bits::kFileInUse;
    default:
        return fallback;
    }
}

} // namespace dorrinkale

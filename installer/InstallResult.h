#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dorrinkale {

// Result bits of installing one file. The values follow the version-installation
// result codes the tool has always reported, so a number in a log reads the same.
namespace bits {
inline constexpr std::uint32_t kTempFile = 0x1; // the temporary copy failed
inline constexpr std::uint32_t kMismatch = 0x2; // the two copies differ
inline constexpr std::uint32_t kSrcOld = 0x4; // the installed copy is not older: kept
inline constexpr std::uint32_t kDiffLang = 0x8; // never set here: libraries carry no language
inline constexpr std::uint32_t kDiffCodePage = 0x10; // never set here
inline constexpr std::uint32_t kDiffType = 0x20; // other machine code than the installed copy
inline constexpr std::uint32_t kWriteProt = 0x40; // installed copy or file system read-only
inline constexpr std::uint32_t kFileInUse = 0x80;
inline constexpr std::uint32_t kOutOfSpace = 0x100;
inline constexpr std::uint32_t kAccessViolation = 0x200; // no permission in the library folder
inline constexpr std::uint32_t kSharingViolation = 0x400; // never set here
inline constexpr std::uint32_t kCannotCreate = 0x800;
inline constexpr std::uint32_t kCannotDelete = 0x1000;
inline constexpr std::uint32_t kCannotRename = 0x2000;
inline constexpr std::uint32_t kCannotDeleteCur = 0x4000;
inline constexpr std::uint32_t kOutOfMemory = 0x8000;
inline constexpr std::uint32_t kCannotReadSrc = 0x10000;
inline constexpr std::uint32_t kCannotReadDst = 0x20000;
inline constexpr std::uint32_t kBuffTooSmall = 0x40000; // a path longer than the system allows
inline constexpr std::uint32_t kNotShipped = 0x80000; // not in the manifest, or not its checksum

// Every bit that means the file was not installed.
inline constexpr std::uint32_t kErrors = kTempFile | kDiffLang | kDiffCodePage | kDiffType
                                       | kWriteProt | kFileInUse | kOutOfSpace | kAccessViolation
                                       | kSharingViolation | kCannotCreate | kCannotDelete
                                       | kCannotRename | kCannotDeleteCur | kOutOfMemory
                                       | kCannotReadSrc | kCannotReadDst | kBuffTooSmall | kNotShipped;
} // namespace bits

// The console text of the first error bit set, in the order of the message table
// ("Different type" before "Codpage", "Cannot delete current" before "Cannot
// rename", "Temporary file copy failed" last); empty without an error bit.
std::string_view messageOf(std::uint32_t resultBits);

// The error bit an operating-system error number stands for while creating,
// writing or replacing a file in the library folder; `fallback` when none fits.
std::uint32_t bitOfErrno(int error, std::uint32_t fallback);

} // namespace dorrinkale

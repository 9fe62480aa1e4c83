#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dorrinkale {

// SHA-256 of a byte string (FIPS 180-4), for the checksums of the manifest.
class Sha256
{
public:
    Sha256();
    void add(const void* data, std::size_t size);
    // The digest of everything added; the object must not be used afterwards.
    std::array<std::uint8_t, 32> finish();

    // The digest of `bytes` as 64 lower-case hexadecimal digits.
    static std::string hexOf(std::string_view bytes);

private:
    void block(const std::uint8_t* p);

    std::array<std::uint32_t, 8> m_state;
    std::array<std::uint8_t, 64> m_buffer{};
    std::size_t m_used = 0;
    std::uint64_t m_length = 0;
};

} // namespace dorrinkale

#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace solver {

namespace number_text_detail {

// The four digits of every number below 10 000, leading zeros included, the first in the low
// byte.
struct FourDigits
{
    std::uint32_t text[10000];
};

constexpr FourDigits makeFourDigits()
{
    FourDigits table{};
    for (std::uint32_t n = 0; n < 10000; ++n)
        table.text[n] = (0x30u + n / 1000) | ((0x30u + n / 100 % 10) << 8) |
                        ((0x30u + n / 10 % 10) << 16) | ((0x30u + n % 10) << 24);
    return table;
}

inline constexpr FourDigits kFourDigits = makeFourDigits();

// Every number below 10 000 as the whole part of a number is written: its digits without the
// leading zeros (one digit kept), the first in the low byte, and their count in the high word.
struct WholeDigits
{
    std::uint64_t text[10000];
};

constexpr WholeDigits makeWholeDigits()
{
    WholeDigits table{};
    for (std::uint32_t n = 0; n < 10000; ++n) {
        const std::uint64_t width = 1 + (n >= 10) + (n >= 100) + (n >= 1000);
        table.text[n] = (kFourDigits.text[n] >> (8 * (4 - width))) | (width << 32);
    }
    return table;
}

inline constexpr WholeDigits kWholeDigits = makeWholeDigits();

} // namespace number_text_detail

// Locale-free number text: the deck and the result records always use "." as decimal mark,
// whatever locale the process runs under.
class NumberText
{
public:
    // Fixed notation with the given decimals, as "%.*f" in the C locale; NaN and infinities
    // are written as 0 with the same decimals so that no record becomes unreadable.
    static std::string fixed(double value, int decimals);
    static std::string integer(long long value);
    // The same, appended to out (the record writer's path: no string per number).
    static void appendFixed(std::string& out, double value, int decimals);
    static void appendInteger(std::string& out, long long value);
    // The same written at p, which must have room for kMaxFixed characters; returns the end.
    static constexpr int kMaxFixed = 400;
    static char* writeFixed(char* p, double value, int decimals)
    {
        // Most numbers of the records are points (4 decimals, below 10 000 m) and safety
        // factors (6 decimals, below 100): written here in one pass of their digits.
        char* end = nullptr;
        if (decimals == 4)
            end = shortFixed<4>(p, value);
        else if (decimals == 6)
            end = shortFixed<6>(p, value);
        return end ? end : writeFixedAny(p, value, decimals);
    }

    // writeFixed(p, std::clamp(value, -bound, bound), 4) for a bound of at least 10 000: a
    // value the short way writes lies within the bound already.
    static char* writeFixed4Clamped(char* p, double value, double bound)
    {
        if (char* end = shortFixed<4>(p, value))
            return end;
        return writeFixed(p, std::clamp(value, -bound, bound), 4);
    }

    // A whole token as a number; nothing else may follow. "0." and ".5" are accepted.
    static std::optional<double> parseDouble(std::string_view text);
    static std::optional<int> parseInt(std::string_view text);

    // A computed amount as a whole number within [lo, hi], truncated toward zero; NaN gives lo.
    static int clampToInt(double value, int lo, int hi);

private:
    static char* writeFixedAny(char* p, double value, int decimals);
    // Whether magnitude x scale (rounded to m, whose part after the point is frac, near a
    // half) lies above the half (1) or below it (0), decided exactly; -1 on a true half.
    static int sideOfHalf(double magnitude, double scale, double m, double frac);

    // The eight decimal digits of n < 1e8, leading zeros included, as eight characters in
    // the order they are written: each half of four digits, then each pair, then each digit
    // is split into a lane of its own of one 64-bit number.
    static std::uint64_t eightDigits(std::uint32_t n)
    {
        static_assert(std::endian::native == std::endian::little,
                      "the first character is the low byte");
        const std::uint64_t merged = (n / 10000) | (static_cast<std::uint64_t>(n % 10000) << 32);
        const std::uint64_t top = ((merged * 10486u) >> 20) & ((0x7Full << 32) | 0x7Full);
        const std::uint64_t hundreds = ((merged - 100u * top) << 16) + top;
        std::uint64_t tens = (hundreds * 103u) >> 10;
        tens &= (0xFull << 48) | (0xFull << 32) | (0xFull << 16) | 0xFull;
        tens += (hundreds - 10u * tens) << 8;
        return tens + 0x3030303030303030ull;
    }

    // |value| below 10^(8 - D) rounded to D decimals as writeFixedAny rounds it (the same
    // product, the same test of a near half, a true half to even), written in one go;
    // nullptr when the value lies outside that range, for writeFixedAny to write. Writes up to 16
    // characters past p whatever the length of the number.
    template <int D> static char* shortFixed(char* p, double value)
    {
        static_assert(D > 0 && D < 8);
        constexpr double kScale = D == 4 ? 1e4 : (D == 6 ? 1e6 : 0.0);
        static_assert(kScale > 0.0);
        constexpr double kLimit = 1e8 / kScale;
        if (!(std::fabs(value) < kLimit)) // NaN too
            return nullptr;
        const double m = std::fabs(value) * kScale;
        std::uint32_t n = static_cast<std::uint32_t>(m);
        const double frac = m - static_cast<double>(n); // exact
        // The product is within m 1e-15 of the exact one, below kBand here; within kBand of a
        // half its exact error decides.
        constexpr double kBand = 1e8 * 1e-15 + 1e-12;
        const double overHalf = frac - 0.5;
        if (overHalf > kBand) {
            ++n;
        } else if (overHalf >= -kBand) {
            const int side = sideOfHalf(std::fabs(value), kScale, m, frac);
            // A true half goes to the even neighbour, as printf rounds it.
            n += side < 0 ? (n & 1u) : static_cast<std::uint32_t>(side);
        }
        if (n >= 100000000u)
            return nullptr;
        if (value < 0.0)
            *p++ = '-';
        if constexpr (D == 4) {
            // Whole part and decimals, each below 10 000, from the table of four digits.
            const std::uint32_t whole = n / 10000, decimals = n % 10000;
            const std::uint64_t entry = number_text_detail::kWholeDigits.text[whole];
            const std::uint32_t wholeText = static_cast<std::uint32_t>(entry);
            const int width = static_cast<int>(entry >> 32);
            std::memcpy(p, &wholeText, 4);
            p[width] = '.';
            std::memcpy(p + width + 1, &number_text_detail::kFourDigits.text[decimals], 4);
            return p + width + 5;
        }
        const std::uint64_t text = eightDigits(n);
        // Leading zeros of the whole part dropped, one digit kept.
        const int zeros = std::countr_zero(text ^ 0x3030303030303030ull) / 8;
        const int width = (8 - D) - std::min(zeros, 7 - D);
        // The whole part without its leading zeros, the point, then the decimals.
        const std::uint64_t wholeText = (text << (8 * D)) >> (8 * (8 - width));
        std::memcpy(p, &wholeText, 8);
        p[width] = '.';
        const std::uint64_t decimals = text >> (8 * (8 - D));
        std::memcpy(p + width + 1, &decimals, 8);
        return p + width + 1 + D;
    }
};

} // namespace solver

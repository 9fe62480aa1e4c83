#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Every number below 10 000 as the whole part of a number is written, with the point after it:
// its digits without the leading zeros (one digit kept) and the point, the first in the low
// byte, and in the high byte the length of the whole number with its four decimals. Entry
// 10 000 + n is the same with a minus sign in front.
struct WholeDigits
{
    std::uint64_t text[20000];
};

constexpr WholeDigits makeWholeDigits()
{
    WholeDigits table{};
    for (std::uint32_t n = 0; n < 10000; ++n) {
        const std::uint64_t width = 1 + (n >= 10) + (n >= 100) + (n >= 1000);
        const std::uint64_t digits =
            (kFourDigits.text[n] >> (8 * (4 - width))) | (std::uint64_t{'.'} << (8 * width));
        table.text[n] = digits | ((width + 5) << 56);
        table.text[10000 + n] = '-' | (digits << 8) | ((width + 6) << 56);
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

    // A point of a record: writeFixed4Clamped of x, a blank, writeFixed4Clamped of y. Both
    // numbers are scaled, rounded and tested at once when the processor has two-lane doubles;
    // a pair either of which lies beyond 9 999 or near a half takes the way of one number.
    static char* writePoint4Clamped(char* p, double x, double y, double bound)
    {
#if defined(__SSE2__) && defined(__x86_64__)
        const __m128d value = _mm_set_pd(y, x);
        const __m128d magnitude =
            _mm_and_pd(value, _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFll)));
        const __m128d m = _mm_mul_pd(magnitude, _mm_set1_pd(1e4));
        // m + 1/2 below 2^27 is rounded by at most 2^-27: when the part after the point of that
        // sum lies further than the band and this from 0 and from 1, its truncation is m
        // rounded to the nearest as the way of one number rounds it, which then meets no half.
        const __m128d sum = _mm_add_pd(m, _mm_set1_pd(0.5));
        const __m128i rounded = _mm_cvttpd_epi32(sum);
        const __m128d roundedValue = _mm_cvtepi32_pd(rounded);
        const __m128d after = _mm_sub_pd(sum, roundedValue); // exact
        constexpr double kClear = kHalfBand + 1e-8;
        const __m128d settled = _mm_and_pd(_mm_cmpgt_pd(after, _mm_set1_pd(kClear)),
                                           _mm_cmplt_pd(after, _mm_set1_pd(1.0 - kClear)));
        // Below 9 999 a rounded number stays below 1e8 (NaN fails the test).
        const __m128d inRange = _mm_cmplt_pd(magnitude, _mm_set1_pd(9999.0));
        if (_mm_movemask_pd(_mm_and_pd(settled, inRange)) == 3) {
            // Whole parts and decimals of both at once: (n + 1/2) / 10 000 lies 5e-5 or more
            // from a whole number, far beyond the error of its product.
            const __m128i wholePart = _mm_cvttpd_epi32(
                _mm_mul_pd(_mm_add_pd(roundedValue, _mm_set1_pd(0.5)), _mm_set1_pd(1e-4)));
            const __m128i decimals = _mm_cvttpd_epi32(
                _mm_sub_pd(roundedValue, _mm_mul_pd(_mm_cvtepi32_pd(wholePart), _mm_set1_pd(1e4))));
            // A negative number takes the entry with the minus sign.
            const __m128i negative = _mm_shuffle_epi32(
                _mm_castpd_si128(_mm_cmplt_pd(value, _mm_setzero_pd())), _MM_SHUFFLE(3, 3, 2, 0));
            const __m128i entries =
                _mm_add_epi32(wholePart, _mm_and_si128(negative, _mm_set1_epi32(10000)));
            const __m128i pairs = _mm_unpacklo_epi32(entries, decimals);
            const auto first = static_cast<std::uint64_t>(_mm_cvtsi128_si64(pairs));
            const auto second =
                static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(pairs, pairs)));
            p = fourDecimals(p, static_cast<std::uint32_t>(first),
                             static_cast<std::uint32_t>(first >> 32));
            *p = ' ';
            return fourDecimals(p + 1, static_cast<std::uint32_t>(second),
                                static_cast<std::uint32_t>(second >> 32));
        }
#endif
        p = writeFixed4Clamped(p, x, bound);
        *p++ = ' ';
        return writeFixed4Clamped(p, y, bound);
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

    // A magnitude times its scale, below 1e8, is within 1e-15 of itself of the exact product:
    // within this band of a half of the last decimal only the exact error decides.
    static constexpr double kHalfBand = 1e8 * 1e-15 + 1e-12;

    // A number with four decimals, "[-]w.dddd" without leading zeros: whole is the entry of
    // its whole part and sign in kWholeDigits, decimals below 10 000. Writes up to 8
    // characters past p.
    static char* fourDecimals(char* p, std::uint32_t whole, std::uint32_t decimals)
    {
        const std::uint64_t entry = number_text_detail::kWholeDigits.text[whole];
        std::memcpy(p, &entry, 8);
        p += entry >> 56;
        std::memcpy(p - 4, &number_text_detail::kFourDigits.text[decimals], 4);
        return p;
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
        constexpr double kBand = kHalfBand;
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
        if constexpr (D == 4)
            return fourDecimals(p, n / 10000 + (value < 0.0 ? 10000 : 0), n % 10000);
        if (value < 0.0)
            *p++ = '-';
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

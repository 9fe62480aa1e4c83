#pragma once

#include <QtEndian>
#include <QtGlobal>

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The point lines of the calculation program in the form it writes them, read
// from the capture in one pass of a few word operations: the leading character
// of the capture (not a line end), one or more blanks, a number, one or more
// blanks, a number, the line end (CR LF or LF). Each number is "[-]d.dddd" with
// one to four digits before the point, exactly four after, and a magnitude below
// 1024 m. Every byte of the line is checked; any other form is left to the
// general reading, which gives the same values for these lines.
namespace PointLineScan {

// The bytes looked at: the numbers of a line of this form lie within them.
constexpr int kWindow = 32;
// What must be readable around the line: one byte before it, and this many
// from its start.
constexpr int kReadableAfter = kWindow + 2;

// One bit per byte of the window (bit i for byte i) for each kind of character.
struct Classes
{
    std::uint32_t blank = 0; // ' '
    std::uint32_t digit = 0; // '0' to '9'
    std::uint32_t point = 0; // '.'
    std::uint32_t minus = 0; // '-'

    bool operator==(const Classes&) const = default;
};

// The classes of the kWindow bytes at `p`, a byte at a time.
inline Classes ClassifyPortable(const char* p)
{
    Classes c;
    for (int i = 0; i < kWindow; ++i) {
        const unsigned char byte = static_cast<unsigned char>(p[i]);
        const std::uint32_t bit = std::uint32_t(1) << i;
        c.blank |= byte == ' ' ? bit : 0;
        c.digit |= unsigned(byte - '0') < 10u ? bit : 0;
        c.point |= byte == '.' ? bit : 0;
        c.minus |= byte == '-' ? bit : 0;
    }
    return c;
}

#if defined(__SSE2__)
namespace detail {

// All ones in each of the sixteen bytes that is a digit: the digits moved to the
// bottom of the signed bytes (-128 to -119), then one compare.
Q_ALWAYS_INLINE __m128i digitBytes(__m128i bytes)
{
    return _mm_cmplt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(char(0x80 - '0'))),
                          _mm_set1_epi8(char(-118)));
}

} // namespace detail
#endif

// The same classes, sixteen bytes at a time where the processor offers it.
Q_ALWAYS_INLINE Classes Classify(const char* p)
{
#if defined(__SSE2__)
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    auto equal = [&](char ch) {
        const __m128i want = _mm_set1_epi8(ch);
        return std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(low, want))) |
               std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(high, want))) << 16;
    };
    auto digits = [](__m128i bytes) {
        return std::uint32_t(_mm_movemask_epi8(detail::digitBytes(bytes)));
    };
    Classes c;
    c.blank = equal(' ');
    c.digit = digits(low) | digits(high) << 16;
    c.point = equal('.');
    c.minus = equal('-');
    return c;
#else
    return ClassifyPortable(p);
#endif
}

// The layout of a point line read: its bytes with every digit as '0', and
// where its numbers stand. The points of a surface mostly share one layout, so
// that a line of the same layout as the one before needs no other check than
// the comparison of its bytes with the pattern.
struct Shape
{
    alignas(16) char pattern[kWindow] = {};
    std::uint32_t bytes = 0; // the bytes of the line (bit i for byte i)
    int length = 0;          // 0 until a line of a layout that fits the window is read
    struct Number
    {
        int point = 0;            // position of the point
        std::uint32_t keep = 0;   // the digits of the four bytes before the point
        std::uint32_t negate = 0; // all ones for a negative number
    } numbers[2];
};

// True when the bytes of the line at `line` have the layout of `shape` (a
// shape read before), a byte at a time.
inline bool MatchesPortable(const char* line, const Shape& shape)
{
    for (int i = 0; i < kWindow; ++i) {
        const unsigned char byte = static_cast<unsigned char>(line[i]);
        const char normal = unsigned(byte - '0') < 10u ? '0' : char(byte);
        if ((shape.bytes >> i & 1) != 0 && normal != shape.pattern[i])
            return false;
    }
    return true;
}

namespace detail {

#if defined(__SSE2__)
// The sixteen bytes with every digit as '0'.
Q_ALWAYS_INLINE __m128i normalised(__m128i bytes)
{
    const __m128i digit = digitBytes(bytes);
    return _mm_sub_epi8(bytes, _mm_and_si128(digit, _mm_sub_epi8(bytes, _mm_set1_epi8('0'))));
}
#endif

} // namespace detail

// The same, sixteen bytes at a time where the processor offers it.
Q_ALWAYS_INLINE bool Matches(const char* line, const Shape& shape)
{
#if defined(__SSE2__)
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + 16));
    const __m128i* const pattern = reinterpret_cast<const __m128i*>(shape.pattern);
    const std::uint32_t same =
        std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(detail::normalised(low), pattern[0]))) |
        std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(detail::normalised(high), pattern[1])))
            << 16;
    return (~same & shape.bytes) == 0;
#else
    return MatchesPortable(line, shape);
#endif
}

namespace detail {

inline std::uint32_t load4(const char* p)
{
    std::uint32_t word;
    std::memcpy(&word, p, 4);
    return qFromLittleEndian(word);
}

// The value of eight digits (each 0 to 9, the first in the lowest byte).
Q_ALWAYS_INLINE std::uint32_t eightDigits(std::uint64_t digits)
{
    digits = digits * 10 + (digits >> 8);
    digits = (((digits & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
              (((digits >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
             32;
    return std::uint32_t(digits);
}

// The number of a line of the shape's layout in 1e-4 m; false when it lies at
// 1024 m or beyond.
Q_ALWAYS_INLINE bool value(const char* line, const Shape::Number& number, qint32& fixed)
{
    // The digits before the point (the bytes in front of them cleared) and the
    // four decimals: eight digits whose value is the number in 1e-4 m.
    const std::uint32_t whole = load4(line + number.point - 4) & number.keep;
    const std::uint32_t decimals = load4(line + number.point + 1) & 0x0F0F0F0Fu;
    const std::uint32_t magnitude = eightDigits(std::uint64_t(decimals) << 32 | whole);
    // Below 1024 m a float of a number of four decimals lies within 2^-15 m of
    // it, under a third of 1e-4 m: the float rounded to fixed point gives the
    // number's own digits, as this does.
    fixed = qint32((magnitude ^ number.negate) - number.negate);
    return magnitude < 1024u * 10000u;
}

// The bytes at `line` with every digit as '0' into the shape's pattern.
inline void storePattern(const char* line, Shape& shape)
{
#if defined(__SSE2__)
    __m128i* const pattern = reinterpret_cast<__m128i*>(shape.pattern);
    _mm_store_si128(pattern, normalised(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line))));
    _mm_store_si128(pattern + 1,
                    normalised(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + 16))));
#else
    for (int i = 0; i < kWindow; ++i) {
        const unsigned char byte = static_cast<unsigned char>(line[i]);
        shape.pattern[i] = unsigned(byte - '0') < 10u ? '0' : char(byte);
    }
#endif
}

// Where the number whose point is at `point` stands, its line's other checks
// passed; false when more than four digits stand before the point.
inline bool number(const Classes& c, int point, Shape::Number& n)
{
    // The digits before the point end at the last other byte before it.
    const std::uint32_t others = ~c.digit & ((std::uint32_t(1) << point) - 1);
    const int before = 31 - std::countl_zero(others);
    const int intDigits = point - 1 - before;
    if (intDigits > 4)
        return false;
    n.point = point;
    n.keep = 0x0F0F0F0Fu & (0xFFFFFFFFu << (8 * (4 - intDigits)));
    n.negate = (c.minus >> before) & 1 ? ~0u : 0u;
    return true;
}

} // namespace detail

// Reads the point line at `line` (one byte before it and kReadableAfter bytes
// from it readable) into `x` and `y` in 1e-4 m, whatever the layout of the line
// before: the length of the line with its end, or 0 when the line has another
// form (`x` and `y` may then be changed). Every byte is checked; a line of the
// form leaves its layout in `shape` (an empty one when it ends past the window).
inline int ReadNewShape(const char* line, Shape& shape, qint32& x, qint32& y)
{
    if (line[0] == '\r' || line[0] == '\n')
        return 0;
    const Classes c = Classify(line);
    const std::uint32_t p1 = std::countr_zero(c.point);
    const std::uint32_t laterPoints = c.point & (c.point - 1);
    const std::uint32_t p2 = std::countr_zero(laterPoints);
    // The second number's decimals must lie in the window; the line ends after them.
    if (p2 > std::uint32_t(kWindow - 6))
        return 0;
    const std::uint32_t end = p2 + 5;
    const std::uint32_t inLine = (std::uint32_t(1) << end) - 2; // after the leading character
    const std::uint32_t points = c.point & inLine;
    const std::uint32_t minus = c.minus & inLine;
    const std::uint32_t blank = c.blank & inLine;
    const std::uint32_t decimals = (0xFu << (p1 + 1)) | (0xFu << (p2 + 1));
    // Where runs of non-blanks start.
    const std::uint32_t filled = ~c.blank & inLine;
    const std::uint32_t runs = filled & ~(filled << 1);
    const std::uint32_t laterRuns = runs & (runs - 1);
    const bool form =
        // Only blanks, digits, points and minus signs.
        ((c.blank | c.digit | c.point | c.minus) & inLine) == inLine &&
        // A blank first, two points, and a blank after the first number's decimals.
        (blank & 2) != 0 && (laterPoints & (laterPoints - 1) & inLine) == 0 &&
        (blank >> (p1 + 5) & 1) != 0 && (c.digit & decimals) == decimals &&
        // A digit before each point.
        (points & ~(c.digit << 1)) == 0 &&
        // A minus sign only between a blank and a digit.
        (minus & ~(c.blank << 1)) == 0 && (minus & ~(c.digit >> 1)) == 0 &&
        // Two runs of non-blanks, the numbers, and no more.
        laterRuns != 0 && (laterRuns & (laterRuns - 1)) == 0;
    if (!form)
        return 0;
    const int length = line[end] == '\r' ? (line[end + 1] == '\n' ? int(end) + 2 : 0)
                                         : (line[end] == '\n' ? int(end) + 1 : 0);
    Shape::Number first, second;
    if (length == 0 || !detail::number(c, int(p1), first) || !detail::number(c, int(p2), second))
        return 0;
    shape.numbers[0] = first;
    shape.numbers[1] = second;
    // A line that ends past the window is read, but its layout is not kept.
    shape.length = length <= kWindow ? length : 0;
    shape.bytes = length < kWindow ? (std::uint32_t(1) << length) - 1 : ~std::uint32_t(0);
    detail::storePattern(line, shape);
    if (!detail::value(line, shape.numbers[0], x) || !detail::value(line, shape.numbers[1], y))
        return 0;
    return length;
}

// The numbers of a line of the shape's layout (Matches) into `x` and `y` in
// 1e-4 m; false when one lies at 1024 m or beyond.
Q_ALWAYS_INLINE bool ReadNumbers(const char* line, const Shape& shape, qint32& x, qint32& y)
{
    return detail::value(line, shape.numbers[0], x) & detail::value(line, shape.numbers[1], y);
}

} // namespace PointLineScan

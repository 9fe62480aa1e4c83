#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace solver {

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
    static char* writeFixed(char* p, double value, int decimals);

    // A whole token as a number; nothing else may follow. "0." and ".5" are accepted.
    static std::optional<double> parseDouble(std::string_view text);
    static std::optional<int> parseInt(std::string_view text);

    // A computed amount as a whole number within [lo, hi], truncated toward zero; NaN gives lo.
    static int clampToInt(double value, int lo, int hi);
};

} // namespace solver

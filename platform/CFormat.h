#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// Numbers in files never follow the user's locale: every writer formats through
// cFormat and every reader parses through cParseDouble / cParseInt, all in the C
// locale ("0.5", never "0,5"), whatever the process or the thread has set.

// Options of cFormatEx.
struct CFormatOptions
{
    // The exponent of %e/%E, and of %g/%G when they choose the exponent form, gets at
    // least three digits ("1.500000e+003", "1e-005"), as some file forms were written.
    bool threeDigitExponent = false;
};

namespace cformat_detail {

// One argument of cFormat, without its type. Strings are views: they live as long as
// the call that made them.
struct Arg
{
    enum Kind : unsigned char
    {
        Signed,
        Unsigned,
        Double,
        Char,
        Bytes,
        Utf16,
        Latin1
    };
    Kind kind = Signed;
    qint64 i = 0;            // Signed, Char (the char's value)
    quint64 u = 0;           // Unsigned
    double d = 0.0;          // Double
    const void* p = nullptr; // Bytes, Utf16, Latin1; nullptr for a null const char*
    qsizetype n = 0;         // their length in code units
};

template <class> inline constexpr bool kUnsupported = false;

template <class T> Arg makeArg(const T& value)
{
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
        return Arg{Arg::Signed, value ? 1 : 0};
    } else if constexpr (std::is_same_v<U, char>) {
        return Arg{Arg::Char, value};
    } else if constexpr (std::is_enum_v<U>) {
        return makeArg(static_cast<std::underlying_type_t<U>>(value));
    } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
        return Arg{Arg::Signed, static_cast<qint64>(value)};
    } else if constexpr (std::is_integral_v<U>) {
        return Arg{Arg::Unsigned, 0, static_cast<quint64>(value)};
    } else if constexpr (std::is_floating_point_v<U>) {
        return Arg{Arg::Double, 0, 0, static_cast<double>(value)};
    } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
        return Arg{Arg::Bytes, 0, 0, 0.0, value, value ? qsizetype(std::strlen(value)) : 0};
    } else if constexpr (std::is_array_v<U> &&
                         std::is_same_v<std::remove_cv_t<std::remove_extent_t<U>>, char>) {
        // A literal or a char buffer: up to its first NUL, never past its end.
        return Arg{Arg::Bytes, 0, 0, 0.0, value, qsizetype(strnlen(value, std::extent_v<U>))};
    } else if constexpr (std::is_same_v<U, QByteArray> || std::is_same_v<U, QByteArrayView> ||
                         std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>) {
        return Arg{Arg::Bytes, 0, 0, 0.0, value.data(), qsizetype(value.size())};
    } else if constexpr (std::is_same_v<U, QString> || std::is_same_v<U, QStringView>) {
        return Arg{Arg::Utf16, 0, 0, 0.0, value.utf16(), value.size()};
    } else if constexpr (std::is_same_v<U, QChar>) {
        return Arg{Arg::Utf16, 0, 0, 0.0, &value, 1};
    } else if constexpr (std::is_same_v<U, QLatin1StringView>) {
        return Arg{Arg::Latin1, 0, 0, 0.0, value.data(), value.size()};
    } else {
        static_assert(kUnsupported<U>, "cFormat: unsupported argument type");
    }
}

QByteArray format(const CFormatOptions& options, const char* format, const Arg* args,
                  qsizetype count);

} // namespace cformat_detail

// printf in the C locale, type-safe. The format is a classic printf one taken from the
// file forms: %d %i %u %x %X %o %c %s %f %F %e %E %g %G %%, flags - + space 0 #, width
// and precision, either of them "*" taken from an int argument. "%ld"/"%lu" are 32 bits
// like "%d"/"%u" (the file forms were defined where long is 32 bits); "%lld"/"%llu" are
// 64 bits, "%hd"/"%hhd" 16 and 8 bits.
// Arguments: any integer, enum, float, double, bool, char, const char*, char arrays,
// QByteArray(View), std::string(_view) as bytes, QString(View), QChar and QLatin1StringView
// as UTF-8.
// Every mismatch is defined:
// - %d/%i/%u/%x/%X/%o take the low 32 bits of any integer (64 with "ll");
// - a floating value given to them is truncated toward zero, NaN gives 0 and values out
//   of the conversion's range are clamped to it;
// - an integer given to %f/%e/%g is converted to double;
// - %c writes the low byte of a number;
// - %s writes a number as text: integers in decimal, doubles in their shortest exact form,
//   a char as itself;
// - a string given to a numeric conversion or to %c is written as %s would, without
//   precision; a string given for "*" counts as no width or precision;
// - a missing argument makes its conversion write nothing; extra arguments are ignored;
// - an unknown or unfinished conversion (including %n, %p, %a) is copied as it stands and
//   takes no argument;
// - widths and precisions are bytes, limited to 65536; a null const char* is "(null)".
template <class... Args>
QByteArray cFormatEx(const CFormatOptions& options, const char* format, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0) {
        return cformat_detail::format(options, format, nullptr, 0);
    } else {
        const cformat_detail::Arg list[] = {cformat_detail::makeArg(args)...};
        return cformat_detail::format(options, format, list, qsizetype(sizeof...(Args)));
    }
}

template <class... Args> QByteArray cFormat(const char* format, const Args&... args)
{
    return cFormatEx(CFormatOptions{}, format, args...);
}

// cFormat decoded as UTF-8, for labels and report texts.
template <class... Args> QString cFormatText(const char* format, const Args&... args)
{
    return QString::fromUtf8(cFormat(format, args...));
}

// A number written in the C locale: optional sign, digits with an optional '.', optional
// exponent ("1.5e+003", "1e-05", "-.5", "+2"). The whole text must be the number, blanks
// around it allowed. Anything else gives nullopt: "", "abc", "1,5", "1.5x", hexadecimal,
// "nan", "inf", and values too large for a double ("1e999"). Values too small for a
// double become the nearest one (0 or a subnormal).
std::optional<double> cParseDouble(QStringView text);
std::optional<double> cParseDouble(QByteArrayView text);

// A decimal integer with an optional sign, blanks around it allowed. Values outside the
// range of qint32 and anything that is not such an integer give nullopt.
std::optional<qint32> cParseInt(QStringView text);
std::optional<qint32> cParseInt(QByteArrayView text);

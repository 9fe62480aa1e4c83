#include "platform/CFormat.h"

#include <QtGlobal>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>

using cformat_detail::Arg;

namespace {

// A width or precision beyond this would only ever come from bad data; it is not
// worth megabytes of padding.
constexpr int kMaxField = 65536;

// The C locale, made once and never freed; each call sets it for its own thread only,
// so the process locale and other threads are never touched.
locale_t cLocale()
{
    static const locale_t locale = [] {
        const locale_t made = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        if (!made)
            qFatal("CFormat: cannot create the C locale");
        return made;
    }();
    return locale;
}

class CLocaleScope
{
public:
    CLocaleScope() : m_previous(uselocale(cLocale())) {}
    ~CLocaleScope()
    {
        if (m_previous)
            uselocale(m_previous);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};

struct Conversion
{
    enum Length
    {
        Plain,
        Byte,
        Short,
        Wide
    };
    bool left = false, plus = false, space = false, zero = false, alt = false;
    int width = 0;
    int precision = -1; // none
    Length length = Plain;
    char conversion = 0;
};

bool isString(const Arg& arg)
{
    return arg.kind == Arg::Bytes || arg.kind == Arg::Utf16 || arg.kind == Arg::Latin1;
}

bool isIntegerConversion(char c)
{
    return c == 'd' || c == 'i' || c == 'u' || c == 'x' || c == 'X' || c == 'o';
}

bool isFloatingConversion(char c)
{
    return c == 'f' || c == 'F' || c == 'e' || c == 'E' || c == 'g' || c == 'G';
}

bool isConversion(char c)
{
    return isIntegerConversion(c) || isFloatingConversion(c) || c == 'c' || c == 's';
}

// Truncates toward zero into [low, high]; NaN gives 0.
template <class T> T clampedFromDouble(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr T low = std::numeric_limits<T>::min();
    constexpr T high = std::numeric_limits<T>::max();
    // The bounds as doubles: low is exact (0 or a power of two); high + 1 is a power of two.
    if (value <= double(low))
        return low;
    if (value >= double(high) + 1.0)
        return high;
    return static_cast<T>(value);
}

qint64 toInt64(const Arg& arg)
{
    switch (arg.kind) {
    case Arg::Unsigned:
        return static_cast<qint64>(arg.u);
    case Arg::Double:
        return clampedFromDouble<qint64>(arg.d);
    default:
        return arg.i;
    }
}

quint64 toUInt64(const Arg& arg)
{
    switch (arg.kind) {
    case Arg::Unsigned:
        return arg.u;
    case Arg::Double:
        return clampedFromDouble<quint64>(arg.d);
    default:
        return static_cast<quint64>(arg.i);
    }
}

// The low 32 bits, as the 32-bit int and long of the file forms would hold them.
qint32 toInt32(const Arg& arg)
{
    if (arg.kind == Arg::Double)
        return clampedFromDouble<qint32>(arg.d);
    return static_cast<qint32>(static_cast<quint32>(toUInt64(arg)));
}

quint32 toUInt32(const Arg& arg)
{
    if (arg.kind == Arg::Double)
        return clampedFromDouble<quint32>(arg.d);
    return static_cast<quint32>(toUInt64(arg));
}

double toDouble(const Arg& arg)
{
    switch (arg.kind) {
    case Arg::Unsigned:
        return double(arg.u);
    case Arg::Double:
        return arg.d;
    default:
        return double(arg.i);
    }
}

// The text %s writes for an argument.
QByteArray textOf(const Arg& arg)
{
    switch (arg.kind) {
    case Arg::Bytes:
        if (!arg.p)
            return QByteArrayLiteral("(null)");
        return QByteArray(static_cast<const char*>(arg.p), arg.n);
    case Arg::Utf16:
        return QStringView(static_cast<const char16_t*>(arg.p), arg.n).toUtf8();
    case Arg::Latin1:
        return QLatin1StringView(static_cast<const char*>(arg.p), arg.n).toString().toUtf8();
    case Arg::Char:
        return QByteArray(1, char(arg.i));
    case Arg::Signed:
        return QByteArray::number(arg.i);
    case Arg::Unsigned:
        return QByteArray::number(arg.u);
    case Arg::Double: {
        std::array<char, 32> buffer; // the shortest form of a double needs at most 24
        const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), arg.d).ptr;
        return QByteArray(buffer.data(), end - buffer.data());
    }
    }
    return {};
}

void appendPadded(QByteArray& out, const Conversion& conv, QByteArrayView text)
{
    const qsizetype padding = conv.width - text.size();
    if (padding > 0 && !conv.left)
        out.append(padding, ' ');
    out.append(text);
    if (padding > 0 && conv.left)
        out.append(padding, ' ');
}

void appendText(QByteArray& out, const Conversion& conv, const QByteArray& text)
{
    QByteArrayView view(text);
    if (conv.precision >= 0 && conv.precision < view.size())
        view = view.first(conv.precision);
    appendPadded(out, conv, view);
}

// "%" with the conversion's flags (those given), then "*.*", the length and the conversion.
// Width and precision travel as int arguments, so the string stays tiny.
std::array<char, 16> printfFormat(const Conversion& conv, bool withPadding, const char* length,
                                  char conversion)
{
    std::array<char, 16> f{};
    int n = 0;
    f[n++] = '%';
    if (conv.left && withPadding)
        f[n++] = '-';
    if (conv.plus)
        f[n++] = '+';
    if (conv.space)
        f[n++] = ' ';
    if (conv.zero && withPadding)
        f[n++] = '0';
    if (conv.alt)
        f[n++] = '#';
    f[n++] = '*';
    f[n++] = '.';
    f[n++] = '*';
    for (; *length; ++length)
        f[n++] = *length;
    f[n++] = conversion;
    return f;
}

template <class T>
void appendPrintf(QByteArray& out, const char* format, int width, int precision, T value)
{
    std::array<char, 128> buffer;
    const int n = std::snprintf(buffer.data(), buffer.size(), format, width, precision, value);
    if (n < 0)
        return;
    if (n < int(buffer.size())) {
        out.append(buffer.data(), n);
        return;
    }
    const qsizetype at = out.size();
    out.resize(at + n + 1);
    std::snprintf(out.data() + at, size_t(n) + 1, format, width, precision, value);
    out.chop(1);
}

void appendInteger(QByteArray& out, const Conversion& conv, const Arg& arg)
{
    const char c = conv.conversion;
    const bool isSigned = c == 'd' || c == 'i';
    const auto format = printfFormat(conv, true, conv.length == Conversion::Wide ? "ll" : "", c);
    const char* f = format.data();
    const int w = conv.width, p = conv.precision;
    switch (conv.length) {
    case Conversion::Wide:
        if (isSigned)
            appendPrintf(out, f, w, p, static_cast<long long>(toInt64(arg)));
        else
            appendPrintf(out, f, w, p, static_cast<unsigned long long>(toUInt64(arg)));
        break;
    case Conversion::Short:
        if (isSigned)
            appendPrintf(out, f, w, p, int(static_cast<qint16>(toInt32(arg))));
        else
            appendPrintf(out, f, w, p, unsigned(static_cast<quint16>(toUInt32(arg))));
        break;
    case Conversion::Byte:
        if (isSigned)
            appendPrintf(out, f, w, p, int(static_cast<qint8>(toInt32(arg))));
        else
            appendPrintf(out, f, w, p, unsigned(static_cast<quint8>(toUInt32(arg))));
        break;
    case Conversion::Plain:
        if (isSigned)
            appendPrintf(out, f, w, p, int(toInt32(arg)));
        else
            appendPrintf(out, f, w, p, unsigned(toUInt32(arg)));
        break;
    }
}

// Widens the exponent of a finite %e/%g result to three digits: "1.5e+01" -> "1.5e+001".
void widenExponent(QByteArray& text)
{
    const qsizetype e = text.lastIndexOf(text.contains('E') ? 'E' : 'e');
    if (e < 0 || e + 2 >= text.size())
        return;
    const qsizetype digits = text.size() - (e + 2);
    if (digits < 3)
        text.insert(e + 2, 3 - digits, '0');
}

void appendFloating(QByteArray& out, const Conversion& conv, const CFormatOptions& options, double value)
{
    const char c = conv.conversion;
    const bool exponent = c == 'e' || c == 'E' || c == 'g' || c == 'G';
    if (!options.threeDigitExponent || !exponent || !std::isfinite(value)) {
        const auto format = printfFormat(conv, true, "", c);
        appendPrintf(out, format.data(), conv.width, conv.precision, value);
        return;
    }
    // Widening after padding would make the field a byte wider, so pad here instead,
    // as printf does: zeros go after the sign.
    const auto format = printfFormat(conv, false, "", c);
    QByteArray text;
    appendPrintf(text, format.data(), 0, conv.precision, value);
    widenExponent(text);
    const qsizetype padding = conv.width - text.size();
    if (padding > 0 && conv.zero && !conv.left) {
        const bool signed_ = text.startsWith('-') || text.startsWith('+') || text.startsWith(' ');
        text.insert(signed_ ? 1 : 0, padding, '0');
    }
    appendPadded(out, conv, text);
}

void appendConversion(QByteArray& out, const Conversion& conv, const CFormatOptions& options,
                      const Arg& arg)
{
    const char c = conv.conversion;
    if (c == 's' || isString(arg)) {
        Conversion text = conv;
        if (c != 's')
            text.precision = -1;
        appendText(out, text, textOf(arg));
    } else if (c == 'c') {
        const char byte = char(toInt32(arg)); // the low byte, as printf's unsigned char
        appendPadded(out, conv, QByteArrayView(&byte, 1));
    } else if (isIntegerConversion(c)) {
        appendInteger(out, conv, arg);
    } else {
        appendFloating(out, conv, options, toDouble(arg));
    }
}

// Reads a decimal field of the format, saturating at kMaxField.
int readNumber(const char*& s)
{
    int value = 0;
    for (; *s >= '0' && *s <= '9'; ++s)
        value = qMin(kMaxField, value * 10 + (*s - '0'));
    return value;
}

// "h" 16 bits, "hh" 8, "ll" (and "L", as glibc takes it) 64; "l" is the 32 bits of the
// file forms' long. Floating conversions ignore the length.
Conversion::Length readLength(const char*& s)
{
    if (s[0] == 'h' && s[1] == 'h') {
        s += 2;
        return Conversion::Byte;
    }
    if (s[0] == 'l' && s[1] == 'l') {
        s += 2;
        return Conversion::Wide;
    }
    switch (*s) {
    case 'h':
        ++s;
        return Conversion::Short;
    case 'l':
        ++s;
        return Conversion::Plain;
    case 'L':
        ++s;
        return Conversion::Wide;
    default:
        return Conversion::Plain;
    }
}

class Formatter
{
public:
    Formatter(const CFormatOptions& options, const Arg* args, qsizetype count)
        : m_options(options), m_args(args), m_count(count)
    {
    }

    QByteArray run(const char* format)
    {
        const char* s = format;
        while (*s) {
            const char* percent = std::strchr(s, '%');
            if (!percent) {
                m_out.append(s);
                break;
            }
            m_out.append(s, percent - s);
            s = conversion(percent);
        }
        return std::move(m_out);
    }

private:
    const Arg* nextArg() { return m_next < m_count ? &m_args[m_next++] : nullptr; }

    // Formats the conversion that starts at percent; returns where the text goes on.
    const char* conversion(const char* percent)
    {
        const char* s = percent + 1;
        if (*s == '%') {
            m_out.append('%');
            return s + 1;
        }
        const qsizetype firstArg = m_next;
        Conversion conv;
        for (;; ++s) {
            if (*s == '-')
                conv.left = true;
            else if (*s == '+')
                conv.plus = true;
            else if (*s == ' ')
                conv.space = true;
            else if (*s == '0')
                conv.zero = true;
            else if (*s == '#')
                conv.alt = true;
            else
                break;
        }
        if (*s == '*') {
            ++s;
            if (const Arg* arg = nextArg()) {
                // As printf: a negative width means left alignment.
                const qint64 width = isString(*arg) ? 0 : toInt32(*arg);
                conv.left = conv.left || width < 0;
                conv.width = int(qMin<qint64>(kMaxField, width < 0 ? -width : width));
            }
        } else {
            conv.width = readNumber(s);
        }
        if (*s == '.') {
            ++s;
            if (*s == '*') {
                ++s;
                if (const Arg* arg = nextArg()) {
                    const qint32 precision = isString(*arg) ? -1 : toInt32(*arg);
                    conv.precision = precision < 0 ? -1 : qMin(kMaxField, precision);
                }
            } else {
                conv.precision = readNumber(s);
            }
        }
        conv.length = readLength(s);
        conv.conversion = *s;
        if (conv.conversion == '%') {
            m_out.append('%');
            m_next = firstArg;
            return s + 1;
        }
        if (!isConversion(conv.conversion)) {
            // Unknown (or the format ended): copied as it stands, taking no argument.
            const char* end = *s ? s + 1 : s;
            m_out.append(percent, end - percent);
            m_next = firstArg;
            return end;
        }
        // A missing argument writes nothing; a missing "*" argument means this one is
        // missing too.
        if (const Arg* value = nextArg())
            appendConversion(m_out, conv, m_options, *value);
        return s + 1;
    }

    const CFormatOptions& m_options;
    const Arg* m_args;
    qsizetype m_count;
    qsizetype m_next = 0;
    QByteArray m_out;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The C grammar of a decimal number, stricter than strtod: no hexadecimal, no "inf",
// no "nan", nothing after it.
bool isDecimalNumber(QByteArrayView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto digitsFrom = [&](qsizetype& at) {
        const qsizetype start = at;
        while (at < n && isDigit(text[at]))
            ++at;
        return at - start;
    };
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    qsizetype mantissa = digitsFrom(i);
    if (i < n && text[i] == '.') {
        ++i;
        mantissa += digitsFrom(i);
    }
    if (mantissa == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digitsFrom(i) == 0)
            return false;
    }
    return i == n;
}

// Texts that are numbers are ASCII; anything else cannot be one.
std::optional<QByteArray> asciiOf(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c > 0x7f)
            return std::nullopt;
        bytes[i] = char(c);
    }
    return bytes;
}

} // namespace

QByteArray cformat_detail::format(const CFormatOptions& options, const char* format,
                                  const Arg* args, qsizetype count)
{
    if (!format)
        return {};
    const CLocaleScope cLocaleForThisThread;
    return Formatter(options, args, count).run(format);
}

std::optional<double> cParseDouble(QByteArrayView text)
{
    text = trimmed(text);
    if (!isDecimalNumber(text))
        return std::nullopt;
    // strtod_l wants a terminated string; the text checked above has no NUL in it.
    const QByteArray terminated = text.toByteArray();
    const double value = strtod_l(terminated.constData(), nullptr, cLocale());
    if (std::isinf(value))
        return std::nullopt; // overflow; underflow gives the nearest double and is kept
    return value;
}

std::optional<double> cParseDouble(QStringView text)
{
    const auto ascii = asciiOf(text);
    return ascii ? cParseDouble(QByteArrayView(*ascii)) : std::nullopt;
}

std::optional<qint32> cParseInt(QByteArrayView text)
{
    text = trimmed(text);
    bool negative = false;
    if (!text.isEmpty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text = text.sliced(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    const qint64 limit = negative ? -qint64(std::numeric_limits<qint32>::min())
                                  : qint64(std::numeric_limits<qint32>::max());
    qint64 value = 0;
    for (const char c : text) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<qint32>(negative ? -value : value);
}

std::optional<qint32> cParseInt(QStringView text)
{
    const auto ascii = asciiOf(text);
    return ascii ? cParseInt(QByteArrayView(*ascii)) : std::nullopt;
}

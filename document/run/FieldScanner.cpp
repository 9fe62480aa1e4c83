#include "document/run/FieldScanner.h"

#include "platform/CFormat.h"

#include <QtEndian>

#include <bit>
#include <charconv>
#include <cmath>
#include <optional>
#include <limits>

namespace {

// Blank, tab, line feed, vertical tab, form feed, carriage return.
bool isWhiteSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSign(char c)
{
    return c == '+' || c == '-';
}

// Powers of ten a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A number FloatEnd has delimited, correctly rounded as the C library does in the
// C locale, without a copy. What from_chars leaves out (a plus sign, a value out
// of range) goes the C library's way.
std::optional<double> ParseDouble(QByteArrayView number)
{
    QByteArrayView digits = number;
    if (digits.startsWith('+'))
        digits = digits.sliced(1);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), value);
    if (error == std::errc() && end == digits.end())
        return value;
    return cParseDouble(number);
}

} // namespace

void FieldScanner::SkipWhiteSpace()
{
    const char* const data = m_text.data();
    const qsizetype size = m_text.size();
    qsizetype pos = m_pos;
    // Runs of blanks, which pad the columns of the records, eight at a time.
    while (size - pos >= 8) {
        const quint64 others = qFromLittleEndian<quint64>(data + pos) ^ 0x2020202020202020ull;
        if (others != 0) {
            pos += std::countr_zero(others) / 8;
            break;
        }
        pos += 8;
    }
    while (pos < size && isWhiteSpace(data[pos]))
        ++pos;
    m_pos = pos;
}

qsizetype FieldScanner::DigitsFrom(qsizetype pos) const
{
    while (pos < m_text.size() && isDigit(m_text[pos]))
        ++pos;
    return pos;
}

// End of "[sign] digits" from the current position; the position itself when absent.
qsizetype FieldScanner::IntegerEnd() const
{
    qsizetype pos = m_pos;
    if (pos < m_text.size() && isSign(m_text[pos]))
        ++pos;
    const qsizetype end = DigitsFrom(pos);
    return end > pos ? end : m_pos;
}

// End of "[sign] (digits [. digits] | . digits) [e [sign] digits]"; the position
// itself when absent. An exponent mark without digits is not part of the number.
qsizetype FieldScanner::FloatEnd() const
{
    qsizetype pos = m_pos;
    if (pos < m_text.size() && isSign(m_text[pos]))
        ++pos;
    const qsizetype intEnd = DigitsFrom(pos);
    qsizetype end = intEnd;
    bool digits = intEnd > pos;
    if (end < m_text.size() && m_text[end] == '.') {
        const qsizetype fracEnd = DigitsFrom(end + 1);
        digits = digits || fracEnd > end + 1;
        end = fracEnd;
    }
    if (!digits)
        return m_pos;
    if (end < m_text.size() && (m_text[end] == 'e' || m_text[end] == 'E')) {
        qsizetype exp = end + 1;
        if (exp < m_text.size() && isSign(m_text[exp]))
            ++exp;
        const qsizetype expEnd = DigitsFrom(exp);
        if (expEnd > exp)
            end = expEnd;
    }
    return end;
}

bool FieldScanner::ReadInt(qint32& value)
{
    SkipWhiteSpace();
    const qsizetype end = IntegerEnd();
    if (end == m_pos)
        return false;
    const std::optional<qint32> parsed = cParseInt(m_text.sliced(m_pos, end - m_pos));
    if (!parsed)
        return false;
    value = *parsed;
    m_pos = end;
    return true;
}

// Most numbers of the records are short plain decimals ("  12.3456"): these are
// read and converted in one pass. With at most 15 digits the digits as an integer
// are exact in a double and so is the power of ten, so one division rounds the
// value correctly, as the C library does. Anything else (more than 15 digits, an
// exponent mark, no digit at all) goes the general way.
bool FieldScanner::ReadFloat(float& value)
{
    SkipWhiteSpace();
    const char* const begin = m_text.data();
    const char* const end = begin + m_text.size();
    const char* const start = begin + m_pos;
    const char* p = start;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+'))
        ++p;
    quint64 mantissa = 0;
    const char* const intStart = p;
    while (p < end && isDigit(*p))
        mantissa = mantissa * 10 + quint64(*p++ - '0');
    qsizetype digits = p - intStart;
    qsizetype decimals = 0;
    if (p < end && *p == '.') {
        const char* const fracStart = ++p;
        while (p < end && isDigit(*p))
            mantissa = mantissa * 10 + quint64(*p++ - '0');
        decimals = p - fracStart;
        digits += decimals;
    }
    if (digits == 0 || digits > 15 || (p < end && (*p == 'e' || *p == 'E')))
        return ReadFloatGeneral(value);
    const double magnitude = double(mantissa) / kExactPowersOfTen[decimals];
    value = static_cast<float>(negative ? -magnitude : magnitude);
    m_pos = p - begin;
    return true;
}

bool FieldScanner::ReadFloatGeneral(float& value)
{
    SkipWhiteSpace();
    const qsizetype end = FloatEnd();
    if (end == m_pos)
        return false;
    const std::optional<double> parsed = ParseDouble(m_text.sliced(m_pos, end - m_pos));
    if (!parsed || std::fabs(*parsed) > double(std::numeric_limits<float>::max()))
        return false;
    value = static_cast<float>(*parsed);
    m_pos = end;
    return true;
}

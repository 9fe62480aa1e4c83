#include "document/run/ResultLineReader.h"

#include <QtEndian>
#include <QtGlobal>

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr double kExactPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

std::uint64_t load8(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return qFromLittleEndian(word);
}

const char* skipBlanks(const char* p, const char* end)
{
    // Runs of blanks, which pad the columns of the records, eight at a time.
    while (end - p >= 8) {
        const std::uint64_t others = load8(p) ^ 0x2020202020202020ull;
        if (others != 0)
            return p + std::countr_zero(others) / 8;
        p += 8;
    }
    while (p < end && *p == ' ')
        ++p;
    return p;
}

// A plain decimal "[sign] digits [. digits]" of 1 to 15 digits at `p`, converted
// as FieldScanner::ReadFloat converts it; the position after it, or null when the
// number has another form.
const char* plainDecimal(const char* p, const char* end, float& value)
{
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+'))
        ++p;
    quint64 mantissa = 0;
    const char* const intStart = p;
    while (p < end && unsigned(*p - '0') < 10u)
        mantissa = mantissa * 10 + quint64(*p++ - '0');
    qsizetype digits = p - intStart;
    qsizetype decimals = 0;
    if (p < end && *p == '.') {
        const char* const fracStart = ++p;
        while (p < end && unsigned(*p - '0') < 10u)
            mantissa = mantissa * 10 + quint64(*p++ - '0');
        decimals = p - fracStart;
        digits += decimals;
    }
    if (digits == 0 || digits > 15)
        return nullptr;
    const double magnitude = double(mantissa) / kExactPowersOfTen[decimals];
    value = static_cast<float>(negative ? -magnitude : magnitude);
    return p;
}

} // namespace

ResultLineReader::Kind ResultLineReader::Next(QByteArray& line)
{
    QByteArrayView view;
    const Kind kind = Next(view);
    line = view.toByteArray();
    return kind;
}

ResultLineReader::Kind ResultLineReader::Next(QByteArrayView& line)
{
    line = QByteArrayView();
    m_lastStart = m_pos;
    if (m_overlongLine || m_pos >= m_capture.size())
        return End;
    const char* const start = m_capture.data() + m_pos;
    const qsizetype left = m_capture.size() - m_pos;
    const void* const feed = std::memchr(start, '\n', size_t(left));
    const qsizetype length = feed ? static_cast<const char*>(feed) - start : left;
    if (length > kMaxLineLength) {
        m_overlongLine = m_lineNumber + 1;
        return End;
    }
    // Carriage returns are dropped; the first other character only tells heads
    // from data lines and is not returned. The capture ends each line with one
    // carriage return, which is dropped without a copy.
    QByteArrayView text(start, length);
    if (text.endsWith('\r'))
        text.chop(1);
    if (std::memchr(text.data(), '\r', size_t(text.size()))) {
        m_buffer.resize(0);
        for (const char c : text)
            if (c != '\r')
                m_buffer.append(c);
        text = m_buffer;
    }
    line = text.isEmpty() ? text : text.sliced(1);
    m_pos += feed ? length + 1 : length;
    ++m_lineNumber;
    return line.startsWith(' ') ? Data : Head;
}

bool ResultLineReader::NextPointLine(float& x, float& y)
{
    if (m_overlongLine)
        return false;
    const char* const begin = m_capture.data();
    const char* const start = begin + m_pos;
    const char* const end = begin + m_capture.size();
    // The first character is dropped as Next() drops it; a carriage return there
    // would be dropped first, so such a line goes the general way.
    if (end - start < 2 || start[0] == '\r' || start[0] == '\n' || start[1] != ' ')
        return false;
    const char* p = skipBlanks(start + 1, end);
    p = plainDecimal(p, end, x);
    if (!p || p == end || *p != ' ')
        return false;
    p = plainDecimal(skipBlanks(p, end), end, y);
    if (!p)
        return false;
    // Only blanks may follow, then the line end: anything else (an exponent, more
    // fields, a carriage return inside the line) is left to the general way.
    p = skipBlanks(p, end);
    if (p < end && *p == '\r')
        ++p;
    if (p == end || *p != '\n')
        return false;
    if (p - start > kMaxLineLength)
        return false;
    m_lastStart = m_pos;
    m_pos = p + 1 - begin;
    ++m_lineNumber;
    return true;
}

void ResultLineReader::Unread()
{
    if (m_lastStart < m_pos) {
        m_pos = m_lastStart;
        --m_lineNumber;
    }
}

void ResultLineReader::Rewind()
{
    m_pos = 0;
    m_lastStart = 0;
    m_lineNumber = 0;
    m_overlongLine = 0;
}

#include "standards/WordFileReader.h"

#include <QIODevice>

namespace {
constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kCarriageReturn = u'\r';
constexpr char16_t kBackslash = u'\\';
constexpr char16_t kCommentMark = u'!';
constexpr qint64 kChunkSize = 4096;
} // namespace

WordFileReader::WordFileReader(QIODevice* device) : m_device(device) {}

bool WordFileReader::readByteOrderMark()
{
    const QByteArray head = m_device->peek(2);
    if (head.size() == 2 && static_cast<quint8>(head[0]) == 0xFF &&
        static_cast<quint8>(head[1]) == 0xFE) {
        m_device->skip(2);
        return true;
    }
    return false;
}

bool WordFileReader::nextUnit(char16_t& unit)
{
    if (m_buffer.size() - m_pos < 2) {
        // Keep an odd byte left over from the last chunk in front of the next one.
        QByteArray rest = m_buffer.mid(m_pos);
        rest += m_device->read(kChunkSize);
        m_buffer = std::move(rest);
        m_pos = 0;
        if (m_buffer.size() < 2)
            return false; // a single trailing byte is no character
    }
    const auto lo = static_cast<quint8>(m_buffer[m_pos]);
    const auto hi = static_cast<quint8>(m_buffer[m_pos + 1]);
    m_pos += 2;
    unit = static_cast<char16_t>(lo | (hi << 8));
    return true;
}

WordFileReader::Status WordFileReader::readWordLine(QString& text)
{
    QString line;
    bool started = false; // a character other than CR was met on this line
    bool comment = false;
    bool escape = false;
    char16_t unit = 0;
    while (nextUnit(unit)) {
        if (unit == kCarriageReturn)
            continue;
        if (!started) {
            started = true;
            comment = unit == kCommentMark;
        }
        if (comment) {
            if (unit == kLineFeed) {
                started = false;
                comment = false;
            }
            continue;
        }
        if (!escape && unit == kLineFeed) {
            text = line;
            return Status::Line;
        }
        if (!escape && unit == kBackslash) {
            escape = true;
            continue;
        }
        const char16_t stored = (escape && unit == u'n') ? kLineFeed : unit;
        escape = false;
        if (line.size() >= kMaxLineLength)
            return Status::TooLong;
        line.append(QChar(stored));
    }
    // The file ends: a last line without its line feed still counts.
    if (started && !comment) {
        text = line;
        return Status::Line;
    }
    return Status::End;
}

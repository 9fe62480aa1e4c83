#include "document/run/ResultLineReader.h"

#include <cstring>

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

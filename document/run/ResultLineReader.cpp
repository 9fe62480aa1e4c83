#include "document/run/ResultLineReader.h"

ResultLineReader::Kind ResultLineReader::Next(QByteArray& line)
{
    line.clear();
    m_lastStart = m_pos;
    if (m_overlongLine || m_pos >= m_capture.size())
        return End;
    qsizetype end = m_capture.indexOf('\n', m_pos);
    const qsizetype next = end < 0 ? m_capture.size() : end + 1;
    if (end < 0)
        end = m_capture.size();
    if (end - m_pos > kMaxLineLength) {
        m_overlongLine = m_lineNumber + 1;
        return End;
    }
    // Carriage returns are dropped; the first other character only tells heads
    // from data lines and is not returned.
    line.reserve(end - m_pos);
    bool first = true;
    for (qsizetype i = m_pos; i < end; ++i) {
        if (m_capture[i] == '\r')
            continue;
        if (!first)
            line.append(m_capture[i]);
        first = false;
    }
    m_pos = next;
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

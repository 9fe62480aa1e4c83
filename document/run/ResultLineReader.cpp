#include "document/run/ResultLineReader.h"

ResultLineReader::Kind ResultLineReader::Next(QByteArray& line)
{
    line.clear();
    if (m_pos >= m_capture.size()) {
        m_lastStart = m_pos;
        return End;
    }
    m_lastStart = m_pos;
    qsizetype end = m_capture.indexOf('\n', m_pos);
    const qsizetype next = end < 0 ? m_capture.size() : end + 1;
    if (end < 0)
        end = m_capture.size();
    QByteArray text;
    text.reserve(end - m_pos);
    for (qsizetype i = m_pos; i < end; ++i) {
        if (m_capture[i] != '\r')
            text.append(m_capture[i]);
    }
    m_pos = next;
    ++m_lineNumber;
    if (text.isEmpty())
        text = " ";
    line = text.sliced(1);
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
}

#include "document/run/OutputLineProtocol.h"

#include "document/run/FieldScanner.h"

#include <cstring>

OutputLineProtocol::OutputLineProtocol(QByteArray& capture, std::atomic<qint32>& errorCode,
                                       std::atomic<qint32>& progress, MessageSink messages)
    : m_capture(capture), m_errorCode(errorCode), m_progress(progress),
      m_messages(std::move(messages))
{
}

void OutputLineProtocol::Feed(QByteArrayView bytes)
{
    if (Overlong())
        return;
    for (const char c : bytes) {
        if (c == '\b' || c == '\f' || c == '\r')
            continue;
        if (c == '\n') {
            EndLine();
            ++m_lineNumber;
        } else if (m_line.size() < kMaxLineLength) {
            m_line.append(c);
        } else {
            m_overlongLine = m_lineNumber;
            m_line.clear();
            m_line.squeeze();
            return;
        }
    }
}

void OutputLineProtocol::Finish()
{
    if (!m_line.isEmpty() && !Overlong())
        EndLine();
}

// True when the line begins with the keyword, or with one blank and the keyword;
// `after` receives the position just behind the keyword.
bool OutputLineProtocol::StartsWithKeyword(const char* keyword, qsizetype* after) const
{
    const QByteArrayView word(keyword, qsizetype(std::strlen(keyword)));
    for (const qsizetype at : {qsizetype(1), qsizetype(0)}) {
        if (at == 1 && !m_line.startsWith(' '))
            continue;
        if (QByteArrayView(m_line).sliced(at).startsWith(word)) {
            if (after)
                *after = at + word.size();
            return true;
        }
    }
    return false;
}

bool OutputLineProtocol::TakeKeywordNumber(const char* keyword, std::atomic<qint32>& word) const
{
    qsizetype after = 0;
    if (!StartsWithKeyword(keyword, &after))
        return false;
    FieldScanner scanner(QByteArrayView(m_line).sliced(after));
    qint32 value = 0;
    if (scanner.ReadInt(value))
        word.store(value, std::memory_order_relaxed);
    return true;
}

void OutputLineProtocol::EndLine()
{
    const bool taken =
        TakeKeywordNumber("WAIT", m_progress) || TakeKeywordNumber("ERROR", m_errorCode);
    if (!taken) {
        if (m_messages && StartsWithKeyword("MSG"))
            m_messages(QString::fromLatin1(m_line));
        if (!m_line.startsWith(' '))
            m_capture.append(' ');
        m_capture.append(m_line);
        m_capture.append("\r\n");
    }
    m_line.clear();
}

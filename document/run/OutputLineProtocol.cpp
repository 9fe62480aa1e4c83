#include "document/run/OutputLineProtocol.h"

#include "document/run/FieldScanner.h"

#include <cstring>

OutputLineProtocol::OutputLineProtocol(QByteArray& capture, std::atomic<qint32>& errorCode,
                                       std::atomic<qint32>& progress, MessageSink messages)
    : m_capture(capture), m_errorCode(errorCode), m_progress(progress),
      m_messages(std::move(messages))
{
}

namespace {

bool IsDropped(char c)
{
    return c == '\b' || c == '\f' || c == '\r';
}

// Position of the first line feed or dropped character from `from`, or the size.
qsizetype NextSpecial(QByteArrayView bytes, qsizetype from)
{
    const char* const data = bytes.data();
    const qsizetype size = bytes.size();
    for (qsizetype i = from; i < size; ++i) {
        const char c = data[i];
        if (c == '\n' || IsDropped(c))
            return i;
    }
    return size;
}

} // namespace

// Runs of ordinary characters are taken whole: a line that arrives complete in
// one block goes to the capture straight from the block.
void OutputLineProtocol::Feed(QByteArrayView bytes)
{
    if (Overlong())
        return;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const qsizetype stop = NextSpecial(bytes, pos);
        const qsizetype run = stop - pos;
        if (m_line.size() + run > kMaxLineLength) {
            m_overlongLine = m_lineNumber;
            m_line.clear();
            m_line.squeeze();
            return;
        }
        const bool lineEnd = stop < bytes.size() && bytes[stop] == '\n';
        if (lineEnd && m_line.isEmpty()) {
            EndLine(bytes.sliced(pos, run));
        } else {
            m_line.append(bytes.sliced(pos, run));
            if (lineEnd) {
                EndLine(m_line);
                m_line.resize(0);
            }
        }
        if (lineEnd)
            ++m_lineNumber;
        pos = stop + 1;
    }
}

void OutputLineProtocol::Finish()
{
    if (!m_line.isEmpty() && !Overlong()) {
        EndLine(m_line);
        m_line.resize(0);
    }
}

// True when the line begins with the keyword, or with one blank and the keyword;
// `after` receives the position just behind the keyword.
bool OutputLineProtocol::StartsWithKeyword(QByteArrayView line, const char* keyword,
                                           qsizetype* after)
{
    const QByteArrayView word(keyword, qsizetype(std::strlen(keyword)));
    for (const qsizetype at : {qsizetype(1), qsizetype(0)}) {
        if (at == 1 && !line.startsWith(' '))
            continue;
        if (line.sliced(at).startsWith(word)) {
            if (after)
                *after = at + word.size();
            return true;
        }
    }
    return false;
}

bool OutputLineProtocol::TakeKeywordNumber(QByteArrayView line, const char* keyword,
                                           std::atomic<qint32>& word)
{
    qsizetype after = 0;
    if (!StartsWithKeyword(line, keyword, &after))
        return false;
    FieldScanner scanner(line.sliced(after));
    qint32 value = 0;
    if (scanner.ReadInt(value))
        word.store(value, std::memory_order_relaxed);
    return true;
}

void OutputLineProtocol::EndLine(QByteArrayView line)
{
    const bool taken = TakeKeywordNumber(line, "WAIT", m_progress) ||
                       TakeKeywordNumber(line, "ERROR", m_errorCode);
    if (taken)
        return;
    if (m_messages && StartsWithKeyword(line, "MSG"))
        m_messages(QString::fromLatin1(line));
    if (!line.startsWith(' '))
        m_capture.append(' ');
    m_capture.append(line);
    m_capture.append("\r\n");
}

#include "document/run/OutputLineProtocol.h"

#include "document/run/FieldScanner.h"

#include <algorithm>
#include <cstring>

OutputLineProtocol::OutputLineProtocol(QByteArray& capture, std::atomic<qint32>& errorCode,
                                       std::atomic<qint32>& progress, MessageSink messages)
    : m_capture(capture), m_errorCode(errorCode), m_progress(progress),
      m_messages(std::move(messages))
{
}

namespace {

constexpr quint64 kOnes = 0x0101010101010101ull;
constexpr quint64 kHighs = 0x8080808080808080ull;

// Non-zero exactly when some byte of `word` equals `byte`: the lowest byte that
// does gets its high bit set (higher ones may be flagged falsely, never lower ones).
quint64 BytesEqual(quint64 word, unsigned char byte)
{
    const quint64 x = word ^ (kOnes * byte);
    return (x - kOnes) & ~x & kHighs;
}

bool IsSpecial(char c)
{
    return c == '\n' || c == '\b' || c == '\f' || c == '\r';
}

// Position of the first line feed or dropped character (backspace, form feed,
// carriage return) from `from`, or the size. Eight bytes are looked at a time.
qsizetype NextSpecial(QByteArrayView bytes, qsizetype from)
{
    const char* const data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype i = from;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, sizeof word);
        if (BytesEqual(word, '\n') | BytesEqual(word, '\b') | BytesEqual(word, '\f') |
            BytesEqual(word, '\r'))
            break;
    }
    for (; i < size; ++i)
        if (IsSpecial(data[i]))
            return i;
    return size;
}

// Only a line that starts with W, E or M, alone or behind one blank, can hold
// one of the protocol's words.
bool MayBeWord(QByteArrayView line)
{
    const qsizetype at = line.startsWith(' ') ? 1 : 0;
    if (line.size() <= at)
        return false;
    const char c = line[at];
    return c == 'W' || c == 'E' || c == 'M';
}

} // namespace

// Runs of ordinary characters are taken whole: a line that arrives complete in
// one block goes to the capture straight from the block.
void OutputLineProtocol::Feed(QByteArrayView bytes)
{
    if (Overlong())
        return;
    OpenRoom(bytes.size());
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const qsizetype stop = NextSpecial(bytes, pos);
        const qsizetype run = stop - pos;
        if (m_line.size() + run > kMaxLineLength) {
            m_overlongLine = m_lineNumber;
            m_line.clear();
            m_line.squeeze();
            CloseRoom();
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
    CloseRoom();
}

void OutputLineProtocol::Finish()
{
    if (!m_line.isEmpty() && !Overlong()) {
        OpenRoom(0);
        EndLine(m_line);
        m_line.resize(0);
        CloseRoom();
    }
}

// The capture is lengthened once for all the lines `incoming` bytes can end,
// with the line kept from the last block: each line at most gains a blank in
// front and a carriage return. CloseRoom cuts it back to what was written.
void OutputLineProtocol::OpenRoom(qsizetype incoming)
{
    const qsizetype at = m_capture.size();
    const qsizetype room = m_line.size() + 3 * (incoming + 1);
    if (m_capture.capacity() - at < room)
        m_capture.reserve(std::max(at + room, 2 * m_capture.capacity()));
    m_capture.resize(at + room);
    m_written = at;
}

void OutputLineProtocol::CloseRoom()
{
    m_capture.resize(m_written);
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
    if (MayBeWord(line)) {
        const bool taken = TakeKeywordNumber(line, "WAIT", m_progress) ||
                           TakeKeywordNumber(line, "ERROR", m_errorCode);
        if (taken)
            return;
        if (m_messages && StartsWithKeyword(line, "MSG"))
            m_messages(QString::fromLatin1(line));
    }
    // The line, with its blank in front and CR LF, in one copy.
    const bool blank = line.startsWith(' ');
    char* out = m_capture.data() + m_written;
    m_written += (blank ? 0 : 1) + line.size() + 2;
    if (!blank)
        *out++ = ' ';
    if (!line.isEmpty())
        std::memcpy(out, line.data(), size_t(line.size()));
    out += line.size();
    out[0] = '\r';
    out[1] = '\n';
}

/*
 * Reads a UTF-16 little-endian stream one record at a time by peeking a window of bytes from the
 * device, scanning it unit by unit, and skipping in the device only the bytes a record used. The
 * next record's "@" therefore stays unread. readRecord tracks whether it is before the tag, in the
 * tag or after it, and counts lines and line lengths across calls. ReadTagLine pairs readRecord
 * with takeUsed. The remaining methods build Refused messages from the current record and match or
 * decode its tag and value.
 */
#include "model/TagReader.h"

#include "platform/CFormat.h"
#include "platform/LanguagePack.h"
#include "platform/ShownName.h"

#include <QIODevice>

#include <algorithm>

namespace {

// Only ASCII letters fold, so any other letter matches only itself.
char16_t asciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
}

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The character an escape "\xHH" at `text[i]` stands for, or 0 when there is
// no escape of the writer's set there.
char16_t escapeAt(QStringView text, qsizetype i)
{
    // Needs four units from i; "\x4" at the end of the text is no escape.
    if (i + 3 >= text.size() || text[i] != u'\\' || text[i + 1] != u'x')
        return 0;
    const int high = hexDigit(text[i + 2].unicode());
    const int low = hexDigit(text[i + 3].unicode());
    if (high < 0 || low < 0)
        return 0;
    // "\x40" gives 0x40, the "@", and is decoded; "\x41" is outside the set and stays as four
    // characters.
    const char16_t code = char16_t(high * 16 + low);
    switch (code) {
    case u'@':
    case u'\t':
    case u'\r':
    case u'\n':
    case u' ':
    case u'\\':
        return code;
    default:
        return 0;
    }
}

} // namespace

TagReader::TagReader(QIODevice& file)
    : File(file), m_fileSize(file.isSequential() ? -1 : file.size())
{
}

// Takes what was used from the file and peeks further, more at each call
// within one record; false when the file holds no further whole unit (a last
// odd byte is no character).
bool TagReader::peekMore()
{
    constexpr qsizetype kFirstPeek = 512;
    constexpr qsizetype kMaxPeek = 64 * 1024;
    // The first peek of a record is 512 bytes, and each further one within the same record doubles
    // the last: 512, 1024 and so on, up to 64 KiB. ReadTagLine's takeUsed resets the size to 0, so
    // the next record starts at 512 again.
    qsizetype size =
        m_bufferSize == 0 ? kFirstPeek : std::min(kMaxPeek, std::max(kFirstPeek, m_bufferSize * 2));
    takeUsed();
    // Asking a file for more than it holds makes it try to read again at every
    // record near its end.
    if (m_fileSize >= 0)
        size = std::clamp<qint64>(m_fileSize - File.pos(), 2, size);
    m_buffer.resize(size);
    // A failed peek returns a negative count, which counts as nothing peeked.
    m_bufferSize = std::max<qint64>(File.peek(m_buffer.data(), size), 0);
    return m_bufferSize >= 2;
}

void TagReader::takeUsed()
{
    // Only the used bytes leave the device; the rest of the peek is read again by the next peek.
    if (m_bufferPos > 0)
        File.skip(m_bufferPos);
    m_bufferPos = 0;
    m_bufferSize = 0;
}

void TagReader::ReadTagLine()
{
    readRecord();
    takeUsed();
}

void TagReader::readRecord()
{
    Tag.clear();
    WrittenTag.clear();
    Value.clear();
    LineStart = false;
    bool inTag = false;
    bool tagDone = false;
    bool lastBlank = false;
    // After an overlong line every call returns at once with Tag and Value empty and AtEnd still
    // set.
    if (Overlong)
        return;
    for (;;) {
        char16_t c = 0;
        if (!peekUnit(c)) {
            // A record cut by the end of the file is still a record; the next
            // call finds the end again and sets AtEnd.
            if (!inTag && !tagDone)
                AtEnd = 1;
            return;
        }
        // Only an "@" after the tag began ends the record, and it is not consumed; the record's
        // own "@" is.
        if (c == u'@' && (inTag || tagDone))
            return; // left in the file: it starts the next record
        skipUnit();
        const bool lineStartBefore = m_lineStart;
        // A CR LF pair resets the length twice but counts one line, since only LF advances the
        // number.
        m_lineStart = (c == u'\r' || c == u'\n');
        if (c == u'\n')
            ++m_lineNumber;
        m_lineLength = m_lineStart ? 0 : m_lineLength + 1;
        // The 65537th character of a line without a line end stops the reading.
        if (m_lineLength > kMaxLineLength) {
            Overlong = true;
            AtEnd = 1;
            Tag.clear();
            Value.clear();
            return;
        }
        // An "@" before any tag restarts the record. LineStart takes the state before this "@",
        // which is true at the start of the file and after CR or LF.
        if (c == u'@') {
            inTag = true;
            LineStart = lineStartBefore;
            m_recordLine = m_lineNumber;
            Tag.clear();
            WrittenTag.clear();
            Value.clear();
        } else if (c == u'\t' || c == u' ') {
            if (inTag) {
                inTag = false;
                tagDone = true;
                lastBlank = true;
            } else if (tagDone) {
                if (!lastBlank)
                    Value += u' ';
                lastBlank = true;
            }
        } else if (c == u'\r' || c == u'\n') {
            // A line end closes a record only once its tag began; blank lines are passed over, as
            // are characters before an "@".
            if (inTag || tagDone)
                return;
        } else if (inTag) {
            // Tag is capped at 16 characters for matching, WrittenTag at 40 for messages.
            if (Tag.size() < kMaxTagLength)
                Tag += QChar(c);
            if (WrittenTag.size() < kMaxWrittenTagLength)
                WrittenTag += QChar(c);
        } else if (tagDone) {
            Value += QChar(c);
            lastBlank = false;
        }
    }
}

void TagReader::Refuse(const QString& wanted, const QString& instead) const
{
    const QString tag = ShownName(WrittenTag);
    // Trimmed, so the trailing blank a value may keep does not show in the message.
    const QString value = ShownName(QStringView(Value).trimmed());
    if (!instead.isEmpty()) {
        Refused << Message(TextRecordString::RefusedInstead,
                           {QString::number(RecordLine()), tag, value, wanted, instead});
        return;
    }
    // Without an `instead` the message is built from this English text, not from the language
    // pack.
    Refused << QStringLiteral("Line %1: @%2 holds \"%3\" where it needs %4; the line was not read.")
                   .arg(RecordLine())
                   .arg(tag, value, wanted);
}

void TagReader::RefuseTooLarge(QStringView word, const QString& instead) const
{
    const QString tag = ShownName(WrittenTag);
    const QString value = ShownName(QStringView(Value).trimmed());
    if (!instead.isEmpty()) {
        Refused << Message(TextRecordString::TooLargeInstead,
                           {QString::number(RecordLine()), tag, value, ShownName(word), instead});
        return;
    }
    Refused << QStringLiteral("Line %1: @%2 holds \"%3\", where %4 is too large; the line was "
                              "not read.")
                   .arg(RecordLine())
                   .arg(tag, value, ShownName(word));
}

QString TagReader::Keeps(const QString& value) const
{
    // Without a Holder there is no object to name, so the caller gets an empty text.
    if (Holder.isEmpty())
        return QString();
    return Message(TextRecordString::Keeps, {Holder, ShownName(WrittenTag), value});
}

void TagReader::LeaveOut(qint64 line, const QString& what) const
{
    Refused << Message(TextRecordString::SizeNotRead, {QString::number(line), what});
}

void TagReader::LeaveOutUnsized(qint64 line, const QString& what, const char* tag) const
{
    Refused << Message(TextRecordString::NoSizeLine,
                       {QString::number(line), what, QString::fromLatin1(tag)});
}

QString TagReader::Message(int id, const QStringList& args)
{
    // Names and values read from the file only ever fill conversions, so a '%'
    // in them is written as it stands.
    const QByteArray format = LanguagePack::text(id).toUtf8();
    // Arguments beyond those given become empty, so up to five can fill the format.
    const auto arg = [&args](qsizetype i) { return i < args.size() ? args[i] : QString(); };
    return cFormatText(format.constData(), arg(0), arg(1), arg(2), arg(3), arg(4));
}

QString TagReader::Named(const QString& kind, const QString& name)
{
    // An empty name would leave a bare kind, so the pack's text for an unnamed object stands
    // instead.
    if (name.isEmpty())
        return Message(TextRecordString::Unnamed, {kind});
    return kind + QLatin1Char(' ') + ShownName(name);
}

int TagReader::MatchTagKeyword() const
{
    // At the end Tag was cleared, so -1 tells the end apart from a tag that matches no entry (0).
    if (AtEnd)
        return -1;
    return MatchKeyword(Tag, Keywords);
}

int TagReader::MatchKeyword(QStringView tag, const QStringList& keywords)
{
    for (qsizetype k = 0; k < keywords.size(); ++k) {
        const QString& entry = keywords[k];
        // An empty entry would match every tag, and an entry longer than the tag cannot be its
        // prefix; both are skipped.
        if (entry.isEmpty() || entry.size() > tag.size())
            continue;
        bool equal = true;
        for (qsizetype i = 0; i < entry.size() && equal; ++i)
            equal = asciiLower(entry[i].unicode()) == asciiLower(tag[i].unicode());
        // The first matching entry wins, so an entry placed before a longer one that it begins
        // would take that longer entry's tags.
        if (equal)
            return int(k + 1);
    }
    return 0;
}

QString TagReader::TextValue() const
{
    return DecodeText(Value);
}

QString TagReader::DecodeText(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t decoded = escapeAt(text, i);
        if (decoded) {
            result += QChar(decoded);
            // The loop's own increment adds the fourth unit: "a\x20b" decodes to "a b".
            i += 3;
        } else {
            result += text[i];
        }
    }
    return result;
}

#include "model/TagWriter.h"

#include "model/TagReader.h"
#include "platform/CFormat.h"

#include <QIODevice>
#include <QtEndian>

#include <cmath>

namespace {

QString escape(char16_t c)
{
    return QString::fromLatin1(cFormat("\\x%02X", int(c)));
}

// True when the text at `i` reads as one of the reader's escapes.
bool looksLikeEscape(QStringView text, qsizetype i)
{
    return text.size() - i >= 4 && TagReader::DecodeText(text.mid(i, 4)).size() == 1;
}

} // namespace

void TagWriter::WriteByteOrderMark()
{
    const char mark[2] = {char(0xFF), char(0xFE)};
    if (m_file.write(mark, 2) != 2)
        m_ok = false;
}

void TagWriter::Write(QByteArrayView utf8)
{
    Write(QString::fromUtf8(utf8));
}

void TagWriter::Write(QStringView text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text[i].unicode(), bytes.data() + 2 * i);
    if (m_file.write(bytes) != bytes.size())
        m_ok = false;
}

void TagWriter::WriteTextLine(const char* prefix, QStringView text)
{
    Write(QByteArrayView(prefix));
    Write(EncodeText(text));
    Write(QByteArrayView("\r\n"));
}

QString TagWriter::EncodeText(QStringView text)
{
    QString result;
    result.reserve(text.size());
    bool lastBlank = true; // a blank right after the tag would be skipped
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool special = c == u'@' || c == u'\t' || c == u'\r' || c == u'\n' ||
                             (c == u' ' && lastBlank) || (c == u'\\' && looksLikeEscape(text, i));
        if (special)
            result += escape(c);
        else
            result += text[i];
        lastBlank = (c == u' ' && !special);
    }
    return result;
}

QByteArray TagWriter::Number(float value)
{
    const CFormatOptions fileForm{true};
    QByteArray text = cFormatEx(fileForm, "%.*g", 6, double(value));
    if (!std::isfinite(value))
        return text;
    for (int precision = 7; precision <= 9; ++precision) {
        const std::optional<double> back = cParseDouble(QByteArrayView(text));
        if (back && float(*back) == value)
            break;
        text = cFormatEx(fileForm, "%.*g", precision, double(value));
    }
    return text;
}

QByteArray TagWriter::Fixed(qint32 value)
{
    // At most ten significant digits and a decimal exponent between -4 and 5,
    // so "%.10g" prints the exact decimal value and never an exponent.
    return cFormat("%.10g", double(value) / 10000.0);
}

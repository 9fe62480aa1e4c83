#include "document/exchange/DXF.h"

#include "platform/CFormat.h"

#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <limits>

namespace {

// Bytes read from the device at a time; the reader walks them one by one.
constexpr qint64 kChunkSize = 64 * 1024;

// The fewest bytes a polyline vertex takes in a file ("10\n0\n20\n0\n"); a
// vertex count is trusted for a reservation only as far as the rest of the
// file could hold that many.
constexpr qint64 kMinVertexBytes = 10;

// Layer names of recent drawings are UTF-8, older ones are in a Western code
// page; Latin-1 keeps those readable and never fails.
QString DecodeName(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// A line of the file as it may be quoted in a message: short, printable.
QString Quote(const QByteArray& line)
{
    constexpr qsizetype kMaxQuoted = 40;
    QString text;
    for (qsizetype i = 0; i < line.size() && i < kMaxQuoted; ++i) {
        const char c = line[i];
        text += (c >= 0x20 && c < 0x7f) ? QLatin1Char(c) : QLatin1Char('?');
    }
    if (line.size() > kMaxQuoted)
        text += QStringLiteral("...");
    return text;
}

} // namespace

DXF::DXF(QIODevice& file, std::function<void()> progress)
    : m_File(file), m_ProgressCallback(std::move(progress))
{
    if (!m_File.isOpen() || !m_File.isReadable()) {
        Fail(Error::Io, QStringLiteral("The DXF file is not open for reading."), -1);
        return;
    }
    m_FileLength = m_File.size();
    m_StartPos = m_File.isSequential() ? 0 : m_File.pos();

    for (;;) {
        const Token token = NextToken();
        if (token == Token::Failure)
            break;
        if (token == Token::Eof) {
            m_ReachedEof = 1;
            break;
        }
        if (token == Token::Section && ReadSection() != Token::EndSec)
            break;
    }
    m_Buffer = QByteArray(); // the read-ahead is of no use once the file is read
}

DXF::~DXF() = default;

void DXF::Fail(Error::Code code, const QString& message, qint64 line)
{
    // The first fault is the one to report; later ones follow from it.
    if (m_Status.ok())
        m_Status = makeError(code, message, line);
}

bool DXF::ReadByte(char& c)
{
    if (m_BufferPos >= m_Buffer.size()) {
        if (m_AtEnd)
            return false;
        m_Buffer.resize(kChunkSize);
        const qint64 count = m_File.read(m_Buffer.data(), kChunkSize);
        if (count <= 0) {
            m_AtEnd = true;
            m_Buffer.clear();
            m_BufferPos = 0;
            if (count < 0)
                Fail(Error::Io,
                     QStringLiteral("The DXF file could not be read after line %1: %2")
                         .arg(m_LineNumber)
                         .arg(m_File.errorString()),
                     m_LineNumber);
            return false;
        }
        m_Buffer.resize(count);
        m_BufferPos = 0;
    }
    c = m_Buffer[m_BufferPos++];
    ++m_Consumed;
    return true;
}

bool DXF::ReadLine(QByteArray& line)
{
    line.clear();
    bool started = false;
    char c = 0;
    while (ReadByte(c)) {
        started = true;
        if (c == '\n') {
            ++m_LineNumber;
            return true;
        }
        if (c != '\r' && line.size() < kMaxLineLength)
            line += c;
    }
    // The file ends before a line feed: the unfinished line is lost.
    if (started)
        Fail(Error::Truncated,
             QStringLiteral("Line %1, the last of the DXF file, has no line end: the file "
                            "seems cut short.")
                 .arg(m_LineNumber + 1),
             m_LineNumber + 1);
    return false;
}

DXF::Token DXF::ReadGroup(QByteArray& value)
{
    value.clear();
    if (!m_Status.ok())
        return Token::Failure;

    QByteArray codeLine;
    if (!ReadLine(codeLine)) {
        if (m_LineNumber == 0)
            Fail(Error::Truncated, QStringLiteral("The DXF file is empty."), 0);
        else if (m_InSection)
            Fail(Error::Truncated,
                 QStringLiteral("The DXF file ends after line %1 inside a section: the "
                                "section has no end group (0, ENDSEC).")
                     .arg(m_LineNumber),
                 m_LineNumber);
        else
            Fail(Error::Truncated,
                 QStringLiteral("The DXF file ends after line %1 without its end group (0, EOF).")
                     .arg(m_LineNumber),
                 m_LineNumber);
        return Token::Failure;
    }
    const std::optional<qint32> code = cParseInt(QByteArrayView(codeLine));
    if (!code) {
        if (m_LineNumber == 1 && codeLine.endsWith("Binary DXF"))
            Fail(Error::BadFormat,
                 QStringLiteral("This is a binary DXF file; only ASCII DXF files can be read. "
                                "Save the drawing as ASCII DXF and import it again."),
                 1);
        else
            Fail(Error::BadFormat,
                 QStringLiteral("Line %1 of the DXF file should hold a group code (a whole "
                                "number) but holds \"%2\".")
                     .arg(m_LineNumber)
                     .arg(Quote(codeLine)),
                 m_LineNumber);
        return Token::Failure;
    }
    if (!ReadLine(value)) {
        Fail(Error::Truncated,
             QStringLiteral("The DXF file ends after line %1 in the middle of a group: the "
                            "value of group %2 is missing.")
                 .arg(m_LineNumber)
                 .arg(*code),
             m_LineNumber);
        return Token::Failure;
    }
    m_GroupCode = *code;

    Token token = Token::Other;
    switch (*code) {
    case 0:
        if (value == "EOF")
            token = Token::Eof;
        else if (value == "LWPOLYLINE")
            token = Token::LwPolyline;
        else if (value == "LINE")
            token = Token::Line;
        else if (value == "LAYER")
            token = Token::Layer;
        else if (value == "ENDBLK")
            token = Token::EndBlk;
        else if (value == "ENDSEC")
            token = Token::EndSec;
        else if (value == "BLOCK")
            token = Token::Block;
        else if (value == "SECTION")
            token = Token::Section;
        break;
    case 2:
        if (value == "BLOCKS")
            return Token::Blocks;
        if (value == "ENTITIES")
            return Token::Entities;
        if (value == "HEADER")
            return Token::Header;
        if (value == "CLASSES")
            return Token::Classes;
        if (value == "TABLES")
            return Token::Tables;
        break;
    case 8:
        return Token::Layer;
    case 10:
        return Token::X;
    case 20:
        return Token::Y;
    case 11:
        return Token::X2;
    case 21:
        return Token::Y2;
    case 90:
        return Token::Count;
    default:
        break;
    }
    UpdateProgress();
    return token;
}

DXF::Token DXF::NextToken()
{
    QByteArray value;
    const Token token = ReadGroup(value);
    switch (token) {
    case Token::Layer:
    case Token::X:
    case Token::Y:
    case Token::X2:
    case Token::Y2:
    case Token::Count:
        return Token::Other;
    default:
        return token;
    }
}

void DXF::UpdateProgress()
{
    if (m_FileLength <= 0)
        return;
    const quint64 length = quint64(m_FileLength);
    const quint64 position = quint64(std::max<qint64>(0, Position()));
    quint64 percent = 100;
    if (position < length) {
        percent = position <= std::numeric_limits<quint64>::max() / 100 ? position * 100 / length
                                                                        : position / (length / 100);
    }
    while (quint64(m_ProgressCount) < percent) {
        ++m_ProgressCount;
        if (m_ProgressCallback)
            m_ProgressCallback();
    }
}

DXF::Token DXF::ReadSection()
{
    m_InSection = true;
    Token token = NextToken();
    if (token == Token::Entities)
        token = ReadEntities();
    else if (token != Token::Failure && token != Token::EndSec)
        token = SkipSection();
    m_InSection = false;
    return token;
}

DXF::Token DXF::SkipSection()
{
    for (;;) {
        const Token token = NextToken();
        if (token == Token::Failure || token == Token::EndSec)
            return token;
    }
}

DXF::Token DXF::ReadEntities()
{
    Token token = NextToken();
    for (;;) {
        // An entity reader hands back the group that ended it when that group
        // starts the next entity, so that one is read in turn.
        switch (token) {
        case Token::Failure:
        case Token::EndSec:
            return token;
        case Token::Line:
            token = ReadLineEntity();
            break;
        case Token::LwPolyline:
            token = ReadLwPolyline();
            break;
        default:
            token = NextToken();
            break;
        }
    }
}

bool DXF::ParseCoordinate(const QByteArray& value, double& out)
{
    const std::optional<double> number = cParseDouble(QByteArrayView(value));
    if (!number) {
        Fail(Error::BadFormat,
             QStringLiteral("Line %1 of the DXF file should hold a coordinate but holds \"%2\".")
                 .arg(m_LineNumber)
                 .arg(Quote(value)),
             m_LineNumber);
        return false;
    }
    out = *number;
    return true;
}

bool DXF::NextEntityGroup(QByteArray& value, Token& token)
{
    token = ReadGroup(value);
    if (token == Token::Failure || token == Token::EndSec)
        return false;
    if (m_GroupCode == 0) {
        // The next entity begins: this one ends, and its group 0 is read next.
        if (token == Token::Layer)
            token = Token::Other;
        return false;
    }
    return true;
}

// Every entity ends at the next group 0: an entity cut short (a LINE without
// its second point, a polyline with fewer vertices than it announced) must
// not take the coordinates of the entities after it.
DXF::Token DXF::ReadLineEntity()
{
    QString layer;
    double x = 0.0;
    double y = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    QByteArray value;
    for (;;) {
        Token token = Token::Other;
        if (!NextEntityGroup(value, token))
            return token;
        switch (token) {
        case Token::Layer:
            layer = DecodeName(value);
            break;
        case Token::X:
            if (!ParseCoordinate(value, x))
                return Token::Failure;
            break;
        case Token::Y:
            if (!ParseCoordinate(value, y))
                return Token::Failure;
            break;
        case Token::X2:
            if (!ParseCoordinate(value, x2))
                return Token::Failure;
            break;
        case Token::Y2:
            if (!ParseCoordinate(value, y2))
                return Token::Failure;
            if (m_Layers.find(layer) == m_Layers.end()) {
                auto entry = std::make_unique<DxfLayer>();
                entry->m_Name = layer;
                entry->m_Points = {{x, y}, {x2, y2}};
                m_Layers.emplace(layer, std::move(entry));
            }
            return Token::Other;
        default:
            break;
        }
    }
}

DXF::Token DXF::ReadLwPolyline()
{
    QString layer;
    DxfLayer* target = nullptr;
    qint64 remaining = 0;
    double x = 0.0;
    double y = 0.0;
    QByteArray value;
    for (;;) {
        Token token = Token::Other;
        if (!NextEntityGroup(value, token))
            return token;
        switch (token) {
        case Token::Layer:
            layer = DecodeName(value);
            break;
        case Token::Count: {
            const std::optional<qint32> count = cParseInt(QByteArrayView(value));
            if (!count || *count < 0) {
                Fail(Error::BadFormat,
                     QStringLiteral("Line %1 of the DXF file should hold a vertex count but "
                                    "holds \"%2\".")
                         .arg(m_LineNumber)
                         .arg(Quote(value)),
                     m_LineNumber);
                return Token::Failure;
            }
            if (m_Layers.find(layer) != m_Layers.end())
                return Token::Other; // the layer has its entity already
            auto entry = std::make_unique<DxfLayer>();
            entry->m_Name = layer;
            const qint64 roomLeft = std::max<qint64>(0, m_FileLength - Position());
            entry->m_Points.reserve(size_t(std::min<qint64>(*count, roomLeft / kMinVertexBytes)));
            target = entry.get();
            m_Layers.emplace(layer, std::move(entry));
            remaining = *count;
            if (remaining == 0)
                return Token::Other;
            break;
        }
        case Token::X:
            if (!ParseCoordinate(value, x))
                return Token::Failure;
            break;
        case Token::Y:
            if (!ParseCoordinate(value, y))
                return Token::Failure;
            if (target) {
                target->m_Points.push_back({x, y});
                if (--remaining == 0)
                    return Token::Other;
            }
            break;
        default:
            break;
        }
    }
}

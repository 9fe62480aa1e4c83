#include "document/exchange/DXF.h"

#include "platform/CFormat.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Bytes read from the device at a time; the reader walks them one by one.
constexpr qint64 kChunkSize = 64 * 1024;

// The fewest bytes a polyline vertex takes in a file ("10\n0\n20\n0\n"); a
// vertex count is trusted for a reservation only as far as the rest of the
// file could hold that many.
constexpr qint64 kMinVertexBytes = 10;

// A layer group with an empty name, or none, puts the entity on layer "0".
const QString kDefaultLayer = QStringLiteral("0");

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

bool DXF::FillBuffer()
{
    if (m_BufferPos < m_Buffer.size())
        return true;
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
    return true;
}

bool DXF::ReadByte(char& c)
{
    if (!FillBuffer())
        return false;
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
        // LF, CR LF and a CR alone (older Macintosh programs) all end a line.
        if (c == '\n' || c == '\r') {
            if (c == '\r' && FillBuffer() && m_Buffer[m_BufferPos] == '\n')
                ReadByte(c);
            ++m_LineNumber;
            return true;
        }
        if (line.size() < kMaxLineLength)
            line += c;
    }
    // Many programs end the file without a line end after "EOF".
    if (started && m_Status.ok()) {
        ++m_LineNumber;
        return true;
    }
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
    if (m_LineNumber == 1 && codeLine.startsWith("\xEF\xBB\xBF"))
        codeLine.remove(0, 3); // the byte-order mark of a UTF-8 file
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
    else if (token == Token::Header)
        token = ReadHeader();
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

DXF::Token DXF::ReadHeader()
{
    QByteArray variable;
    QByteArray value;
    for (;;) {
        const Token token = ReadGroup(value);
        if (token == Token::Failure || token == Token::EndSec)
            return token;
        if (m_GroupCode == 9)
            variable = value;
        else if (m_GroupCode == 3 && variable == "$DWGCODEPAGE") {
            m_CodePageName = value;
            m_CodePage = DxfText::CodePageFromName(value);
        }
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

namespace {

// The direction of an extrusion (groups 210, 220, 230); upward unless given.
struct Extrusion
{
    double x = 0.0;
    double y = 0.0;
    double z = 1.0;
};

// Points of an entity's own coordinate system in the world, by the arbitrary
// axis rule of DXF: a polyline seen from below (extrusion 0,0,-1) has its x
// turned over. Only x and y of the world are kept.
void ToWorld(std::vector<DxfPoint>& points, Extrusion n, double elevation)
{
    if (n.x == 0.0 && n.y == 0.0 && n.z > 0.0)
        return;
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (!(length > 0.0) || !std::isfinite(length))
        return; // no direction at all: taken as upward
    n = {n.x / length, n.y / length, n.z / length};
    Extrusion ax;
    if (std::abs(n.x) < 1.0 / 64 && std::abs(n.y) < 1.0 / 64)
        ax = {n.z, 0.0, -n.x}; // world y cross n
    else
        ax = {-n.y, n.x, 0.0}; // world z cross n
    const double axLength = std::sqrt(ax.x * ax.x + ax.y * ax.y + ax.z * ax.z);
    ax = {ax.x / axLength, ax.y / axLength, ax.z / axLength};
    const Extrusion ay = {n.y * ax.z - n.z * ax.y, n.z * ax.x - n.x * ax.z,
                          n.x * ax.y - n.y * ax.x};
    for (DxfPoint& p : points)
        p = {p.x * ax.x + p.y * ay.x + elevation * n.x, p.x * ax.y + p.y * ay.y + elevation * n.y};
}

} // namespace

bool DXF::ReadCommonGroup(Token token, const QByteArray& value, QString& layer, bool& paper)
{
    if (token == Token::Layer) {
        layer = DxfText::Decode(value, m_CodePage, m_CodePageName);
        return true;
    }
    if (m_GroupCode == 67) {
        paper = cParseInt(QByteArrayView(value)).value_or(0) == 1;
        return true;
    }
    return false;
}

void DXF::AddLayer(QString name, std::vector<DxfPoint> points)
{
    if (name.isEmpty())
        name = kDefaultLayer;
    if (m_Layers.find(name) != m_Layers.end())
        return;
    auto entry = std::make_unique<DxfLayer>();
    entry->m_Name = name;
    entry->m_Points = std::move(points);
    m_Layers.emplace(std::move(name), std::move(entry));
}

// Every entity ends at the next group 0: an entity cut short (a LINE without
// its second point, a polyline with fewer vertices than it announced) must
// not take the coordinates of the entities after it. An entity is kept when
// its end is reached, so that groups after its coordinates (the layer, paper
// space, the extrusion) count; in a damaged file, what was read of it before
// the fault. A value that is not a number stops the reading at the next group.
DXF::Token DXF::ReadLineEntity()
{
    QString layer;
    bool paper = false;
    bool complete = false;
    double x = 0.0;
    double y = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    QByteArray value;
    for (;;) {
        Token token = Token::Other;
        if (!NextEntityGroup(value, token)) {
            // A damaged file keeps what was read before the fault.
            if (complete && !paper)
                AddLayer(layer, {{x, y}, {x2, y2}});
            return token;
        }
        if (ReadCommonGroup(token, value, layer, paper))
            continue;
        switch (token) {
        case Token::X:
            ParseCoordinate(value, x);
            break;
        case Token::Y:
            ParseCoordinate(value, y);
            break;
        case Token::X2:
            ParseCoordinate(value, x2);
            break;
        case Token::Y2:
            complete = ParseCoordinate(value, y2);
            break;
        default:
            break;
        }
    }
}

DXF::Token DXF::ReadLwPolyline()
{
    QString layer;
    bool paper = false;
    bool counted = false;
    qint64 remaining = 0;
    std::vector<DxfPoint> points;
    Extrusion extrusion;
    double elevation = 0.0;
    double x = 0.0;
    double y = 0.0;
    QByteArray value;
    for (;;) {
        Token token = Token::Other;
        if (!NextEntityGroup(value, token)) {
            // A polyline written without its vertex count keeps the vertices
            // that follow it, up to the next entity.
            if ((counted || !points.empty()) && !paper) {
                ToWorld(points, extrusion, elevation);
                AddLayer(layer, std::move(points));
            }
            return token;
        }
        if (ReadCommonGroup(token, value, layer, paper))
            continue;
        double* number = m_GroupCode == 210   ? &extrusion.x
                         : m_GroupCode == 220 ? &extrusion.y
                         : m_GroupCode == 230 ? &extrusion.z
                         : m_GroupCode == 38  ? &elevation
                                              : nullptr;
        if (number) {
            ParseCoordinate(value, *number);
            continue;
        }
        switch (token) {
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
            if (counted)
                break; // a second count changes nothing
            counted = true;
            remaining = *count;
            points.clear(); // vertices come after their count
            const qint64 roomLeft = std::max<qint64>(0, m_FileLength - Position());
            points.reserve(size_t(std::min<qint64>(*count, roomLeft / kMinVertexBytes)));
            break;
        }
        case Token::X:
            ParseCoordinate(value, x);
            break;
        case Token::Y:
            if (ParseCoordinate(value, y) && (!counted || remaining > 0)) {
                points.push_back({x, y});
                --remaining;
            }
            break;
        default:
            break;
        }
    }
}

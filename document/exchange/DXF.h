#pragma once

#include "document/exchange/DxfText.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QIODevice;

// One vertex of a drawing, in drawing units.
struct DxfPoint
{
    double x = 0.0;
    double y = 0.0;

    bool operator==(const DxfPoint&) const = default;
};

// A layer of a DXF drawing with the vertices of the first LINE or LWPOLYLINE
// found on it. The flags and the two names are filled by the layer dialog.
class DxfLayer
{
public:
    int m_bWater = 0;     // import as a water line
    int m_bStratum = 0;   // import as a stratum
    QString m_Name;       // layer name (group 8), case kept
    QString m_ObjectName; // name of the new stratum or water line
    QString m_SoilName;   // soil of the new stratum
    // Vertices in file order: two for a LINE, the polyline's for an LWPOLYLINE.
    std::vector<DxfPoint> m_Points;
};

// Reader of an ASCII DXF drawing. The constructor reads the whole file, walks
// its sections and keeps, for each layer, the first LINE or LWPOLYLINE of the
// ENTITIES section that lies on it in model space, in world coordinates (a
// polyline drawn with a downward extrusion is turned over as CAD programs show
// it). Of the header only the code page of the texts is used; nothing else of
// the drawing is.
//
// Lines may end in LF, CR LF or CR alone; the last line needs no line end; a
// UTF-8 byte-order mark is passed over. An entity without a layer group lies
// on layer "0"; the groups of an entity may come in any order, except that the
// vertices of a polyline follow its count.
//
// Bad input never throws: reading stops at the first fault and what was read
// before stays in m_Layers. m_ReachedEof is 1 only when the end group (0, EOF)
// was read; otherwise m_Status says why not, with the 1-based line number of
// the file in Error::position.
class DXF
{
public:
    using Layers = std::map<QString, std::unique_ptr<DxfLayer>>;

    // Longest line kept in bytes; further characters of a line are dropped.
    static constexpr int kMaxLineLength = 255;

    // Reads `file` (open for reading, not owned, used only during the call)
    // from its current position. `progress`, which may be empty, is called once
    // per percent of the file length read, at most 100 times; never for a file
    // of length 0.
    DXF(QIODevice& file, std::function<void()> progress = {});
    virtual ~DXF();

    DXF(const DXF&) = delete;
    DXF& operator=(const DXF&) = delete;

    // The layers found, by name (compared with case). The layer dialog may
    // edit and remove entries.
    Layers m_Layers;
    // Length of the file in bytes, taken at construction.
    qint64 m_FileLength = 0;
    // Percent steps reported so far.
    int m_ProgressCount = 0;
    // 1 when the end group (0, EOF) was read.
    int m_ReachedEof = 0;
    // Ok when the end group was read; otherwise why the reading stopped:
    // Truncated (the file ends too early), BadFormat (a group code, a count or
    // a coordinate that is not a number, a binary DXF file) or Io.
    Result<void> m_Status;

private:
    // What DXF::ReadGroup makes of a group.
    enum class Token
    {
        Failure, // no further group could be read, or reading was stopped
        Eof,
        LwPolyline,
        Line,
        Layer, // group 8, or group 0 with "LAYER"
        EndBlk,
        EndSec,
        Block,
        Section,
        Blocks,
        Entities,
        Header,
        Classes,
        Tables,
        X,
        Y,
        X2,
        Y2,
        Count,
        Other,
    };

    // False when no byte is left to read.
    bool FillBuffer();
    bool ReadByte(char& c);
    // One line without its line end, cut to kMaxLineLength. False when the
    // file holds no further line or a read fails.
    bool ReadLine(QByteArray& line);
    Token ReadGroup(QByteArray& value);
    // ReadGroup with the tokens from Layer on reported as Other.
    Token NextToken();
    Token ReadSection();
    Token SkipSection();
    // The HEADER section: takes the code page of the texts.
    Token ReadHeader();
    Token ReadEntities();
    // The next group of an entity; false when the entity ends there (a failure,
    // the end of the section, or the group 0 of the next entity), with `token`
    // what the entity's reader returns.
    bool NextEntityGroup(QByteArray& value, Token& token);
    Token ReadLineEntity();
    Token ReadLwPolyline();
    // Groups every entity has: its layer (group 8) and paper space (group 67).
    // False when the group is not one of them.
    bool ReadCommonGroup(Token token, const QByteArray& value, QString& layer, bool& paper);
    // Adds a layer with the points unless the layer has its entity already.
    void AddLayer(QString name, std::vector<DxfPoint> points);

    bool ParseCoordinate(const QByteArray& value, double& out);
    void UpdateProgress();
    qint64 Position() const { return m_StartPos + m_Consumed; }
    void Fail(Error::Code code, const QString& message, qint64 line);

    QIODevice& m_File;
    std::function<void()> m_ProgressCallback;

    // Read-ahead of the file: bytes [m_BufferPos, m_Buffer.size()) are unread.
    QByteArray m_Buffer;
    qsizetype m_BufferPos = 0;
    bool m_AtEnd = false;
    qint64 m_StartPos = 0;
    qint64 m_Consumed = 0;

    DxfText::CodePage m_CodePage = DxfText::CodePage::Ansi1252;
    QByteArray m_CodePageName; // value of $DWGCODEPAGE

    qint64 m_LineNumber = 0;  // lines read so far
    int m_GroupCode = -1;     // code of the group ReadGroup read last
    bool m_InSection = false; // inside a section, for the message at a cut
};

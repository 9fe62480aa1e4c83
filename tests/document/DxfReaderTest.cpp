#include "document/exchange/DXF.h"

#include "tests/support/CommaLocale.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <ostream>

#include "tests/support/QtPrinters.h"

inline void PrintTo(const DxfPoint& p, std::ostream* os)
{
    *os << '(' << p.x << ", " << p.y << ')';
}

namespace {

// "Name: x y, x y | Name: ..." in the order of the layer map.
QString summary(const DXF& dxf)
{
    QStringList layers;
    for (const auto& [name, layer] : dxf.m_Layers) {
        EXPECT_EQ(layer->m_Name, name);
        QStringList points;
        for (const DxfPoint& p : layer->m_Points)
            points << QString::number(p.x) + u' ' + QString::number(p.y);
        layers << name + QStringLiteral(": ") + points.join(QStringLiteral(", "));
    }
    return layers.join(QStringLiteral(" | "));
}

// Lines separated by '|', each followed by a line feed.
QByteArray lines(const QByteArray& text)
{
    return text.split('|').join('\n') + '\n';
}

// A drawing whose ENTITIES section holds the given groups.
QByteArray drawing(const QByteArray& entities)
{
    return lines("0|SECTION|2|ENTITIES|" + entities + "|0|ENDSEC|0|EOF");
}

std::unique_ptr<DXF> readBytes(const QByteArray& bytes, std::function<void()> progress = {})
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return std::make_unique<DXF>(buffer, std::move(progress));
}

std::unique_ptr<DXF> readFixture(const char* name, std::function<void()> progress = {})
{
    QFile file(testfiles::dataPath(QStringLiteral("dxf/") + QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return std::make_unique<DXF>(file, std::move(progress));
}

// A device that reports a size of its own choosing and fails reading at a
// given offset, as a vanished disk would.
class ScriptedDevice : public QIODevice
{
public:
    ScriptedDevice(QByteArray data, qint64 reportedSize, qint64 failAt)
        : m_data(std::move(data)), m_reportedSize(reportedSize), m_failAt(failAt)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return m_reportedSize; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_offset >= m_failAt) {
            setErrorString(QStringLiteral("device gone"));
            return -1;
        }
        const qint64 count =
            std::min({maxSize, qint64(m_data.size()) - m_offset, m_failAt - m_offset});
        memcpy(data, m_data.constData() + m_offset, size_t(count));
        m_offset += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_reportedSize;
    qint64 m_failAt;
    qint64 m_offset = 0;
};

// A drawing read to its end group without a fault, with the layers it holds.
struct WholeCase
{
    const char* name;
    QByteArray text;
    QString layers;
};

void expectReadWhole(const WholeCase& c)
{
    SCOPED_TRACE(c.name);
    const auto dxf = readBytes(c.text);
    EXPECT_TRUE(dxf->m_Status.ok()) << dxf->m_Status.error().message.toStdString();
    EXPECT_EQ(dxf->m_ReachedEof, 1);
    EXPECT_EQ(summary(*dxf), c.layers);
}

const QString kLayersFixture = QStringLiteral(
    "Clay: 0 -2, 4.5 -2.5, 10 -3 | Ground: 0 0, 10 0 | Water table: 20 -1, -10 -1.25 | "
    "clay: 1 1, 2 2");

// The fixture has a header, a layer table, a block with a LINE of its own, a
// CIRCLE, a second LINE and an LWPOLYLINE on a layer already taken, an entity
// named "Line", layers differing only in case, and an unknown section.
TEST(DxfReader, KeepsTheFirstLineOrPolylineOfEachLayerOfTheEntities)
{
    struct Case
    {
        const char* file;
        bool commaLocale;
    };
    const Case cases[] = {{"layers.dxf", false}, {"layers_crlf.dxf", false}, {"layers.dxf", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.commaLocale ? " in a comma locale" : ""));
        std::unique_ptr<CommaLocale> locale;
        if (c.commaLocale)
            locale = std::make_unique<CommaLocale>();
        const auto dxf = readFixture(c.file);
        EXPECT_TRUE(dxf->m_Status.ok()) << dxf->m_Status.error().message.toStdString();
        EXPECT_EQ(dxf->m_ReachedEof, 1);
        EXPECT_EQ(summary(*dxf), kLayersFixture);
        for (const auto& [name, layer] : dxf->m_Layers) {
            EXPECT_EQ(layer->m_bWater, 0);
            EXPECT_EQ(layer->m_bStratum, 0);
        }
    }
}

TEST(DxfReader, EntitiesAreReadToTheirEndAndNoFurther)
{
    const WholeCase cases[] = {
        {"a LINE on A, then an LWPOLYLINE on B",
         drawing("0|LINE|8|A|10|1|20|2|30|0|11|3|21|4|31|0|"
                 "0|LWPOLYLINE|8|B|90|3|10|0|20|0|10|5|20|1.5e+000|10|9|20|-.5"),
         QStringLiteral("A: 1 2, 3 4 | B: 0 0, 5 1.5, 9 -0.5")},
        {"only the first LINE of a layer is kept",
         drawing("0|LINE|8|A|10|1|20|1|11|2|21|2|0|LINE|8|A|10|7|20|7|11|8|21|8"),
         QStringLiteral("A: 1 1, 2 2")},
        {"a polyline announcing no vertex leaves its layer empty and taken",
         drawing("0|LWPOLYLINE|8|P|90|0|10|1|20|1|0|LINE|8|P|10|2|20|2|11|3|21|3"),
         QStringLiteral("P: ")},
        {"a polyline with fewer vertices than announced ends at the next entity",
         drawing("0|LWPOLYLINE|8|P|90|5|10|0|20|0|10|1|20|1|0|LINE|8|Q|10|7|20|7|11|8|21|8"),
         QStringLiteral("P: 0 0, 1 1 | Q: 7 7, 8 8")},
        {"a LINE without its second point is dropped, the entities after it are read",
         drawing("0|LINE|8|A|10|1|20|1|0|LWPOLYLINE|8|B|90|2|10|5|20|5|10|6|20|6|"
                 "0|LINE|8|C|10|0|20|0|11|1|21|1"),
         QStringLiteral("B: 5 5, 6 6 | C: 0 0, 1 1")},
        {"a polyline without a vertex count keeps the vertices that follow it",
         drawing("0|LWPOLYLINE|8|P|10|0|20|0|10|5|20|1|0|LINE|8|P|10|7|20|7|11|8|21|8"),
         QStringLiteral("P: 0 0, 5 1")},
        {"vertices before the count and points of other entities are not taken",
         drawing("0|CIRCLE|8|C|10|4|20|4|40|1|0|LWPOLYLINE|8|P|10|9|20|9|90|1|10|1|20|2"),
         QStringLiteral("P: 1 2")},
        {"entity and section names are compared with case",
         lines("0|SECTION|2|entities|0|LINE|8|A|10|0|20|0|11|1|21|1|0|ENDSEC|"
               "0|SECTION|2|ENTITIES|0|line|8|B|10|0|20|0|11|1|21|1|"
               "0|Lwpolyline|8|C|90|1|10|0|20|0|0|ENDSEC|0|EOF"),
         QString()},
        {"a layer name longer than 255 characters is cut",
         drawing("0|LINE|8|" + QByteArray(300, 'L') + "|10|0|20|0|11|1|21|1"),
         QString(255, u'L') + QStringLiteral(": 0 0, 1 1")},
        {"layer names in UTF-8 and in a Western code page",
         drawing("0|LINE|8|Gr\xC3\xBCn|10|0|20|0|11|1|21|1|0|LINE|8|L\xF6ss|10|0|20|0|11|1|21|1"),
         QStringLiteral("Grün: 0 0, 1 1 | Löss: 0 0, 1 1")},
        {"a drawing without entities", lines("0|SECTION|2|HEADER|9|$INSUNITS|70|6|0|ENDSEC|0|EOF"),
         QString()},
        {"nothing after the end group is read",
         drawing("0|LINE|8|A|10|0|20|0|11|1|21|1") + "not a group\n0\n",
         QStringLiteral("A: 0 0, 1 1")},
    };
    for (const WholeCase& c : cases)
        expectReadWhole(c);
}

// A file that stops early or is not an ASCII DXF keeps what was read before
// the fault and says where it happened.
TEST(DxfReader, DamagedFilesAreFlaggedWithTheLineAndKeepWhatWasRead)
{
    struct Case
    {
        const char* name;
        const char* fixture; // or the text below
        QByteArray text;
        Error::Code code;
        qint64 line;
        const char* messagePart;
        QString layers;
    };
    const Case cases[] = {
        {"no end group",
         "no_eof.dxf",
         {},
         Error::Truncated,
         26,
         "without its end group",
         QStringLiteral("Ground: 0 0, 10 0")},
        {"cut inside a polyline",
         "truncated.dxf",
         {},
         Error::Truncated,
         43,
         "middle of a group",
         QStringLiteral("Ground: 0 0, 10 0 | Rock: 0 -5, 5 -6")},
        {"binary DXF", "binary.dxf", {}, Error::BadFormat, 1, "binary DXF", QString()},
        {"garbage", "garbage.dxf", {}, Error::BadFormat, 1, "group code", QString()},
        {"empty file", nullptr, "", Error::Truncated, 0, "empty", QString()},
        {"cut inside the end group", nullptr, "0\nEO", Error::Truncated, 2, "without its end group",
         QString()},
        {"group code that is not a number", nullptr,
         lines("0|SECTION|2|ENTITIES|0|LINE|8|A|10|1|20|2|11|3|21|4|x1|foo|0|ENDSEC|0|EOF"),
         Error::BadFormat, 17, "\"x1\"", QStringLiteral("A: 1 2, 3 4")},
        {"coordinate that is not a number", nullptr, drawing("0|LINE|8|A|10|1,5|20|2|11|3|21|4"),
         Error::BadFormat, 10, "coordinate", QString()},
        {"coordinate out of range", nullptr,
         drawing("0|LWPOLYLINE|8|P|90|2|10|0|20|0|10|1e999|20|0"), Error::BadFormat, 16,
         "coordinate", QStringLiteral("P: 0 0")},
        {"vertex count that is not a number", nullptr,
         drawing("0|LWPOLYLINE|8|P|90|many|10|0|20|0"), Error::BadFormat, 10, "vertex count",
         QString()},
        {"negative vertex count", nullptr, drawing("0|LWPOLYLINE|8|P|90|-3|10|0|20|0"),
         Error::BadFormat, 10, "vertex count", QString()},
        {"end group inside a section", nullptr,
         lines("0|SECTION|2|ENTITIES|0|LINE|8|A|10|0|20|0|11|1|21|1|0|EOF"), Error::Truncated, 18,
         "ENDSEC", QStringLiteral("A: 0 0, 1 1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dxf = c.fixture ? readFixture(c.fixture) : readBytes(c.text);
        EXPECT_EQ(dxf->m_ReachedEof, 0);
        ASSERT_FALSE(dxf->m_Status.ok());
        const Error& error = dxf->m_Status.error();
        EXPECT_EQ(error.code, c.code);
        EXPECT_EQ(error.position, c.line);
        EXPECT_TRUE(error.message.contains(QLatin1String(c.messagePart)))
            << error.message.toStdString();
        EXPECT_EQ(summary(*dxf), c.layers);
    }
}

// What other programs write: line ends of every kind, a byte-order mark,
// groups in another order, paper space, downward extrusions, code pages.
TEST(DxfReader, ReadsDrawingsAsTheProgramsThatWroteThemMeantThem)
{
    const QByteArray line = "0|LINE|8|A|10|1|20|2|11|3|21|4";
    const WholeCase cases[] = {
        {"no line end after EOF", drawing(line).chopped(1), QStringLiteral("A: 1 2, 3 4")},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + drawing(line), QStringLiteral("A: 1 2, 3 4")},
        {"CR alone ends lines", drawing(line).replace('\n', '\r'), QStringLiteral("A: 1 2, 3 4")},
        {"CR alone, no line end after EOF", drawing(line).replace('\n', '\r').chopped(1),
         QStringLiteral("A: 1 2, 3 4")},
        {"mixed line ends", drawing(line).replace("\n8\n", "\r\n8\r").replace("\n10\n", "\r10\r\n"),
         QStringLiteral("A: 1 2, 3 4")},
        {"a LINE without a layer group lies on layer 0", drawing("0|LINE|10|1|20|2|11|3|21|4"),
         QStringLiteral("0: 1 2, 3 4")},
        {"an empty layer name is layer 0", drawing("0|LWPOLYLINE|8||90|1|10|5|20|6"),
         QStringLiteral("0: 5 6")},
        {"the layer group may follow the coordinates",
         drawing("0|LINE|10|1|20|2|11|3|21|4|8|A|0|LWPOLYLINE|90|1|10|5|20|6|8|B"),
         QStringLiteral("A: 1 2, 3 4 | B: 5 6")},
        {"a paper-space entity is passed over for the model-space one",
         drawing("0|LINE|67|1|8|A|10|0|20|0|11|297|21|0|0|LWPOLYLINE|8|B|67|1|90|1|10|0|20|0|"
                 "0|LINE|8|A|67|0|10|1|20|2|11|3|21|4"),
         QStringLiteral("A: 1 2, 3 4")},
        {"a polyline seen from below is turned over",
         drawing("0|LWPOLYLINE|8|P|38|7|90|2|10|-30|20|2|10|-10|20|3|210|0|220|0|230|-1"),
         QStringLiteral("P: 30 2, 10 3")},
        {"a polyline with an upward extrusion keeps its points",
         drawing("0|LWPOLYLINE|8|P|90|2|10|-30|20|2|10|-10|20|3|210|0|220|0|230|1"),
         QStringLiteral("P: -30 2, -10 3")},
        {"a polyline in a vertical plane lies along x",
         drawing("0|LWPOLYLINE|8|P|38|5|90|2|10|1|20|2|10|3|20|4|210|1|220|0|230|0"),
         QStringLiteral("P: 5 1, 5 3")},
        {"a LINE keeps world coordinates whatever its extrusion",
         drawing("0|LINE|8|A|10|1|20|2|11|3|21|4|210|0|220|0|230|-1"),
         QStringLiteral("A: 1 2, 3 4")},
        {"Cyrillic names by the code page of the header",
         lines("0|SECTION|2|HEADER|9|$ACADVER|1|AC1009|9|$DWGCODEPAGE|3|ansi_1251|0|ENDSEC") +
             drawing("0|LINE|8|\xC3\xEB\xE8\xED\xE0|10|0|20|0|11|1|21|1"),
         QStringLiteral("Глина: 0 0, 1 1")},
        {"Western names without a header",
         drawing("0|LINE|8|Argile sabl\xE9\x65 \x80|10|0|20|0|11|1|21|1"),
         QStringLiteral("Argile sablée €: 0 0, 1 1")},
        {"UTF-8 names whatever the code page says",
         lines("0|SECTION|2|HEADER|9|$DWGCODEPAGE|3|ANSI_1251|0|ENDSEC") +
             drawing("0|LINE|8|L\xC3\xB6ss|10|0|20|0|11|1|21|1"),
         QStringLiteral("Löss: 0 0, 1 1")},
        {"escaped characters, and a backslash that escapes nothing",
         drawing("0|LINE|8|Schicht \\U+03A9\\U+03c9|10|0|20|0|11|1|21|1|"
                 "0|LINE|8|a\\U+12|10|0|20|0|11|1|21|1"),
         QStringLiteral("Schicht Ωω: 0 0, 1 1 | a\\U+12: 0 0, 1 1")},
    };
    for (const WholeCase& c : cases)
        expectReadWhole(c);
}

// The layers in a ".expected" file written beside each drawing by the program
// that wrote the drawing, read back by that program: "layer<TAB>x y<TAB>...".
std::map<QString, std::vector<DxfPoint>> expectedLayers(const QString& path)
{
    std::map<QString, std::vector<DxfPoint>> layers;
    const QString text = QString::fromUtf8(testfiles::readAll(path));
    for (const QString& row : text.split(u'\n', Qt::SkipEmptyParts)) {
        QStringList fields = row.split(u'\t');
        auto& points = layers[fields.takeFirst()];
        for (const QString& field : fields) {
            const QStringList xy = field.split(u' ');
            EXPECT_EQ(xy.size(), 2) << row.toStdString();
            if (xy.size() == 2)
                points.push_back({xy[0].toDouble(), xy[1].toDouble()});
        }
    }
    return layers;
}

// Drawings written by another DXF library (tests/data/dxf/other/make_drawings.py):
// the reader takes from each the layers and points that library reads back.
TEST(DxfReader, AgreesWithAnotherLibraryOnTheDrawingsItWrote)
{
    const char* drawings[] = {"section",         "section_no_final_lf",
                              "section_bom",     "section_cr",
                              "entities_only",   "mirrored",
                              "cp1251",          "cp1252",
                              "map_coordinates", "too_wide"};
    for (const char* name : drawings) {
        SCOPED_TRACE(name);
        const QString base = QStringLiteral("dxf/other/") + QLatin1String(name);
        const auto dxf = readFixture(qPrintable(base.mid(4) + QStringLiteral(".dxf")));
        ASSERT_TRUE(dxf->m_Status.ok()) << dxf->m_Status.error().message.toStdString();
        EXPECT_EQ(dxf->m_ReachedEof, 1);
        const QString expectedName = QLatin1String(name).startsWith(QLatin1String("section"))
                                         ? QStringLiteral("section")
                                         : QLatin1String(name);
        const auto expected = expectedLayers(testfiles::dataPath(
            QStringLiteral("dxf/other/") + expectedName + QStringLiteral(".expected")));
        std::vector<QString> names;
        for (const auto& [layer, points] : dxf->m_Layers)
            names.push_back(layer);
        std::vector<QString> expectedNames;
        for (const auto& [layer, points] : expected)
            expectedNames.push_back(layer);
        ASSERT_EQ(names, expectedNames);
        for (const auto& [layer, points] : expected) {
            const auto& read = dxf->m_Layers.at(layer)->m_Points;
            ASSERT_EQ(read.size(), points.size()) << layer.toStdString();
            for (size_t i = 0; i < points.size(); ++i) {
                EXPECT_NEAR(read[i].x, points[i].x, 1e-9 * std::max(1.0, std::abs(points[i].x)));
                EXPECT_NEAR(read[i].y, points[i].y, 1e-9 * std::max(1.0, std::abs(points[i].y)));
            }
        }
    }

    // The same drawing cut short: what was read stays, the cut is said.
    const auto damaged = readFixture("other/section_damaged.dxf");
    EXPECT_EQ(damaged->m_ReachedEof, 0);
    ASSERT_FALSE(damaged->m_Status.ok());
    EXPECT_EQ(damaged->m_Status.error().code, Error::Truncated);
}

TEST(DxfReader, ReadErrorsOfTheDeviceAreReported)
{
    const QByteArray text =
        drawing("0|LINE|8|A|10|0|20|0|11|1|21|1|0|LINE|8|B|10|0|20|0|11|1|21|1");
    const qint64 secondLine = text.indexOf("LINE\n8\nB");
    ScriptedDevice device(text, text.size(), secondLine);
    const DXF dxf(device);
    EXPECT_EQ(dxf.m_ReachedEof, 0);
    ASSERT_FALSE(dxf.m_Status.ok());
    EXPECT_EQ(dxf.m_Status.error().code, Error::Io);
    EXPECT_TRUE(dxf.m_Status.error().message.contains(QLatin1String("device gone")));
    EXPECT_EQ(summary(dxf), QStringLiteral("A: 0 0, 1 1"));

    QBuffer closed;
    const DXF unopened(closed);
    EXPECT_EQ(unopened.m_ReachedEof, 0);
    ASSERT_FALSE(unopened.m_Status.ok());
    EXPECT_EQ(unopened.m_Status.error().code, Error::Io);
}

TEST(DxfReader, ProgressIsCalledOncePerPercentAndNeverBeyondAHundred)
{
    int calls = 0;
    const auto count = [&calls] { ++calls; };

    const auto whole = readFixture("layers.dxf", count);
    EXPECT_EQ(calls, 100);
    EXPECT_EQ(whole->m_ProgressCount, 100);

    calls = 0;
    const auto cut = readFixture("truncated.dxf", count);
    EXPECT_GT(calls, 0);
    EXPECT_LT(calls, 100);
    EXPECT_EQ(cut->m_ProgressCount, calls);

    calls = 0;
    const auto empty = readBytes(QByteArray(), count);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(empty->m_FileLength, 0);

    // A device that claims less than it holds, or nothing at all.
    const QByteArray text =
        testfiles::readAll(testfiles::dataPath(QStringLiteral("dxf/layers.dxf")));
    for (const qint64 reported : {qint64(10), qint64(0)}) {
        calls = 0;
        ScriptedDevice device(text, reported, text.size());
        const DXF dxf(device, count);
        EXPECT_EQ(dxf.m_ReachedEof, 1);
        EXPECT_EQ(calls, reported ? 100 : 0) << reported;
    }
}

// Far more than one read-ahead of the reader, with CR LF line ends that fall
// across its refills.
TEST(DxfReader, ReadsFilesLargerThanItsReadAhead)
{
    QByteArray entities;
    constexpr int kLines = 3000;
    constexpr int kVertices = 20000;
    for (int i = 0; i < kLines; ++i)
        entities += QByteArray("0|LINE|8|L") + QByteArray::number(i) + "|10|" +
                    QByteArray::number(i) + "|20|0|11|" + QByteArray::number(i + 1) + "|21|1|";
    entities += "0|LWPOLYLINE|8|Profile|90|" + QByteArray::number(kVertices);
    for (int i = 0; i < kVertices; ++i)
        entities += "|10|" + QByteArray::number(i) + ".25|20|" + QByteArray::number(-i) + ".5";
    const QByteArray text = drawing(entities).replace("\n", "\r\n");
    ASSERT_GT(text.size(), 4 * 64 * 1024);

    int calls = 0;
    const auto dxf = readBytes(text, [&calls] { ++calls; });
    ASSERT_TRUE(dxf->m_Status.ok()) << dxf->m_Status.error().message.toStdString();
    EXPECT_EQ(dxf->m_ReachedEof, 1);
    EXPECT_EQ(calls, 100);
    ASSERT_EQ(dxf->m_Layers.size(), size_t(kLines + 1));
    EXPECT_EQ(dxf->m_Layers.at(QStringLiteral("L2999"))->m_Points,
              (std::vector<DxfPoint>{{2999, 0}, {3000, 1}}));
    const auto& profile = dxf->m_Layers.at(QStringLiteral("Profile"))->m_Points;
    ASSERT_EQ(profile.size(), size_t(kVertices));
    EXPECT_EQ(profile.front(), (DxfPoint{0.25, 0.5}));
    EXPECT_EQ(profile.back(), (DxfPoint{19999.25, -19999.5}));
}

} // namespace

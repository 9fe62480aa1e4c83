// The section's lines as an HP-GL plot and as DXF lines.

#include "document/CTolvenhartDoc.h"
#include "document/exchange/PlotWriter.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Opens an in-memory buffer write-only, has the document plot its section into it and returns the
// bytes; dxf chooses DXF lines over HP-GL.
QByteArray Plot(CTolvenhartDoc& doc, bool dxf)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    doc.PlotSection(buffer, dxf);
    return buffer.data();
}

// A profile of two joined segments ending at x = 1 m, y = -0.5 m, and a boundary
// below it.
class SectionPlotTest : public ::testing::Test
{
protected:
    SectionPlotTest()
    {
        soil.Name = QStringLiteral("Clay");
        // Two joined profile segments in fixed point (10000 a metre) and a boundary 0.8 m down;
        // ComputeProfile marks the upper run as the profile, which the plot draws with pen 2 and
        // the boundary with pen 1.
        doc.m_Segments.AddSegment(OPoint(0, 0), OPoint(5000, 0), &soil, false);
        doc.m_Segments.AddSegment(OPoint(5000, 0), OPoint(10000, -5000), &soil, false);
        doc.m_Segments.AddSegment(OPoint(0, -8000), OPoint(10000, -8000), &soil, false);
        doc.m_Segments.ComputeProfile();
    }

    // Each call adds a separate water line, drawn with pen 3, whose points are given in fixed
    // point.
    void AddWater(std::initializer_list<std::pair<qint32, qint32>> points)
    {
        auto water = std::make_unique<OWater>();
        for (const auto& [x, y] : points)
            water->Points.push_back(std::make_unique<OPoint>(x, y));
        doc.m_WaterLines.push_back(std::move(water));
    }

    OSoil soil;
    CTolvenhartDoc doc;
};

TEST_F(SectionPlotTest, HpGlPensMovesAndRoundedCoordinates)
{
    // A two-point water line gives a move and a draw; the one-point line gives only a move.
    AddWater({{0, -2000}, {10000, -3000}});
    AddWater({{4000, -1000}});
    EXPECT_EQ(Plot(doc, false).toStdString(),
              std::string("IN; FS2; VS 30; ES 0.25;\r\n"
                          "PW .1;\r\n"
                          "SP 2;\r\n"
                          "PU 000000, 000000;\r\n"
                          "PD 000050, 000000;\r\n"
                          // trunc(v + 0.5): -0.5 m is -49.5, written -49
                          "PD 000100, -000049;\r\n"
                          "SP 1;\r\n"
                          "PU 000000, -000079;\r\n"
                          "PD 000100, -000079;\r\n"
                          "SP 3;\r\n"
                          "PU 000000, -000019;\r\n"
                          "PD 000100, -000029;\r\n"
                          // a water line of one point: a move only
                          "PU 000040, -000009;\r\n"
                          "SP0;\r\n"));
}

TEST_F(SectionPlotTest, DxfLinesInMetresForEveryPenDownMove)
{
    AddWater({{4000, -1000}});
    // Three pen-down moves in all: the two profile segments and the boundary.
    const QByteArray dxf = Plot(doc, true);
    EXPECT_TRUE(dxf.startsWith("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\n"));
    EXPECT_TRUE(dxf.endsWith("ENDSEC\r\n  0\r\nEOF\r\n"));
    EXPECT_EQ(dxf.count("LINE\r\n"), 3) << "the one-point water line draws none";
    // The second profile segment from (5000, 0) to (10000, -5000) in metres with four decimals, at
    // z 0.0.
    EXPECT_TRUE(dxf.contains(" 10\r\n0.5000\r\n 20\r\n0.0000\r\n 30\r\n0.0\r\n"
                             " 11\r\n1.0000\r\n 21\r\n-0.5000\r\n 31\r\n0.0\r\n  0\r\n"));
    // DXF carries no pen selections.
    EXPECT_FALSE(dxf.contains("SP"));
}

// The writer's own rules: pens outside 1-7, codes above 3, negative codes moving
// the origin, rotations, and nothing written after the end.
TEST(PlotWriter, PensCodesOriginAndRotation)
{
    // Each case gives the rotation for PlotBegin, the calls made after the header and the bytes
    // they must add.
    struct Case
    {
        const char* name;
        int rotation;
        std::function<void(PlotWriter&)> moves;
        QByteArray expected;
    } cases[] = {
        {"pen 9 is pen 1, repeated pens are not written", 0,
         [](PlotWriter& p) {
             p.PlotPen(9);
             p.PlotPen(1);
             // At scale 1 a unit plots as 400: (10, 20) gives 4000, 8000.
             p.PlotTo(10, 20, 0);
         },
         "SP 1;\r\nPA 004000, 008000;\r\n"},
        {"codes above 3 are passed over; a negative code moves the origin", 0,
         [](PlotWriter& p) {
             p.PlotTo(10, 0, 5);
             p.PlotTo(10, 0, -3);
             p.PlotTo(0, 0, 2);
             p.PlotTo(0, 0, 999);
             p.PlotTo(5, 5, 2);
         },
         "PU 004000, 000000;\r\nPD 004000, 000000;\r\nSP0;\r\n"},
        {"rotation 1", 1, [](PlotWriter& p) { p.PlotTo(1, 2, 1); }, "PA 000800, 007199;\r\n"},
        {"rotation 2", 2, [](PlotWriter& p) { p.PlotTo(1, 2, 1); }, "PA 015199, 000400;\r\n"},
    };
    for (const Case& c : cases) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        PlotWriter plot;
        // PlotBegin answers the rotation it was given, and the header is the same for every case.
        EXPECT_EQ(plot.PlotBegin(c.rotation, 1, buffer, PlotWriter::HpGl), c.rotation) << c.name;
        const QByteArray header = buffer.data();
        EXPECT_EQ(header, "IN; FS2; VS 50; ES 0.25;\r\nPW .1;\r\n") << c.name;
        c.moves(plot);
        // Only what the moves wrote after the header is compared.
        EXPECT_EQ(buffer.data().mid(header.size()), c.expected) << c.name;
    }
}

} // namespace

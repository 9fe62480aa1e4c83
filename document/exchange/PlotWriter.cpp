#include "document/exchange/PlotWriter.h"

#include "model/FixedMath.h"
#include "platform/CFormat.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>

namespace {

// trunc(v + 0.5) as the plot file takes it, held inside the int32 range.
qint32 PlotterUnits(double v)
{
    return TruncToInt(v + 0.5);
}

} // namespace

int PlotWriter::PlotBegin(int rotation, int paper, QIODevice& file, int mode)
{
    m_mode = std::clamp(mode, int(HpGl), int(Dxf));
    m_rotation = rotation < 0 || rotation > 2 ? 0 : rotation;
    const int velocity = paper == 1 ? 50 : 30;
    m_file = &file;
    m_originX = m_rotation == 1 ? -19.0 : 0.0;
    m_originY = m_rotation == 2 ? -40.0 : 0.0;
    m_pen = 0;
    m_lastX = m_lastY = 0.0;
    m_scale = 1.0;
    m_factor = 400.0;
    if (m_mode == HpGl)
        Write(cFormat("IN; FS2; VS %.2d; ES 0.25;\r\nPW .1;\r\n", velocity));
    else
        Write("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\n");
    return m_rotation;
}

void PlotWriter::PlotScale(double scale)
{
    m_scale = scale == 0.0 ? 1.0 : scale;
    m_factor = m_scale * 400.0;
}

void PlotWriter::PlotPen(int pen)
{
    if (pen == m_pen)
        return;
    m_pen = pen < 1 || pen > 7 ? 1 : pen;
    if (m_mode == HpGl)
        Write(cFormat("SP %d;\r\n", m_pen));
}

void PlotWriter::PlotTo(qint32 x, qint32 y, int code)
{
    if (!m_file)
        return;
    const int kind = std::abs(code);
    if (kind == ShiftOrigin) {
        m_originX += m_scale * m_lastX;
        m_originY += m_scale * m_lastY;
        return;
    }
    if (kind == End) {
        Write(m_mode == HpGl ? QByteArray("SP0;\r\n") : QByteArray("ENDSEC\r\n  0\r\nEOF\r\n"));
        m_file = nullptr;
        return;
    }
    if (kind > PenUp)
        return;
    const int move = kind == 0 ? Absolute : kind;
    if (m_mode == HpGl) {
        static const char* const commands[] = {"", "PA", "PD", "PU"};
        WriteHpGlPoint(commands[move], x, y);
    } else if (move != PenUp) {
        WriteDxfLine(m_lastX, m_lastY, x, y);
    }
    m_lastX = x;
    m_lastY = y;
    if (code < 0) {
        m_originX += x * m_scale;
        m_originY += y * m_scale;
    }
}

void PlotWriter::Write(const QByteArray& bytes)
{
    if (m_file)
        m_file->write(bytes);
}

void PlotWriter::WriteHpGlPoint(const char* command, double x, double y)
{
    const qint32 px = PlotterUnits(400.0 * m_originX + m_factor * x);
    const qint32 py = PlotterUnits(400.0 * m_originY + m_factor * y);
    // Never INT_MIN, so both can be negated.
    qint32 a = px, b = py;
    if (m_rotation == 1) {
        a = py;
        b = -px;
    } else if (m_rotation == 2) {
        a = -py;
        b = px;
    }
    Write(cFormat("%s %.6d, %.6d;\r\n", command, a, b));
}

void PlotWriter::WriteDxfLine(double x1, double y1, double x2, double y2)
{
    Write(cFormat("LINE\r\n  8\r\n0\r\n 10\r\n%.4f\r\n 20\r\n%.4f\r\n 30\r\n0.0\r\n"
                  " 11\r\n%.4f\r\n 21\r\n%.4f\r\n 31\r\n0.0\r\n  0\r\n",
                  x1 / 10000.0, y1 / 10000.0, x2 / 10000.0, y2 / 10000.0));
}

#pragma once

#include <QtGlobal>

class QIODevice;

// Writes a plot of lines as an HP-GL plot file or as the LINE entities of a DXF
// file: begin, scale, pen, then moves with codes, ended by code 999. World values
// are fixed point (1e-4 m). HP-GL coordinates are 400 plotter units per plot unit
// times the scale, rotated as asked; DXF coordinates are metres, unscaled and
// unrotated. Lines end in CR LF; numbers are written in the C locale.
class PlotWriter
{
public:
    enum Mode
    {
        HpGl = 0,
        Dxf = 1,
    };
    // Move codes of PlotTo (a negative code also moves the origin by the point).
    static constexpr int Absolute = 1;
    static constexpr int PenDown = 2;
    static constexpr int PenUp = 3;
    static constexpr int ShiftOrigin = 998;
    static constexpr int End = 999;

    // Starts a plot on `file` and writes its header: a mode outside 0-1 is
    // clamped, a rotation outside 0-2 becomes 0, a paper other than 1 becomes 0
    // (its HP-GL velocity 30, paper 1 50). Returns the rotation used.
    int PlotBegin(int rotation, int paper, QIODevice& file, int mode);
    // Scale of the plot (0 counts as 1).
    void PlotScale(double scale);
    // Selects pen 1-7 (another number is pen 1); nothing when it is the pen already.
    void PlotPen(int pen);
    // A move to (x, y) by `code` (0 counts as 1; codes above 3 other than 998
    // and 999 are passed over). Nothing without a plot begun.
    void PlotTo(qint32 x, qint32 y, int code);

private:
    void Write(const QByteArray& bytes);
    void WriteHpGlPoint(const char* command, double x, double y);
    void WriteDxfLine(double x1, double y1, double x2, double y2);

    QIODevice* m_file = nullptr;
    int m_mode = HpGl;
    int m_rotation = 0;
    int m_pen = 0;
    double m_originX = 0.0;
    double m_originY = 0.0;
    double m_lastX = 0.0;
    double m_lastY = 0.0;
    double m_scale = 1.0;
    double m_factor = 400.0;
};

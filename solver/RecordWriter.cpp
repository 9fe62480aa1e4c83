#include "RecordWriter.h"

#include "NumberText.h"

#include <algorithm>
#include <cmath>

namespace solver {
namespace {

// Records stay shorter than the 255 characters the document reads in one line, whatever the
// deck held: no value is written beyond a billion, no safety factor beyond 999 (the document
// stores every factor from 500 up as 999).
constexpr double kLargest = 1e9;
constexpr double kLargestFactor = 999.0;

double bounded(double v)
{
    return std::clamp(v, -kLargest, kLargest);
}

std::string f6(double v)
{
    return NumberText::fixed(bounded(v), 6);
}

std::string f4(double v)
{
    return NumberText::fixed(bounded(v), 4);
}

std::string factor(double v)
{
    return NumberText::fixed(std::min(v, kLargestFactor), 6);
}

std::string i(long long v)
{
    return NumberText::integer(v);
}

} // namespace

void RecordWriter::line(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), m_Out);
    std::fputc('\n', m_Out);
}

void RecordWriter::data(std::initializer_list<std::string> values)
{
    std::string text = " ";
    for (const auto& v : values) {
        text += ' ';
        text += v;
    }
    line(text);
}

void RecordWriter::progress(int done)
{
    line("WAIT " + i(done));
    std::fflush(m_Out);
}

void RecordWriter::error(int code, const std::string& detail)
{
    line("ERROR " + i(code) + (detail.empty() ? "" : " " + detail.substr(0, 200)));
    std::fflush(m_Out);
}

void RecordWriter::curve(const SlipSurface& surface, const SurfaceResult& result)
{
    line("CURVA " + i(result.type));
    const auto& pts = surface.points();
    data({i(static_cast<long long>(pts.size()))});
    for (const auto& p : pts)
        data({f4(p.x), f4(p.y)});
    if (result.type == 0) {
        data({factor(result.factors[0])});
        return;
    }
    int pairs = result.type == 1 ? 3 : 1;
    for (int k = 0; k < pairs; ++k)
        data({f6(result.values[k]), factor(result.factors[k])});
}

void RecordWriter::layerLoads(const SurfaceResult& critical, int method)
{
    line("MAX-SOLL-RIN");
    for (const auto& cap : critical.layers) {
        int code = cap.code();
        if (method == 0) {
            data({f6(cap.at(-1.0)), i(code), f6(cap.pullOut)});
        } else if (method == 1) {
            double a = cap.at(critical.required);
            double b = cap.at(-1.0);
            data({f6(a), f6(critical.required), f6(0.0), i(code), f6(b), f6(cap.fullDisplacement()),
                  f6(0.0), i(code), f6(b), i(code)});
        } else {
            data({f6(cap.at(critical.displacement)), i(code)});
        }
    }
}

void RecordWriter::settlement(double value)
{
    line("CEDIM");
    data({f6(value)});
}

void RecordWriter::polyline(const std::vector<Point>& points, double value)
{
    line("CURVA 0");
    data({i(static_cast<long long>(points.size()))});
    for (const auto& p : points)
        data({f4(p.x), f4(p.y)});
    data({factor(value)});
}

void RecordWriter::sliding(double value, int surface, double driving, double resisting)
{
    line("SCORRI");
    data({factor(value), i(surface), f6(driving), f6(resisting)});
}

void RecordWriter::wall(const WallResult& r, int slidingId, int overturningId, int bearingId)
{
    line("MURO");
    data({f6(r.vertical), f6(r.vertical), f6(r.resisting), f6(r.driving), factor(r.slidingFs)});
    data({f6(r.overturning), f6(r.stabilising), factor(r.overturningFs),
          f6(std::fabs(r.eccentricity)), f6(r.bearingCapacity)});
    data({f6(r.basePressure), factor(r.bearingFs), f6(r.thrust), f6(r.effectiveWidth)});
    data({i(slidingId), i(overturningId), i(bearingId)});
}

void RecordWriter::course(const WallResult& r, int slidingId, int overturningId)
{
    line("GABION");
    data({factor(r.slidingFs), i(slidingId), f6(r.driving), f6(r.resisting)});
    data({factor(r.overturningFs), i(overturningId), f6(r.overturning), f6(r.stabilising),
          f6(r.vertical), f6(std::fabs(r.eccentricity)), f6(r.maxStress)});
}

} // namespace solver

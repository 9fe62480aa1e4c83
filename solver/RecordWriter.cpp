#include "RecordWriter.h"

#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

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

namespace {

// The CURVA record of a surface, written into a buffer of the calling thread; returns its
// first and one past its last character.
std::pair<const char*, const char*> writeCurve(const SlipSurface& surface,
                                               const SurfaceResult& result)
{
    // At most 2 x 20 characters per point (bounded values), 3 x 2 x 20 for the values.
    const auto& pts = surface.points();
    thread_local std::vector<char> scratch;
    std::size_t room = 64 + 48 * pts.size() + 6 * 24 + NumberText::kMaxFixed;
    if (scratch.size() < room)
        scratch.resize(room);
    char* p = scratch.data();
    auto text = [&p]<std::size_t N>(const char (&s)[N]) {
        std::memcpy(p, s, N - 1);
        p += N - 1;
    };
    auto integer = [&p](long long v) {
        p = std::to_chars(p, p + 24, v).ptr;
    };
    text("CURVA ");
    integer(result.type);
    text("\n  ");
    integer(static_cast<long long>(pts.size()));
    *p++ = '\n';
    // Each point line ends with the blanks of the next, taken back after the last.
    text("  ");
    for (const auto& pt : pts) {
        p = NumberText::writePoint4Clamped(p, pt.x, pt.y, kLargest);
        std::memcpy(p, "\n  ", 4);
        p += 3;
    }
    p -= 2;
    int pairs = result.type == 0 ? 0 : (result.type == 1 ? 3 : 1);
    if (pairs == 0) {
        text("  ");
        p = NumberText::writeFixed(p, std::min(bounded(result.factors[0]), kLargestFactor), 6);
        *p++ = '\n';
    }
    for (int k = 0; k < pairs; ++k) {
        text("  ");
        p = NumberText::writeFixed(p, bounded(result.values[k]), 6);
        *p++ = ' ';
        p = NumberText::writeFixed(p, std::min(bounded(result.factors[k]), kLargestFactor), 6);
        *p++ = '\n';
    }
    return {scratch.data(), p};
}

} // namespace

void RecordWriter::formatCurve(const SlipSurface& surface, const SurfaceResult& result,
                               std::string& out)
{
    const auto [begin, end] = writeCurve(surface, result);
    out.append(begin, end);
}

void RecordWriter::curve(const SlipSurface& surface, const SurfaceResult& result)
{
    // Straight from the buffer it was written into.
    const auto [begin, end] = writeCurve(surface, result);
    std::fwrite(begin, 1, static_cast<std::size_t>(end - begin), m_Out);
}

void RecordWriter::text(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), m_Out);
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

void RecordWriter::settlement(double value, double depth)
{
    line("CEDIM");
    data({f6(value), f6(depth)});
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
    data({f6(r.baseVertical), f6(r.vertical), f6(r.resisting), f6(r.driving), factor(r.slidingFs)});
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

#include "document/deck/SearchWindow.h"

#include "document/CTolvenhartDoc.h"
#include "model/OBlock.h"
#include "model/OGabion.h"
#include "model/OGabionWall.h"
#include "model/OOstrel.h"
#include "model/WSegList.h"

#include <algorithm>
#include <vector>

namespace {

// The narrowest range a run accepts (0.1 m).
constexpr qint64 kMinWidth = 1000;

struct Vertex
{
    qint64 x;
    qint64 y;
};

struct Ranges
{
    qint64 entryStart, entryEnd, exitStart, exitEnd;
};

// The corners of the profile run, left to right.
std::vector<Vertex> ProfileVertices(const WSegList& segments)
{
    std::vector<Vertex> vertices;
    for (const auto& item : segments) {
        const WSegment& s = *item;
        if (!s.IsProfile)
            break;
        if (vertices.empty() || vertices.back().x != s.X1 || vertices.back().y != s.Y1)
            vertices.push_back({s.X1, s.Y1});
        vertices.push_back({s.X2, s.Y2});
    }
    return vertices;
}

struct Span
{
    qint64 low, high;
};

// The window of a profile whose high end is on the right (or that is level).
std::optional<Ranges> RisingWindow(const std::vector<Vertex>& v, const std::vector<Span>& walls)
{
    const qint64 minX = v.front().x;
    const qint64 maxX = v.back().x;
    const qint64 height = v.back().y - v.front().y;
    qint64 toe = 0;
    qint64 crest = 0;
    qint64 h = 0;
    if (height < kMinWidth) {
        // Level ground: the middle third of the section.
        const qint64 third = (maxX - minX) / 3;
        toe = minX + third;
        crest = maxX - third;
        h = crest - toe;
    } else {
        const qint64 band = height / 10;
        size_t i = 0;
        while (i + 1 < v.size() && v[i + 1].y <= v.front().y + band)
            ++i;
        size_t j = v.size() - 1;
        while (j > 0 && v[j - 1].y >= v.back().y - band)
            --j;
        toe = v[i].x;
        crest = std::max(v[j].x, toe);
        h = height;
    }
    qint64 exitStart = std::max(minX, toe - h / 2);
    qint64 exitEnd = toe + (crest - toe) / 4;
    qint64 entryEnd = std::min(maxX, crest + h * 3 / 2);
    qint64 entryStart = std::min(crest, entryEnd - kMinWidth);
    // Walls on the slope: surfaces leave the ground in front of the foot and
    // enter it behind the back, clear of the body (a gabion's cages are no
    // loose fill). Entries start H / 2 behind the back: a surface entering
    // there as steeply as the active wedge behind a wall (45 + phi / 2, about
    // 60 degrees) is near the level of the base by the heel, where one entering
    // at the back itself cuts through the upper courses. The user may still
    // type a window through a wall.
    bool onWall = false;
    qint64 wallLow = 0;
    qint64 wallHigh = 0;
    for (const Span& w : walls) {
        if (w.high <= exitStart || w.low >= entryEnd)
            continue;
        wallLow = onWall ? std::min(wallLow, w.low) : w.low;
        wallHigh = onWall ? std::max(wallHigh, w.high) : w.high;
        onWall = true;
    }
    if (onWall) {
        exitEnd = std::min(exitEnd, wallLow);
        exitStart = std::max(minX, std::min(exitStart, exitEnd - kMinWidth));
        entryStart = std::max(entryStart, wallHigh + h / 2);
        if (entryStart + kMinWidth > maxX)
            entryStart = std::max(entryStart - h / 2, wallHigh);
        entryEnd = std::min(maxX, std::max(entryEnd, entryStart + h * 3 / 2));
        if (exitEnd - exitStart < kMinWidth || entryEnd - entryStart < kMinWidth)
            return std::nullopt;
        return Ranges{entryStart, entryEnd, exitStart, exitEnd};
    }
    exitEnd = std::min(exitEnd, entryStart);
    if (exitEnd - exitStart < kMinWidth)
        exitStart = exitEnd - kMinWidth;
    if (exitStart < minX) {
        // A toe at the left end of the section (a wall standing there): the exit
        // range takes the first 0.1 m of the profile, the entry range what is
        // left of its own.
        exitStart = minX;
        exitEnd = minX + kMinWidth;
        entryStart = std::max(entryStart, exitEnd);
        if (entryEnd - entryStart < kMinWidth)
            return std::nullopt;
    }
    if (entryEnd > maxX || exitEnd > entryStart)
        return std::nullopt;
    return Ranges{entryStart, entryEnd, exitStart, exitEnd};
}

} // namespace

std::optional<SearchWindow> SearchWindow::Propose(const WSegList& segments,
                                                  const std::vector<WallSpan>& walls)
{
    std::vector<Vertex> vertices = ProfileVertices(segments);
    if (vertices.size() < 2)
        return std::nullopt;
    // A profile falling to the right is taken mirrored and its window mirrored back.
    const bool falling = vertices.front().y > vertices.back().y;
    std::vector<Span> spans;
    spans.reserve(walls.size());
    for (const WallSpan& w : walls)
        spans.push_back(falling ? Span{-qint64(w.High), -qint64(w.Low)} : Span{w.Low, w.High});
    if (falling) {
        std::reverse(vertices.begin(), vertices.end());
        for (Vertex& v : vertices)
            v.x = -v.x;
    }
    std::optional<Ranges> r = RisingWindow(vertices, spans);
    if (!r)
        return std::nullopt;
    if (falling)
        *r = Ranges{-r->entryEnd, -r->entryStart, -r->exitEnd, -r->exitStart};
    // Every value lies between two abscissas of the profile, so it fits.
    return SearchWindow{static_cast<qint32>(r->entryStart), static_cast<qint32>(r->entryEnd),
                        static_cast<qint32>(r->exitStart), static_cast<qint32>(r->exitEnd)};
}

std::optional<SearchWindow> SearchWindow::Propose(const CTolvenhartDoc& doc)
{
    return Propose(doc.m_Segments,
                   doc.m_bWallsInSection ? WallSpans(doc) : std::vector<WallSpan>{});
}

std::optional<SearchWindow> SearchWindow::ProposeInternal(const WSegList& segments,
                                                          const OBlock& block)
{
    const std::vector<Vertex> vertices = ProfileVertices(segments);
    if (vertices.size() < 2)
        return std::nullopt;
    const qint64 minX = vertices.front().x;
    const qint64 maxX = vertices.back().x;
    const qint64 foot = block.Corners[OBlock::FaceFoot].x();
    if (foot < minX || foot > maxX)
        return std::nullopt;
    // Toward the back of the block: +1 when it lies to the right of the face.
    const qint64 backFoot = block.Corners[OBlock::BackFoot].x();
    const qint64 backTop = block.Corners[OBlock::BackTop].x();
    const qint64 toward = (backFoot != foot ? backFoot > foot : backTop >= foot) ? 1 : -1;
    // In a frame where the back lies to the right.
    const qint64 face = toward * block.Corners[OBlock::FaceTop].x();
    const qint64 back = std::max(toward * backFoot, toward * backTop);
    const qint64 low = toward > 0 ? minX : -maxX;
    const qint64 high = toward > 0 ? maxX : -minX;
    qint64 start = std::max(face, low);
    qint64 end = std::min(std::max(back, start + kMinWidth), high);
    if (end - start < kMinWidth)
        start = end - kMinWidth;
    if (start < low || start < toward * foot)
        return std::nullopt;
    const qint64 exitStart = toward > 0 ? start : -end;
    const qint64 exitEnd = toward > 0 ? end : -start;
    // Every value lies on the profile, so it fits.
    return SearchWindow{static_cast<qint32>(foot), static_cast<qint32>(foot),
                        static_cast<qint32>(exitStart), static_cast<qint32>(exitEnd)};
}

std::vector<SearchWindow::WallSpan> SearchWindow::WallSpans(const CTolvenhartDoc& doc)
{
    std::vector<WallSpan> spans;
    const auto add = [&spans](const auto& corners, bool& first) {
        for (const QPoint& c : corners) {
            if (first) {
                spans.push_back({c.x(), c.x()});
                first = false;
            }
            spans.back().Low = std::min(spans.back().Low, c.x());
            spans.back().High = std::max(spans.back().High, c.x());
        }
    };
    for (const auto& wall : doc.m_GabionWalls) {
        bool first = true;
        for (const auto& course : wall->Gabions)
            if (course)
                add(course->Corners, first);
    }
    for (const auto& block : doc.m_BlockWalls) {
        bool first = true;
        add(block->Corners, first);
    }
    for (const auto& wall : doc.m_OstrelWalls) {
        bool first = true;
        add(wall->CornersA, first);
        add(wall->CornersB, first);
    }
    return spans;
}

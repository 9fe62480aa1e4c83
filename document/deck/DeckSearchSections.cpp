#include "document/deck/DeckSearchSections.h"

#include "document/CTolvenhartDoc.h"
#include "document/deck/DeckContext.h"
#include "model/FixedMath.h"
#include "platform/Prompter.h"

#include <algorithm>
#include <array>

namespace {

// String ids of the search-start warnings.
constexpr int kSearchStartCaption = 2069;
constexpr int kStartBeyondFaceText = 2070;
constexpr int kWallNotFoundText = 2071;

// One millimetre in fixed point.
constexpr qint32 kMillimetre = 10;

int SecondBoxCount(const CTolvenhartDoc& doc)
{
    return doc.m_fSeismicKh != 0.0f ? 150 : 100;
}

std::array<double, 4> SortedWindow(const DeckContext& deck)
{
    const SearchParameters& p = deck.Doc.m_Params;
    std::array<double, 4> x = {deck.RelX(p.EntryStartX), deck.RelX(p.EntryEndX),
                               deck.RelX(p.ExitStartX), deck.RelX(p.ExitEndX)};
    std::sort(x.begin(), x.end());
    return x;
}

std::array<double, 4> Window(const DeckContext& deck)
{
    const SearchParameters& p = deck.Doc.m_Params;
    return {deck.RelX(p.EntryStartX), deck.RelX(p.EntryEndX), deck.RelX(p.ExitStartX),
            deck.RelX(p.ExitEndX)};
}

bool StartsAt(const QPoint& corner, const SearchParameters& p)
{
    return corner.x() == p.EntryStartX && corner.y() == p.BaseY;
}

} // namespace

void DeckSearchSections::WriteSurface(DeckContext& deck, const char* keyword,
                                      const OPointList& points)
{
    deck.Line("%s\r\n", keyword);
    deck.Line("%d\r\n", static_cast<int>(points.size()));
    const bool forward = !points.empty() && points.front()->X < points.back()->X;
    for (size_t i = 0; i < points.size(); ++i) {
        const OPoint& point = *points[forward ? i : points.size() - 1 - i];
        deck.Line("%.4f %.4f\r\n", deck.RelX(point.X), deck.RelY(point.Y));
    }
    deck.Text("EXECUT\r\n");
}

void DeckSearchSections::WriteLimitsPolyline(DeckContext& deck, const OPointList& points)
{
    const int pairs = points.empty() ? 0 : static_cast<int>(points.size()) - 1;
    deck.Text("LIMITS\r\n");
    deck.Line("%d 0\r\n", pairs);
    for (int i = 1; i <= pairs; ++i) {
        const OPoint* a = points[i - 1].get();
        const OPoint* b = points[i].get();
        // The left end first; on equal abscissas the later point of the pair.
        if (deck.RelX(a->X) >= deck.RelX(b->X))
            std::swap(a, b);
        deck.Line("%.4f %.4f %.4f %.4f\r\n", deck.RelX(a->X),
                  deck.RelY(FixedAdd(a->Y, kMillimetre)), deck.RelX(b->X),
                  deck.RelY(FixedAdd(b->Y, kMillimetre)));
    }
}

void DeckSearchSections::WriteSearchSection(DeckContext& deck)
{
    const SearchParameters& p = deck.Doc.m_Params;
    if (p.SearchType == SearchParameters::SearchPolygonalRandom)
        deck.Text("RANDOM\r\n0\r\n");
    else if (p.SearchType == SearchParameters::SearchCircular && p.CircularVariant == 0)
        deck.Text("CIRCLE\r\n0\r\n");
    else if (p.SearchType == SearchParameters::SearchCircular && p.CircularVariant == 1)
        deck.Text("CIRCL2\r\n");
    deck.Line("%d %d\r\n", p.StartPointCount, p.SurfacesPerStart);
    const auto x = SortedWindow(deck);
    deck.Line("%.4f %.4f %.4f %.4f\r\n", x[0], x[1], x[2], x[3]);
    deck.Line("%.4f %.4f %.4f %.4f\r\n", 0.0, p.SegmentLength, p.UpperLimit, p.LowerLimit);
}

void DeckSearchSections::WriteBox(DeckContext& deck, const char* keyword, int count, double factor,
                                  const double (&boxes)[2][3])
{
    const bool second = keyword[5] == '2';
    deck.Line("%s\r\n0\r\n", keyword);
    deck.Line("%d %d %f\r\n", count, 2, factor);
    if (second)
        deck.Line("%d\r\n", count);
    for (const auto& box : boxes)
        deck.Line("%.4f %.4f %.4f %.4f 0.\r\n", box[0], box[2], box[1], box[2]);
}

void DeckSearchSections::WriteFootBoxes(DeckContext& deck, bool reversed)
{
    const SearchParameters& p = deck.Doc.m_Params;
    auto x = Window(deck);
    if (x[2] <= x[1])
        x[2] = x[1] + 0.1;
    if (x[3] <= x[2])
        x[3] = x[2];
    const double y = deck.RelY(FixedAdd(p.BaseY, -kMillimetre));
    const double length = p.SegmentLength;
    const int second = SecondBoxCount(deck.Doc);
    const double both[2][3] = {{x[0], x[1], y}, {x[2], x[3], y}};
    if (reversed) {
        WriteBox(deck, "BLOCK2", second, length, both);
        WriteBox(deck, "BLOCK", p.SurfacesPerStart, length, both);
        return;
    }
    const double exitEnd[2][3] = {{x[0], x[1], y}, {x[3], x[3], y}};
    WriteBox(deck, "BLOCK", p.SurfacesPerStart, 1.0, both);
    WriteBox(deck, "BLOCK2", second, length, exitEnd);
}

void DeckSearchSections::WriteWallLevelBoxes(DeckContext& deck)
{
    const SearchParameters& p = deck.Doc.m_Params;
    const auto x = Window(deck);
    const double boxes[2][3] = {{x[0], x[1], deck.RelY(p.EntryY)},
                                {x[2], x[3], deck.RelY(p.ExitY)}};
    WriteBox(deck, "BLOCK", p.SurfacesPerStart, p.SegmentLength, boxes);
    WriteBox(deck, "BLOCK2", SecondBoxCount(deck.Doc), p.SegmentLength, boxes);
}

void DeckSearchSections::MoveStartOntoProfile(DeckContext& deck, const OSoil* soil)
{
    SearchParameters& p = deck.Doc.m_Params;
    const WSegList& segments = deck.Doc.m_Segments;
    const qint32 ground = segments.SurfaceYAt(p.EntryStartX);
    if (p.BaseY >= ground)
        return;
    const WSegment* above =
        segments.FindSegmentAbove(p.EntryStartX, FixedAdd(ground, -kMillimetre));
    if (!above)
        return;
    p.EntryStartX = p.EntryEndX = above->X2;
    p.BaseY = above->Y2;
    for (const WSegment* next = segments.NextProfileSegment(above); next;
         next = segments.NextProfileSegment(next)) {
        if (next->Soil.get() == soil) {
            p.EntryStartX = p.EntryEndX = next->X1;
            p.BaseY = next->Y1;
            return;
        }
    }
}

void DeckSearchSections::Warn(DeckContext& deck, int textId)
{
    if (Prompter* prompter = deck.Doc.Services().prompter)
        prompter->message(textId, kSearchStartCaption, Prompter::Icon::Warning,
                          Prompter::Buttons::Ok);
}

bool DeckSearchSections::WriteGabionWallSearch(DeckContext& deck)
{
    const SearchParameters& p = deck.Doc.m_Params;
    for (const auto& wall : deck.Doc.m_GabionWalls) {
        const auto course = static_cast<size_t>(p.GabionCourse);
        if (p.GabionCourse < 0 || course >= wall->Gabions.size())
            continue;
        if (!StartsAt(wall->Gabions[course]->Corners[0], p))
            continue;
        MoveStartOntoProfile(deck, wall->FillSoil.get());
        WriteWallLevelBoxes(deck);
        return true;
    }
    Warn(deck, kWallNotFoundText);
    return false;
}

bool DeckSearchSections::WriteBlockWallSearch(DeckContext& deck)
{
    CTolvenhartDoc& doc = deck.Doc;
    SearchParameters& p = doc.m_Params;
    const OBlock* block = nullptr;
    for (const auto& candidate : doc.m_BlockWalls) {
        if (StartsAt(candidate->Corners[0], p)) {
            block = candidate.get();
            break;
        }
    }
    if (!block) {
        Warn(deck, kWallNotFoundText);
        return false;
    }
    MoveStartOntoProfile(deck, block->CageFillSoil.get());
    if (block->Corners[3].x() < p.EntryStartX) {
        Warn(deck, kStartBeyondFaceText);
        return false;
    }
    WriteSearchSection(deck);
    if (p.AllLevels != 1)
        return true;
    // A stack is never taller than the list of blocks; the bound also ends a
    // chain of names that runs in a circle.
    size_t levels = doc.m_BlockWalls.size();
    for (const OBlock* upper = doc.FindBlockOnTop(*block); upper && levels > 0;
         upper = doc.FindBlockOnTop(*upper), --levels) {
        p.EntryStartX = p.EntryEndX = upper->Corners[0].x();
        p.BaseY = upper->Corners[0].y();
        WriteSearchSection(deck);
    }
    return true;
}

OPointList DeckSearchSections::WallSearchPolyline(const SearchParameters& params,
                                                  const OPointList& searchPoints)
{
    const bool reversed = params.BackInclination > 0.0f;
    OPointList copy = CopyPoints(searchPoints);
    if (reversed)
        std::reverse(copy.begin(), copy.end());
    const int drop = params.WallPointsToDrop == 2 ? 2 : 1;
    for (int i = 0; i < drop && !copy.empty(); ++i) {
        if (reversed)
            copy.pop_back();
        else
            copy.erase(copy.begin());
    }
    if (copy.empty())
        return copy;
    const OPoint& end = reversed ? *copy.back() : *copy.front();
    auto moved = std::make_unique<OPoint>(end);
    moved->X = FixedAdd(moved->X, reversed ? -kMillimetre : kMillimetre);
    if (reversed)
        copy.push_back(std::move(moved));
    else
        copy.insert(copy.begin(), std::move(moved));
    return copy;
}

bool DeckSearchSections::WriteWallSearch(DeckContext& deck, const OPointList& searchPoints,
                                         const OPointList& wallPoints)
{
    const SearchParameters& p = deck.Doc.m_Params;
    const OPointList polyline = WallSearchPolyline(p, searchPoints);
    WriteSurface(deck, "SURFAC", polyline);
    const bool courseSearch = p.Kind == SearchParameters::KindGabionInternal;
    WriteLimitsPolyline(deck, courseSearch ? polyline : wallPoints);
    if (courseSearch)
        return WriteGabionWallSearch(deck);
    WriteWallLevelBoxes(deck);
    return true;
}

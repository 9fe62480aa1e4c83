/*
 * Carves one block wall into the section's segment arrangement. A BlockShape reads the wall's
 * corners, cage width and side flags once, and small helper steps draw through an OutlineBuilder
 * bound to the section. Build fills six separate lists in a fixed order: excavation, foundation,
 * base, back face, face and top, backfill. It calls SplitUnderAndAssignSoils with the base (and
 * the back of a one-sided wall) before the top is added and the wall's inside is removed. The
 * lists are merged into the section only after that; the cage lines are then added directly, and
 * the cover comes last.
 */
#include "model/BlockOutline.h"

#include "model/FixedMath.h"
#include "model/OBlock.h"
#include "model/OutlineBuilder.h"
#include "model/SegmentMath.h"

#include <memory>

namespace {

using Back = OutlineBuilder::Back;

// The values of a block wall the steps share.
struct BlockShape
{
    const OBlock& wall;
    QPoint c1, c2, c3, c4;
    qint32 cage = 0;     // J, the cage width
    int towardsBack = 1; // -1 for a mirrored wall
    bool symmetric = false;
    bool flagged = false; // symmetric and mirrored
    // Caged only when the cage has width and its fill is a different soil from the embankment;
    // otherwise the base and the top are each one segment.
    bool caged = false;
    // 1 for an even product type, 0 for an odd one; this is the flag given to a symmetric back
    // face and to the cage lines.
    qint32 productFlag = 1;

    explicit BlockShape(const OBlock& w)
        : wall(w), c1(w.Corners[0]), c2(w.Corners[1]), c3(w.Corners[2]), c4(w.Corners[3]),
          cage(w.FlapJ), towardsBack(w.Side < 0 ? -1 : 1), symmetric(w.Side == 0),
          flagged(w.Side == 0 && w.SymmetricMirrored != 0),
          caged(w.FlapJ > 0 && w.CageFillSoil.get() != w.EmbankmentSoil.get()),
          productFlag(w.ProductType % 2 == 0 ? 1 : 0)
    {
    }

    Back BackSide() const { return towardsBack < 0 ? Back::TowardsMinusX : Back::TowardsPlusX; }
    // p moved by the cage width towards the back (towards -x with `back` -1).
    QPoint Shift(QPoint p, int back) const
    {
        // Widened to 64 bits so that a wide cage cannot overflow; FixedClamp brings the sum back
        // into range. Example: x 50000, back -1, cage 5000 gives 45000.
        return {FixedClamp(qint64(p.x()) + qint64(back) * cage), p.y()};
    }
    OSoil* FaceSoil() const
    {
        // Chooses by width alone, unlike `caged`, so a cage whose fill equals the embankment still
        // gives the cage-fill soil.
        return cage > 0 ? wall.CageFillSoil.get() : wall.EmbankmentSoil.get();
    }
};

// The line that closes the excavation against the wall's foot.
void CloseExcavation(OutlineBuilder& b, WSegList& pieces, const BlockShape& w)
{
    if (pieces.IsEmpty())
        return;
    // The excavation is closed from its right end for a mirrored wall or a flagged symmetric one,
    // and from its left end otherwise.
    const bool rightward = w.towardsBack < 0 || w.flagged;
    const OPoint end = rightward ? pieces.GetRightPoint() : pieces.GetLeftPoint();
    const QPoint e(end.X, end.Y);
    // The same foot that Build passes to Excavate.
    const QPoint foot = w.flagged ? w.c2 : w.c1;
    OSoil* soil = w.wall.FoundationSoil;
    // An end below the foot gets a line to the foot only when it lies past the foot on the closing
    // side. Example, rightward with foot x 100000: an end at x 120000 adds the line, an end at x
    // 90000 adds nothing.
    if (e.y() < foot.y()) {
        const bool beyond = rightward ? e.x() > foot.x() : e.x() < foot.x();
        if (beyond)
            b.Insert(pieces, e, foot, soil, 1, false);
        return;
    }
    // An end at or above the foot is closed by a level line at the end's height to the midpoint of
    // c1 and c2.
    b.Insert(pieces, e, QPoint(segmath::Half(w.c1.x(), w.c2.x()), e.y()), soil, 1, false);
}

void AddFoundation(OutlineBuilder& b, WSegList& dest, const BlockShape& w)
{
    OSoil* soil = w.wall.FoundationSoil;
    // A corner counts as free when the builder finds nothing above it; foundation lines are drawn
    // only at free corners.
    const bool c1Free = !b.HasAbove(w.c1);
    const bool c2Free = !b.HasAbove(w.c2);
    if (w.symmetric) {
        if (c1Free)
            b.AddFoundationSlope(dest, w.c1, Back::TowardsPlusX, soil);
        if (c2Free)
            b.AddFoundationSlope(dest, w.c2, Back::TowardsMinusX, soil);
        if (c1Free && c2Free)
            b.Insert(dest, w.c1, w.c2, soil, 1, false);
        return;
    }
    // One-sided wall: if c1 is covered, c1 gets nothing, and c2 gets a line to the edge only if it
    // is free.
    if (!c1Free) {
        if (c2Free)
            b.AddLineToEdge(dest, w.c2, w.BackSide(), soil);
        return;
    }
    b.AddFoundationSlope(dest, w.c1, w.BackSide(), soil);
    // Starts at c2's x but at c1's height, so the line runs level from the foot towards the back.
    b.AddLineToEdge(dest, QPoint(w.c2.x(), w.c1.y()), w.BackSide(), soil);
}

void AddBase(OutlineBuilder& b, WSegList& base, const BlockShape& w)
{
    OSoil* soil = w.wall.FoundationSoil;
    if (!w.caged) {
        b.Insert(base, w.c1, w.c2, soil, 1, false);
        return;
    }
    // The base is split where the cage ends: at c1 shifted towards the back, and for a symmetric
    // wall also at c2 shifted towards -x.
    const QPoint cage = w.Shift(w.c1, w.towardsBack);
    b.Insert(base, w.c1, cage, soil, 1, false);
    if (!w.symmetric) {
        b.Insert(base, cage, w.c2, soil, 1, false);
        return;
    }
    const QPoint backCage = w.Shift(w.c2, -1);
    b.Insert(base, cage, backCage, soil, 1, false);
    b.Insert(base, backCage, w.c2, soil, 1, false);
}

void AddTop(OutlineBuilder& b, WSegList& top, const BlockShape& w)
{
    OSoil* embankment = w.wall.EmbankmentSoil;
    if (!w.caged) {
        b.Insert(top, w.c4, w.c3, embankment, 1, true);
        return;
    }
    OSoil* cageFill = w.wall.CageFillSoil;
    const QPoint cage = w.Shift(w.c4, w.towardsBack);
    // The cage stretches of the top take the cage-fill soil; the stretch between them, or the rest
    // of a one-sided wall, takes the embankment soil.
    b.Insert(top, w.c4, cage, cageFill, 1, true);
    if (!w.symmetric) {
        b.Insert(top, cage, w.c3, embankment, 1, true);
        return;
    }
    const QPoint backCage = w.Shift(w.c3, -1);
    b.Insert(top, cage, backCage, embankment, 1, true);
    b.Insert(top, backCage, w.c3, cageFill, 1, true);
}

// The lines between the cage and the reinforced fill, not cut at crossings.
void AddCageLines(WSegList& section, const BlockShape& w)
{
    // Skipped when the cage spans the whole width, since the line would fall on the back. Example:
    // c1 x 0, c2 x 30000, cage 30000.
    if (!w.caged || qAbs(qint64(w.c2.x()) - w.c1.x()) == w.cage)
        return;
    OSoil* soil = w.wall.EmbankmentSoil;
    const QPoint a = w.Shift(w.c1, w.towardsBack);
    const QPoint b = w.Shift(w.c4, w.towardsBack);
    section.AddUnique(std::make_unique<WSegment>(a.x(), a.y(), b.x(), b.y(), soil, w.productFlag));
    if (!w.symmetric)
        return;
    const QPoint c = w.Shift(w.c2, -1);
    const QPoint d = w.Shift(w.c3, -1);
    section.AddUnique(std::make_unique<WSegment>(c.x(), c.y(), d.x(), d.y(), soil, w.productFlag));
}

void AddCover(OutlineBuilder& b, const BlockShape& w)
{
    // The direction comes from the order of the corners, not from Side.
    const Back back = w.c2.x() < w.c1.x() ? Back::TowardsMinusX : Back::TowardsPlusX;
    WSegList cover;
    const QPoint last = b.AddCover(cover, w.wall.CoverPoints, 0, w.c4, back == Back::TowardsMinusX,
                                   back, w.wall.CoverSoil);
    b.MergeIntoSection(cover);
    if (w.symmetric)
        b.Section().AddSegment(OPoint(last.x(), last.y()), OPoint(w.c3.x(), w.c3.y()),
                               w.wall.CoverSoil, false);
}

} // namespace

void BlockOutline::Build(WSegList& section, const OBlock& wall)
{
    OutlineBuilder b(section);
    const BlockShape w(wall);
    WSegList excavation;
    WSegList foundation;
    WSegList base;
    WSegList backFace;
    WSegList faceAndTop;
    WSegList backfill;

    b.Excavate(wall.ExcavationPoints, w.flagged ? w.c2 : w.c1, w.towardsBack < 0 && !w.symmetric,
               excavation);
    CloseExcavation(b, excavation, w);
    AddFoundation(b, foundation, w);
    AddBase(b, base, w);
    // A symmetric wall's back is a second face (face soil, product flag); a one-sided wall's back
    // meets the backfill soil.
    if (w.symmetric)
        b.Insert(backFace, w.c2, w.c3, w.FaceSoil(), w.productFlag, false);
    else
        b.Insert(backFace, w.c2, w.c3, wall.BackfillSoil, 1, false);
    b.Insert(faceAndTop, w.c1, w.c4, w.FaceSoil(), 0, false);
    // At this point the section holds none of this wall's lists yet.
    section.SplitUnderAndAssignSoils(base);
    if (!w.symmetric)
        section.SplitUnderAndAssignSoils(backFace);
    AddTop(b, faceAndTop, w);
    // Removal runs only when the corners enclose an area, and it tests points with the wall's own
    // Contains.
    if (OutlineBuilder::HasArea(w.c1, w.c2, w.c3, w.c4))
        b.RemoveInside([&wall](QPoint p) { return wall.Contains(p); },
                       {wall.Corners[0], wall.Corners[1], wall.Corners[2], wall.Corners[3]});
    if (!w.symmetric)
        b.AddBackfillGround(backFace, backfill, w.c3, w.BackSide(), wall.BackfillSoil);

    for (WSegList* list : {&excavation, &foundation, &base, &backFace, &faceAndTop, &backfill})
        b.MergeIntoSection(*list);
    AddCageLines(section, w);
    AddCover(b, w);
}

#include "model/OstrelOutline.h"

#include "model/OOstrel.h"
#include "model/OutlineBuilder.h"

namespace {

using Back = OutlineBuilder::Back;

// A step runs towards the face when it goes against the side.
OSoil* StepSoil(const OOstrel& wall, QPoint from, QPoint to)
{
    const qint64 run = (qint64(to.x()) - from.x()) * (wall.WallSide < 0 ? -1 : 1);
    return run < 0 ? wall.StructuralSoil.get() : wall.BackfillSoil.get();
}

void AddBaseAndSteps(OutlineBuilder& b, WSegList& base, const OOstrel& wall)
{
    const auto& a = wall.CornersA;
    const auto& s = wall.CornersB;
    b.Insert(base, a[0], a[1], wall.FoundationSoil, 1, true);
    if (wall.NumberOfBlocks >= 2)
        b.Insert(base, s[2], s[3], StepSoil(wall, s[2], s[3]), 1, true);
    if (wall.NumberOfBlocks == 3)
        b.Insert(base, s[0], s[1], StepSoil(wall, s[0], s[1]), 1, true);
}

void AddBackFace(OutlineBuilder& b, WSegList& back, const OOstrel& wall)
{
    const auto& a = wall.CornersA;
    const auto& s = wall.CornersB;
    OSoil* soil = wall.BackfillSoil;
    if (wall.NumberOfBlocks == 2) {
        b.Insert(back, a[1], s[2], soil, 1, true);
        b.Insert(back, s[3], a[2], soil, 1, true);
    } else if (wall.NumberOfBlocks == 3) {
        b.Insert(back, a[1], s[0], soil, 1, true);
        b.Insert(back, s[1], s[2], soil, 1, true);
        b.Insert(back, s[3], a[2], soil, 1, true);
    } else {
        b.Insert(back, a[1], a[2], soil, 1, true);
    }
}

} // namespace

void OstrelOutline::Build(WSegList& section, const OOstrel& wall)
{
    OutlineBuilder b(section);
    const auto& a = wall.CornersA;
    const Back back = wall.WallSide < 0 ? Back::TowardsMinusX : Back::TowardsPlusX;
    WSegList base;
    WSegList backFace;
    WSegList faceAndTop;
    WSegList backfill;
    WSegList cover;

    AddBaseAndSteps(b, base, wall);
    AddBackFace(b, backFace, wall);
    b.AddFace(faceAndTop, a[0], a[3], wall.StructuralSoil);
    section.SplitUnderAndAssignSoils(base);
    section.SplitUnderAndAssignSoils(backFace);
    b.Insert(faceAndTop, a[2], a[3], wall.StructuralSoil, 1, true);
    if (OutlineBuilder::HasArea(a[0], a[1], a[2], a[3]))
        b.RemoveInside([&wall](QPoint p) { return wall.Contains(p); },
                       {wall.CornersA[0], wall.CornersA[1], wall.CornersA[2], wall.CornersA[3],
                        wall.CornersB[0], wall.CornersB[1], wall.CornersB[2], wall.CornersB[3]});
    b.AddBackfillGround(backFace, backfill, a[2], back, wall.BackfillSoil);
    b.MergeIntoSection(base);
    b.MergeIntoSection(backFace);
    b.MergeIntoSection(faceAndTop);
    b.MergeIntoSection(backfill);

    const Back coverBack = a[1].x() < a[0].x() ? Back::TowardsMinusX : Back::TowardsPlusX;
    b.AddCover(cover, wall.CoverPoints, 0, a[3], coverBack == Back::TowardsMinusX, coverBack,
               wall.BackfillSoil);
    b.MergeIntoSection(cover);
}

#include "document/WallMirror.h"

#include "model/FixedMath.h"
#include "model/OBlock.h"
#include "model/OOstrel.h"

namespace {

// Fixed-point corners are never INT_MIN, so negating within the clamped range
// is exact and two negations restore the value.
int NegatedX(const QPoint& point)
{
    return FixedClamp(-static_cast<qint64>(point.x()));
}

} // namespace

void MirrorBlockWall(OBlock& wall)
{
    auto& c = wall.Corners;
    if (wall.Side != 0) {
        for (QPoint& corner : c)
            corner.setX(NegatedX(corner));
        wall.Side = -wall.Side;
        return;
    }
    const auto old = c;
    c[OBlock::FaceFoot].setX(NegatedX(old[OBlock::BackFoot]));
    c[OBlock::BackFoot].setX(NegatedX(old[OBlock::FaceFoot]));
    c[OBlock::BackTop].setX(NegatedX(old[OBlock::FaceTop]));
    c[OBlock::FaceTop].setX(NegatedX(old[OBlock::BackTop]));
    wall.SymmetricMirrored = wall.SymmetricMirrored ? 0 : 1;
    for (auto& point : wall.ExcavationPoints)
        point->Mirror();
}

void MirrorOstrelWall(OOstrel& wall)
{
    if (wall.WallSide == 0)
        return;
    for (QPoint& corner : wall.CornersA)
        corner.setX(NegatedX(corner));
    for (QPoint& corner : wall.CornersB)
        corner.setX(NegatedX(corner));
    wall.WallSide = -wall.WallSide;
}

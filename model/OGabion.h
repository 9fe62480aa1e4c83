#pragma once

#include "platform/Archive.h"
#include "model/ReportClasses.h"

#include <QPoint>
#include <QString>
#include <QtGlobal>

#include <array>

class OSoil;
class WDC;

// One course of a gabion wall. Width, Height and Backing (set-back from the
// course below) in m. Corners, fixed point (1e-4 m), are computed from the wall
// (OGabionWall::ComputeCorners): [0] foot of the face, [1] foot of the back,
// [2] top of the back, [3] top of the face.
class OGabion : public ArchiveObject
{
public:
    OGabion() = default;
    // A course of those sizes (m) with zero corners.
    OGabion(float width, float height, float backing)
        : Width(width), Height(height), Backing(backing)
    {
    }
    OGabion(const OGabion&) = default;
    OGabion& operator=(const OGabion&) = default;

    // Archived, read by no operation.
    QString Label1;
    float Width = 0.0f;
    float Height = 0.0f;
    float Backing = 0.0f;
    std::array<QPoint, 4> Corners{};
    // Archived, read by no operation.
    QString Label2;

    // True when `point` (fixed point) lies strictly inside the course's
    // quadrilateral: edge points are outside, the diagonals' crossing is inside.
    bool Contains(QPoint point) const;
    // Turns the course about x = 0: the x of its corners negated.
    void Mirror();
    // Draws the course with the cage pattern, or the fill soil's name (view/);
    // cagePattern is an image of the canvas, 0 for the pass's shared pattern,
    // below 0 when there is none.
    void Draw(WDC& dc, const OSoil* fillSoil, int cagePattern = 0) const;

    const char* className() const override { return "OGabion"; }
    // Record of version 1 (its value is not checked on reading): Label1, Width,
    // Height, Backing, x1..x4, y1..y4, Label2.
    // Fills one pasted "Gabion" row: course number from 1, Pu in kPa (reports/).
    void WriteReport(OStack& engine, int course, float pu) const;

    void serialize(Archive& ar) override;
};

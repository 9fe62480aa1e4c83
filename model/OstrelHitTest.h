#pragma once

#include <QPoint>

#include <array>

// Strict inside test of an Ostrel wall of one to three blocks, exact in
// integers (fixed point, 1e-4 m). `a` holds the corners C1 to C4 of the main
// block (foot of the face, foot of the back, top of the back, top of the face),
// `b` the step corners C5 to C8 of the second and third blocks. Points on the
// wall's outline are outside, points on the lines between its blocks inside.
// Any other number of blocks contains nothing.
bool OstrelContains(const std::array<QPoint, 4>& a, const std::array<QPoint, 4>& b, int blocks,
                    QPoint p);

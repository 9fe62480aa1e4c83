#include "walls/WallEditing.h"

#include "model/Units.h"
#include "standards/CADODatabase.h"
#include "standards/tables/TClassiMoltiplicatori.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace WallEditing {

int ReinforcementPageCount(int definitions)
{
    // (n - 1) / 3 truncates toward zero, so n = 0 gives one page as n = 1 does.
    return std::clamp((definitions - 1) / 3 + 1, 1, kMaxReinforcementPages);
}

bool IsWholeCourses(double height, double pitch)
{
    if (!(height > 0) || !(pitch > 0))
        return false;
    const double t = std::trunc(1.01 * height / pitch);
    return !((height - t * pitch) / height > 0.01);
}

bool IsPitchMultiple(double value, double facingPitch)
{
    if (!(facingPitch > 0) || !std::isfinite(value))
        return true;
    const double h = std::trunc(1.001 * value / facingPitch);
    return !((value - facingPitch * h) / facingPitch > 0.001);
}

namespace {

bool fits(qint64 v)
{
    return v > std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
}

} // namespace

bool ComputeBlockCorners(OBlock& wall)
{
    const qint32 H = LengthToFixed(wall.Height);
    const qint32 W = LengthToFixed(wall.Width);
    const qint32 x0 = LengthToFixed(wall.OriginX);
    const qint32 y0 = LengthToFixed(wall.OriginY);
    qint32 a = LengthToFixed(std::tan(wall.Slope * 3.141592654 / 180.0) * wall.Height);
    for (qint32 v : {H, W, x0, y0, a})
        if (v == kAbsentFixed)
            return false;
    if (a == 0)
        a = H / 100;
    const qint64 X = x0, Y = y0;
    std::array<qint64, 8> c{};
    if (wall.Side == -1)
        c = {X, Y, X - W, Y, X - W - a, Y + H, X - a, Y + H};
    else if (wall.Side == 1)
        c = {X, Y, X + W, Y, X + W + a, Y + H, X + a, Y + H};
    else
        c = {X, Y, X + W, Y, X + W - a, Y + H, X + a, Y + H};
    if (!std::all_of(c.begin(), c.end(), fits))
        return false;
    for (int i = 0; i < 4; ++i)
        wall.Corners[size_t(i)] = QPoint(qint32(c[size_t(2 * i)]), qint32(c[size_t(2 * i + 1)]));
    return true;
}

std::vector<OGabion> BuildCourses(const std::vector<CourseRow>& rows)
{
    std::vector<OGabion> courses;
    double prev = 0.0;
    double edge = 0.0;
    for (size_t index = 0; index < rows.size(); ++index) {
        const CourseRow& row = rows[index];
        if (!row.width || !row.height)
            continue;
        double w = *row.width;
        const double h = *row.height;
        double b = row.backing.value_or(0.0);
        if (index == 0)
            edge = w;
        b = std::max(b, prev);
        if (edge < w + b)
            w = edge - b;
        if (w < 0) {
            b = prev;
            w = edge - prev;
        }
        prev = b;
        edge = b + w;
        courses.emplace_back(float(w), float(h), float(b));
    }
    return courses;
}

void RenameBaseWall(const std::vector<OBlock*>& walls, const QString& oldName,
                    const QString& newName)
{
    for (OBlock* wall : walls)
        if (wall->PiggyBack.compare(oldName, Qt::CaseInsensitive) == 0)
            wall->PiggyBack = newName.toUpper();
}

void FreeUpperWalls(const std::vector<OBlock*>& walls, const QString& name)
{
    for (OBlock* wall : walls) {
        if (wall->Name == name || wall->PiggyBack != name)
            continue;
        wall->PiggyBack.clear();
        wall->OriginX = float(wall->Corners[0].x() / 10000.0);
        wall->OriginY = float(wall->Corners[0].y() / 10000.0);
    }
}

bool CanCarry(const std::vector<OBlock*>& walls, const OBlock& wall, const OBlock& candidate,
              int sideItem)
{
    if (candidate.Name == wall.Name)
        return false;
    for (const OBlock* other : walls)
        if (other->Name != wall.Name && other->PiggyBack == candidate.Name)
            return false;
    if ((sideItem == 0 && candidate.Side != 1) || (sideItem == 1 && candidate.Side != -1))
        return false;
    // Walk down from the candidate; a loop among the other walls ends the walk.
    const OBlock* at = &candidate;
    for (size_t steps = 0; steps <= walls.size(); ++steps) {
        if (at->PiggyBack.isEmpty())
            return true;
        if (at->PiggyBack == wall.Name)
            return false;
        const auto next = std::find_if(walls.begin(), walls.end(), [&](const OBlock* w) {
            return w->Name == at->PiggyBack;
        });
        if (next == walls.end())
            return true;
        at = *next;
    }
    return true;
}

qint32 GabionClassId(CADODatabase& database, qint32 language, qint32 standard)
{
    if (standard == 0 || !database.IsOpen())
        return 0;
    constexpr qint32 kMeshClassType = 15;
    TClassiMoltiplicatori table(database);
    qint32 id = 0;
    if (table.Open(table.FormatSelect(language, standard, kMeshClassType))) {
        if (!table.IsEof())
            table.GetFieldValue(QStringLiteral("ID Classe"), id);
        table.Close();
    }
    return id;
}

} // namespace WallEditing

/*
 * Computes the corners of a gabion wall's courses, and mirrors, copies and archives the wall.
 * ComputeCorners walks the courses bottom first with two running values: the height of the current
 * course's base above the wall base, and an x shift that grows with each batter correction. Each
 * course is placed through WallFrame. Corners are written back only after every course has been
 * placed, so a failure leaves them all unchanged. The copy constructor duplicates the course and
 * point lists instead of sharing them.
 */
#include "model/OGabionWall.h"
#include "model/OwnedList.h"

#include "model/FixedMath.h"
#include "model/RecordVersion.h"
#include "model/Units.h"

#include <array>
#include <cmath>
#include <optional>

namespace {

using Corners = std::array<QPoint, 4>;

// Places a point given in the wall's own frame (u along the base, v up, in m)
// into the section, turned by the wall's tilt. Empty when it does not fit.
struct WallFrame
{
    // Origin is in m. Cosine and sine are of the tilt after its sign is taken from the side.
    double originX = 0.0;
    double originY = 0.0;
    double cosine = 1.0;
    double sine = 0.0;

    std::optional<QPoint> place(double u, double v) const
    {
        // Rotates (u, v) by the tilt about the origin. With tilt 0 the point is just the origin
        // plus (u, v). A coordinate that comes back as kAbsentFixed rejects the point.
        const qint32 x = LengthToFixed(originX + u * cosine + v * sine);
        const qint32 y = LengthToFixed(originY + v * cosine - u * sine);
        if (x == kAbsentFixed || y == kAbsentFixed)
            return std::nullopt;
        return QPoint(x, y);
    }
};

bool fitsFixed(qint64 v)
{
    // The range excludes -2147483648, so it is symmetric about zero.
    return v >= -2147483647 && v <= 2147483647;
}

// The corners of one course whose base lies `low` m above the wall's base,
// shifted by `shift` units; enforces the minimum batter, adding its lean to
// `shift`. Empty when a value does not fit.
std::optional<Corners> courseCorners(const OGabion& course, const WallFrame& frame, int side,
                                     double low, qint64& shift)
{
    const double w = course.Width;
    const double h = course.Height;
    const double b = course.Backing;
    // With side -1 the course extends toward negative u, so a mirrored wall is built in the other
    // direction from its face.
    const double nearU = b * side;
    const double farU = (b + w) * side;
    const double high = low + h;
    // The corners are in OGabion's order: foot of face, foot of back, top of back, top of face.
    const std::optional<QPoint> placed[4] = {frame.place(nearU, low), frame.place(farU, low),
                                             frame.place(farU, high), frame.place(nearU, high)};
    std::array<qint64, 4> xs{};
    Corners corners{};
    for (int i = 0; i < 4; ++i) {
        if (!placed[i])
            return std::nullopt;
        // The shift from lower courses' batter corrections applies only to x. It is added in 64
        // bits so the sum cannot overflow before the range check.
        xs[i] = placed[i]->x() + shift;
        corners[i].setY(placed[i]->y());
    }
    // 1 % of the height in fixed-point units: h m * 10000 / 100.
    const double minimumLean = std::trunc(h * 100.0);
    if (!(std::fabs(minimumLean) <= 2147483647.0))
        return std::nullopt;
    // The lean is the horizontal distance between the foot and the top of the face, whichever way
    // it leans.
    const qint64 lean = xs[0] > xs[3] ? xs[0] - xs[3] : xs[3] - xs[0];
    // Example: tilt 0, no shift and a 1 m course give lean 0, so k = 100 * side. Both top corners
    // move 1 cm toward the back, and shift grows by the same amount so every higher course moves
    // with them.
    if (lean < static_cast<qint64>(minimumLean)) {
        const qint64 k = (static_cast<qint64>(minimumLean) - lean) * side;
        xs[2] += k;
        xs[3] += k;
        shift += k;
    }
    // The range is checked only after the batter correction, so the corrected x values are the
    // ones tested.
    for (int i = 0; i < 4; ++i) {
        if (!fitsFixed(xs[i]))
            return std::nullopt;
        corners[i].setX(static_cast<qint32>(xs[i]));
    }
    return corners;
}

} // namespace

OGabionWall::OGabionWall(const OGabionWall& source)
    : ArchiveObject(source), LinkTarget(source), Name(source.Name),
      Gabions(CopyOwnedList(source.Gabions)), OriginX(source.OriginX), OriginY(source.OriginY),
      Tilt(source.Tilt), Side(source.Side), BackFrictionOn(source.BackFrictionOn),
      BaseFrictionOn(source.BaseFrictionOn), BackFrictionReduction(source.BackFrictionReduction),
      BaseFrictionReduction(source.BaseFrictionReduction), Reserved(source.Reserved),
      BackfillSoil(source.BackfillSoil), CoverSoil(source.CoverSoil), FillSoil(source.FillSoil),
      FoundationSoil(source.FoundationSoil), BackfillSoilNumber(source.BackfillSoilNumber),
      CoverSoilNumber(source.CoverSoilNumber), FillSoilNumber(source.FillSoilNumber),
      FoundationSoilNumber(source.FoundationSoilNumber), Diaphragms(source.Diaphragms),
      Net(source.Net), Wire(source.Wire), BearingType(source.BearingType),
      FoundationDepth(source.FoundationDepth), WaterDepth(source.WaterDepth),
      FrontSlope(source.FrontSlope), CoverPoints(CopyPoints(source.CoverPoints)),
      ExcavationPoints(CopyPoints(source.ExcavationPoints)), MeshClass(source.MeshClass)
{
}

Result<void> OGabionWall::ComputeCorners()
{
    // Any negative Side means mirrored; zero and positive values both mean normal.
    const int side = Side < 0 ? -1 : 1;
    const double pi = 4.0 * std::atan(1.0);
    // The tilt is signed by the side, so a mirrored wall leans the other way.
    const double angle = static_cast<double>(Tilt) * side * pi / 180.0;
    const WallFrame frame{OriginX, OriginY, std::cos(angle), std::sin(angle)};

    // Corners are gathered here first so that a failing course leaves every stored corner as it
    // was.
    std::vector<Corners> computed;
    computed.reserve(Gabions.size());
    double low = 0.0;
    qint64 shift = 0;
    for (const auto& course : Gabions) {
        const std::optional<Corners> corners = courseCorners(*course, frame, side, low, shift);
        // The course number in the message counts from 1: the failing course is computed.size() +
        // 1.
        if (!corners)
            return makeError(Error::OutOfRange,
                             QStringLiteral("Gabion wall %1: course %2 lies outside the section's "
                                            "coordinate range")
                                 .arg(Name)
                                 .arg(computed.size() + 1));
        computed.push_back(*corners);
        // The next course's base is this course's top.
        low += course->Height;
    }
    for (size_t i = 0; i < computed.size(); ++i)
        Gabions[i]->Corners = computed[i];
    return {};
}

void OGabionWall::Mirror()
{
    // Negating INT_MIN would overflow, so it maps to INT_MAX instead.
    Side = Side == INT_MIN ? INT_MAX : -Side;
    for (auto& course : Gabions)
        course->Mirror();
}

void OGabionWall::serialize(Archive& ar)
{
    // Version 3 is written. On reading an older record, fields added later keep their current
    // values.
    const quint16 version = SerializeRecordVersion(ar, 3, className());
    ar.serialize(Name);
    ar.serialize(OriginX);
    ar.serialize(OriginY);
    ar.serialize(Tilt);
    ar.serialize(Side);
    ar.serialize(BackFrictionOn);
    ar.serialize(BaseFrictionOn);
    ar.serialize(BackFrictionReduction);
    ar.serialize(BaseFrictionReduction);
    // Only the soil numbers are archived, not the links.
    ar.serialize(FillSoilNumber);
    ar.serialize(CoverSoilNumber);
    ar.serialize(BackfillSoilNumber);
    ar.serialize(FoundationSoilNumber);
    if (version >= 2) {
        ar.serialize(Diaphragms);
        ar.serialize(Net);
        ar.serialize(Wire);
        ar.serialize(BearingType);
        ar.serialize(FoundationDepth);
        ar.serialize(WaterDepth);
        ar.serialize(FrontSlope);
    }
    if (version >= 3)
        ar.serialize(MeshClass);
    // The lists come after all scalar fields in every version.
    ar.serializeObjectList(Gabions);
    ar.serializeObjectList(CoverPoints);
    ar.serializeObjectList(ExcavationPoints);
}

#include "document/checks/WallFoundationChecks.h"

#include "standards/tables/TPu.h"
#include "document/CTolvenhartDoc.h"
#include "model/OBlock.h"
#include "model/OGabion.h"
#include "model/OGabionWall.h"
#include "model/OSearch.h"
#include "model/OSoil.h"
#include "platform/Prompter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace WallFoundationChecks {

namespace {

const double kPi = 4.0 * std::atan(1.0);
const double kRad = kPi / 180.0;
// Nc of a frictionless soil (Prandtl), the limit of (Nq - 1) / tan phi.
const double kFrictionlessNc = 2.0 + kPi;
// Below this tan phi the soil counts as frictionless: the formulas that divide by
// tan phi take their limits for phi -> 0 instead.
constexpr double kFrictionlessTan = 1e-12;
constexpr double kGravity = 9.81;

double Finite(double value, double fallback = 0.0)
{
    return std::isfinite(value) ? value : fallback;
}

// A partial factor of the current map; a factor that is no positive number counts as 1.
double Factor(const CTolvenhartDoc& doc, qint32 classId)
{
    const double factor = doc.GetFactor(classId);
    return std::isfinite(factor) && factor > 0 ? factor : 1.0;
}

double Square(double x)
{
    return x * x;
}

// The friction angle in radians, at least 0 (a negative angle means no friction).
double FrictionRadians(double degrees)
{
    return std::isfinite(degrees) && degrees > 0 ? degrees * kRad : 0.0;
}

// Nq - 1 = (exp(pi t)(1 + s) - (1 - s)) / (1 - s), written so that it keeps its
// precision for small angles, where Nc = (Nq - 1) / tan phi is formed from it.
double NqMinusOne(double phi)
{
    const double s = std::sin(phi);
    return (std::expm1(kPi * std::tan(phi)) * (1.0 + s) + 2.0 * s) / (1.0 - s);
}

// The m of the Brinch Hansen inclination factors, 1 - T / (N + B'' c / tan phi),
// at least 0. For phi -> 0 with cohesion the cohesion term grows without bound and
// m -> 1; without cohesion m = 1 - T / N. A base that nothing presses cannot take
// a shear (m = 0).
double HansenM(double T, double N, double cohesionForce, double t, bool frictionless)
{
    if (T <= 0)
        return 1.0;
    double denominator = 0.0;
    if (!frictionless)
        denominator = N + cohesionForce / t;
    else if (cohesionForce > 0)
        return 1.0;
    else
        denominator = N;
    if (!(denominator > 0))
        return 0.0;
    return std::max(0.0, 1.0 - T / denominator);
}

// ic of a purely cohesive base under the shear T, 1 - 2T / (Nc B'' c), at least 0.
// Without cohesion the cohesion term is 0 whatever ic is.
double CohesiveIc(double T, double Nc, double cohesionForce)
{
    if (T <= 0)
        return 1.0;
    if (!(cohesionForce > 0))
        return 0.0;
    return std::max(0.0, 1.0 - 2.0 * T / (Nc * cohesionForce));
}

} // namespace

BearingFactors ComputeBearingFactors(int methodIndex, double frictionDegrees)
{
    BearingFactors f;
    const double phi = FrictionRadians(frictionDegrees);
    const double t = std::tan(phi);
    if (t < kFrictionlessTan) {
        f.Nc = kFrictionlessNc;
        return f;
    }
    const double nq1 = NqMinusOne(phi);
    f.Nq = nq1 + 1.0;
    f.Nc = nq1 / t;
    switch (methodIndex) {
    case BrinchHansen:
        f.Ngamma = 1.5 * nq1 * t;
        break;
    case Vesic:
        f.Ngamma = 2.0 * nq1 * t;
        break;
    case Meyerhof:
        f.Ngamma = nq1 * std::tan(1.4 * phi);
        break;
    default:
        break;
    }
    return f;
}

double ComputeBearingCapacity(int methodIndex, BearingInputs& in, Prompter* prompter)
{
    const double alpha = in.BaseTilt * kRad;
    const double cosAlpha = std::cos(alpha);
    const double width = in.Width - 2.0 * in.Eccentricity; // B''
    const bool hasBase = width > 0 && std::fabs(in.BaseTilt) < 90.0;

    // Normal and tangential load on the base.
    const double N = cosAlpha * in.VerticalForce + std::sin(alpha) * in.HorizontalForce;
    const double T =
        std::max(0.0, cosAlpha * in.HorizontalForce - std::sin(alpha) * in.VerticalForce);
    in.Pressure = hasBase ? Finite(N / width / cosAlpha, kUnboundedPressure) : kUnboundedPressure;
    // Inclination of the load from the normal; a base that nothing presses takes
    // its shear alone (90 degrees).
    const double delta = std::fabs(std::atan2(T, std::max(0.0, N))) / kRad;

    if (methodIndex < BrinchHansen || methodIndex > Meyerhof) {
        if (prompter)
            prompter->messageText(QStringLiteral("Method not found"), QString(),
                                  Prompter::Icon::None, Prompter::Buttons::Ok);
        return 0.0;
    }
    if (!hasBase)
        return 0.0;

    // Overburden beside the base and the weight term below it, with the water table.
    const double D = in.Depth;
    const double zw = in.WaterDepth;
    const double gd = in.DryUnitWeight;
    const double buoyant = in.SaturatedUnitWeight - in.WaterUnitWeight;
    const double q = zw > D ? D * gd : (D - zw) * buoyant + zw * gd;
    double Q = gd * width;
    if (zw < D + width)
        Q = zw - D < 0 ? buoyant * width : (D + width - zw) * buoyant + gd * (zw - D);

    const double phi = FrictionRadians(in.Friction);
    const double t = std::tan(phi);
    const double s = std::sin(phi);
    const bool frictionless = t < kFrictionlessTan;
    const BearingFactors f = ComputeBearingFactors(methodIndex, in.Friction);
    // Nc tan phi = Nq - 1; only used where the soil has friction.
    const double ncTan = f.Nq - 1.0;
    const double c = in.Cohesion;
    const double cohesionForce = width * c;

    // Inclination.
    double ic = 1.0, iq = 1.0, igamma = 1.0;
    switch (methodIndex) {
    case BrinchHansen: {
        const double m = HansenM(T, N, cohesionForce, t, frictionless);
        iq = m * m;
        igamma = m * m * m;
        if (frictionless)
            ic = CohesiveIc(T, f.Nc, cohesionForce); // the limit of iq - (1 - iq) / (Nc tan phi)
        else
            ic = m > 0 ? std::max(0.0, iq - (1.0 - iq) / ncTan) : 0.0;
        break;
    }
    case Vesic: {
        ic = CohesiveIc(T, f.Nc, cohesionForce);
        const double m = HansenM(T, N, cohesionForce, t, frictionless);
        iq = m * m;
        igamma = m * m * m;
        break;
    }
    default: // Meyerhof
        iq = ic = Square(1.0 - delta / 90.0);
        // A load inclined more than phi leaves no weight term (not a growing one).
        igamma = frictionless ? 0.0 : Square(std::max(0.0, 1.0 - delta / in.Friction));
        break;
    }

    // Depth. dc = dq - (1 - dq) / (Nc tan phi) reduces to dq + 2 (1 - sin phi)^2 k / Nc,
    // which holds for phi = 0 as well (1 + 0.4 k).
    const double k = width < D ? std::atan(D / width) : D / width;
    const double dq = 1.0 + 2.0 * t * Square(1.0 - s) * k;
    const double dc = dq + 2.0 * Square(1.0 - s) * k / f.Nc;

    // Base tilt. bc = bq - (1 - bq) / (Nc tan phi) reduces to bq - alpha (2 - alpha tan phi) / Nc
    // (1 - 2 alpha / (2 + pi) for phi = 0), at least 0.
    const double bq = Square(1.0 - alpha * t);
    const double bc = std::max(0.0, bq - alpha * (2.0 - alpha * t) / f.Nc);

    // Ground slope. gc = gq - (1 - gq) / (Nc tan phi) has no limit for phi -> 0 on
    // sloping ground; a frictionless soil takes 1 - 2 beta / (2 + pi). A slope
    // factor below 0 would turn the cohesion into a load: it stops at 0.
    const double beta = in.GroundSlope * kRad;
    const double ggamma = Square(1.0 - std::tan(beta));
    const double gq = std::cos(beta) * ggamma;
    const double gc =
        std::max(0.0, frictionless ? 1.0 - 2.0 * beta / kFrictionlessNc : gq - (1.0 - gq) / ncTan);

    // Seismic. (1 - kh / tan phi)^0.35 reduces the frictional terms; a frictionless
    // soil keeps them (eq = 1), and kh at or above tan phi leaves none.
    double eq = 1.0;
    if (!frictionless) {
        const double base = 1.0 - in.SeismicKh / t;
        eq = base > 0 ? std::pow(base, 0.35) : 0.0;
    }
    const double ec = 1.0 - 0.32 * in.SeismicKh;

    const double capacity = ic * dc * bc * gc * ec * f.Nc * c +
                            eq * ggamma * bq * igamma * f.Ngamma * 0.5 * Q +
                            eq * gq * bq * iq * dq * f.Nq * q;
    // Below 0 (a soil lighter than water, an absurd tilt) the base carries nothing.
    return std::max(0.0, Finite(capacity));
}

void CheckBearingCapacity(const CTolvenhartDoc& doc, OSearch& analysis, Prompter* prompter)
{
    const qint32 kind = analysis.Params.Kind;
    if ((kind != SearchParameters::KindBlockWallCheck &&
         kind != SearchParameters::KindGabionWallCheck) ||
        analysis.BearingMethod == 0)
        return;

    const double vertical = analysis.VerticalForce;
    analysis.BasePressure =
        analysis.EquivalentWidth > 0
            ? float(Finite(vertical / analysis.EquivalentWidth, kUnboundedPressure))
            : float(kUnboundedPressure);

    BearingInputs in;
    in.VerticalForce = vertical;
    // The load along the base that the foundation has to carry: the driving force
    // (the resisting force is the base's own resistance to sliding).
    in.HorizontalForce = analysis.DrivingForce;
    in.Width = analysis.EquivalentWidth;
    const OSoil* soil = nullptr;
    if (const OGabionWall* wall = analysis.GabionWall.get()) {
        soil = wall->FoundationSoil.get();
        in.BaseTilt = wall->Tilt;
        in.Depth = wall->FoundationDepth;
        in.GroundSlope = wall->FrontSlope;
        in.WaterDepth = wall->WaterDepth;
        // The width along the tilted base; a base tilted to the vertical has none.
        in.Width =
            std::fabs(in.BaseTilt) < 90.0 ? Finite(in.Width / std::cos(in.BaseTilt * kRad)) : 0.0;
        analysis.EquivalentWidth = float(in.Width);
    }
    if (const OBlock* block = analysis.BlockWall.get()) {
        soil = block->FoundationSoil.get();
        in.Depth = block->FoundationDepth;
        in.GroundSlope = block->FrontSlope;
        in.WaterDepth = block->WaterDepth;
    }
    if (in.WaterDepth < 0)
        in.WaterDepth = 2.0 * in.Width;
    if (!soil) {
        analysis.BearingCapacity = 0.0f;
        analysis.BearingFs = 0.0f;
        return;
    }

    const double fc = Factor(doc, soil->CohesionClass);
    const double ft = Factor(doc, soil->FrictionClass);
    const double fw = Factor(doc, soil->UnitWeightClass);
    const double fe = Factor(doc, doc.m_nSeismicClass);
    const double fb = Factor(doc, analysis.BearingFsClass);
    in.Cohesion = soil->Cohesion / fc;
    in.Friction = std::atan(std::tan(soil->Friction * kRad) / ft) / kRad;
    in.DryUnitWeight = soil->DryUnitWeight * fw;
    in.SaturatedUnitWeight = soil->WetUnitWeight * fw;
    in.SeismicKh = doc.m_fSeismicKh * fe;
    in.Pressure = analysis.BasePressure;

    const double capacity = ComputeBearingCapacity(analysis.BearingMethod - 1, in, prompter);
    analysis.BearingCapacity = float(capacity);
    // A base that nothing presses is not taken as safe.
    analysis.BearingFs =
        analysis.BasePressure > 0 ? float(Finite(capacity / analysis.BasePressure / fb)) : 0.0f;
}

double UltimateMeshLoad(const OGabionWall& wall, const OGabion& course, CADODatabase& database)
{
    if (!database.IsOpen())
        return 0.0;
    TPu table(database);
    double pu = 0.0;
    if (!table.Open(table.FormatSelectPu(TPu::HeightClass(course.Height), wall.Diaphragms != 0,
                                         wall.Net, wall.Wire)) ||
        table.IsEof() || !table.GetFieldValue(QStringLiteral("Pu"), pu))
        return 0.0;
    return Finite(pu);
}

void CheckMeshShear(OSearch& analysis, double fillUnitWeight, double meshLoad, double courseWidth,
                    double shearFactor)
{
    // Friction angle of the fill from its unit weight (t/m3): 25 gamma - 10 degrees;
    // the mesh adds 0.3 Pu - 0.5 t/m2 of shear strength.
    const double theta = (25.0 * fillUnitWeight / kGravity - 10.0) * kRad;
    const double allowed = Finite(std::tan(theta) * analysis.VerticalForce +
                                  courseWidth * (0.3 * meshLoad - 0.5) * kGravity);
    // The shear the course transmits is the driving force along it.
    const double acting = std::fabs(double(analysis.DrivingForce));
    const double factor = shearFactor > 0 ? shearFactor : 1.0;
    analysis.SlidingFs = acting > 0 ? float(Finite(allowed / acting / factor)) : float(kUndrivenFs);
    analysis.ShearStress = courseWidth > 0 ? float(acting / courseWidth) : 0.0f;
    analysis.AllowedShearStress = courseWidth > 0 ? float(allowed / courseWidth) : 0.0f;
}

void CheckMeshPressure(OSearch& analysis, double fillUnitWeight, double courseWidth,
                       double pressureFactor)
{
    const double V = analysis.VerticalForce;
    // The moments are about the toe: (Mr - Mo) / V is where the resultant meets the
    // course, measured from the toe. Nothing pressing the course puts it at the toe.
    const double fromToe =
        V > 0 ? Finite((double(analysis.ResistingMoment) - analysis.OverturningMoment) / V) : 0.0;
    const double e = std::fabs(0.5 * courseWidth - fromToe);
    const double effectiveWidth = std::max(0.0, courseWidth - 2.0 * e);
    analysis.Eccentricity = float(Finite(e));
    analysis.EquivalentWidth = float(Finite(effectiveWidth));
    analysis.LeverArm = analysis.ResistingForce != 0
                            ? float(Finite(analysis.ResistingMoment / analysis.ResistingForce))
                            : 0.0f;

    // Allowed pressure of the fill from its unit weight (t/m3): 50 gamma - 30 t/m2.
    const double allowed = (50.0 * fillUnitWeight / kGravity - 30.0) * kGravity;
    analysis.BearingCapacity = float(Finite(allowed));
    const double factor = pressureFactor > 0 ? pressureFactor : 1.0;
    if (V > 0 && effectiveWidth > 0) {
        analysis.BearingFs = float(Finite(allowed / V * effectiveWidth / factor));
        analysis.BasePressure = float(Finite(V / effectiveWidth, kUnboundedPressure));
    } else {
        // The resultant leaves the course.
        analysis.BearingFs = 0.0f;
        analysis.BasePressure = float(kUnboundedPressure);
    }
}

bool CheckGabionMesh(const CTolvenhartDoc& doc, OSearch& analysis, CADODatabase& database)
{
    if (analysis.Params.Kind != SearchParameters::KindGabionMesh)
        return false;
    const OGabionWall* wall = analysis.GabionWall.get();
    if (!wall)
        return false;
    const qint32 index = analysis.Params.GabionCourse;
    if (index < 0 || std::size_t(index) >= wall->Gabions.size() || !wall->Gabions[index])
        return false;
    const OSoil* fill = wall->FillSoil.get();
    if (!fill)
        return false;
    const OGabion& course = *wall->Gabions[index];
    const double gamma = fill->DryUnitWeight;
    const double width = course.Width;

    if (analysis.CheckSliding) {
        const double meshLoad =
            UltimateMeshLoad(*wall, course, database) / Factor(doc, wall->MeshClass);
        CheckMeshShear(analysis, gamma, meshLoad, width, Factor(doc, analysis.ShearFsClass));
    }
    if (analysis.CheckBearing)
        CheckMeshPressure(analysis, gamma, width, Factor(doc, analysis.PressureFsClass));
    return true;
}

} // namespace WallFoundationChecks

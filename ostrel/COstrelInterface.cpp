/*
 * Runs one check of a reinforced-soil wall through an external spreadsheet workbook and brings its
 * results back into the wall. The constructor does the whole exchange in run(): it refuses
 * out-of-range input, reads the standards rows, starts the office, opens the workbook and checks
 * its sheets. It then writes the input sheets, runs the workbook's procedure, recalculates and
 * reads the results into a copy of the wall. Only when every read succeeds are they stored in the
 * wall, followed by an optional strip-modification loop and a saved copy. m_bRunning stays 1
 * unless the exchange succeeds, and ExecuteOstrelCheck reads it before copying the governing
 * factors into the search.
 */
#include "ostrel/COstrelInterface.h"

#include "document/CTolvenhartDoc.h"
#include "model/OOstrel.h"
#include "model/OSearch.h"
#include "platform/Prompter.h"
#include "platform/office/OfficeSuite.h"
#include "platform/office/Workbook.h"
#include "platform/office/WorkbookCopy.h"
#include "platform/office/WorkbookInputRange.h"
#include "standards/CADODatabase.h"
#include "standards/Settings.h"
#include "standards/tables/TFacingStandard.h"
#include "standards/tables/TMetallicStandard.h"
#include "standards/tables/TOstrelStandard.h"
#include "standards/tables/TPolymericStandard.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Caption of every warning this exchange shows, also passed on when the workbook copy is saved.
const QString kOstrelCaption = QStringLiteral("Ostrel Workbook");
// The workbook procedure run() calls once all input sheets are written and before the first
// recalculation.
const QString kProcedure = QStringLiteral("Module1.CalcoloDelta");

// Every one of these sheets, with the standard's sheet and one sheet per product, must exist:
// checkSheets refuses the workbook before anything is written.
const QString kGeneral = QStringLiteral("General input data");
const QString kReference = QStringLiteral("LINK_Reference Standard");
const QString kFacing = QStringLiteral("LINK_Facing Standard");
const QString kTemplates = QStringLiteral("Reinforces sheet");
const QString kGeometry = QStringLiteral("Geometrical data");
const QString kGeotechnical = QStringLiteral("Geotechnical data");
const QString kSeismic = QStringLiteral("Seismic Action");
const QString kDepths = QStringLiteral("Determination of K");
const QString kRupture = QStringLiteral("3_Rupture check");
const QString kModification = QStringLiteral("Reinforcement Modification");

// Rows of "Determination of K" the exchange fills; the cell beside the first
// holds the depth of a layer laid at a depth of its own (0 for none).
constexpr int kFirstDepthRow = 21;
const QString kExtraDepthCell = QStringLiteral("M21");

// Products are counted from 1: n = 2 gives "LINK_2_Reinforcement Standard". run() writes products
// 1 to 3 at most.
QString productSheet(int n)
{
    return QStringLiteral("LINK_%1_Reinforcement Standard").arg(n);
}

// Sends the value at float precision, as the wall's float fields hold it, so 0.1 arrives as the
// nearest float to 0.1 rather than the double.
QVariant ostrelNumber(double v)
{
    return QVariant(double(float(v)));
}

// Whole counts go to the workbook as doubles, the form numeric cells are written in.
QVariant count(qint64 v)
{
    return QVariant(double(v));
}

// Days since 30 December 1899, as spreadsheets count dates, with the time of day.
double serialNow()
{
    // Local time of day is added as a fraction of 86 400 000 ms: noon on 31 December 1899 gives 1
    // + 0.5 = 1.5.
    const QDateTime now = QDateTime::currentDateTime();
    const double days = double(QDate(1899, 12, 30).daysTo(now.date()));
    return days + double(now.time().msecsSinceStartOfDay()) / 86400000.0;
}

// A number of a cell read back, none for text, an empty cell or an error.
std::optional<float> cellNumber(const QVariant& v)
{
    // Only a variant of type Double counts: text, an empty cell, an error and any other type all
    // give none.
    if (v.typeId() != QMetaType::Double)
        return std::nullopt;
    const double d = v.toDouble();
    // The bound keeps the value inside float range, so the cast below cannot overflow. Infinities
    // and NaN are refused as well.
    if (!std::isfinite(d) || std::abs(d) > 3.0e38)
        return std::nullopt;
    return static_cast<float>(d);
}

// The values of a range in reading order (a one-row range along its row, else
// down its column); a cell that is not a number gives 0.
std::vector<float> ReadRangeToFloats(const CellBlock& block)
{
    std::vector<float> out;
    // A one-row block {{1, "x", 3}} gives {1, 0, 3}. Otherwise only the first cell of each row is
    // taken, and an empty row gives 0.
    if (block.size() == 1) {
        for (const QVariant& v : block.front())
            out.push_back(cellNumber(v).value_or(0.0f));
    } else {
        for (const auto& row : block)
            out.push_back(row.empty() ? 0.0f : cellNumber(row.front()).value_or(0.0f));
    }
    return out;
}

// A whole count read back: the value plus 0.5, truncated; none when the cell
// holds no number or one that does not fit.
std::optional<qint32> cellCount(const QVariant& v)
{
    const std::optional<float> f = cellNumber(v);
    if (!f)
        return std::nullopt;
    // Half-units round up: 2.5 becomes trunc(3.0) = 3 and 2.49 becomes 2.
    const double rounded = std::trunc(double(*f) + 0.5);
    // ±2e9 stays inside qint32, whose limit is about ±2.147e9, so the cast below is defined.
    if (rounded < -2.0e9 || rounded > 2.0e9)
        return std::nullopt;
    return static_cast<qint32>(rounded);
}

// Evaluates expr once. When the Result is not ok, it returns its error from the enclosing
// function, which must itself return a Result. The if-initializer keeps `tried` local to that
// statement.
#define GRAVOLUX_OSTREL_TRY(expr)                                                                  \
    if (auto tried = (expr); !tried.ok())                                                          \
        return tried.error();

} // namespace

// The rows of the standards database that the wall names, read before the
// office starts so that a missing row stops the exchange at once.
struct COstrelInterface::Inputs
{
    // The reinforcement standard's "xls" field. It names the sheet copied into the reference sheet
    // and is written to B8. readStandards refuses it when blank.
    QString standardSheet;
    struct Facing
    {
        double width = 0, pitch = 0, offset = 0, thick = 0, beight = 0, pneight = 0, deight = 0,
               strength = 0;
    } facing;
    struct Product
    {
        // Products follow Reinforce1 to Reinforce3 in order, one for each of the wall's
        // ReinforceNumber products.
        QString name;
        // Metallic: mu, weight, width, thickness, widthTol, thicknessTol, strength,
        // widthCon, thicknessCon, widthConTol, thicknessConTol, strengthCon, hole,
        // holeTol. Polymeric: Width, strenght, FS_Man, FS_Damage, FS_Durability,
        // FS_Creep, Cost, mu.
        std::vector<double> values;
    };
    std::vector<Product> products;
};

// Runs every range check on the wall's own fields and returns the failure text, which is empty
// when all pass. The layer check and the seismic-thrust check stop as soon as an earlier check has
// failed.
QString COstrelInterface::RefusedInput(const OOstrel& w)
{
    using Low = WorkbookInputRange::Low;
    // Passed as the upper bound where a value has no upper limit.
    constexpr double kAny = WorkbookInputRange::kNoUpper;
    const QString deg = QStringLiteral("degrees"), m = QStringLiteral("m"), kpa = QStringLiteral("kPa"),
                  kn3 = QStringLiteral("kN/m3");
    WorkbookInputRange r(w.Name);
    r.check(QStringLiteral("the wall height"), w.WallHeight, 0.0, 50.0, m, Low::Open);
    r.check(QStringLiteral("the embedded depth"), w.EmbeddedDepth, 0.0, kAny, m);
    r.require(w.EmbeddedDepth < w.WallHeight,
              QStringLiteral("the wall (%1 m high) is not higher than its embedded depth (%2 m).")
                  .arg(WorkbookInputRange::number(w.WallHeight), WorkbookInputRange::number(w.EmbeddedDepth)));
    const float lengths[3] = {w.Block1LayerLength, w.Block2LayerLength, w.Block3LayerLength};
    // The block count is clamped to 1..3, so the lengths array is never indexed past its end: 0
    // blocks still checks block 1, and 5 blocks check three.
    for (int b = 0; b < std::clamp(int(w.NumberOfBlocks), 1, 3); ++b)
        r.check(QStringLiteral("the reinforcement length of block %1").arg(b + 1), lengths[b], 0.0, 100.0, m,
                Low::Open);
    r.check(QStringLiteral("the friction angle of the reinforced fill"), w.StructuralSoilFriction, 0.0, 60.0, deg,
            Low::Open);
    r.check(QStringLiteral("the minimum unit weight of the reinforced fill"), w.StructuralSoilMinWeight, 0.0, 30.0,
            kn3, Low::Open);
    // The lower bound is the minimum weight, so a maximum below the minimum is refused.
    r.check(QStringLiteral("the maximum unit weight of the reinforced fill"), w.StructuralSoilMaxWeight,
            w.StructuralSoilMinWeight, 30.0, kn3);
    r.check(QStringLiteral("the friction angle of the retained fill"), w.BackFillSoilFriction, 0.0, 60.0, deg,
            Low::Open);
    r.check(QStringLiteral("the unit weight of the retained fill"), w.BackFillSoilWeight, 0.0, 30.0, kn3, Low::Open);
    r.check(QStringLiteral("the friction angle of the foundation soil"), w.FoundationSoilFriction, 0.0, 60.0, deg);
    r.check(QStringLiteral("the cohesion of the foundation soil"), w.FoundationSoilCohesion, 0.0, 1000.0, kpa);
    r.check(QStringLiteral("the height of the fill above the wall"), w.BackingFillHeight, 0.0, kAny, m);
    r.check(QStringLiteral("the slope of the fill above the wall"), w.BackingFillSlope, 0.0, 60.0, deg);
    // With no fill above the wall (height 0), any slope that passed its own 0..60 check is
    // accepted.
    r.require(!(w.BackingFillHeight > 0.0f) || w.BackingFillSlope < w.BackFillSoilFriction,
              QStringLiteral("the slope of the fill above the wall (%1 degrees) must be less than the friction "
                             "angle of the retained fill (%2 degrees).")
                  .arg(WorkbookInputRange::number(w.BackingFillSlope),
                       WorkbookInputRange::number(w.BackFillSoilFriction)));
    r.check(QStringLiteral("the slope at the toe"), w.ToeSlope, 0.0, 60.0, deg);
    r.check(QStringLiteral("the surcharge"), w.LoadValue, 0.0, 1000.0, kpa);
    r.check(QStringLiteral("the surcharge width"), w.LoadLength, 0.0, kAny, m);
    r.check(QStringLiteral("the surcharge setback"), w.LoadBacking, 0.0, kAny, m);
    // A layer laid above the top of the face (a layer count the wall's height
    // does not hold) would reach the workbook deeper than the wall's foot,
    // where its formulas give negative loads and ratios.
    const qint64 foot = w.CornersA[0].y(), top = w.CornersA[3].y();
    // Elevations are fixed point at 1e-4 m. A level 52000 units above the foot is reported as 5.2
    // m. Only the first offending layer is reported, because the loop stops once r has failed.
    for (size_t i = 0; i < w.Layers.size() && !r.failed(); ++i) {
        const qint64 level = w.Layers[i]->Elevation;
        r.require(level <= top,
                  QStringLiteral("reinforcement layer %1, counted from the foot, lies %2 m above the foot of the "
                                 "wall, above its top (%3 m above the foot): the wall has %4 layers, more than "
                                 "its height holds. Lower the number of layers.")
                      .arg(i + 1)
                      .arg(WorkbookInputRange::number(double(level - foot) / 10000.0),
                           WorkbookInputRange::number(double(top - foot) / 10000.0))
                      .arg(w.Layers.size()));
    }
    r.check(QStringLiteral("the horizontal acceleration"), w.HorizontalAcceleration, 0.0, 2.0, QStringLiteral("g"));
    // Reduction and soil factors matter only under an acceleration. The thrust check runs only
    // when they passed, because its angles use them.
    if (w.HorizontalAcceleration > 0.0f) {
        r.check(QStringLiteral("the reduction factor r"), w.ReductionFactor, 1.0, 2.0, QString());
        r.check(QStringLiteral("the soil factor S"), w.DynamicFactor, 0.0, 5.0, QString(), Low::Open);
        if (!r.failed())
            r.require(SeismicThrustExists(w), SeismicThrustMessage(w));
    }
    return r.failure();
}

namespace {

// Multiplies degrees into radians; dividing by it turns the atan results back into degrees.
constexpr double kDegree = M_PI / 180.0;

// The angles of the seismic thrust as the workbook takes them, in degrees: the
// seismic angle theta = atan(a S / r) and the slope i of the fill above the
// wall, beta, or atan(Hs / 2H) when the slope ends within 2H of the face.
struct SeismicAngles
{
    double theta = 0.0, slope = 0.0;
};

// r is taken at least 1, so it never divides by zero. With a = 0.2 g, S = 1.2 and r = 1, theta =
// atan(0.24) ≈ 13.5 degrees.
SeismicAngles seismicAngles(const OOstrel& w)
{
    SeismicAngles a;
    const double r = std::max(1.0, double(w.ReductionFactor));
    a.theta = std::atan(double(w.HorizontalAcceleration) * double(w.DynamicFactor) / r) / kDegree;
    const double hs = w.BackingFillHeight, beta = w.BackingFillSlope, h = w.WallHeight;
    // H = 6 m and beta = 20 degrees give 2H tan beta ≈ 4.37 m. A fill only 2 m high then gives
    // atan(2 / 12) ≈ 9.5 degrees instead of 20.
    if (hs > 0.0 && beta > 0.0 && h > 0.0)
        a.slope = hs >= 2.0 * h * std::tan(beta * kDegree) ? beta : std::atan(hs / (2.0 * h)) / kDegree;
    return a;
}

} // namespace

bool COstrelInterface::SeismicThrustExists(const OOstrel& w)
{
    const SeismicAngles a = seismicAngles(w);
    // Friction 30, theta 13.5 and slope 9.5 leave 7 degrees, so a thrust exists. A negative
    // remainder means none.
    return double(w.BackFillSoilFriction) - a.theta - a.slope >= 0.0;
}

QString COstrelInterface::SeismicThrustMessage(const OOstrel& w)
{
    const SeismicAngles a = seismicAngles(w);
    // Angles are shown with one decimal; the acceleration uses the shared number format.
    const auto deg = [](double v) { return QString::number(v, 'f', 1); };
    return QStringLiteral("under an acceleration of %1 g the seismic thrust of the retained fill has no "
                          "solution (Mononobe-Okabe): its friction angle (%2 degrees) is less than the seismic "
                          "angle atan(kh) (%3 degrees) plus the slope of the fill above the wall (%4 degrees). "
                          "Lower the fill's slope, allow the wall to move (a larger reduction factor r) or take a "
                          "retained fill of higher friction angle.")
        .arg(WorkbookInputRange::number(w.HorizontalAcceleration), deg(w.BackFillSoilFriction), deg(a.theta),
             deg(a.slope));
}

QString COstrelInterface::SavedWorkbookName(const QString& projectPath, const QString& title,
                                            const QString& workbookPath)
{
    // The copy's name is derived from the project and workbook with the "-ostrel" suffix.
    return WorkbookCopyName(projectPath, title, workbookPath, QStringLiteral("-ostrel"));
}

// The whole exchange runs inside the constructor. The progress range is one step per layer plus
// 10, and one more when a result flag is set.
COstrelInterface::COstrelInterface(OOstrel& wall, const QString& projectPath, const QString& title,
                                   bool stripLoop, const OstrelExchangeServices& services)
    : m_services(services),
      m_strWorkbook(services.workbookPath.isEmpty() ? g_OstrelWorkbook : services.workbookPath)
{
    // Set before anything runs and cleared only on success, so a caller reads m_bRunning != 0 as a
    // failed exchange.
    m_bRunning = 1;
    if (m_services.showProgress)
        m_services.showProgress(wall.TotalLayers + 10 +
                                ((wall.ResultFlag || wall.ResultFlag2) ? 1 : 0));
    // Progress is hidden whether or not the exchange succeeded.
    const Result<void> done = run(wall, projectPath, title, stripLoop);
    if (m_services.hideProgress)
        m_services.hideProgress();
    // Steps that already called fail() have set m_strFailure. Any other error is shown here, so
    // the message appears once.
    if (done.ok())
        m_bRunning = 0;
    else if (m_strFailure.isEmpty())
        fail(done.error().message);
}

void COstrelInterface::step() const
{
    if (m_services.stepProgress)
        m_services.stepProgress();
}

// Keeps the text for the caller and, when a prompter is given, shows it as a warning with an OK
// button.
void COstrelInterface::fail(const QString& text)
{
    m_strFailure = text;
    if (m_services.prompter)
        m_services.prompter->messageText(text, kOstrelCaption, Prompter::Icon::Warning,
                                         Prompter::Buttons::Ok);
}

// Reads every database row the workbook needs, using the service's database when given and the
// global standards database otherwise. Each table lives in its own block, so it is gone before the
// next one is opened. A missing row, a missing field or a blank sheet name gives NotFound.
Result<COstrelInterface::Inputs> COstrelInterface::readStandards(const OOstrel& wall) const
{
    CADODatabase& db = m_services.database ? *m_services.database : g_StandardsDb;
    Inputs in;
    {
        TOstrelStandard table(db);
        if (!table.Open(table.FormatSelectById(wall.ReinforceStandard)) || table.IsEof() ||
            !table.GetFieldValue(QStringLiteral("xls"), in.standardSheet) ||
            in.standardSheet.trimmed().isEmpty())
            return Error{Error::NotFound,
                         QStringLiteral("The reinforcement standard %1 of wall %2 is not in the "
                                        "standards database: the check needs its row.")
                             .arg(wall.ReinforceStandard)
                             .arg(wall.Name)};
    }
    {
        TFacingStandard table(db);
        auto& f = in.facing;
        // The && chain stops at the first missing field; that gives the error below, whatever was
        // read before.
        const bool read = table.Open(table.FormatSelectById(wall.FacingStandard)) && !table.IsEof() &&
                          table.GetFieldValue(QStringLiteral("width"), f.width) &&
                          table.GetFieldValue(QStringLiteral("pitch"), f.pitch) &&
                          table.GetFieldValue(QStringLiteral("offset"), f.offset) &&
                          table.GetFieldValue(QStringLiteral("thick"), f.thick) &&
                          table.GetFieldValue(QStringLiteral("Beight"), f.beight) &&
                          table.GetFieldValue(QStringLiteral("PNeight"), f.pneight) &&
                          table.GetFieldValue(QStringLiteral("Deight"), f.deight) &&
                          table.GetFieldValue(QStringLiteral("strength"), f.strength);
        if (!read)
            return Error{Error::NotFound,
                         QStringLiteral("The facing standard %1 of wall %2 is not in the standards "
                                        "database.")
                             .arg(wall.FacingStandard)
                             .arg(wall.Name)};
    }
    // run() has already limited ReinforceNumber to 1..3, so ids[n] is always in range.
    const qint32 ids[3] = {wall.Reinforce1, wall.Reinforce2, wall.Reinforce3};
    const bool metallic = wall.ReinforceType == 0;
    for (int n = 0; n < wall.ReinforceNumber; ++n) {
        Inputs::Product p;
        bool read = false;
        if (metallic) {
            TMetallicStandard table(db);
            read = table.Open(table.FormatSelectById(ids[n])) && !table.IsEof() &&
                   table.GetFieldValue(QStringLiteral("Nome"), p.name);
            // After one field fails, later reads are skipped but still push 0. values therefore
            // always holds 14 metallic or 8 polymeric entries, in the order the writer's tables
            // expect.
            for (const char* c : {"mu", "weight", "width", "thickness", "widthTol", "thicknessTol",
                                  "strength", "widthCon", "thicknessCon", "widthConTol",
                                  "thicknessConTol", "strengthCon", "hole", "holeTol"}) {
                double v = 0;
                read = read && table.GetFieldValue(QString::fromLatin1(c), v);
                p.values.push_back(v);
            }
        } else {
            TPolymericStandard table(db);
            read = table.Open(table.FormatSelectById(ids[n])) && !table.IsEof() &&
                   table.GetFieldValue(QStringLiteral("Name"), p.name);
            for (const char* c : {"Width", "strenght", "FS_Man", "FS_Damage", "FS_Durability",
                                  "FS_Creep", "Cost", "mu"}) {
                double v = 0;
                read = read && table.GetFieldValue(QString::fromLatin1(c), v);
                p.values.push_back(v);
            }
        }
        if (!read)
            return Error{Error::NotFound,
                         QStringLiteral("Reinforcement product %1 of wall %2 (id %3) is not in the "
                                        "standards database.")
                             .arg(n + 1)
                             .arg(wall.Name)
                             .arg(ids[n])};
        in.products.push_back(std::move(p));
    }
    return in;
}

// The first missing sheet gives BadFormat with its name. A query that itself fails passes its own
// error on.
Result<void> COstrelInterface::checkSheets(Workbook& book, const Inputs& in) const
{
    QStringList sheets = {kGeneral, kReference, kFacing, kTemplates, kGeometry, kGeotechnical,
                          kSeismic, kDepths, kRupture, kModification, in.standardSheet};
    for (int n = 1; n <= int(in.products.size()); ++n)
        sheets << productSheet(n);
    for (const QString& sheet : sheets) {
        const Result<bool> has = book.hasSheet(sheet);
        if (!has.ok())
            return has.error();
        if (!has.value())
            return Error{Error::BadFormat,
                         QStringLiteral("The Ostrel workbook %1 has no sheet \"%2\".")
                             .arg(m_strWorkbook, sheet)};
    }
    return {};
}

// Every check that needs no office comes first, so a refused wall never starts it. After the
// office starts, each failure still reaches office->quit().
Result<void> COstrelInterface::run(OOstrel& wall, const QString& projectPath, const QString& title,
                                   bool stripLoop)
{
    // What the workbook cannot take is refused before the office starts.
    if (wall.ReinforceNumber < 1 || wall.ReinforceNumber > 3)
        return Error{Error::OutOfRange, QStringLiteral("Wall %1 has %2 reinforcement products: the "
                                                       "check takes 1 to 3.")
                                            .arg(wall.Name)
                                            .arg(wall.ReinforceNumber)};
    // StructureLife indexes kDesignLives when B13 is written, so it must be a valid index.
    if (wall.StructureLife < 0 || wall.StructureLife >= qint32(kDesignLives.size()))
        return Error{Error::OutOfRange,
                     QStringLiteral("Wall %1 has no design life.").arg(wall.Name)};
    // A wall with fewer counted layers than its top-zone case is refused along with an empty one.
    if (wall.Layers.empty() || wall.TotalLayers < 1 || wall.TotalLayers < wall.TopZoneCase)
        return Error{Error::OutOfRange,
                     QStringLiteral("Wall %1 has no reinforcement layers: its layout could not be "
                                    "computed from its heights and facing.")
                         .arg(wall.Name)};
    // Column K of the depth sheet has kMaxLayers rows from row 21 on, and no layer may go past
    // them.
    if (wall.Layers.size() > size_t(kMaxLayers))
        return Error{Error::OutOfRange,
                     QStringLiteral("Wall %1 has %2 reinforcement layers: the Ostrel workbook checks "
                                    "at most %3.")
                         .arg(wall.Name)
                         .arg(wall.Layers.size())
                         .arg(kMaxLayers)};
    // The wall's own ranges are checked before the database is read.
    if (const QString refused = RefusedInput(wall); !refused.isEmpty())
        return Error{Error::OutOfRange, refused};
    // Database rows are read before the office starts, so a missing row stops the exchange early.
    Result<Inputs> inputs = readStandards(wall);
    if (!inputs.ok())
        return inputs.error();
    const Inputs& in = inputs.value();
    {
        WorkbookInputRange r(wall.Name);
        r.check(QStringLiteral("the width of a facing unit"), in.facing.width, 0.0, 20.0, QStringLiteral("m"),
                WorkbookInputRange::Low::Open);
        // The strength of each product: a metallic strip's yield strength and
        // width, a polymeric strip's strength and width.
        const bool metallic = wall.ReinforceType == 0;
        // Metallic strength and width are values[6] and values[2], polymeric ones values[1] and
        // values[0], following the field lists in readStandards.
        for (size_t n = 0; n < in.products.size(); ++n) {
            const auto& v = in.products[n].values;
            const QString name = in.products[n].name;
            r.check(QStringLiteral("the strength of product %1 (%2)").arg(n + 1).arg(name),
                    v.size() > 6 ? v[metallic ? 6 : 1] : 0.0, 0.0, WorkbookInputRange::kNoUpper,
                    metallic ? QStringLiteral("MPa") : QStringLiteral("kN"), WorkbookInputRange::Low::Open);
            r.check(QStringLiteral("the width of product %1 (%2)").arg(n + 1).arg(name),
                    v.size() > 2 ? v[metallic ? 2 : 0] : 0.0, 0.0, WorkbookInputRange::kNoUpper,
                    QStringLiteral("mm"), WorkbookInputRange::Low::Open);
        }
        if (r.failed())
            return Error{Error::OutOfRange, r.failure()};
    }

    // Without a start service, the same message as a failed start is shown.
    if (!m_services.startOffice) {
        fail(QStringLiteral("Excel Application doesn't start"));
        return Error{Error::Failed, m_strFailure};
    }
    auto started = m_services.startOffice();
    if (!started.ok()) {
        // Below the message, why: most often that LibreOffice is not installed.
        fail(QStringLiteral("Excel Application doesn't start\n") + started.error().message);
        return Error{Error::Failed, m_strFailure};
    }
    // From here on, every return must quit the office.
    std::unique_ptr<OfficeSuite> office = std::move(started).value();
    step();
    Result<void> outcome;
    {
        // A path that is not a file never reaches the office and gets the same message as a failed
        // open.
        auto opened = QFileInfo(m_strWorkbook).isFile()
                          ? office->openWorkbook(m_strWorkbook)
                          : Result<std::unique_ptr<Workbook>>(Error{Error::NotFound, m_strWorkbook});
        if (!opened.ok()) {
            // The office is quit here because the quit below is not reached from this return.
            office->quit();
            fail(QStringLiteral("Ostrel file not found"));
            return Error{Error::NotFound, m_strFailure};
        }
        std::unique_ptr<Workbook> book = std::move(opened).value();
        step();
        // In a lambda, each GRAVOLUX_OSTREL_TRY returns only from the lambda. The book is then
        // released at the end of this block, before office->quit() runs.
        outcome = [&]() -> Result<void> {
            // Sheets are checked before the first write, so a wrong workbook is left untouched.
            GRAVOLUX_OSTREL_TRY(checkSheets(*book, in));
            GRAVOLUX_OSTREL_TRY(WriteGeneralInputSheet(*book, wall, in));
            GRAVOLUX_OSTREL_TRY(WriteGeometricalDataSheet(*book, wall));
            GRAVOLUX_OSTREL_TRY(WriteGeotechnicalDataSheet(*book, wall));
            GRAVOLUX_OSTREL_TRY(WriteSeismicActionSheet(*book, wall));
            GRAVOLUX_OSTREL_TRY(WriteDeterminationOfK(*book, wall));
            if (const Result<void> ran = book->runMacro(kProcedure); !ran.ok())
                return Error{Error::Failed,
                             QStringLiteral("The Ostrel workbook %1 could not run its procedure "
                                            "CalcoloDelta: %2")
                                 .arg(m_strWorkbook, ran.error().message)};
            // Results are read only after the procedure has run and the book has been
            // recalculated.
            GRAVOLUX_OSTREL_TRY(book->recalculate());
            // Everything is read into a copy first: a read that fails half-way
            // leaves the wall's results as they were.
            OOstrel read(wall);
            GRAVOLUX_OSTREL_TRY(ReadGeneralInputResults(*book, read));
            GRAVOLUX_OSTREL_TRY(ReadRuptureCheck(*book, read));
            GRAVOLUX_OSTREL_TRY(ReadLayerResults(*book, read));
            GRAVOLUX_OSTREL_TRY(ReadReferenceStandardFactors(*book, read));
            // Only the result fields are copied. Layers are assigned in place, so pointers to the
            // wall's layer objects stay valid.
            wall.ResultTables = read.ResultTables;
            wall.ExchangeValues = read.ExchangeValues;
            wall.StrengthDivisor = read.StrengthDivisor;
            for (size_t i = 0; i < wall.Layers.size(); ++i)
                *wall.Layers[i] = *read.Layers[i];
            // Each pass shows the dialog, writes the modified lengths, recalculates and reads the
            // layers straight into the wall. The pass whose dialog returns false still writes and
            // reads once more before the loop ends.
            if (stripLoop && m_services.stripDialog) {
                for (bool again = true; again;) {
                    again = m_services.stripDialog(wall);
                    GRAVOLUX_OSTREL_TRY(WriteReinforcementModification(*book, wall));
                    GRAVOLUX_OSTREL_TRY(book->recalculate());
                    GRAVOLUX_OSTREL_TRY(ReadLayerResults(*book, wall));
                }
            }
            // A failed save does not fail the exchange; SavedPath is set only when the copy was
            // written.
            save(*book, projectPath, title);
            return {};
        }();
    }
    office->quit();
    // The saved copy is announced only after a successful exchange, and not when the export
    // command is hidden.
    if (outcome.ok() && !SavedPath.isEmpty() && g_HideExportCommand == 0 && m_services.showSaved)
        m_services.showSaved(SavedPath);
    return outcome;
}

Result<void> COstrelInterface::WriteGeneralInputSheet(Workbook& book, OOstrel& wall, const Inputs& in)
{
    // Writes one value into one cell as a 1×1 block.
    const auto set = [&](const QString& sheet, const QString& cell, const QVariant& v) {
        return book.setRange(sheet, cell, {{v}});
    };
    // B7 takes the date and time of the run as a spreadsheet serial number.
    GRAVOLUX_OSTREL_TRY(set(kGeneral, QStringLiteral("B7"), QVariant(serialNow())));
    // B13 takes the number of years from the design-life table.
    GRAVOLUX_OSTREL_TRY(
        set(kGeneral, QStringLiteral("B13"), count(kDesignLives[size_t(wall.StructureLife)])));

    // The standard's block, then the value the workbook derives from it.
    GRAVOLUX_OSTREL_TRY(book.copyRange(in.standardSheet, QStringLiteral("A1:H53"), kReference,
                                       QStringLiteral("A1")));
    // Recalculation makes J19 reflect the copied block. A J19 that is not a number leaves G[0] as
    // it was.
    GRAVOLUX_OSTREL_TRY(book.recalculate());
    const auto j19 = book.getRange(kReference, QStringLiteral("J19"));
    if (!j19.ok())
        return j19.error();
    // front().front() takes the single cell of the J19 read.
    if (const auto v = cellNumber(j19.value().front().front()))
        wall.ExchangeValues.G[0] = *v;
    GRAVOLUX_OSTREL_TRY(set(kGeneral, QStringLiteral("B8"), QVariant(in.standardSheet)));

    static const char* const facings[] = {"Steel facing", "Discrete concrete panels",
                                          "Full height facing"};
    // A facing type outside 0..2 leaves B9 as the workbook had it.
    if (wall.FacingType >= 0 && wall.FacingType < 3)
        GRAVOLUX_OSTREL_TRY(
            set(kGeneral, QStringLiteral("B9"), QString::fromLatin1(facings[wall.FacingType])));

    const auto& f = in.facing;
    // Each facing field goes to its own cell of column C. C6 is not written.
    for (const auto& [cell, v] : {std::pair{"C4", f.width}, std::pair{"C5", f.pitch},
                                  std::pair{"C7", f.offset}, std::pair{"C8", f.thick},
                                  std::pair{"C9", f.beight}, std::pair{"C10", f.pneight},
                                  std::pair{"C11", f.deight}, std::pair{"C12", f.strength}})
        GRAVOLUX_OSTREL_TRY(set(kFacing, QString::fromLatin1(cell), ostrelNumber(v)));

    const bool metallic = wall.ReinforceType == 0;
    for (int n = 1; n <= int(in.products.size()); ++n) {
        // One product sheet per product, the same sheets checkSheets required.
        const QString sheet = productSheet(n);
        const Inputs::Product& p = in.products[size_t(n - 1)];
        if (metallic) {
            // The metallic template block A4:E25 lands on A1:E22. F1:J2 is cleared because that
            // part of the polymeric layout A1:J2 is not overwritten.
            GRAVOLUX_OSTREL_TRY(
                book.copyRange(kTemplates, QStringLiteral("A4:E25"), sheet, QStringLiteral("A1")));
            GRAVOLUX_OSTREL_TRY(book.clearRange(sheet, QStringLiteral("F1:J2")));
            GRAVOLUX_OSTREL_TRY(set(sheet, QStringLiteral("D3"), QVariant(p.name)));
            // mu, weight, width, thickness, widthTol, thicknessTol, strength,
            // widthCon, thicknessCon, widthConTol, thicknessConTol, strengthCon,
            // hole, holeTol; D19 and D22 both take strengthCon.
            static const int rows[] = {4, 6, 7, 8, 10, 11, 12, 15, 16, 17, 18, 19, 20, 21};
            // rows[i] is the row of values[i]: mu goes to D4 and strength (index 6) to D12. Rows
            // 5, 9, 13 and 14 take nothing.
            for (size_t i = 0; i < std::size(rows); ++i)
                GRAVOLUX_OSTREL_TRY(
                    set(sheet, QStringLiteral("D%1").arg(rows[i]), ostrelNumber(p.values[i])));
            GRAVOLUX_OSTREL_TRY(set(sheet, QStringLiteral("D22"), ostrelNumber(p.values[11])));
        } else {
            // The polymeric block lands on A1:J2. A3:E22 is cleared because that part of a
            // metallic layout is not overwritten.
            GRAVOLUX_OSTREL_TRY(
                book.copyRange(kTemplates, QStringLiteral("A1:J2"), sheet, QStringLiteral("A1")));
            GRAVOLUX_OSTREL_TRY(book.clearRange(sheet, QStringLiteral("A3:E22")));
            // Width, strenght, FS_Man, FS_Damage, FS_Durability, FS_Creep, Cost, mu.
            const auto& v = p.values;
            // Nine cells: the name in A2, then the eight values in readStandards' order in B2:I2.
            GRAVOLUX_OSTREL_TRY(
                book.setRange(sheet, QStringLiteral("A2:I2"),
                              {{QVariant(p.name), ostrelNumber(v[0]), ostrelNumber(v[1]),
                                ostrelNumber(v[2]), ostrelNumber(v[3]), ostrelNumber(v[4]),
                                ostrelNumber(v[5]), ostrelNumber(v[6]), ostrelNumber(v[7])}}));
        }
    }
    GRAVOLUX_OSTREL_TRY(set(kGeneral, QStringLiteral("B10"),
                            metallic ? QStringLiteral("Metallic soil reinforcements")
                                     : QStringLiteral("Polymeric reinforcements")));
    // B11 takes the product count, 1 to 3 after run()'s check.
    GRAVOLUX_OSTREL_TRY(set(kGeneral, QStringLiteral("B11"), count(wall.ReinforceNumber)));
    GRAVOLUX_OSTREL_TRY(set(kGeneral, QStringLiteral("B12"),
                            wall.StructureCategory ? QStringLiteral("Sensible structure")
                                                   : QStringLiteral("Current structure")));
    step();
    return {};
}

// values[2] stands for D27, which takes nothing, so the index of each entry matches its row from
// D25.
Result<void> COstrelInterface::WriteGeometricalDataSheet(Workbook& book, const OOstrel& wall)
{
    const CellBlock values = {{ostrelNumber(wall.WallHeight)},
                              {ostrelNumber(wall.CopingHeight)},
                              {QVariant()},
                              {ostrelNumber(wall.EmbeddedDepth)},
                              {count(wall.NumberOfBlocks)},
                              {count(wall.Block1Layers)},
                              {ostrelNumber(wall.Block1LayerLength)},
                              {count(wall.Block2Layers)},
                              {ostrelNumber(wall.Block2LayerLength)},
                              {count(wall.Block3Layers)},
                              {ostrelNumber(wall.Block3LayerLength)},
                              {ostrelNumber(wall.BackingFillHeight)},
                              {ostrelNumber(wall.BackingFillBacking)},
                              {ostrelNumber(wall.BackingFillSlope)},
                              {ostrelNumber(wall.ToeBacking)},
                              {ostrelNumber(wall.ToeSlope)}};
    // D27 lies between the heights and takes nothing: the block stops before it.
    GRAVOLUX_OSTREL_TRY(
        book.setRange(kGeometry, QStringLiteral("D25:D26"), {values[0], values[1]}));
    // Entries 3 to 15, thirteen values, fill D28:D40 one row each.
    GRAVOLUX_OSTREL_TRY(book.setRange(kGeometry, QStringLiteral("D28:D40"),
                                      CellBlock(values.begin() + 3, values.end())));
    // D42 takes "dead loads" for any non-zero LoadType and "live loads" for 0.
    GRAVOLUX_OSTREL_TRY(book.setRange(
        kGeometry, QStringLiteral("D42:D45"),
        {{wall.LoadType != 0 ? QStringLiteral("dead loads") : QStringLiteral("live loads")},
         {ostrelNumber(wall.LoadValue)},
         {ostrelNumber(wall.LoadLength)},
         {ostrelNumber(wall.LoadBacking)}}));
    step();
    return {};
}

Result<void> COstrelInterface::WriteGeotechnicalDataSheet(Workbook& book, const OOstrel& wall)
{
    // Nine rows, D24 to D32, from the reinforced fill to the foundation soil.
    GRAVOLUX_OSTREL_TRY(book.setRange(kGeotechnical, QStringLiteral("D24:D32"),
                                      {{ostrelNumber(wall.StructuralSoilFriction)},
                                       {ostrelNumber(wall.StructuralSoilMinWeight)},
                                       {ostrelNumber(wall.StructuralSoilMaxWeight)},
                                       {ostrelNumber(wall.StructuralSoilCohesion)},
                                       {ostrelNumber(wall.BackFillSoilFriction)},
                                       {ostrelNumber(wall.BackFillSoilWeight)},
                                       {ostrelNumber(wall.BackFillSoilCohesion)},
                                       {ostrelNumber(wall.FoundationSoilFriction)},
                                       {ostrelNumber(wall.FoundationSoilCohesion)}}));
    step();
    return {};
}

Result<void> COstrelInterface::WriteSeismicActionSheet(Workbook& book, const OOstrel& wall)
{
    // Acceleration, reduction factor and soil factor go into D4:D6 in that order.
    GRAVOLUX_OSTREL_TRY(book.setRange(kSeismic, QStringLiteral("D4:D6"),
                                      {{ostrelNumber(wall.HorizontalAcceleration)},
                                       {ostrelNumber(wall.ReductionFactor)},
                                       {ostrelNumber(wall.DynamicFactor)}}));
    step();
    return {};
}

Result<void> COstrelInterface::WriteDeterminationOfK(Workbook& book, const OOstrel& wall)
{
    // The layers laid at the pitch of the facing, highest first: the top zone's
    // offsets, then one pitch after another. A layer the wall does not hold
    // gets no row.
    const qint64 regular = std::min<qint64>(wall.TotalLayers, qint64(wall.Layers.size()));
    // The wall holds a layer at a depth of its own when its list is longer than TotalLayers.
    const bool extra = qint64(wall.Layers.size()) > regular;
    CellBlock depths;
    // With top = 1, TopZone[0] = 0.2, RealCopingHeight 0.5, FacingOffset 0.375, pitch 0.75 and
    // four layers, the rows are TopZone[1] + 0.5, then 1.075, 1.825 and 2.575.
    const qint64 top = std::clamp<qint64>(wall.TopZoneCase, 0, 3);
    for (qint64 i = 0; i < top && i < regular; ++i)
        depths.push_back(
            {ostrelNumber(double(wall.TopZone[size_t(i + 1)]) + wall.RealCopingHeight)});
    double depth = double(wall.TopZone[0]) + wall.RealCopingHeight + wall.FacingOffset;
    for (qint64 i = top; i < regular; ++i, depth += wall.FacingPitch)
        depths.push_back({ostrelNumber(depth)});
    // With ResultFlag, the first row takes FirstLevelDepth instead of its computed depth.
    if (wall.ResultFlag && !depths.empty())
        depths.front().front() = ostrelNumber(wall.FirstLevelDepth);
    // Four depths fill K21:K24.
    if (!depths.empty())
        GRAVOLUX_OSTREL_TRY(book.setRange(kDepths,
                                          QStringLiteral("K%1:K%2")
                                              .arg(kFirstDepthRow)
                                              .arg(kFirstDepthRow + qint64(depths.size()) - 1),
                                          depths));
    // Rows past the last depth are cleared up to row 21 + kMaxLayers − 1, so values from an
    // earlier run do not stay behind.
    if (qint64(depths.size()) < kMaxLayers)
        GRAVOLUX_OSTREL_TRY(
            book.clearRange(kDepths, QStringLiteral("K%1:K%2")
                                         .arg(kFirstDepthRow + qint64(depths.size()))
                                         .arg(kFirstDepthRow + kMaxLayers - 1)));
    // The layer laid at a depth of its own is the last of the list, so the
    // first the layer walk meets.
    GRAVOLUX_OSTREL_TRY(book.setRange(kDepths, kExtraDepthCell,
                                      {{ostrelNumber(extra ? double(wall.ExtraValue) : 0.0)}}));
    step();
    return {};
}

// Row n of C18:D20 belongs to product n + 1: column C goes to G[1 + n] and column D to G[4 + n]. A
// cell that is not a number leaves its value unchanged.
Result<void> COstrelInterface::ReadGeneralInputResults(Workbook& book, OOstrel& wall)
{
    const auto cells = book.getRange(kGeneral, QStringLiteral("C18:D20"));
    if (!cells.ok())
        return cells.error();
    for (int n = 0; n < wall.ReinforceNumber && n < 3; ++n) {
        const auto& row = cells.value()[size_t(n)];
        if (const auto c = cellNumber(row[0]))
            wall.ExchangeValues.G[size_t(1 + n)] = *c;
        if (const auto d = cellNumber(row[1]))
            wall.ExchangeValues.G[size_t(4 + n)] = *d;
    }
    step();
    return {};
}

Result<void> COstrelInterface::ReadRuptureCheck(Workbook& book, OOstrel& wall)
{
    auto& T = wall.ResultTables.T;
    // Seven rows, one per load case, by five columns. Column c fills T[c].
    const auto external = book.getRange(kRupture, QStringLiteral("CB235:CF241"));
    if (!external.ok())
        return external.error();
    // A result that is not a finite number, or a base without vertical load, is
    // refused: it never reaches the view as a pass.
    for (size_t r = 0; r < external.value().size(); ++r)
        for (size_t c = 0; c < external.value()[r].size(); ++c) {
            const QVariant& v = external.value()[r][c];
            const bool finite = v.typeId() == QMetaType::Double && std::isfinite(v.toDouble());
            // Every cell must be a finite number, and column CB must be positive. The load case is
            // reported counted from 0.
            if (!finite || (c == 0 && !(v.toDouble() > 0.0)))
                return Error{Error::OutOfRange,
                             QStringLiteral("The Ostrel workbook gave no valid external stability of wall %1 "
                                            "(load case %2): the check is not shown.")
                                 .arg(wall.Name)
                                 .arg(r)};
        }
    // copy_n takes seven values, one per row of the range.
    for (size_t column = 0; column < 5; ++column) {
        CellBlock one;
        for (const auto& row : external.value())
            one.push_back({row[column]});
        const std::vector<float> values = ReadRangeToFloats(one);
        std::copy_n(values.begin(), 7, T[column].begin());
    }
    // Columns CA, CD and CG of this range (offsets 0, 3 and 6) fill T[5] to T[7].
    const auto overdesign = book.getRange(kRupture, QStringLiteral("CA224:CG230"));
    if (!overdesign.ok())
        return overdesign.error();
    for (size_t table = 0; table < 3; ++table) {
        CellBlock one;
        for (const auto& row : overdesign.value())
            one.push_back({row[table * 3]});
        const std::vector<float> values = ReadRangeToFloats(one);
        std::copy_n(values.begin(), 7, T[5 + table].begin());
    }
    // The eccentricity check of each case the check stands by (0 and 1, and 3
    // to 6 with an earthquake), e in BH against its limit in BL.
    const auto eccentricity = book.getRange(kRupture, QStringLiteral("BH235:BL241"));
    // Of the cases kept, the one with the largest |e| / limit is reported. e = 0.3 against a limit
    // of 1.0 (0.3) wins over 0.5 against 2.0 (0.25).
    if (!eccentricity.ok())
        return eccentricity.error();
    // Reset first, so an earlier run's values never remain.
    Eccentricity = EccentricityLimit = 0.0;
    // Any ratio is at least 0, so the first case kept always replaces this start value.
    double nearest = -1.0;
    for (size_t c = 0; c < eccentricity.value().size() && c < 7; ++c) {
        if (c == 2 || (c > 2 && wall.HorizontalAcceleration == 0.0f))
            continue;
        const auto& row = eccentricity.value()[c];
        const auto e = cellNumber(row[0]);
        const auto limit = cellNumber(row[4]);
        if (!e || !limit || !(*limit > 0.0f))
            return Error{Error::OutOfRange,
                         QStringLiteral("The Ostrel workbook gave no valid eccentricity of wall %1 "
                                        "(load case %2): the check is not shown.")
                             .arg(wall.Name)
                             .arg(c)};
        const double ratio = std::fabs(double(*e)) / double(*limit);
        if (ratio > nearest) {
            nearest = ratio;
            Eccentricity = std::fabs(double(*e));
            EccentricityLimit = double(*limit);
        }
    }
    const auto flags = book.getRange(kRupture, QStringLiteral("CF215:CF217"));
    if (!flags.ok())
        return flags.error();
    // R1 takes CF215 as read. R2 is 1 only when CF217 is positive.
    wall.ResultTables.R1 = cellNumber(flags.value()[0][0]).value_or(0.0f);
    wall.ResultTables.R2 = cellNumber(flags.value()[2][0]).value_or(0.0f) > 0.0f ? 1 : 0;
    step();
    return {};
}

// E49 fills StrengthDivisor when it is a number. Each layer then takes four rows from row 52, with
// the wall's last layer first: ten layers read A52:CJ91.
Result<void> COstrelInterface::ReadLayerResults(Workbook& book, OOstrel& wall)
{
    const auto width = book.getRange(kRupture, QStringLiteral("E49"));
    if (!width.ok())
        return width.error();
    if (const auto v = cellNumber(width.value()[0][0]))
        wall.StrengthDivisor = *v;
    const int layers = int(wall.Layers.size());
    const int last = 52 + 4 * layers - 1;
    const auto cells = book.getRange(kRupture, QStringLiteral("A52:CJ%1").arg(last));
    if (!cells.ok())
        return cells.error();
    const CellBlock& rows = cells.value();
    // Turns column letters into a 0-based index: "A" gives 0, and "BZ" gives 2 × 26 + 26 − 1 = 77.
    const auto column = [](const char* name) {
        int c = 0;
        for (const char* p = name; *p; ++p)
            c = c * 26 + (*p - 'A' + 1);
        return size_t(c - 1);
    };
    // First read and check, then store: a product the wall does not have
    // stops the exchange before any layer changes.
    std::vector<OOstrelLayer> read;
    // Row 4k holds the single values of the layer that is k-th from the end of the wall's list.
    for (int k = 0; k < layers; ++k) {
        // Starting from a copy means a cell that is not a number keeps the layer's earlier value.
        OOstrelLayer layer = *wall.Layers[size_t(layers - 1 - k)];
        const auto& row = rows[size_t(4 * k)];
        const auto single = [&](const char* c, float& field) {
            if (const auto v = cellNumber(row[column(c)]))
                field = *v;
        };
        single("BZ", layer.L1);
        single("E", layer.Length);
        single("F", layer.L2);
        single("G", layer.L3);
        // Product number and strength ratio are rounded counts. An empty or oversized cell leaves
        // them unchanged.
        if (const auto v = cellCount(row[column("H")]))
            layer.ProductNumber = *v;
        if (const auto v = cellCount(row[column("I")]))
            layer.StrengthRatio = *v;
        // The label is taken only from a text cell; anything else keeps the old label.
        if (row[column("BT")].typeId() == QMetaType::QString)
            layer.Label = row[column("BT")].toString();
        single("CB", layer.N[0]);
        single("CC", layer.N[1]);
        single("CD", layer.N[2]);
        const char* const fours[6] = {"BJ", "BK", "BP", "BQ", "CI", "CJ"};
        // Each of the six columns gives four values, one from each of the layer's four rows, into
        // M[m].
        for (size_t m = 0; m < 6; ++m) {
            CellBlock one;
            for (int p = 0; p < 4; ++p)
                one.push_back({rows[size_t(4 * k + p)][column(fours[m])]});
            const std::vector<float> values = ReadRangeToFloats(one);
            std::copy_n(values.begin(), 4, layer.M[m].begin());
        }
        // Checked before any layer is stored. Product numbers must be 1 to ReinforceNumber.
        if (layer.ProductNumber < 1 || layer.ProductNumber > wall.ReinforceNumber)
            return Error{Error::BadFormat,
                         QStringLiteral("The Ostrel workbook gave layer %1 of wall %2 the product "
                                        "%3, but the wall has products 1 to %4.")
                             .arg(k + 1)
                             .arg(wall.Name)
                             .arg(layer.ProductNumber)
                             .arg(wall.ReinforceNumber)};
        read.push_back(std::move(layer));
        step();
    }
    // Stored in reverse, so read[k] returns to the layer it came from.
    for (int k = 0; k < layers; ++k)
        *wall.Layers[size_t(layers - 1 - k)] = read[size_t(k)];
    return {};
}

Result<void> COstrelInterface::ReadReferenceStandardFactors(Workbook& book, OOstrel& wall)
{
    // C23:H46 is 24 rows by six columns. at() takes the sheet's row number and a column offset
    // from C.
    const auto cells = book.getRange(kReference, QStringLiteral("C23:H46"));
    if (!cells.ok())
        return cells.error();
    const CellBlock& rows = cells.value();
    const auto at = [&](int row, int column) -> const QVariant& {
        return rows[size_t(row - 23)][size_t(column)];
    };
    auto& x = wall.ExchangeValues;
    const int safetyRows[6] = {23, 24, 25, 26, 28, 29};
    // Rows 23 to 29 except 27 fill U. Each takes columns C, D, F and G, skipping E and H.
    for (size_t i = 0; i < 6; ++i) {
        const std::vector<float> values = ReadRangeToFloats(
            {{at(safetyRows[i], 0), at(safetyRows[i], 1), at(safetyRows[i], 2),
              at(safetyRows[i], 3), at(safetyRows[i], 4), at(safetyRows[i], 5)}});
        x.U[i] = {values[0], values[1], values[3], values[4]};
    }
    // The facing factors come from C31 and D31.
    const std::vector<float> facing = ReadRangeToFloats({{at(31, 0), at(31, 1)}});
    x.V = {facing[0], facing[1]};
    const int loadRows[6] = {35, 36, 37, 38, 39, 40};
    // Rows 35 to 40 fill W, five columns from C each. Row 39 holds words: "min" in any case gives
    // −1 and anything else gives 1.
    for (size_t i = 0; i < 6; ++i) {
        const int r = loadRows[i];
        for (size_t j = 0; j < 5; ++j) {
            if (r == 39) {
                const QVariant& v = at(r, int(j));
                x.W[i][j] = v.typeId() == QMetaType::QString &&
                                    v.toString().compare(QLatin1String("min"), Qt::CaseInsensitive) == 0
                                ? -1.0f
                                : 1.0f;
            } else {
                x.W[i][j] = cellNumber(at(r, int(j))).value_or(0.0f);
            }
        }
    }
    // C42 to C46 fill X.
    for (size_t i = 0; i < 5; ++i)
        x.X[i] = cellNumber(at(42 + int(i), 0)).value_or(0.0f);
    step();
    return {};
}

// Layer k from the end goes to E(150 + 4k): E150, E154 and so on, the same top-first order the
// layers are read in. A zero L4 clears its cell instead of writing 0.
Result<void> COstrelInterface::WriteReinforcementModification(Workbook& book, const OOstrel& wall)
{
    const int layers = int(wall.Layers.size());
    for (int k = 0; k < layers; ++k) {
        const OOstrelLayer& layer = *wall.Layers[size_t(layers - 1 - k)];
        const QString cell = QStringLiteral("E%1").arg(150 + 4 * k);
        const Result<void> done = layer.L4 != 0
                                      ? book.setRange(kModification, cell, {{count(layer.L4)}})
                                      : book.clearRange(kModification, cell);
        if (!done.ok())
            return done;
    }
    return {};
}

// The copy is named from the project and workbook. SavedPath changes only when the copy was
// written.
void COstrelInterface::save(Workbook& book, const QString& projectPath, const QString& title)
{
    const QString name = SavedWorkbookName(projectPath, title, m_strWorkbook);
    if (SaveWorkbookCopy(book, name, kOstrelCaption, m_services.prompter))
        SavedPath = name;
}

// Returns false when no wall is found or the exchange fails. Earlier results are cleared before
// the run either way, and the search gets new ones only on success.
bool ExecuteOstrelCheck(CTolvenhartDoc& doc, OSearch& s, const OstrelExchangeServices& services)
{
    // The search's own wall is used first; otherwise the wall is found by name and kept in the
    // search.
    OOstrel* wall = s.OstrelWall.get();
    if (!wall)
        wall = doc.FindOstrelWall(s.OstrelWallName);
    if (!wall)
        return false;
    s.OstrelWall = wall;
    // Results shown before are dropped, and the document's count of views with results goes down
    // with them.
    if (s.HasResults) {
        s.ResetResults();
        if (doc.m_nViewsWithResults > 0)
            --doc.m_nViewsWithResults;
    }
    (void)wall->GenerateLayers();
    // Runs the whole exchange, with the strip-modification loop.
    const COstrelInterface exchange(*wall, doc.GetPathName(), doc.GetTitle(), true, services);
    if (exchange.m_bRunning != 0)
        return false;
    // Each factor from its own table of the workbook: sliding (T6), bearing
    // (T7) and overturning (T8), over the load cases the check stands by.
    wall->CheckDone = 1;
    // Each governing factor comes from its own result table of the wall.
    s.SlidingFs = wall->GoverningFactor(OOstrel::kSlidingTable);
    s.OverturningFs = wall->GoverningFactor(OOstrel::kOverturningTable);
    // The eccentricity the check stands by, with its limit: the caption says
    // when it is beyond.
    s.Eccentricity = float(exchange.Eccentricity);
    // The limit is stored in LeverArm beside the eccentricity.
    s.LeverArm = float(exchange.EccentricityLimit);
    s.BearingFs = wall->GoverningFactor(OOstrel::kBearingTable);
    s.HasResults = 1;
    // Balances the decrement above, so the count follows HasResults.
    ++doc.m_nViewsWithResults;
    doc.SetModifiedFlag();
    return true;
}

#undef GRAVOLUX_OSTREL_TRY

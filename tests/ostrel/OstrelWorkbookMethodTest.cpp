// The reinforced-wall workbook's method, computed in LibreOffice: the layer rows
// are written as the workbook's procedure lays them out, then the formulas are
// checked against the worked examples of FHWA-NHI-10-025 (Vol. II, Appendix E,
// their printed numbers, in the examples' feet and kips) and walls computed by
// hand.
#include "tests/support/WorkbookFixture.h"
#include "tests/support/UsUnits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {


const QString kRupture = QStringLiteral("3_Rupture check");
const double kSlope2H1V = std::atan(0.5) * 180.0 / M_PI;

struct Wall
{
    double height = 6.0, length = 4.2;            // m
    double phiR = 36.0, phiB = 30.0, phiF = 30.0; // degrees
    double gammaR = 19.0, gammaB = 19.0;          // kN/m3
    double fillHeight = 0.0, fillSlope = 0.0;     // m, degrees
    double liveLoad = 0.0;                        // kPa
    double liveSetback = 0.0, liveWidth = 100.0;  // m from the face
    double acceleration = 0.0, alpha = 0.0;       // g; 0: the workbook's alpha
    bool metallic = true;
    std::vector<double> depths, tributary; // m; empty: 8 layers evenly spaced
    QString standard = QStringLiteral("AASHTO_LRFD");
};

// One value of an example: where the workbook holds it, the printed value and
// the factor from the example's unit to the workbook's.
struct Printed
{
    const char* name;
    const char* cell; // a cell of "3_Rupture check", or a label of "Calculation"
    double value, unit;
};

class OstrelWorkbookMethod : public WorkbookFixture<OstrelWorkbookMethod>
{
public:
    static constexpr const char* kWorkbook = OSTREL_WORKBOOK;

protected:
    double value(const QString& sheet, const QString& cell)
    {
        const auto read = book->getRange(sheet, cell);
        EXPECT_TRUE(read.ok()) << cell.toStdString();
        return read.ok() ? read.value()[0][0].toDouble() : NAN;
    }
    double rupture(const QString& cell) { return value(kRupture, cell); }
    // A labelled value of the "Calculation" sheet.
    double calculation(const char* label)
    {
        const auto read = book->getRange(QStringLiteral("Calculation"), QStringLiteral("A1:B150"));
        EXPECT_TRUE(read.ok());
        if (read.ok())
            for (const auto& row : read.value())
                if (row[0].toString().startsWith(QString::fromLatin1(label)))
                    return row[1].toDouble();
        ADD_FAILURE() << "no value " << label;
        return NAN;
    }
    double read(const Printed& p)
    {
        const QString where = QString::fromLatin1(p.cell);
        return where.contains(u' ') ? calculation(p.cell) : rupture(where);
    }
    // Each printed value within 1 %.
    void expectPrinted(std::initializer_list<Printed> values)
    {
        for (const Printed& p : values) {
            const double expected = p.value * p.unit;
            EXPECT_NEAR(read(p), expected, 0.01 * std::abs(expected))
                << p.name << " (" << p.cell << ")";
        }
    }

    // Fills the workbook as the exchange and the procedure do, with the factors
    // of a standard's sheet and one strip product strong enough for any layer.
    void fill(const Wall& w)
    {
        ASSERT_TRUE(book->copyRange(w.standard, QStringLiteral("A1:H53"),
                                    QStringLiteral("LINK_Reference Standard"), QStringLiteral("A1"))
                        .ok());
        const QString gen = QStringLiteral("General input data");
        set(gen, QStringLiteral("B10"),
            {{w.metallic ? QStringLiteral("Metallic soil reinforcements")
                         : QStringLiteral("Polymeric reinforcements")}});
        set(gen, QStringLiteral("B11"), {{1.0}});
        set(gen, QStringLiteral("C18:F18"), {{1000.0, 1000.0, 0.05, 1.5}});
        const QString geo = QStringLiteral("Geometrical data");
        set(geo, QStringLiteral("D25"), {{w.height}});
        set(geo, QStringLiteral("D28:D31"), {{0.6}, {1.0}, {8.0}, {w.length}});
        set(geo, QStringLiteral("D36:D38"), {{w.fillHeight}, {0.0}, {w.fillSlope}});
        set(geo, QStringLiteral("D42:D45"),
            {{QStringLiteral("live loads")}, {w.liveLoad}, {w.liveWidth}, {w.liveSetback}});
        set(QStringLiteral("Geotechnical data"), QStringLiteral("D24:D32"),
            {{w.phiR},
             {w.gammaR},
             {w.gammaR},
             {0.0},
             {w.phiB},
             {w.gammaB},
             {0.0},
             {w.phiF},
             {0.0}});
        set(QStringLiteral("Seismic Action"), QStringLiteral("D4:D6"),
            {{w.acceleration}, {1.0}, {1.0}});
        if (w.alpha > 0.0)
            set(QStringLiteral("Seismic Action"), QStringLiteral("D7"), {{w.alpha}});
        std::vector<double> depths = w.depths, tributary = w.tributary;
        if (depths.empty())
            for (int k = 0; k < 8; ++k) {
                depths.push_back(w.height / 8 * (k + 0.5));
                tributary.push_back(w.height / 8);
            }
        for (size_t k = 0; k < depths.size(); ++k) {
            const int row = 52 + 4 * int(k);
            set(kRupture, QStringLiteral("A%1").arg(row), {{double(k + 1)}});
            set(kRupture, QStringLiteral("BZ%1").arg(row), {{depths[k]}});
            set(kRupture, QStringLiteral("E%1").arg(row), {{w.length}});
            set(kRupture, QStringLiteral("J%1").arg(row), {{tributary[k]}});
        }
        set(QStringLiteral("Calculation"), QStringLiteral("B1:B2"),
            {{double(depths.size())}, {w.length}});
        ASSERT_TRUE(book->recalculate().ok());
    }
};

std::vector<double> feet(std::initializer_list<double> values)
{
    std::vector<double> m;
    for (double v : values)
        m.push_back(v * kFoot);
    return m;
}

// The walls of the examples: reinforced fill of 34 degrees, retained fill and
// foundation of 30 degrees, every soil 125 pcf.
Wall exampleWall(double heightFt, double lengthFt)
{
    Wall w;
    w.height = heightFt * kFoot;
    w.length = lengthFt * kFoot;
    w.phiR = 34.0;
    w.gammaR = w.gammaB = 125.0 * kPcf;
    return w;
}

// Example E1: modular block wall with geogrid, H = 20 ft, L = 18 ft, under a
// 2H:1V slope 9 ft high whose crest stands over the end of the reinforcement;
// traffic of 250 psf on the level ground behind the crest. Its eleven layers
// and their tributary heights as Table E1-7.4 prints them.
Wall exampleE1()
{
    Wall w = exampleWall(20, 18);
    w.fillHeight = 9 * kFoot;
    w.fillSlope = kSlope2H1V;
    w.liveLoad = 250.0 * kPsf;
    w.liveSetback = w.length;
    w.metallic = false;
    w.depths = feet({0.67, 2.67, 4.67, 6.67, 8.67, 10.67, 12.67, 14.67, 16.67, 18.67, 19.33});
    w.tributary = feet({1.67, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 1.33, 1.0});
    return w;
}

// Example E3: precast panels with steel strips, H = 30 ft, L = 24 ft, under a
// 2H:1V slope that goes on; twelve levels 2.5 ft apart.
Wall exampleE3()
{
    Wall w = exampleWall(30, 24);
    w.fillHeight = 60.0;
    w.fillSlope = kSlope2H1V;
    for (int k = 0; k < 12; ++k) {
        w.depths.push_back((1.25 + 2.5 * k) * kFoot);
        w.tributary.push_back(2.5 * kFoot);
    }
    return w;
}

// Example E4: precast panels, H = 25.64 ft, L = 18 ft, level fill, a live load
// of 250 psf (2 ft of soil) over the whole top; ten levels from 1.87 ft down.
Wall exampleE4()
{
    Wall w = exampleWall(25.64, 18);
    w.liveLoad = 250.0 * kPsf;
    for (int k = 0; k < 10; ++k) {
        w.depths.push_back((1.87 + 2.5 * k) * kFoot);
        w.tributary.push_back((k == 0 ? 3.12 : k == 9 ? 2.52 : 2.5) * kFoot);
    }
    return w;
}

// Example E7: the wall of E4 under an earthquake, kmax = Fpga PGA = 0.206 g
// (Site Class B), the wall height factor alpha that E7 prints (kav = 0.211 g).
Wall exampleE7()
{
    Wall w = exampleE4();
    w.acceleration = 0.206;
    w.alpha = 1.0245;
    return w;
}

// Rows 235 + j hold the external stability of load case j: 0 static with the
// weights at their minimum factor (the "critical" columns of the examples), 1
// static with every factor at its maximum (Strength I max), 2 service, 3 and 4
// Extreme Event I with the weights at their minimum factor, 5 and 6 at their
// maximum. Rows 224 + j hold the ratios.

TEST_F(OstrelWorkbookMethod, ExampleE1BrokenBackslopeExternal)
{
    fill(exampleE1());
    // Steps 4 to 6 (pp. E1-3 to E1-11). E1 counts the vertical part of the
    // traffic thrust, 1.75 FV2, in the resisting forces, as the workbook does.
    expectPrinted({
        {"Kab with I = atan(9/40) = 12.7 deg", "Retained fill Ka", 0.360, 1.0},
        {"F1 = 0.5 Kab gamma h^2, h = 29 ft", "Earth thrust F_T", 18.92, kKipFt},
        {"V2, the slope over the reinforcement", "Weight of the fill over it V2", 10.12, kKipFt},
        {"sliding CDR, critical (EV 1.00, EH 1.50)", "CA224", 1.12, 1.0},
        {"eccentricity, critical: 237.00 / 62.36", "BH235", 3.80, kFoot},
        {"eccentricity of the bearing check, Strength I max", "BK236", 2.77, kFoot},
        {"bearing pressure 81.65 / (18 - 2 x 2.77)", "CE236", 6.55, kKsf},
    });
}

TEST_F(OstrelWorkbookMethod, ExampleE1LayersTakeTheSlopeAsAnEquivalentHeight)
{
    fill(exampleE1());
    // Le of Table E1-7.5 and Tmax of Table E1-7.2/7.4 (lb/ft, Strength I max).
    struct Layer
    {
        const char* name;
        double le, tmax;
    };
    // Layer 1: E1 takes sigma_H at the middle of the tributary height (Z =
    // 0.835 ft) and prints 346; the method takes it at the layer: by hand
    // Ka 1.35 gamma (Z + Seq) Sv = 0.28271 x 1.35 x 125 x (0.67 + 3.50) x 1.67 = 332.
    // Layer 10: E1 prints 1366, which is sigma_H times 1.29 ft, against the
    // 1.33 ft of its own table: 0.28271 x 1.35 x 125 x (18.67 + 3.50) x 1.33 = 1407.
    // (Seq = 0.5 (0.7 H) tan(beta) = 3.50 ft for 2H:1V; E1 rounds to 3.51.)
    const Layer layers[] = {
        {"layer 1 (at the layer, not mid-tributary)", 7.72, 332.0},
        {"layer 2", 8.78, 590},
        {"layer 3", 9.84, 781},
        {"layer 4", 10.91, 972},
        {"layer 5", 11.97, 1163},
        {"layer 6", 13.04, 1354},
        {"layer 7", 14.10, 1545},
        {"layer 8", 15.16, 1736},
        {"layer 9", 16.23, 1927},
        {"layer 10 (Sv 1.33 ft as its table, not the 1.29 its Tmax implies)", 17.29, 1407.0},
        {"layer 11", 17.64, 1091}};
    for (size_t k = 0; k < std::size(layers); ++k) {
        const int row = 52 + 4 * int(k);
        EXPECT_NEAR(rupture(QStringLiteral("F%1").arg(row)), layers[k].le * kFoot,
                    0.01 * layers[k].le * kFoot)
            << layers[k].name << ": Le";
        EXPECT_NEAR(rupture(QStringLiteral("BK%1").arg(row + 1)), layers[k].tmax * kPlf,
                    0.01 * layers[k].tmax * kPlf)
            << layers[k].name << ": Tmax";
    }
}

TEST_F(OstrelWorkbookMethod, ExampleE3SlopeExternal)
{
    fill(exampleE3());
    // Tables E3-4.3 to E3-6.3 (pp. E3-6 to E3-11); Kaf = 0.537.
    expectPrinted({
        {"V2 = 0.5 L^2 tan(beta) gamma", "Weight of the fill over it V2", 18.00, kKipFt},
        {"FT horizontal", "F_T horizontal", 52.95, kKipFt},
        {"FT vertical", "F_T vertical", 26.48, kKipFt},
        {"sliding CDR, critical", "CA224", 1.07, 1.0},
        {"sliding CDR, Strength I max", "CA225", 1.35, 1.0},
        {"eccentricity, critical", "BH235", 3.81, kFoot},
        {"eccentricity, Strength I max", "BH236", 2.90, kFoot},
        {"B', Strength I max", "BG236", 18.20, kFoot},
        {"bearing pressure, critical", "CE235", 9.02, kKsf},
        {"bearing pressure, Strength I max", "CE236", 10.19, kKsf},
        {"bearing pressure, Service I", "CE237", 7.16, kKsf},
    });
}

TEST_F(OstrelWorkbookMethod, ExampleE3EveryLevelUnderTheSlope)
{
    fill(exampleE3());
    EXPECT_NEAR(calculation("Height H1") / kFoot, 35.29, 0.01)
        << "H1 = H + tan(beta) 0.3 H / (1 - 0.3 tan(beta))";
    // Table E3-7.3 (p. E3-19): Le (ft) and Tmax (kips per 5 ft panel,
    // Strength I max; Sv = 2.5 ft, so sigma_H = Tmax / 12.5 ft2: level 4 prints
    // 0.99 ksf). Kr/Ka reaches 1.2 at 6 m in the workbook, at 20 ft in E3:
    // level 8 (18.75 ft) comes out 0.5 % under the print.
    const double le[] = {13.41, 13.41, 13.41, 13.41, 13.41, 14.25,
                         15.75, 17.25, 18.75, 20.25, 21.75, 23.25};
    const double tmax[] = {6.46,  8.63,  10.58, 12.35, 13.96, 15.40,
                           16.59, 17.60, 18.98, 20.77, 22.56, 24.36};
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(QStringLiteral("level %1").arg(k + 1).toStdString());
        const int row = 52 + 4 * k;
        EXPECT_NEAR(rupture(QStringLiteral("F%1").arg(row)), le[k] * kFoot, 0.01 * le[k] * kFoot)
            << "Le";
        const double perFoot = tmax[k] / 5.0 * kKipFt;
        EXPECT_NEAR(rupture(QStringLiteral("BK%1").arg(row + 1)), perFoot, 0.01 * perFoot)
            << "Tmax";
        const double sigmaH = tmax[k] / 12.5 * kKsf;
        EXPECT_NEAR(rupture(QStringLiteral("BJ%1").arg(row + 1)), sigmaH, 0.01 * sigmaH)
            << "sigma_H";
    }
}

// The live load on the reinforced zone stays out of the eccentricity and in the
// bearing check (Tables E4-6.2 and E4-6.3).
TEST_F(OstrelWorkbookMethod, ExampleE4LiveLoadOnlyInTheBearingCheck)
{
    fill(exampleE4());
    expectPrinted({
        {"sliding CDR, critical", "CA224", 1.37, 1.0},
        {"sliding CDR, Strength I max", "CA225", 1.85, 1.0},
        {"eccentricity, critical, without the live load", "BH235", 3.87, kFoot},
        {"eccentricity, Strength I max, without the live load", "BH236", 2.87, kFoot},
        {"bearing pressure, Strength I max", "CE236", 6.70, kKsf},
        {"bearing pressure, Service I", "CE237", 4.66, kKsf},
    });
}

// Extreme Event I as E7 computes it (pp. E7-5 to E7-10): Mononobe-Okabe with
// delta = 30 deg, PAE inclined at delta at H/2, PIR = 0.5 kav W, the live
// load's thrust gamma_EQ q H KAE, gamma_p on the weights, resistance factor 1.
TEST_F(OstrelWorkbookMethod, ExampleE7SeismicExternal)
{
    fill(exampleE7());
    expectPrinted({
        {"KAE, kh = kmax = 0.206, delta = 30", "KAE (Mononobe", 0.4785, 1.0},
        {"PAE = 0.5 KAE gamma H^2", "Total seismic thrust PAE", 19.65, kKipFt},
        {"PIR = 0.5 kav W", "Inertia PIR", 6.09, kKipFt},
        {"THF = PAE cos(delta) + PIR + 0.5 q H KAE", "CC238", 24.64, kKipFt},
        {"V = W + PAE sin(delta)", "CB238", 67.52, kKipFt},
        {"sliding CDR", "CA227", 1.58, 1.0},
        {"eccentricity, critical values (Table E7-4)", "BH238", 3.76, kFoot},
        {"eccentricity, gamma_p max", "BH240", 2.9, kFoot},
        {"bearing load 1.35 x 57.69 + 0.5 x 4.50 + 9.84", "BF240", 89.97, kKipFt},
        {"eccentricity of the bearing check", "BK240", 2.83, kFoot},
        {"B'", "BG240", 12.34, kFoot},
        {"bearing pressure", "CE240", 7.29, kKsf},
    });
}

// Inside, E7 shares Pi = kav Wa = 0.211 x 18.49 = 3.90 k/ft equally among its
// ten levels: Tmd = 1.95 kips per 5 ft panel at every level, the first (Sv
// 3.12 ft) and the last (2.52 ft) alike (Table E7-6).
TEST_F(OstrelWorkbookMethod, ExampleE7InternalInertiaSharedEqually)
{
    fill(exampleE7());
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(QStringLiteral("level %1").arg(k + 1).toStdString());
        const int row = 52 + 4 * k;
        const double tmd =
            rupture(QStringLiteral("BK%1").arg(row + 2)) -
            rupture(QStringLiteral("BJ%1").arg(row + 2)) * rupture(QStringLiteral("J%1").arg(row));
        EXPECT_NEAR(tmd, 1.95 / 5.0 * kKipFt, 0.01 * 1.95 / 5.0 * kKipFt);
    }
}

// The AASHTO design workbook computes the same seismic external check of a
// reinforced wall, by its own formulas: on walls like E7's (level fill, live
// load on the reinforced zone, an unreduced kh, alpha 1) the two workbooks
// give the same sliding ratio, eccentricity and bearing.
TEST_F(OstrelWorkbookMethod, SeismicExternalCheckAgreesWithTheAashtoWorkbook)
{
    struct Case
    {
        const char* name;
        double height, length, liveLoad, acceleration; // m, m, kPa, g
    };
    const Case cases[] = {{"E7 wall, kh 0.206", 25.64 * kFoot, 18 * kFoot, 250 * kPsf, 0.206},
                          {"7 m wall, 5 m long, 12 kPa, kh 0.3", 7.0, 5.0, 12.0, 0.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wall w = exampleE4();
        w.height = c.height;
        w.length = c.length;
        w.liveLoad = c.liveLoad;
        w.acceleration = c.acceleration;
        w.depths.clear();
        w.tributary.clear();
        fill(w);
        // Extreme Event I: case 3 holds the weights at 1.00 (sliding,
        // eccentricity), case 5 at 1.35; bearing is checked in both and the
        // case of the smaller ratio governs, as in the AASHTO workbook.
        const int bearing = rupture(QStringLiteral("CD227")) < rupture(QStringLiteral("CD229")) ? 238 : 240;
        const double ostrel[] = {rupture(QStringLiteral("CA227")), rupture(QStringLiteral("BH238")),
                                 rupture(QStringLiteral("BF%1").arg(bearing)),
                                 rupture(QStringLiteral("BK%1").arg(bearing)),
                                 rupture(QStringLiteral("BI%1").arg(bearing))};
        // The largest eccentricity under an earthquake: AASHTO 11.6.5.1 between
        // L/3 at gamma_EQ = 0 and 0.4 L at gamma_EQ = 1, by hand at the live
        // load's gamma_EQ = 0.5: L (1/3 + 0.5 (0.4 - 1/3)) = 0.36667 L, in each
        // seismic case.
        const double limit = w.length * (1.0 / 3.0 + 0.5 * (0.4 - 1.0 / 3.0));
        for (int j = 3; j <= 6; ++j)
            EXPECT_NEAR(rupture(QStringLiteral("BL%1").arg(235 + j)), limit, 1e-6 * limit)
                << "largest eccentricity of case " << j;

        auto opened = office->openWorkbook(QString::fromUtf8(AASHTO_WORKBOOK));
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        book = std::move(opened).value();
        const double g = w.gammaR;
        set(QStringLiteral("Soil"), QStringLiteral("C2:E5"),
            {{0.0, w.phiR, g}, {0.0, w.phiB, g}, {0.0, w.phiF, g}, {0.0, w.phiF, g}});
        set(QStringLiteral("Gabion"), QStringLiteral("B2:G2"), {{0.6, 0.3, g, w.length, QVariant(), w.length}});
        set(QStringLiteral("Load"), QStringLiteral("A2:B2"), {{w.liveLoad, 0.0}});
        set(QStringLiteral("Geometry"), QStringLiteral("A2:R2"),
            {{w.height, 0.0, 90.0, 0.0, 0.0, 0.0, w.acceleration, 0.0, 1.0, 1.0, 0.9, 0.9,
              QStringLiteral("MIN"), QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("N"), 1.0,
              1.0}});
        ASSERT_TRUE(book->recalculate().ok());
        const auto ext = book->getRange(QStringLiteral("ExternalStability"), QStringLiteral("B2:B9"));
        ASSERT_TRUE(ext.ok());
        const auto b = [&](int row) { return ext.value()[size_t(row - 2)][0].toDouble(); };
        const auto labelled = book->getRange(QStringLiteral("ExternalStability"), QStringLiteral("B2:C20"));
        ASSERT_TRUE(labelled.ok());
        double aashtoLimit = NAN;
        for (const auto& row : labelled.value())
            if (row[1].toString().startsWith(QStringLiteral("Largest eccentricity allowed")))
                aashtoLimit = row[0].toDouble();
        EXPECT_NEAR(aashtoLimit, limit, 1e-6 * limit) << "the AASHTO workbook's largest seismic eccentricity";
        const double bearingE = b(2) / b(3);
        const double aashto[] = {b(7) / b(6), b(8), b(5), bearingE, b(4) / (w.length - 2 * bearingE)};
        const char* names[] = {"sliding ratio", "eccentricity", "bearing load", "eccentricity of the bearing check",
                               "bearing resistance on B'"};
        for (size_t i = 0; i < std::size(names); ++i)
            EXPECT_NEAR(aashto[i], ostrel[i], 0.002 * std::abs(ostrel[i])) << names[i];
        opened = office->openWorkbook(QString::fromUtf8(kWorkbook));
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        book = std::move(opened).value();
    }
}

// The largest eccentricity of the seismic cases, AASHTO 11.6.5.1: from L/3 at
// gamma_EQ = 0 to 0.4 L at gamma_EQ = 1, linear, gamma_EQ the live load's factor
// of the case in the standard's sheet: by hand 0.5 (AASHTO Extreme Event I) gives
// L (1/3 + 0.5/15) = 0.36667 L, 1.0 x psi 0.2 (EN 1997-1 DA2, NTC 2018) gives
// L (1/3 + 0.2/15) = 0.34667 L; the static cases keep L/4.
TEST_F(OstrelWorkbookMethod, SeismicEccentricityLimitFollowsTheLiveLoadFactor)
{
    const struct
    {
        const char* standard;
        double seismic; // share of L
    } cases[] = {{"AASHTO_LRFD", 0.36667}, {"EN1997_DA2", 0.34667}, {"NTC2018", 0.34667}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.standard);
        Wall w;
        w.standard = QString::fromLatin1(c.standard);
        w.acceleration = 0.1;
        fill(w);
        for (int j = 0; j <= 6; ++j) {
            const double expected = w.length * (j >= 3 ? c.seismic : 0.25);
            EXPECT_NEAR(rupture(QStringLiteral("BL%1").arg(235 + j)), expected, 1e-4 * expected) << "case " << j;
        }
    }
}

// Strips a metre wide would hold the top layer of the level wall one to a
// facing unit; it still takes two.
TEST_F(OstrelWorkbookMethod, AtLeastTwoStripsAFacingUnit)
{
    fill(Wall{});
    set(QStringLiteral("General input data"), QStringLiteral("E18"), {{1.0}});
    ASSERT_TRUE(book->recalculate().ok());
    EXPECT_EQ(rupture(QStringLiteral("K52")), 2.0);
}

// Without a real Mononobe-Okabe root (phi_b - theta - i < 0: a 30 degree fill
// under a 2H:1V slope, kh = 0.35, theta = 19.3 degrees) the thrust is no number,
// never a clipped one; the exchange refuses it.
TEST_F(OstrelWorkbookMethod, NoMononobeOkabeRootGivesNoNumber)
{
    Wall w = exampleE3();
    w.acceleration = 0.35;
    fill(w);
    const auto kae = book->getRange(QStringLiteral("Calculation"), QStringLiteral("A1:B150"));
    ASSERT_TRUE(kae.ok());
    bool found = false;
    for (const auto& row : kae.value())
        if (row[0].toString().startsWith(QStringLiteral("KAE"))) {
            found = true;
            EXPECT_FALSE(row[1].typeId() == QMetaType::Double && std::isfinite(row[1].toDouble()))
                << "KAE " << row[1].toString().toStdString();
        }
    EXPECT_TRUE(found);
    const auto h = book->getRange(kRupture, QStringLiteral("CC238"));
    ASSERT_TRUE(h.ok());
    EXPECT_NE(h.value()[0][0].typeId(), QMetaType::Double) << "the seismic horizontal force";
}

// No earthquake: the seismic cases (3 to 6) keep the static thrust at h/3 with
// their own factors, which never ask more than the static cases', so none of
// their ratios comes out under the static ones, in any standard.
TEST_F(OstrelWorkbookMethod, SeismicCasesWithoutEarthquakeNeverUnderTheStatic)
{
    struct Case
    {
        const char* name;
        Wall wall;
    };
    std::vector<Case> cases;
    for (const char* standard : {"EN1997_DA2", "NTC2018", "AASHTO_LRFD"}) {
        Wall level;
        level.standard = QString::fromLatin1(standard);
        level.liveLoad = 20.0;
        cases.push_back({standard, level});
        Wall slope = exampleE3();
        slope.standard = level.standard;
        cases.push_back({standard, slope});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(c.wall);
        for (const char* column : {"CA", "CD", "CG"}) {
            const auto cell = [&](int j) {
                return rupture(QStringLiteral("%1%2").arg(QLatin1String(column)).arg(224 + j));
            };
            const double statics = std::min(cell(0), cell(1));
            for (int j = 3; j <= 6; ++j)
                EXPECT_GE(cell(j), statics * (1 - 1e-9)) << column << " of case " << j;
        }
        // Inside, the pull-out of a strip over its tension in the layer's rows
        // of cases 3 and 4 against those of cases 0 and 1.
        for (int k = 0; k < 8; ++k) {
            const int row = 52 + 4 * k;
            const auto ratio = [&](int p) {
                return rupture(QStringLiteral("CJ%1").arg(row + p)) /
                       rupture(QStringLiteral("BP%1").arg(row + p));
            };
            const double statics = std::min(ratio(0), ratio(1));
            EXPECT_GE(std::min(ratio(2), ratio(3)), statics * (1 - 1e-9))
                << "pull-out of layer " << k + 1;
        }
    }
}

// The procedure lays out at most 40 layers: depths typed beyond them into
// "Determination of K" (a 41st) are not checked, and the sheets say so: the
// "Calculation" sheet and 3_Rupture check!CF218 name them and "every check
// met" (CF217) is not set. With 40 every layer typed is checked.
TEST_F(OstrelWorkbookMethod, DepthsBeyondTheFortyTheProcedureHoldsAreSaidNotChecked)
{
    struct Case
    {
        int typed;
        const char* said;
    };
    const Case cases[] = {{41, "NOT ALL CHECKED: 1 layer(s) typed beyond the 40"},
                          {40, "every layer typed is checked"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Wall wall;
        wall.height = 12.0;
        fill(wall);
        CellBlock depths;
        for (int k = 0; k < c.typed; ++k)
            depths.push_back({0.15 + 0.29 * k});
        ASSERT_TRUE(book->clearRange(QStringLiteral("Determination of K"), QStringLiteral("K21:K300")).ok());
        set(QStringLiteral("Determination of K"), QStringLiteral("K21:K%1").arg(20 + c.typed), depths);
        set(QStringLiteral("Determination of K"), QStringLiteral("M21"), {{0.0}});
        ASSERT_TRUE(book->runMacro(QStringLiteral("Module1.CalcoloDelta")).ok());
        ASSERT_TRUE(book->recalculate().ok());
        const auto said = book->getRange(kRupture, QStringLiteral("CF217:CF218"));
        ASSERT_TRUE(said.ok());
        EXPECT_TRUE(said.value()[1][0].toString().startsWith(QString::fromLatin1(c.said)))
            << said.value()[1][0].toString().toStdString();
        if (c.typed > 40) {
            EXPECT_EQ(said.value()[0][0].toDouble(), 0.0) << "every check met";
        }
        EXPECT_EQ(calculation("Layers (the procedure)"), 40.0);
    }
}

} // namespace

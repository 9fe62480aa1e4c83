// The reinforced-wall workbook's method, computed in LibreOffice: the layer rows
// are written as the workbook's procedure lays them out, then the formulas are
// checked against a published worked example and walls computed by hand.
#include "tests/support/WorkbookFixture.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kFoot = 0.3048;
constexpr double kPcf = 0.1570874638; // kN/m3 per lb/ft3
constexpr double kPlf = 0.0145939029; // kN/m per lb/ft

const QString kRupture = QStringLiteral("3_Rupture check");

struct Wall
{
    double height = 6.0, length = 4.2;        // m
    double phiR = 36.0, phiB = 30.0, phiF = 30.0; // degrees
    double gammaR = 19.0, gammaB = 19.0;      // kN/m3
    double fillHeight = 0.0, fillSlope = 0.0; // m, degrees
    double liveLoad = 0.0;                    // kPa over the whole top, from the face
    double acceleration = 0.0;                // g
    int layers = 8;                           // evenly spaced, half a spacing from the top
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

    // Fills the workbook as the exchange and the procedure do, with the factors
    // of AASHTO LRFD and one metallic strip product strong enough for any layer.
    void fill(const Wall& w)
    {
        ASSERT_TRUE(book->copyRange(QStringLiteral("AASHTO_LRFD"), QStringLiteral("A1:H53"),
                                    QStringLiteral("LINK_Reference Standard"), QStringLiteral("A1"))
                        .ok());
        set(QStringLiteral("General input data"), QStringLiteral("B11"), {{1.0}});
        set(QStringLiteral("General input data"), QStringLiteral("C18:F18"), {{1000.0, 1000.0, 0.05, 1.5}});
        const QString geo = QStringLiteral("Geometrical data");
        set(geo, QStringLiteral("D25"), {{w.height}});
        set(geo, QStringLiteral("D28:D31"), {{0.6}, {1.0}, {double(w.layers)}, {w.length}});
        set(geo, QStringLiteral("D36:D38"), {{w.fillHeight}, {0.0}, {w.fillSlope}});
        set(geo, QStringLiteral("D42:D45"), {{QStringLiteral("live loads")}, {w.liveLoad}, {100.0}, {0.0}});
        set(QStringLiteral("Geotechnical data"), QStringLiteral("D24:D32"),
            {{w.phiR}, {w.gammaR}, {w.gammaR}, {0.0}, {w.phiB}, {w.gammaB}, {0.0}, {w.phiF}, {0.0}});
        set(QStringLiteral("Seismic Action"), QStringLiteral("D4:D6"), {{w.acceleration}, {1.0}, {1.0}});
        const double sv = w.height / w.layers;
        for (int k = 0; k < w.layers; ++k) {
            const int row = 52 + 4 * k;
            set(kRupture, QStringLiteral("A%1").arg(row), {{double(k + 1)}});
            set(kRupture, QStringLiteral("BZ%1").arg(row), {{sv * (k + 0.5)}});
            set(kRupture, QStringLiteral("E%1").arg(row), {{w.length}});
            set(kRupture, QStringLiteral("J%1").arg(row), {{sv}});
        }
        set(QStringLiteral("Calculation"), QStringLiteral("B1:B2"), {{double(w.layers)}, {w.length}});
        ASSERT_TRUE(book->recalculate().ok());
    }

};

// FHWA-NHI-10-025, Example E3: steel strips, 30 ft high under a 2H:1V fill. The
// failure line of inextensible reinforcement is 0.3 H1 from the face in the
// upper half of H1 = H + tan(beta) 0.3 H / (1 - 0.3 tan(beta)) = 35.29 ft, and
// 0.6 of the height above the base lower down. The fill is an infinite slope
// here; reinforcement 21 ft long, 125 pcf soils, retained fill 30 degrees.
Wall exampleE3()
{
    Wall w;
    w.height = 30 * kFoot;
    w.length = 21 * kFoot;
    w.phiR = 34.0;
    w.gammaR = w.gammaB = 125.0 * kPcf;
    w.fillHeight = 60.0;
    w.fillSlope = std::atan(0.5) * 180.0 / M_PI;
    w.layers = 12; // 2.5 ft apart
    return w;
}

TEST_F(OstrelWorkbookMethod, ExampleE3FailureLineRisesToH1UnderTheSlope)
{
    fill(exampleE3());
    EXPECT_NEAR(calculation("Height H1") / kFoot, 35.29, 0.01);
    // Top layer, 1.25 ft deep: La = 0.3 H1 = 10.59 ft, Le = 21 - 10.59 ft.
    EXPECT_NEAR(value(kRupture, QStringLiteral("G52")) / kFoot, 0.3 * 35.29, 0.01);
    EXPECT_NEAR(value(kRupture, QStringLiteral("F52")) / kFoot, 21.0 - 0.3 * 35.29, 0.01);
    // Bottom layer, 1.25 ft above the base: La = 0.6 x 1.25 ft.
    EXPECT_NEAR(value(kRupture, QStringLiteral("G96")) / kFoot, 0.75, 0.005);
}

// The sloping fill is carried as a slope, not as a uniform fill: V2 is the soil
// above the reinforcement, 0.5 L^2 tan(beta) gamma = 13,781 lb/ft, and the
// thrust F_T = 0.5 gamma h^2 Ka on h = H + L tan(beta) = 40.5 ft with Ka = 0.5367
// (Coulomb, delta = beta), 55,016 lb/ft, inclined at beta: its vertical part
// enters the vertical resultant of every load case.
TEST_F(OstrelWorkbookMethod, ExampleE3SlopeGivesItsOwnWeightAndInclinedThrust)
{
    fill(exampleE3());
    EXPECT_NEAR(calculation("Weight of the fill over it V2") / kPlf, 13781.0, 0.002 * 13781.0);
    EXPECT_NEAR(calculation("Earth thrust F_T") / kPlf, 55016.0, 0.002 * 55016.0);
    // Service (case 2): all factors 1.
    const double v1 = 125.0 * 30 * 21, ft = 55016.0, beta = std::atan(0.5);
    EXPECT_NEAR(value(kRupture, QStringLiteral("CB237")) / kPlf, v1 + 13781.0 + ft * std::sin(beta),
                0.002 * v1);
    EXPECT_NEAR(value(kRupture, QStringLiteral("CC237")) / kPlf, ft * std::cos(beta), 0.002 * ft);
}

// A live load on the whole top of a level wall enters the eccentricity and B' of
// the bearing check as well as its load. By hand (service): F1 = 0.5 19 6^2 / 3
// = 114, F2 = 12 6 / 3 = 24 kN/m, M = 114 2 + 24 3 = 300 kN m/m about the middle;
// V = 19 6 4.2 + 12 4.2 = 529.2 kN/m; e = 0.5669 m, B' = 3.0662 m, 172.59 kPa.
TEST_F(OstrelWorkbookMethod, LiveLoadOnTheReinforcedZoneWidensTheBearingBase)
{
    Wall w;
    w.liveLoad = 12.0;
    fill(w);
    EXPECT_NEAR(value(kRupture, QStringLiteral("BH237")), 300.0 / 529.2, 0.001) << "eccentricity";
    EXPECT_NEAR(value(kRupture, QStringLiteral("CE237")), 529.2 / (4.2 - 2 * 300.0 / 529.2), 0.1)
        << "bearing pressure";
    // With strips a metre wide one would hold the top layer; it still takes two
    // a facing unit.
    set(QStringLiteral("General input data"), QStringLiteral("E18"), {{1.0}});
    ASSERT_TRUE(book->recalculate().ok());
    EXPECT_EQ(value(kRupture, QStringLiteral("K52")), 2.0);
}

// An earthquake of 0.3 g on the level wall: total Mononobe-Okabe thrust with
// kv = 0, KAE = 0.5693, PAE = 194.71 kN/m; inertia of the whole reinforced mass
// PIR = 0.3 19 6 4.2 = 143.64 kN/m; PAE + 0.5 PIR (266.53) governs over
// F1 + PIR (257.64). Inside, Pi = 0.3 Wa, Wa = 0.225 H^2 gamma = 153.9 kN/m for
// strips, shared by tributary height: 0.75 / 6 of it on each layer.
TEST_F(OstrelWorkbookMethod, SeismicWallTakesTheTotalThrustAndTheWholeMassInertia)
{
    Wall w;
    w.acceleration = 0.3;
    fill(w);
    EXPECT_NEAR(value(kRupture, QStringLiteral("CC238")), 194.71 + 0.5 * 143.64, 0.3) << "horizontal force";
    EXPECT_NEAR(value(kRupture, QStringLiteral("CC238")), value(kRupture, QStringLiteral("CC239")), 1e-9)
        << "no vertical acceleration: both seismic cases alike";
    EXPECT_NEAR(value(kRupture, QStringLiteral("BD238")), (194.71 + 0.5 * 143.64) * 3.0, 1.0)
        << "moment (thrust at H/2, PIR at H/2)";
    EXPECT_NEAR(value(kRupture, QStringLiteral("CB238")), 19.0 * 6 * 4.2, 0.1) << "vertical resultant";
    // Top layer, seismic case (third row of its block): Tmax = sigma H Sv + Tmd.
    const double tmd = 0.3 * 0.225 * 36.0 * 19.0 * 0.75 / 6.0;
    EXPECT_NEAR(value(kRupture, QStringLiteral("BK54")) -
                    value(kRupture, QStringLiteral("BJ54")) * value(kRupture, QStringLiteral("J52")),
                tmd, 0.001 * tmd);
}

} // namespace

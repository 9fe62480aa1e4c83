// The design workbook's method, computed in LibreOffice: published worked
// examples and walls computed by hand.
#include "tests/support/WorkbookFixture.h"
#include "tests/support/UsUnits.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>

namespace {


class AashtoWorkbookMethod : public WorkbookFixture<AashtoWorkbookMethod>
{
public:
    static constexpr const char* kWorkbook = AASHTO_WORKBOOK;

protected:

    void set(const char* sheet, const char* range, const CellBlock& values)
    {
        WorkbookFixture::set(QString::fromLatin1(sheet), QString::fromLatin1(range), values);
    }
    CellBlock get(const char* sheet, const char* range)
    {
        const auto read = book->getRange(QString::fromLatin1(sheet), QString::fromLatin1(range));
        EXPECT_TRUE(read.ok()) << sheet << "!" << range;
        return read.ok() ? read.value() : CellBlock();
    }
    // A labelled value of the "Design" sheet.
    double design(const char* label)
    {
        for (const auto& row : get("Design", "A1:B200"))
            if (row.size() == 2 && row[0].toString().startsWith(QString::fromLatin1(label)))
                return row[1].toDouble();
        ADD_FAILURE() << "no design value " << label;
        return NAN;
    }

    // One quantity of a worked example: the workbook's value (SI), the printed
    // one and the factor from the example's unit to SI.
    struct Printed
    {
        const char* name;
        double workbook, published, unit;
    };
    // Each printed value within 1 %.
    static void expectPrinted(const char* loadCase, std::initializer_list<Printed> values)
    {
        for (const Printed& p : values) {
            const double expected = p.published * p.unit;
            EXPECT_NEAR(p.workbook, expected, 0.01 * std::abs(expected))
                << loadCase << ": " << p.name;
        }
    }

    // The factored bearing resistance of the examples' foundation soil (30
    // degrees, 125 pcf, no cohesion, no embedment term) on an effective width of
    // b ft, in kips/ft: 0.65 x 0.5 x 0.125 x b x Ngamma x b with Ngamma = 22.40
    // for 30 degrees as AASHTO's table of bearing capacity factors prints it.
    static double bearingResistance(double b) { return 0.65 * 0.5 * 0.125 * 22.40 * b * b; }

    // FHWA-NHI-10-025, Appendix E, Example E1: a modular-block wall with geogrid,
    // 20 ft high (18 ft exposed, 2 ft embedded), reinforcement 18 ft long, a
    // 2H:1V broken backslope 9 ft high whose crest lies above the back of the
    // reinforcement, 250 psf of traffic behind it, 125 pcf soils, reinforced fill
    // 34 degrees, retained and foundation soils 30 degrees; 11 layers.
    void fillExampleE1(const char* loadFactors)
    {
        const double gamma = 125.0 * kPcf;
        set("Soil", "C2:E5", {{0.0, 34.0, gamma}, {0.0, 30.0, gamma}, {0.0, 30.0, gamma}, {0.0, 30.0, gamma}});
        set("Gabion", "B2:G2", {{0.667 * kFoot, 1.0 * kFoot, gamma, 18 * kFoot, QVariant(), 18 * kFoot}});
        set("ReinforcementType", "E2:I2", {{30.0, 0.8, 0.8, 1.0, 1.0}});
        set("Load", "A2:B2", {{250.0 * kPsf, 0.0}});
        const double depths[11] = {0.67, 2.67, 4.67, 6.67, 8.67, 10.67, 12.67, 14.67, 16.67, 18.67, 19.33};
        CellBlock layers;
        for (int i = 0; i < 11; ++i)
            layers.push_back({11.0 - i, 1.0, 1.0, (20.0 - depths[i]) * kFoot});
        set("Reinforcement", "A2:D12", layers);
        ASSERT_TRUE(book->clearRange(QStringLiteral("Reinforcement"), QStringLiteral("A13:C26")).ok());
        set("Geometry", "A2:R2",
            {{18 * kFoot, 2 * kFoot, 90.0, std::atan(0.5) * 180 / M_PI, 18 * kFoot, 0.0, 0.0, 11.0, 1.0, 1.0,
              0.9, 0.9, QString::fromLatin1(loadFactors), QStringLiteral("S"), QStringLiteral("Y"),
              QStringLiteral("N"), 1.0, 1.0}});
        ASSERT_TRUE(book->recalculate().ok());
    }

    // A level wall 6 m high (0.5 m embedded) on 19 kN/m3 soils, reinforcement
    // 4.2 m long, fill 34 degrees, retained and foundation soils 30 degrees,
    // ten layers 0.6 m apart; the live load and the earthquake as given.
    void fillLevelWall(double liveLoad, double pga)
    {
        set("Soil", "C2:E5", {{0.0, 34.0, 19.0}, {0.0, 30.0, 19.0}, {0.0, 30.0, 19.0}, {0.0, 30.0, 19.0}});
        set("Gabion", "B2:G2", {{0.6, 0.3, 19.0, 4.2, QVariant(), 4.2}});
        set("ReinforcementType", "E2:I2", {{40.0, 0.8, 0.8, 1.0, 1.0}});
        set("Load", "A2:B2", {{liveLoad, 0.0}});
        CellBlock layers;
        for (int i = 0; i < 10; ++i)
            layers.push_back({10.0 - i, 1.0, 1.0, 5.7 - 0.6 * i});
        set("Reinforcement", "A2:D11", layers);
        ASSERT_TRUE(book->clearRange(QStringLiteral("Reinforcement"), QStringLiteral("A12:C26")).ok());
        set("Geometry", "A2:R2",
            {{5.5, 0.5, 90.0, 0.0, 0.0, 0.0, pga, 10.0, 1.0, 1.0, 0.9, 0.9, QStringLiteral("MAX"),
              QStringLiteral("S"), QStringLiteral("Y"), QStringLiteral("N"), 1.0, 1.0}});
        ASSERT_TRUE(book->recalculate().ok());
    }

};

// Example E1's external stability (steps 4 to 6, pp. E1-3 to E1-11), in kips,
// feet and ksf as printed. The broken backslope gives beta1 = atan(9 / 40) =
// 12.7 degrees and h = 20 + 9 = 29 ft; the traffic behind the crest loads the
// retained fill only. The sliding resistance counts the vertical parts of the
// earth and traffic thrusts (factored by EH 1.5 and LS 1.75): with the weights
// at EV 1.00 the capacity over demand is 1.12 (without them 0.99, a false
// failure). Each check stands by the pairing that governs it, whatever the
// MIN/MAX option: sliding and eccentricity with the weights at EV 1.00,
// bearing at EV 1.35.
TEST_F(AashtoWorkbookMethod, ExampleE1ExternalAsPublished)
{
    for (const char* option : {"MIN", "MAX"}) {
        SCOPED_TRACE(std::string("load factors ") + option);
        const double kip = 1000.0 * kPlf, ksf = 1000.0 * kPsf, kipFoot = kip * kFoot;
        fillExampleE1(option);
        const CellBlock ext = get("ExternalStability", "A2:A10");
        ASSERT_EQ(ext.size(), 9u);
        const auto a = [&](size_t row) { return ext[row - 2][0].toDouble(); };
        // The sliding, moment and eccentricity of the critical pairing; row 2
        // holds the bearing check's moment, which differs by 0.35 V2 (x2 - L/2).
        expectPrinted(
            "critical, EV 1.00",
            {
                {"Kab", design("External Kaf"), 0.360, 1.0},
                {"h = H + 9 ft", design("Height of the thrust"), 29.0, kFoot},
                {"F1 = 0.5 Kab gamma h^2", design("Earth thrust F1"), 18.92, kip},
                {"V1 = 125 x 20 x 18 (by hand)", design("Weight of the reinforced mass"), 45.0,
                 kip},
                {"V2, the slope over the reinforcement", design("Weight of the backslope"), 10.12,
                 kip},
                {"sliding CDR", a(7) / a(6), 1.12, 1.0},
                {"moment about the middle of the base",
                 design("Moment about the middle of the base, static (eccentricity"), 237.00,
                 kipFoot},
                {"vertical resultant",
                 design("Vertical resultant without the live load on the reinforced zone, static"),
                 62.36, kip},
                {"eccentricity 237.00 / 62.36", a(8), 3.80, kFoot},
                {"L / 4", a(9), 4.5, kFoot},
            });
        // B' = 18 - 2 x 2.77 = 12.46 ft from the printed eccentricity. The
        // bearing check at EV 1.35 is the Design sheet's: the pairing at EV
        // 1.00 has the smaller ratio and governs the check (rows 2 to 5; see
        // AashtoGoverningBearing).
        expectPrinted("Strength I max",
                      {
                          {"bearing load",
                           design("Vertical resultant with the live load on the reinforced zone, static"),
                           81.65, kip},
                          {"eccentricity of the bearing check", design("Eccentricity e (s)"), 2.77, kFoot},
                          {"B'", design("Effective width B' (s)"), 12.46, kFoot},
                          {"bearing pressure 81.65 / 12.46", design("Bearing check at EV maximum: pressure"),
                           6.55, ksf},
                          {"factored bearing resistance on 12.46 ft (by hand)",
                           design("Bearing check at EV maximum: factored resistance"), bearingResistance(12.46),
                           kip},
                      });
    }
}

// Example E1's layers (Tables E1-7.2 to E1-7.5), numbered from the top as the
// example numbers them. The broken backslope loads them as the surcharge
// 1/2 (0.7 H) tan(beta) = 3.5 ft of fill (less than the 9 ft of the slope), not
// the mean height of the slope over the reinforcement (4.5 ft). Le = L - (H - Z)
// tan(45 - 34/2). Tmax is 1.35 Ka sigma_v Sv at the layer's own depth, with Ka =
// tan^2(28) = 0.28271; the example's table is not consistent with itself in
// two layers, where the method's value is computed here by hand:
// - layer 1 takes sigma_H at the middle of its tributary height (0.835 ft, not
//   0.67 ft) and prints 346 lb/ft; at the layer 0.28271 x 1.35 x 125 x (0.67 +
//   3.50) x 1.67 = 332 lb/ft;
// - layer 10 prints 1366 lb/ft, sigma_H times 1.29 ft against the 1.33 ft of its
//   own table: 0.28271 x 1.35 x 125 x (18.67 + 3.50) x 1.33 = 1407 lb/ft.
// Zp and Pr are printed for the top and bottom layers only.
TEST_F(AashtoWorkbookMethod, ExampleE1LayersAsPublished)
{
    fillExampleE1("MAX");
    const CellBlock rows = get("InternalStability", "C6:V16");
    ASSERT_EQ(rows.size(), 11u);
    struct Layer
    {
        const char* name;
        double depth, spacing; // ft, as the example's table lists them
        double le, tmax;       // ft, lb/ft
        double zp, pullout;    // ft, lb/ft (0: not printed)
    };
    const Layer layers[] = {
        {"layer 1, Tmax by hand at the layer (printed 346 at mid-tributary)", 0.67, 1.67, 7.72,
         332.0, 7.74, 5378},
        {"layer 2", 2.67, 2.0, 8.78, 590, 0, 0},
        {"layer 3", 4.67, 2.0, 9.84, 781, 0, 0},
        {"layer 4", 6.67, 2.0, 10.91, 972, 0, 0},
        {"layer 5", 8.67, 2.0, 11.97, 1163, 0, 0},
        {"layer 6", 10.67, 2.0, 13.04, 1354, 0, 0},
        {"layer 7", 12.67, 2.0, 14.10, 1545, 0, 0},
        {"layer 8", 14.67, 2.0, 15.16, 1736, 0, 0},
        {"layer 9", 16.67, 2.0, 16.23, 1927, 0, 0},
        {"layer 10, Tmax by hand with its Sv 1.33 ft (printed 1366 implies 1.29)", 18.67, 1.33,
         17.29, 1407.0, 0, 0},
        {"layer 11", 19.33, 1.0, 17.64, 1091, 23.92, 37975},
    };
    for (size_t k = 0; k < std::size(layers); ++k) {
        const Layer& l = layers[k];
        const auto& r = rows[k];
        ASSERT_EQ(r.size(), 20u) << l.name;
        const double sigma = 125.0 * (l.depth + 3.5); // psf
        expectPrinted(l.name,
                      {
                          {"depth Z", r[0].toDouble(), l.depth, kFoot},
                          {"tributary spacing Sv", r[1].toDouble(), l.spacing, kFoot},
                          {"sigma_v = 125 (Z + 3.5) (by hand)", r[4].toDouble(), sigma, kPsf},
                          {"Le", r[11].toDouble(), l.le, kFoot},
                          {"Tmax", r[3].toDouble(), l.tmax, kPlf},
                      });
        if (l.pullout > 0.0) {
            expectPrinted(l.name, {{"Zp", r[9].toDouble(), l.zp, kFoot},
                                   {"Pr", r[6].toDouble(), l.pullout, kPlf}});
        }
    }
}

// The live load on the reinforced zone enters the eccentricity and B' of the
// bearing check as well as its load; the embedment in front of the wall adds
// nothing to the bearing resistance, whatever "embedded toe" says.
TEST_F(AashtoWorkbookMethod, LiveLoadOnTheReinforcedZoneWidensTheBearingBase)
{
    fillLevelWall(12.0, 0.0);
    const CellBlock ext = get("ExternalStability", "A2:A7");
    ASSERT_EQ(ext.size(), 6u);
    // By hand: Ka = 1/3; F1 = 0.5 19 6^2 / 3 = 114, F2 = 12 6 / 3 = 24 kN/m;
    // M = 1.5 114 2 + 1.75 24 3 = 468; phi qn B' = 0.65 (0.5 19 B' Ngamma(30)
    // = 22.4025) B'. Weights at EV 1.35: V = 1.35 478.8 + 1.75 12 4.2 =
    // 734.58, e = 0.6371, B' = 2.9258 m, resistance 1184.2, ratio 1.612. At EV
    // 1.00: V = 478.8 + 88.2 = 567.0, e = 0.8254, B' = 2.5492 m, resistance
    // 898.9, ratio 1.585: the smaller, it governs the check.
    const auto resistance = [](double b) { return 0.65 * 0.5 * 19.0 * b * 22.4025 * b; };
    EXPECT_NEAR(ext[0][0].toDouble(), 468.0, 0.5) << "moment";
    EXPECT_NEAR(ext[1][0].toDouble(), 567.0, 0.5) << "vertical resultant";
    EXPECT_NEAR(ext[3][0].toDouble(), 567.0, 0.5) << "bearing load";
    const double b = 4.2 - 2 * 468.0 / 567.0;
    EXPECT_NEAR(ext[2][0].toDouble(), resistance(b), 0.002 * resistance(b)) << "bearing resistance on B' = " << b;
    const double bMax = 4.2 - 2 * 468.0 / 734.58;
    EXPECT_NEAR(design("Bearing check at EV maximum: ratio"), resistance(bMax) / 734.58, 0.002)
        << "the pairing at EV 1.35, on B' = " << bMax;
}

// Mononobe-Okabe with kv = 0 and a vertical back (AASHTO A11.3.1), written out
// here apart from the workbook: friction phi, seismic coefficient kh, wall
// friction delta and backslope i in degrees.
double mononobeOkabe(double phi, double kh, double delta, double i)
{
    const double r = M_PI / 180.0, t = std::atan(kh);
    const double p = phi * r, d = delta * r, b = i * r;
    const double root = std::sqrt(std::sin(p + d) * std::sin(p - t - b) / (std::cos(d + t) * std::cos(b)));
    return std::pow(std::cos(p - t), 2) / (std::cos(t) * std::cos(d + t) * std::pow(1.0 + root, 2));
}

// The level wall under an earthquake, by hand: the total thrust PAE = 0.5 19 6^2
// KAE inclined at delta = min(34, 30) = 30 degrees (KAE with that wall
// friction) at H/2, with half the inertia of the whole reinforced mass, PIR =
// kh 478.8 kN/m, at H/2. Extreme event I: weights at EV 1.0 for sliding and the
// eccentricity check; bearing with the weights at 1.35 and at 1.00, the smaller
// ratio 0.5 19 B'^2 Ngamma / V governing (Ngamma = 22.40 for 30 degrees); PAE
// at 1.0; the inertia at 1.0 in the horizontal force and at 1.35 in the
// overturning moment (the mass's weight taken where it acts against the wall);
// resistance factors 1.0. PGA 0.2: ratios 2.5997 (EV 1.35) and 2.6007 (EV
// 1.00), EV 1.35 governs; PGA 0.4: 1.2109 and 0.8261 (B' 2.115 and 1.549 m),
// EV 1.00 governs.
struct SeismicCase
{
    const char* name;
    double pga;
};

void PrintTo(const SeismicCase& c, std::ostream* os)
{
    *os << c.name;
}

class AashtoSeismicCombination : public AashtoWorkbookMethod, public ::testing::WithParamInterface<SeismicCase>
{
};

TEST_P(AashtoSeismicCombination, ExtremeEventFactorsAndTheInclinedThrust)
{
    const SeismicCase& c = GetParam();
    fillLevelWall(0.0, c.pga);
    const CellBlock ext = get("ExternalStability", "B2:B10");
    ASSERT_EQ(ext.size(), 9u);
    const double weight = 19.0 * 6.0 * 4.2; // 478.8 kN/m
    const double kae = mononobeOkabe(30.0, c.pga, 30.0, 0.0);
    const double pae = 0.5 * 19.0 * 36.0 * kae, pir = c.pga * weight;
    const double d = M_PI / 6.0;
    // PGA 0.2: KAE = 0.47125, PAE = 161.17; H = 139.58 + 47.88 = 187.46 kN/m.
    // PGA 0.4: KAE = 0.81503, PAE = 278.74; H = 241.40 + 95.76 = 337.16 kN/m.
    const double horizontal = pae * std::cos(d) + 0.5 * pir;
    const double vertical = pae * std::sin(d);
    const double moment = pae * std::cos(d) * 3.0 + 0.5 * 1.35 * pir * 3.0 - vertical * 2.1;
    EXPECT_NEAR(ext[4][0].toDouble(), horizontal, 0.002 * horizontal) << "horizontal force";
    EXPECT_NEAR(ext[0][0].toDouble(), moment, 0.002 * moment) << "moment";
    const auto bearingRatio = [&](double ev) {
        const double v = ev * weight + vertical, b = 4.2 - 2.0 * moment / v;
        return 0.5 * 19.0 * b * b * 22.40 / v;
    };
    const double governingEv = bearingRatio(1.0) < bearingRatio(1.35) ? 1.0 : 1.35;
    const double bearingLoad = governingEv * weight + vertical;
    EXPECT_NEAR(ext[1][0].toDouble(), bearingLoad, 0.5) << "vertical resultant of the bearing check";
    EXPECT_NEAR(ext[3][0].toDouble(), bearingLoad, 0.5) << "bearing load";
    EXPECT_NEAR(ext[2][0].toDouble() / ext[3][0].toDouble(), bearingRatio(governingEv),
                0.002 * bearingRatio(governingEv))
        << "bearing ratio of the governing pairing (EV " << governingEv << ")";
    EXPECT_NEAR(ext[5][0].toDouble(), (weight + vertical) * std::tan(d), 0.5) << "sliding resistance";
    EXPECT_NEAR(ext[6][0].toDouble(), moment / (weight + vertical), 0.002) << "eccentricity of the check";
    EXPECT_NEAR(ext[7][0].toDouble(), 4.2 * (1.0 / 3.0 + 0.5 * (0.4 - 1.0 / 3.0)), 1e-6) << "its limit";
}

INSTANTIATE_TEST_SUITE_P(LevelWall, AashtoSeismicCombination,
                         ::testing::Values(SeismicCase{"Pga02", 0.2}, SeismicCase{"Pga04", 0.4}),
                         [](const auto& info) { return std::string(info.param.name); });

// An earthquake that leaves the retained fill (30 degrees) no Mononobe-Okabe
// thrust, atan(0.7) = 35.0 degrees: the seismic column shows no number at all
// (the exchange refuses such a wall before the office starts); the static one
// is untouched.
TEST_F(AashtoWorkbookMethod, NoSeismicNumberWithoutAMononobeOkabeThrust)
{
    fillLevelWall(0.0, 0.7);
    const CellBlock ext = get("ExternalStability", "A2:B7");
    ASSERT_EQ(ext.size(), 6u);
    for (size_t r = 0; r < ext.size(); ++r) {
        ASSERT_EQ(ext[r].size(), 2u);
        EXPECT_EQ(ext[r][0].typeId(), QMetaType::Double) << "static row " << r + 2;
        EXPECT_NE(ext[r][1].typeId(), QMetaType::Double) << "seismic row " << r + 2 << ": " << ext[r][1].toString().toStdString();
    }
}

// Inside, each level carries under an earthquake its factored static load
// Tmax and an equal share of the active wedge's inertia Pi = kav Wa, kav =
// alpha kh0 (FHWA-NHI-10-024 Eq. 7-10 and 7-12): Ttotal = Tmax + Pi / n,
// whatever the tributary heights. On Example E1's 11 layers at kh0 = 0.1: Wa =
// 0.5 125 20^2 tan(28) = 13,293 lb/ft; Tmax as E1 prints it (by hand at the
// top layer and the tenth, see ExampleE1LayersAsPublished). alpha by hand from
// 1 + 0.01 H (0.5 Fv S1 / kh0 - 1), H = 20 ft: S1 = 0.3, Fv = 1.0 give 1.1, on
// rock (site class B) 1.32. The seismic rupture, pull-out and connection
// checks take that load.
struct LayerQuakeCase
{
    const char* name;
    double s1, fv;
    const char* siteClass;
    double alpha;
};

void PrintTo(const LayerQuakeCase& c, std::ostream* os)
{
    *os << c.name;
}

class AashtoLayerQuake : public AashtoWorkbookMethod,
                         public ::testing::WithParamInterface<LayerQuakeCase>
{
};

TEST_P(AashtoLayerQuake, EachLevelCarriesItsFactoredLoadAndAnEqualShareOfTheInertia)
{
    const LayerQuakeCase& c = GetParam();
    fillExampleE1("MAX");
    const auto blankUnlessGiven = [](double v) { return v > 0.0 ? QVariant(v) : QVariant(); };
    set("Geometry", "G2", {{0.1}});
    set("Geometry", "S2:U2",
        {{blankUnlessGiven(c.s1), blankUnlessGiven(c.fv),
          *c.siteClass ? QVariant(QString::fromLatin1(c.siteClass)) : QVariant()}});
    ASSERT_TRUE(book->recalculate().ok());
    const CellBlock rows = get("InternalStability", "C6:V16");
    ASSERT_EQ(rows.size(), 11u);
    const double tmax[11] = {332, 590, 781, 972, 1163, 1354, 1545, 1736, 1927, 1407, 1091}; // lb/ft
    const double tmd = c.alpha * 0.1 * 0.5 * 125.0 * 400.0 * std::tan(28.0 * M_PI / 180.0) / 11.0;
    for (size_t i = 0; i < 11; ++i) {
        const auto& r = rows[i];
        ASSERT_EQ(r.size(), 20u);
        const double total = tmax[i] + tmd;
        EXPECT_NEAR(r[15].toDouble() / kPlf, total, 0.01 * total)
            << "layer " << i + 1 << ": Ttotal";
        EXPECT_NEAR(r[19].toDouble() / kPlf, total, 0.01 * total)
            << "layer " << i + 1 << ": connection load";
    }
}

INSTANTIATE_TEST_SUITE_P(ExampleE1, AashtoLayerQuake,
                         ::testing::Values(LayerQuakeCase{"NoSpectrum", 0, 0, "", 1.0},
                                           LayerQuakeCase{"SpectrumSiteClassC", 0.3, 1.0, "C", 1.1},
                                           LayerQuakeCase{"SpectrumSiteClassB", 0.3, 1.0, "B",
                                                          1.32}),
                         [](const auto& info) { return std::string(info.param.name); });

// A site class must be A to F: a value that is none ("rock", "Z", 1) is not
// taken as "no increase" (alpha 1.1 where site class B gives 1.32, see the
// cases above) but said to be no class on the Design sheet, and no seismic
// result is taken from it: the wall height factor, the seismic column of the
// external check and every layer's seismic load have no value; the static
// column keeps its numbers. Example E1 at kh0 = 0.1, S1 = 0.3, Fv = 1.0.
TEST_F(AashtoWorkbookMethod, ASiteClassThatIsNoClassAToFGivesNoSeismicResult)
{
    const QVariant notAClass[] = {QStringLiteral("rock"), QStringLiteral("Z"), 1.0};
    for (const QVariant& siteClass : notAClass) {
        SCOPED_TRACE(siteClass.toString().toStdString());
        fillExampleE1("MAX");
        set("Geometry", "G2", {{0.1}});
        set("Geometry", "S2:U2", {{0.3, 1.0, siteClass}});
        ASSERT_TRUE(book->recalculate().ok());
        QString said;
        for (const auto& row : get("Design", "A1:B200"))
            if (row.size() == 2 && row[0].toString().startsWith(QStringLiteral("Site class")))
                said = row[1].toString();
        EXPECT_TRUE(said.startsWith(QStringLiteral("NOT A CLASS A TO F: ") + siteClass.toString()))
            << said.toStdString();
        for (const auto& row : get("Design", "A1:B200")) {
            if (row.size() == 2 && row[0].toString().startsWith(QStringLiteral("Wall height factor"))) {
                EXPECT_NE(row[1].typeId(), QMetaType::Double) << "alpha " << row[1].toDouble();
            }
        }
        const CellBlock ext = get("ExternalStability", "A2:B9");
        ASSERT_EQ(ext.size(), 8u);
        for (size_t r = 0; r < ext.size(); ++r) {
            EXPECT_EQ(ext[r][0].typeId(), QMetaType::Double) << "static row " << r + 2;
            EXPECT_NE(ext[r][1].typeId(), QMetaType::Double)
                << "seismic row " << r + 2 << ": " << ext[r][1].toDouble();
        }
        // Column R: the seismic total load Ttotal of each of the 11 layers.
        for (const auto& row : get("InternalStability", "R6:R16"))
            EXPECT_NE(row[0].typeId(), QMetaType::Double) << "Ttotal " << row[0].toDouble();
    }
}

// More layers typed into "Reinforcement" than the 25 rows of the internal
// check: the 26th would go unchecked while the inertia Pi is shared by 26.
// The sheet says that not all are checked and gives no layer's result; with
// 25 every layer is checked. A level wall 6 m high, layers 0.22 m apart.
TEST_F(AashtoWorkbookMethod, LayersBeyondTheRowsOfTheInternalCheckAreSaidNotChecked)
{
    struct Case
    {
        int layers;
        const char* said;
        bool numbers;
    };
    const Case cases[] = {{26, "NOT ALL CHECKED: 26 layers typed, the workbook checks 25", false},
                          {25, "all 25 checked", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layers);
        fillLevelWall(0.0, 0.0);
        CellBlock layers;
        for (int i = 0; i < c.layers; ++i)
            layers.push_back({double(c.layers - i), 1.0, 1.0, 5.7 - 0.22 * i});
        set("Reinforcement", QStringLiteral("A2:D%1").arg(c.layers + 1).toLatin1().constData(), layers);
        ASSERT_TRUE(book->clearRange(QStringLiteral("Reinforcement"),
                                     QStringLiteral("A%1:C60").arg(c.layers + 2))
                        .ok());
        ASSERT_TRUE(book->recalculate().ok());
        const CellBlock said = get("InternalStability", "B2");
        ASSERT_EQ(said.size(), 1u);
        EXPECT_TRUE(said[0][0].toString().startsWith(QString::fromLatin1(c.said)))
            << said[0][0].toString().toStdString();
        const CellBlock rows = get("InternalStability", "C6:V30");
        ASSERT_EQ(rows.size(), 25u);
        for (size_t r = 0; r < rows.size(); ++r)
            EXPECT_EQ(rows[r][1].typeId() == QMetaType::Double, c.numbers) << "row " << r + 6;
    }
}

// A wall of Appendix E in feet: 125 pcf soils, reinforced fill 34 degrees,
// retained and foundation soils 30 degrees, no embedment (it changes nothing
// computed here), no layers.
struct FootWall
{
    double height = 0, length = 0;       // ft
    double backslope = 0, slopeLength = 0; // degrees, m (above 998 an infinite slope)
    double liveLoad = 0;                 // psf
    const char* loadFactors = "MAX";
    double limitState = 1; // 1 strength, 2 service
    double pga = 0, s1 = 0, fv = 0;
    double reduction = 0.5; // of kh for a wall free to move; 1 for one that may not
    const char* siteClass = ""; // blank: not given
};

class AashtoExample : public AashtoWorkbookMethod
{
protected:
    void fill(const FootWall& w)
    {
        const double gamma = 125.0 * kPcf;
        set("Soil", "C2:E5", {{0.0, 34.0, gamma}, {0.0, 30.0, gamma}, {0.0, 30.0, gamma}, {0.0, 30.0, gamma}});
        set("Gabion", "B2:G2", {{0.667 * kFoot, 1.0 * kFoot, gamma, w.length * kFoot, QVariant(), w.length * kFoot}});
        set("ReinforcementType", "E2:I2", {{30.0, 0.8, 0.8, 1.0, 1.0}});
        set("Load", "A2:B2", {{w.liveLoad * kPsf, 0.0}});
        ASSERT_TRUE(book->clearRange(QStringLiteral("Reinforcement"), QStringLiteral("A2:C26")).ok());
        const auto blankUnlessGiven = [](double v) { return v > 0.0 ? QVariant(v) : QVariant(); };
        const QVariant siteClass =
            *w.siteClass ? QVariant(QString::fromLatin1(w.siteClass)) : QVariant();
        set("Geometry", "A2:U2",
            {{w.height * kFoot,
              0.0,
              90.0,
              w.backslope,
              w.slopeLength,
              0.0,
              w.pga,
              0.0,
              1.0,
              w.reduction,
              0.9,
              0.9,
              QString::fromLatin1(w.loadFactors),
              QStringLiteral("S"),
              QStringLiteral("N"),
              QStringLiteral("N"),
              1.0,
              w.limitState,
              blankUnlessGiven(w.s1),
              blankUnlessGiven(w.fv),
              siteClass}});
        ASSERT_TRUE(book->recalculate().ok());
    }
};

// FHWA-NHI-10-025 Appendix E, Example E3: 30 ft of wall under an infinite
// 2H:1V slope, reinforcement 21 ft long. Published: the slope's weight over
// the reinforcement V2 = 13,781 lb/ft and the thrust F_T = 55,016 lb/ft (Ka =
// 0.5367, Coulomb with delta = beta, on h = 30 + 21 tan(beta) = 40.5 ft),
// inclined at beta. In the service limit state (all factors 1): ΣV = V1 + V2 +
// F_T sin(beta), V1 = 125 x 30 x 21 = 78,750 lb/ft; H = F_T cos(beta).
TEST_F(AashtoExample, ExampleE3SlopeLoadsTheBaseAsPublished)
{
    FootWall w;
    w.height = 30.0;
    w.length = 21.0;
    w.backslope = std::atan(0.5) * 180.0 / M_PI;
    w.slopeLength = 999.0;
    w.limitState = 2;
    fill(w);
    const CellBlock ext = get("ExternalStability", "A2:A7");
    ASSERT_EQ(ext.size(), 6u);
    const double beta = std::atan(0.5), v = 78750.0 + 13781.0 + 55016.0 * std::sin(beta);
    EXPECT_NEAR(ext[1][0].toDouble() / kPlf, v, 0.01 * v) << "vertical resultant";
    EXPECT_NEAR(ext[4][0].toDouble() / kPlf, 55016.0 * std::cos(beta), 0.01 * 49208.0) << "horizontal force";
    EXPECT_NEAR(ext[5][0].toDouble() / kPlf, v * std::tan(M_PI / 6.0), 0.01 * v * 0.577) << "sliding resistance";
}

// Example E3's external stability with the length it settles on, 24 ft
// (Tables E3-4.3 to E3-6.3, pp. E3-6 to E3-11; Kaf = 0.537, h = 30 + 12 =
// 42 ft). E3 reinforces the wall with steel strips, which this check does not
// model: only the external stability is tested here; the layers' Tmax and Le
// of E3 depend on the reinforcement type (Kr/Ka of steel, the bilinear active
// zone of inextensible reinforcement).
TEST_F(AashtoExample, ExampleE3ExternalAsPublished)
{
    const double kip = 1000.0 * kPlf, ksf = 1000.0 * kPsf;
    FootWall w;
    w.height = 30.0;
    w.length = 24.0;
    w.backslope = std::atan(0.5) * 180.0 / M_PI;
    w.slopeLength = 999.0;
    // Strength I: each check by the pairing that governs it, whatever the
    // MIN/MAX option. Sliding and the eccentricity from E3's critical pairing
    // (weights at EV 1.00), bearing from Strength I max, whose ratio of
    // factored resistance to load is the smaller (0.65 x 0.5 x 0.125 x 22.40
    // B'^2 / (p B') = 0.91 B' / p: 0.91 x 18.20 / 10.19 = 1.625 against 0.91 x
    // 16.38 / 9.02 = 1.653 at EV 1.00); E3's bearing pressure at EV 1.00 (on
    // B' = 24 - 2 x 3.81 ft, not printed) is shown beside it.
    // Service I: every factor 1, whatever the option.
    struct LoadCase
    {
        const char* name;
        double limitState;
        double sliding, eccentricity, effectiveWidth, pressure; // printed; 0: not printed
        double pressureAtEvMin;
    };
    for (const char* option : {"MIN", "MAX"}) {
        for (const LoadCase& c : {LoadCase{"Strength I", 1, 1.07, 3.81, 18.20, 10.19, 9.02},
                                  LoadCase{"Service I", 2, 0, 0, 0, 7.16, 0}}) {
            SCOPED_TRACE(std::string(c.name) + ", load factors " + option);
            w.loadFactors = option;
            w.limitState = c.limitState;
            fill(w);
            const CellBlock ext = get("ExternalStability", "A2:A10");
            ASSERT_EQ(ext.size(), 9u);
            const auto a = [&](size_t row) { return ext[row - 2][0].toDouble(); };
            const double effectiveWidth = design("Effective width B' (s)");
            expectPrinted(c.name, {
                                      {"Kaf", design("External Kaf"), 0.537, 1.0},
                                      {"V2 = 0.5 L^2 tan(beta) gamma",
                                       design("Weight of the backslope"), 18.00, kip},
                                      {"F_T horizontal", design("F1 horizontal"), 52.95, kip},
                                      {"F_T vertical", design("F1 vertical"), 26.48, kip},
                                      {"bearing pressure", a(5) / effectiveWidth, c.pressure, ksf},
                                  });
            if (c.sliding > 0.0) {
                expectPrinted(
                    c.name, {
                                {"sliding CDR, EV 1.00", a(7) / a(6), c.sliding, 1.0},
                                {"eccentricity, EV 1.00", a(8), c.eccentricity, kFoot},
                                {"B', Strength I max", effectiveWidth, c.effectiveWidth, kFoot},
                                {"factored bearing resistance on that B' (by hand)", a(4),
                                 bearingResistance(c.effectiveWidth), kip},
                                {"B' at EV 1.00 = 24 - 2 x 3.81",
                                 design("Bearing check at EV minimum: effective width"), 24.0 - 2 * 3.81, kFoot},
                                {"bearing pressure at EV 1.00", design("Bearing check at EV minimum: pressure"),
                                 c.pressureAtEvMin, ksf},
                            });
            }
        }
    }
}

// FHWA-NHI-10-025 Appendix E, Example E4 (and E7, the same wall under an
// earthquake): level fill, reinforcement 18 ft long, 250 psf of traffic on the
// reinforced zone. The printed weight of the reinforced mass, 57.69 kips/ft =
// 125 pcf x 18 ft x H, gives H = 25.64 ft; retained fill 30 degrees (Ka = 1/3).
class AashtoExampleE4 : public AashtoExample
{
protected:
    static constexpr double kHeight = 57690.0 / (125.0 * 18.0); // ft

    static FootWall wall(const char* loadFactors, double pga, double s1, double fv,
                         double reduction = 0.5, const char* siteClass = "")
    {
        FootWall w;
        w.height = kHeight;
        w.length = 18.0;
        w.liveLoad = 250.0;
        w.loadFactors = loadFactors;
        w.pga = pga;
        w.s1 = s1;
        w.fv = fv;
        w.reduction = reduction;
        w.siteClass = siteClass;
        return w;
    }
    void fill(const char* loadFactors, double pga, double s1, double fv, double reduction = 0.5,
              const char* siteClass = "")
    {
        AashtoExample::fill(wall(loadFactors, pga, s1, fv, reduction, siteClass));
    }
};

// The eccentricity check leaves out the traffic on the reinforced zone; the
// bearing check counts it (1.75 x 250 psf x 18 ft = 7.875 kips/ft) in its load
// and its B'. By hand: F1 = 0.5 0.125 H^2 / 3 = 13.696, F2 = 0.25 H / 3 = 2.137
// kips/ft; M = 1.5 F1 H/3 + 1.75 F2 H/2 = 223.45 kip ft/ft. Whatever the
// MIN/MAX option, the eccentricity check takes the weights at EV 1.00 (E4's
// critical e, 3.87 ft; at EV 1.35 it prints 2.87) and the bearing check at
// EV 1.35.
TEST_F(AashtoExampleE4, EccentricityCheckLeavesOutTheLiveLoadOnTheReinforcedZone)
{
    const double h = kHeight, f1 = 0.5 * 0.125 * h * h / 3.0, f2 = 0.25 * h / 3.0;
    const double moment = 1.5 * f1 * h / 3.0 + 1.75 * f2 * h / 2.0; // kip ft/ft
    for (const char* option : {"MIN", "MAX"}) {
        fill(option, 0.0, 0.0, 0.0);
        const CellBlock ext = get("ExternalStability", "A2:A10");
        ASSERT_EQ(ext.size(), 9u);
        EXPECT_NEAR(ext[6][0].toDouble() / kFoot, 3.87, 0.01 * 3.87) << option << ": e";
        EXPECT_NEAR(ext[7][0].toDouble() / kFoot, 18.0 / 4.0, 1e-6) << option << ": L/4";
        // Bearing: e = M / (1.35 57.69 + 7.875) = 2.61 ft.
        const double bearingE = moment / (1.35 * 57.69 + 7.875);
        EXPECT_NEAR(ext[0][0].toDouble() / ext[1][0].toDouble() / kFoot, bearingE, 0.005 * bearingE)
            << option << ": e of the bearing check";
        EXPECT_NEAR(ext[3][0].toDouble() / kPlf / 1000.0, 1.35 * 57.69 + 7.875, 0.005 * 65.0)
            << option << ": bearing load";
    }
}

// Example E4's sliding and bearing as printed (Tables E4-6.1 to E4-6.3), under
// either MIN/MAX option: Strength I takes sliding from the critical pairing
// (weights at EV 1.00 against the thrust at EH 1.50: 1.37; at EV 1.35 E4
// prints 1.85) and bearing from Strength I max (6.70 ksf, ratio 1.736, just
// under the 1.738 of E4's critical row at EV 1.00, 5.86 ksf on B' = 11.19 ft,
// which is shown beside it; see AashtoGoverningBearing). Service I: factors 1.
// E4 reinforces the wall with steel, which this check does not model: only the
// external stability is tested here (its layers' Tmax and Le depend on the
// reinforcement type). Not printed, by hand from the printed numbers: B' =
// 18 - 2 e of the bearing check, e = 223.45 / (1.35 x 57.69 + 7.875) = 2.606
// ft (Strength I max) and (13.696 x 8.547 + 2.137 x 12.82) / (57.69 + 4.50) =
// 2.323 ft (Service I).
TEST_F(AashtoExampleE4, ExampleE4SlidingAndBearingAsPublished)
{
    struct LoadCase
    {
        const char* name;
        double limitState;
        double sliding, effectiveWidth, pressure; // printed; 0: not printed
        double widthAtEvMin, pressureAtEvMin;     // printed; 0: not printed
    };
    for (const char* option : {"MIN", "MAX"}) {
        for (const LoadCase& c :
             {LoadCase{"Strength I", 1, 1.37, 18.0 - 2 * 2.606, 6.70, 11.19, 5.86},
              LoadCase{"Service I", 2, 0, 18.0 - 2 * 2.323, 4.66, 0, 0}}) {
            SCOPED_TRACE(std::string(c.name) + ", load factors " + option);
            FootWall w = wall(option, 0.0, 0.0, 0.0);
            w.limitState = c.limitState;
            AashtoExample::fill(w);
            const CellBlock ext = get("ExternalStability", "A2:A10");
            ASSERT_EQ(ext.size(), 9u);
            const auto a = [&](size_t row) { return ext[row - 2][0].toDouble(); };
            const double effectiveWidth = design("Effective width B' (s)");
            expectPrinted(c.name, {
                                      {"B'", effectiveWidth, c.effectiveWidth, kFoot},
                                      {"bearing pressure", a(5) / effectiveWidth, c.pressure, kKsf},
                                  });
            if (c.sliding > 0.0) {
                expectPrinted(c.name,
                              {
                                  {"sliding CDR, EV 1.00", a(7) / a(6), c.sliding, 1.0},
                                  {"factored bearing resistance on that B' (by hand)", a(4),
                                   bearingResistance(c.effectiveWidth), 1000.0 * kPlf},
                                  {"B' at EV 1.00", design("Bearing check at EV minimum: effective width"),
                                   c.widthAtEvMin, kFoot},
                                  {"bearing pressure at EV 1.00",
                                   design("Bearing check at EV minimum: pressure"), c.pressureAtEvMin, kKsf},
                              });
            }
        }
    }
}

// Strength I checks bearing with the weights at both factors of EV: at 1.35
// the base carries the most (the largest pressure), at 1.00 the smaller load
// sits further off the middle and B' is narrower. The pairing with the smaller
// ratio of factored resistance to load governs, whatever the MIN/MAX option:
// the exchange reads its moment, vertical resultant, resistance and load
// (static rows 2 to 5), the sheet names it and the Design sheet shows both.
// By hand from the printed numbers, the factored resistance 0.65 x 0.5 x 0.125
// x 22.40 B'^2 kips/ft (bearingResistance):
// - E1 (traffic behind the crest, none on the reinforced zone). EV 1.00: M =
//   237.00 kip ft/ft over V = 62.36 kips/ft, e = 3.80 ft, B' = 18 - 2 x 3.80 =
//   10.40 ft, resistance 98.42, ratio 98.42 / 62.36 = 1.578, pressure 6.00 ksf.
//   EV 1.35: V = 81.65, e = 2.77, B' = 12.46 ft, resistance 141.28, ratio
//   1.730, pressure 6.55 ksf. EV 1.00 governs: the larger eccentricity of the
//   smaller load narrows B' more than the load drops.
// - E4 (traffic on the reinforced zone). EV 1.00, the printed critical row:
//   5.86 ksf on B' = 11.19 ft, V = 5.86 x 11.19 = 65.57, resistance 113.95,
//   ratio 1.738. EV 1.35: V = 1.35 x 57.69 + 7.875 = 85.76, e = 2.606 ft, B' =
//   12.79 ft, 6.70 ksf as printed, resistance 148.86, ratio 1.736. EV 1.35
//   governs, by 0.2 %; E4's critical row stays beside it in the Design sheet.
struct BearingPairing
{
    double load, width, pressure; // kips/ft, ft, ksf
};

struct GoverningBearingCase
{
    const char* name;
    bool exampleE1; // else E4
    BearingPairing evMin, evMax;
    bool evMinGoverns;
};

void PrintTo(const GoverningBearingCase& c, std::ostream* os)
{
    *os << c.name;
}

class AashtoGoverningBearing : public AashtoExampleE4,
                               public ::testing::WithParamInterface<GoverningBearingCase>
{
};

TEST_P(AashtoGoverningBearing, TheSmallerRatioOfTheTwoPairingsGoverns)
{
    const GoverningBearingCase& c = GetParam();
    const double kip = 1000.0 * kPlf;
    const auto ratio = [](const BearingPairing& p) { return bearingResistance(p.width) / p.load; };
    const BearingPairing& governing = c.evMinGoverns ? c.evMin : c.evMax;
    for (const char* option : {"MIN", "MAX"}) {
        SCOPED_TRACE(std::string(c.name) + ", load factors " + option);
        if (c.exampleE1)
            fillExampleE1(option);
        else
            fill(option, 0.0, 0.0, 0.0);
        const CellBlock ext = get("ExternalStability", "A2:A10");
        ASSERT_EQ(ext.size(), 9u);
        const auto a = [&](size_t row) { return ext[row - 2][0].toDouble(); };
        const double width = 18.0 * kFoot - 2.0 * std::abs(a(2) / a(3));
        expectPrinted("governing pairing, read back",
                      {
                          {"bearing ratio row 4 / row 5", a(4) / a(5), ratio(governing), 1.0},
                          {"bearing load", a(5), governing.load, kip},
                          {"vertical resultant", a(3), governing.load, kip},
                          {"B' from row 2 / row 3", width, governing.width, kFoot},
                          {"bearing pressure", a(5) / width, governing.pressure, kKsf},
                      });
        expectPrinted("both pairings in the Design sheet",
                      {
                          {"ratio at EV 1.00", design("Bearing check at EV minimum: ratio"), ratio(c.evMin), 1.0},
                          {"ratio at EV 1.35", design("Bearing check at EV maximum: ratio"), ratio(c.evMax), 1.0},
                          {"B' at EV 1.00", design("Bearing check at EV minimum: effective width"), c.evMin.width,
                           kFoot},
                          {"pressure at EV 1.00", design("Bearing check at EV minimum: pressure"),
                           c.evMin.pressure, kKsf},
                          {"B' at EV 1.35", design("Effective width B' (s)"), c.evMax.width, kFoot},
                          {"pressure at EV 1.35, the largest", design("Bearing check at EV maximum: pressure"),
                           c.evMax.pressure, kKsf},
                      });
        EXPECT_EQ(design("Bearing check: load factor EV of the pairing that governs"),
                  c.evMinGoverns ? 1.0 : 1.35);
        const CellBlock note = get("ExternalStability", "D2:D2");
        ASSERT_EQ(note.size(), 1u);
        EXPECT_TRUE(note[0][0].toString().startsWith(
            QString::fromLatin1(c.evMinGoverns ? "Weights at EV 1.00 govern" : "Weights at EV 1.35 govern")))
            << note[0][0].toString().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    StrengthI, AashtoGoverningBearing,
    ::testing::Values(GoverningBearingCase{"ExampleE1", true, {62.36, 10.40, 6.00}, {81.65, 12.46, 6.55}, true},
                      GoverningBearingCase{"ExampleE4", false, {65.57, 11.19, 5.86}, {85.76, 12.79, 6.70},
                                           false}),
    [](const auto& info) { return std::string(info.param.name); });

// Example E7, the wall of E4 under an earthquake (Extreme Event I, pp. E7-5 to
// E7-10, Table E7-4): kmax = 0.206 unreduced (the wall may not move), S1 =
// 0.177 and Fv = 1.0 on site class B (rock), so the wall height factor alpha =
// 1.2 (1 + 0.01 H (0.5 Fv S1 / kmax - 1)) = 1.0245 (kav = 0.211); KAE with
// kmax and delta = 30 degrees, PAE inclined at delta at H/2, half the inertia
// of the mass (0.5 kav W), the traffic's thrust 0.5 q H KAE; the weights at
// 1.00 (sliding, eccentricity) and 1.35 (E7's bearing check), whatever the
// MIN/MAX option. E7's bearing check, at EV 1.35, is read from the Design
// sheet: the exchange's rows 2 to 5 hold the governing pairing (see
// ExampleE7SeismicBearingTakesTheGoverningPairing). Every value below is E7's
// printed one, in kips, feet and ksf.
TEST_F(AashtoExampleE4, ExampleE7SeismicExternalAsPublished)
{
    for (const char* option : {"MIN", "MAX"}) {
        SCOPED_TRACE(std::string("load factors ") + option);
        fill(option, 0.206, 0.177, 1.0, 1.0, "B");
        const CellBlock ext = get("ExternalStability", "B2:B10");
        ASSERT_EQ(ext.size(), 9u);
        const double kip = 1000.0 * kPlf, ksf = 1000.0 * kPsf;
        const double bearingLoad = design("Vertical resultant of the bearing check, seismic");
        const double bearingE = design("Eccentricity e (e)");
        const double effectiveWidth = design("Effective width B' (e)");
        expectPrinted(
            "Extreme Event I",
            {
                {"alpha", design("Wall height factor alpha"), 1.0245, 1.0},
                {"kav = alpha kmax", design("Average coefficient of the reinforced mass"), 0.211,
                 1.0},
                {"KAE (kh = kmax = 0.206, delta = 30)", design("KAE (Mononobe"), 0.4785, 1.0},
                {"PAE = 0.5 KAE gamma H^2", design("Total seismic thrust PAE"), 19.65, kip},
                {"0.5 PIR = 0.5 kav W", 0.5 * design("Inertia of the reinforced mass"), 6.09, kip},
                {"horizontal force PAE cos(delta) + 0.5 PIR + 0.5 q H KAE", ext[4][0].toDouble(),
                 24.64, kip},
                {"V = W + PAE sin(delta)",
                 design("Vertical resultant without the live load on the reinforced zone, seismic"),
                 67.52, kip},
                {"sliding CDR", ext[5][0].toDouble() / ext[4][0].toDouble(), 1.58, 1.0},
                {"eccentricity, critical values", ext[6][0].toDouble(), 3.76, kFoot},
                {"bearing load 1.35 x 57.69 + 0.5 x 4.50 + 9.84", bearingLoad, 89.97, kip},
                {"eccentricity of the bearing check", bearingE, 2.83, kFoot},
                {"B'", effectiveWidth, 12.34, kFoot},
                {"bearing pressure", bearingLoad / effectiveWidth, 7.29, ksf},
            });
    }
}

// Extreme Event I checks bearing with the weights at both factors of EV, as
// Strength I does, and the smaller ratio governs. By hand from E7's printed
// numbers, the resistance (phi = 1.0) 0.5 x 0.125 x 22.40 B'^2 kips/ft:
// - EV 1.35 (E7's check): V = 89.97 kips/ft, e = 2.83 ft, B' = 12.34 ft,
//   resistance 213.19, ratio 2.370, 7.29 ksf.
// - EV 1.00: V = 67.52 + 0.5 x 4.50 = 69.77 kips/ft; the moment of E7's
//   critical values 3.76 x 67.52 = 253.88 kip ft/ft (the traffic on the
//   reinforced zone acts at the middle), e = 3.639 ft, B' = 18 - 2 x 3.639 =
//   10.722 ft, resistance 160.95, ratio 2.307, 6.51 ksf.
// EV 1.00 governs: the exchange's seismic rows 2 to 5 hold it, the Design
// sheet shows both, ExternalStability!E2 names it.
TEST_F(AashtoExampleE4, ExampleE7SeismicBearingTakesTheGoverningPairing)
{
    const double kip = 1000.0 * kPlf;
    for (const char* option : {"MIN", "MAX"}) {
        SCOPED_TRACE(std::string("load factors ") + option);
        fill(option, 0.206, 0.177, 1.0, 1.0, "B");
        const CellBlock ext = get("ExternalStability", "B2:B10");
        ASSERT_EQ(ext.size(), 9u);
        const auto b = [&](size_t row) { return ext[row - 2][0].toDouble(); };
        const double width = 18.0 * kFoot - 2.0 * std::abs(b(2) / b(3));
        expectPrinted("governing pairing (EV 1.00), read back",
                      {
                          {"bearing ratio row 4 / row 5", b(4) / b(5), 2.307, 1.0},
                          {"bearing load", b(5), 69.77, kip},
                          {"vertical resultant", b(3), 69.77, kip},
                          {"B' from row 2 / row 3", width, 10.722, kFoot},
                          {"bearing pressure", b(5) / width, 6.507, kKsf},
                      });
        expectPrinted("both pairings in the Design sheet",
                      {
                          {"ratio at EV 1.00", design("Seismic bearing check at EV minimum: ratio"), 2.307, 1.0},
                          {"ratio at EV 1.35", design("Seismic bearing check at EV maximum: ratio"), 2.370, 1.0},
                          {"B' at EV 1.00", design("Seismic bearing check at EV minimum: effective width"), 10.722,
                           kFoot},
                          {"pressure at EV 1.00", design("Seismic bearing check at EV minimum: pressure"), 6.507,
                           kKsf},
                          {"pressure at EV 1.35", design("Seismic bearing check at EV maximum: pressure"), 7.29,
                           kKsf},
                      });
        EXPECT_EQ(design("Seismic bearing check: load factor EV of the pairing that governs"), 1.0);
        const CellBlock note = get("ExternalStability", "E2:E2");
        ASSERT_EQ(note.size(), 1u);
        EXPECT_TRUE(note[0][0].toString().startsWith(QStringLiteral("Weights at EV 1.00 govern")))
            << note[0][0].toString().toStdString();
    }
}

// The site class a designer types beside S1 and Fv: rock (A, B; any case) adds
// 20 % to the wall height factor, any other class or none adds nothing. On
// E7's wall (H = 25.64 ft, kmax = 0.206, S1 = 0.177, Fv = 1.0), by hand:
// alpha = 1 + 0.2564 (0.5 x 0.177 / 0.206 - 1) = 0.8538, on rock 1.0245; the
// seismic horizontal force PAE cos 30 + 0.5 alpha kmax W + 0.5 q H KAE with
// KAE = 0.4785 (E7's), W = 57.69 kips/ft.
struct SiteClassCase
{
    const char* name;
    const char* siteClass;
    double alpha;
};

void PrintTo(const SiteClassCase& c, std::ostream* os)
{
    *os << c.name;
}

class AashtoSiteClass : public AashtoExampleE4, public ::testing::WithParamInterface<SiteClassCase>
{
};

TEST_P(AashtoSiteClass, RockRaisesTheWallHeightFactorByOneFifth)
{
    const SiteClassCase& c = GetParam();
    fill("MAX", 0.206, 0.177, 1.0, 1.0, c.siteClass);
    const double h = kHeight, kae = 0.4785;
    const double horizontal = 0.5 * 0.125 * h * h * kae * std::cos(M_PI / 6.0) +
                              0.5 * c.alpha * 0.206 * 57.69 + 0.5 * 0.25 * h * kae;
    EXPECT_NEAR(design("Wall height factor alpha"), c.alpha, 0.0005 * c.alpha);
    const CellBlock ext = get("ExternalStability", "B6:B6");
    ASSERT_EQ(ext.size(), 1u);
    EXPECT_NEAR(ext[0][0].toDouble() / kPlf / 1000.0, horizontal, 0.005 * horizontal);
}

INSTANTIATE_TEST_SUITE_P(ExampleE7, AashtoSiteClass,
                         ::testing::Values(SiteClassCase{"NotGiven", "", 0.8538},
                                           SiteClassCase{"ClassA", "A", 1.0245},
                                           SiteClassCase{"ClassB", "B", 1.0245},
                                           SiteClassCase{"ClassBLowerCase", "b", 1.0245},
                                           SiteClassCase{"ClassC", "C", 0.8538},
                                           SiteClassCase{"ClassD", "D", 0.8538}),
                         [](const auto& info) { return std::string(info.param.name); });

// With S1 and Fv blank (the program sends neither), alpha is 1: the inertia
// takes kh itself. kh = 0.5 x 0.4: KAE = 0.47125, PAE cos 30 = 16.769, 0.5 kh W
// = 5.769, the traffic's thrust 0.5 q H KAE = 1.510 kips/ft.
TEST_F(AashtoExampleE4, WallHeightFactorIsOneWithoutTheSpectrum)
{
    fill("MIN", 0.4, 0.0, 0.0);
    const double kh = 0.5 * 0.4, h = kHeight, kae = mononobeOkabe(30.0, kh, 30.0, 0.0);
    const double horizontal =
        0.5 * 0.125 * h * h * kae * std::cos(M_PI / 6.0) + 0.5 * kh * 57.69 + 0.5 * 0.25 * h * kae;
    EXPECT_NEAR(design("Wall height factor alpha"), 1.0, 1e-12);
    const CellBlock ext = get("ExternalStability", "B6:B6");
    ASSERT_EQ(ext.size(), 1u);
    EXPECT_NEAR(ext[0][0].toDouble() / kPlf / 1000.0, horizontal, 0.002 * horizontal);
}

} // namespace

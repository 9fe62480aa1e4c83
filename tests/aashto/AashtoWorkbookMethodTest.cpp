// The design workbook's method, computed in LibreOffice: published worked
// examples and walls computed by hand.
#include "tests/support/WorkbookFixture.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kFoot = 0.3048;
constexpr double kPcf = 0.1570874638; // kN/m3 per lb/ft3
constexpr double kPlf = 0.0145939029; // kN/m per lb/ft
constexpr double kPsf = 0.04788026;   // kPa per lb/ft2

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

// The sliding resistance counts the vertical parts of the earth and traffic
// thrusts (factored by EH 1.5 and LS 1.75) with the weights at EV 1.0: the
// example's capacity over demand is 1.12 (without them 0.99, a false failure).
TEST_F(AashtoWorkbookMethod, ExampleE1SlidesAtThePublishedRatio)
{
    fillExampleE1("MIN");
    const CellBlock ext = get("ExternalStability", "A2:A7");
    ASSERT_EQ(ext.size(), 6u);
    const double demand = ext[4][0].toDouble(), capacity = ext[5][0].toDouble();
    ASSERT_GT(demand, 0.0);
    EXPECT_NEAR(capacity / demand, 1.12, 0.01);
}

// The broken backslope loads the layers as the surcharge of 1/2 (0.7 H) tan(beta)
// = 3.5 ft of fill (less than the 9 ft of the slope), not the mean height of the
// slope over the reinforcement (4.5 ft); the pull-out of the example's top and
// bottom layers (5,378 and 37,975 lb/ft) stays as published.
TEST_F(AashtoWorkbookMethod, ExampleE1LayersCarryTheSlopeAsTheMethodsSurcharge)
{
    fillExampleE1("MAX");
    const CellBlock rows = get("InternalStability", "C6:V16");
    ASSERT_EQ(rows.size(), 11u);
    struct Layer
    {
        size_t row;
        const char* name;
        double depth, spacing, pullout; // ft, ft, lb/ft
    };
    const double ka = std::pow(std::tan((45.0 - 17.0) * M_PI / 180.0), 2);
    for (const Layer& l : {Layer{0, "layer 11 (top)", 0.67, 1.67, 5378}, Layer{10, "layer 1 (bottom)", 19.33, 1.0, 37975}}) {
        const auto& r = rows[l.row];
        ASSERT_EQ(r.size(), 20u);
        const double sigma = 125.0 * (l.depth + 3.5); // psf
        EXPECT_NEAR(r[4].toDouble() / kPsf, sigma, 0.005 * sigma) << l.name << ": vertical stress";
        const double tmax = 1.35 * ka * sigma * l.spacing; // lb/ft
        EXPECT_NEAR(r[3].toDouble() / kPlf, tmax, 0.005 * tmax) << l.name << ": Tmax";
        EXPECT_NEAR(r[6].toDouble() / kPlf, l.pullout, 0.01 * l.pullout) << l.name << ": Pr";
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
    // M = 1.5 114 2 + 1.75 24 3 = 468; V = 1.35 478.8 + 1.75 12 4.2 = 734.58;
    // e = 0.6371, B' = 2.9258 m; phi qn B' = 0.65 (0.5 19 B' Ngamma(30) = 22.40) B'.
    EXPECT_NEAR(ext[0][0].toDouble(), 468.0, 0.5) << "moment";
    EXPECT_NEAR(ext[1][0].toDouble(), 734.58, 0.5) << "vertical resultant";
    EXPECT_NEAR(ext[3][0].toDouble(), 734.58, 0.5) << "bearing load";
    const double b = 4.2 - 2 * 468.0 / 734.58;
    const double resistance = 0.65 * 0.5 * 19.0 * b * 22.4025 * b;
    EXPECT_NEAR(ext[2][0].toDouble(), resistance, 0.002 * resistance) << "bearing resistance on B' = " << b;
}

// An earthquake of PGA 0.3 on the level wall: total Mononobe-Okabe thrust with
// kv = 0, KAE = 0.5693, PAE = 194.71 kN/m; the inertia of the whole reinforced
// mass PIR = 0.3 478.8 = 143.64 kN/m; PAE + 0.5 PIR (266.53) governs over
// F1 + PIR (257.64). Inside, Pi = 0.3 Wa, Wa = 0.5 19 6^2 tan(28) = 181.84 kN/m,
// shared by tributary height: 0.6 / 6 of it on each layer.
TEST_F(AashtoWorkbookMethod, SeismicWallTakesTheTotalThrustAndTheWholeMassInertia)
{
    fillLevelWall(0.0, 0.3);
    const CellBlock ext = get("ExternalStability", "B2:B7");
    ASSERT_EQ(ext.size(), 6u);
    EXPECT_NEAR(ext[4][0].toDouble(), 194.71 + 0.5 * 143.64, 0.3) << "horizontal force";
    EXPECT_NEAR(ext[0][0].toDouble(), (194.71 + 0.5 * 143.64) * 3.0, 1.0) << "moment (thrust at H/2, PIR at H/2)";
    EXPECT_NEAR(ext[1][0].toDouble(), 478.8, 0.1) << "vertical resultant";
    EXPECT_NEAR(ext[5][0].toDouble(), 478.8 * std::tan(M_PI / 6), 0.1) << "sliding resistance";
    const CellBlock top = get("InternalStability", "C6:V6");
    ASSERT_EQ(top.size(), 1u);
    const double ka = std::pow(std::tan((45.0 - 17.0) * M_PI / 180.0), 2);
    const double pi = 0.3 * 0.5 * 19.0 * 36.0 * std::tan(28.0 * M_PI / 180.0);
    const double total = ka * 19.0 * 0.3 * 0.6 + pi * 0.6 / 6.0;
    EXPECT_NEAR(top[0][15].toDouble(), total, 0.002 * total) << "seismic load of the top layer";
}

} // namespace

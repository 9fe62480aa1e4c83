#include "standards/CADODatabase.h"
#include "standards/tables/TClassiMoltiplicatori.h"
#include "standards/tables/TCombinazioni.h"
#include "standards/tables/TFacingStandard.h"
#include "standards/tables/TGeotessili.h"
#include "standards/tables/TGruppi.h"
#include "standards/tables/TLingua.h"
#include "standards/tables/TMetallicStandard.h"
#include "standards/tables/TMoltiplicatori.h"
#include "standards/tables/TMoltiplicatoriRinforzi.h"
#include "standards/tables/TNormative.h"
#include "standards/tables/TOstrelStandard.h"
#include "standards/tables/TPolymericStandard.h"
#include "standards/tables/TPu.h"
#include "standards/tables/TQueryMoltiplicatori.h"
#include "standards/tables/TVersion.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "tests/support/QtPrinters.h"

namespace {

constexpr qint32 kEnglish = 1;
constexpr qint32 kItalian = 2;
constexpr qint32 kDA1 = 2;
constexpr qint32 kNTC = 5;
constexpr qint32 kAashto = 6;

// The shipped database, built from data/standards by the build.
class StandardsTablesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_db = std::make_unique<CADODatabase>(true);
        ASSERT_TRUE(s_db->Open(
            CADODatabase::BuildConnectionString(QStringLiteral(STANDARDS_DB_PATH), QString())))
            << s_db->GetLastErrorString().toStdString();
    }
    static void TearDownTestSuite() { s_db.reset(); }

    // The given column of every row, as texts.
    static QStringList texts(CADORecordset& rs, const char* name)
    {
        QStringList values;
        for (rs.MoveFirst(); !rs.IsEof(); rs.MoveNext()) {
            QString v;
            EXPECT_TRUE(rs.GetFieldValue(QString::fromUtf8(name), v));
            values.append(v);
        }
        return values;
    }

    // Class id -> factor of one combination.
    static std::map<qint32, double> factors(qint32 combination)
    {
        TMoltiplicatori table(*s_db);
        EXPECT_TRUE(table.Open(table.FormatSelectByCombination(combination)));
        std::map<qint32, double> map;
        for (; !table.IsEof(); table.MoveNext()) {
            qint32 cls = 0;
            double factor = 0;
            EXPECT_TRUE(table.GetFieldValue(QStringLiteral("ID Classe"), cls));
            EXPECT_TRUE(table.GetFieldValue(QStringLiteral("Moltiplicatore"), factor));
            map[cls] = factor;
        }
        return map;
    }

    static std::unique_ptr<CADODatabase> s_db;
};

std::unique_ptr<CADODatabase> StandardsTablesTest::s_db;

TEST_F(StandardsTablesTest, EveryTableClassOpensWithItsDefaultText)
{
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<CADORecordset>()>>>
        classes = {
            {"TGeotessili", [] { return std::make_unique<TGeotessili>(*s_db); }},
            {"TMoltiplicatori", [] { return std::make_unique<TMoltiplicatori>(*s_db); }},
            {"TMoltiplicatoriRinforzi",
             [] { return std::make_unique<TMoltiplicatoriRinforzi>(*s_db); }},
            {"TLingua", [] { return std::make_unique<TLingua>(*s_db); }},
            {"TClassiMoltiplicatori",
             [] { return std::make_unique<TClassiMoltiplicatori>(*s_db); }},
            {"TCombinazioni", [] { return std::make_unique<TCombinazioni>(*s_db); }},
            {"TNormative", [] { return std::make_unique<TNormative>(*s_db); }},
            {"TGruppi", [] { return std::make_unique<TGruppi>(*s_db); }},
            {"TQueryMoltiplicatori", [] { return std::make_unique<TQueryMoltiplicatori>(*s_db); }},
            {"TPu", [] { return std::make_unique<TPu>(*s_db); }},
            {"TVersion", [] { return std::make_unique<TVersion>(*s_db); }},
            {"TFacingStandard", [] { return std::make_unique<TFacingStandard>(*s_db); }},
            {"TMetallicStandard", [] { return std::make_unique<TMetallicStandard>(*s_db); }},
            {"TPolymericStandard", [] { return std::make_unique<TPolymericStandard>(*s_db); }},
            {"TOstrelStandard", [] { return std::make_unique<TOstrelStandard>(*s_db); }},
        };
    for (const auto& [name, make] : classes) {
        std::unique_ptr<CADORecordset> table = make();
        ASSERT_TRUE(table->OpenDefault())
            << name << ": " << table->GetLastErrorString().toStdString();
        EXPECT_FALSE(table->IsBof()) << name;
    }
}

TEST_F(StandardsTablesTest, GroupsAndStandardsOfALanguage)
{
    TGruppi groups(*s_db);
    ASSERT_TRUE(groups.Open(groups.FormatSelect(kEnglish, 0)));
    EXPECT_EQ(texts(groups, "ID Gruppo"), QStringList({QStringLiteral("1"), QStringLiteral("2"),
                                                       QStringLiteral("3"), QStringLiteral("4")}));
    ASSERT_TRUE(groups.Open(groups.FormatSelect(kItalian, 3)));
    EXPECT_EQ(texts(groups, "Descrizione"), QStringList(QStringLiteral("Italia - NTC 2018")));
    EXPECT_TRUE(groups.GetSelect().sql.endsWith(QLatin1Char(' ')));

    TNormative standards(*s_db);
    ASSERT_TRUE(standards.Open(standards.FormatSelect(kEnglish, 2, 0)));
    EXPECT_EQ(texts(standards, "ID Normativa"),
              QStringList({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    // A standard id wins over the group.
    ASSERT_TRUE(standards.Open(standards.FormatSelect(kEnglish, 2, kNTC)));
    EXPECT_EQ(texts(standards, "ID Gruppo"), QStringList(QStringLiteral("3")));
    ASSERT_TRUE(standards.FindFirst(QStringLiteral("[ID Normativa]=5")));
    for (const char* flag : {"Stabilità", "Muro", "Scorrimento", "Cedimento"}) {
        int value = 0;
        ASSERT_TRUE(standards.GetFieldValue(QString::fromUtf8(flag), value)) << flag;
        EXPECT_EQ(value, 1) << flag;
    }
}

TEST_F(StandardsTablesTest, ClassesOfAStandardByType)
{
    TClassiMoltiplicatori classes(*s_db);
    ASSERT_TRUE(classes.Open(classes.FormatSelect(kEnglish, kDA1, 0)));
    EXPECT_EQ(classes.GetRecordCount(), 19);

    ASSERT_TRUE(classes.Open(classes.FormatSelect(kEnglish, kDA1, 8)));
    EXPECT_EQ(texts(classes, "ID Classe"), QStringList(QStringLiteral("20801")));

    // The first row of a type is the class new objects get.
    const std::pair<qint32, const char*> firsts[] = {{1, "Variable load, unfavourable"},
                                                     {3, "Soil weight, unfavourable"}};
    for (const auto& [type, description] : firsts) {
        ASSERT_TRUE(classes.Open(classes.FormatSelect(kEnglish, kNTC, type)));
        QString text;
        ASSERT_TRUE(classes.GetFieldValue(QStringLiteral("Descrizione"), text));
        EXPECT_EQ(text, QString::fromUtf8(description));
    }
    ASSERT_TRUE(classes.Open(classes.FormatSelect(kItalian, kNTC, 7)));
    EXPECT_EQ(texts(classes, "Descrizione"), QStringList(QStringLiteral("Capacità portante")));
}

TEST_F(StandardsTablesTest, CombinationsAndTheirFactors)
{
    TCombinazioni combinations(*s_db);
    ASSERT_TRUE(combinations.Open(combinations.FormatSelect(kEnglish, kDA1, 2)));
    EXPECT_EQ(texts(combinations, "ID Combinazione"),
              QStringList({QStringLiteral("204"), QStringLiteral("205"), QStringLiteral("206"),
                           QStringLiteral("207")}));
    ASSERT_TRUE(combinations.Open(combinations.FormatSelect(kEnglish, kDA1, 0)));
    EXPECT_EQ(combinations.GetRecordCount(), 11);

    // EN 1997-1 DA1 Combination 2: A2 + M2 + R1.
    const std::map<qint32, double> c2 = factors(202);
    EXPECT_DOUBLE_EQ(c2.at(20101), 1.3);        // variable unfavourable
    EXPECT_DOUBLE_EQ(c2.at(20102), 0.0);        // variable favourable
    EXPECT_DOUBLE_EQ(c2.at(20301), 1.0);        // soil weight
    EXPECT_DOUBLE_EQ(c2.at(20801), 1.25);       // tan phi'
    EXPECT_DOUBLE_EQ(c2.at(20201), 1.25);       // c'
    EXPECT_FLOAT_EQ(float(c2.at(21001)), 1.4f); // cu
    EXPECT_DOUBLE_EQ(c2.at(20401), 0.0);        // no earthquake in a static combination
    EXPECT_DOUBLE_EQ(c2.at(20901), 1.0);

    // AASHTO Strength I, walls: bearing divided by 1/0.65.
    const std::map<qint32, double> strength = factors(604);
    EXPECT_FLOAT_EQ(float(strength.at(60701)), 1.5385f);
    EXPECT_FLOAT_EQ(float(strength.at(60101)), 1.75f);
    EXPECT_FLOAT_EQ(float(strength.at(60301)), 1.35f);

    // NTC 2018 seismic: actions 1.0, kh and kv applied, bearing 1.2.
    const std::map<qint32, double> seismic = factors(505);
    EXPECT_DOUBLE_EQ(seismic.at(50401), 1.0);
    EXPECT_FLOAT_EQ(float(seismic.at(50701)), 1.2f);
}

TEST_F(StandardsTablesTest, WallCombinationsCarryTheirChecks)
{
    const struct
    {
        qint32 combination;
        bool sliding, overturning, bearing;
    } cases[] = {{204, true, false, true},
                 {206, false, true, false},
                 {207, true, true, true},
                 {102, true, true, true},
                 {604, true, true, true}};
    for (const auto& c : cases) {
        TQueryMoltiplicatori table(*s_db);
        ASSERT_TRUE(table.Open(table.FormatSelectByCombination(c.combination)));
        EXPECT_EQ(table.FindFirst(QStringLiteral("[ID Tipo]=5")), c.sliding) << c.combination;
        EXPECT_EQ(table.FindFirst(QStringLiteral("[ID Tipo]=6")), c.overturning) << c.combination;
        EXPECT_EQ(table.FindFirst(QStringLiteral("[ID Tipo]=7")), c.bearing) << c.combination;
    }
}

// Every combination gives a factor to every class of actions and soil parameters of
// its standard, and every standard has a class of every type.
TEST_F(StandardsTablesTest, FactorTablesAreComplete)
{
    CADORecordset missing(*s_db);
    ASSERT_TRUE(missing.Open(QStringLiteral(
        "SELECT c.[ID Combinazione], k.[ID Classe] FROM [Combinazioni di carico] c "
        "JOIN [Classi Moltiplicatori] k ON k.[ID Normativa] = c.[ID Normativa] "
        "WHERE k.[ID Tipo] IN (1, 2, 3, 4, 8, 10) AND NOT EXISTS (SELECT 1 FROM Moltiplicatori m "
        "WHERE m.[ID Combinazione] = c.[ID Combinazione] AND m.[ID Classe] = k.[ID Classe])")));
    EXPECT_TRUE(missing.IsEof());

    CADORecordset types(*s_db);
    ASSERT_TRUE(types.Open(QStringLiteral(
        "SELECT [ID Normativa], count(DISTINCT [ID Tipo]) AS n FROM [Classi Moltiplicatori] "
        "GROUP BY 1")));
    EXPECT_EQ(types.GetRecordCount(), 6);
    for (; !types.IsEof(); types.MoveNext()) {
        int n = 0;
        ASSERT_TRUE(types.GetFieldValue(QStringLiteral("n"), n));
        EXPECT_EQ(n, 15);
    }

    CADORecordset texts(*s_db);
    ASSERT_TRUE(texts.Open(QStringLiteral(
        "SELECT c.[ID Combinazione] FROM [Combinazioni di carico] c, Lingua l WHERE NOT EXISTS "
        "(SELECT 1 FROM [Combinazioni Testi] t WHERE t.[ID Combinazione] = c.[ID Combinazione] "
        "AND t.[ID Lingua] = l.[ID Lingua])")));
    EXPECT_TRUE(texts.IsEof()) << "every combination is described in every language";
}

TEST_F(StandardsTablesTest, GabionMeshesWiresAndPu)
{
    TPu pu(*s_db);
    ASSERT_TRUE(pu.Open(pu.FormatSelectDistinct(true, std::nullopt)));
    EXPECT_EQ(texts(pu, "maglia"), QStringList({QStringLiteral("6x8"), QStringLiteral("8x10"),
                                                QStringLiteral("10x12")}));
    EXPECT_TRUE(pu.GetSelect().sql.endsWith(QStringLiteral(" ;")));

    ASSERT_TRUE(pu.Open(pu.FormatSelectDistinct(false, QStringLiteral("8X10"))));
    EXPECT_EQ(texts(pu, "D filo"), QStringList({QStringLiteral("2,7"), QStringLiteral("3,0"),
                                                QStringLiteral("2,7/3,7")}));
    // The mesh and wire of a new gabion wall are offered; 3,0 is not enabled.
    ASSERT_TRUE(pu.Open(pu.FormatSelectDistinct(true, QStringLiteral("10x12"))));
    EXPECT_EQ(texts(pu, "D filo"), QStringList(QStringLiteral("2,7")));

    const struct
    {
        double height;
        bool diaphragms;
        const char* mesh;
        const char* wire;
        float expected;
    } cases[] = {{1.0, true, "8x10", "2,7", 8.6f},   {0.5, true, "8x10", "2,7", 12.0f},
                 {1.5, true, "8x10", "2,7", 8.6f},   {0.5, false, "8x10", "2,7", 11.2f},
                 {1.0, true, "8x10", "3,0", 10.62f}, {1.0, true, "8x10", "2.7", 0.0f},
                 {1.0, true, "10x12", "2,7", 6.88f}};
    for (const auto& c : cases) {
        ASSERT_TRUE(
            pu.Open(pu.FormatSelectPu(TPu::HeightClass(c.height), c.diaphragms,
                                      QString::fromUtf8(c.mesh), QString::fromUtf8(c.wire))));
        float value = 0.0f;
        if (!pu.IsEof()) {
            ASSERT_TRUE(pu.GetFieldValue(QStringLiteral("Pu"), value));
        }
        EXPECT_FLOAT_EQ(value, c.expected) << c.height << " " << c.mesh << " " << c.wire;
    }
}

TEST_F(StandardsTablesTest, LanguagesVersionAndProducts)
{
    TLingua languages(*s_db);
    ASSERT_TRUE(languages.OpenDefault());
    ASSERT_TRUE(languages.FindFirst(QStringLiteral("Descrizione = 'ITALIANO'")));
    qint32 id = 0;
    ASSERT_TRUE(languages.GetFieldValue(QStringLiteral("ID Lingua"), id));
    EXPECT_EQ(id, kItalian);

    TVersion version(*s_db);
    ASSERT_TRUE(version.OpenDefault());
    QString product;
    QDateTime date;
    ASSERT_TRUE(version.GetFieldValue(QStringLiteral("ProductVersion"), product));
    ASSERT_TRUE(version.GetFieldValue(QStringLiteral("FileVersion"), date));
    EXPECT_EQ(product, QStringLiteral("1.0.0"));
    EXPECT_EQ(date.date(), QDate(2026, 12, 1));

    TGeotessili products(*s_db);
    ASSERT_TRUE(products.OpenDefault());
    ASSERT_TRUE(products.FindFirst(QStringLiteral("[ID]=11")));
    qint16 type = 0;
    float strength = 0, rupture = 0;
    QString model;
    ASSERT_TRUE(products.GetFieldValue(QStringLiteral("Tipo"), type));
    ASSERT_TRUE(products.GetFieldValue(QStringLiteral("Resistenza"), strength));
    ASSERT_TRUE(products.GetFieldValue(QStringLiteral("CS Rottura"), rupture));
    ASSERT_TRUE(products.GetFieldValue(QStringLiteral("Modello"), model));
    EXPECT_EQ(type, 3);
    EXPECT_FLOAT_EQ(strength, 55.0f);
    EXPECT_FLOAT_EQ(rupture, 1.99f);
    EXPECT_EQ(model, QStringLiteral("GX 55"));

    TMoltiplicatoriRinforzi coefficients(*s_db);
    ASSERT_TRUE(coefficients.Open(coefficients.FormatSelectByNormative(kAashto)));
    ASSERT_TRUE(coefficients.FindFirst(QStringLiteral("[ID Modello]=30")));
    ASSERT_TRUE(coefficients.GetFieldValue(QStringLiteral("CS Rott2"), rupture));
    EXPECT_FLOAT_EQ(rupture, 7.0f);
    ASSERT_TRUE(coefficients.Open(coefficients.FormatSelectByNormative(kDA1)));
    EXPECT_TRUE(coefficients.IsBof());
}

TEST_F(StandardsTablesTest, ReinforcedWallStandards)
{
    TPolymericStandard polymeric(*s_db);
    ASSERT_TRUE(polymeric.OpenDefault());
    EXPECT_EQ(polymeric.GetRecordCount(), 3) << "the disabled strip is not offered";
    ASSERT_TRUE(polymeric.Open(polymeric.FormatSelectById(4)));
    float creep = 0;
    ASSERT_TRUE(polymeric.GetFieldValue(QStringLiteral("FS_Creep"), creep));
    EXPECT_FLOAT_EQ(creep, 1.45f);

    TFacingStandard facing(*s_db);
    ASSERT_TRUE(facing.Open(facing.FormatSelectById(1)));
    float pitch = 0;
    ASSERT_TRUE(facing.GetFieldValue(QStringLiteral("pitch"), pitch));
    EXPECT_FLOAT_EQ(pitch, 0.75f);

    TMetallicStandard metallic(*s_db);
    ASSERT_TRUE(metallic.Open(metallic.FormatSelectById(2)));
    QString name;
    ASSERT_TRUE(metallic.GetFieldValue(QStringLiteral("Nome"), name));
    EXPECT_EQ(name, QStringLiteral("Ribbed strip 50 x 4"));

    TOstrelStandard ostrel(*s_db);
    ASSERT_TRUE(ostrel.Open(ostrel.FormatSelectById(2)));
    qint32 standard = 0;
    ASSERT_TRUE(ostrel.GetFieldValue(QStringLiteral("ID Normativa"), standard));
    EXPECT_EQ(standard, kNTC);
    ASSERT_TRUE(ostrel.Open(ostrel.FormatSelectById(99)));
    EXPECT_TRUE(ostrel.IsEof());
}

} // namespace

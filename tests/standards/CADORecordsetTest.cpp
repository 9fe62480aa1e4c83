#include "standards/CADORecordset.h"
#include "standards/CADODatabase.h"
#include "standards/FindCriteria.h"
#include "standards/tables/TPu.h"
#include "tests/support/TestFiles.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <variant>

#include "tests/support/QtPrinters.h"

namespace {

// A small database written for the test, opened on its own connection.
class RecordsetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = testfiles::outputDir() + QStringLiteral("/fixture.sqlite");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_path.toUtf8().constData(), &db), SQLITE_OK);
        const char* sql = R"(
            CREATE TABLE Typed (ID INTEGER PRIMARY KEY, Name TEXT COLLATE NOCASE, Big INTEGER,
                                Small SMALLINT, Flag BOOLEAN, Ratio REAL, Factor SINGLE,
                                Made DATETIME, Raw BLOB);
            INSERT INTO Typed VALUES
                (1, 'alpha', 40000, 12, 1, 2.5, 1.35, '2024-03-05 06:07:08', x'00ff'),
                (2, 'Beta''s', -70000, -3, 0, -2.5, 0.1, '1899-12-30 00:00:00', NULL),
                (3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
                (4, '42', 3000000000, 70000, 2, 1e300, 2.0, 'not a date', NULL);
            CREATE TABLE Empty (ID INTEGER);
            CREATE TABLE [Valori Pu] (ID INTEGER PRIMARY KEY, maglia TEXT COLLATE NOCASE,
                                      [D filo] TEXT COLLATE NOCASE, altezza INTEGER,
                                      diaframmi BOOLEAN, Enabled BOOLEAN, Pu REAL);
            INSERT INTO [Valori Pu] (maglia, [D filo], altezza, diaframmi, Enabled, Pu) VALUES
                ('8x10', '2.7', 2, 1, 1, 8.6),
                ('8x10"', 'quote', 2, 1, 1, 1.0),
                ('8x10''', 'apostrophe', 2, 1, 1, 1.0),
                ('8%10', 'percent', 2, 1, 1, 1.0),
                ('8x10 OR 1=1', 'keywords', 2, 1, 1, 1.0),
                ('8x10'' OR ''1''=''1', 'injection', 2, 1, 1, 1.0),
                ('8_10', 'underscore', 2, 1, 1, 1.0),
                ('maglia', 'column name', 2, 1, 1, 1.0);
        )";
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
        sqlite3_close(db);
        ASSERT_TRUE(m_db.Open(CADODatabase::BuildConnectionString(m_path, QString())));
    }

    // The texts of one column over every row.
    QStringList column(CADORecordset& rs, const QString& name)
    {
        QStringList values;
        for (rs.MoveFirst(); !rs.IsEof(); rs.MoveNext()) {
            QString v;
            EXPECT_TRUE(rs.GetFieldValue(name, v));
            values.append(v);
        }
        return values;
    }

    QString m_path;
    CADODatabase m_db{true};
};

using Expected = std::variant<std::monostate, qint32, double, QString>;

struct ConversionCase
{
    int row;
    const char* column;
    char destination;  // 'i' int32, 's' int16, 'f' float, 'd' double, 't' text
    Expected expected; // monostate: the read fails and keeps the destination
};

void PrintTo(const ConversionCase& c, std::ostream* os)
{
    *os << "row " << c.row << ", " << c.column << " as '" << c.destination << "'";
}

class GetFieldValueTest : public RecordsetTest, public ::testing::WithParamInterface<ConversionCase>
{
};

TEST_P(GetFieldValueTest, ConvertsByDestinationAndValueType)
{
    const ConversionCase c = GetParam();
    CADORecordset rs(m_db);
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM Typed ORDER BY ID")));
    for (int i = 1; i < c.row; ++i)
        rs.MoveNext();
    const QString name = QString::fromLatin1(c.column);
    const bool fails = std::holds_alternative<std::monostate>(c.expected);
    switch (c.destination) {
    case 'i': {
        qint32 v = 777;
        ASSERT_EQ(rs.GetFieldValue(name, v), !fails);
        EXPECT_EQ(v, fails ? 777 : std::get<qint32>(c.expected));
        break;
    }
    case 's': {
        qint16 v = 777;
        ASSERT_EQ(rs.GetFieldValue(name, v), !fails);
        EXPECT_EQ(v, fails ? 777 : std::get<qint32>(c.expected));
        break;
    }
    case 'f': {
        float v = 777.0f;
        ASSERT_EQ(rs.GetFieldValue(name, v), !fails);
        EXPECT_FLOAT_EQ(v, fails ? 777.0f : float(std::get<double>(c.expected)));
        break;
    }
    case 'd': {
        double v = 777.0;
        ASSERT_EQ(rs.GetFieldValue(name, v), !fails);
        EXPECT_DOUBLE_EQ(v, fails ? 777.0 : std::get<double>(c.expected));
        break;
    }
    default: {
        QString v = QStringLiteral("unchanged");
        ASSERT_EQ(rs.GetFieldValue(name, v), !fails);
        EXPECT_EQ(v, fails ? QStringLiteral("unchanged") : std::get<QString>(c.expected));
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, GetFieldValueTest,
    ::testing::Values(
        // integers past 32767 keep their value
        ConversionCase{1, "Big", 'i', qint32(40000)}, ConversionCase{2, "Big", 'i', qint32(-70000)},
        ConversionCase{4, "Big", 'i', {}},   // beyond 32 bits: fails, never wraps
        ConversionCase{4, "Small", 's', {}}, // beyond 16 bits
        ConversionCase{2, "Small", 's', qint32(-3)}, ConversionCase{1, "Big", 'f', 40000.0},
        ConversionCase{1, "Big", 't', QStringLiteral("40000")},
        // reals into integers round half away from zero
        ConversionCase{1, "Ratio", 'i', qint32(3)}, ConversionCase{2, "Ratio", 'i', qint32(-3)},
        ConversionCase{4, "Ratio", 'i', {}}, // 1e300 has no int
        ConversionCase{1, "Ratio", 't', QStringLiteral("2.5")},
        ConversionCase{2, "Ratio", 'd', -2.5}, ConversionCase{1, "Factor", 'f', 1.35},
        ConversionCase{1, "Factor", 't', QStringLiteral("1.350000024")}, // single: 10 digits
        ConversionCase{2, "Factor", 't', QStringLiteral("0.1000000015")},
        // booleans
        ConversionCase{1, "Flag", 't', QStringLiteral("T")},
        ConversionCase{2, "Flag", 't', QStringLiteral("F")},
        ConversionCase{4, "Flag", 'i', qint32(1)}, ConversionCase{2, "Flag", 'i', qint32(0)},
        // nulls
        ConversionCase{3, "Big", 'i', qint32(0)}, ConversionCase{3, "Small", 's', qint32(0)},
        ConversionCase{3, "Ratio", 'f', 0.0}, ConversionCase{3, "Name", 't', QString()},
        ConversionCase{3, "Flag", 't', QString()},
        // texts
        ConversionCase{2, "Name", 't', QStringLiteral("Beta's")},
        ConversionCase{4, "Name", 'i', qint32(42)}, ConversionCase{1, "Name", 'i', {}},
        ConversionCase{1, "Name", 'f', {}},
        // dates
        ConversionCase{1, "Made", 't', QStringLiteral("2024-03-05 06:07:08")},
        ConversionCase{2, "Made", 'd', 0.0}, ConversionCase{1, "Made", 'i', {}},
        ConversionCase{4, "Made", 't', QStringLiteral("not a date")},
        // blobs and unknown columns
        ConversionCase{1, "Raw", 't', QString()}, ConversionCase{1, "Raw", 'd', {}},
        ConversionCase{1, "NoSuchColumn", 't', {}},
        // column names without regard to case
        ConversionCase{1, "big", 'i', qint32(40000)}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) {
        return std::to_string(info.index) + "_row" + std::to_string(info.param.row) + "_" +
               info.param.column + "_" + info.param.destination;
    });

TEST_F(RecordsetTest, DatesReadAsDatesWithAFormatOrNull)
{
    CADORecordset rs(m_db);
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM Typed ORDER BY ID")));
    QDateTime made;
    ASSERT_TRUE(rs.GetFieldValue(QStringLiteral("Made"), made));
    EXPECT_EQ(made.date(), QDate(2024, 3, 5));
    QString text;
    ASSERT_TRUE(rs.GetFieldValue(QStringLiteral("Made"), text, QStringLiteral("%d %b %Y, %H h")));
    EXPECT_EQ(text, QStringLiteral("05 Mar 2024, 06 h"));

    rs.MoveNext();
    rs.MoveNext();
    ASSERT_TRUE(rs.GetFieldValue(QStringLiteral("Made"), made));
    EXPECT_FALSE(made.isValid()) << "a null date has the null status";

    rs.MoveNext();
    made = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    ASSERT_TRUE(rs.GetFieldValue(QStringLiteral("Made"), made));
    EXPECT_EQ(made.date(), QDate(2000, 1, 1)) << "a value that is no date leaves it";
}

TEST_F(RecordsetTest, OpensSelectsTablesAndRefusesTheRest)
{
    CADORecordset rs(m_db);
    EXPECT_TRUE(rs.Open(QStringLiteral("   select ID from Typed")));
    EXPECT_EQ(rs.GetQuery(), QStringLiteral("select ID from Typed"));
    EXPECT_EQ(rs.GetRecordCount(), 4);

    // A name with any option is the table (or saved query) of that name.
    for (int option : {0, 1, 2, 3}) {
        EXPECT_TRUE(rs.Open(QStringLiteral("Valori Pu"), option)) << option;
        EXPECT_EQ(rs.GetRecordCount(), 8);
    }
    EXPECT_TRUE(rs.Open(QStringLiteral("[Valori Pu]")));

    EXPECT_FALSE(rs.Open(QStringLiteral("Typed"), 4));
    EXPECT_FALSE(rs.Open(QStringLiteral("Typed"), -1));
    EXPECT_FALSE(rs.IsOpen());

    // Only one statement, and only one that reads.
    EXPECT_FALSE(rs.Open(QStringLiteral("SELECT 1; DROP TABLE Typed")));
    EXPECT_FALSE(rs.Open(QStringLiteral("DELETE FROM Typed")));
    EXPECT_FALSE(rs.Open(QStringLiteral("No such table")));
    EXPECT_FALSE(rs.GetLastErrorString().isEmpty());
    EXPECT_TRUE(rs.Open(QStringLiteral("Typed")));
    EXPECT_EQ(rs.GetRecordCount(), 4) << "nothing was deleted";

    // An empty text reopens the last one.
    EXPECT_TRUE(rs.Open(QString()));
    EXPECT_EQ(rs.GetRecordCount(), 4);
}

TEST_F(RecordsetTest, CursorMovesBetweenBofAndEof)
{
    CADORecordset never(m_db);
    never.Close();
    EXPECT_FALSE(never.IsOpen());
    EXPECT_TRUE(never.IsBof());
    EXPECT_TRUE(never.IsEof());

    CADORecordset empty(m_db);
    ASSERT_TRUE(empty.Open(QStringLiteral("Empty")));
    EXPECT_TRUE(empty.IsOpen());
    EXPECT_TRUE(empty.IsBof());
    EXPECT_TRUE(empty.IsEof());
    qint32 id = 5;
    EXPECT_FALSE(empty.GetFieldValue(QStringLiteral("ID"), id));
    EXPECT_EQ(id, 5);

    CADORecordset rs(m_db);
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT ID FROM Typed ORDER BY ID")));
    EXPECT_FALSE(rs.IsBof());
    EXPECT_EQ(column(rs, QStringLiteral("ID")),
              QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                           QStringLiteral("4")}));
    EXPECT_TRUE(rs.IsEof());
    rs.MovePrevious();
    ASSERT_TRUE(rs.GetFieldValue(QStringLiteral("ID"), id));
    EXPECT_EQ(id, 4);
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.IsBof());
}

TEST_F(RecordsetTest, FindSearchesFromTheCurrentRowInItsDirection)
{
    CADORecordset rs(m_db);
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM Typed ORDER BY ID")));
    qint32 id = 0;

    EXPECT_TRUE(rs.FindFirst(QStringLiteral("[Name] = 'BETA''S'")));
    ASSERT_TRUE(rs.GetFieldValue(QStringLiteral("ID"), id));
    EXPECT_EQ(id, 2);

    EXPECT_TRUE(rs.FindFirst(QStringLiteral("[Big]=40000")));
    ASSERT_TRUE(rs.GetFieldValue(QStringLiteral("ID"), id));
    EXPECT_EQ(id, 1);

    rs.MoveLast();
    EXPECT_TRUE(rs.Find(QStringLiteral("Small < 0"), CADORecordset::searchBackward));
    ASSERT_TRUE(rs.GetFieldValue(QStringLiteral("ID"), id));
    EXPECT_EQ(id, 2);
    EXPECT_FALSE(rs.Find(QStringLiteral("Small > 100"), CADORecordset::searchBackward));
    EXPECT_TRUE(rs.IsBof());

    EXPECT_TRUE(rs.FindFirst(QStringLiteral("Name LIKE 'al*'")));
    EXPECT_FALSE(rs.FindFirst(QStringLiteral("[ID]=99")));
    EXPECT_TRUE(rs.IsEof());

    // A text from outside, quoted, or given as a value.
    const QString name = QStringLiteral("beta's");
    EXPECT_TRUE(rs.FindFirst(QStringLiteral("Name = ") + FindCriteria::quote(name)));
    ASSERT_TRUE(rs.GetFieldValue(QStringLiteral("ID"), id));
    EXPECT_EQ(id, 2);
    DbValue value;
    value.kind = DbValue::Kind::Text;
    value.text = name;
    rs.MoveLast();
    EXPECT_TRUE(rs.FindFirst(QStringLiteral("Name"), value));
    ASSERT_TRUE(rs.GetFieldValue(QStringLiteral("ID"), id));
    EXPECT_EQ(id, 2);
    value.text = QStringLiteral("gamma");
    EXPECT_FALSE(rs.FindFirst(QStringLiteral("Name"), value));
    EXPECT_TRUE(rs.IsEof());

    EXPECT_FALSE(rs.Find(QStringLiteral("[ID]=1"), 2)) << "a direction other than 1 or -1";
    for (const char* bad : {"[ID]", "[Nope]=1", "Name = 'open", "Name = 'a'b'", "ID = x"})
        EXPECT_FALSE(rs.FindFirst(QString::fromLatin1(bad))) << bad;
}

TEST_F(RecordsetTest, CopySharesRowsButNotPositionOrClose)
{
    CADORecordset rs(m_db);
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT ID FROM Typed ORDER BY ID")));
    rs.MoveNext();
    {
        CADORecordset copy(rs);
        qint32 id = 0;
        ASSERT_TRUE(copy.GetFieldValue(QStringLiteral("ID"), id));
        EXPECT_EQ(id, 2);
        copy.MoveNext();
    }
    qint32 id = 0;
    ASSERT_TRUE(rs.IsOpen());
    ASSERT_TRUE(rs.GetFieldValue(QStringLiteral("ID"), id));
    EXPECT_EQ(id, 2);
}

// A mesh designation from a project selects the rows of that designation and no
// other, whatever quotes, wildcards or SQL words it holds.
TEST_F(RecordsetTest, ProjectTextsSelectOnlyTheirOwnRows)
{
    const struct
    {
        const char* mesh;
        const char* wire;
    } cases[] = {
        {"8x10", "2.7"},
        {"8X10", "2.7"},
        {"8x10\"", "quote"},
        {"8x10'", "apostrophe"},
        {"8%10", "percent"},
        {"8x10 OR 1=1", "keywords"},
        {"8x10' OR '1'='1", "injection"},
        {"8_10", "underscore"},
        {"maglia", "column name"},
    };
    for (const auto& c : cases) {
        TPu pu(m_db);
        ASSERT_TRUE(pu.Open(pu.FormatSelectDistinct(true, QString::fromUtf8(c.mesh)))) << c.mesh;
        EXPECT_EQ(column(pu, QStringLiteral("D filo")), QStringList(QString::fromUtf8(c.wire)))
            << c.mesh;

        ASSERT_TRUE(pu.Open(
            pu.FormatSelectPu(2, true, QString::fromUtf8(c.mesh), QString::fromUtf8(c.wire))));
        EXPECT_EQ(pu.GetRecordCount(), 1) << c.mesh;
    }
    TPu pu(m_db);
    ASSERT_TRUE(pu.Open(pu.FormatSelectDistinct(true, QStringLiteral("8%"))));
    EXPECT_TRUE(pu.IsEof()) << "a percent sign is no wildcard";
    ASSERT_TRUE(pu.Open(pu.FormatSelectDistinct(false, QStringLiteral("8x10"))));
    EXPECT_TRUE(pu.IsEof()) << "no rows without diaphragms";
}

TEST(CADODatabaseTest, MissingDamagedAndUnnamedFilesFailWithoutShowingThePassword)
{
    const QString dir = testfiles::outputDir();
    const QString damaged = dir + QStringLiteral("/damaged.sqlite");
    ASSERT_TRUE(testfiles::writeAll(damaged, QByteArray(4096, 'x')));
    const QString password = QStringLiteral("Pw;d\"9x!");

    for (const QString& path : {dir + QStringLiteral("/missing.sqlite"), damaged, QString()}) {
        CADODatabase db(true);
        EXPECT_FALSE(db.Open(CADODatabase::BuildConnectionString(path, password)))
            << path.toStdString();
        EXPECT_FALSE(db.IsOpen());
        EXPECT_FALSE(db.GetLastErrorString().isEmpty());
        EXPECT_FALSE(db.GetLastErrorString().contains(QStringLiteral("Pw;d")))
            << path.toStdString();
        EXPECT_FALSE(db.GetConnectionString().contains(QStringLiteral("Pw;d")));
        EXPECT_TRUE(db.GetConnectionString().contains(QStringLiteral("********")));
    }
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/missing.sqlite"))) << "opened read-only";
}

TEST(CADODatabaseTest, ConnectionStringsRoundTripTheirPath)
{
    for (const QString& path : {QStringLiteral("/a/b.sqlite"), QStringLiteral("/a;b/c d.sqlite"),
                                QStringLiteral("/q\"uote/x.sqlite"), QStringLiteral(" lead")}) {
        EXPECT_EQ(CADODatabase::DataSource(CADODatabase::BuildConnectionString(path, "p")), path);
    }
}

} // namespace

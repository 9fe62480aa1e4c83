#include "view/ViewState.h"
#include "document/CTolvenhartDoc.h"
#include "model/ModelClasses.h"
#include "model/OAashto.h"
#include "model/TagReader.h"
#include "model/TagWriter.h"
#include "platform/Archive.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// A view state with every stored member away from its default.
void FillState(ViewState& v)
{
    v.m_strViewName = QStringLiteral("Phase 2 @ crest");
    v.m_nZoom = 150;
    v.m_PageSize = QSize(27700, 19000);
    v.m_PaperSize = QSize(21000, 29700);
    v.m_nOrientation = 2;
    v.m_nPaperCode = 9;
    v.m_Margins.setCoords(500, 600, 700, 800);
    v.m_rcLegend.setCoords(1, 2, 3, 4);
    v.m_rcUpper.setCoords(5, 6, 7, 8);
    v.m_rcDrawing.setCoords(9, 10, 11, 12);
    v.m_rcTitle.setCoords(13, 14, 15, 16);
    v.m_nTableColumns = 3;
    v.m_StoredParams = WDCParams{-60000, -50000, 0.008, 0.009, 1500, -12500, 0, 0};
    v.m_WorkParams = WDCParams{-1000, -2000, 0.01, 0.02, 300, 400, 0, 0};
    v.m_Placement.Flags = 2;
    v.m_Placement.ShowCommand = 3;
    v.m_Placement.MinPosition = QPoint(-1, -1);
    v.m_Placement.MaxPosition = QPoint(4, 8);
    v.m_Placement.Normal.setCoords(10, 20, 610, 420);
    v.m_ScrollPos = QPoint(120, 340);
    v.m_bSoilFill = false;
    v.m_bWater = false;
    v.m_bSoilTable = false;
    v.m_bWaterTable = false;
    v.m_bBlockTable = true;
    v.m_bResultTable = true;
    v.m_bLoads = false;
    v.m_bGabionTable = true;
    v.m_bOstrelTable = true;
    OSearch& s = *v.m_Search;
    s.CombinationName = QStringLiteral("A1+M1");
    s.BlockWallName = QStringLiteral("Wall A");
    s.Params.Kind = SearchParameters::KindBlockWallCheck;
    s.Params.DisplacementIncrement = 0.25f;
    s.Params.FixedDisplacement = 0.125f;
    s.Params.EntryStartX = -123456;
    s.Params.ExitEndX = 98765;
    s.Params.SegmentLength = 0.75f;
    s.StabilityFsClass = 7;
    s.CombinationId = 12;
    s.CheckFourth = 0;
    s.SearchPoints.push_back(std::make_unique<OPoint>(-10000, 5000, INT_MIN, 0));
    s.SearchPoints.push_back(std::make_unique<OPoint>(20000, -7000, INT_MIN, 0));
}

QByteArray Store(ViewState& v)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive ar(&buffer, Archive::Mode::Store);
    v.Serialize(ar);
    return bytes;
}

// Loads `bytes` into `v`; the error's text, or empty on success.
QString Load(const QByteArray& bytes, ViewState& v)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    ArchiveClassRegistry registry;
    registerModelClasses(registry);
    try {
        Archive ar(&buffer, Archive::Mode::Load, &registry);
        v.Serialize(ar);
    } catch (const ArchiveError& error) {
        return error.message();
    }
    return {};
}

void ExpectSameStored(const ViewState& a, const ViewState& b)
{
    EXPECT_EQ(a.m_strViewName, b.m_strViewName);
    EXPECT_EQ(a.m_nZoom, b.m_nZoom);
    EXPECT_EQ(a.m_PageSize, b.m_PageSize);
    EXPECT_EQ(a.m_PaperSize, b.m_PaperSize);
    EXPECT_EQ(a.m_nOrientation, b.m_nOrientation);
    EXPECT_EQ(a.m_nPaperCode, b.m_nPaperCode);
    EXPECT_EQ(a.m_Margins, b.m_Margins);
    EXPECT_EQ(a.m_rcLegend, b.m_rcLegend);
    EXPECT_EQ(a.m_rcUpper, b.m_rcUpper);
    EXPECT_EQ(a.m_rcDrawing, b.m_rcDrawing);
    EXPECT_EQ(a.m_rcTitle, b.m_rcTitle);
    EXPECT_EQ(a.m_nTableColumns, b.m_nTableColumns);
    EXPECT_EQ(a.m_StoredParams, b.m_StoredParams);
    EXPECT_EQ(a.m_WorkParams, b.m_WorkParams);
    EXPECT_EQ(a.m_Placement.Flags, b.m_Placement.Flags);
    EXPECT_EQ(a.m_Placement.ShowCommand, b.m_Placement.ShowCommand);
    EXPECT_EQ(a.m_Placement.MaxPosition, b.m_Placement.MaxPosition);
    EXPECT_EQ(a.m_Placement.Normal, b.m_Placement.Normal);
    EXPECT_EQ(a.m_ScrollPos, b.m_ScrollPos);
    for (auto member :
         {&ViewState::m_bSoilFill, &ViewState::m_bWater, &ViewState::m_bSoilTable,
          &ViewState::m_bWaterTable, &ViewState::m_bBlockTable, &ViewState::m_bResultTable,
          &ViewState::m_bLoads, &ViewState::m_bGabionTable, &ViewState::m_bOstrelTable})
        EXPECT_EQ(a.*member, b.*member);
    EXPECT_EQ(a.m_Search->Params, b.m_Search->Params);
    EXPECT_EQ(a.m_Search->CombinationName, b.m_Search->CombinationName);
    EXPECT_EQ(a.m_Search->BlockWallName, b.m_Search->BlockWallName);
    ASSERT_EQ(a.m_Search->SearchPoints.size(), b.m_Search->SearchPoints.size());
    for (std::size_t i = 0; i < a.m_Search->SearchPoints.size(); ++i)
        EXPECT_EQ(*a.m_Search->SearchPoints[i], *b.m_Search->SearchPoints[i]);
}

TEST(ViewRecord, RoundTripKeepsEveryStoredMember)
{
    ViewState written;
    FillState(written);
    ViewState read;
    ASSERT_EQ(Load(Store(written), read), QString());
    ExpectSameStored(written, read);
    EXPECT_TRUE(read.m_bLayoutLoaded);
    EXPECT_EQ(read.m_ZoomedPageSize, QSize(27700 * 150 / 100, 19000 * 150 / 100));
    EXPECT_EQ(read.m_Search->ColourByClass, 1);
}

// A record of an older version, written field by field as that version did.
QByteArray OlderRecord(quint16 version, ViewState& v)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive ar(&buffer, Archive::Mode::Store);
    ar.writeWord(version);
    if (version >= 2)
        ar.writeString(v.m_strViewName);
    ar.writeInt32(v.m_nZoom);
    v.m_Search->serialize(ar);
    for (int i = 0; i < 5; ++i)
        ar.writeInt32(1);
    if (version >= 5)
        ar.writeInt32(1); // gabion table
    if (version >= 4)
        ar.writeInt32(1); // results table
    ar.writeInt32(1);     // loads
    for (int i = 0; i < 2 + 4 + 20 + 1; ++i)
        ar.writeInt32(1000 + i);
    auto mapping = [&](const WDCParams& p) {
        ar.writeInt32(p.XMin);
        ar.writeInt32(p.YMin);
        ar.writeDouble(p.ScaleX);
        ar.writeDouble(p.ScaleY);
        ar.writeInt32(p.OffsetX);
        ar.writeInt32(p.OffsetY);
    };
    mapping(v.m_StoredParams);
    if (version >= 1)
        mapping(v.m_WorkParams);
    for (int i = 0; i < 11 + 2; ++i)
        ar.writeInt32(7);
    if (version >= 3)
        ar.writeInt32(1); // Ostrel table
    return bytes;
}

struct OlderCase
{
    const char* name;
    quint16 version;
    bool hasName, hasOstrelTable, hasResultTable, hasGabionTable, workIsStored;
};

class OlderViewRecord : public ::testing::TestWithParam<OlderCase>
{
};

TEST_P(OlderViewRecord, FieldsTheVersionLacksKeepTheirDefaults)
{
    const OlderCase& c = GetParam();
    ViewState source;
    FillState(source);
    ViewState read;
    ASSERT_EQ(Load(OlderRecord(c.version, source), read), QString());
    EXPECT_EQ(read.m_strViewName, c.hasName ? source.m_strViewName : QString());
    EXPECT_EQ(read.m_bOstrelTable, c.hasOstrelTable);
    EXPECT_EQ(read.m_bResultTable, c.hasResultTable);
    EXPECT_EQ(read.m_bGabionTable, c.hasGabionTable);
    EXPECT_EQ(read.m_WorkParams, c.workIsStored ? source.m_StoredParams : source.m_WorkParams);
    EXPECT_EQ(read.m_ScrollPos, QPoint(7, 7));
    EXPECT_EQ(read.m_nTableColumns, 1026);
}

INSTANTIATE_TEST_SUITE_P(Versions, OlderViewRecord,
                         ::testing::Values(OlderCase{"v0", 0, false, false, false, false, true},
                                           OlderCase{"v1", 1, false, false, false, false, false},
                                           OlderCase{"v2", 2, true, false, false, false, false},
                                           OlderCase{"v3", 3, true, true, false, false, false},
                                           OlderCase{"v4", 4, true, true, true, false, false},
                                           OlderCase{"v5", 5, true, true, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ViewRecord, NewerVersionAndCutRecordAreRefused)
{
    ViewState source;
    FillState(source);
    QByteArray bytes = Store(source);
    QByteArray newer = bytes;
    newer[0] = 6;
    ViewState read;
    EXPECT_NE(Load(newer, read), QString());
    for (qsizetype cut : {qsizetype(1), bytes.size() / 2, bytes.size() - 1}) {
        ViewState partial;
        EXPECT_NE(Load(bytes.left(cut), partial), QString()) << "cut at " << cut;
    }
}

// --- text records

QString WriteText(const ViewState& v)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TagWriter out(buffer);
    v.WriteText(out);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                              bytes.size() / 2);
}

// Reads the first view record of `text`; the reader is left on the record after it.
bool ReadText(const QString& text, ViewState& v, const CTolvenhartDoc* doc = nullptr,
              QString* next = nullptr)
{
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TagReader in(buffer);
    in.ReadTagLine();
    const bool ok = v.ReadText(in, doc);
    if (next)
        *next = in.AtEnd ? QString() : in.Tag;
    return ok;
}

TEST(ViewText, RoundTripKeepsTheSetUpAndTheDisplacements)
{
    ViewState written;
    FillState(written);
    const QString text = WriteText(written);
    EXPECT_TRUE(text.contains(QStringLiteral("0.250000 0.125000\r\n"))) << qPrintable(text);
    ViewState read;
    QString next;
    ASSERT_TRUE(ReadText(text + QStringLiteral("@SOIL\tafter\r\n"), read, nullptr, &next));
    EXPECT_EQ(next, QStringLiteral("SOIL"));
    EXPECT_EQ(read.m_strViewName, written.m_strViewName);
    EXPECT_EQ(read.m_Search->Params, written.m_Search->Params);
    EXPECT_EQ(read.m_Search->StabilityFsClass, 7);
    EXPECT_EQ(read.m_Search->CombinationId, 12);
    EXPECT_EQ(read.m_Search->CheckFourth, 0);
    EXPECT_EQ(read.m_bOstrelTable, true);
    EXPECT_EQ(read.m_bSoilFill, false);
    ASSERT_EQ(read.m_Search->SearchPoints.size(), 2u);
    EXPECT_EQ(*read.m_Search->SearchPoints[1], OPoint(20000, -7000, INT_MIN, 0));
    EXPECT_EQ(WriteText(read), text);
}

TEST(ViewText, EightFloatSearchLineOfOlderFilesLeavesTheDisplacements)
{
    ViewState read;
    read.m_Search->Params.DisplacementIncrement = 0.5f;
    ASSERT_TRUE(ReadText(QStringLiteral("\t@VIEW\tv\r\n\t\t@FSEARCH\t1 2 3 4 5 6 7 8\r\n"
                                        "\t@ENDVIEW\r\n"),
                         read));
    EXPECT_EQ(read.m_Search->Params.WallFrictionAngle, 8.0f);
    EXPECT_EQ(read.m_Search->Params.DisplacementIncrement, 0.5f);
}

TEST(ViewText, AashtoAnalysisGetsItsDataAndPlainViewWritesNoPoints)
{
    ViewState read;
    ASSERT_TRUE(ReadText(QStringLiteral("\t@VIEW\ta\r\n\t@AASHTOWALL\tW\r\n"
                                        "\t\t@ISEARCH\t11\r\n\t@ENDVIEW\r\n"),
                         read));
    EXPECT_NE(read.m_Search->Aashto, nullptr);
    EXPECT_EQ(read.m_Search->AashtoWallName, QStringLiteral("W"));

    ViewState plain;
    EXPECT_FALSE(WriteText(plain).contains(QStringLiteral("SurfacPoint")));
    EXPECT_FALSE(WriteText(plain).contains(QStringLiteral("BLOCKWALL")));
}

struct WallCase
{
    const char* name;
    const char* line;
    bool ok;
};

class ViewTextWalls : public ::testing::TestWithParam<WallCase>
{
};

TEST_P(ViewTextWalls, AWallNameMustNameAWallOfTheDocument)
{
    CTolvenhartDoc doc;
    doc.m_BlockWalls.push_back(std::make_unique<OBlock>());
    doc.m_BlockWalls.back()->Name = QStringLiteral("Front");
    doc.m_OstrelWalls.push_back(std::make_unique<OOstrel>());
    doc.m_OstrelWalls.back()->Name = QStringLiteral("Rear");
    ViewState read;
    const QString text = QStringLiteral("\t@VIEW\tv\r\n") + QString::fromLatin1(GetParam().line) +
                         QStringLiteral("\t@ENDVIEW\r\n");
    EXPECT_EQ(ReadText(text, read, &doc), GetParam().ok);
    EXPECT_EQ(read.m_strViewName, QStringLiteral("v"));
}

INSTANTIATE_TEST_SUITE_P(
    Names, ViewTextWalls,
    ::testing::Values(WallCase{"block_found_any_case", "\t@BLOCKWALL\tfront\r\n", true},
                      WallCase{"block_missing", "\t@BLOCKWALL\tBack\r\n", false},
                      WallCase{"ostrel_lower_case_tag", "\t@ostrelwall\tRear\r\n", true},
                      WallCase{"ostrel_missing", "\t@OstrelWall\tNone\r\n", false},
                      WallCase{"gabion_none_in_document", "\t@GABIONWALL\tG\r\n", false},
                      WallCase{"unknown_tag", "\t@ZOOMLEVEL\t3\r\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ViewText, RecordCutBeforeItsEndFailsKeepingWhatWasRead)
{
    ViewState read;
    EXPECT_FALSE(ReadText(QStringLiteral("\t@VIEW\tcut\r\n\t\t@ISEARCH\t4\r\n"), read));
    EXPECT_EQ(read.m_strViewName, QStringLiteral("cut"));
    EXPECT_EQ(read.m_Search->Params.Kind, 4);
}

// A number of a view record that is no number (or no float) is not taken, and
// its line is listed with the record and the value; the record goes on.
struct BadViewLine
{
    const char* name;
    const char* line; // the record as written, its bad word last
    int lineNumber;
    const char* shown; // "@Tag holds "value""
};

void PrintTo(const BadViewLine& c, std::ostream* os)
{
    *os << c.name;
}

class ViewTextBadNumber : public ::testing::TestWithParam<BadViewLine>
{
};

TEST_P(ViewTextBadNumber, IsListedByLine)
{
    const BadViewLine& c = GetParam();
    const QString text = QStringLiteral("\t@VIEW\tv\r\n") + QString::fromLatin1(c.line) +
                         QStringLiteral("\t@ENDVIEW\r\n");
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TagReader in(buffer);
    in.ReadTagLine();
    ViewState read;
    ASSERT_TRUE(read.ReadText(in, nullptr));
    ASSERT_EQ(in.Refused.size(), 1) << in.Refused.join(u'\n').toStdString();
    EXPECT_TRUE(in.Refused[0].startsWith(
        QStringLiteral("Line %1: %2").arg(c.lineNumber).arg(QString::fromLatin1(c.shown))))
        << in.Refused[0].toStdString();
    EXPECT_EQ(read.m_Search->SearchPoints.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ViewTextBadNumber,
    ::testing::Values(
        BadViewLine{"FloatText", "\t\t@FSEARCH\t1 2 abc\r\n", 2, "@FSEARCH holds \"1 2 abc\""},
        BadViewLine{"FloatNan", "\t\t@FSEARCH\tnan\r\n", 2, "@FSEARCH holds \"nan\""},
        BadViewLine{"FloatHuge", "\t\t@FSEARCH\t1e39\r\n", 2, "@FSEARCH holds \"1e39\""},
        BadViewLine{"IntFraction", "\t\t@ISEARCH\t4 0.5\r\n", 2, "@ISEARCH holds \"4 0.5\""},
        BadViewLine{"IntHuge", "\t\t@ISEARCH\t1e12\r\n", 2, "@ISEARCH holds \"1e12\""},
        BadViewLine{"PointText", "\t\t@SURFACPOINT\t10 abc\r\n", 2,
                    "@SURFACPOINT holds \"10 abc\""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

#include "model/ModelClasses.h"
#include "model/OAashto.h"
#include "model/OSearch.h"

#include "RecordIo.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>

// Records of the analysis of a view, laid out by hand item by item as each
// version of the file form has them, independently of OSearch::serialize.

namespace {

// An OSearch record of one version. Each numbered item holds its own position
// (n as int32, n + 0.5 as float, "Tn" as text), so a value read into the wrong
// member shows at once; the builder remembers which member got which value.
class SearchRecord
{
public:
    SearchRecord(quint16 version, qint32 kind) : m_version(version), m_kind(kind) { word(version); }

    quint16 version() const { return m_version; }
    const std::map<std::string, double>& numbers() const { return m_numbers; }
    const std::map<std::string, QString>& texts() const { return m_texts; }
    const QByteArray& data() const { return m_data; }

    void i(const char* name)
    {
        i32(++m_item);
        m_numbers[name] = m_item;
    }
    void f(const char* name)
    {
        f32(float(++m_item) + 0.5f);
        m_numbers[name] = m_item + 0.5;
    }
    void t(const char* name)
    {
        const QString s = QStringLiteral("T%1").arg(++m_item);
        text(s);
        m_texts[name] = s;
    }
    void kind()
    {
        i32(m_kind);
        m_numbers["Kind"] = m_kind;
    }
    void word(quint16 v) { little(v); }
    void i32(qint32 v) { little(v); }
    void f32(float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, sizeof bits);
        little(bits);
    }
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        little(bits);
    }
    void text(const QString& s)
    {
        m_data.append(char(0xFF));
        word(0xFFFE);
        m_data.append(char(s.size()));
        for (QChar c : s)
            word(c.unicode());
    }
    void append(const QByteArray& bytes) { m_data.append(bytes); }

private:
    template <class T> void little(T v)
    {
        char bytes[sizeof(T)];
        qToLittleEndian(v, bytes);
        m_data.append(bytes, sizeof(T));
    }

    quint16 m_version;
    qint32 m_kind;
    int m_item = 0;
    QByteArray m_data;
    std::map<std::string, double> m_numbers;
    std::map<std::string, QString> m_texts;
};

// Colour classes written into records of version 24 and later.
const std::vector<qint32> kRecordColours = {0x010203, 0x040506, 0x070809};
const std::vector<double> kRecordLimits = {1.1, 1.35, 1e9};

QByteArray aashtoBytes()
{
    OAashto aashto;
    aashto.Label = QStringLiteral("LOWER");
    aashto.Options.B1 = 12.5f;
    aashto.Tables[3][4] = 9.0f;
    return storeRecord(aashto);
}

// Items 2 to 25 of the record in their order, for a record as its writer made
// it: the gabion course is there from version 12 on. `classCount` overrides the
// number of colour classes written (the classes themselves stay three).
SearchRecord searchRecord(quint16 v, qint32 kind, qint32 classCount = 3)
{
    SearchRecord r(v, kind);
    r.i("HasResults"), r.f("MinFs"), r.f("MinFsValue"), r.i("MinFsCurveId"), r.f("MaxFs");
    r.f("DrawFsFactor"), r.i("Mirrored"), r.kind(), r.i("DisplacementMethod");
    r.i("SurfaceShape"), r.i("CircularVariant"), r.f("DisplacementIncrement");
    r.f("FixedDisplacement"), r.f("GivenBearingPressure"), r.f("BaseFrictionAngle");
    r.f("BaseAdhesion"), r.i("SearchType"), r.i("StartPointCount"), r.i("SurfacesPerStart");
    r.i("EntryStartX"), r.i("EntryEndX"), r.i("ExitStartX"), r.i("ExitEndX"), r.i("BaseY");
    r.f("SegmentLength"), r.f("UpperLimit"), r.f("LowerLimit");
    if (v >= 2)
        r.i("AllLevels");
    if (v >= 12)
        r.i("GabionCourse");
    if (v >= 1)
        r.f("VerticalForce"), r.f("ResistingForce"), r.f("ResistingMoment");
    if (v >= 16)
        r.f("DrivingForce"), r.f("OverturningMoment");
    if (v >= 1) {
        r.f("BasePressure"), r.f("BearingFs"), r.f("SlidingFs"), r.f("OverturningFs");
        r.i("SlidingCurveId"), r.f("Settlement");
    }
    if (v >= 14)
        r.i("ExtraClass1"), r.i("BaseAdhesionClass"), r.i("BaseFrictionClass");
    if (v >= 3)
        r.i("BearingFsClass"), r.i("SlidingFsClass"), r.i("OverturningFsClass"),
            r.i("CombinationId");
    if (v >= 4)
        r.i("StabilityFsClass");
    if (v >= 5)
        r.i("ExtraClass2");
    if (v >= 6)
        r.i("ExtraClass3");
    if (v >= 21)
        r.i("ShearFsClass"), r.i("PressureFsClass"), r.i("ExtraClass4");
    if (v >= 7)
        r.t("BlockWallName"), r.i("DisplacementInputs"), r.f("MinFsValue2");
    if (v >= 8)
        r.f("BearingCapacity");
    if (v >= 9)
        r.f("EquivalentWidth"), r.f("Eccentricity"), r.f("LeverArm");
    if (v >= 10)
        r.t("GabionWallName");
    if (v >= 11)
        r.f("BackInclination"), r.f("WallFrictionAngle");
    if (v >= 12)
        r.f("WallResult2");
    if (v >= 15)
        r.i("CheckSliding"), r.i("CheckBearing"), r.i("CheckOverturning");
    if (v >= 17)
        r.t("CombinationName");
    if (v >= 18)
        r.f("CriticalAcceleration");
    if (v >= 19)
        r.f("WallAngle1"), r.f("WallAngle2");
    if (v >= 20) {
        r.i("BearingMethod"), r.f("ShearStress"), r.f("AllowedShearStress");
        r.i("OverturningCurveId"), r.i("BearingCurveId");
    }
    if (v >= 22)
        r.t("OstrelWallName");
    if (v >= 23 && kind == SearchParameters::KindAashtoCheck) {
        r.t("AashtoWallName");
        r.append(aashtoBytes());
    }
    if (v >= 24) {
        r.i32(classCount);
        for (std::size_t k = 0; k < kRecordColours.size(); ++k)
            r.i32(kRecordColours[k]), r.f64(kRecordLimits[k]);
    }
    return r;
}

// Item 26: the three object lists, empty.
QByteArray withEmptyLists(const SearchRecord& r)
{
    QByteArray bytes = r.data();
    bytes.append("\0\0\0\0\0\0", 6);
    return bytes;
}

using Getter = std::function<double(const OSearch&)>;
#define MEMBER(m)                                                                                  \
    {                                                                                              \
#m, [](const OSearch& s) { return double(s.m); }                                           \
    }
#define PARAM(m)                                                                                   \
    {                                                                                              \
#m, [](const OSearch& s) { return double(s.Params.m); }                                    \
    }

// Every archived number of the record, by the name the builder gives it.
const std::map<std::string, Getter>& archivedNumbers()
{
    static const std::map<std::string, Getter> getters = {
        MEMBER(HasResults),
        MEMBER(MinFs),
        MEMBER(MinFsValue),
        MEMBER(MinFsCurveId),
        MEMBER(MaxFs),
        MEMBER(DrawFsFactor),
        PARAM(Mirrored),
        PARAM(Kind),
        PARAM(DisplacementMethod),
        PARAM(SurfaceShape),
        PARAM(CircularVariant),
        PARAM(DisplacementIncrement),
        PARAM(FixedDisplacement),
        PARAM(GivenBearingPressure),
        PARAM(BaseFrictionAngle),
        PARAM(BaseAdhesion),
        PARAM(SearchType),
        PARAM(StartPointCount),
        PARAM(SurfacesPerStart),
        PARAM(EntryStartX),
        PARAM(EntryEndX),
        PARAM(ExitStartX),
        PARAM(ExitEndX),
        PARAM(BaseY),
        PARAM(SegmentLength),
        PARAM(UpperLimit),
        PARAM(LowerLimit),
        PARAM(AllLevels),
        PARAM(GabionCourse),
        MEMBER(VerticalForce),
        MEMBER(ResistingForce),
        MEMBER(ResistingMoment),
        MEMBER(DrivingForce),
        MEMBER(OverturningMoment),
        MEMBER(BasePressure),
        MEMBER(BearingFs),
        MEMBER(SlidingFs),
        MEMBER(OverturningFs),
        MEMBER(SlidingCurveId),
        MEMBER(Settlement),
        MEMBER(ExtraClass1),
        MEMBER(BaseAdhesionClass),
        MEMBER(BaseFrictionClass),
        MEMBER(BearingFsClass),
        MEMBER(SlidingFsClass),
        MEMBER(OverturningFsClass),
        MEMBER(CombinationId),
        MEMBER(StabilityFsClass),
        MEMBER(ExtraClass2),
        MEMBER(ExtraClass3),
        MEMBER(ShearFsClass),
        MEMBER(PressureFsClass),
        MEMBER(ExtraClass4),
        PARAM(DisplacementInputs),
        MEMBER(MinFsValue2),
        MEMBER(BearingCapacity),
        MEMBER(EquivalentWidth),
        MEMBER(Eccentricity),
        MEMBER(LeverArm),
        PARAM(BackInclination),
        PARAM(WallFrictionAngle),
        MEMBER(WallResult2),
        MEMBER(CheckSliding),
        MEMBER(CheckBearing),
        MEMBER(CheckOverturning),
        MEMBER(CriticalAcceleration),
        MEMBER(WallAngle1),
        MEMBER(WallAngle2),
        MEMBER(BearingMethod),
        MEMBER(ShearStress),
        MEMBER(AllowedShearStress),
        MEMBER(OverturningCurveId),
        MEMBER(BearingCurveId),
    };
    return getters;
}

#define TEXT(m)                                                                                    \
    {                                                                                              \
#m, [](const OSearch& s) { return s.m; }                                                   \
    }

const std::map<std::string, std::function<QString(const OSearch&)>>& archivedTexts()
{
    static const std::map<std::string, std::function<QString(const OSearch&)>> getters = {
        TEXT(BlockWallName),  TEXT(GabionWallName), TEXT(CombinationName),
        TEXT(OstrelWallName), TEXT(AashtoWallName),
    };
    return getters;
}

// Every member the record of this version holds has its item's value; every
// other one keeps the default of a new analysis.
void expectRecordValues(const OSearch& loaded, const SearchRecord& r)
{
    const OSearch defaults;
    for (const auto& [name, get] : archivedNumbers()) {
        const auto written = r.numbers().find(name);
        const double expected = written != r.numbers().end() ? written->second : get(defaults);
        EXPECT_EQ(get(loaded), expected) << name << " of version " << r.version();
    }
    for (const auto& [name, get] : archivedTexts()) {
        const auto written = r.texts().find(name);
        const QString expected = written != r.texts().end() ? written->second : QString();
        EXPECT_EQ(get(loaded), expected) << name << " of version " << r.version();
    }
    if (r.version() >= 24) {
        EXPECT_EQ(loaded.FsClassColours(), kRecordColours);
        EXPECT_EQ(loaded.FsClassLimits(), kRecordLimits);
        EXPECT_EQ(loaded.FsClassLabels(), QStringList({"<1.1", "<1.4", ">1.4"}));
    } else {
        EXPECT_EQ(loaded.FsClassColours(), defaults.FsClassColours());
        EXPECT_EQ(loaded.FsClassLimits(), defaults.FsClassLimits());
        EXPECT_EQ(loaded.FsClassLabels(), defaults.FsClassLabels());
    }
}

// Reading `bytes` must throw ArchiveError of one of `kinds`.
void expectArchiveError(const QByteArray& bytes, std::initializer_list<ArchiveError::Kind> kinds)
{
    OSearch s;
    try {
        loadRecord(s, bytes);
        ADD_FAILURE() << "no error";
    } catch (const ArchiveError& e) {
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), e.kind()), kinds.end())
            << e.message().toStdString();
    }
}

} // namespace

// Records of the versions where the layout changed, read with the values their
// writers put there. A version-12 record holds the gabion course already.
TEST(SearchRecord, EveryVersionReadsItsOwnItems)
{
    const struct
    {
        quint16 version;
        qint32 kind;
    } cases[] = {
        {0, 4},  {1, 4},  {2, 3},  {3, 4},  {7, 1},   {11, 8}, {12, 8},  {13, 8},  {14, 2}, {15, 9},
        {16, 1}, {17, 6}, {20, 7}, {21, 9}, {22, 11}, {23, 4}, {23, 11}, {24, 11}, {24, 5}, {25, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " kind " << c.kind);
        const SearchRecord r = searchRecord(c.version, c.kind);
        OSearch loaded;
        loadRecord(loaded, withEmptyLists(r));
        EXPECT_EQ(loaded.Version, c.version);
        if (c.kind == SearchParameters::KindGabionWallCheck) {
            EXPECT_EQ(loaded.Params.GabionCourse, 0);
            loaded.Params.GabionCourse = c.version >= 12 ? r.numbers().at("GabionCourse") : 1;
        }
        expectRecordValues(loaded, r);
        EXPECT_EQ(loaded.Aashto != nullptr, c.kind == SearchParameters::KindAashtoCheck);
    }
}

TEST(SearchRecord, AashtoDataIsReadInPlaceFromVersion23)
{
    OSearch loaded;
    loadRecord(loaded, withEmptyLists(searchRecord(23, SearchParameters::KindAashtoCheck)));
    ASSERT_NE(loaded.Aashto, nullptr);
    EXPECT_EQ(loaded.Aashto->Label, QStringLiteral("LOWER"));
    EXPECT_EQ(loaded.Aashto->Options.B1, 12.5f);
    EXPECT_EQ(loaded.Aashto->Tables[3][4], 9.0f);
}

// A kind-11 analysis of a version before the AASHTO data gets default data,
// which is then written with the record.
TEST(SearchRecord, AashtoAnalysisOfVersion22GetsDefaultData)
{
    OSearch loaded;
    loadRecord(loaded, withEmptyLists(searchRecord(22, SearchParameters::KindAashtoCheck)));
    ASSERT_NE(loaded.Aashto, nullptr);
    EXPECT_EQ(loaded.Aashto->Label, QString());
    EXPECT_EQ(loaded.Aashto->Options.C1, OAashto().Options.C1);

    OSearch again;
    loadRecord(again, storeRecord(loaded));
    ASSERT_NE(again.Aashto, nullptr);
    EXPECT_EQ(storeRecord(*again.Aashto), storeRecord(*loaded.Aashto));
}

// The writer always uses the current layout: a record read in an old version
// and written again keeps every value, including what was set after reading.
TEST(SearchRecord, OldRecordIsWrittenInTheCurrentVersion)
{
    for (quint16 version : {0, 12, 15, 22}) {
        SCOPED_TRACE(testing::Message() << "version " << version);
        OSearch loaded;
        loadRecord(loaded, withEmptyLists(searchRecord(version, 4)));
        loaded.CombinationName = QStringLiteral("EQU");
        loaded.OstrelWallName = QStringLiteral("OST");
        loaded.BearingCurveId = 7;
        ASSERT_TRUE(loaded.SetFsClasses({5, 6}, {1.0, 1e9}).ok());

        const QByteArray written = storeRecord(loaded);
        EXPECT_EQ(qFromLittleEndian<quint16>(written.constData()), 24);
        OSearch again;
        loadRecord(again, written);
        for (const auto& [name, get] : archivedNumbers())
            EXPECT_EQ(get(again), get(loaded)) << name;
        for (const auto& [name, get] : archivedTexts())
            EXPECT_EQ(get(again), get(loaded)) << name;
        EXPECT_EQ(again.FsClassColours(), loaded.FsClassColours());
        EXPECT_EQ(again.FsClassLimits(), loaded.FsClassLimits());
    }
}

// Records of the current versions come back byte for byte: the writer lays the
// items out as the version table says.
TEST(SearchRecord, CurrentRecordsAreWrittenAsTheyWereRead)
{
    for (quint16 version : {24, 25}) {
        for (qint32 kind : {4, 11}) {
            const QByteArray bytes = withEmptyLists(searchRecord(version, kind));
            OSearch loaded;
            loadRecord(loaded, bytes);
            EXPECT_EQ(storeRecord(loaded).toHex(' '), bytes.toHex(' '));
        }
    }
}

TEST(SearchRecord, NewAnalysisIsWrittenWithVersion24AndNineClasses)
{
    OSearch s;
    const QByteArray bytes = storeRecord(s);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData()), 24);
    OSearch loaded;
    loadRecord(loaded, bytes);
    EXPECT_EQ(loaded.Version, 24);
    EXPECT_EQ(loaded.FsClassLabels(), s.FsClassLabels());
    EXPECT_EQ(loaded.FsClassLimits(), s.FsClassLimits());

    s.Version = OSearch::VersionWithResults;
    EXPECT_EQ(qFromLittleEndian<quint16>(storeRecord(s).constData()), 25);
}

// A kind-11 analysis that somehow lost its AASHTO data still writes a record
// that reads back, with default data in it.
TEST(SearchRecord, AashtoAnalysisWithoutDataWritesDefaults)
{
    OSearch s;
    s.Params.Kind = SearchParameters::KindAashtoCheck;
    OSearch loaded;
    loadRecord(loaded, storeRecord(s));
    ASSERT_NE(loaded.Aashto, nullptr);
    EXPECT_EQ(s.Aashto, nullptr);
}

TEST(SearchRecord, ResultsAndPolylineRoundTrip)
{
    OSearch s;
    s.Version = OSearch::VersionWithResults;
    for (qint32 id : {1, 2}) {
        auto curve = std::make_unique<OCurva>();
        curve->Id = id;
        curve->Fs[0] = 1.0f + id;
        curve->Points.push_back(std::make_unique<OPoint>(id, -id));
        s.Curves.push_back(std::move(curve));
    }
    auto check = std::make_unique<ORinfoStrength>();
    check->WallName = QStringLiteral("B1");
    check->MaxLoad = 12.5f;
    s.RinfoStrengths.push_back(std::move(check));
    s.SearchPoints.push_back(std::make_unique<OPoint>(10, 20));
    s.WallPoints.push_back(std::make_unique<OPoint>(30, 40));

    OSearch loaded;
    loadRecord(loaded, storeRecord(s));
    ASSERT_EQ(loaded.Curves.size(), 2u);
    EXPECT_EQ(loaded.Curves[1]->Id, 2);
    EXPECT_EQ(loaded.Curves[1]->Fs[0], 3.0f);
    ASSERT_EQ(loaded.Curves[1]->Points.size(), 1u);
    EXPECT_EQ(*loaded.Curves[1]->Points[0], OPoint(2, -2));
    ASSERT_EQ(loaded.RinfoStrengths.size(), 1u);
    EXPECT_EQ(loaded.RinfoStrengths[0]->WallName, QStringLiteral("B1"));
    EXPECT_EQ(loaded.RinfoStrengths[0]->MaxLoad, 12.5f);
    ASSERT_EQ(loaded.SearchPoints.size(), 1u);
    EXPECT_EQ(*loaded.SearchPoints[0], OPoint(10, 20));
    EXPECT_TRUE(loaded.WallPoints.empty());
}

// A class count the tables cannot hold is refused, never written past them.
TEST(SearchRecord, ClassCountOutsideOneToNineIsRefused)
{
    for (qint32 count : {10, 0, -1, 0x7FFFFFFF})
        expectArchiveError(withEmptyLists(searchRecord(24, 4, count)), {ArchiveError::BadLength});
}

TEST(SearchRecord, DamagedRecordsThrow)
{
    QByteArray newer = withEmptyLists(searchRecord(25, 4));
    newer[0] = 26;
    expectArchiveError(newer, {ArchiveError::BadClass});

    const QByteArray whole = withEmptyLists(searchRecord(24, 11));
    for (qsizetype cut : {qsizetype(1), qsizetype(40), whole.size() / 2, whole.size() - 1})
        expectArchiveError(whole.left(cut), {ArchiveError::EndOfFile, ArchiveError::BadLength});
}

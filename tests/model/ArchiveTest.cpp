#include "platform/Archive.h"

#include "tests/model/ArchiveTestClasses.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace archivetest;
using testfiles::fromHex;
using testfiles::toHex;

namespace {

// The bytes a storing archive writes.
QByteArray store(const std::function<void(Archive&)>& write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive ar(&buffer, Archive::Mode::Store);
    write(ar);
    return bytes;
}

// Runs `read` on a loading archive over `bytes` and checks that it used them all.
void load(const QByteArray& bytes, const std::function<void(Archive&)>& read,
          const ArchiveClassRegistry* registry = nullptr)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    Archive ar(&buffer, Archive::Mode::Load, registry);
    read(ar);
    EXPECT_EQ(ar.bytesLeft(), 0);
}

QString repeated(char16_t c, qsizetype n)
{
    return QString(n, QChar(c));
}

// "61 00" n times: the UTF-16 code units of n letters a.
QByteArray wideLetters(qsizetype n)
{
    QByteArray out;
    for (qsizetype i = 0; i < n; ++i)
        out.append("a\0", 2);
    return out;
}

QString readBackString(const QByteArray& bytes)
{
    QString text;
    load(bytes, [&](Archive& ar) { text = ar.readString(); });
    return text;
}

} // namespace

TEST(Archive, NumbersAreLittleEndian)
{
    const QByteArray bytes = store([](Archive& ar) {
        ar.writeByte(0xAB);
        ar.writeWord(0x1234);
        ar.writeInt32(-2);
        ar.writeDWord(0x89ABCDEF);
        ar.writeFloat(1.5f);
        ar.writeDouble(-0.25);
    });
    EXPECT_EQ(toHex(bytes), toHex(fromHex("ab 34 12 fe ff ff ff ef cd ab 89 00 00 c0 3f"
                                          "00 00 00 00 00 00 d0 bf")));
    load(bytes, [](Archive& ar) {
        EXPECT_EQ(ar.readByte(), 0xAB);
        EXPECT_EQ(ar.readWord(), 0x1234);
        EXPECT_EQ(ar.readInt32(), -2);
        EXPECT_EQ(ar.readDWord(), 0x89ABCDEFu);
        EXPECT_EQ(ar.readFloat(), 1.5f);
        EXPECT_EQ(ar.readDouble(), -0.25);
    });
}

TEST(Archive, ShortTextsHaveAOneByteLength)
{
    EXPECT_EQ(toHex(store([](Archive& ar) { ar.writeString(QString()); })), "ff fe ff 00");
    EXPECT_EQ(toHex(store([](Archive& ar) { ar.writeString(QStringLiteral("Ab")); })),
              "ff fe ff 02 41 00 62 00");
    EXPECT_EQ(readBackString(fromHex("ff fe ff 00")), QString());
    EXPECT_EQ(readBackString(fromHex("ff fe ff 02 41 00 62 00")), QStringLiteral("Ab"));
}

TEST(Archive, TextOf254CharactersHasTheLengthByteFE)
{
    const QString text = repeated(u'a', 254);
    const QByteArray bytes = store([&](Archive& ar) { ar.writeString(text); });
    EXPECT_EQ(bytes, fromHex("ff fe ff fe") + wideLetters(254));
    EXPECT_EQ(readBackString(bytes), text);
}

TEST(Archive, TextOf255CharactersHasAWordLength)
{
    const QString text = repeated(u'a', 255);
    const QByteArray bytes = store([&](Archive& ar) { ar.writeString(text); });
    EXPECT_EQ(bytes, fromHex("ff fe ff ff ff 00") + wideLetters(255));
    EXPECT_EQ(readBackString(bytes), text);
}

TEST(Archive, TextsAroundTheWordLengthLimit)
{
    struct Case
    {
        qsizetype length;
        const char* prefix;
    };
    const Case cases[] = {
        {0xFFFD, "ff fe ff ff fd ff"},
        {0xFFFE, "ff fe ff ff ff ff fe ff 00 00"},
        {0xFFFF, "ff fe ff ff ff ff ff ff 00 00"},
        {0x10000, "ff fe ff ff ff ff 00 00 01 00"},
    };
    for (const Case& c : cases) {
        const QString text = repeated(u'a', c.length);
        const QByteArray bytes = store([&](Archive& ar) { ar.writeString(text); });
        EXPECT_EQ(bytes, fromHex(c.prefix) + wideLetters(c.length)) << c.length;
        EXPECT_EQ(readBackString(bytes), text) << c.length;
    }
}

TEST(Archive, TextsKeepEveryCodeUnit)
{
    // 0xFFFE and 0xFEFF look like markers; surrogates are kept as they are.
    QString text;
    text += QChar(0xFFFE);
    text += QChar(0xFEFF);
    text += QChar(0xFFFF);
    text += QChar(0x0000);
    text += QStringLiteral("\u00e9\u20ac");
    text += QString::fromUtf8("\xF0\x9F\x98\x80");
    text += QChar(0xD800); // a lone surrogate
    const QByteArray bytes = store([&](Archive& ar) { ar.writeString(text); });
    EXPECT_EQ(toHex(bytes), "ff fe ff 09 fe ff ff fe ff ff 00 00 e9 00 ac 20 3d d8 00 de 00 d8");
    EXPECT_EQ(readBackString(bytes), text);
}

TEST(Archive, NarrowTextsAreWindows1252)
{
    EXPECT_EQ(readBackString(fromHex("00")), QString());
    EXPECT_EQ(readBackString(fromHex("05 4f 53 6f 69 6c")), QStringLiteral("OSoil"));
    // Euro, S caron, Y diaeresis, an undefined byte, no-break space, e acute, y diaeresis.
    EXPECT_EQ(readBackString(fromHex("07 80 8a 9f 81 a0 e9 ff")),
              QStringLiteral("\u20ac\u0160\u0178\u0081\u00a0\u00e9\u00ff"));
    EXPECT_EQ(readBackString(fromHex("03 91 92 99")), QStringLiteral("\u2018\u2019\u2122"));
}

TEST(Archive, NarrowTextsInEveryLengthForm)
{
    const QByteArray letters255(255, 'x');
    EXPECT_EQ(readBackString(fromHex("ff ff 00") + letters255), QString(letters255));
    const QByteArray letters65536(65536, 'y');
    EXPECT_EQ(readBackString(fromHex("ff ff ff 00 00 01 00") + letters65536),
              QString(letters65536));
    // A word length after the marker that is itself 0xFFFE is a length, as in the framework.
    EXPECT_EQ(readBackString(fromHex("ff fe ff ff fe ff") + wideLetters(0xFFFE)),
              repeated(u'a', 0xFFFE));
    // The eight-byte length after a dword 0xFFFFFFFF.
    EXPECT_EQ(readBackString(fromHex("ff fe ff ff ff ff ff ff ff ff 02 00 00 00 00 00 00 00 "
                                     "41 00 42 00")),
              QStringLiteral("AB"));
}

TEST(Archive, DatesOfEachStatus)
{
    const ArchiveDate valid{ArchiveDate::Valid, 45000.5};
    const ArchiveDate invalid{ArchiveDate::Invalid, 0.0};
    const ArchiveDate null{ArchiveDate::Null, 0.0};
    EXPECT_EQ(toHex(store([&](Archive& ar) { ar.writeDate(valid); })),
              "00 00 00 00 00 00 00 00 10 f9 e5 40");
    EXPECT_EQ(toHex(store([&](Archive& ar) { ar.writeDate(invalid); })),
              "01 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(toHex(store([&](Archive& ar) { ar.writeDate(null); })),
              "02 00 00 00 00 00 00 00 00 00 00 00");
    const QByteArray all = store([&](Archive& ar) {
        ar.writeDate(valid);
        ar.writeDate(invalid);
        ar.writeDate(null);
        ArchiveDate date{ArchiveDate::Valid, 44927.0};
        ar.serialize(date);
    });
    load(all, [&](Archive& ar) {
        EXPECT_EQ(ar.readDate(), valid);
        EXPECT_EQ(ar.readDate(), invalid);
        EXPECT_EQ(ar.readDate(), null);
        ArchiveDate date;
        ar.serialize(date);
        EXPECT_EQ(date, (ArchiveDate{ArchiveDate::Valid, 44927.0}));
    });
    // A default date is null.
    EXPECT_EQ(ArchiveDate{}.status, ArchiveDate::Null);
}

TEST(Archive, CountsUseADwordFrom0xFFFF)
{
    const QByteArray bytes = store([](Archive& ar) {
        ar.writeCount(0);
        ar.writeCount(0xFFFE);
        ar.writeCount(0xFFFF);
        ar.writeCount(0x12345);
    });
    EXPECT_EQ(toHex(bytes), "00 00 fe ff ff ff ff ff 00 00 ff ff 45 23 01 00");
    // Read from a device of unknown length: these counts are larger than the bytes.
    SequentialDevice device(bytes);
    device.open(QIODevice::ReadOnly);
    Archive ar(&device, Archive::Mode::Load);
    EXPECT_EQ(ar.readCount(), 0u);
    EXPECT_EQ(ar.readCount(), 0xFFFEu);
    EXPECT_EQ(ar.readCount(), 0xFFFFu);
    EXPECT_EQ(ar.readCount(), 0x12345u);
    EXPECT_THROW(ar.readCount(), ArchiveError);
}

TEST(Archive, ListOfThreeObjectsOfOneClassIntroducesTheClassOnce)
{
    std::vector<std::unique_ptr<TPoint>> points;
    points.push_back(std::make_unique<TPoint>(1, 2));
    points.push_back(std::make_unique<TPoint>(3, 4));
    points.push_back(std::make_unique<TPoint>(-1, 5));
    const QByteArray bytes = store([&](Archive& ar) { ar.writeObjectList(points); });
    EXPECT_EQ(toHex(bytes), toHex(fromHex("03 00"
                                          "ff ff 01 00 06 00 54 50 6f 69 6e 74"
                                          "00 00 01 00 00 00 02 00 00 00"
                                          "01 80 00 00 03 00 00 00 04 00 00 00"
                                          "01 80 00 00 ff ff ff ff 05 00 00 00")));

    const ArchiveClassRegistry registry = testRegistry();
    load(
        bytes,
        [](Archive& ar) {
            const auto read = ar.readObjectList<TPoint>();
            ASSERT_EQ(read.size(), 3u);
            EXPECT_EQ(read[0]->X, 1);
            EXPECT_EQ(read[1]->Y, 4);
            EXPECT_EQ(read[2]->X, -1);
        },
        &registry);
}

TEST(Archive, EmptyListIsACountOfZero)
{
    std::vector<std::unique_ptr<TPoint>> none;
    const QByteArray bytes = store([&](Archive& ar) { ar.serializeObjectList(none); });
    EXPECT_EQ(toHex(bytes), "00 00");
    const ArchiveClassRegistry registry = testRegistry();
    load(
        bytes,
        [](Archive& ar) {
            std::vector<std::unique_ptr<TPoint>> list;
            list.push_back(std::make_unique<TPoint>());
            ar.serializeObjectList(list);
            EXPECT_TRUE(list.empty());
        },
        &registry);
}

TEST(Archive, ObjectsAreNumberedBeforeTheirRecords)
{
    // Soils s1 (index 2 after class 1) and s2 (3); the line's class is 4 and the line 5;
    // inside the line, class TPoint is 6 and its points 7 and 8; the line's soil is a
    // reference to 3. After it, the line itself is 5 and its first point 7.
    std::vector<std::unique_ptr<TSoil>> soils;
    soils.push_back(std::make_unique<TSoil>());
    soils.push_back(std::make_unique<TSoil>());
    soils[0]->Name = QStringLiteral("A");
    soils[1]->Name = QStringLiteral("B");
    soils[1]->Date = {ArchiveDate::Valid, 45000.5};
    TLine line;
    line.Name = QStringLiteral("L");
    line.Points.push_back(std::make_unique<TPoint>(1, 2));
    line.Points.push_back(std::make_unique<TPoint>(3, 4));
    line.Soil = soils[1].get();
    line.Centre = TPoint(7, 8);

    const QByteArray bytes = store([&](Archive& ar) {
        ar.writeObjectList(soils);
        ar.writeObject(&line);
        ar.writeObject(&line);
        ar.writeObject(line.Points[0].get());
        ar.writeObject(nullptr);
    });
    const char* soilA = "02 00 ff fe ff 01 41 00 00 00 00 00"
                        "02 00 00 00 00 00 00 00 00 00 00 00 80 80 00 00";
    const char* soilB = "02 00 ff fe ff 01 42 00 00 00 00 00"
                        "00 00 00 00 00 00 00 00 10 f9 e5 40 80 80 00 00";
    const QByteArray expected = fromHex("02 00 ff ff 01 00 05 00 54 53 6f 69 6c") + fromHex(soilA) +
                                fromHex("01 80") + fromHex(soilB) +
                                fromHex("ff ff 01 00 05 00 54 4c 69 6e 65"
                                        "00 00 ff fe ff 01 4c 00"
                                        "02 00 ff ff 01 00 06 00 54 50 6f 69 6e 74"
                                        "00 00 01 00 00 00 02 00 00 00"
                                        "06 80 00 00 03 00 00 00 04 00 00 00"
                                        "03 00"
                                        "00 00 07 00 00 00 08 00 00 00"
                                        "05 00 07 00 00 00");
    EXPECT_EQ(toHex(bytes), toHex(expected));

    const ArchiveClassRegistry registry = testRegistry();
    load(
        bytes,
        [](Archive& ar) {
            const auto soils = ar.readObjectList<TSoil>();
            ASSERT_EQ(soils.size(), 2u);
            EXPECT_EQ(soils[1]->Date, (ArchiveDate{ArchiveDate::Valid, 45000.5}));
            std::unique_ptr<TLine> line = ar.readOwnedObject<TLine>();
            EXPECT_EQ(line->Name, QStringLiteral("L"));
            ASSERT_EQ(line->Points.size(), 2u);
            EXPECT_EQ(line->Points[1]->Y, 4);
            EXPECT_EQ(line->Soil, soils[1].get());
            EXPECT_EQ(line->Centre.X, 7);
            EXPECT_EQ(line->Centre.Y, 8);
            const Archive::LoadedObject again = ar.readObject();
            EXPECT_FALSE(again.owned);
            EXPECT_EQ(again.existing, line.get());
            EXPECT_EQ(ar.readObject().get(), line->Points[0].get());
            const Archive::LoadedObject null = ar.readObject();
            EXPECT_EQ(null.get(), nullptr);
        },
        &registry);
}

TEST(Archive, ListPast0x7FFEIndexesUsesTheBigTag)
{
    // Class TTiny is index 1, its 0x7FFF objects 2 to 0x8000; TOther is 0x8001,
    // its objects 0x8002 and 0x8003.
    std::vector<std::unique_ptr<TTiny>> tiny;
    for (int i = 0; i < 0x7FFF; ++i)
        tiny.push_back(std::make_unique<TTiny>());
    TOther a, b;
    const QByteArray bytes = store([&](Archive& ar) {
        ar.writeObjectList(tiny);
        ar.writeObject(tiny[0x7FFC].get()); // index 0x7FFE, still a word
        ar.writeObject(tiny[0x7FFD].get()); // index 0x7FFF, the big tag
        ar.writeObject(tiny.back().get());  // index 0x8000
        ar.writeObject(&a);                 // new class 0x8001, object 0x8002
        ar.writeObject(&b);                 // class reference 0x8001, object 0x8003
        ar.writeObject(&b);
    });
    const QByteArray head = fromHex("ff 7f ff ff 01 00 05 00 54 54 69 6e 79");
    QByteArray middle;
    for (int i = 1; i < 0x7FFF; ++i)
        middle += fromHex("01 80");
    const QByteArray tail = fromHex("fe 7f"
                                    "ff 7f ff 7f 00 00"
                                    "ff 7f 00 80 00 00"
                                    "ff ff 01 00 06 00 54 4f 74 68 65 72"
                                    "ff 7f 01 80 00 80"
                                    "ff 7f 03 80 00 00");
    ASSERT_EQ(bytes.size(), head.size() + middle.size() + tail.size());
    EXPECT_EQ(toHex(bytes.left(head.size())), toHex(head));
    EXPECT_TRUE(bytes.mid(head.size(), middle.size()) == middle);
    EXPECT_EQ(toHex(bytes.right(tail.size())), toHex(tail));

    const ArchiveClassRegistry registry = testRegistry();
    load(
        bytes,
        [](Archive& ar) {
            const auto list = ar.readObjectList<TTiny>();
            ASSERT_EQ(list.size(), 0x7FFFu);
            EXPECT_EQ(ar.readObject().existing, list[0x7FFC].get());
            EXPECT_EQ(ar.readObject().existing, list[0x7FFD].get());
            EXPECT_EQ(ar.readObject().existing, list.back().get());
            const std::unique_ptr<TOther> a = ar.readOwnedObject<TOther>();
            const std::unique_ptr<TOther> b = ar.readOwnedObject<TOther>();
            EXPECT_NE(a, b);
            EXPECT_EQ(ar.readObject().existing, b.get());
        },
        &registry);
}

TEST(Archive, ListOf0x10000ObjectsHasADwordCount)
{
    std::vector<std::unique_ptr<TTiny>> tiny;
    for (int i = 0; i < 0x10000; ++i)
        tiny.push_back(std::make_unique<TTiny>());
    const QByteArray bytes = store([&](Archive& ar) { ar.writeObjectList(tiny); });
    EXPECT_EQ(toHex(bytes.left(15)), "ff ff 00 00 01 00 ff ff 01 00 05 00 54 54 69");
    const ArchiveClassRegistry registry = testRegistry();
    load(
        bytes, [](Archive& ar) { EXPECT_EQ(ar.readObjectList<TTiny>().size(), 0x10000u); },
        &registry);
}

TEST(Archive, VersionWordIsWrittenAsCurrentAndReadAsStored)
{
    EXPECT_EQ(toHex(store([](Archive& ar) { EXPECT_EQ(ar.serializeVersion(4), 4); })), "04 00");
    load(fromHex("03 00"), [](Archive& ar) { EXPECT_EQ(ar.serializeVersion(4), 3); });
}

TEST(Archive, OlderRecordsKeepTheDefaultsOfLaterFields)
{
    // A soil record of version 0: name and friction only.
    const QByteArray bytes = fromHex("01 00 ff ff 01 00 05 00 54 53 6f 69 6c"
                                     "00 00 ff fe ff 01 43 00 00 00 00 3f");
    const ArchiveClassRegistry registry = testRegistry();
    load(
        bytes,
        [](Archive& ar) {
            const auto soils = ar.readObjectList<TSoil>();
            ASSERT_EQ(soils.size(), 1u);
            EXPECT_EQ(soils[0]->Name, QStringLiteral("C"));
            EXPECT_EQ(soils[0]->Friction, 0.5f);
            EXPECT_EQ(soils[0]->Date, ArchiveDate{});
            EXPECT_EQ(soils[0]->Colour, 0x008080);
        },
        &registry);
}

TEST(Archive, ObjectInPlaceHasNoTag)
{
    TPoint centre(5, -6);
    const QByteArray bytes = store([&](Archive& ar) { centre.serialize(ar); });
    EXPECT_EQ(toHex(bytes), "00 00 05 00 00 00 fa ff ff ff");
    TPoint back;
    load(bytes, [&](Archive& ar) { back.serialize(ar); });
    EXPECT_EQ(back.X, 5);
    EXPECT_EQ(back.Y, -6);
}

TEST(Archive, EitherDirectionHelpersRoundTrip)
{
    qint32 i = -7;
    float f = 2.5f;
    double v = 1e-300;
    quint16 w = 0xBEEF;
    QString s = QStringLiteral("Strata \u00e8");
    const QByteArray bytes = store([&](Archive& ar) {
        ar.serialize(i);
        ar.serialize(f);
        ar.serialize(v);
        ar.serialize(w);
        ar.serialize(s);
    });
    qint32 i2 = 0;
    float f2 = 0;
    double v2 = 0;
    quint16 w2 = 0;
    QString s2;
    load(bytes, [&](Archive& ar) {
        ar.serialize(i2);
        ar.serialize(f2);
        ar.serialize(v2);
        ar.serialize(w2);
        ar.serialize(s2);
    });
    EXPECT_EQ(i2, i);
    EXPECT_EQ(f2, f);
    EXPECT_EQ(v2, v);
    EXPECT_EQ(w2, w);
    EXPECT_EQ(s2, s);
}

TEST(Archive, RoundTripThroughAFile)
{
    const QString path = QDir(testfiles::outputDir()).filePath(QStringLiteral("line.bin"));
    TSoil soil;
    soil.Name = QStringLiteral("CLAY");
    TLine line;
    line.Name = repeated(u'\u00e9', 300);
    line.Soil = &soil;
    for (int i = 0; i < 500; ++i)
        line.Points.push_back(std::make_unique<TPoint>(i, -i));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        Archive ar(&file, Archive::Mode::Store);
        ar.writeObject(&soil);
        ar.writeObject(&line);
    }
    const ArchiveClassRegistry registry = testRegistry();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Archive ar(&file, Archive::Mode::Load, &registry);
    EXPECT_EQ(ar.bytesLeft(), file.size());
    const auto soilBack = ar.readOwnedObject<TSoil>();
    const auto lineBack = ar.readOwnedObject<TLine>();
    EXPECT_EQ(soilBack->Name, soil.Name);
    EXPECT_EQ(lineBack->Name, line.Name);
    EXPECT_EQ(lineBack->Soil, soilBack.get());
    ASSERT_EQ(lineBack->Points.size(), 500u);
    EXPECT_EQ(lineBack->Points[499]->Y, -499);
    EXPECT_EQ(ar.bytesLeft(), 0);
    EXPECT_EQ(ar.position(), file.size());
}

TEST(Archive, SequentialDeviceRoundTrip)
{
    TSoil soil;
    soil.Name = repeated(u'z', 70000);
    TLine line;
    line.Soil = &soil;
    line.Points.push_back(std::make_unique<TPoint>(9, 9));
    SequentialDevice out;
    out.open(QIODevice::WriteOnly);
    {
        Archive ar(&out, Archive::Mode::Store);
        ar.writeObject(&soil);
        ar.writeObject(&line);
        EXPECT_EQ(ar.position(), out.written().size());
    }
    EXPECT_EQ(out.written(), store([&](Archive& ar) {
                  ar.writeObject(&soil);
                  ar.writeObject(&line);
              }));

    const ArchiveClassRegistry registry = testRegistry();
    SequentialDevice in(out.written());
    in.open(QIODevice::ReadOnly);
    Archive ar(&in, Archive::Mode::Load, &registry);
    EXPECT_EQ(ar.bytesLeft(), -1);
    const auto soilBack = ar.readOwnedObject<TSoil>();
    const auto lineBack = ar.readOwnedObject<TLine>();
    EXPECT_EQ(soilBack->Name, soil.Name);
    EXPECT_EQ(lineBack->Soil, soilBack.get());
    EXPECT_EQ(ar.position(), out.written().size());
    EXPECT_THROW(ar.readByte(), ArchiveError);
}

TEST(Archive, RegistryFindsClassesByName)
{
    ArchiveClassRegistry registry = testRegistry();
    ASSERT_NE(registry.find("TSoil"), nullptr);
    EXPECT_EQ(registry.find("TSoil")->schema, 1);
    EXPECT_EQ(registry.find("TSoul"), nullptr);
    EXPECT_EQ(registry.find(""), nullptr);
    std::unique_ptr<ArchiveObject> made = registry.find("TLine")->factory();
    EXPECT_STREQ(made->className(), "TLine");
    registry.add<TSchema2>(); // same name: replaces
    EXPECT_EQ(registry.find("TSoil")->schema, 2);
}

TEST(Archive, WritingToADeviceThatRefusesThrows)
{
    FullDevice device(5);
    device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    Archive ar(&device, Archive::Mode::Store);
    ar.writeDWord(1);
    try {
        ar.writeString(QStringLiteral("no room"));
        FAIL() << "no error";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.kind(), ArchiveError::WriteFailed);
        EXPECT_TRUE(e.message().contains(QStringLiteral("No space left"))) << e.what();
    }
    // The archive is spent after its first error.
    EXPECT_THROW(ar.writeByte(0), ArchiveError);
}

TEST(Archive, DevicesInTheWrongDirectionAreRefused)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        Archive ar(&buffer, Archive::Mode::Store);
        FAIL() << "no error";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.kind(), ArchiveError::WriteFailed);
    }
    QBuffer closed;
    EXPECT_THROW(Archive(&closed, Archive::Mode::Load), ArchiveError);
    EXPECT_THROW(Archive(nullptr, Archive::Mode::Load), ArchiveError);

    // Reading from a storing archive, writing to a loading one.
    QByteArray out;
    QBuffer store(&out);
    store.open(QIODevice::WriteOnly);
    Archive storing(&store, Archive::Mode::Store);
    EXPECT_THROW(storing.readWord(), ArchiveError);
    QByteArray in = fromHex("00 00");
    QBuffer load(&in);
    load.open(QIODevice::ReadOnly);
    Archive loading(&load, Archive::Mode::Load);
    EXPECT_THROW(loading.writeWord(0), ArchiveError);
}

TEST(Archive, ErrorsCarryTheirByteAndAClearMessage)
{
    const ArchiveError e(ArchiveError::BadClass, QStringLiteral("The class \"X\" is unknown"), 12);
    EXPECT_EQ(e.kind(), ArchiveError::BadClass);
    EXPECT_EQ(e.position(), 12);
    EXPECT_EQ(e.message(), QStringLiteral("The class \"X\" is unknown (at byte 12)"));
    EXPECT_STREQ(e.what(), "The class \"X\" is unknown (at byte 12)");
}

#include "platform/LanguagePack.h"

#include "tests/platform/ResourceFileWriter.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<LanguagePack> openPack(const char* path)
{
    auto pack = LanguagePack::open(QString::fromUtf8(path));
    EXPECT_TRUE(pack.ok()) << qPrintable(pack.ok() ? QString() : pack.error().message);
    return pack.ok() ? std::move(pack.value()) : nullptr;
}

} // namespace

TEST(LanguagePack, ReadsStringsMenusAcceleratorsToolbarAndVersion)
{
    auto pack = openPack(ENGLISH_PACK);
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->string(128), QStringLiteral("Gravolux"));
    EXPECT_EQ(pack->string(129).split('\n').value(4), QStringLiteral(".grx"));
    EXPECT_TRUE(pack->string(99999).isEmpty());
    EXPECT_FALSE(pack->hasString(99999));

    const MenuResource* menu = pack->menu(128);
    ASSERT_TRUE(menu);
    ASSERT_FALSE(menu->items.empty());
    EXPECT_EQ(menu->items.front().text, QStringLiteral("&File"));
    EXPECT_TRUE(menu->items.front().isPopup());
    EXPECT_EQ(menu->items.front().items.front().id, 57600);

    const auto* accels = pack->accelerators(129);
    ASSERT_TRUE(accels);
    EXPECT_EQ(accels->front().key, QStringLiteral("Ctrl+N"));

    const auto* toolbar = pack->toolbar(128);
    ASSERT_TRUE(toolbar);
    ASSERT_GE(toolbar->size(), 19u);
    EXPECT_TRUE((*toolbar)[17].placeholder);
    EXPECT_EQ((*toolbar)[17].id, 32769);
    EXPECT_EQ((*toolbar)[18].id, 32770);

    EXPECT_TRUE(pack->hasDialogTemplate(211));
    EXPECT_FALSE(pack->hasDialogTemplate(9999));
    EXPECT_FALSE(pack->dialogTemplate(9999).has_value());

    const QJsonObject version = QJsonDocument::fromJson(pack->versionBlock()).object();
    EXPECT_EQ(version.value("FileVersion").toString().split('.').size(), 4);
}

TEST(LanguagePack, TwoPacksStayApartAndUnregisterWhenFreed)
{
    auto english = openPack(ENGLISH_PACK);
    auto kit = openPack(TEST_KIT_PACK);
    ASSERT_TRUE(english && kit);
    EXPECT_TRUE(english->menu(128));
    EXPECT_FALSE(kit->menu(128));
    EXPECT_TRUE(kit->menu(300));
    const QString image = english->imagePath(QStringLiteral("new.svg"));
    EXPECT_TRUE(QFile::exists(image));
    english.reset();
    EXPECT_FALSE(QFile::exists(image));
    EXPECT_TRUE(kit->hasDialogTemplate(900));
}

TEST(LanguagePack, RefusesWhatIsNoPack)
{
    const QString dir = testfiles::outputDir();
    struct Case
    {
        const char* name;
        QByteArray bytes; // empty: no file at all
        Error::Code code;
    };
    const Case cases[] = {
        {"missing.rcc", {}, Error::NotFound},
        {"text.rcc", "not a resource file", Error::BadFormat},
        {"truncated.rcc", testfiles::readAll(QStringLiteral(ENGLISH_PACK)).left(40),
         Error::BadFormat},
    };
    for (const Case& c : cases) {
        const QString path = dir + '/' + c.name;
        if (!c.bytes.isEmpty()) {
            ASSERT_TRUE(testfiles::writeAll(path, c.bytes));
        }
        auto pack = LanguagePack::open(path);
        ASSERT_FALSE(pack.ok()) << c.name;
        EXPECT_EQ(pack.error().code, c.code) << c.name;
    }
    EXPECT_FALSE(LanguagePack::open(QString()).ok());
}

TEST(LanguagePack, InstallMakesThePackCurrent)
{
    LanguagePack::install(openPack(TEST_KIT_PACK));
    ASSERT_TRUE(LanguagePack::current());
    EXPECT_EQ(LanguagePack::text(500), QStringLiteral("Test message"));
    LanguagePack::uninstall();
    EXPECT_FALSE(LanguagePack::current());
    EXPECT_TRUE(LanguagePack::text(500).isEmpty());
}

// Files that crashed, over-read, exhausted memory or leaked when they were
// registered without a check: each is now refused before Qt sees it.
TEST(LanguagePack, RefusesDamagedPacksBeforeRegisteringThem)
{
    for (const char* name :
         {"langpack-segv-1", "langpack-overread-1", "langpack-oom-1", "langpack-leak-1"}) {
        auto pack = LanguagePack::open(testfiles::dataPath(QStringLiteral("lang/damaged/") + name));
        ASSERT_FALSE(pack.ok()) << name;
        EXPECT_EQ(pack.error().code, Error::BadFormat) << name;
    }
}

TEST(LanguagePack, OpensPacksStoredAndCompressedWithZlib)
{
    const QByteArray strings = R"({ "500": "Stored or inflated" })";
    const QString dir = testfiles::outputDir();
    for (quint16 flags : {0, 1}) {
        const QString path = dir + QStringLiteral("/pack%1.rcc").arg(flags);
        ASSERT_TRUE(testfiles::writeAll(
            path, ResourceFileWriter::pack(
                      {{"strings.json", flags ? qCompress(strings) : strings, flags}})));
        auto pack = openPack(path.toUtf8().constData());
        ASSERT_TRUE(pack) << flags;
        EXPECT_EQ(pack->string(500), QStringLiteral("Stored or inflated")) << flags;
    }
}

TEST(LanguagePack, RefusesTablesBeyondAnyRealSize)
{
    // "[entry,entry,...]"
    const auto list = [](const char* entry, int count) {
        QByteArray items = "[";
        for (int i = 0; i < count; ++i)
            items += (i ? "," : "") + QByteArray(entry);
        return items + "]";
    };
    const auto table = [](const QByteArray& value) { return "{ \"128\": " + value + " }"; };
    const char* item = R"({ "text": "x", "id": 1 })";
    struct Case
    {
        const char* name;
        const char* table;
        QByteArray text;
    };
    const Case cases[] = {
        {"strings over 4 MiB", "strings.json",
         R"({ "500": ")" + QByteArray(4 * 1024 * 1024, 'a') + R"(" })"},
        {"menu of 5000 items", "menus.json", table(list(item, 5000))},
        {"submenu of 5000 items", "menus.json",
         table("[ { \"text\": \"p\", \"items\": " + list(item, 5000) + " } ]")},
        {"5000 accelerators", "accelerators.json", table(list(R"({ "key": "A", "id": 1 })", 5000))},
        {"5000 toolbar buttons", "toolbars.json", table(list(R"({ "id": 1 })", 5000))},
    };
    const QString dir = testfiles::outputDir();
    for (const Case& c : cases) {
        const QString path = dir + QStringLiteral("/big.rcc");
        ASSERT_TRUE(testfiles::writeAll(path, ResourceFileWriter::pack({{c.table, c.text}})));
        auto pack = LanguagePack::open(path);
        ASSERT_FALSE(pack.ok()) << c.name;
        EXPECT_EQ(pack.error().code, Error::BadFormat) << c.name;
    }
}

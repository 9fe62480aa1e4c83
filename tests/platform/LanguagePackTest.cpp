#include "platform/LanguagePack.h"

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

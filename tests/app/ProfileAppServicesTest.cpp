#include "app/ProfileAppServices.h"
#include "platform/LanguagePack.h"

#include "tests/support/TestFiles.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(ProfileAppServices, AFreshProfileGetsItsValuesCreated)
{
    const QString file = testfiles::outputDir() + QStringLiteral("/Gravolux.ini");
    {
        ProfileAppServices services(file);
        EXPECT_FALSE(services.hasSettingsGroup());
        EXPECT_FALSE(services.readSetting(QStringLiteral("Wizard")).has_value());
        int units = 1, wizard = 0;
        services.loadSettings(units, wizard);
        EXPECT_EQ(units, 1);
        EXPECT_EQ(wizard, 0);
        services.writeSetting(QStringLiteral("Wizard"), 1);
        services.writeSetting(QStringLiteral("Cx"), 800);
    }
    ProfileAppServices again(file);
    EXPECT_TRUE(again.hasSettingsGroup());
    int units = 1, wizard = 0;
    again.loadSettings(units, wizard);
    EXPECT_EQ(wizard, 1);
    EXPECT_EQ(again.readSetting(QStringLiteral("Cx")), 800);
    LanguagePack::uninstall();
}

TEST(ProfileAppServices, ReadsTheNamedPackAndTheRecentFiles)
{
    const QString file = testfiles::outputDir() + QStringLiteral("/Gravolux.ini");
    ASSERT_TRUE(testfiles::writeAll(file, QByteArray("[Language]\nPath=" ENGLISH_PACK "\n"
                                                     "[Settings]\nUnits=-1\nWizard=7\n")));
    ProfileAppServices services(file);
    int units = 1, wizard = 0;
    services.loadSettings(units, wizard);
    EXPECT_EQ(units, -1);
    EXPECT_EQ(wizard, 7);
    ASSERT_TRUE(LanguagePack::current());
    EXPECT_EQ(LanguagePack::text(128), QStringLiteral("Gravolux"));
    LanguagePack::uninstall();

    services.setRecentFiles({"/p/a.grx", "/p/b.grx", "/p/c.grx", "/p/d.grx", "/p/e.grx"});
    EXPECT_EQ(ProfileAppServices(file).recentFiles(),
              (QStringList{"/p/a.grx", "/p/b.grx", "/p/c.grx", "/p/d.grx"}));
}

#include "app/CAboutDlg.h"
#include "app/CVersionDlg.h"
#include "app/ResourceIds.h"
#include "platform/LanguagePack.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

class TestAbout : public CAboutDlg
{
public:
    using CAboutDlg::CAboutDlg;
    using CAboutDlg::onInitDialog;
    void OnVersion() override { ++versionOpened; }
    int versionOpened = 0;
};

QStringList versionStrings()
{
    return {" - Mar 2014",
            " - Rel. 4.2 - ",
            " - Feb 2014",
            " - Rel. 1.0 - ",
            " - Jan 2014",
            " - Rel. 4.2 - ",
            " - Dec 2013",
            "4.2",
            "Gravolux - Rel. 4.2 -  - Mar 2014",
            "Copyright Tolvenhart"};
}

QString labelText(Dialog& dlg, int id)
{
    auto* label = dlg.itemAs<QLabel>(id);
    return label ? label->text() : QStringLiteral("<missing>");
}

} // namespace

class AboutDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto pack = LanguagePack::open(QStringLiteral(ENGLISH_PACK));
        ASSERT_TRUE(pack.ok());
        LanguagePack::install(std::move(pack.value()));
    }
    void TearDown() override { LanguagePack::uninstall(); }
};

TEST_F(AboutDialogTest, ShowsTheProgramLineAndItsNoticeAndOpensTheVersions)
{
    TestAbout dlg(versionStrings());
    ASSERT_TRUE(dlg.create());
    dlg.onInitDialog();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("About Gravolux"));
    EXPECT_EQ(labelText(dlg, ControlId::AboutProduct),
              QStringLiteral("Gravolux - Rel. 4.2 -  - Mar 2014"));
    EXPECT_EQ(labelText(dlg, ControlId::AboutCopyright), QStringLiteral("Copyright Tolvenhart"));
    auto* button = dlg.itemAs<QAbstractButton>(ControlId::AboutVersions);
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->icon().isNull());
    button->click();
    EXPECT_EQ(dlg.versionOpened, 1);
}

TEST_F(AboutDialogTest, VersionLinesAlignTheirLabels)
{
    CVersionDlg dlg(versionStrings());
    ASSERT_TRUE(dlg.create());
    ASSERT_TRUE(dlg.updateData(false));
    EXPECT_EQ(labelText(dlg, ControlId::VersionProgram),
              QStringLiteral("Gravolux      - Rel. 4.2 -  - Mar 2014"));
    EXPECT_EQ(labelText(dlg, ControlId::VersionSolver),
              QStringLiteral("Overlay       - Rel. 1.0 -  - Feb 2014"));
    EXPECT_EQ(labelText(dlg, ControlId::VersionLanguage),
              QStringLiteral("Language Dll  - Rel. 4.2 -  - Jan 2014"));
    EXPECT_EQ(labelText(dlg, ControlId::VersionDatabase),
              QStringLiteral("Database     - Rel 4.2 - Dec 2013"));
    EXPECT_TRUE(dlg.itemAs<QLabel>(ControlId::VersionProgram)->font().fixedPitch() ||
                dlg.itemAs<QLabel>(ControlId::VersionProgram)->font().family() ==
                    QStringLiteral("Monospace"));
}

TEST_F(AboutDialogTest, WithoutVersionTextsOnlyTheLabelsShow)
{
    CVersionDlg dlg({});
    ASSERT_TRUE(dlg.create());
    dlg.updateData(false);
    EXPECT_EQ(labelText(dlg, ControlId::VersionProgram), QStringLiteral("Gravolux     "));
    EXPECT_EQ(labelText(dlg, ControlId::VersionDatabase), QStringLiteral("Database     - Rel "));
}

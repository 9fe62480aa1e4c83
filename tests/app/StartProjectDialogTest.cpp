#include "app/DStartProjecty.h"
#include "dialogs/controls/CImageButton.h"
#include "tests/support/InstalledPack.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class TestStartProject : public DStartProjecty
{
public:
    using DStartProjecty::DStartProjecty;
    using DStartProjecty::onInitDialog;
};

} // namespace

TEST(StartProjectDialog, ItsButtonsAreImageButtonsThatChooseAndClose)
{
    InstalledPack pack(ENGLISH_PACK);
    ASSERT_TRUE(pack.ok());
    const QString folder = testfiles::outputDir();
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("Block.jpg")), "JPG"));

    TestStartProject dlg(folder);
    ASSERT_TRUE(dlg.create());
    dlg.onInitDialog();
    for (const DStartProjecty::Button& b : DStartProjecty::kButtons) {
        auto* button = dlg.itemAs<CImageButton>(b.controlId);
        ASSERT_TRUE(button) << b.controlId;
        EXPECT_FALSE(button->text().isEmpty());
        // Only the block wall has its picture; the others stay usable without.
        EXPECT_EQ(button->IsLoaded(), QString::fromLatin1(b.picture) == "Block.jpg") << b.picture;
    }
    dlg.show();
    QTest::mouseClick(dlg.itemAs<CImageButton>(1233), Qt::LeftButton);
    EXPECT_EQ(dlg.m_nChoice, 2);
    EXPECT_EQ(dlg.result(), 1);
}

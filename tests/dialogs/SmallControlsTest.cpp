/*
 * Tests the small dialog controls: the image button's layout, its white-as-transparent drawing and
 * pushed offset, the colour button's drawing and chooser, the stretching picture control, and
 * renaming combo entries and the rename dialog. Each test builds its control directly and checks
 * rectangles, grabbed pixels or stored values. Pictures come from writePicture, which writes a
 * fresh PNG into the test output directory. Tests that prompt the user get their answers from a
 * ScriptedPrompter instead of a real dialog, and the prompter records every call.
 */
#include "dialogs/controls/CImageButton.h"
#include "dialogs/controls/CPictureCtrl.h"
#include "dialogs/controls/DColorButton.h"
#include "dialogs/controls/DRenameDlg.h"
#include "platform/ui/QtPrompter.h"
#include "tests/support/InstalledPack.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestFiles.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// A picture of the given size: red, with a white border pixel row at the top.
QString writePicture(int w, int h)
{
    // RGB32 has no alpha channel, so any transparency the button shows must come from how it
    // treats white pixels.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int x = 0; x < w; ++x)
        image.setPixel(x, 0, qRgb(255, 255, 255));
    // Every call writes the same file name, so each call overwrites the previous picture; callers
    // load it straight away.
    const QString path = QDir(testfiles::outputDir()).filePath(QStringLiteral("picture.png"));
    image.save(path);
    return path;
}

// An empty QRect in an expected field means the button must report an empty area for that part.
struct LayoutCase
{
    const char* name;
    unsigned flags;
    QRect image;
    QRect text;
    QRect focus;
};

// Lets gtest print the case name rather than raw bytes when a case fails.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class ImageButtonLayout : public ::testing::TestWithParam<LayoutCase>
{
};

} // namespace

// A 200 x 120 button with a 64 x 48 picture; rectangles as (left, top, width, height).
TEST_P(ImageButtonLayout, PlacesPictureAndText)
{
    const LayoutCase& c = GetParam();
    CImageButton button;
    button.resize(200, 120);
    button.SetLayoutFlags(c.flags);
    // The focus rectangle is the text rectangle grown by two pixels on each side: in the Default
    // case, text (76, 6, 118, 108) gives focus (74, 4, 122, 112).
    ASSERT_TRUE(button.LoadImageFile(writePicture(64, 48)));
    EXPECT_EQ(button.ImageArea(), c.image);
    EXPECT_EQ(button.TextArea(), c.text);
    EXPECT_EQ(button.FocusArea(), c.focus);
}

INSTANTIATE_TEST_SUITE_P(
    SmallControls, ImageButtonLayout,
    ::testing::Values(
        // Right, centred vertically, text in lines over the whole button.
        LayoutCase{"StartProject", 0x47, QRect(124, 30, 70, 48), QRect(6, 6, 188, 108), QRect()},
        // The default: picture left and centred vertically, text beside it.
        LayoutCase{"Default", 0x25, QRect(6, 30, 64, 48), QRect(76, 6, 118, 108),
                   QRect(74, 4, 122, 112)},
        // Picture at the bottom, centred horizontally; text above it.
        LayoutCase{"BottomCentred", 0x19, QRect(62, 60, 64, 54), QRect(6, 6, 188, 48),
                   QRect(4, 4, 192, 52)},
        LayoutCase{"NoText", 0x00, QRect(6, 6, 64, 48), QRect(), QRect()}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(ImageButton, AMissingPictureLeavesTheButtonBareAndUsable)
{
    CImageButton button;
    button.resize(200, 120);
    // A valid picture is loaded first, so the failed load below must also clear that earlier
    // picture, not merely fail to add one.
    ASSERT_TRUE(button.LoadImageFile(writePicture(10, 10)));
    EXPECT_FALSE(button.LoadImageFile(QStringLiteral("/nonexistent/picture.jpg")));
    EXPECT_FALSE(button.IsLoaded());
    button.setText(QStringLiteral("Open"));
    // The button must be shown for QTest's synthesized click to reach it.
    button.show();
    bool clicked = false;
    QObject::connect(&button, &QPushButton::clicked, [&] { clicked = true; });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(clicked);
}

TEST(ImageButton, WhiteIsTransparentAndAPushedPictureShiftsByOnePixel)
{
    CImageButton button;
    button.resize(120, 80);
    button.SetLayoutFlags(0x00);
    ASSERT_TRUE(button.LoadImageFile(writePicture(20, 20)));
    // A button with no picture provides the plain face colour to compare against.
    CImageButton bare;
    bare.resize(120, 80);
    bare.SetLayoutFlags(0x00);
    const QImage face = bare.grab().toImage();
    const QImage up = button.grab().toImage();
    // The white top row of the picture shows the button face; the rest is red.
    EXPECT_EQ(up.pixel(10, 6), face.pixel(10, 6));
    EXPECT_EQ(up.pixel(10, 7), qRgb(255, 0, 0));
    EXPECT_NE(up.pixel(6, 26), qRgb(255, 0, 0));
    // When pushed, the picture covers 7 to 26. Pixel (7, 26) is then red, and (6, 8) falls just
    // left of the picture.
    button.setDown(true);
    const QImage down = button.grab().toImage();
    EXPECT_EQ(down.pixel(7, 26), qRgb(255, 0, 0));
    EXPECT_NE(down.pixel(6, 8), qRgb(255, 0, 0));
}

TEST(ColourButton, DrawsItsColourAndAnEdgeOnlyWhenEnabled)
{
    DColorButton button;
    button.resize(30, 20);
    // Shown so that the mouse press and release below are delivered.
    button.show();
    EXPECT_EQ(button.grab().toImage().pixel(15, 10), qRgb(0, 0, 0));
    button.SetColor(0x0000FF); // red in the low byte
    QImage flat = button.grab().toImage();
    // The default colour is black. After SetColor, the whole face, corner included, is the colour
    // when the edge is off.
    EXPECT_EQ(flat.pixel(15, 10), qRgb(255, 0, 0));
    EXPECT_EQ(flat.pixel(0, 0), qRgb(255, 0, 0)); // no frame

    button.EnableEdge();
    const QRgb light = button.palette().color(QPalette::Light).rgb();
    const QRgb dark = button.palette().color(QPalette::Dark).rgb();
    // The corner pixel takes the palette's Light colour when raised and its Dark colour while
    // pressed.
    EXPECT_EQ(button.grab().toImage().pixel(0, 0), light); // raised
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(15, 10));
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(button.grab().toImage().pixel(0, 0), dark); // sunken
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(15, 10));
    EXPECT_FALSE(button.IsPressed());
}

TEST(ColourButton, TheChooserSetsTheColourOnlyWhenConfirmed)
{
    ScriptedPrompter prompter;
    // The prompter lives on the stack, so the current pointer is cleared at the end, before the
    // prompter is destroyed.
    QtPrompter::setCurrent(&prompter);
    DColorButton button;
    button.SetColor(0x123456);
    // A nullopt answer acts as a cancelled chooser: ChooseColor returns false and the colour stays
    // as it was.
    prompter.answerColour(std::nullopt);
    EXPECT_FALSE(button.ChooseColor());
    EXPECT_EQ(button.GetColor(), 0x123456u);
    prompter.answerColour(0x00FF00);
    EXPECT_TRUE(button.ChooseColor());
    EXPECT_EQ(button.GetColor(), 0x00FF00u);
    QtPrompter::setCurrent(nullptr);
}

TEST(PictureControl, StretchesOverTheWholeControlAndKeepsItOnAFailedLoad)
{
    CPictureCtrl picture;
    picture.resize(40, 30);
    // A 10 x 50 picture comes out at exactly 40 x 30, so the aspect ratio is not kept. LoadPicture
    // returns 1 on success and 0 on failure.
    EXPECT_EQ(picture.LoadPicture(writePicture(10, 50)), 1);
    ASSERT_FALSE(picture.pixmap().isNull());
    EXPECT_EQ(picture.pixmap().size(), QSize(40, 30));
    const qint64 before = picture.pixmap().cacheKey();
    EXPECT_EQ(picture.LoadPicture(QStringLiteral("/nonexistent.jpg")), 0);
    // An unchanged cache key shows the failed load left the earlier pixmap in place.
    EXPECT_EQ(picture.pixmap().cacheKey(), before);
}

namespace {

struct RenameCase
{
    const char* name;
    QString newName;
    QString stored; // empty: refused
    QStringList entries;
};

void PrintTo(const RenameCase& c, std::ostream* os)
{
    *os << c.name;
}

class RenameEntries : public ::testing::TestWithParam<RenameCase>
{
};

} // namespace

TEST_P(RenameEntries, RefuseTakenNamesInAnyCaseAndStoreUpperCase)
{
    const RenameCase& c = GetParam();
    ScriptedPrompter prompter;
    QComboBox combo;
    combo.addItem(QStringLiteral("CLAY"), 1);
    combo.addItem(QStringLiteral("SAND"), 2);
    // The rename applies to the current entry, CLAY, whose data is 1.
    combo.setCurrentIndex(0);
    EXPECT_EQ(DRenameDlg::RenameComboEntry(combo, c.newName, prompter), c.stored);
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i)
        entries << combo.itemText(i);
    EXPECT_EQ(entries, c.entries);
    // A refusal, whether for a case-only change of the same name or for another entry's name,
    // shows exactly one error message and leaves the entries untouched.
    if (c.stored.isEmpty()) {
        ASSERT_EQ(prompter.calls().size(), 1u);
        EXPECT_EQ(prompter.calls()[0].textId, 2073);
        EXPECT_EQ(prompter.calls()[0].captionId, 2072);
        EXPECT_EQ(prompter.calls()[0].icon, Prompter::Icon::Error);
    } else {
        EXPECT_TRUE(prompter.calls().empty());
        // After a successful rename the entries are re-sorted: silt becomes SILT and moves after
        // SAND. The entry stays current and keeps its data value 1.
        EXPECT_EQ(combo.currentText(), c.stored);
        EXPECT_EQ(combo.currentData().toInt(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SmallControls, RenameEntries,
    ::testing::Values(RenameCase{"LowerCaseStoredUpper", "silt", "SILT", {"SAND", "SILT"}},
                      RenameCase{"OnlyTheCaseChanges", "Clay", "", {"CLAY", "SAND"}},
                      RenameCase{"AnotherEntrysName", "sand", "", {"CLAY", "SAND"}}),
    [](const ::testing::TestParamInfo<RenameCase>& info) { return std::string(info.param.name); });

TEST(RenameDialog, ShowsTheNameTwiceAndReadsTheNewOneBack)
{
    InstalledPack pack(ENGLISH_PACK);
    ASSERT_TRUE(pack.ok());
    DRenameDlg dlg(QStringLiteral("CLAY"));
    // The dialog is created only after the language pack is installed and checked.
    ASSERT_TRUE(dlg.create());
    // updateData(false) pushes the members into the controls; updateData(true) reads the controls
    // back into the members.
    ASSERT_TRUE(dlg.updateData(false));
    EXPECT_EQ(dlg.itemAs<QLineEdit>(1159)->text(), QStringLiteral("CLAY"));
    dlg.itemAs<QLineEdit>(1158)->setText(QStringLiteral("gravel"));
    ASSERT_TRUE(dlg.updateData(true));
    EXPECT_EQ(dlg.m_strNewName, QStringLiteral("gravel"));
    EXPECT_EQ(dlg.m_strOldName, QStringLiteral("CLAY"));
    ScriptedPrompter none;
    QComboBox empty;
    // With no current entry, nothing is renamed: an empty string comes back, and the unscripted
    // prompter is not needed.
    EXPECT_TRUE(DRenameDlg::RenameComboEntry(empty, QStringLiteral("X"), none).isEmpty());
}

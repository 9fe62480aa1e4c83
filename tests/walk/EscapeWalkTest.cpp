#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "dialogs/DRinfoSht.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "walls/DBlockPrp.h"
#include "view/CTolvenhartView.h"
#include "view/DScale.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>

#include <gtest/gtest.h>

// Esc pressed in a field of a dialog closes the dialog the user sees, and the
// program goes on taking the mouse. The dialog's labels write their units with
// the symbols' own case.
namespace {

struct EscapeCase
{
    const char* name;
    int command;
};

void PrintTo(const EscapeCase& c, std::ostream* os)
{
    *os << c.name;
}

class EscapeWalk : public ::testing::TestWithParam<EscapeCase>
{
};

TEST_P(EscapeWalk, FromAFieldClosesTheDialog)
{
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    bool sawField = false;
    walk.answer([&](Modal& dialog) {
        // Into the first field a click can reach; a dialog of lists and combos
        // only is entered with Tab.
        const auto fields = dialog.window()->findChildren<QLineEdit*>();
        const auto usable = std::find_if(fields.begin(), fields.end(), [](QLineEdit* field) {
            return field->isVisible() && field->isEnabled() && !field->isReadOnly();
        });
        if (usable != fields.end())
            dialog.click(*usable);
        else
            dialog.key(Qt::Key_Tab);
        // Units are written as their symbols are: kPa and kN, never KPa or KN.
        for (QLabel* label : dialog.window()->findChildren<QLabel*>())
            EXPECT_FALSE(
                label->text().contains(QRegularExpression(QStringLiteral("\\bK(Pa|N)\\b"))))
                << label->text().toStdString();
        QWidget* focus = QApplication::focusWidget();
        sawField = focus && focus != dialog.window() && focus->window() == dialog.window();
        dialog.key(Qt::Key_Escape);
    });
    ASSERT_TRUE(walk.command(GetParam().command));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_TRUE(sawField);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

INSTANTIATE_TEST_SUITE_P(
    Walk, EscapeWalk,
    ::testing::Values(
        EscapeCase{"Scale", CommandId::Scale}, EscapeCase{"GeneralData", CommandId::GeneralData},
        EscapeCase{"Earthquake", CommandId::Earthquake}, EscapeCase{"Soils", CommandId::Soils},
        EscapeCase{"Strata", CommandId::Strata}, EscapeCase{"WaterLines", CommandId::WaterLines},
        EscapeCase{"Forces", CommandId::Forces}, EscapeCase{"Pressures", CommandId::Pressures},
        EscapeCase{"Ties", CommandId::Ties},
        EscapeCase{"ChangeStandard", CommandId::ChangeStandard},
        EscapeCase{"GlobalStability", CommandId::GlobalStability},
        EscapeCase{"EditCatalogue", CommandId::EditCatalogue}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Enter in a field is the default button: View > Scale..., a horizontal scale
// typed and Enter, and the view draws at that scale.
TEST(EnterWalk, InAFieldConfirmsTheDialog)
{
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    ASSERT_NE(walk.view(), nullptr);
    walk.answer({[](Modal& scale) { scale.fill(DScale::HorizontalScaleId, QStringLiteral("250")); },
                 [](Modal& scale) { scale.key(Qt::Key_Return); }});
    ASSERT_TRUE(walk.command(CommandId::Scale));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_NEAR(1.0 / walk.view()->state().m_StoredParams.ScaleX, 250.0, 0.5);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

} // namespace

namespace {

// Section > Block Walls..., Edit of wall B1: the facing length typed, then
// "Product values..." and Esc, as the user presses it once the product window
// is in front. Only the product window closes; the wall's sheet stays with the
// length typed, and Finish keeps it. Cancel of the product window does the same.
struct NestedEscapeCase
{
    const char* name;
    bool byKey; // Esc, or a click on the window's Cancel
};

void PrintTo(const NestedEscapeCase& c, std::ostream* os)
{
    *os << c.name;
}

class NestedEscapeWalk : public ::testing::TestWithParam<NestedEscapeCase>
{
};

TEST_P(NestedEscapeWalk, ClosesOnlyTheProductWindow)
{
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/block.txt"))}));
    ASSERT_NE(walk.document(), nullptr);
    ASSERT_FALSE(walk.document()->m_BlockWalls.empty());
    ASSERT_EQ(walk.document()->m_BlockWalls.front()->Rinfos.size(), 2u);
    ASSERT_NE(walk.document()->m_BlockWalls.front()->Rinfos[0]->Length, 3.5f);
    bool chooserShown = false, chooserClosed = false, sheetOpen = false, keysToSheet = false;
    QString lengthShown;
    walk.answer({[](Modal& list) { list.click(kEdit); }, [](Modal& list) { list.click(kClose); }});
    walk.answer(
        {[](Modal& sheet) {
             // The stored height of 4 m is no whole number of courses.
             sheet.fill(DBlockPrp::kHeight, QStringLiteral("4.2"));
             sheet.fill(DBlockPrp::kLength, QStringLiteral("3.5"));
         },
         [](Modal& sheet) { sheet.click(DBlockPrp::kProducts); },
         [&](Modal& sheet) {
             auto* chooser = sheet.window()->findChild<DRinfoSht*>();
             ASSERT_NE(chooser, nullptr);
             chooserShown = chooser->isVisible();
             if (GetParam().byKey)
                 sheet.key(Qt::Key_Escape);
             else
                 Modal(chooser).click(chooser->findChild<QWidget*>(QStringLiteral("id2")));
             chooserClosed = !chooser->isVisible();
             sheetOpen = sheet.isOpen();
             // The keys go back to the sheet, without a click.
             keysToSheet = QGuiApplication::focusWindow() == sheet.window()->windowHandle();
             if (auto* field = qobject_cast<QLineEdit*>(sheet.control(DBlockPrp::kLength)))
                 lengthShown = field->text();
         },
         [](Modal& sheet) {
             if (sheet.isOpen())
                 sheet.nextToFinish();
         }});
    ASSERT_TRUE(walk.command(CommandId::BlockWalls));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_TRUE(chooserShown);
    EXPECT_TRUE(chooserClosed);
    EXPECT_TRUE(sheetOpen) << "the wall's sheet closed with the product window";
    EXPECT_TRUE(keysToSheet) << "the keys go nowhere until a click";
    EXPECT_EQ(lengthShown, QStringLiteral("3.5"));
    ASSERT_NE(walk.document(), nullptr);
    ASSERT_EQ(walk.document()->m_BlockWalls.front()->Rinfos.size(), 2u);
    EXPECT_FLOAT_EQ(walk.document()->m_BlockWalls.front()->Rinfos[0]->Length, 3.5f);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

INSTANTIATE_TEST_SUITE_P(Walk, NestedEscapeWalk,
                         ::testing::Values(NestedEscapeCase{"Escape", true},
                                           NestedEscapeCase{"CancelButton", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

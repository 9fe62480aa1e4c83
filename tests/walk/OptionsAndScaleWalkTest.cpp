#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "dialogs/DStabilitySht.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "model/OSearch.h"
#include "platform/FrameworkIds.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/WizardSheet.h"
#include "view/CTolvenhartView.h"
#include "view/DScale.h"

#include <QLineEdit>
#include <QWidget>

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A value of the search page beyond what a search can use is refused where it
// is typed: the message names the range, the field has the focus again, and
// the view's analysis keeps what it had.
struct SearchRangeCase
{
    const char* name;
    int field;
    const char* typed;
};

void PrintTo(const SearchRangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class SearchRangeWalk : public ::testing::TestWithParam<SearchRangeCase>
{
};

TEST_P(SearchRangeWalk, RefusesTheValueInItsField)
{
    const SearchRangeCase& c = GetParam();
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    ASSERT_NE(walk.view(), nullptr);
    const SearchParameters before = walk.view()->search().Params;
    bool fieldFocused = false;
    walk.answer({chooseCombination,
                 [](Modal& sheet) { sheet.click(sheet.child(QStringLiteral("next"))); },
                 [&c](Modal& sheet) { sheet.fill(c.field, QString::fromLatin1(c.typed)); },
                 [](Modal& sheet) { sheet.click(sheet.child(QStringLiteral("finish"))); },
                 [&](Modal& sheet) {
                     fieldFocused = sheet.window()->focusWidget() == sheet.control(c.field);
                     sheet.click(FrameworkControl::Cancel);
                 }});
    QString message;
    walk.answer([&message](Modal& refusal) {
        message = refusal.text();
        refusal.key(Qt::Key_Return);
    });
    ASSERT_TRUE(walk.command(CommandId::GlobalStability));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_TRUE(message.contains(QStringLiteral(" from "))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral(" to "))) << message.toStdString();
    EXPECT_TRUE(fieldFocused);
    const SearchParameters& after = walk.view()->search().Params;
    EXPECT_EQ(after.SegmentLength, before.SegmentLength);
    EXPECT_EQ(after.StartPointCount, before.StartPointCount);
    EXPECT_EQ(after.SurfacesPerStart, before.SurfacesPerStart);
}

INSTANTIATE_TEST_SUITE_P(
    Walk, SearchRangeWalk,
    ::testing::Values(SearchRangeCase{"NegativeSegment", DSearchingParameterDlg::kSegment, "-1"},
                      SearchRangeCase{"ZeroSegment", DSearchingParameterDlg::kSegment, "0"},
                      SearchRangeCase{"HugeSegment", DSearchingParameterDlg::kSegment, "5000"},
                      SearchRangeCase{"TwoBillionSurfaces", DSearchingParameterDlg::kTotal, "2000000000"},
                      SearchRangeCase{"SteepAngle", DSearchingParameterDlg::kUpper, "95"},
                      // Numbers that cannot be read are refused with the range too.
                      SearchRangeCase{"LetterSurfaces", DSearchingParameterDlg::kTotal, "abc"},
                      SearchRangeCase{"FractionSurfaces", DSearchingParameterDlg::kTotal, "2.5"},
                      SearchRangeCase{"EmptySurfaces", DSearchingParameterDlg::kTotal, ""},
                      SearchRangeCase{"ElevenDigitSurfaces", DSearchingParameterDlg::kTotal,
                                      "99999999999"},
                      SearchRangeCase{"LetterStarts", DSearchingParameterDlg::kStarts, "x"},
                      SearchRangeCase{"CommaSegment", DSearchingParameterDlg::kSegment, "1,5"},
                      SearchRangeCase{"NanAngle", DSearchingParameterDlg::kLower, "nan"}),
    [](const auto& info) { return std::string(info.param.name); });

// A wall-check sheet keeps one size from its first page to its last, so that
// Next stays under the mouse, and that size shows each page whole.
struct SheetCase
{
    const char* name;
    const char* sample;
    int command;
};

void PrintTo(const SheetCase& c, std::ostream* os)
{
    *os << c.name;
}

class WallCheckSheetWalk : public ::testing::TestWithParam<SheetCase>
{
};

TEST_P(WallCheckSheetWalk, KeepsOneSizeAcrossItsPages)
{
    const SheetCase& c = GetParam();
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QString::fromLatin1(c.sample))}));
    std::vector<QSize> sizes;
    std::vector<QPoint> nextAt;
    std::vector<std::string> squeezed; // pages shown smaller than they need
    walk.answer([&](Modal& sheet) {
        auto* wizard = qobject_cast<WizardSheet*>(sheet.window());
        ASSERT_NE(wizard, nullptr);
        for (int page = 0; page < 20 && sheet.isOpen(); ++page) {
            sizes.push_back(sheet.window()->size());
            const PropertyPage* shown = wizard->activePage();
            if (shown->width() < shown->minimumSizeHint().width() ||
                shown->height() < shown->minimumSizeHint().height())
                squeezed.push_back(shown->windowTitle().toStdString());
            QWidget* next = sheet.child(QStringLiteral("next"));
            if (!next || !next->isVisible())
                break;
            nextAt.push_back(next->mapToGlobal(QPoint()));
            sheet.click(next);
            Modal::settle();
        }
        sheet.click(FrameworkControl::Cancel);
    });
    ASSERT_TRUE(walk.command(c.command));
    EXPECT_TRUE(walk.allAnswered());
    ASSERT_GE(sizes.size(), 2u) << "the sheet has more than one page";
    for (size_t i = 1; i < sizes.size(); ++i)
        EXPECT_EQ(sizes[i], sizes[0]) << "page " << i + 1;
    for (size_t i = 1; i < nextAt.size(); ++i)
        EXPECT_EQ(nextAt[i], nextAt[0]) << "Next on page " << i + 1;
    EXPECT_TRUE(squeezed.empty()) << "squeezed: " << squeezed.front();
}

INSTANTIATE_TEST_SUITE_P(
    Walk, WallCheckSheetWalk,
    ::testing::Values(SheetCase{"Gabion", "document/gabion.txt", CommandId::GabionWallCheck},
                      SheetCase{"Block", "document/block.txt", CommandId::BlockWallCheck}),
    [](const auto& info) { return std::string(info.param.name); });

double shownScale(Modal& scale)
{
    auto* field = qobject_cast<QLineEdit*>(scale.control(DScale::HorizontalScaleId));
    return field ? field->text().toDouble() : 0.0;
}

// View > Scale...: the scale the dialog shows is the one the drawing is drawn
// at; Fit, or a scale typed, changes the drawing on screen accordingly.
TEST(ScaleWalk, TheDrawingFollowsTheScaleOfTheDialog)
{
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    CTolvenhartView* view = walk.view();
    ASSERT_NE(view, nullptr);
    const auto drawnAt = [view] { return std::round(1.0 / view->state().m_WorkParams.ScaleX); };

    double opened = 0, fitted = 0;
    walk.answer({[&](Modal& scale) { opened = shownScale(scale); },
                 [](Modal& scale) { scale.click(DScale::FitId); },
                 [&](Modal& scale) {
                     fitted = shownScale(scale);
                     scale.click(FrameworkControl::Ok);
                 }});
    ASSERT_TRUE(walk.command(CommandId::Scale));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_GT(fitted, 0);
    EXPECT_EQ(opened, fitted) << "the view opens fitted to its section";
    EXPECT_EQ(drawnAt(), fitted);

    const double half = 2 * fitted;
    walk.answer({[&](Modal& scale) { opened = shownScale(scale); },
                 [half](Modal& scale) {
                     scale.fill(DScale::HorizontalScaleId, QString::number(half));
                     scale.fill(DScale::VerticalScaleId, QString::number(half));
                     scale.click(FrameworkControl::Ok);
                 }});
    ASSERT_TRUE(walk.command(CommandId::Scale));
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_EQ(opened, fitted);
    EXPECT_EQ(drawnAt(), half) << "the drawing is half as large";

    walk.answer({[&](Modal& scale) { opened = shownScale(scale); },
                 [](Modal& scale) { scale.click(DScale::FitId); },
                 [](Modal& scale) { scale.click(FrameworkControl::Ok); }});
    ASSERT_TRUE(walk.command(CommandId::Scale));
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_EQ(opened, half);
    EXPECT_EQ(drawnAt(), fitted) << "Fit brings the drawing back to fill its area";
}

} // namespace

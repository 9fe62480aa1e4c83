#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "document/ProjectCommandIds.h"
#include "model/OSearch.h"
#include "view/CTolvenhartView.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <string>

// The analysis options of a sample, walked with the mouse: Next is clicked
// until Finish shows in its place, then Enter is pressed, as a user ends a
// wizard from the keyboard. Finish is the button drawn as the default, so
// Enter finishes: the sheet closes and the view holds the chosen kind. (The
// clicked Next button had the focus when it gave way to Finish; Enter must not
// then reach Cancel and throw the options away.)
namespace {

struct EnterCase
{
    const char* name;
    const char* sample;
    int command; // the kind's item of the Analysis menu
    int kind;
};

void PrintTo(const EnterCase& c, std::ostream* os)
{
    *os << c.name;
}

const EnterCase kEnterCases[] = {
    {"SlopeGlobalStability", "document/slope.txt", CommandId::GlobalStability, 4},
    {"GabionWallCheck", "document/gabion.txt", CommandId::GabionWallCheck, 7},
    {"BlockWallCheck", "document/block.txt", CommandId::BlockWallCheck, 1},
};

class WizardEnterWalk : public ::testing::TestWithParam<EnterCase>
{
};

TEST_P(WizardEnterWalk, EnterOnTheLastPageFinishesTheSheet)
{
    const EnterCase& c = GetParam();
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QString::fromUtf8(c.sample))}));
    CTolvenhartView* view = walk.view();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->search().Params.Kind, c.kind) << "the sample holds no analysis of the kind";

    int pages = 0;
    QString focused;
    bool closedByEnter = false;
    walk.answer([&](Modal& sheet) {
        for (; pages < 20 && sheet.isOpen(); ++pages) {
            QWidget* finish = sheet.child(QStringLiteral("finish"));
            if (finish && finish->isVisible())
                break;
            QWidget* next = sheet.child(QStringLiteral("next"));
            ASSERT_NE(next, nullptr);
            ASSERT_TRUE(next->isVisible() && next->isEnabled()) << "page " << pages;
            sheet.click(next);
        }
        ASSERT_TRUE(sheet.isOpen());
        if (auto* button = qobject_cast<QAbstractButton*>(sheet.focus()))
            focused = button->text();
        sheet.key(Qt::Key_Return);
        closedByEnter = !sheet.isOpen();
        if (sheet.isOpen())
            sheet.key(Qt::Key_Escape);
    });
    ASSERT_TRUE(walk.command(c.command));
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_GT(pages, 0) << "the sheet of the kind has a page before its last";
    EXPECT_TRUE(closedByEnter);
    EXPECT_EQ(view->search().Params.Kind, c.kind)
        << "Enter closed the sheet without its options; the focus was on \""
        << focused.toStdString() << '"';
    EXPECT_TRUE(walk.isEnabled(CommandId::Execute));
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

INSTANTIATE_TEST_SUITE_P(Samples, WizardEnterWalk, ::testing::ValuesIn(kEnterCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

#include "ProgramWalk.h"

#include <QWidget>

#include "app/CTolvenhartApp.h"
#include "app/ResourceIds.h"
#include "document/CTolvenhartDoc.h"

#include <QApplication>

#include <gtest/gtest.h>

// The program started without a file offers its start choices. Each one, picked
// with the mouse, opens the first window of its way (the file dialog, the design
// standard, the wizard of its kind; a wall wizard after the standard); Esc there leaves an empty
// program that takes the mouse and the keys. The general choice taken with the standard's default
// gives an empty project window.
namespace {

struct StartCase
{
    const char* name;
    int button;
    const char* firstWindow;
    // The window after Enter in the first one (the wall wizards come after the
    // design standard); null where Esc is pressed in the first window.
    const char* secondWindow;
};

void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartChoiceWalk : public ::testing::TestWithParam<StartCase>
{
};

TEST_P(StartChoiceWalk, OpensTheFirstWindowOfItsWayAndEscLeavesTheProgramUsable)
{
    const StartCase c = GetParam();
    ProgramWalk walk;
    walk.answer([&](Modal& start) { start.click(c.button); });
    QString title, second;
    walk.answer([&](Modal& first) {
        title = first.title();
        first.key(c.secondWindow ? Qt::Key_Return : Qt::Key_Escape);
    });
    if (c.secondWindow)
        walk.answer([&](Modal& next) {
            second = next.title();
            next.key(Qt::Key_Escape);
        });
    ASSERT_TRUE(walk.start());
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_EQ(title.toStdString(), c.firstWindow);
    if (c.secondWindow) {
        EXPECT_EQ(second.toStdString(), c.secondWindow);
    }
    EXPECT_EQ(walk.document(), nullptr);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
    EXPECT_TRUE(walk.keysReachMainWindow());
}

INSTANTIATE_TEST_SUITE_P(
    Walk, StartChoiceWalk,
    ::testing::Values(StartCase{"Open", ControlId::StartOpen, "Open", nullptr},
                      StartCase{"Gabion", ControlId::StartGabion, "Design standard",
                                "Project data"},
                      StartCase{"Block", ControlId::StartBlock, "Design standard", "Project data"},
                      StartCase{"Ostrel", ControlId::StartOstrel, "General data", nullptr},
                      StartCase{"Aashto", ControlId::StartLindgrove, "General data", nullptr},
                      StartCase{"General", ControlId::StartGeneral, "Design standard", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GeneralProjectWalk, TheStandardsDefaultGivesAnEmptyProjectWindow)
{
    ProgramWalk walk;
    walk.answer([](Modal& start) { start.click(ControlId::StartGeneral); });
    walk.answer([](Modal& standard) { standard.key(Qt::Key_Return); });
    ASSERT_TRUE(walk.start());
    EXPECT_TRUE(walk.allAnswered());
    ASSERT_NE(walk.document(), nullptr);
    EXPECT_TRUE(walk.document()->m_Soils.empty());
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

} // namespace

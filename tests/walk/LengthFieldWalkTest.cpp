#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "platform/FrameworkIds.h"

#include <QLineEdit>

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

// A length typed into a field of a dialog beyond the 100 000 m either side
// that the point tables keep (1e7, -1e7, 250000) is refused when the dialog's
// OK, Next or Finish is pressed: the message names the field and the range,
// the field has the focus again, and the project keeps what it had (no strip
// drawn from x = 0, no abscissa of -214748 m, no tie 1e12 m long).
namespace {

enum class Window
{
    Command, // the command's own dialog or sheet
    Editor,  // the sheet that Edit opens from the command's list of walls
};

struct LengthCase
{
    const char* name;
    const char* sample;
    int command;
    Window window;
    int field;
    const char* label; // the field's name as its dialog shows it
};

void PrintTo(const LengthCase& c, std::ostream* os)
{
    *os << c.name;
}

const char* const kTyped[] = {"1e7", "-1e7", "250000"};

// The sheet's pages, Next after Next, up to the one that shows the field.
void nextToField(Modal& window, int field)
{
    for (int page = 0; page < 10; ++page) {
        for (QWidget* w : window.window()->findChildren<QWidget*>(QStringLiteral("id%1").arg(field)))
            if (w->isVisible())
                return;
        QWidget* next = window.child(QStringLiteral("next"));
        ASSERT_TRUE(next && next->isVisible() && next->isEnabled()) << "no page shows the field";
        if (QWidget* combo = window.control(DCombinationPrp::kCombo); combo && combo->isVisible()) {
            chooseCombination(window);
            continue;
        }
        window.click(next);
    }
}

// OK of a dialog (Enter), Finish or Next of a sheet.
void leave(Modal& window)
{
    for (const char* button : {"finish", "next"})
        if (QWidget* w = window.child(QString::fromLatin1(button)); w && w->isVisible()) {
            window.click(w);
            return;
        }
    window.key(Qt::Key_Return);
}

const LengthCase kLengthCases[] = {
    {"SurchargeFrom", "document/slope.txt", CommandId::Pressures, Window::Command, 1040,
     "Strip from / to [m]"},
    {"SurchargeTo", "document/slope.txt", CommandId::Pressures, Window::Command, 1041,
     "Strip from / to [m]"},
    {"ForceAbscissa", "document/slope.txt", CommandId::Forces, Window::Command, 1047,
     "Abscissa [m]"},
    {"TieAbscissa", "document/slope.txt", CommandId::Ties, Window::Command, 1072,
     "Head abscissa [m]"},
    {"TieLength", "document/slope.txt", CommandId::Ties, Window::Command, 1044, "Length [m]"},
    {"TiePitch", "document/slope.txt", CommandId::Ties, Window::Command, 1043, "Pitch [m]"},
    {"GlobalStabilityEntry", "document/slope.txt", CommandId::GlobalStability, Window::Command,
     1101, "Entry range, from [m]"},
    {"GlobalStabilityExit", "document/slope.txt", CommandId::GlobalStability, Window::Command,
     1104, "Exit range, to"},
    {"SettlementAbscissa", "document/block.txt", CommandId::Settlement, Window::Command, 1072,
     "Abscissa of the settlement [m]"},
    {"ViewOrigin", "document/slope.txt", CommandId::Scale, Window::Command, 1002, "X"},
    {"BlockWallHeight", "document/block.txt", CommandId::BlockWalls, Window::Editor, 1069,
     "Height [m]"},
    {"BlockWallOrigin", "document/block.txt", CommandId::BlockWalls, Window::Editor, 1072,
     "Origin x [m]"},
    {"BlockWallFacingLength", "document/block.txt", CommandId::BlockWalls, Window::Editor, 1060,
     "Facing reinforcement length [m]"},
    {"GabionWallOrigin", "document/gabion.txt", CommandId::GabionWalls, Window::Editor, 1072,
     "Origin x, y [m]"},
    {"OstrelWallAbscissa", "document/ostrel.txt", CommandId::OstrelWalls, Window::Editor, 1072,
     "Face abscissa [m]"},
    {"OstrelWallHeight", "document/ostrel.txt", CommandId::OstrelWalls, Window::Editor, 1069,
     "Wall height"},
    {"OstrelSurchargeLength", "document/ostrel.txt", CommandId::OstrelWalls, Window::Editor, 1078,
     "Length of the surcharge"},
};

class LengthFieldWalk : public ::testing::TestWithParam<LengthCase>
{
};

TEST_P(LengthFieldWalk, RefusesALengthBeyondTheTablesRangeNamingFieldAndRange)
{
    const LengthCase& c = GetParam();
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QString::fromLatin1(c.sample))}));
    CTolvenhartDoc* doc = walk.document();
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag(false);

    std::vector<bool> focused;
    std::vector<ProgramWalk::Action> steps;
    steps.push_back([&c](Modal& w) { nextToField(w, c.field); });
    for (const char* typed : kTyped) {
        steps.push_back([&c, typed](Modal& w) {
            // (A page that took the last value has moved on: the field is gone.)
            if (QWidget* field = shown(w, c.field)) {
                w.fill(field, QString::fromLatin1(typed));
                leave(w);
            }
        });
        steps.push_back([&c, &focused](Modal& w) {
            QWidget* field = shown(w, c.field);
            focused.push_back(field && w.window()->focusWidget() == field);
        });
    }
    steps.push_back([](Modal& w) { w.click(FrameworkControl::Cancel); });
    if (c.window == Window::Editor)
        walk.answer({[](Modal& list) { list.click(kEdit); }, [](Modal& list) { list.click(kClose); }});
    walk.answer(steps);
    std::vector<QString> messages(std::size(kTyped));
    for (QString& message : messages)
        walk.answer(readMessage(message));
    ASSERT_TRUE(walk.command(c.command));
    EXPECT_TRUE(walk.allAnswered());

    for (size_t i = 0; i < std::size(kTyped); ++i) {
        EXPECT_EQ(messages[i].toStdString(),
                  QStringLiteral("%1: %2 is out of range: enter a number from -100000 to 100000.")
                      .arg(QString::fromLatin1(c.label), QString::fromLatin1(kTyped[i]))
                      .toStdString());
        EXPECT_TRUE(i < focused.size() && focused[i]) << kTyped[i] << ": the field has the keys";
    }
    doc = walk.document();
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

INSTANTIATE_TEST_SUITE_P(Walk, LengthFieldWalk, ::testing::ValuesIn(kLengthCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The Ostrel wizard's geometry page, each length typed beyond the range in
// turn (the others left as they come, the height then given as 6 m): Next
// refuses it, naming the field and the range, and the field has the keys.
TEST(OstrelWizardLengthWalk, RefusesALengthBeyondTheRangeNamingFieldAndRange)
{
    const std::vector<std::pair<int, std::string>> fields = {{1069, "Wall height"},
                                                             {1070, "Embedded depth"},
                                                             {1071, "Height of the backfill slope"},
                                                             {1072, "Bench behind the face"},
                                                             {1075, "Toe berm"},
                                                             {1077, "Distance of the surcharge"},
                                                             {1078, "Length of the surcharge"}};
    ProgramWalk walk;
    walk.answer([](Modal& start) { start.click(ControlId::StartOstrel); });
    std::vector<bool> focused;
    std::vector<ProgramWalk::Action> steps{
        [](Modal& w) { w.fill(shown(w, 1016), QStringLiteral("r1")); },
        [](Modal& w) { w.click(w.child(QStringLiteral("next"))); }};
    for (const auto& [id, label] : fields) {
        steps.push_back([id = id](Modal& w) {
            if (QWidget* field = shown(w, id)) {
                w.fill(field, QStringLiteral("250000"));
                w.click(w.child(QStringLiteral("next")));
            }
        });
        steps.push_back([id = id, &focused](Modal& w) {
            QWidget* field = shown(w, id);
            focused.push_back(field && w.window()->focusWidget() == field);
            if (field)
                w.fill(field, id == 1069 ? QStringLiteral("6") : QStringLiteral("0"));
        });
    }
    steps.push_back([](Modal& w) { w.click(FrameworkControl::Cancel); });
    walk.answer(steps);
    std::vector<QString> messages(fields.size());
    for (QString& message : messages)
        walk.answer(readMessage(message));
    ASSERT_TRUE(walk.start());
    EXPECT_TRUE(walk.allAnswered());
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(messages[i].toStdString(),
                  fields[i].second +
                      ": 250000 is out of range: enter a number from -100000 to 100000.");
        EXPECT_TRUE(i < focused.size() && focused[i])
            << fields[i].second << ": the field has the keys";
    }
    EXPECT_EQ(walk.document(), nullptr);
}

} // namespace

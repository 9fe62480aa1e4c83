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
// that the point tables keep (1e7, -1e7, 250000), or text that is no number,
// is refused when the dialog's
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

// Text that is no number is refused with the same range.
const char* const kTyped[] = {"1e7", "-1e7", "250000", "abc"};

// The sheet's pages, Next after Next, up to the one that shows the field (an
// edit: a combo of an earlier page may have the same id).
void nextToField(Modal& window, int field)
{
    for (int page = 0; page < 10; ++page) {
        for (QWidget* w :
             window.window()->findChildren<QLineEdit*>(QStringLiteral("id%1").arg(field)))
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

// Opens `command` and types each of `typed` into the field `field` in turn,
// leaving the page after each (see leave) and noting whether the field has the
// keys again; Cancel then. Returns the message each value brought.
std::vector<QString> typeEachAndLeave(ProgramWalk& walk, int command, Window window, int field,
                                      const std::vector<const char*>& typed,
                                      std::vector<bool>& focused)
{
    std::vector<ProgramWalk::Action> steps;
    steps.push_back([field](Modal& w) { nextToField(w, field); });
    for (const char* text : typed) {
        steps.push_back([field, text](Modal& w) {
            // (A page that took the last value has moved on: the field is gone.)
            if (QWidget* shownField = shown(w, field)) {
                w.fill(shownField, QString::fromLatin1(text));
                leave(w);
            }
        });
        steps.push_back([field, &focused](Modal& w) {
            QWidget* shownField = shown(w, field);
            focused.push_back(shownField && w.window()->focusWidget() == shownField);
        });
    }
    steps.push_back([](Modal& w) { w.click(FrameworkControl::Cancel); });
    if (window == Window::Editor)
        walk.answer(
            {[](Modal& list) { list.click(kEdit); }, [](Modal& list) { list.click(kClose); }});
    walk.answer(steps);
    std::vector<QString> messages(typed.size());
    for (QString& message : messages)
        walk.answer(readMessage(message));
    EXPECT_TRUE(walk.command(command));
    EXPECT_TRUE(walk.allAnswered());
    return messages;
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
    const std::vector<QString> messages =
        typeEachAndLeave(walk, c.command, c.window, c.field,
                         std::vector<const char*>(std::begin(kTyped), std::end(kTyped)), focused);

    for (size_t i = 0; i < std::size(kTyped); ++i) {
        const QString typed = QString::fromLatin1(kTyped[i]);
        EXPECT_EQ(
            messages[i].toStdString(),
            (typed == QStringLiteral("abc")
                 ? QStringLiteral("%1: Enter a number from -100000 to 100000.")
                       .arg(QString::fromLatin1(c.label))
                 : QStringLiteral("%1: %2 is out of range: enter a number from -100000 to 100000.")
                       .arg(QString::fromLatin1(c.label), typed))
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

// An angle or a coefficient beyond what its method takes, and text that is
// no number, are refused the same way, naming the field and its range: a
// gabion wall leans back by at most 45 degrees (a negative tilt is taken as
// its size), a block wall's batter and the ground in front of a wall by at
// most 45 (the bearing capacity's ground factor (1 - tan 45)^2 is 0), a
// seismic coefficient kh lies within 0 to 1 g and kv within -0.5 to 0.5, a
// surcharge's slope within 90 degrees of the vertical, a friction angle
// below 90 degrees.
namespace {

struct AngleCase
{
    const char* name;
    const char* sample;
    int command;
    Window window;
    int field;
    const char* label;
    const char* range; // as the message gives it: "from 0 to 45"
    std::vector<const char*> typed;
};

void PrintTo(const AngleCase& c, std::ostream* os)
{
    *os << c.name;
}

const AngleCase kAngleCases[] = {
    {"GabionWallTilt",
     "document/gabion.txt",
     CommandId::GabionWalls,
     Window::Editor,
     1074,
     "Tilt [deg]",
     "from -45 to 45",
     {"100", "-100", "45.5", "abc", "1e300"}},
    {"GabionWallGroundSlope",
     "document/gabion.txt",
     CommandId::GabionWalls,
     Window::Editor,
     1002,
     "Ground slope in front [deg]",
     "from 0 to 45",
     {"60", "-1", "abc"}},
    {"BlockWallBatter",
     "document/block.txt",
     CommandId::BlockWalls,
     Window::Editor,
     1074,
     "Batter [deg]",
     "from 0 to 45",
     {"90", "-5", "abc"}},
    {"SeismicKh",
     "document/slope.txt",
     CommandId::Earthquake,
     Window::Command,
     1093,
     "Horizontal seismic coefficient kh",
     "from 0 to 1",
     {"5", "100", "-1", "abc", "1e300"}},
    {"SeismicKv",
     "document/slope.txt",
     CommandId::Earthquake,
     Window::Command,
     1094,
     "Vertical seismic coefficient kv",
     "from -0.5 to 0.5",
     {"0.6", "-1", "abc"}},
    // A surcharge of the seismic case presses the ground.
    {"SeismicSurcharge",
     "document/slope.txt",
     CommandId::Earthquake,
     Window::Command,
     1096,
     "Seismic surcharge [kPa]",
     "from 0 to 100000",
     {"-50", "1e300", "abc"}},
    {"SurchargeSlope",
     "document/slope.txt",
     CommandId::Pressures,
     Window::Command,
     1042,
     "Slope [°]",
     "from -90 to 90",
     {"91", "-100", "abc"}},
    {"SlidingFrictionAngle",
     "document/block.txt",
     CommandId::BlockSliding,
     Window::Command,
     1021,
     "Base friction angle [deg]",
     "from 0 to 89",
     {"90", "abc"}},
    // The length and the pitch of a tie as the project text reads them; a
    // search window within the sample's ground, from x 0 to x 40.
    {"TieLength",
     "document/slope.txt",
     CommandId::Ties,
     Window::Command,
     1044,
     "Length [m]",
     "more than 0 and at most 100000",
     {"1e7", "-1e7", "250000", "abc"}},
    {"TiePitch",
     "document/slope.txt",
     CommandId::Ties,
     Window::Command,
     1043,
     "Pitch [m]",
     "more than 1 and at most 100000",
     {"1e7", "-1e7", "250000", "abc"}},
    {"GlobalStabilityEntry",
     "document/slope.txt",
     CommandId::GlobalStability,
     Window::Command,
     1101,
     "Entry range, from [m]",
     "from 0 to 40",
     {"1e7", "-1e7", "250000", "abc"}},
    {"GlobalStabilityExit",
     "document/slope.txt",
     CommandId::GlobalStability,
     Window::Command,
     1104,
     "Exit range, to",
     "from 0 to 40",
     {"1e7", "-1", "41", "abc"}},
};

class AngleFieldWalk : public ::testing::TestWithParam<AngleCase>
{
};

TEST_P(AngleFieldWalk, RefusesAValueBeyondItsMethodNamingFieldAndRange)
{
    const AngleCase& c = GetParam();
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QString::fromLatin1(c.sample))}));
    CTolvenhartDoc* doc = walk.document();
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag(false);
    const float kh = doc->m_fSeismicKh, kv = doc->m_fSeismicKv;

    std::vector<bool> focused;
    const std::vector<QString> messages =
        typeEachAndLeave(walk, c.command, c.window, c.field, c.typed, focused);

    for (size_t i = 0; i < c.typed.size(); ++i) {
        EXPECT_EQ(messages[i].toStdString(),
                  QStringLiteral("%1: Enter a number %2.")
                      .arg(QString::fromUtf8(c.label), QString::fromLatin1(c.range))
                      .toStdString())
            << c.typed[i];
        EXPECT_TRUE(i < focused.size() && focused[i]) << c.typed[i] << ": the field has the keys";
    }
    doc = walk.document();
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->m_fSeismicKh, kh);
    EXPECT_EQ(doc->m_fSeismicKv, kv);
}

INSTANTIATE_TEST_SUITE_P(Walk, AngleFieldWalk, ::testing::ValuesIn(kAngleCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The gabion wizard's last page holds the wall's tilt to the same range as the
// wall editor (a negative tilt taken as its size): each value beyond it, and
// text that is no number, typed before Finish, is refused naming the field
// and the range, and the field has the keys; the wizard makes no project.
namespace {

TEST(GabionWizardTiltWalk, RefusesATiltBeyondItsRangeNamingFieldAndRange)
{
    const char* const typed[] = {"100", "-100", "45.5", "abc"};
    constexpr int kTilt = 1074;
    ProgramWalk walk;
    const ProgramWalk::Action next = [](Modal& w) { w.click(w.child(QStringLiteral("next"))); };
    const auto press = [](int id) { return [id](Modal& w) { w.click(shown(w, id)); }; };
    std::vector<bool> focused;
    std::vector<ProgramWalk::Action> steps = {
        next, [](Modal& w) { w.fill(shown(w, 1069), QStringLiteral("3")); }, next,
        next, // no water table
        next, // soil layers as they come
        press(1254), press(1299), press(1257), next,
        [&typed](Modal& w) {
            // The offscreen platform gives the wizard back the activation its
            // soil dialogs took only when told.
            EXPECT_TRUE(activate(w)) << "the wizard does not take the keys";
            w.fill(shown(w, kTilt), QString::fromLatin1(typed[0]));
            gabionCourses(w, {"2 1 0", "1.5 1 0.5", "1 1 0.5"}); // then Finish
        }};
    for (size_t i = 1; i <= std::size(typed); ++i) {
        steps.push_back([i, &typed, &focused](Modal& w) {
            QWidget* field = shown(w, kTilt);
            focused.push_back(field && w.window()->focusWidget() == field);
            if (field && i < std::size(typed)) {
                w.fill(field, QString::fromLatin1(typed[i]));
                w.click(w.child(QStringLiteral("finish")));
            } else {
                w.click(FrameworkControl::Cancel);
            }
        });
    }
    walk.answer([](Modal& start) { start.click(ControlId::StartGabion); });
    walk.answer(chooseEurocode7);
    walk.answer(steps);
    walk.answer(describeSoil("foundation", "28"));
    walk.answer(describeSoil("fill", "40"));
    walk.answer(describeSoil("retained", "30"));
    std::vector<QString> messages(std::size(typed));
    for (QString& message : messages)
        walk.answer(readMessage(message));
    ASSERT_TRUE(walk.start());
    EXPECT_TRUE(walk.allAnswered());
    for (size_t i = 0; i < std::size(typed); ++i) {
        EXPECT_EQ(messages[i].toStdString(), "Tilt [°]: Enter a number from -45 to 45.") << typed[i];
        EXPECT_TRUE(i < focused.size() && focused[i]) << typed[i] << ": the field has the keys";
    }
    EXPECT_EQ(walk.document(), nullptr);
}

} // namespace

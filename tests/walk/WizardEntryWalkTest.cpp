#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "app/ResourceIds.h"
#include "platform/FrameworkIds.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include <gtest/gtest.h>

// The wall wizards' first numeric page as a new user meets it: every field
// empty, its unit greyed inside it, a number typed straight in; Next with no
// wall height stays on the page, says what is missing and puts the cursor in
// the height.
namespace {

void nextOfEntry(Modal& wizard)
{
    wizard.click(wizard.child(QStringLiteral("next")));
}

struct WizardCase
{
    const char* name;
    int button;         // of the start choice
    bool standardFirst; // the design-standard dialog comes before the wizard
    std::vector<int> lengths, angles;
};

void PrintTo(const WizardCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr int kHeight = 1069;

const WizardCase kWizardEntryCases[] = {
    {"Gabion",
     ControlId::StartGabion,
     true,
     {1069, 1070, 1071, 1072, 1075, 1077, 1078, 1080},
     {1073, 1076}},
    {"Block",
     ControlId::StartBlock,
     true,
     {1069, 1070, 1071, 1072, 1075, 1077, 1078, 1080},
     {1073, 1076}},
    {"Aashto",
     ControlId::StartLindgrove,
     false,
     {1069, 1070, 1074, 1072, 1071, 1078},
     {1073, 1076}},
};

class WizardEntryWalk : public ::testing::TestWithParam<WizardCase>
{
};

TEST_P(WizardEntryWalk, FieldsStartEmptyAndAWallWithoutHeightIsRefusedInItsField)
{
    const WizardCase& c = GetParam();
    ProgramWalk walk;
    walk.answer([&c](Modal& start) { start.click(c.button); });
    if (c.standardFirst)
        walk.answer([](Modal& standard) { standard.key(Qt::Key_Return); });
    std::vector<std::string> notEmpty, placeholders;
    bool heightFocused = false;
    QString typed;
    walk.answer({[](Modal& w) { nextOfEntry(w); }, // general data
                 [&](Modal& w) {
                     for (int id : c.lengths)
                         if (auto* e = qobject_cast<QLineEdit*>(shown(w, id))) {
                             if (!e->text().isEmpty())
                                 notEmpty.push_back(e->text().toStdString());
                             placeholders.push_back(e->placeholderText().toStdString());
                         }
                     for (int id : c.angles)
                         if (auto* e = qobject_cast<QLineEdit*>(shown(w, id))) {
                             if (!e->text().isEmpty())
                                 notEmpty.push_back(e->text().toStdString());
                             placeholders.push_back(e->placeholderText().toStdString());
                         }
                 },
                 [](Modal& w) { nextOfEntry(w); }, // no height: refused (the message is answered below)
                 [&](Modal& w) {
                     heightFocused = w.window()->focusWidget() == shown(w, kHeight);
                     // Typed straight in: nothing to delete first.
                     w.click(shown(w, kHeight));
                     w.type(QStringLiteral("3"));
                     if (auto* e = qobject_cast<QLineEdit*>(shown(w, kHeight)))
                         typed = e->text();
                 },
                 [](Modal& w) { w.click(FrameworkControl::Cancel); }});
    QString refusal;
    walk.answer(readMessage(refusal));
    ASSERT_TRUE(walk.start());
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_TRUE(notEmpty.empty()) << "a field starts with \"" << notEmpty.front() << '"';
    std::vector<std::string> units(c.lengths.size(), "[m]");
    units.insert(units.end(), c.angles.size(), "[°]");
    EXPECT_EQ(placeholders, units);
    EXPECT_TRUE(refusal.contains(QStringLiteral("height"))) << refusal.toStdString();
    EXPECT_TRUE(heightFocused);
    EXPECT_EQ(typed.toStdString(), "3");
    EXPECT_EQ(walk.document(), nullptr);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

// A double click on Next of the general data page, as many users click a
// button, opens the geometry page without a word: its second click does not
// leave a page the user has not seen yet. A click on Next after it does, and
// the page says what it lacks.
TEST_P(WizardEntryWalk, ADoubleClickOnNextOpensTheGeometryPageWithoutAMessage)
{
    const WizardCase& c = GetParam();
    ProgramWalk walk;
    walk.answer([&c](Modal& start) { start.click(c.button); });
    if (c.standardFirst)
        walk.answer([](Modal& standard) { standard.key(Qt::Key_Return); });
    bool heightInView = false;
    walk.answer(
        {[](Modal& w) {
             QWidget* next = w.child(QStringLiteral("next"));
             ASSERT_NE(next, nullptr);
             QWidget* top = next->window();
             QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                next->mapTo(top, next->rect().center()));
         },
         [&heightInView](Modal& w) {
             heightInView = waitFor(
                 [&w] {
                     for (QWidget* e :
                          w.window()->findChildren<QWidget*>(QStringLiteral("id%1").arg(kHeight)))
                         if (e->isVisible())
                             return true;
                     return false;
                 },
                 5000);
         },
         [](Modal& w) { nextOfEntry(w); }, [](Modal& w) { w.click(FrameworkControl::Cancel); }});
    QString refusal;
    walk.answer(readMessage(refusal));
    ASSERT_TRUE(walk.start());
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_TRUE(heightInView) << "the geometry page is in view";
    EXPECT_TRUE(refusal.contains(QStringLiteral("height"))) << refusal.toStdString();
    EXPECT_EQ(walk.document(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Walk, WizardEntryWalk, ::testing::ValuesIn(kWizardEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The gabion wall page: Finish with a name but no course stays on the page,
// says a course is needed and puts the focus in the course table.
TEST(GabionWizardWalk, AWallWithoutCoursesIsRefusedInItsTable)
{
    constexpr int kName = 1016, kCourses = 1011;
    ProgramWalk walk;
    walk.answer([](Modal& start) { start.click(ControlId::StartGabion); });
    walk.answer([](Modal& standard) { standard.key(Qt::Key_Return); });
    bool tableFocused = false;
    walk.answer({[](Modal& w) { nextOfEntry(w); },
                 [](Modal& w) { w.fill(shown(w, kHeight), QStringLiteral("3")); },
                 [](Modal& w) { nextOfEntry(w); }, [](Modal& w) { nextOfEntry(w); }, // no water table
                 [](Modal& w) { w.fill(shown(w, 1294), QStringLiteral("1")); },
                 [](Modal& w) { nextOfEntry(w); }, [](Modal& w) { w.click(shown(w, 1228)); },
                 [](Modal& w) { w.click(shown(w, 1254)); },
                 [](Modal& w) { w.click(shown(w, 1299)); },
                 [](Modal& w) { w.click(shown(w, 1257)); }, [](Modal& w) { nextOfEntry(w); },
                 [](Modal& w) {
                     // On a desktop the wizard is active again once the last soil
                     // dialog has closed; the offscreen platform needs telling.
                     EXPECT_TRUE(activate(w)) << "the wizard does not take the keys";
                     w.fill(shown(w, kName), QStringLiteral("g1"));
                 },
                 [](Modal& w) { w.click(w.child(QStringLiteral("finish"))); },
                 [&](Modal& w) {
                     QWidget* table = shown(w, kCourses);
                     QWidget* focus = w.window()->focusWidget();
                     tableFocused = table && (focus == table || table->isAncestorOf(focus));
                 },
                 [](Modal& w) { w.click(FrameworkControl::Cancel); }});
    walk.answer(nameSoil("silt"));
    walk.answer(nameSoil("stone"));
    walk.answer(nameSoil("clay"));
    walk.answer(nameSoil("sand"));
    QString refusal;
    walk.answer(readMessage(refusal));
    ASSERT_TRUE(walk.start());
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_TRUE(refusal.contains(QStringLiteral("course"))) << refusal.toStdString();
    EXPECT_TRUE(tableFocused);
    EXPECT_EQ(walk.document(), nullptr);
}

} // namespace

#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "app/ResourceIds.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "model/OOstrel.h"
#include "platform/FrameworkIds.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <string>

#include <gtest/gtest.h>

// Values the run would refuse are refused where they are typed, naming the
// fields: Analysis > Block Wall > Sliding with its base adhesion and friction
// angle both typed 0, or one below zero, is refused at
// Finish in a box of the analysis that names both fields and their values; the
// Ostrel wizard's seismic values with a horizontal coefficient and the reduction
// factor r left at its 0 are refused at OK, naming the factor and its range.
namespace {

struct SlidingCase
{
    const char* name;
    const char* adhesion; // typed; null: as the page shows it
    const char* angle;
    const char* message;
    int focus; // the field that has the keys after the message
};

void PrintTo(const SlidingCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr int kAdhesion = 1020, kAngle = 1021;

const SlidingCase kSlidingCases[] = {
    // The page offers the base's friction of the block's soils: both typed 0.
    {"BothZero", "0", "0",
     "Base adhesion [kPa] is 0 and Base friction angle [deg] is 0: the base of the wall needs an "
     "adhesion or a friction angle above zero, and neither below zero. Give one of them a value "
     "above zero here.",
     kAngle},
    {"AngleBelowZero", "5", "-1",
     "Base adhesion [kPa] is 5 and Base friction angle [deg] is -1: the base of the wall needs an "
     "adhesion or a friction angle above zero, and neither below zero. Give one of them a value "
     "above zero here.",
     kAngle},
    {"AdhesionBelowZero", "-2", "30",
     "Base adhesion [kPa] is -2 and Base friction angle [deg] is 30: the base of the wall needs an "
     "adhesion or a friction angle above zero, and neither below zero. Give one of them a value "
     "above zero here.",
     kAdhesion},
};

class SlidingDefaultsWalk : public ::testing::TestWithParam<SlidingCase>
{
};

TEST_P(SlidingDefaultsWalk, RefusedAtFinishNamingBothFields)
{
    const SlidingCase& c = GetParam();
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/block.txt"))}));
    ASSERT_NE(walk.view(), nullptr);
    bool focused = false;
    walk.answer({chooseCombination,
                 [&c](Modal& sheet) {
                     if (c.adhesion)
                         sheet.fill(shown(sheet, kAdhesion), QString::fromLatin1(c.adhesion));
                     if (c.angle)
                         sheet.fill(shown(sheet, kAngle), QString::fromLatin1(c.angle));
                     sheet.click(sheet.child(QStringLiteral("finish")));
                 },
                 [&](Modal& sheet) {
                     focused = sheet.window()->focusWidget() == shown(sheet, c.focus);
                     sheet.click(FrameworkControl::Cancel);
                 }});
    QString message, title;
    walk.answer([&](Modal& box) {
        message = box.text();
        title = box.title();
        box.key(Qt::Key_Return);
    });
    ASSERT_TRUE(walk.command(CommandId::BlockSliding));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_EQ(message.toStdString(), c.message);
    EXPECT_EQ(title.toStdString(), "Block wall sliding");
    EXPECT_TRUE(focused);
}

INSTANTIATE_TEST_SUITE_P(Walk, SlidingDefaultsWalk, ::testing::ValuesIn(kSlidingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The Ostrel wizard, geometry page, "Seismic values": a horizontal coefficient
// of 0.15 with the reduction factor left at 0 is refused at OK, the factor
// named with its range and given the keys; 1.5 is taken, and the wizard's
// button shows the coefficient.
TEST(OstrelSeismicWalk, AReductionFactorOfZeroIsRefusedAtOk)
{
    constexpr int kQuake = 1228, kHorizontal = 1093, kReduction = 1260;
    ProgramWalk walk;
    walk.answer([](Modal& start) { start.click(ControlId::StartOstrel); });
    QString shownReduction, buttonText;
    walk.answer({[](Modal& w) { w.fill(shown(w, 1016), QStringLiteral("r1")); },
                 [](Modal& w) { w.click(w.child(QStringLiteral("next"))); },
                 [](Modal& w) { w.click(shown(w, kQuake)); },
                 [&buttonText](Modal& w) {
                     if (auto* b = qobject_cast<QAbstractButton*>(shown(w, kQuake)))
                         buttonText = b->text();
                     w.click(FrameworkControl::Cancel);
                 }});
    bool reductionFocused = false;
    walk.answer({[&shownReduction](Modal& quake) {
                     if (auto* e = qobject_cast<QLineEdit*>(quake.control(kReduction)))
                         shownReduction = e->text();
                     quake.fill(kHorizontal, QStringLiteral("0.15"));
                     quake.key(Qt::Key_Return);
                 },
                 [&](Modal& quake) {
                     reductionFocused = quake.window()->focusWidget() == quake.control(kReduction);
                     quake.fill(kReduction, QStringLiteral("1.5"));
                     quake.key(Qt::Key_Return);
                 }});
    QString message;
    walk.answer(readMessage(message));
    ASSERT_TRUE(walk.start());
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_EQ(shownReduction.toStdString(), "0") << "the default the wall starts with";
    EXPECT_EQ(message.toStdString(), "Reduction factor: Enter a number from 1 to 2.");
    EXPECT_TRUE(reductionFocused);
    EXPECT_EQ(buttonText.toStdString(), "0.1500");
}

// The Ostrel sample in a project whose horizontal seismic coefficient is 0.15,
// its wall without seismic values of its own (r 0): the wall sheet (Section >
// Ostrel Walls, Edit) takes the project's coefficient into the wall, and Next
// from its geometry page refuses the reduction factor of 0, naming the field,
// the coefficient and the range, with the keys on Seismic values. The project
// keeps its wall as it was.
TEST(OstrelSeismicWalk, TheWallSheetRefusesTheProjectsCoefficientWithAReductionFactorOfZero)
{
    constexpr int kQuake = 1228;
    ProgramWalk walk;
    QString text;
    ASSERT_TRUE(readSampleText("document/ostrel.txt", text));
    const qsizetype views = text.indexOf(QStringLiteral("@NVIEWS"));
    ASSERT_GT(views, 0);
    text.insert(views, QStringLiteral("@HorizontalAcceleration\t0.15\r\n"));
    const QString path = walk.folder() + QStringLiteral("/seismic.txt");
    ASSERT_TRUE(writeProjectText(path, text));
    ASSERT_TRUE(walk.start({path}));
    CTolvenhartDoc* doc = walk.document();
    ASSERT_NE(doc, nullptr);
    ASSERT_FLOAT_EQ(doc->m_fSeismicKh, 0.15f);
    ASSERT_EQ(doc->m_OstrelWalls.size(), 1u);
    ASSERT_EQ(doc->m_OstrelWalls[0]->ReductionFactor, 0.0f);

    bool stayed = false, quakeFocused = false;
    walk.answer({[](Modal& list) { list.click(kEdit); }, [](Modal& list) { list.click(kClose); }});
    walk.answer({[](Modal& w) { w.click(w.child(QStringLiteral("next"))); },
                 [](Modal& w) { w.click(w.child(QStringLiteral("next"))); },
                 [&](Modal& w) {
                     QWidget* quake = shown(w, kQuake);
                     stayed = quake != nullptr;
                     quakeFocused = quake && w.window()->focusWidget() == quake;
                     w.click(FrameworkControl::Cancel);
                 }});
    QString message;
    walk.answer(readMessage(message));
    ASSERT_TRUE(walk.command(CommandId::OstrelWalls));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_EQ(message.toStdString(),
              "Seismic values, Reduction factor: 0 is out of range with the horizontal coefficient "
              "0.15 that the wall takes from the project: enter a number from 1 to 2.");
    EXPECT_TRUE(stayed) << "the geometry page stays";
    EXPECT_TRUE(quakeFocused);
    ASSERT_EQ(doc->m_OstrelWalls.size(), 1u);
    EXPECT_EQ(doc->m_OstrelWalls[0]->HorizontalAcceleration, 0.0f);
    EXPECT_EQ(doc->m_OstrelWalls[0]->ReductionFactor, 0.0f);
}

} // namespace

#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "dialogs/DNormativaDlg.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "model/OForce.h"
#include "model/OPressure.h"
#include "model/OSoil.h"
#include "platform/FrameworkIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The classes of the sample slope's objects as its text gives them.
struct Classes
{
    std::vector<qint32> forces, pressures, soilWeights, soilFrictions;
    bool operator==(const Classes&) const = default;
};

Classes classesOf(const CTolvenhartDoc& doc)
{
    Classes c;
    for (const auto& f : doc.m_Forces)
        c.forces.push_back(f->Class);
    for (const auto& p : doc.m_Pressures)
        c.pressures.push_back(p->Class);
    for (const auto& s : doc.m_Soils) {
        c.soilWeights.push_back(s->UnitWeightClass);
        c.soilFrictions.push_back(s->FrictionClass);
    }
    return c;
}

// Project > Design Standard on the sample slope (EN 1997-1 Design Approach 2):
// OK on the standard it has changes nothing and asks nothing.
TEST(ChangeStandardWalk, OkOnTheSameStandardChangesNothing)
{
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    CTolvenhartDoc* doc = walk.document();
    ASSERT_NE(doc, nullptr);
    // The text's own classes: F1 30101, T1 30104, L1 30101, Q1 30101; both
    // soils 30301 for their weight and 30801 for their friction.
    const Classes fromText{{30101, 30104, 30101}, {30101}, {30301, 30301}, {30801, 30801}};
    ASSERT_EQ(classesOf(*doc), fromText);
    // Saved as a project file, so that any change would show as one.
    ASSERT_NO_FATAL_FAILURE(saveCloseAndOpen(walk, walk.folder() + QStringLiteral("/slope.grx")));
    doc = walk.document();
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->IsModified());
    ASSERT_EQ(classesOf(*doc), fromText);
    walk.answer([](Modal& standard) { standard.click(FrameworkControl::Ok); });
    ASSERT_TRUE(walk.command(CommandId::ChangeStandard));
    EXPECT_TRUE(walk.allAnswered()) << "a question about a change that is none";
    EXPECT_EQ(doc->m_nStandardId, 3);
    EXPECT_EQ(classesOf(*doc), fromText);
    EXPECT_FALSE(doc->IsModified());
}

// The sample slope without its design standard (its soils and loads keep the
// classes of its text): a standard chosen (Eurocode 7, Design Approach 1, the
// first of its group) brings the question, which names the soils' classes
// among what it clears; No keeps every class, Yes does what the question said.
TEST(ChangeStandardWalk, TheQuestionNamesTheSoilsClasses)
{
    ProgramWalk walk;
    QString text;
    ASSERT_TRUE(readSampleText("document/slope.txt", text));
    const qsizetype standardLine = text.indexOf(QStringLiteral("@Normativa \t3 "));
    ASSERT_GT(standardLine, 0);
    text.remove(standardLine, text.indexOf(QLatin1Char('\n'), standardLine) + 1 - standardLine);
    const QString path = walk.folder() + QStringLiteral("/no-standard.txt");
    ASSERT_TRUE(writeProjectText(path, text));
    ASSERT_TRUE(walk.start({path}));
    CTolvenhartDoc* doc = walk.document();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->m_nStandardId, 0);
    const Classes before = classesOf(*doc);
    const std::vector<ProgramWalk::Action> chooseEurocode{
        [](Modal& standard) {
            choose(standard, DNormativaDlg::kGroupCombo, "Eurocode 7 (EN 1997-1:2004)");
        },
        [](Modal& standard) { standard.click(FrameworkControl::Ok); }};
    walk.answer(chooseEurocode);
    QString question;
    walk.answer([&question](Modal& box) {
        question = box.text();
        box.clickButton(QStringLiteral("No"));
    });
    ASSERT_TRUE(walk.command(CommandId::ChangeStandard));
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_TRUE(question.contains(QStringLiteral("soils"))) << question.toStdString();
    EXPECT_EQ(doc->m_nStandardId, 0);
    EXPECT_EQ(classesOf(*doc), before);

    walk.answer(chooseEurocode);
    walk.answer([](Modal& box) { box.clickButton(QStringLiteral("Yes")); });
    ASSERT_TRUE(walk.command(CommandId::ChangeStandard));
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_EQ(doc->m_nStandardId, 2);
    // The loads lose their classes, the soils their unit-weight class.
    EXPECT_EQ(classesOf(*doc).forces, (std::vector<qint32>{0, 0, 0}));
    EXPECT_EQ(classesOf(*doc).soilWeights, (std::vector<qint32>{0, 0}));
}

} // namespace

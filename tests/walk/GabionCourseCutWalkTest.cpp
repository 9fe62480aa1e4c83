#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "dialogs/controls/CFlexGrid.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "model/OGabionWall.h"
#include "platform/ui/WizardSheet.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <string>

// The EC7 gabion wizard's wall, Section > Gabion Walls..., Edit: the courses
// typed anew on the course page. A course that stands out beyond the course
// below is cut (its backing never below that of the course below, its back
// edge never beyond that course's back edge); Next says which course and to
// what, and that Next takes them, and keeps the page with the cut courses in
// the table, so the user sees them before they are built. Courses that fit
// pass without a word.
namespace {

struct CutCase
{
    const char* name;
    std::vector<const char*> rows; // width height backing, from the base up
    // Course 3 as built (width, backing), by hand: course 2 spans 0.75 to
    // 1.75 m from the face, so course 3 starts at 0.75 at least and ends at
    // 1.75 at most.
    float width3, backing3;
    bool told; // whether Next tells of a cut
};

void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << c.name;
}

const CutCase kCuts[] = {
    {"StandsOutFrontAndBack", {"2.5 1 0", "1 1 0.75", "1.6 1 0.45"}, 1.0f, 0.75f, true},
    {"OverhangsTheBackOnly", {"2.5 1 0", "1 1 0.75", "1.6 1 0.75"}, 1.0f, 0.75f, true},
    {"Fits", {"2.5 1 0", "1 1 0.75", "0.8 1 0.9"}, 0.8f, 0.9f, false},
};

// Whether the course page is still shown after the message, and its row of
// course 3 there.
void ReadCourse3(Modal& s, bool& pageKept, QStringList& rowShown)
{
    auto* grid = qobject_cast<CFlexGrid*>(shown(s, 1011));
    pageKept = grid != nullptr;
    if (grid)
        for (int col = 1; col <= 3; ++col)
            rowShown << grid->TextMatrix(3, col);
}

// What the user was told of course 3 (where the case cuts it) and of the
// page's button that takes the cut courses (`button`, as the page shows it),
// the table as the page showed it after, and the wall as built.
void ExpectToldAndBuilt(const CutCase& c, const QString& message, bool pageKept,
                        const QStringList& rowShown, const CTolvenhartDoc& doc, const char* button)
{
    if (c.told) {
        const std::string said = message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("The table shows them as they will be built: "
                                                    "%1 takes them, or change them first.")
                                         .arg(QLatin1String(button))))
            << said;
        EXPECT_TRUE(message.contains(QStringLiteral("Course 3"))) << said;
        EXPECT_FALSE(message.contains(QStringLiteral("Course 2"))) << said;
        EXPECT_TRUE(message.contains(QStringLiteral("width 1.6 m"))) << said;
        EXPECT_TRUE(message.contains(QStringLiteral("width 1 m, backing 0.75 m"))) << said;
        EXPECT_TRUE(pageKept) << "the course page was left";
        EXPECT_EQ(rowShown.join(QLatin1Char(' ')).toStdString(), "1 1 0.75");
    }
    ASSERT_EQ(doc.m_GabionWalls.size(), 1u);
    const auto& courses = doc.m_GabionWalls.front()->Gabions;
    ASSERT_EQ(courses.size(), 3u);
    EXPECT_FLOAT_EQ(courses[0]->Width, 2.5f);
    EXPECT_FLOAT_EQ(courses[1]->Backing, 0.75f);
    EXPECT_FLOAT_EQ(courses[2]->Width, c.width3);
    EXPECT_FLOAT_EQ(courses[2]->Backing, c.backing3);
}

class GabionCourseCutWalk : public ::testing::TestWithParam<CutCase>
{
};

TEST_P(GabionCourseCutWalk, NextTellsWhichCourseWasCutAndToWhat)
{
    const CutCase& c = GetParam();
    ProgramWalk walk;
    walkGabionWizard(walk);
    ASSERT_TRUE(walk.start());
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_NE(walk.document(), nullptr);
    ASSERT_EQ(walk.document()->m_GabionWalls.size(), 1u);

    QString message;
    bool pageKept = false;
    QStringList rowShown;
    walk.answer({[](Modal& list) { list.click(kEdit); }, [](Modal& list) { list.click(kClose); }});
    std::vector<ProgramWalk::Action> sheet{
        [](Modal& s) { s.click(s.child(QStringLiteral("next"))); }, // wall
        [](Modal& s) { s.click(s.child(QStringLiteral("next"))); }, // soils
        [&c](Modal& s) {
            auto* grid = qobject_cast<CFlexGrid*>(shown(s, 1011));
            ASSERT_NE(grid, nullptr);
            int r = 0;
            for (const char* row : c.rows) {
                // Each row from its first cell, as a user clicks it; a key
                // typed there opens the cell's editor, whose text is then
                // selected and typed over, cell after cell.
                ++r;
                // (The grid's model leaves out its heading row and column.)
                s.clickAt(grid->viewport(),
                          grid->visualRect(grid->model()->index(r - 1, 0)).center());
                s.type(QStringLiteral("0"));
                const QStringList cells = QString::fromLatin1(row).split(QLatin1Char(' '));
                for (qsizetype i = 0; i < cells.size(); ++i) {
                    s.key(Qt::Key_A, Qt::ControlModifier);
                    s.type(cells[i]);
                    s.key(i + 1 < cells.size() ? Qt::Key_Tab : Qt::Key_Return);
                }
            }
        },
        [](Modal& s) { s.click(s.child(QStringLiteral("next"))); }};
    if (c.told)
        sheet.push_back([&](Modal& s) { ReadCourse3(s, pageKept, rowShown); });
    sheet.push_back([](Modal& s) { s.nextToFinish(); });
    walk.answer(sheet);
    if (c.told)
        walk.answer(readMessage(message));
    ASSERT_TRUE(walk.command(CommandId::GabionWalls));
    EXPECT_TRUE(walk.allAnswered());

    ExpectToldAndBuilt(c, message, pageKept, rowShown, *walk.document(), "Next");
}

// The cut told and the page kept, Esc pressed in the table the message gave
// the focus to: the editor closes and the wall keeps the courses it had (the
// wizard's 2/1/0, 1.5/1/0.5 and 1/1/0.5); the main window answers the mouse.
TEST(GabionCourseCutEscapeWalk, EscAfterTheCutLeavesTheWallAsItWas)
{
    ProgramWalk walk;
    walkGabionWizard(walk);
    ASSERT_TRUE(walk.start());
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_NE(walk.document(), nullptr);
    QString message;
    bool inTable = false;
    walk.answer({[](Modal& list) { list.click(kEdit); }, [](Modal& list) { list.click(kClose); }});
    walk.answer({[](Modal& s) { s.click(s.child(QStringLiteral("next"))); },
                 [](Modal& s) { s.click(s.child(QStringLiteral("next"))); },
                 [](Modal& s) {
                     auto* grid = qobject_cast<CFlexGrid*>(shown(s, 1011));
                     ASSERT_NE(grid, nullptr);
                     s.clickAt(grid->viewport(),
                               grid->visualRect(grid->model()->index(2, 0)).center());
                     s.type(QStringLiteral("0"));
                     for (const char* cell : {"1.6", "1", "0.45"}) {
                         s.key(Qt::Key_A, Qt::ControlModifier);
                         s.type(QString::fromLatin1(cell));
                         s.key(std::string(cell) == "0.45" ? Qt::Key_Return : Qt::Key_Tab);
                     }
                 },
                 [](Modal& s) { s.click(s.child(QStringLiteral("next"))); },
                 [&](Modal& s) {
                     QWidget* focus = QApplication::focusWidget();
                     inTable = focus && qobject_cast<CFlexGrid*>(shown(s, 1011)) &&
                               shown(s, 1011)->isAncestorOf(focus);
                     s.key(Qt::Key_Escape);
                 }});
    walk.answer(readMessage(message));
    ASSERT_TRUE(walk.command(CommandId::GabionWalls));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_TRUE(message.contains(QStringLiteral("Course 3"))) << message.toStdString();
    EXPECT_TRUE(inTable) << "the focus is not in the table after the message";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    const auto& courses = walk.document()->m_GabionWalls.front()->Gabions;
    ASSERT_EQ(courses.size(), 3u);
    EXPECT_FLOAT_EQ(courses[2]->Width, 1.0f);
    EXPECT_FLOAT_EQ(courses[2]->Backing, 0.5f);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

// The same courses typed on the new-project wizard's gabion page: Finish says
// which course is cut and to what, and that Finish (the page's button) takes
// them, and keeps the page; a second Finish builds the wall as the table then
// shows it.
TEST_P(GabionCourseCutWalk, TheWizardsFinishTellsWhichCourseWasCutAndToWhat)
{
    const CutCase& c = GetParam();
    ProgramWalk walk;
    const ProgramWalk::Action next = [](Modal& w) { w.click(w.child(QStringLiteral("next"))); };
    const auto press = [](int id) { return [id](Modal& w) { w.click(shown(w, id)); }; };
    QString message;
    bool pageKept = false;
    QStringList rowShown;
    walk.answer([](Modal& start) { start.click(ControlId::StartGabion); });
    walk.answer(chooseEurocode7);
    std::vector<ProgramWalk::Action> sheet{
        next, [](Modal& w) { w.fill(shown(w, 1069), QStringLiteral("3")); }, next, next, next,
        press(1254), press(1299), press(1257), next,
        [&c](Modal& w) {
            ASSERT_EQ(c.rows.size(), 3u);
            gabionCourses(w, {c.rows[0], c.rows[1], c.rows[2]});
        }};
    if (c.told)
        sheet.push_back([&](Modal& s) {
            ReadCourse3(s, pageKept, rowShown);
            s.click(s.child(QStringLiteral("finish")));
        });
    walk.answer(sheet);
    // The soil page's three dialogs come before the gabion page's message.
    walk.answer(describeSoil("foundation", "28"));
    walk.answer(describeSoil("fill", "40"));
    walk.answer(describeSoil("retained", "30"));
    if (c.told)
        walk.answer(readMessage(message));
    ASSERT_TRUE(walk.start());
    EXPECT_TRUE(walk.allAnswered());

    ASSERT_NE(walk.document(), nullptr);
    ExpectToldAndBuilt(c, message, pageKept, rowShown, *walk.document(), "Finish");
}

INSTANTIATE_TEST_SUITE_P(Walk, GabionCourseCutWalk, ::testing::ValuesIn(kCuts),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

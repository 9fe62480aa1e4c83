#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "app/ResourceIds.h"
#include "dialogs/DForceDlg.h"
#include "dialogs/DNormativaDlg.h"
#include "dialogs/DQuakeDlg.h"
#include "dialogs/DSoilDlg.h"
#include "dialogs/ObjectListDlg.h"
#include "dialogs/controls/CFlexGrid.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "model/OForce.h"
#include "model/OGabion.h"
#include "model/OGabionWall.h"
#include "platform/FrameworkIds.h"
#include "view/CTolvenhartView.h"
#include "walls/DWizardPages.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The names of the wizard's buttons that show, from left to right.
std::vector<std::string> buttonsLeftToRight(Modal& wizard)
{
    std::vector<QWidget*> shown;
    for (const char* name : {"back", "next", "finish", "id2", "id1028"})
        if (QWidget* b = wizard.child(QLatin1String(name)); b && b->isVisible())
            shown.push_back(b);
    std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    std::vector<std::string> names;
    for (QWidget* b : shown)
        names.push_back(b->objectName().toStdString());
    return names;
}

// A new gabion wall from the start choice, without a design standard: the
// upper foundation soil's button opens a dialog under that soil's name, and the
// last page reads < Back, Finish, Cancel, Help. Cancel leaves no project.
TEST(NewProjectWizardWalk, SoilTitlesAndTheButtonsOfTheLastPage)
{
    ProgramWalk walk;
    walk.answer([](Modal& start) { start.click(ControlId::StartGabion); });
    walk.answer([](Modal& standard) { standard.key(Qt::Key_Return); });
    std::vector<std::string> middle, last;
    walk.answer(
        {[](Modal& w) { w.click(w.child(QStringLiteral("next"))); },
         [](Modal& w) { w.fill(shown(w, 1069), QStringLiteral("3")); },
         [](Modal& w) { w.click(w.child(QStringLiteral("next"))); },
         [](Modal& w) { w.click(w.child(QStringLiteral("next"))); }, // no water table
         [](Modal& w) { w.fill(shown(w, 1294), QStringLiteral("1")); },
         [&middle](Modal& w) {
             w.click(w.child(QStringLiteral("next")));
             middle = buttonsLeftToRight(w);
         },
         [](Modal& w) { w.click(shown(w, 1228)); }, [](Modal& w) { w.click(shown(w, 1254)); },
         [](Modal& w) { w.click(shown(w, 1299)); }, [](Modal& w) { w.click(shown(w, 1257)); },
         [&last](Modal& w) {
             w.click(w.child(QStringLiteral("next")));
             last = buttonsLeftToRight(w);
         },
         [](Modal& w) { w.click(FrameworkControl::Cancel); }});
    QString upperFoundation;
    walk.answer([&upperFoundation](Modal& soil) {
        upperFoundation = soil.title();
        soil.fill(1016, QStringLiteral("silt"));
        soil.click(FrameworkControl::Ok);
    });
    walk.answer(nameSoil("stone"));
    walk.answer(nameSoil("clay"));
    walk.answer(nameSoil("sand"));
    ASSERT_TRUE(walk.start());
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_EQ(upperFoundation.toStdString(), "Foundation soil under the wall");
    EXPECT_EQ(middle, (std::vector<std::string>{"back", "next", "id2", "id1028"}));
    EXPECT_EQ(last, (std::vector<std::string>{"back", "finish", "id2", "id1028"}));
    EXPECT_EQ(walk.document(), nullptr);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

// The gabion wizard's "Seismic values..." on the geometry page: kh 0.1, kv 0.05,
// a seismic surcharge of 12 kPa and the critical-acceleration search, OK, then
// the wall of walkGabionWizard to Finish: the project holds all four as typed.
TEST(NewProjectWizardWalk, TheSeismicDialogKeepsEveryValueConfirmed)
{
    ProgramWalk walk;
    const ProgramWalk::Action next = [](Modal& w) { w.click(w.child(QStringLiteral("next"))); };
    const auto press = [](int id) { return [id](Modal& w) { w.click(shown(w, id)); }; };
    walk.answer([](Modal& start) { start.click(ControlId::StartGabion); });
    walk.answer(chooseEurocode7);
    walk.answer({next, [](Modal& w) { w.fill(shown(w, 1069), QStringLiteral("3")); },
                 press(DWizardGeometryPrp::kSeismic), next, next, next, press(1254),
                 press(1299), press(1257), next,
                 [](Modal& w) { gabionCourses(w, {"2 1 0", "1.5 1 0.5", "1 1 0.5"}); }});
    walk.answer([](Modal& quake) {
        quake.fill(DQuakeDlg::kKh, QStringLiteral("0.1"));
        quake.fill(DQuakeDlg::kKv, QStringLiteral("0.05"));
        quake.fill(DQuakeDlg::kThird, QStringLiteral("12"));
        quake.click(DQuakeDlg::kCritical);
        quake.click(FrameworkControl::Ok);
    });
    walk.answer(describeSoil("foundation", "28"));
    walk.answer(describeSoil("fill", "40"));
    walk.answer(describeSoil("retained", "30"));
    ASSERT_TRUE(walk.start());
    ASSERT_TRUE(walk.allAnswered());
    const CTolvenhartDoc* doc = walk.document();
    ASSERT_NE(doc, nullptr);
    EXPECT_FLOAT_EQ(doc->m_fSeismicKh, 0.1f);
    EXPECT_FLOAT_EQ(doc->m_fSeismicKv, 0.05f);
    EXPECT_FLOAT_EQ(doc->m_fSeismicThird, 12.0f);
    EXPECT_NE(doc->m_bCriticalAcceleration, 0);
}

// Section > Forces... on a project whose forces have no partial-factor class
// yet: OK with nothing typed stores the class the first force shows, without a
// question; with a value typed, the question comes under the forces' own
// caption.
struct ClassCase
{
    const char* name;
    const char* typed;         // into the intensity; null: nothing typed
    const char* questionTitle; // null: no question
};

void PrintTo(const ClassCase& c, std::ostream* os)
{
    *os << c.name;
}

class ForceClassWalk : public ::testing::TestWithParam<ClassCase>
{
};

TEST_P(ForceClassWalk, OkStoresTheClassTheComboShows)
{
    const ClassCase& c = GetParam();
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    CTolvenhartDoc* doc = walk.document();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->m_nStandardId, 0);
    // The forces as a change of standard leaves them: without a class.
    for (auto& force : doc->m_Forces)
        force->Class = 0;
    doc->SetModifiedFlag(false);
    // The class the combo shows when OK is pressed, and when the dialog opens again.
    const auto shownClass = [](Modal& forces) {
        auto* combo = qobject_cast<QComboBox*>(forces.control(ObjectListDlg::kClassCombo));
        return combo ? combo->currentText() : QStringLiteral("(no combo)");
    };
    QString shownAtOk, shownAgain;
    std::vector<ProgramWalk::Action> steps;
    if (c.typed)
        steps.push_back([&c](Modal& forces) {
            forces.fill(DForceDlg::kIntensity, QString::fromLatin1(c.typed));
        });
    steps.push_back([&](Modal& forces) {
        shownAtOk = shownClass(forces);
        forces.key(Qt::Key_Return);
    });
    walk.answer(steps);
    QString title;
    if (c.questionTitle)
        walk.answer([&title](Modal& question) {
            title = question.title();
            question.clickButton(QStringLiteral("OK"));
        });
    ASSERT_TRUE(walk.command(CommandId::Forces));
    EXPECT_TRUE(walk.allAnswered());
    if (c.questionTitle) {
        EXPECT_EQ(title.toStdString(), c.questionTitle);
    }
    doc = walk.document();
    ASSERT_NE(doc, nullptr);
    const auto first = std::find_if(doc->m_Forces.begin(), doc->m_Forces.end(),
                                    [](const auto& f) { return f->Type != OForce::kTie; });
    ASSERT_NE(first, doc->m_Forces.end());
    EXPECT_NE((*first)->Class, 0);
    EXPECT_TRUE(doc->IsModified());
    // What was stored is what was shown: the dialog opened again shows it.
    walk.answer([&](Modal& forces) {
        shownAgain = shownClass(forces);
        forces.key(Qt::Key_Escape);
    });
    ASSERT_TRUE(walk.command(CommandId::Forces));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_FALSE(shownAtOk.isEmpty());
    EXPECT_EQ(shownAgain.toStdString(), shownAtOk.toStdString());
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

INSTANTIATE_TEST_SUITE_P(Walk, ForceClassWalk,
                         ::testing::Values(ClassCase{"NothingTyped", nullptr, nullptr},
                                           ClassCase{"IntensityTyped", "120", "Loads"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the soils a wall wizard makes under Eurocode 7

void next(Modal& wizard)
{
    wizard.click(wizard.child(QStringLiteral("next")));
}

// A combo of the wizard page in view, its first entry chosen from the list.
void pickFirst(Modal& w, int id)
{
    auto* combo = qobject_cast<QComboBox*>(shown(w, id));
    ASSERT_NE(combo, nullptr) << id;
    w.pick(id, combo->currentIndex() < 0 ? 1 : 0);
}

using SoilClasses = std::vector<std::array<qint32, 2>>;

// The unit-weight and friction classes of each soil of the document.
SoilClasses storedClasses(const CTolvenhartDoc& doc)
{
    SoilClasses stored;
    for (const auto& s : doc.m_Soils)
        stored.push_back({s->UnitWeightClass, s->FrictionClass});
    return stored;
}

// Section > Soils, each soil in turn (Down in the list), then Cancel: the
// classes its two combos show (0 for none shown).
SoilClasses classesShownInSoils(ProgramWalk& walk)
{
    SoilClasses shown;
    walk.answer([&shown](Modal& soils) {
        auto* list = qobject_cast<QComboBox*>(soils.control(ObjectListDlg::kList));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i) {
            if (i > 0) {
                soils.click(list);
                soils.key(Qt::Key_Down);
                soils.key(Qt::Key_Return);
            }
            const auto data = [&soils](int id) {
                auto* combo = qobject_cast<QComboBox*>(soils.control(id));
                return combo && combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
            };
            shown.push_back({data(ObjectListDlg::kClassCombo), data(DSoilDlg::kSecondClass)});
        }
        soils.click(FrameworkControl::Cancel);
    });
    EXPECT_TRUE(walk.command(CommandId::Soils));
    EXPECT_TRUE(walk.allAnswered());
    return shown;
}

struct WallWizardCase
{
    const char* name;
    int startButton;
    const char* height;                             // of the wall, on the geometry page
    int wallCheck;                                  // the wall's analysis in the Analysis menu
    std::vector<std::pair<int, const char*>> soils; // soil button, friction angle
    std::function<void(Modal&)> wallPage;
};

void PrintTo(const WallWizardCase& c, std::ostream* os)
{
    *os << c.name;
}

void gabionWall(Modal& w)
{
    gabionCourses(w, {"2 1 0", "1.5 1 0.5", "1 1 0.5"});
}

void blockWall(Modal& w)
{
    EXPECT_TRUE(activate(w)) << "the wizard does not take the keys";
    w.fill(shown(w, 1016), QStringLiteral("b1"));
    for (int id : {1063, 1051, 1052, 1064, 1053, 1054}) // producer, family, model of both
        pickFirst(w, id);
    w.fill(shown(w, 1068), QStringLiteral("2"));
    // The height as whole courses of the facing unit chosen: 3 m or just below.
    auto* pitch = qobject_cast<QLineEdit*>(shown(w, 1059));
    ASSERT_NE(pitch, nullptr);
    const double unit = pitch->text().toDouble();
    ASSERT_GT(unit, 0.0) << pitch->text().toStdString();
    w.fill(shown(w, 1069), QString::number(std::floor(3.0 / unit) * unit, 'f', 4));
    w.click(w.child(QStringLiteral("finish")));
}

const WallWizardCase kWallWizards[] = {
    {"Gabion",
     ControlId::StartGabion,
     "3",
     CommandId::GabionWallCheck,
     {{1254, "40"}, {1299, "28"}, {1257, "30"}},
     gabionWall},
    {"Block",
     ControlId::StartBlock,
     "3", // the block page makes it whole courses of its facing
     CommandId::BlockWallCheck,
     {{1253, "34"}, {1254, "40"}, {1299, "28"}, {1257, "30"}},
     blockWall},
};

class WallWizardClassWalk : public ::testing::TestWithParam<WallWizardCase>
{
};

// A wall project made by its wizard under Eurocode 7 (EN 1997-1, Design
// Approach 1), the soils described without touching their class combos.
// Saved and opened again, Section > Soils shows for every soil the classes
// the file holds, and the wall's check runs at once, with no soil refused for
// a missing class.
TEST_P(WallWizardClassWalk, TheProjectRunsAndItsSoilsShowWhatTheyHold)
{
    const WallWizardCase& c = GetParam();
    ProgramWalk walk;
    walk.answer([&c](Modal& start) { start.click(c.startButton); });
    walk.answer([](Modal& standard) {
        standard.pick(DNormativaDlg::kGroupCombo, 2); // Eurocode 7
        standard.click(FrameworkControl::Ok);
    });
    std::vector<ProgramWalk::Action> pages{
        next, // project data
        [&c](Modal& w) { w.fill(shown(w, 1069), QString::fromLatin1(c.height)); },
        next,
        next, // no water table
        next, // soil layers as they come
    };
    for (const auto& [button, friction] : c.soils)
        pages.push_back([button = button](Modal& w) { w.click(shown(w, button)); });
    pages.push_back(next);
    pages.push_back(c.wallPage);
    walk.answer(pages);
    int soil = 0;
    for (const auto& [button, friction] : c.soils) {
        static const char* names[] = {"s1", "s2", "s3", "s4"};
        walk.answer(describeSoil(names[soil++], friction));
    }
    ASSERT_TRUE(walk.start());
    ASSERT_TRUE(walk.allAnswered());
    CTolvenhartDoc* doc = walk.document();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_nStandardId, 2);
    ASSERT_EQ(doc->m_Soils.size(), c.soils.size());

    ASSERT_NO_FATAL_FAILURE(saveCloseAndOpen(walk, walk.folder() + QStringLiteral("/wall.grx")));
    doc = walk.document();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->m_Soils.size(), c.soils.size());
    for (const auto& s : doc->m_Soils)
        EXPECT_NE(s->UnitWeightClass, 0) << s->Name.toStdString();
    EXPECT_EQ(classesShownInSoils(walk), storedClasses(*doc));

    walk.answer([](Modal& options) { options.nextToFinish(); });
    ASSERT_TRUE(walk.command(c.wallCheck));
    ASSERT_TRUE(walk.allAnswered());
    // Any refusal would be a window the walk does not expect.
    ASSERT_TRUE(walk.command(CommandId::Execute));
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_TRUE(walk.view()->HoldsResults());
}

INSTANTIATE_TEST_SUITE_P(Walk, WallWizardClassWalk, ::testing::ValuesIn(kWallWizards),
                         [](const auto& info) { return std::string(info.param.name); });

// The gabion wizard's course table refuses a width beyond the section at
// Finish, naming its row, column and range; the keys then go to that cell, the
// width typed again there is taken, and the wall holds it.
TEST(WallWizardTableWalk, AWidthBeyondTheSectionIsRefusedAndRetyped)
{
    ProgramWalk walk;
    walk.answer([](Modal& start) { start.click(ControlId::StartGabion); });
    walk.answer([](Modal& standard) {
        standard.pick(DNormativaDlg::kGroupCombo, 2); // Eurocode 7
        standard.click(FrameworkControl::Ok);
    });
    const std::vector<std::pair<int, const char*>> soils{{1254, "40"}, {1299, "28"}, {1257, "30"}};
    std::vector<ProgramWalk::Action> pages{
        next, // project data
        [](Modal& w) { w.fill(shown(w, 1069), QStringLiteral("3")); },
        next,
        next, // no water table
        next, // soil layers as they come
    };
    for (const auto& [button, friction] : soils)
        pages.push_back([button = button](Modal& w) { w.click(shown(w, button)); });
    pages.push_back(next);
    QString cellAfter;
    bool gridHasFocus = false;
    pages.push_back([](Modal& w) { gabionCourses(w, {"1e12 1 0", "1.5 1 0.5", "1 1 0.5"}); });
    pages.push_back([&](Modal& w) {
        auto* grid = qobject_cast<CFlexGrid*>(shown(w, 1011));
        ASSERT_NE(grid, nullptr);
        cellAfter = QStringLiteral("%1,%2").arg(grid->Row()).arg(grid->Col());
        gridHasFocus = w.focus() == grid;
        // Typed where the keys go.
        if (QWindow* keys = QGuiApplication::focusWindow()) {
            QTest::keyClick(keys, '2');
            QTest::keyClick(keys, Qt::Key_Return);
        }
        Modal::settle();
        w.click(w.child(QStringLiteral("finish")));
    });
    walk.answer(pages);
    QString message;
    int soil = 0;
    for (const auto& [button, friction] : soils) {
        static const char* names[] = {"s1", "s2", "s3"};
        walk.answer(describeSoil(names[soil++], friction));
    }
    walk.answer(readMessage(message));
    ASSERT_TRUE(walk.start());
    EXPECT_TRUE(walk.allAnswered());
    const std::string said = message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("1e12"))) << said;
    EXPECT_TRUE(message.contains(QStringLiteral("row 1"))) << said;
    EXPECT_TRUE(message.contains(QStringLiteral("-100000 to 100000"))) << said;
    EXPECT_EQ(cellAfter, QStringLiteral("1,1"));
    EXPECT_TRUE(gridHasFocus) << "the keys do not reach the table";
    CTolvenhartDoc* doc = walk.document();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->m_GabionWalls.size(), 1u);
    const auto& courses = doc->m_GabionWalls.front()->Gabions;
    ASSERT_EQ(courses.size(), 3u);
    EXPECT_FLOAT_EQ(courses[0]->Width, 2.0f) << "the base course, as typed again";
    EXPECT_FLOAT_EQ(courses[1]->Width, 1.5f);
}

// A project text whose soils carry no partial-factor class, under a design
// standard (the sample slope with its soils' class lines taken out): Section
// > Soils shows no class for them, as the file holds, and Execute names both
// soils in one message and runs nothing.
TEST(TextImportClassWalk, SoilsWithoutClassShowNoneAndAreNamedAtOnce)
{
    ProgramWalk walk;
    ASSERT_TRUE(walk.start(
        {walk.copyOfTestFile(QStringLiteral("document/slope-soils-without-classes.txt"))}));
    CTolvenhartDoc* doc = walk.document();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->m_nStandardId, 0);
    EXPECT_EQ(storedClasses(*doc), (SoilClasses{{0, 0}, {0, 0}}));
    EXPECT_EQ(classesShownInSoils(walk), storedClasses(*doc));

    walk.answer([](Modal& options) { options.nextToFinish(); });
    ASSERT_TRUE(walk.command(CommandId::GlobalStability));
    ASSERT_TRUE(walk.allAnswered());
    QStringList messages;
    walk.answer([&messages](Modal& message) {
        messages << message.text();
        message.key(Qt::Key_Return);
    });
    ASSERT_TRUE(walk.command(CommandId::Execute));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Clay, Sand"))) << messages[0].toStdString();
    EXPECT_FALSE(walk.view()->HoldsResults());
}


} // namespace

#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "model/OSearch.h"
#include "view/CTolvenhartView.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <string>

// The sample gabion wall (three courses) after its wall check was saved in a
// project and the project opened again: the course checks offer a course at
// once, and Finish with the pages as they come takes it.
namespace {

struct CourseCase
{
    const char* name;
    int command;
    const char* shownCourse; // what "Above course" / "Course" shows on opening
    int storedCourse;        // SearchParameters::GabionCourse after Finish
};

void PrintTo(const CourseCase& c, std::ostream* os)
{
    *os << c.name;
}

class GabionCourseWalk : public ::testing::TestWithParam<CourseCase>
{
};

TEST_P(GabionCourseWalk, TheFirstCourseIsOfferedAndTaken)
{
    const CourseCase& c = GetParam();
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/gabion.txt"))}));
    walk.answer([](Modal& options) { options.nextToFinish(); });
    ASSERT_TRUE(walk.command(CommandId::GabionWallCheck));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_NO_FATAL_FAILURE(saveCloseAndOpen(walk, walk.folder() + QStringLiteral("/quay.grx")));
    ASSERT_NE(walk.view(), nullptr);

    QString shownCourse;
    walk.answer([&shownCourse](Modal& options) {
        for (int page = 0; page < 10; ++page) {
            QWidget* finish = options.child(QStringLiteral("finish"));
            if (finish && finish->isVisible())
                break;
            options.click(options.child(QStringLiteral("next")));
        }
        if (auto* course = qobject_cast<QComboBox*>(shown(options, 1207)))
            shownCourse = course->currentText();
        options.click(options.child(QStringLiteral("finish")));
    });
    ASSERT_TRUE(walk.command(c.command));
    EXPECT_TRUE(walk.allAnswered()) << "Finish refused the course shown";
    EXPECT_EQ(shownCourse.toStdString(), c.shownCourse);
    const OSearch& s = walk.view()->search();
    EXPECT_EQ(s.Params.GabionCourse, c.storedCourse);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

// The internal check lists the interfaces above courses 1 and 2, the mesh
// check courses 0 to 2: each offers its first entry.
INSTANTIATE_TEST_SUITE_P(
    Walk, GabionCourseWalk,
    ::testing::Values(CourseCase{"Internal", CommandId::GabionInternalStability, "1", 1},
                      CourseCase{"Mesh", CommandId::GabionStrength, "0", 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

#include "ProgramWalk.h"

#include "app/CMainFrame.h"
#include "dialogs/DQuakeDlg.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "platform/FrameworkIds.h"
#include "view/CTolvenhartView.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

// File > Exit asks about every changed project before any window closes.
namespace {

// Sets the active project's horizontal seismic coefficient through its dialog.
void ChangeQuake(ProgramWalk& walk, const QString& kh)
{
    walk.answer({[kh](Modal& quake) { quake.fill(DQuakeDlg::kKh, kh); },
                 [](Modal& quake) { quake.click(FrameworkControl::Ok); }});
    ASSERT_TRUE(walk.command(CommandId::Earthquake));
    ASSERT_TRUE(walk.document()->IsModified());
}

// The projects of the main window's windows, in the order the windows opened.
std::vector<CTolvenhartDoc*> Projects(ProgramWalk& walk)
{
    std::vector<CTolvenhartDoc*> docs;
    for (QMdiSubWindow* window : walk.frame().mdiArea()->subWindowList())
        if (auto* view = qobject_cast<CTolvenhartView*>(window->widget()))
            if (std::find(docs.begin(), docs.end(), &view->document()) == docs.end())
                docs.push_back(&view->document());
    return docs;
}

TEST(ExitWalk, AChangedProjectInTwoWindowsIsAskedAboutOnce)
{
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/gabion.txt"))}));
    ASSERT_TRUE(walk.command(FrameworkCommand::WindowNew));
    ASSERT_NE(walk.document(), nullptr);
    ASSERT_EQ(walk.document()->Views().size(), 2u);
    ChangeQuake(walk, QStringLiteral("0.125"));

    QStringList questions;
    walk.answer([&](Modal& question) {
        questions << question.text();
        question.clickButton(QStringLiteral("Cancel"));
    });
    ASSERT_TRUE(walk.command(FrameworkCommand::AppExit));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_EQ(questions.size(), 1);
    EXPECT_TRUE(walk.frame().isVisible());
    EXPECT_EQ(walk.frame().mdiArea()->subWindowList().size(), 2);
    ASSERT_NE(walk.document(), nullptr);
    EXPECT_EQ(walk.document()->Views().size(), 2u);
    EXPECT_TRUE(walk.document()->IsModified());
    EXPECT_FLOAT_EQ(walk.document()->m_fSeismicKh, 0.125f);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

// Two changed projects, each answered in turn: a Cancel after any answers
// keeps the program with both windows (a project answered Yes is saved
// already, one answered No keeps its change); No to both ends the program
// and writes nothing.
struct ExitCase
{
    const char* name;
    const char* first;  // the answer about the first project: "Yes" or "No"
    const char* second; // about the second: "No" or "Cancel"
    bool programStays;
};

void PrintTo(const ExitCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExitTwoProjectsWalk : public ::testing::TestWithParam<ExitCase>
{
};

TEST_P(ExitTwoProjectsWalk, EveryProjectIsAskedBeforeAnyWindowCloses)
{
    const ExitCase& c = GetParam();
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/gabion.txt"))}));
    ChangeQuake(walk, QStringLiteral("0.125"));
    const QString second = walk.copyOfTestFile(QStringLiteral("document/slope.txt"));
    walk.answer([&](Modal& files) {
        files.type(second);
        files.key(Qt::Key_Return);
    });
    ASSERT_TRUE(walk.command(FrameworkCommand::FileOpen));
    ASSERT_TRUE(walk.allAnswered());
    ChangeQuake(walk, QStringLiteral("0.15"));
    const std::vector<CTolvenhartDoc*> before = Projects(walk);
    ASSERT_EQ(before.size(), 2u);

    // A project read from a text has no file of its own: Yes asks for one.
    const QString saved = walk.folder() + QStringLiteral("/first.grx");
    QStringList windows;
    walk.answer([&](Modal& question) {
        windows << question.text();
        // Nothing is closed while the user is still being asked.
        EXPECT_EQ(walk.frame().mdiArea()->subWindowList().size(), 2);
        question.clickButton(QString::fromLatin1(c.first));
    });
    if (QLatin1String(c.first) == QLatin1String("Yes"))
        walk.answer([&](Modal& files) {
            windows << files.title();
            files.type(saved);
            files.key(Qt::Key_Return);
        });
    walk.answer([&](Modal& question) {
        windows << question.text();
        EXPECT_EQ(walk.frame().mdiArea()->subWindowList().size(), 2);
        question.clickButton(QString::fromLatin1(c.second));
    });
    ASSERT_TRUE(walk.command(FrameworkCommand::AppExit));
    EXPECT_TRUE(walk.allAnswered()) << windows.join(QStringLiteral(" | ")).toStdString();

    EXPECT_EQ(QFileInfo::exists(saved), QLatin1String(c.first) == QLatin1String("Yes"));
    if (!c.programStays) {
        EXPECT_FALSE(walk.frame().isVisible());
        EXPECT_TRUE(walk.frame().mdiArea()->subWindowList().isEmpty());
        return;
    }
    EXPECT_TRUE(walk.frame().isVisible());
    const std::vector<CTolvenhartDoc*> after = Projects(walk);
    ASSERT_EQ(after, before);
    EXPECT_EQ(after[0]->IsModified(), QLatin1String(c.first) == QLatin1String("No"));
    EXPECT_TRUE(after[1]->IsModified());
    EXPECT_FLOAT_EQ(after[0]->m_fSeismicKh, 0.125f);
    EXPECT_FLOAT_EQ(after[1]->m_fSeismicKh, 0.15f);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

const ExitCase kExitCases[] = {
    {"NoThenCancel", "No", "Cancel", true},
    {"YesThenCancel", "Yes", "Cancel", true},
    {"NoThenNo", "No", "No", false},
};

INSTANTIATE_TEST_SUITE_P(Answers, ExitTwoProjectsWalk, ::testing::ValuesIn(kExitCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

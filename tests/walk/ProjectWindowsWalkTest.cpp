#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "app/CMainFrame.h"
#include "app/CTolvenhartApp.h"
#include "document/CTolvenhartDoc.h"
#include "platform/FrameworkIds.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

// The windows of a project and the recent files as a user sees them.
namespace {

// A project text that names two views opens two windows, each titled with the
// project's name.
TEST(ProjectWindowsWalk, EveryViewOfAProjectTextHasItsTitle)
{
    ProgramWalk walk;
    QString text;
    ASSERT_TRUE(readSampleText("document/slope.txt", text));
    ASSERT_TRUE(text.contains(QStringLiteral("@NVIEWS\t1")));
    text.replace(QStringLiteral("@NVIEWS\t1"), QStringLiteral("@NVIEWS\t2"));
    const QString path = walk.folder() + QStringLiteral("/twoviews.txt");
    ASSERT_TRUE(writeProjectText(path, text));
    ASSERT_TRUE(walk.start({path}));
    ASSERT_NE(walk.document(), nullptr);
    const QList<QMdiSubWindow*> windows = walk.frame().mdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 2);
    for (QMdiSubWindow* window : windows)
        EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("twoviews")))
            << '"' << window->windowTitle().toStdString() << '"';
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

// A project text closed with File > Close, saved under a name at the question:
// the file it was saved to heads the recent files, above the text it came from.
TEST(ProjectWindowsWalk, TheFileSavedAtCloseHeadsTheRecentFiles)
{
    ProgramWalk walk;
    const QString source = walk.copyOfTestFile(QStringLiteral("document/slope.txt"));
    ASSERT_TRUE(walk.start({source}));
    const QString saved = walk.folder() + QStringLiteral("/closed.grx");
    QString question;
    walk.answer([&](Modal& box) {
        question = box.text();
        box.clickButton(QStringLiteral("Yes"));
    });
    walk.answer([&](Modal& files) {
        files.type(saved);
        files.key(Qt::Key_Return);
    });
    ASSERT_TRUE(walk.command(FrameworkCommand::FileClose));
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_FALSE(question.isEmpty());
    EXPECT_EQ(walk.document(), nullptr) << "the project is still open";
    ASSERT_TRUE(QFileInfo(saved).isFile());
    const QStringList recent = walk.app().recentFiles().files();
    ASSERT_FALSE(recent.isEmpty());
    EXPECT_EQ(recent.front(), QFileInfo(saved).absoluteFilePath())
        << recent.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(recent.contains(QFileInfo(source).absoluteFilePath()));
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

} // namespace

/*
 * Drives the Window menu with real mouse clicks. The test opens a copy of a test project and makes
 * a second window on it, then clicks the menu bar entry that windowMenu finds. It reads the
 * checkable entries of the popup and clicks the unchecked one, expecting the active subwindow to
 * change. Modal::settle runs between the clicks so the popup and the window switch can take
 * effect.
 */
#include "ProgramWalk.h"

#include "app/CMainFrame.h"
#include "platform/FrameworkIds.h"
#include "platform/ui/ActionCommandUI.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

// The Window menu, opened with the mouse, lists the open windows with the
// active one checked; picking the other brings it up.
namespace {

QAction* windowMenu(CMainFrame& frame)
{
    // The menu is found by the cascade command it holds rather than by its caption; with no such
    // menu the result is null.
    for (QAction* top : frame.menuBar()->actions())
        if (QMenu* menu = top->menu())
            for (QAction* a : menu->actions())
                if (ActionCommandUI::commandId(a) == FrameworkCommand::WindowCascade)
                    return top;
    return nullptr;
}

TEST(WindowMenuWalk, ListsTheOpenWindowsAndBringsOneUp)
{
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/gabion.txt"))}));
    ASSERT_TRUE(walk.command(FrameworkCommand::WindowNew));
    CMainFrame& frame = walk.frame();
    ASSERT_EQ(frame.mdiArea()->subWindowList().size(), 2);
    QMdiSubWindow* second = frame.mdiArea()->activeSubWindow();

    QAction* top = windowMenu(frame);
    ASSERT_NE(top, nullptr);
    QMenuBar* bar = frame.menuBar();
    // actionGeometry is in menu bar coordinates, so it is mapped to the frame, whose window
    // receives the click.
    QTest::mouseClick(frame.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      bar->mapTo(&frame, bar->actionGeometry(top).center()));
    Modal::settle(30);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList listed;
    QAction* other = nullptr;
    // Only checkable entries count as window entries; if more than one is unchecked, other ends as
    // the last of them.
    for (QAction* a : menu->actions())
        if (a->isCheckable()) {
            listed << a->text() + (a->isChecked() ? QStringLiteral(" (checked)") : QString());
            if (!a->isChecked())
                other = a;
        }
    EXPECT_EQ(listed.size(), 2) << listed.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(listed.filter(QStringLiteral("(checked)")).size() == 1)
        << listed.join(QStringLiteral(" | ")).toStdString();
    ASSERT_NE(other, nullptr);
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      menu->actionGeometry(other).center());
    Modal::settle(30);
    // second was the active window right after WindowNew, so a different active window shows the
    // pick took effect.
    EXPECT_NE(frame.mdiArea()->activeSubWindow(), second);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

} // namespace

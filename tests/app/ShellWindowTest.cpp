/*
 * Checks the title of the window createShellWindow builds.
 */
#include "app/ShellWindow.h"

#include <gtest/gtest.h>

TEST(ShellWindow, IsTitledWithTheProgramName)
{
    auto window = createShellWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Gravolux"));
}

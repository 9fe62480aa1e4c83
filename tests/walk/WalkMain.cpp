#include "tests/support/CostShards.h"
#include "tests/support/SkipExit.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The program walks run offscreen, with a home and settings folders of their
// own, so that nothing the program or Qt remembers outlives the run.
int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", (home.path() + QStringLiteral("/xdg")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    costshards::ReportCostsWhereAsked();
    ::testing::InitGoogleTest(&argc, argv);
    if (!costshards::ShardByCost())
        return 2;
    return ExitCodeOfRun(RUN_ALL_TESTS());
}

#include "CostShards.h"
#include "SkipExit.h"

#include <QApplication>

#include <gtest/gtest.h>

// Widget tests run on the offscreen platform unless the caller chose another.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    costshards::ReportCostsWhereAsked();
    ::testing::InitGoogleTest(&argc, argv);
    if (!costshards::ShardByCost())
        return 2;
    return ExitCodeOfRun(RUN_ALL_TESTS());
}

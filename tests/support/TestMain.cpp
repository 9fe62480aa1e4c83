#include "CostShards.h"
#include "SkipExit.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// Engine tests run with a core application object (settings, resources and
// standard paths need one) and never open a window.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    costshards::ReportCostsWhereAsked();
    ::testing::InitGoogleTest(&argc, argv);
    if (!costshards::ShardByCost())
        return 2;
    return ExitCodeOfRun(RUN_ALL_TESTS());
}

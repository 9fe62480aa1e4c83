#include "OutlineScript.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>

// Each fixture builds strata and one wall, carves the wall into the section and
// compares the dump after "== expected". A failing case leaves its actual
// report in the test's output folder.
class OutlineFixture : public testing::TestWithParam<const char*>
{
};

TEST_P(OutlineFixture, GivesTheExpectedSegments)
{
    testfiles::expectScriptFixture(
        QStringLiteral("outlines"), QString::fromLatin1(GetParam()),
        [](const QString& script) { return OutlineScript().Run(script); });
}

INSTANTIATE_TEST_SUITE_P(Outlines, OutlineFixture,
                         testing::Values("gabion-flat-slope", "gabion-three-courses",
                                         "gabion-cover-edge", "gabion-cover-dips", "block-cage",
                                         "ostrel-two-blocks", "gabion-zero-course",
                                         "gabion-mirrored-excavation", "block-symmetric-cover",
                                         "block-cage-type-1", "block-excavation",
                                         "ostrel-three-blocks-mirrored",
                                         "gabion-tilted-front-steps"),
                         [](const auto& info) {
                             std::string n = info.param;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

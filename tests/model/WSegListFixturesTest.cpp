#include "SegmentScript.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>

// Each fixture is a script of operations and, after "== expected", the report the
// list must give. A failing case leaves its actual report in the test's output
// folder.
class SegmentFixture : public testing::TestWithParam<const char*>
{
};

TEST_P(SegmentFixture, GivesTheExpectedSegments)
{
    testfiles::expectScriptFixture(
        QStringLiteral("segments"), QString::fromLatin1(GetParam()),
        [](const QString& script) { return SegmentScript().Run(script); });
}

INSTANTIATE_TEST_SUITE_P(Segments, SegmentFixture,
                         testing::Values("crossing-strata", "coincident", "identical",
                                         "merge-3-units", "merge-4-units", "merge-ends-first",
                                         "split-at-point", "stepped-profile",
                                         "surface-left-to-right", "surface-right-to-left",
                                         "split-under"),
                         [](const auto& info) {
                             std::string n = info.param;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

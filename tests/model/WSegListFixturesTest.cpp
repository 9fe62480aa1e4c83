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
    const QString name = QString::fromLatin1(GetParam());
    const QString text = QString::fromUtf8(
        testfiles::readAll(testfiles::dataPath(QStringLiteral("segments/%1.txt").arg(name))));
    const QString marker = QStringLiteral("== expected\n");
    const qsizetype at = text.indexOf(marker);
    ASSERT_GE(at, 0) << "no expected report in " << name.toStdString();

    SegmentScript script;
    const QString actual = script.Run(text.left(at));
    const QString expected = text.mid(at + marker.size());
    if (actual != expected)
        testfiles::writeAll(QDir(testfiles::outputDir()).filePath(name + ".actual"),
                            actual.toUtf8());
    EXPECT_EQ(actual.toStdString(), expected.toStdString());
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

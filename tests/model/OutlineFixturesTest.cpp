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
    const QString name = QString::fromLatin1(GetParam());
    const QString text = QString::fromUtf8(
        testfiles::readAll(testfiles::dataPath(QStringLiteral("outlines/%1.txt").arg(name))));
    const QString marker = QStringLiteral("== expected\n");
    const qsizetype at = text.indexOf(marker);
    ASSERT_GE(at, 0) << "no expected report in " << name.toStdString();

    OutlineScript script;
    const QString actual = script.Run(text.left(at));
    const QString expected = text.mid(at + marker.size());
    if (actual != expected)
        testfiles::writeAll(QDir(testfiles::outputDir()).filePath(name + ".actual"),
                            actual.toUtf8());
    EXPECT_EQ(actual.toStdString(), expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Outlines, OutlineFixture,
                         testing::Values("gabion-flat-slope", "gabion-three-courses",
                                         "gabion-cover-edge", "gabion-cover-dips", "block-cage",
                                         "ostrel-two-blocks", "gabion-zero-course",
                                         "gabion-mirrored-excavation", "block-symmetric-cover",
                                         "block-cage-type-1", "block-excavation",
                                         "ostrel-three-blocks-mirrored"),
                         [](const auto& info) {
                             std::string n = info.param;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

// The tests' own output folders: two runs of a test program at once, as two
// builds' suites or two shards run side by side, never write in one folder.

#include "tests/support/TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <cstdio>

#include <gtest/gtest.h>

namespace {

// Set for the second run: it only tells which folder the same test gets there.
constexpr char kProbe[] = "GRAVOLUX_OUTPUT_FOLDER_PROBE";

TEST(TestOutput, TwoRunsAtOnceWriteInFoldersOfTheirOwn)
{
    if (qEnvironmentVariableIsSet(kProbe)) {
        std::printf("output folder: %s\n", qPrintable(testfiles::outputDir()));
        return;
    }
    const QString mine = testfiles::outputDir();
    const QString kept = mine + QStringLiteral("/kept.txt");
    ASSERT_TRUE(testfiles::writeAll(kept, "written by this run"));

    // This program run again while this run goes on, for this test alone.
    QProcess other;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kProbe), QStringLiteral("1"));
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    other.setProcessEnvironment(environment);
    other.setProcessChannelMode(QProcess::MergedChannels);
    other.start(
        QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
        {QStringLiteral("--gtest_filter=TestOutput.TwoRunsAtOnceWriteInFoldersOfTheirOwn")});
    ASSERT_TRUE(other.waitForFinished(60000)) << "the second run did not end";
    const QString output = QString::fromLocal8Bit(other.readAll());
    ASSERT_EQ(other.exitCode(), 0) << output.toStdString();
    static const QRegularExpression said(QStringLiteral("output folder: ([^\\n]+)"));
    const auto theirs = said.match(output);
    ASSERT_TRUE(theirs.hasMatch()) << output.toStdString();

    EXPECT_NE(theirs.captured(1), mine) << "both runs write in one folder";
    EXPECT_TRUE(QFile::exists(kept))
        << "the second run emptied this run's folder " << mine.toStdString();
}

} // namespace

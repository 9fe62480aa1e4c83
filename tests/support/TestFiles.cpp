#include "tests/support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <gtest/gtest.h>

namespace testfiles {

QString dataPath(const QString& relative)
{
    return QStringLiteral(TEST_DATA_DIR "/") + relative;
}

namespace {

// The folder of this run of the test program, made at its first use; a run in
// which every test passed removes it as the program ends: nothing is left to read.
struct RunFolder
{
    QString path;
    ~RunFolder()
    {
        if (!path.isEmpty() && ::testing::UnitTest::GetInstance()->Passed())
            QDir(path).removeRecursively();
    }
};

RunFolder& runFolder()
{
    static RunFolder folder;
    if (folder.path.isEmpty()) {
        QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
        program = program.isEmpty() ? QStringLiteral("test") : QFileInfo(program).fileName();
        folder.path =
            QStringLiteral(TEST_OUTPUT_DIR "/%1-%2-%3")
                .arg(program)
                .arg(qint64(::getpid()))
                .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmsszzz")));
    }
    return folder;
}

} // namespace

QString runOutputDir()
{
    const QString path = runFolder().path;
    QDir().mkpath(path);
    return path;
}

QString outputDir()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString name = info ? QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') +
                              QString::fromUtf8(info->name())
                        : QStringLiteral("global");
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    QDir dir(runOutputDir() + u'/' + name);
    dir.removeRecursively();
    dir.mkpath(QStringLiteral("."));
    return dir.absolutePath();
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray fromHex(const char* spacedHex)
{
    QByteArray compact(spacedHex);
    compact.replace(' ', "");
    compact.replace('\n', "");
    return QByteArray::fromHex(compact);
}

QString toHex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

void expectScriptFixture(const QString& folder, const QString& name,
                         const std::function<QString(const QString&)>& run)
{
    const QString text =
        QString::fromUtf8(readAll(dataPath(QStringLiteral("%1/%2.txt").arg(folder, name))));
    const QString marker = QStringLiteral("== expected\n");
    const qsizetype at = text.indexOf(marker);
    ASSERT_GE(at, 0) << "no expected report in " << name.toStdString();

    const QString actual = run(text.left(at));
    const QString expected = text.mid(at + marker.size());
    if (actual != expected)
        writeAll(QDir(outputDir()).filePath(name + QStringLiteral(".actual")), actual.toUtf8());
    EXPECT_EQ(actual.toStdString(), expected.toStdString());
}

} // namespace testfiles

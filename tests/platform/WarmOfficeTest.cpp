#include "platform/office/LibreOfficeSuite.h"
#include "platform/office/OfficeProgram.h"
#include "platform/office/WarmOffice.h"
#include "tests/support/OfficeProcesses.h"
#include "tests/support/NeededTool.h"
#include "tests/support/Succeeded.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

#include <signal.h>
#include <unistd.h>

namespace {

// An office that counts its quits and may be told it has died.
struct FakeOffice : OfficeSuite
{
    explicit FakeOffice(int& quits) : quits(quits) {}
    Result<std::unique_ptr<WordDocument>> openText(const QString&) override { return Error{Error::NotFound, {}}; }
    Result<std::unique_ptr<WordDocument>> newText() override { return Error{Error::NotFound, {}}; }
    Result<std::unique_ptr<Workbook>> openWorkbook(const QString&) override
    {
        ++opened;
        return Error{Error::NotFound, {}};
    }
    void quit() override { ++quits; }
    int& quits;
    int opened = 0;
    bool alive = true;
};

struct Counts
{
    int starts = 0, quits = 0;
    FakeOffice* last = nullptr;
};

WarmOffice fakeWarmOffice(Counts& c)
{
    return WarmOffice(
        [&c]() -> Result<std::unique_ptr<OfficeSuite>> {
            ++c.starts;
            auto office = std::make_unique<FakeOffice>(c.quits);
            c.last = office.get();
            return std::unique_ptr<OfficeSuite>(std::move(office));
        },
        [](const OfficeSuite& o) { return static_cast<const FakeOffice&>(o).alive; });
}

TEST(WarmOffice, StartsOnFirstNeedAndKeepsTheOfficeThroughTheChecksQuits)
{
    Counts c;
    {
        WarmOffice warm = fakeWarmOffice(c);
        EXPECT_EQ(c.starts, 0) << "nothing starts before a check needs it";
        for (int check = 0; check < 3; ++check) {
            auto lease = warm.lease();
            ASSERT_TRUE(lease.ok());
            (void)lease.value()->openWorkbook(QStringLiteral("book.fods"));
            lease.value()->quit(); // as every check does at its end
        }
        EXPECT_EQ(c.starts, 1);
        EXPECT_EQ(c.quits, 0);
        EXPECT_EQ(c.last->opened, 3) << "the leases reach the kept office";
    }
    EXPECT_EQ(c.quits, 1) << "ended with the program";
}

TEST(WarmOffice, StartsAnotherWhenTheOfficeHasDiedOrWasEnded)
{
    Counts c;
    WarmOffice warm = fakeWarmOffice(c);
    ASSERT_TRUE(warm.lease().ok());
    c.last->alive = false;
    ASSERT_TRUE(warm.lease().ok());
    EXPECT_EQ(c.starts, 2);
    EXPECT_EQ(c.quits, 1) << "the dead office is reaped";
    warm.end();
    EXPECT_FALSE(warm.holds());
    ASSERT_TRUE(warm.lease().ok());
    EXPECT_EQ(c.starts, 3);
}

TEST(WarmOffice, AnOfficeThatDoesNotStartIsReportedAndTriedAgainNextTime)
{
    int tries = 0;
    WarmOffice warm([&tries]() -> Result<std::unique_ptr<OfficeSuite>> {
        ++tries;
        return Error{Error::NotFound, QStringLiteral("not installed")};
    }, [](const OfficeSuite&) { return true; });
    EXPECT_FALSE(warm.lease().ok());
    EXPECT_FALSE(warm.lease().ok());
    EXPECT_EQ(tries, 2);
}

// The real office: kept between leases, started again after it was killed, and
// gone after the end.
TEST(WarmOffice, KeepsOneLibreOfficeAndLeavesNoneBehind)
{
    if (!OfficeInstalled())
        SKIP_WITHOUT_OFFICE("");
    std::vector<qint64> groups;
    WarmOffice warm(
        [&groups]() -> Result<std::unique_ptr<OfficeSuite>> {
            auto started = LibreOfficeSuite::start();
            if (!started.ok())
                return started.error();
            groups.push_back(started.value()->processGroup());
            return std::unique_ptr<OfficeSuite>(std::move(started).value());
        },
        [](const OfficeSuite& o) { return static_cast<const LibreOfficeSuite&>(o).isRunning(); });
    for (int check = 0; check < 2; ++check) {
        auto lease = warm.lease();
        ASSERT_TRUE(lease.ok()) << lease.error().message.toStdString();
        auto doc = lease.value()->newText();
        EXPECT_TRUE(Succeeded(doc));
        lease.value()->quit();
    }
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_FALSE(officeprocesses::liveInGroup(groups[0]).empty()) << "kept running between checks";
    ::kill(pid_t(-groups[0]), SIGKILL);
    for (int wait = 0; wait < 50 && !officeprocesses::liveInGroup(groups[0]).empty(); ++wait)
        ::usleep(100000);
    auto lease = warm.lease();
    ASSERT_TRUE(lease.ok()) << lease.error().message.toStdString();
    EXPECT_TRUE(lease.value()->newText().ok()) << "the office started again answers";
    ASSERT_EQ(groups.size(), 2u);
    warm.end();
    for (const qint64 group : groups)
        officeprocesses::expectNoneLive(group);
}

// A program killed while its office runs (kill -9, a crash) takes its office
// with it: within seconds nothing of the office's group runs and its profile
// is gone.
TEST(WarmOffice, AnOfficeEndsWithTheProgramThatDies)
{
    if (!OfficeInstalled())
        SKIP_WITHOUT_OFFICE("");
    QProcess holder;
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    holder.start(QStringLiteral(OFFICE_HOLDER), QStringList());
    ASSERT_TRUE(holder.waitForStarted(10000));
    while (!holder.canReadLine() && holder.waitForReadyRead(120000)) {
    }
    const QStringList said = QString::fromLocal8Bit(holder.readLine()).trimmed().split(u' ');
    ASSERT_EQ(said.size(), 2) << "the holder did not start its office";
    const qint64 group = said[0].toLongLong();
    const QString profile = said[1];
    ASSERT_FALSE(officeprocesses::liveInGroup(group).empty());
    ASSERT_TRUE(QFileInfo(profile).isDir());

    holder.kill(); // SIGKILL: nothing of the holder runs after this
    ASSERT_TRUE(holder.waitForFinished(10000));
    for (int wait = 0; wait < 150 && (!officeprocesses::liveInGroup(group).empty() || QFileInfo::exists(profile));
         ++wait)
        ::usleep(100000);
    officeprocesses::expectNoneLive(group);
    EXPECT_FALSE(QFileInfo::exists(profile)) << profile.toStdString();
}

// Profiles left by programs that died without their watchdog (power loss, an
// older version) go at the next start; any other folder stays.
TEST(OfficeProfiles, ThoseOfEndedProgramsAreRemovedAtTheNextStart)
{
    QProcess child;
    child.start(QStringLiteral("/bin/true"), QStringList());
    ASSERT_TRUE(child.waitForStarted(10000));
    const qint64 ended = child.processId();
    ASSERT_TRUE(child.waitForFinished(10000));
    ASSERT_EQ(::kill(pid_t(ended), 0), -1) << "the child has been reaped";

    const QString folder = testfiles::outputDir() + QStringLiteral("/profiles");
    QDir(folder).removeRecursively();
    struct Case
    {
        QString name;
        bool removed;
    };
    const Case cases[] = {
        {QStringLiteral("gravolux-office-%1-aB3xYz").arg(ended), true},
        {QStringLiteral("gravolux-office-%1-Qw12Er").arg(::getpid()), false}, // this program runs
        {QStringLiteral("gravolux-office-1-Qw12Er"), false},                   // init runs
        {QStringLiteral("gravolux-office-aB3xYz"), false},                     // no owner in its name
        {QStringLiteral("other-office-%1-aB3xYz").arg(ended), false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(QDir().mkpath(folder + u'/' + c.name + QStringLiteral("/user")));
        testfiles::writeAll(folder + u'/' + c.name + QStringLiteral("/user/registrymodifications.xcu"), "x");
    }
    EXPECT_EQ(OfficeProgram::clearStaleProfiles(folder), 1);
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(folder + u'/' + c.name), !c.removed) << c.name.toStdString();
    EXPECT_TRUE(QFileInfo(OfficeProgram::profilePattern(folder))
                    .fileName()
                    .startsWith(QStringLiteral("gravolux-office-%1-").arg(::getpid())));
}

// The office program is found in the folder the build knows, else through the
// links on PATH, in the folder the link leads to.
TEST(OfficeProgram, FoundInItsOwnFolderElseThroughPath)
{
    const QString root = testfiles::outputDir() + QStringLiteral("/office-program");
    QDir(root).removeRecursively();
    const auto program = [&root](const QString& path) {
        const QString file = root + u'/' + path;
        QDir().mkpath(QFileInfo(file).absolutePath());
        testfiles::writeAll(file, "#!/bin/sh\n");
        QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    const auto link = [&root](const QString& path, const QString& target) {
        QDir().mkpath(QFileInfo(root + u'/' + path).absolutePath());
        QFile::link(root + u'/' + target, root + u'/' + path);
    };
    program(QStringLiteral("built/program/soffice"));
    program(QStringLiteral("opt/office7/program/soffice"));
    link(QStringLiteral("bin1/soffice"), QStringLiteral("opt/office7/program/soffice"));
    link(QStringLiteral("bin2/libreoffice"), QStringLiteral("opt/office7/program/soffice"));
    program(QStringLiteral("bin3/libreoffice")); // a wrapper with no office beside it
    QDir().mkpath(root + QStringLiteral("/empty"));

    struct Case
    {
        const char* name;
        QString builtIn;
        QString path;
        QString found;
    };
    const QString office = root + QStringLiteral("/opt/office7/program");
    const Case cases[] = {
        {"BuiltInFolderFirst", root + QStringLiteral("/built/program"), root + QStringLiteral("/bin1"),
         root + QStringLiteral("/built/program")},
        {"LinkNamedSoffice", root + QStringLiteral("/gone"), root + QStringLiteral("/empty:") + root + QStringLiteral("/bin1"),
         office},
        {"LinkNamedLibreoffice", QString(), root + QStringLiteral("/bin2"), office},
        {"WrapperWithoutOffice", QString(), root + QStringLiteral("/bin3"), QString()},
        {"Nowhere", root + QStringLiteral("/gone"), root + QStringLiteral("/empty::"), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OfficeProgram::find(c.builtIn, c.path).toStdString(), c.found.toStdString()) << c.name;
}

} // namespace

#include "platform/office/LibreOfficeSuite.h"
#include "platform/office/OfficeProgram.h"
#include "platform/office/Workbook.h"

#include "tests/support/OfficeProcesses.h"
#include "tests/support/Succeeded.h"
#include "tests/support/TestFiles.h"
#include "tests/support/NeededTool.h"
#include "tests/support/TestOffice.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <functional>

#include <unistd.h>

// The office suite is started for real: what matters is that no office process
// outlives the suite, however a session ends.
namespace {

struct EndingCase
{
    const char* name;
    // Uses the running suite; `group` is its process group.
    std::function<void(LibreOfficeSuite& suite, qint64 group)> session;
};

void PrintTo(const EndingCase& c, std::ostream* os)
{
    *os << c.name;
}

class OfficeEnding : public ::testing::TestWithParam<EndingCase>
{
};

TEST_P(OfficeEnding, LeavesNoOfficeProcess)
{
    START_TEST_OFFICE(suite);
    const qint64 group = suite->processGroup();
    ASSERT_GT(group, 0);
    EXPECT_FALSE(officeprocesses::liveInGroup(group).empty());
    GetParam().session(*suite, group);
    suite.reset();
    officeprocesses::expectNoneLive(group);
}

const EndingCase kEndings[] = {
    {"Success",
     [](LibreOfficeSuite& suite, qint64) {
         auto doc = suite.newText();
         ASSERT_TRUE(doc.ok()) << doc.error().message.toStdString();
         ASSERT_TRUE(Succeeded(doc.value()->insertText(QStringLiteral("Report\r\nsecond"))));
         const QString path = testfiles::outputDir() + QStringLiteral("/out.odt");
         ASSERT_TRUE(Succeeded(doc.value()->saveAs(path, QStringLiteral("odt"))));
         EXPECT_TRUE(QFile::exists(path));
         auto text = doc.value()->plainText();
         ASSERT_TRUE(Succeeded(text));
         EXPECT_EQ(text.value().toStdString(), "Report\nsecond\n");
     }},
    {"FileThatIsNoDocument",
     [](LibreOfficeSuite& suite, qint64) {
         const QString path = testfiles::outputDir() + QStringLiteral("/broken.odt");
         ASSERT_TRUE(testfiles::writeAll(path, QByteArray("PK\x03\x04 this is no archive", 24)));
         auto doc = suite.openText(path);
         if (doc.ok()) {
             // The office may read it as plain text; then saving to a folder that
             // does not exist must fail and leave nothing behind.
             const QString bad = testfiles::outputDir() + QStringLiteral("/no/such/dir/x.odt");
             EXPECT_FALSE(doc.value()->saveAs(bad, QStringLiteral("odt")).ok());
         }
     }},
    {"MissingTemplate",
     [](LibreOfficeSuite& suite, qint64) {
         auto doc = suite.openText(testfiles::outputDir() + QStringLiteral("/missing.rtf"));
         ASSERT_FALSE(doc.ok());
         EXPECT_EQ(doc.error().code, Error::NotFound);
     }},
    {"OfficeKilledDuringTheReport",
     [](LibreOfficeSuite& suite, qint64 group) {
         auto doc = suite.newText();
         ASSERT_TRUE(doc.ok()) << doc.error().message.toStdString();
         for (const auto& p : officeprocesses::liveInGroup(group))
             ::kill(pid_t(p.pid), SIGKILL);
         EXPECT_FALSE(doc.value()->insertText(QStringLiteral("late")).ok());
         EXPECT_FALSE(suite.newText().ok());
     }},
};

INSTANTIATE_TEST_SUITE_P(LibreOffice, OfficeEnding, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

// The office's pipe closes when the office ends; a write that meets it then must
// fail with EPIPE, not end the program. A pipe of the test's own, closed at the
// far end, stands for it: the write is made the same way.
TEST(OfficeSuite, AWriteToAClosedPipeFailsWithoutEndingTheProgram)
{
    LEASE_TEST_OFFICE(office);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    errno = 0;
    EXPECT_EQ(::write(ends[1], "x", 1), -1);
    EXPECT_EQ(errno, EPIPE);
    ::close(ends[1]);
}

// The office the cases of a test program share: one office however many cases
// lease it, left running by a lease's quit. (Its start after a death is the
// warm office's, tested with LibreOffice in WarmOfficeTest.)
TEST(SharedTestOffice, IsOneOfficeThatALeasesQuitLeavesRunning)
{
    LEASE_TEST_OFFICE(first);
    const qint64 group = TestOfficeGroup();
    ASSERT_GT(group, 0);
    first->quit();
    first.reset();
    EXPECT_FALSE(officeprocesses::liveInGroup(group).empty()) << "ended with its lease";
    LEASE_TEST_OFFICE(second);
    EXPECT_EQ(TestOfficeGroup(), group) << "a second office started";
    auto doc = second->newText();
    ASSERT_TRUE(doc.ok()) << doc.error().message.toStdString();
    ASSERT_TRUE(Succeeded(doc.value()->insertText(QStringLiteral("shared"))));
}

// Two programs (or two tests) computing with the same design workbook at once:
// each office works on its own copy, so neither finds the file taken by the
// other and both may write their cells.
TEST(OfficeSuite, TwoOfficesFillTheSameWorkbookAtOnce)
{
    START_TEST_OFFICE(first);
    START_TEST_OFFICE(second);

    const QString path = testfiles::outputDir() + QStringLiteral("/shared.fods");
    ASSERT_TRUE(testfiles::writeAll(
        path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"\n"
              " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\"\n"
              " office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
              "<office:body><office:spreadsheet><table:table table:name=\"Soil\">\n"
              "<table:table-row><table:table-cell/></table:table-row>\n"
              "</table:table></office:spreadsheet></office:body></office:document>\n"));
    auto a = first->openWorkbook(path);
    ASSERT_TRUE(a.ok()) << a.error().message.toStdString();
    auto b = second->openWorkbook(path);
    ASSERT_TRUE(b.ok()) << b.error().message.toStdString();
    const struct
    {
        const char* name;
        Workbook& book;
        double value;
    } offices[] = {{"first", *a.value(), 1.5}, {"second", *b.value(), 2.5}};
    for (const auto& office : offices) {
        const Result<void> written =
            office.book.setRange(QStringLiteral("Soil"), QStringLiteral("A1:B1"), {{office.value, 3.0}});
        ASSERT_TRUE(written.ok()) << office.name << ": " << written.error().message.toStdString();
    }
    for (const auto& office : offices) {
        const auto read = office.book.getRange(QStringLiteral("Soil"), QStringLiteral("A1:B1"));
        ASSERT_TRUE(read.ok()) << office.name;
        EXPECT_EQ(read.value(), (CellBlock{{office.value, 3.0}})) << office.name;
    }
}



// Stand-ins for the office's start program (tests/data/office), each told by
// the environment where the office is and where to write what it did.
class OfficeStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!OfficeInstalled())
            SKIP_WITHOUT_OFFICE("");
        log = testfiles::outputDir() + QStringLiteral("/starts.log");
        ::setenv("STAND_IN_LOG", QFile::encodeName(log).constData(), 1);
        ::setenv("STAND_IN_OFFICE",
                 QFile::encodeName(LibreOfficeSuite::programDir() + QStringLiteral("/soffice")).constData(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("STAND_IN_LOG");
        ::unsetenv("STAND_IN_OFFICE");
    }
    static QString standIn(const char* name)
    {
        return testfiles::dataPath(QStringLiteral("office/") + QLatin1String(name));
    }
    QStringList logged() const
    {
        return QString::fromLocal8Bit(testfiles::readAll(log)).split(u'\n', Qt::SkipEmptyParts);
    }

    QString log;
};

// LibreOffice may abort (signal 6) at its first start on a new machine, while
// it sets up its profile. The suite starts it once more in a profile of its
// own, and the office that answers then writes a document.
TEST_F(OfficeStart, AnOfficeThatAbortsAtItsFirstStartIsStartedOnceMoreInANewProfile)
{
    auto started = LibreOfficeSuite::start(standIn("soffice-aborts-once.sh"), LibreOfficeSuite::Visibility::Unseen,
                                           OfficeProgram::kStartLimit);
    ASSERT_TRUE(started.ok()) << started.error().message.toStdString();
    auto doc = started.value()->newText();
    ASSERT_TRUE(doc.ok()) << doc.error().message.toStdString();
    ASSERT_TRUE(Succeeded(doc.value()->insertText(QStringLiteral("second start"))));
    const auto text = doc.value()->plainText();
    ASSERT_TRUE(text.ok()) << text.error().message.toStdString();
    EXPECT_EQ(text.value().trimmed(), QStringLiteral("second start"));

    const QStringList starts = logged();
    ASSERT_EQ(starts.size(), 2) << starts.join(u'|').toStdString();
    ASSERT_TRUE(starts[0].startsWith(QStringLiteral("aborted /"))) << starts[0].toStdString();
    ASSERT_TRUE(starts[1].startsWith(QStringLiteral("started /"))) << starts[1].toStdString();
    const QString first = starts[0].section(u' ', 1);
    const QString second = starts[1].section(u' ', 1);
    EXPECT_NE(first, second) << "the second start has a profile of its own";
    EXPECT_FALSE(QFileInfo::exists(first)) << "the half-made profile is gone: " << first.toStdString();
    const qint64 group = started.value()->processGroup();
    doc = Error{};
    started.value()->quit();
    officeprocesses::expectNoneLive(group);
}

// An office that runs and never answers is given up when its time is out, with
// a message, and nothing of it is left running; it is not started again.
TEST_F(OfficeStart, AnOfficeThatNeverAnswersIsGivenUpWhenItsTimeIsOut)
{
    QElapsedTimer clock;
    clock.start();
    auto started = LibreOfficeSuite::start(standIn("soffice-never-answers.sh"), LibreOfficeSuite::Visibility::Unseen,
                                           std::chrono::seconds(3));
    const qint64 took = clock.elapsed();
    ASSERT_FALSE(started.ok());
    EXPECT_EQ(started.error().message, QStringLiteral("The office program does not answer."));
    EXPECT_GE(took, 2900);
    EXPECT_LT(took, 8000) << "answered after " << took << " ms";
    const QStringList starts = logged();
    ASSERT_EQ(starts.size(), 1) << starts.join(u'|').toStdString();
    officeprocesses::expectNoneLive(starts[0].section(u' ', 1).toLongLong());
}

} // namespace

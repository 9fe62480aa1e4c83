// Files are saved whole or not at all.

#include "platform/SafeSave.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QIODevice>

#include <gtest/gtest.h>

namespace {

// Every way a save can end: the old file is replaced only by the whole new content,
// and no temporary file is left beside it.
TEST(SafeSave, TheOldFileIsReplacedOnlyByTheWholeContent)
{
    const QByteArray big(5000, 'x');
    struct Case
    {
        const char* name;
        bool viaWriter;
        bool writerFails;
        rlim_t limit; // 0: none
        bool saved;
    } cases[] = {
        {"bytes", false, false, 0, true},
        {"bytes over the disk's limit", false, false, 1000, false},
        {"content", true, false, 0, true},
        {"content over the disk's limit", true, false, 1000, false},
        {"content whose writer fails", true, true, 0, false},
    };
    for (const Case& c : cases) {
        const QString dir =
            testfiles::outputDir() + QStringLiteral("/") + QString::fromLatin1(c.name);
        ASSERT_TRUE(QDir().mkpath(dir));
        const QString path = dir + QStringLiteral("/file.dat");
        ASSERT_TRUE(testfiles::writeAll(path, "old content"));
        Result<void> result;
        {
            std::optional<FileSizeLimit> limit;
            if (c.limit) {
                limit.emplace(c.limit);
                ASSERT_TRUE(limit->ok());
            }
            result = c.viaWriter
                         ? SafeSave::Content(path,
                                             [&](QIODevice& device) -> Result<void> {
                                                 device.write(big);
                                                 if (c.writerFails)
                                                     return makeError(Error::Failed, "no content");
                                                 return {};
                                             })
                         : SafeSave::Bytes(path, big);
        }
        EXPECT_EQ(result.ok(), c.saved) << c.name;
        EXPECT_EQ(testfiles::readAll(path), c.saved ? big : QByteArray("old content")) << c.name;
        EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList(QStringLiteral("file.dat")))
            << c.name;
        if (c.writerFails) {
            EXPECT_EQ(result.error().code, Error::Failed) << "the writer's own error";
        } else if (!c.saved) {
            EXPECT_EQ(result.error().code, Error::Io) << c.name;
        }
    }
}

} // namespace

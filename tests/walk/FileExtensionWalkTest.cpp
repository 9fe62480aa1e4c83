#include "ProgramWalk.h"

#include "document/ProjectCommandIds.h"
#include "platform/FrameworkIds.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <string>

// A name typed without an extension into the file dialog of File > Save As or
// File > Export Text File: one Enter writes the file under that name with the
// extension of the dialog's type, as Export Drawing does.
namespace {

struct ExtensionCase
{
    const char* name;
    int command;
    const char* written; // the file the folder holds afterwards
};

void PrintTo(const ExtensionCase& c, std::ostream* os)
{
    *os << c.name;
}

class FileExtensionWalk : public ::testing::TestWithParam<ExtensionCase>
{
};

TEST_P(FileExtensionWalk, OneEnterWritesTheNameWithTheTypesExtension)
{
    const ExtensionCase& c = GetParam();
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    const QString folder = walk.folder() + QStringLiteral("/out");
    ASSERT_TRUE(QDir().mkpath(folder));
    // One window, closed by one Enter: a dialog that opened again would be a
    // window no step answers.
    walk.answer([&folder](Modal& files) {
        files.type(folder + QStringLiteral("/quay"));
        files.key(Qt::Key_Return);
    });
    ASSERT_TRUE(walk.command(c.command));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QString::fromLatin1(c.written)});
    EXPECT_GT(QFileInfo(folder + QLatin1Char('/') + QLatin1String(c.written)).size(), 0);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

INSTANTIATE_TEST_SUITE_P(
    Walk, FileExtensionWalk,
    ::testing::Values(ExtensionCase{"SaveAs", FrameworkCommand::FileSaveAs, "quay.grx"},
                      ExtensionCase{"ExportText", CommandId::ExportText, "quay.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

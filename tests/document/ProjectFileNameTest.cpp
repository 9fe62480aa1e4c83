#include "document/files/ProjectFileName.h"

#include <gtest/gtest.h>

namespace {

struct NameCase
{
    const char* path;
    bool binary;
    const char* saved;
};

TEST(ProjectFileName, OpenAndSaveRulesByExtension)
{
    const NameCase cases[] = {
        {"/p/a.grx", true, "/p/a.grx"},
        {"/p/a.GRX", true, "/p/a.GRX"},
        {"/p/a.Wdx", true, "/p/a.grx"},
        {"/p/a.txt", false, "/p/a.grx"},
        {"/p/a.dat", false, "/p/a.grx"},
        // Four letters: written under the very name the user gave.
        {"/p/a.data", false, "/p/a.data"},
        {"/p/a.gr", false, "/p/a.gr"},
        // No extension: a dot in a folder name is none.
        {"/p/a", false, "/p/a.grx"},
        {"/p.d/a", false, "/p.d/a.grx"},
        {"C:\\p.d\\a", false, "C:\\p.d\\a.grx"},
    };
    for (const NameCase& c : cases) {
        const QString path = QString::fromLatin1(c.path);
        EXPECT_EQ(ProjectFileName::IsBinaryProject(path), c.binary) << c.path;
        EXPECT_EQ(ProjectFileName::ForSave(path), QString::fromLatin1(c.saved)) << c.path;
    }
}

TEST(ProjectFileName, ProposedNamesCutTheTitleAndTheExtension)
{
    EXPECT_EQ(ProjectFileName::ProposedName(QStringLiteral("Gravolux1")), "Gravolux1.grx");
    EXPECT_EQ(ProjectFileName::ProposedName(QStringLiteral("Wall #2")), "Wall.grx");
    EXPECT_EQ(ProjectFileName::ProposedName(QStringLiteral("a;b")), "a.grx");
    const QString title = QStringLiteral("quay.v2");
    EXPECT_EQ(ProjectFileName::TextExportName(QStringLiteral("/p/wall.grx"), title), "/p/wall.txt");
    EXPECT_EQ(ProjectFileName::TextExportName(QStringLiteral("/p.d/wall"), title), "/p.d/wall.txt");
    // A project without a file of its own: its title, dots and all.
    EXPECT_EQ(ProjectFileName::TextExportName(QString(), title), "quay.v2.txt");
}

} // namespace

#include "ProgramWalk.h"

#include "dialogs/DQuakeDlg.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "platform/FrameworkIds.h"

#include <QFileDialog>
#include <QFileInfo>

#include <gtest/gtest.h>

// A change, then File > Close: the program asks whether to save, Yes saves
// under a name typed into the file dialog, and File > Open of that file
// brings the change back.
namespace {

TEST(SaveWalk, CloseAsksSavesAndTheFileOpensWithTheChange)
{
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/gabion.txt"))}));
    ASSERT_NE(walk.document(), nullptr);
    walk.answer({[](Modal& quake) { quake.fill(DQuakeDlg::kKh, QStringLiteral("0.125")); },
                 [](Modal& quake) { quake.click(FrameworkControl::Ok); }});
    ASSERT_TRUE(walk.command(CommandId::Earthquake));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_TRUE(walk.document()->IsModified());

    const QString saved = walk.folder() + QStringLiteral("/quay.grx");
    QStringList windows;
    walk.answer([&](Modal& question) {
        windows << question.title() + QStringLiteral(": ") + question.text();
        question.clickButton(QStringLiteral("Yes"));
    });
    walk.answer([&](Modal& files) {
        windows << files.title();
        files.type(saved);
        files.key(Qt::Key_Return);
    });
    ASSERT_TRUE(walk.command(FrameworkCommand::FileClose));
    EXPECT_TRUE(walk.allAnswered()) << windows.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(walk.document(), nullptr);
    ASSERT_TRUE(QFileInfo::exists(saved)) << windows.join(QStringLiteral(" | ")).toStdString();

    walk.answer([&](Modal& files) {
        files.type(saved);
        files.key(Qt::Key_Return);
    });
    ASSERT_TRUE(walk.command(FrameworkCommand::FileOpen));
    EXPECT_TRUE(walk.allAnswered());
    ASSERT_NE(walk.document(), nullptr);
    EXPECT_FLOAT_EQ(walk.document()->m_fSeismicKh, 0.125f);
    EXPECT_FALSE(walk.document()->IsModified());
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

} // namespace

namespace {

// File > Open offers the project texts among its filters, and a project text
// typed into it opens.
TEST(OpenWalk, OffersProjectTextsAndOpensOne)
{
    ProgramWalk walk;
    walk.answer([](Modal& start) { start.key(Qt::Key_Escape); });
    ASSERT_TRUE(walk.start());
    const QString text = walk.copyOfTestFile(QStringLiteral("document/slope.txt"));
    QStringList filters;
    walk.answer([&](Modal& files) {
        if (auto* dialog = qobject_cast<QFileDialog*>(files.window()))
            filters = dialog->nameFilters();
        files.type(text);
        files.key(Qt::Key_Return);
    });
    ASSERT_TRUE(walk.command(FrameworkCommand::FileOpen));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_TRUE(filters.contains(QStringLiteral("Project texts (*.txt)")))
        << filters.join(QStringLiteral(" | ")).toStdString();
    ASSERT_NE(walk.document(), nullptr);
    EXPECT_FALSE(walk.document()->m_Soils.empty());
}

} // namespace

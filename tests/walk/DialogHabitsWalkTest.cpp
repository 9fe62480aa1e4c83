#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "dialogs/ObjectListDlg.h"
#include "dialogs/controls/DRenameDlg.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "model/OSoil.h"
#include "model/OWater.h"
#include "platform/FrameworkIds.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <gtest/gtest.h>

// The habits of the dialogs as a user meets them on the slope sample (soils
// Clay and Sand, the one water line WT).
namespace {

// Section > Soils..., Rename...: the keys go to the new name, shown selected,
// so that the name typed at once replaces it; OK in the list keeps it.
TEST(DialogHabitsWalk, RenameTakesTheNewNameAtOnce)
{
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    ASSERT_NE(walk.document(), nullptr);
    ASSERT_EQ(walk.document()->m_Soils.front()->Name, QStringLiteral("Clay"));
    bool keysInNewName = false;
    walk.answer({[](Modal& soils) { soils.click(ObjectListDlg::kRename); },
                 [](Modal& soils) { soils.click(FrameworkControl::Ok); }});
    walk.answer([&](Modal& rename) {
        keysInNewName = rename.focus() == rename.control(DRenameDlg::kNewName);
        rename.type(QStringLiteral("LOAM"));
        rename.key(Qt::Key_Return);
    });
    ASSERT_TRUE(walk.command(CommandId::Soils));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_TRUE(keysInNewName) << "the focus stands in the read-only current name";
    ASSERT_NE(walk.document(), nullptr);
    QStringList names;
    for (const auto& soil : walk.document()->m_Soils)
        names << soil->Name;
    names.sort();
    EXPECT_EQ(names.join(QLatin1Char(' ')).toStdString(), "LOAM Sand");
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

// Section > Water Lines..., Delete of the only line: the dialog stands on a
// new line. OK with no name says what to type and what Cancel does; Cancel
// then closes the dialog, and the deletion is kept, as the message said.
TEST(DialogHabitsWalk, OkAfterDeletingTheOnlyLineSaysWhatCancelKeeps)
{
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    ASSERT_NE(walk.document(), nullptr);
    ASSERT_EQ(walk.document()->m_WaterLines.size(), 1u);
    QString deleteQuestion, message;
    walk.answer({[](Modal& water) { water.click(ObjectListDlg::kDelete); },
                 [](Modal& water) { water.click(FrameworkControl::Ok); },
                 [](Modal& water) { water.click(FrameworkControl::Cancel); }});
    walk.answer([&](Modal& question) {
        deleteQuestion = question.text();
        question.clickButton(QStringLiteral("OK"));
    });
    walk.answer(readMessage(message));
    ASSERT_TRUE(walk.command(CommandId::WaterLines));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_FALSE(deleteQuestion.isEmpty());
    EXPECT_TRUE(message.contains(QStringLiteral("Type a name for the new object")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Cancel leaves the new object out")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("deleted")) && message.contains(QStringLiteral("kept")))
        << message.toStdString();
    ASSERT_NE(walk.document(), nullptr);
    EXPECT_TRUE(walk.document()->m_WaterLines.empty()) << "Cancel keeps the deletion";
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

// File > Save As over a file that exists: the one question about replacing it,
// Yes writes the project there, No leaves the file as it was.
TEST(DialogHabitsWalk, SaveAsOverAFileAsksOnce)
{
    for (const bool replace : {true, false}) {
        SCOPED_TRACE(replace ? "Yes" : "No");
        ProgramWalk walk;
        ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
        const QString existing = walk.folder() + QStringLiteral("/existing.grx");
        QByteArray now;
        ASSERT_NO_FATAL_FAILURE(writeOverExisting(walk, FrameworkCommand::FileSaveAs, existing,
                                                  replace, typeFileName(existing), now));
        if (replace)
            EXPECT_GT(now.size(), 1000) << "the project was not written";
        else
            EXPECT_EQ(now, kKeptBytes);
        EXPECT_EQ(QDir(walk.folder()).entryList({QStringLiteral("existing*")}),
                  QStringList(QStringLiteral("existing.grx")));
        EXPECT_TRUE(walk.mouseReachesMainWindow());
    }
}

} // namespace

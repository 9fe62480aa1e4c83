#include "ProgramWalk.h"

#include "dialogs/DLinguaDlg.h"
#include "platform/FrameworkIds.h"
#include "standards/LanguageCommand.h"
#include "standards/Settings.h"

#include <QComboBox>
#include <QFileInfo>

#include <gtest/gtest.h>

// On the program as installed, Options > Report Language lists English; picked
// and confirmed, it becomes the report language; asked again, the dialog shows it.
namespace {

TEST(ReportLanguageWalk, EnglishIsListedChosenAndShownAgain)
{
    ProgramWalk walk;
    walk.answer([](Modal& start) { start.click(FrameworkControl::Cancel); });
    ASSERT_TRUE(walk.start());
    ASSERT_TRUE(walk.allAnswered());

    QStringList listed;
    walk.answer({[&](Modal& dialog) {
                     auto* combo =
                         qobject_cast<QComboBox*>(dialog.control(DLinguaDlg::kLanguageCombo));
                     ASSERT_NE(combo, nullptr);
                     for (int i = 0; i < combo->count(); ++i)
                         listed << combo->itemText(i);
                     dialog.pick(DLinguaDlg::kLanguageCombo, 1);
                 },
                 [](Modal& dialog) { dialog.click(FrameworkControl::Ok); }});
    ASSERT_TRUE(walk.command(LanguageCommand::kCommandId));
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_EQ(listed, QStringList{QStringLiteral("English")});
    EXPECT_EQ(g_LanguageName, QStringLiteral("English"));
    EXPECT_TRUE(QFileInfo(g_ReportFile).isFile()) << g_ReportFile.toStdString();

    QString shown;
    walk.answer([&](Modal& dialog) {
        shown = qobject_cast<QComboBox*>(dialog.control(DLinguaDlg::kLanguageCombo))->currentText();
        dialog.key(Qt::Key_Escape);
    });
    ASSERT_TRUE(walk.command(LanguageCommand::kCommandId));
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_EQ(shown, QStringLiteral("English"));
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

} // namespace

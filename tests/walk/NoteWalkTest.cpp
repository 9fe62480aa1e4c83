#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "app/CMainFrame.h"
#include "platform/FrameworkIds.h"
#include "platform/ui/FindReplaceDialog.h"
#include "reports/CNoteDoc.h"
#include "reports/CNoteView.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

// A rich-text file opened as a Note takes typing; Edit > Replace replaces
// through its dialog; File > Save As writes it under a typed name; a further
// change makes File > Close ask, Yes saves; File > Open brings the text back.
namespace {

CNoteView* activeNote(ProgramWalk& walk)
{
    QMdiSubWindow* w = walk.frame().mdiArea()->activeSubWindow();
    return w ? dynamic_cast<CNoteView*>(w->widget()) : nullptr;
}

FindReplaceDialog* shownFindDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<FindReplaceDialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

TEST(NoteWalk, TypedReplacedSavedClosedAndOpenedAgain)
{
    ProgramWalk walk;
    const QString first = walk.folder() + QStringLiteral("/first.rtf");
    ASSERT_TRUE(testfiles::writeAll(first, "{\\rtf1\\ansi soil A\\par soil B}"));
    ASSERT_TRUE(walk.start({first}));
    CNoteView* note = activeNote(walk);
    ASSERT_NE(note, nullptr);
    Modal main(&walk.frame());
    main.type(QStringLiteral("Wall "));
    EXPECT_EQ(note->toPlainText(), QStringLiteral("Wall soil A\nsoil B"));

    ASSERT_TRUE(walk.command(FrameworkCommand::EditReplace));
    FindReplaceDialog* dialog = shownFindDialog();
    ASSERT_NE(dialog, nullptr);
    Modal replace(dialog);
    replace.fill(replace.child(QStringLiteral("findWhat")), QStringLiteral("soil"));
    replace.fill(replace.child(QStringLiteral("replaceWith")), QStringLiteral("rock"));
    replace.click(replace.child(QStringLiteral("replaceAll")));
    replace.click(replace.child(QStringLiteral("cancel")));
    EXPECT_FALSE(replace.isOpen());
    EXPECT_EQ(note->toPlainText(), QStringLiteral("Wall rock A\nrock B"));

    const QString saved = walk.folder() + QStringLiteral("/saved.rtf");
    walk.answer([&](Modal& files) {
        files.type(saved);
        files.key(Qt::Key_Return);
    });
    ASSERT_TRUE(walk.command(FrameworkCommand::FileSaveAs));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_TRUE(QFileInfo::exists(saved));
    EXPECT_EQ(walk.frame().mdiArea()->activeSubWindow()->windowTitle(),
              QStringLiteral("saved.rtf"));

    main.click(note->viewport());
    main.key(Qt::Key_End, Qt::ControlModifier);
    main.type(QStringLiteral(" ok"));
    QString question;
    walk.answer([&](Modal& box) {
        question = box.text();
        box.clickButton(QStringLiteral("Yes"));
    });
    ASSERT_TRUE(walk.command(FrameworkCommand::FileClose));
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_EQ(question, QStringLiteral("Save changes to saved.rtf?"));
    EXPECT_EQ(activeNote(walk), nullptr);

    walk.answer([&](Modal& files) {
        files.type(saved);
        files.key(Qt::Key_Return);
    });
    ASSERT_TRUE(walk.command(FrameworkCommand::FileOpen));
    ASSERT_TRUE(walk.allAnswered());
    note = activeNote(walk);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->toPlainText(), QStringLiteral("Wall rock A\nrock B ok"));
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

// Edit > Find... in a note, a word typed and Esc in the find window: that
// window alone closes, and the keys go back to the note without a click.
TEST(NoteWalk, EscapeInTheFindWindowClosesItAndTheNoteTakesTheKeys)
{
    ProgramWalk walk;
    const QString path = walk.folder() + QStringLiteral("/note.rtf");
    ASSERT_TRUE(testfiles::writeAll(path, "{\\rtf1\\ansi soil A}"));
    ASSERT_TRUE(walk.start({path}));
    CNoteView* note = activeNote(walk);
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(walk.command(FrameworkCommand::EditFind));
    FindReplaceDialog* dialog = shownFindDialog();
    ASSERT_NE(dialog, nullptr);
    Modal find(dialog);
    find.fill(find.child(QStringLiteral("findWhat")), QStringLiteral("soil"));
    find.key(Qt::Key_Escape);
    EXPECT_EQ(shownFindDialog(), nullptr) << "Esc left the find window open";
    ASSERT_EQ(activeNote(walk), note) << "Esc closed the note";
    QWindow* keys = QGuiApplication::focusWindow();
    EXPECT_EQ(keys, walk.frame().windowHandle()) << "the keys go nowhere or elsewhere";
    if (keys)
        QTest::keyClick(keys, 'x');
    Modal::settle();
    EXPECT_TRUE(note->toPlainText().contains(u'x')) << note->toPlainText().toStdString();
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

// Edit > Find... in a note: the find window takes the keys as it shows, so
// what is typed next, without a click, is the text to look for, and the note
// is left as it was; so too when it shows again after Esc closed it.
TEST(NoteWalk, TheFindWindowTakesTheKeysAsItShows)
{
    ProgramWalk walk;
    const QString path = walk.folder() + QStringLiteral("/note.rtf");
    ASSERT_TRUE(testfiles::writeAll(path, "{\\rtf1\\ansi soil A}"));
    ASSERT_TRUE(walk.start({path}));
    CNoteView* note = activeNote(walk);
    ASSERT_NE(note, nullptr);
    // The window system hands the keys over when it does: waited for, a
    // bounded time.
    const auto keysIn = [](QWindow* window) {
        (void)waitFor([window] { return QGuiApplication::focusWindow() == window; }, 5000);
        return QGuiApplication::focusWindow();
    };
    for (const QString word : {QStringLiteral("rock"), QStringLiteral("sand")}) {
        SCOPED_TRACE(word.toStdString());
        ASSERT_TRUE(walk.command(FrameworkCommand::EditFind));
        FindReplaceDialog* dialog = shownFindDialog();
        ASSERT_NE(dialog, nullptr);
        QWindow* keys = keysIn(dialog->windowHandle());
        EXPECT_EQ(keys, dialog->windowHandle()) << "the find window does not take the keys";
        auto* field =
            qobject_cast<QLineEdit*>(dialog->findChild<QWidget*>(QStringLiteral("findWhat")));
        ASSERT_NE(field, nullptr);
        if (keys) {
            QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
            for (const QChar ch : word)
                QTest::keyClick(keys, ch.toLatin1());
        }
        Modal::settle();
        EXPECT_EQ(field->text(), word);
        EXPECT_EQ(note->toPlainText(), QStringLiteral("soil A")) << "the keys went to the note";
        Modal(dialog).key(Qt::Key_Escape);
        EXPECT_EQ(shownFindDialog(), nullptr);
        EXPECT_EQ(keysIn(walk.frame().windowHandle()), walk.frame().windowHandle());
    }
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

} // namespace

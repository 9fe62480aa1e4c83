#include "app/CMainFrame.h"
#include "app/CTolvenhartApp.h"
#include "platform/FrameworkIds.h"
#include "platform/ui/FindReplaceDialog.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/QtPrompter.h"
#include "reports/CNoteDoc.h"
#include "reports/CNoteView.h"

#include "FakeAppServices.h"
#include "QuietApp.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The Note commands of the Edit and File menus, by name for the log.
struct MenuState
{
    const char* name;
    int id;
    bool writable; // enabled on a Note the user may type in
    bool readOnly; // enabled on a read-only Note (a report)
};

const MenuState kNoSelection[] = {
    {"Close", FrameworkCommand::FileClose, true, true},
    {"Save", FrameworkCommand::FileSave, true, true},
    {"SaveAs", FrameworkCommand::FileSaveAs, true, true},
    {"Cut", FrameworkCommand::EditCut, false, false},
    {"Copy", FrameworkCommand::EditCopy, false, false},
    {"Paste", FrameworkCommand::EditPaste, true, false},
    {"Find", FrameworkCommand::EditFind, true, true},
    {"Replace", FrameworkCommand::EditReplace, true, false},
};

const MenuState kSelection[] = {
    {"Cut", FrameworkCommand::EditCut, true, false},
    {"Copy", FrameworkCommand::EditCopy, true, true},
};

QString rtfOf(const char* body)
{
    return QStringLiteral("{\\rtf1\\ansi {\\fonttbl\\f0 Courier New;}\\f0 %1}")
        .arg(QString::fromLatin1(body));
}

} // namespace

class NoteWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app = StartQuietApp(services, prompter);
        ASSERT_NE(app, nullptr);
        frame = app->mainFrame();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        // Something to paste from another program.
        QApplication::clipboard()->setText(QStringLiteral("elsewhere"));
    }
    void TearDown() override
    {
        // Nothing is left to ask about on the way out.
        for (QMdiSubWindow* w : frame->mdiArea()->subWindowList())
            if (auto* note = dynamic_cast<CNoteView*>(w->widget()))
                note->document()->setModified(false);
        app.reset();
        QtPrompter::setCurrent(nullptr);
        LanguagePack::uninstall();
    }

    // A rich-text file in the test's folder.
    QString noteFile(const char* name, const char* body)
    {
        const QString path = testfiles::outputDir() + QLatin1Char('/') + QLatin1String(name);
        EXPECT_TRUE(testfiles::writeAll(path, rtfOf(body).toLatin1()));
        return path;
    }

    QAction* menuItem(int id)
    {
        frame->updateCommandUI();
        return MenuBuilder::findCommand(frame->menuBar()->actions(), id);
    }
    bool enabled(int id)
    {
        QAction* item = menuItem(id);
        return item && item->isEnabled();
    }
    // Chooses a menu item as the user does: the command runs once the menu is done.
    void choose(int id)
    {
        QAction* item = menuItem(id);
        ASSERT_NE(item, nullptr) << id;
        ASSERT_TRUE(item->isEnabled()) << id;
        item->trigger();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // File > Open of a file; the Note window it opens.
    CNoteView* open(const QString& path)
    {
        prompter.answerFile(path);
        choose(FrameworkCommand::FileOpen);
        QMdiSubWindow* active = frame->mdiArea()->activeSubWindow();
        auto* note = active ? dynamic_cast<CNoteView*>(active->widget()) : nullptr;
        if (note) {
            note->setFocus();
            QApplication::processEvents();
        }
        return note;
    }
    int windows() const { return int(frame->mdiArea()->subWindowList().size()); }

    // Types into whatever has the focus.
    static void type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    }

    FindReplaceDialog* shownDialog()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<FindReplaceDialog*>(w); d && d->isVisible())
                return d;
        return nullptr;
    }
    void click(FindReplaceDialog* dialog, const char* button)
    {
        auto* b = dialog->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isEnabled()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // A click on a box's tick.
    static void tick(FindReplaceDialog* dialog, const char* box)
    {
        auto* b = dialog->findChild<QCheckBox*>(QString::fromLatin1(box));
        ASSERT_NE(b, nullptr) << box;
        QStyleOptionButton option;
        option.initFrom(b);
        const QRect tick = b->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, b);
        QTest::mouseClick(b, Qt::LeftButton, {}, tick.center());
    }
    // The main window active again, the Note's text with the focus.
    void backTo(CNoteView* note)
    {
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        note->setFocus();
        QApplication::processEvents();
    }

    FakeAppServices services;
    ScriptedPrompter prompter;
    std::unique_ptr<QuietApp> app;
    CMainFrame* frame = nullptr;
};

TEST_F(NoteWindowTest, AnOpenedNoteTakesTypingAndItsMenuCommands)
{
    CNoteView* note = open(noteFile("typing.rtf", "Wall one"));
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(note->hasFocus());
    type(QStringLiteral("abc "));
    EXPECT_EQ(note->toPlainText(), QStringLiteral("abc Wall one"));
    EXPECT_TRUE(note->document()->isModified());

    for (const MenuState& s : kNoSelection)
        EXPECT_EQ(enabled(s.id), s.writable) << s.name;
    key(Qt::Key_Home);
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Right, Qt::ShiftModifier);
    for (const MenuState& s : kSelection)
        EXPECT_EQ(enabled(s.id), s.writable) << s.name << " with a selection";

    choose(FrameworkCommand::EditCut);
    EXPECT_EQ(note->toPlainText(), QStringLiteral(" Wall one"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abc"));
    key(Qt::Key_End);
    choose(FrameworkCommand::EditPaste);
    EXPECT_EQ(note->toPlainText(), QStringLiteral(" Wall oneabc"));
    choose(FrameworkCommand::EditSelectAll);
    choose(FrameworkCommand::EditCopy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(" Wall oneabc"));
    choose(FrameworkCommand::EditUndo);
    EXPECT_EQ(note->toPlainText(), QStringLiteral(" Wall one"));

    // A report's Note is read-only: it still saves, closes, copies and finds.
    key(Qt::Key_Home, Qt::ControlModifier);
    note->setReadOnly(true);
    type(QStringLiteral("x"));
    EXPECT_EQ(note->toPlainText(), QStringLiteral(" Wall one"));
    for (const MenuState& s : kNoSelection)
        EXPECT_EQ(enabled(s.id), s.readOnly) << s.name << " read-only";
    choose(FrameworkCommand::EditSelectAll);
    for (const MenuState& s : kSelection)
        EXPECT_EQ(enabled(s.id), s.readOnly) << s.name << " read-only with a selection";
}

TEST_F(NoteWindowTest, FindAndReplaceGoThroughTheirDialog)
{
    CNoteView* note = open(noteFile("find.rtf", "Soil A\\par soil B\\par SOIL C\\par Soils"));
    ASSERT_NE(note, nullptr);
    const QString text = note->toPlainText();

    choose(FrameworkCommand::EditFind);
    FindReplaceDialog* find = shownDialog();
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(find));
    type(QStringLiteral("soil"));
    // Case is not matched unless asked; past the end the search starts again.
    for (int at : {0, 7, 14, 21, 0}) {
        click(find, "findNext");
        EXPECT_EQ(note->textCursor().selectionStart(), at);
        EXPECT_EQ(note->textCursor().selectedText().toLower(), QStringLiteral("soil"));
    }
    tick(find, "matchCase");
    click(find, "findNext");
    EXPECT_EQ(note->textCursor().selectionStart(), 7);
    click(find, "findNext");
    EXPECT_EQ(note->textCursor().selectionStart(), 7); // the only one
    // Whole words: "Soils" no longer counts.
    tick(find, "matchCase");
    tick(find, "wholeWord");
    for (int at : {14, 0, 7, 14}) {
        click(find, "findNext");
        EXPECT_EQ(note->textCursor().selectionStart(), at);
    }
    // A text that is not there says so and leaves the selection.
    QLineEdit* what = find->findChild<QLineEdit*>(QStringLiteral("findWhat"));
    what->setFocus();
    what->selectAll();
    type(QStringLiteral("clay"));
    click(find, "findNext");
    EXPECT_EQ(note->textCursor().selectionStart(), 14);
    EXPECT_TRUE(find->findChild<QLabel*>(QStringLiteral("status"))->text().contains("clay"));
    click(find, "cancel");
    EXPECT_EQ(shownDialog(), nullptr);
    EXPECT_EQ(note->toPlainText(), text);

    backTo(note);
    key(Qt::Key_Home, Qt::ControlModifier);
    choose(FrameworkCommand::EditReplace);
    FindReplaceDialog* replace = shownDialog();
    ASSERT_NE(replace, nullptr);
    ASSERT_EQ(replace->mode(), FindReplaceDialog::Mode::Replace);
    ASSERT_TRUE(QTest::qWaitForWindowActive(replace));
    type(QStringLiteral("soil"));
    key(Qt::Key_Tab);
    type(QStringLiteral("rock soil"));
    click(replace, "replaceAll");
    EXPECT_EQ(note->toPlainText(),
              QStringLiteral("rock soil A\nrock soil B\nrock soil C\nrock soils"));
    // One step undoes it all.
    backTo(note);
    choose(FrameworkCommand::EditUndo);
    EXPECT_EQ(note->toPlainText(), text);

    // Replace: the first press finds, each next one replaces and finds again.
    key(Qt::Key_Home, Qt::ControlModifier);
    choose(FrameworkCommand::EditReplace);
    ASSERT_EQ(shownDialog(), replace);
    ASSERT_TRUE(QTest::qWaitForWindowActive(replace));
    click(replace, "replace");
    EXPECT_EQ(note->textCursor().selectionStart(), 0);
    EXPECT_EQ(note->toPlainText(), text);
    click(replace, "replace");
    click(replace, "replace");
    EXPECT_EQ(note->toPlainText(), QStringLiteral("rock soil A\nrock soil B\nSOIL C\nSoils"));
    EXPECT_EQ(note->textCursor().selectedText(), QStringLiteral("SOIL"));
}

TEST_F(NoteWindowTest, SavedNotesCloseAfterAskingAndOpenWithTheirText)
{
    CNoteView* note = open(noteFile("first.rtf", "Wall one"));
    ASSERT_NE(note, nullptr);
    type(QStringLiteral("Typed "));
    const QString saved = testfiles::outputDir() + QStringLiteral("/saved");
    prompter.answerFile(saved);
    choose(FrameworkCommand::FileSaveAs);
    ASSERT_TRUE(QFile::exists(saved + QStringLiteral(".rtf")));
    EXPECT_EQ(frame->mdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("saved.rtf"));
    EXPECT_FALSE(note->document()->isModified());
    // Unchanged, it closes without a question.
    prompter.clear();
    choose(FrameworkCommand::FileClose);
    EXPECT_EQ(windows(), 0);
    EXPECT_TRUE(prompter.calls().empty());

    struct Answer
    {
        const char* name;
        Prompter::Answer answer;
        bool closes;
        const char* textAfter; // the text the file holds afterwards
    };
    const Answer answers[] = {
        {"Cancel", Prompter::Cancel, false, "Typed Wall one"},
        {"No", Prompter::No, true, "Typed Wall one"},
        {"Yes", Prompter::Yes, true, "more Typed Wall one"},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.name);
        note = open(saved + QStringLiteral(".rtf"));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->toPlainText(), QStringLiteral("Typed Wall one"));
        type(QStringLiteral("more "));
        prompter.clear();
        prompter.answer(a.answer);
        choose(FrameworkCommand::FileClose);
        ASSERT_EQ(prompter.calls().size(), 1u);
        EXPECT_EQ(prompter.calls()[0].text, QStringLiteral("Save changes to saved.rtf?"));
        EXPECT_EQ(windows(), a.closes ? 0 : 1);
        if (!a.closes) {
            note->document()->setModified(false);
            choose(FrameworkCommand::FileClose);
            ASSERT_EQ(windows(), 0);
        }
        CNoteDoc reread;
        ASSERT_TRUE(reread.OnOpenDocument(saved + QStringLiteral(".rtf")).ok());
        EXPECT_EQ(reread.text().toPlainText(), QString::fromLatin1(a.textAfter));
    }
}

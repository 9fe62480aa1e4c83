#include "reports/CNoteDoc.h"
#include "reports/CNoteView.h"

#include "platform/FrameworkIds.h"
#include "platform/ui/QtPrompter.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPdfWriter>
#include <QTextCursor>

#include <memory>

namespace {

class NoteFixture : public ::testing::Test
{
protected:
    void SetUp() override { QtPrompter::setCurrent(&m_prompter); }
    void TearDown() override { QtPrompter::setCurrent(nullptr); }

    ScriptedPrompter m_prompter;
};

struct PageCase
{
    const char* name;
    NotePageSetup printer;
    NotePageSetup expected;
};

void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << c.name;
}

class NoteDefaultPage : public ::testing::TestWithParam<PageCase>
{
};

TEST_P(NoteDefaultPage, FollowsThePrinter)
{
    const NotePageSetup p = CNoteView::DefaultPageSetup(GetParam().printer);
    const NotePageSetup& e = GetParam().expected;
    EXPECT_EQ(p.left, e.left);
    EXPECT_EQ(p.top, e.top);
    EXPECT_EQ(p.right, e.right);
    EXPECT_EQ(p.bottom, e.bottom);
    EXPECT_EQ(p.orientation, e.orientation);
    EXPECT_EQ(p.paperWidth, e.paperWidth);
}

const PageCase kPages[] = {
    {"Portrait", {635, 1270, 635, 1905, 1, 9, 21000, 29700}, {2000, 1270, 1000, 1905, 1, 9, 21000, 29700}},
    {"LandscapeTurnsToPortrait",
     {635, 1270, 635, 1905, 2, 9, 29700, 21000},
     {1270, 1000, 1905, 2000, 1, 9, 29700, 21000}},
    {"NoPrinterLeavesZero", {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Note, NoteDefaultPage, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NoteFixture, LineWidthIsThePaperLessItsMargins)
{
    CNoteView view(std::make_unique<CNoteDoc>());
    NotePageSetup page{2000, 1000, 1000, 1000, 1, 9, 21000, 29700};
    view.SetPageSetup(page);
    EXPECT_EQ(view.ApplyPageSetup(), 10205);
    EXPECT_EQ(CNoteView::HmmToTwips(18000), 10205);
}

// The page set-up goes into the file as its paper and margins, and comes back
// with it: other programs lay the text out as the Note does.
TEST_F(NoteFixture, SavedNoteKeepsItsPage)
{
    const QString path = testfiles::outputDir() + QStringLiteral("/page.rtf");
    {
        CNoteView view(std::make_unique<CNoteDoc>());
        view.SetPageSetup(NotePageSetup{2500, 1500, 1000, 2000, 2, 9, 21000, 29700});
        QTextCursor(&view.GetDocument().text()).insertText(QStringLiteral("wide"));
        ASSERT_TRUE(view.GetDocument().OnSaveDocument(path).ok());
    }
    const QByteArray saved = testfiles::readAll(path);
    EXPECT_TRUE(saved.contains("\\paperw16838\\paperh11906\\margl1417\\margr567\\margt850\\margb1134"
                               "\\landscape"))
        << saved.toStdString();
    std::unique_ptr<CNoteView> view(CNoteView::Create(path));
    ASSERT_NE(view, nullptr);
    const NotePageSetup& page = view->PageSetup();
    EXPECT_EQ(page.orientation, 2);
    EXPECT_NEAR(page.paperWidth, 21000, 1);
    EXPECT_NEAR(page.paperHeight, 29700, 1);
    EXPECT_NEAR(page.left, 2500, 1);
    EXPECT_NEAR(page.top, 1500, 1);
    EXPECT_NEAR(page.right, 1000, 1);
    EXPECT_NEAR(page.bottom, 2000, 1);
    EXPECT_EQ(view->ApplyPageSetup(), 16838 - 1417 - 567) << "the text runs across the turned paper";
}

TEST_F(NoteFixture, SavedNoteOpensWithTheSameText)
{
    const QString path = testfiles::outputDir() + QStringLiteral("/note.rtf");
    {
        CNoteDoc doc;
        QTextCursor(&doc.text()).insertText(QStringLiteral("Wall {A}\tok\nsecond ünïcode €"));
        ASSERT_TRUE(doc.OnSaveDocument(path).ok());
        EXPECT_EQ(doc.path(), path);
    }
    std::unique_ptr<CNoteView> view(CNoteView::Create(path));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument().text().toPlainText().toStdString(),
              "Wall {A}\tok\nsecond ünïcode €");
    EXPECT_TRUE(m_prompter.calls().empty());
}

// Files of other programs opened as a Note and saved unchanged, again and
// again: the text shown after each opening is the first one's, the objects'
// data are written once each time, and from the second save on the file does
// not change.
TEST_F(NoteFixture, FileSavedUnchangedStaysAsRead)
{
    const struct
    {
        const char* name;
        QByteArray rtf;
        QList<QByteArray> kept; // in every save, once
    } cases[] = {
        {"TextInAnObject", "{\\rtf1 A{\\object x}B}", {"{\\object x}"}},
        {"ObjectInAnObjectsResult",
         "{\\rtf1 A{\\object{\\*\\objdata 0A}{\\result {\\object{\\*\\objdata 0B}{\\result inner}} outer}}B}",
         {"{\\*\\objdata 0A}", "{\\*\\objdata 0B}"}},
        {"ParagraphBegunOutsideATable", "{\\rtf1\\intbl{\\pard A}B}", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = testfiles::outputDir() + u'/' + QString::fromLatin1(c.name) + QStringLiteral(".rtf");
        ASSERT_TRUE(testfiles::writeAll(path, c.rtf));
        QString shown;
        QByteArray previous;
        for (int save = 1; save <= 3; ++save) {
            CNoteDoc doc;
            ASSERT_TRUE(doc.OnOpenDocument(path).ok());
            if (save == 1)
                shown = doc.text().toPlainText();
            EXPECT_EQ(doc.text().toPlainText().toStdString(), shown.toStdString()) << "opened for save " << save;
            ASSERT_TRUE(doc.OnSaveDocument(path).ok());
            const QByteArray saved = testfiles::readAll(path);
            for (const QByteArray& kept : c.kept)
                EXPECT_EQ(saved.count(kept), 1) << kept.toStdString() << " in save " << save;
            if (save == 3) {
                EXPECT_EQ(saved.toStdString(), previous.toStdString());
            }
            previous = saved;
        }
    }
    EXPECT_TRUE(m_prompter.calls().empty());
}

TEST_F(NoteFixture, FailedSaveKeepsTheOldFile)
{
    const QString path = testfiles::outputDir() + QStringLiteral("/kept.rtf");
    ASSERT_TRUE(testfiles::writeAll(path, "{\\rtf1 old}"));
    CNoteDoc doc;
    QTextCursor(&doc.text()).insertText(QString(4096, u'x'));
    Result<void> saved;
    {
        FileSizeLimit full(1024);
        ASSERT_TRUE(full.ok());
        saved = doc.OnSaveDocument(path);
    }
    EXPECT_FALSE(saved.ok());
    EXPECT_EQ(testfiles::readAll(path), QByteArray("{\\rtf1 old}"));
    EXPECT_TRUE(doc.path().isEmpty());
}

TEST_F(NoteFixture, FileThatIsNoRichTextOpensNoWindow)
{
    const QString path = testfiles::outputDir() + QStringLiteral("/plain.rtf");
    ASSERT_TRUE(testfiles::writeAll(path, "just words"));
    EXPECT_EQ(CNoteView::Create(path), nullptr);
    EXPECT_EQ(CNoteView::Create(path + QStringLiteral(".missing")), nullptr);
    ASSERT_EQ(m_prompter.calls().size(), 2u);
    EXPECT_EQ(m_prompter.calls()[0].kind, ScriptedPrompter::Call::MessageText);
}

TEST_F(NoteFixture, SaveWithoutAFileAsksForOne)
{
    CNoteView view(std::make_unique<CNoteDoc>());
    QTextCursor(&view.GetDocument().text()).insertText(QStringLiteral("text"));
    const QString path = testfiles::outputDir() + QStringLiteral("/asked");
    m_prompter.answerFile(path);
    const auto* save = view.nextTarget()->commandMap().handler(FrameworkCommand::FileSave);
    ASSERT_NE(save, nullptr);
    (*save)(FrameworkCommand::FileSave);
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".rtf")));
    m_prompter.answerFile(std::nullopt);
    EXPECT_FALSE(view.GetDocument().DoSaveAs());
}

TEST_F(NoteFixture, ClosingAReportNoteFreesItsProject)
{
    qint32 noNote = 0;
    {
        CNoteDoc doc;
        doc.SetReportFlag(&noNote);
        EXPECT_EQ(noNote, 0);
    }
    EXPECT_EQ(noNote, 1);
}

TEST_F(NoteFixture, LongNotePrintsOnSeveralPages)
{
    CNoteView view(std::make_unique<CNoteDoc>());
    QTextCursor cursor(&view.GetDocument().text());
    for (int i = 0; i < 200; ++i)
        cursor.insertText(QStringLiteral("line %1\n").arg(i));
    const QString path = testfiles::outputDir() + QStringLiteral("/note.pdf");
    QPdfWriter pdf(path);
    NotePageSetup page{2000, 1000, 1000, 1000, 1, 9, 21000, 29700};
    view.SetPageSetup(page);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    const int pages = view.PrintDocument(pdf);
    EXPECT_GE(pages, 2);
}

} // namespace

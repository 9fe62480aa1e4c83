#include "ProgramWalk.h"
#include "WalkSteps.h"
#include "app/CMainFrame.h"

#include "document/ProjectCommandIds.h"
#include "document/CTolvenhartDoc.h"
#include "platform/office/OfficePlugin.h"
#include "reports/CNoteDoc.h"
#include "view/CTolvenhartView.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

// Where the office plug-in cannot be had (LibreOffice not installed, the plug-in
// not installed), the program still opens and edits projects; the wall check
// that fills a workbook and the report written in the word processor each say,
// in their message, that LibreOffice is needed.
namespace {

// The plug-in looked for where there is none, for one test.
class NoOfficePlugin
{
public:
    explicit NoOfficePlugin(const QString& folder)
    {
        OfficePlugin::setPath(folder + QStringLiteral("/no-such-folder/") + QLatin1String(OfficePlugin::kFileName));
    }
    ~NoOfficePlugin() { OfficePlugin::setPath(QString()); }
};

TEST(OfficeMissingWalk, TheOstrelCheckAndItsReportSayThatLibreOfficeIsNeeded)
{
    ProgramWalk walk;
    const CurrentFolder folder(walk.folder());
    const NoOfficePlugin noPlugin(walk.folder());
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/ostrel.txt"))}));
    ASSERT_NE(walk.document(), nullptr);

    walk.answer([](Modal& options) { options.clickButton(QStringLiteral("OK")); });
    ASSERT_TRUE(walk.command(CommandId::OstrelWallCheck));
    ASSERT_TRUE(walk.allAnswered());

    QString checkTitle, checkText;
    walk.answer([&](Modal& message) {
        checkTitle = message.title();
        checkText = message.text();
        message.key(Qt::Key_Return);
    });
    ASSERT_TRUE(walk.command(CommandId::Execute));
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_EQ(checkTitle, QStringLiteral("Ostrel Workbook"));
    EXPECT_TRUE(checkText.startsWith(QStringLiteral("Excel Application doesn't start\n"))) << checkText.toStdString();
    EXPECT_TRUE(checkText.contains(QStringLiteral("LibreOffice is needed"))) << checkText.toStdString();
    EXPECT_FALSE(walk.view()->HoldsResults());

    QString reportText;
    walk.answer(readMessage(reportText));
    ASSERT_TRUE(walk.command(CommandId::Report));
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_TRUE(reportText.startsWith(QStringLiteral("The word processor could not be started.\n")))
        << reportText.toStdString();
    EXPECT_TRUE(reportText.contains(QStringLiteral("LibreOffice is needed"))) << reportText.toStdString();
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

// The general report without LibreOffice goes to a Note, as before; the first
// time the user is told why (where the office was looked for), later reports of
// the run say nothing more.
TEST(OfficeMissingWalk, TheGeneralReportSaysOnceWhyItIsANote)
{
    ProgramWalk walk;
    const CurrentFolder folder(walk.folder());
    const NoOfficePlugin noPlugin(walk.folder());
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    CTolvenhartView* view = walk.view();
    ASSERT_NE(view, nullptr);
    QMdiSubWindow* viewWindow = nullptr;
    for (QWidget* w = view; w && !viewWindow; w = w->parentWidget())
        viewWindow = qobject_cast<QMdiSubWindow*>(w);
    ASSERT_NE(viewWindow, nullptr);

    QString told;
    walk.answer(readMessage(told));
    ASSERT_TRUE(walk.command(CommandId::Report));
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_TRUE(told.startsWith(QStringLiteral("The word processor could not be started.\n"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("LibreOffice is needed"))) << told.toStdString();
    EXPECT_TRUE(told.endsWith(QStringLiteral("The report is written in a Note instead."))) << told.toStdString();
    EXPECT_EQ(view->document().m_bNoNote, 0) << "the report is in a Note";

    walk.frame().mdiArea()->setActiveSubWindow(viewWindow);
    ASSERT_TRUE(walk.command(CommandId::Report)); // no message to answer this time
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_EQ(view->document().m_bNoNote, 0);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

// The gabion wall's courses in the Note, as the Report command on the menu
// writes them: a table whose first row, the column headings, is its repeated
// heading row, and a line a course under it from course 1, the sizes of the
// sample's three courses (2 x 1, 1.5 x 1 set back 0.5, 1 x 1 set back 0.5).
TEST(OfficeMissingWalk, TheNoteSetsTheGabionCoursesUnderARepeatedHeadingRow)
{
    ProgramWalk walk;
    const CurrentFolder folder(walk.folder());
    const NoOfficePlugin noPlugin(walk.folder());
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/gabion.txt"))}));
    CTolvenhartView* view = walk.view();
    ASSERT_NE(view, nullptr);
    QString told;
    walk.answer(readMessage(told));
    ASSERT_TRUE(walk.command(CommandId::Report));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_NE(view->document().m_pNoteDoc, nullptr) << "no Note: " << told.toStdString();
    const QTextDocument& note = view->document().m_pNoteDoc->text();
    QTextTable* courses = nullptr;
    for (QTextBlock b = note.begin(); b.isValid() && !courses; b = b.next())
        if (QTextTable* t = QTextCursor(b).currentTable();
            t && t->cellAt(0, 0).firstCursorPosition().block().text().startsWith(
                     QStringLiteral("Course\t")))
            courses = t;
    ASSERT_NE(courses, nullptr) << note.toPlainText().toStdString();
    EXPECT_EQ(courses->format().headerRowCount(), 1);
    ASSERT_EQ(courses->rows(), 2);
    QStringList lines;
    const QTextTableCell row = courses->cellAt(1, 0);
    for (QTextBlock b = note.findBlock(row.firstPosition());
         b.isValid() && b.position() <= row.lastPosition(); b = b.next())
        lines << b.text().simplified();
    // Course, width, height and backing (m), then the mesh's Pu.
    const QStringList sizes{QStringLiteral("1 2.00 1.00 0.00 "),
                            QStringLiteral("2 1.50 1.00 0.50 "),
                            QStringLiteral("3 1.00 1.00 0.50 ")};
    ASSERT_EQ(lines.size(), sizes.size()) << lines.join(u'|').toStdString();
    for (qsizetype i = 0; i < sizes.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith(sizes[i])) << lines[i].toStdString();
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

} // namespace

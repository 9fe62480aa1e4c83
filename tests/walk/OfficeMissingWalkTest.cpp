#include "ProgramWalk.h"
#include "WalkSteps.h"
#include "app/CMainFrame.h"

#include "document/ProjectCommandIds.h"
#include "document/CTolvenhartDoc.h"
#include "platform/office/OfficePlugin.h"
#include "view/CTolvenhartView.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>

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

} // namespace

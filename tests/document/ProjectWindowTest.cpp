#include "document/ProjectWindow.h"
#include "document/CTolvenhartDoc.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestFiles.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class ProjectWindowTest : public ::testing::Test
{
protected:
    ProjectWindowTest()
    {
        services.prompter = &prompter;
        services.startChoice = &startChoice;
    }

    ScriptedPrompter prompter;
    DocumentServices services;
    int startChoice = -1;
};

TEST_F(ProjectWindowTest, AProjectTextOpensInAWindowThatIsItsView)
{
    std::unique_ptr<ProjectWindow> window(
        ProjectWindow::Create(services, testfiles::dataPath(QStringLiteral("document/slope.txt"))));
    ASSERT_TRUE(window);
    const CTolvenhartDoc& doc = window->document();
    EXPECT_EQ(doc.m_Soils.size(), 2u);
    ASSERT_EQ(doc.Views().size(), 1u);
    EXPECT_EQ(doc.Views()[0], window.get());
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(ProjectWindowTest, NoWindowWhenTheDocumentCannotBeMade)
{
    const QString project = QDir(testfiles::outputDir()).filePath(QStringLiteral("p.grx"));
    testfiles::writeAll(project, "binary");
    EXPECT_EQ(ProjectWindow::Create(services, project), nullptr);
    startChoice = 3;
    EXPECT_EQ(ProjectWindow::Create(services, QString()), nullptr);
    ASSERT_EQ(prompter.calls().size(), 2u);
    EXPECT_TRUE(prompter.calls()[0].text.contains("cannot be read yet"));
    EXPECT_EQ(prompter.calls()[1].text, "This feature is not available yet.");
}

TEST_F(ProjectWindowTest, AnEmptySectionIsANewProjectWithoutWizards)
{
    startChoice = 5;
    std::unique_ptr<ProjectWindow> window(ProjectWindow::Create(services, QString()));
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->document().m_Soils.empty());
    EXPECT_TRUE(prompter.calls().empty());
}

} // namespace

/*
 * Checks how ProjectWindow::Create turns a path into a window over a CTolvenhartDoc, and how
 * closing a window asks about unsaved changes. The fixture wires DocumentServices so that the
 * scripted prompter records every question and gives the scripted answers, while startChoice
 * decides what Create does with an empty path. A text project opens modified, with the window as
 * its only view. An unreadable file or choice 3 gives no window and one message, and choice 5
 * gives an empty project with no questions.
 */
#include "document/ProjectWindow.h"
#include "document/CTolvenhartDoc.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestFiles.h"
#include "view/StateView.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class ProjectWindowTest : public ::testing::Test
{
protected:
    ProjectWindowTest()
    {
        // services keeps the address of startChoice, so a test that assigns startChoice after
        // construction, as with 3 and 5 below, changes what the next Create reads.
        services.prompter = &prompter;
        services.startChoice = &startChoice;
        services.makeViewState = [](CTolvenhartDoc& doc) -> std::unique_ptr<DocumentView> {
            return std::make_unique<StateView>(doc, false);
        };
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
    // A project read from text has not been saved as a project file yet, so it starts modified;
    // the close tests rely on this to get the save question.
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(ProjectWindowTest, NoWindowWhenTheDocumentCannotBeMade)
{
    const QString project = QDir(testfiles::outputDir()).filePath(QStringLiteral("p.grx"));
    testfiles::writeAll(project, "binary");
    EXPECT_EQ(ProjectWindow::Create(services, project), nullptr);
    // With an empty path Create asks startChoice instead of reading a file, and choice 3 ends in
    // the not-available message with no window.
    startChoice = 3;
    EXPECT_EQ(ProjectWindow::Create(services, QString()), nullptr);
    ASSERT_EQ(prompter.calls().size(), 2u);
    EXPECT_TRUE(prompter.calls()[0].text.contains("not a project file"));
    EXPECT_TRUE(prompter.calls()[0].text.contains(project));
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

struct CloseCase
{
    const char* name;
    Prompter::Answer answer;
    bool closes;
    bool saves;
};

class ClosingModifiedWindow : public ProjectWindowTest,
                              public ::testing::WithParamInterface<CloseCase>
{
};

TEST_P(ClosingModifiedWindow, AsksToSaveFirst)
{
    const CloseCase& c = GetParam();
    std::unique_ptr<ProjectWindow> window(
        ProjectWindow::Create(services, testfiles::dataPath(QStringLiteral("document/slope.txt"))));
    ASSERT_TRUE(window);
    window->show();
    const QString saved = QDir(testfiles::outputDir()).filePath(QStringLiteral("slope.grx"));
    prompter.answer(c.answer);
    // The file answer is only used on Yes: Cancel leaves the window open, unsaved and modified; No
    // closes without writing; Yes writes to this path and clears the modified flag.
    prompter.answerFile(saved);
    EXPECT_EQ(window->close(), c.closes);
    ASSERT_GE(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.calls()[0].text, QStringLiteral("Save changes to slope?"));
    EXPECT_EQ(prompter.calls()[0].buttons, Prompter::Buttons::YesNoCancel);
    EXPECT_EQ(QFileInfo::exists(saved), c.saves);
    EXPECT_EQ(window->document().IsModified(), !c.saves);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ClosingModifiedWindow,
    ::testing::Values(CloseCase{"Cancel_keeps_it", Prompter::Cancel, false, false},
                      CloseCase{"No_drops_the_changes", Prompter::No, true, false},
                      CloseCase{"Yes_saves_then_closes", Prompter::Yes, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectWindowTest, AnUnmodifiedWindowClosesWithoutAQuestion)
{
    std::unique_ptr<ProjectWindow> window(
        ProjectWindow::Create(services, testfiles::dataPath(QStringLiteral("document/slope.txt"))));
    ASSERT_TRUE(window);
    // Clearing the flag first is what keeps close from asking anything.
    window->document().SetModifiedFlag(false);
    window->show();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(prompter.calls().empty());
}

} // namespace

#include "document/CTolvenhartDoc.h"
#include "document/run/SolverRunInfo.h"
#include "tests/support/DocumentFakes.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <csignal>

#include <gtest/gtest.h>

namespace {

class DocumentTest : public ::testing::Test
{
protected:
    DocumentServices services()
    {
        DocumentServices s;
        s.prompter = &prompter;
        s.wizards = &wizards;
        s.archive = &archive;
        s.startChoice = &startChoice;
        s.loadStandardClasses = [this](CTolvenhartDoc& doc) {
            ++classLoads;
            doc.m_TypeClass[0] = 99;
        };
        return s;
    }

    QString file(const char* name) const { return QDir(dir).filePath(QString::fromLatin1(name)); }

    ScriptedPrompter prompter;
    FakeWizards wizards;
    FakeArchive archive;
    int startChoice = -1;
    int classLoads = 0;
    QString dir = testfiles::outputDir();
};

TEST_F(DocumentTest, ConstructionGivesTheDefaults)
{
    DocumentServices s = services();
    s.unitSystem = kUnitsImperial;
    CTolvenhartDoc doc(s);
    EXPECT_EQ(doc.m_nUnitSystem, kUnitsImperial);
    EXPECT_EQ(doc.m_Date.Status, 0);
    EXPECT_EQ(doc.m_Date.Value, QDate::currentDate());
    EXPECT_EQ(doc.m_bNoNote, 1);
    EXPECT_EQ(doc.m_bWallsInSection, 1);
    EXPECT_EQ(doc.m_bCheckSettlement, 1);
    EXPECT_EQ(doc.m_bLoadAccepted, 1);
    ASSERT_TRUE(doc.m_RunInfo);
    EXPECT_TRUE(doc.m_RunInfo->IsDone());
    // Without a program-wide bedrock soil the document has its own, number 1.
    ASSERT_TRUE(doc.BedrockSoil());
    EXPECT_EQ(doc.BedrockSoil()->Number, 1);
}

struct StartCase
{
    int choice;
    std::optional<StandardChoice> standard;
    WizardOutcome outcome;
    bool created;
    std::vector<QString> calls;
    int choiceAfter;
    bool built; // a wizard built the project
};

TEST_F(DocumentTest, NewProjectFollowsTheStartChoice)
{
    const StandardChoice withStandard{5, 1, 0, 1, 0};
    const StartCase cases[] = {
        {0, StandardChoice{}, WizardOutcome::Finished, true, {"standard"}, 0, false},
        {5, withStandard, WizardOutcome::Finished, true, {"standard"}, 5, false},
        {5, std::nullopt, WizardOutcome::Finished, false, {"standard"}, -1, false},
        {1, StandardChoice{}, WizardOutcome::Finished, true, {"standard", "wall 1"}, -1, true},
        {2, StandardChoice{}, WizardOutcome::Cancelled, false, {"standard", "wall 2"}, -1, false},
        {3, StandardChoice{}, WizardOutcome::Finished, true, {"ostrel"}, -1, true},
        {4, StandardChoice{}, WizardOutcome::Cancelled, false, {"aashto"}, -1, false},
    };
    for (const StartCase& c : cases) {
        startChoice = c.choice;
        wizards.standard = c.standard;
        wizards.outcome = c.outcome;
        wizards.calls.clear();
        CTolvenhartDoc doc(services());
        FakeView view(&doc);
        EXPECT_EQ(doc.OnNewDocument(), c.created) << c.choice;
        EXPECT_EQ(wizards.calls, c.calls) << c.choice;
        EXPECT_EQ(startChoice, c.choiceAfter) << c.choice;
        EXPECT_EQ(doc.IsModified(), c.built) << c.choice;
        EXPECT_EQ(view.presets, c.built ? 1 : 0) << c.choice;
        EXPECT_EQ(doc.m_Soils.size(), c.built ? 1u : 0u) << c.choice;
        if (c.built) {
            EXPECT_EQ(view.hints, std::vector<int>{kHintGeometry});
        }
    }
}

TEST_F(DocumentTest, TheChosenStandardLoadsItsClasses)
{
    startChoice = 5;
    wizards.standard = StandardChoice{5, 1, 0, 1, 0};
    CTolvenhartDoc doc(services());
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.m_nStandardId, 5);
    EXPECT_EQ(doc.m_bCheckWall, 0);
    EXPECT_EQ(doc.m_bCheckSettlement, 0);
    EXPECT_EQ(classLoads, 1);
    EXPECT_EQ(doc.m_TypeClass[0], 99);
}

TEST_F(DocumentTest, TheAashtoWizardHandsItsDataToTheFirstView)
{
    startChoice = 4;
    CTolvenhartDoc doc(services());
    FakeView first(&doc);
    FakeView second(&doc);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(first.aashto);
    EXPECT_EQ(first.aashtoWall, "B1");
    EXPECT_FALSE(second.aashto);
}

TEST_F(DocumentTest, WallManagersRebuildOnlyAfterAChange)
{
    CTolvenhartDoc doc(services());
    FakeView view(&doc);
    doc.OnBlockWalls();
    EXPECT_TRUE(view.hints.empty());
    EXPECT_FALSE(doc.IsModified());
    wizards.managerChanges = true;
    doc.OnGabionWalls();
    doc.OnOstrelWalls();
    EXPECT_EQ(view.hints, (std::vector<int>{kHintGeometry, kHintGeometry}));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentTest, BinaryFilesOpenByTheirExtensionInAnyCase)
{
    for (const char* name : {"a.grx", "b.GRX", "c.Wdx"}) {
        const QString path = file(name);
        ASSERT_TRUE(testfiles::writeAll(path, "Title"));
        CTolvenhartDoc doc(services());
        EXPECT_TRUE(doc.OnOpenDocument(path)) << name;
        EXPECT_EQ(doc.m_strProject, "Title");
        EXPECT_EQ(doc.GetPathName(), path);
        EXPECT_FALSE(doc.IsModified());
    }
    EXPECT_EQ(archive.loads, 3);
}

TEST_F(DocumentTest, ABinaryFileThatIsNoProjectFileIsRefusedWithAMessage)
{
    const QString path = file("a.grx");
    ASSERT_TRUE(testfiles::writeAll(path, "Title"));
    DocumentServices s = services();
    s.archive = nullptr; // the program's own reader of compound project files
    CTolvenhartDoc doc(s);
    EXPECT_FALSE(doc.OnOpenDocument(path));
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_TRUE(prompter.calls()[0].text.contains("not a project file"));
    EXPECT_TRUE(prompter.calls()[0].text.contains(path));
    EXPECT_TRUE(doc.m_strProject.isEmpty());
}

TEST_F(DocumentTest, OtherFilesAreReadAsProjectTextAndLeaveTheDocumentModified)
{
    for (const char* name : {"slope.txt", "slope"}) {
        const QString path = file(name);
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(testfiles::dataPath("document/slope.txt"), path));
        CTolvenhartDoc doc(services());
        ASSERT_TRUE(doc.OnOpenDocument(path)) << name;
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.m_strProject, "Demo project");
        // Saving asks for a name: the text file is never overwritten by a project.
        EXPECT_TRUE(doc.GetPathName().isEmpty());
        EXPECT_EQ(doc.GetTitle(), "slope");
    }
    EXPECT_EQ(archive.loads, 0);
}

TEST_F(DocumentTest, SaveAsWritesOnlyTheNameTheUserGaveLast)
{
    // A name whose extension the project would change is offered again, changed.
    CTolvenhartDoc doc(services());
    doc.SetPathName(file("old.grx"));
    doc.m_strProject = QStringLiteral("project");
    prompter.answerFile(file("a.dat"));
    prompter.answerFile(file("a.grx"));
    ASSERT_TRUE(doc.DoSave(QString(), true));
    EXPECT_EQ(testfiles::readAll(file("a.grx")), "project");
    EXPECT_FALSE(QFile::exists(file("a.dat")));
    EXPECT_EQ(doc.GetPathName(), file("a.grx"));

    // Cancelling the second offer writes nothing.
    prompter.answerFile(file("b"));
    prompter.answerFile(std::nullopt);
    EXPECT_FALSE(doc.DoSave(QString(), true));
    EXPECT_FALSE(QFile::exists(file("b")));
    EXPECT_FALSE(QFile::exists(file("b.grx")));

    // Four letters are written as named; the document keeps its project name.
    prompter.answerFile(file("c.data"));
    ASSERT_TRUE(doc.DoSave(QString(), true));
    EXPECT_EQ(testfiles::readAll(file("c.data")), "project");
    EXPECT_EQ(doc.GetPathName(), file("a.grx"));
    EXPECT_EQ(doc.GetTitle(), "a.grx");
}

// The save dialog asks about replacing a file that exists, once: a name it
// gives back has been agreed to, and the document asks nothing more (it asked
// a second time; tests/walk/DialogHabitsWalkTest.cpp walks both answers).
TEST_F(DocumentTest, SaveAsReplacesTheFileTheSaveDialogAgreedTo)
{
    const QString existing = file("kept.grx");
    ASSERT_TRUE(testfiles::writeAll(existing, "old project"));
    CTolvenhartDoc doc(services());
    doc.m_strProject = QStringLiteral("new project");

    // No to the dialog's question, then Cancel: nothing is written.
    prompter.answerFile(std::nullopt);
    EXPECT_FALSE(doc.DoSave(QString(), true));
    EXPECT_EQ(testfiles::readAll(existing), "old project");

    prompter.answerFile(file("kept.grx"));
    EXPECT_TRUE(doc.DoSave(QString(), true));
    EXPECT_EQ(testfiles::readAll(existing), "new project");
    for (const auto& call : prompter.calls())
        EXPECT_NE(call.kind, ScriptedPrompter::Call::MessageText) << call.text.toStdString();
}

TEST_F(DocumentTest, SavingAWendraxFileAsksForTheProjectName)
{
    const QString wendrax = file("w.wdx");
    ASSERT_TRUE(testfiles::writeAll(wendrax, "old"));
    CTolvenhartDoc doc(services());
    ASSERT_TRUE(doc.OnOpenDocument(wendrax));
    prompter.answerFile(std::nullopt);
    EXPECT_FALSE(doc.DoSave(doc.GetPathName(), true));
    EXPECT_EQ(testfiles::readAll(wendrax), "old");

    prompter.answerFile(file("w.grx"));
    EXPECT_TRUE(doc.DoSave(doc.GetPathName(), true));
    EXPECT_EQ(testfiles::readAll(file("w.grx")), "old");
    EXPECT_EQ(doc.GetPathName(), file("w.grx"));
}

TEST_F(DocumentTest, AFailedSaveLeavesTheOldFile)
{
    const QString path = file("p.grx");
    ASSERT_TRUE(testfiles::writeAll(path, "old project"));
    archive.failSave = true;
    CTolvenhartDoc doc(services());
    doc.SetPathName(path);
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.DoSave(path, true));
    EXPECT_EQ(testfiles::readAll(path), "old project");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(prompter.calls().back().text,
              QStringLiteral("The project was not saved as %1:\ndisk full").arg(path));
}

TEST_F(DocumentTest, DeleteObjectsEmptiesEveryList)
{
    CTolvenhartDoc doc(services());
    doc.m_Soils.push_back(std::make_unique<OSoil>());
    doc.m_Strata.push_back(std::make_unique<OStrata>());
    doc.m_Strata.back()->Soil = doc.m_Soils.back().get();
    doc.m_Forces.push_back(std::make_unique<OForce>());
    doc.m_BlockWalls.push_back(std::make_unique<OBlock>());
    doc.m_OstrelWalls.push_back(std::make_unique<OOstrel>());
    doc.m_Segments.AddSegment(OPoint(0, 0), OPoint(10000, 0), doc.m_Soils.back().get(), false);
    doc.DeleteObjects();
    EXPECT_TRUE(doc.m_Soils.empty());
    EXPECT_TRUE(doc.m_Strata.empty());
    EXPECT_TRUE(doc.m_Forces.empty());
    EXPECT_TRUE(doc.m_BlockWalls.empty());
    EXPECT_TRUE(doc.m_OstrelWalls.empty());
    EXPECT_TRUE(doc.m_Segments.IsEmpty());
}

TEST_F(DocumentTest, ExtentsTakeStrataAndWaterLinesIntoAccount)
{
    CTolvenhartDoc doc(services());
    auto water = std::make_unique<OWater>();
    water->Points.push_back(std::make_unique<OPoint>(-50000, 70000));
    water->Points.push_back(std::make_unique<OPoint>(20000, -30000));
    doc.m_WaterLines.push_back(std::move(water));
    doc.m_Segments.AddSegment(OPoint(0, 0), OPoint(100000, 10000), nullptr, false);
    EXPECT_EQ(doc.GetSectionMinX(), -50000);
    EXPECT_EQ(doc.GetSectionMaxX(), 100000);
    EXPECT_EQ(doc.GetSectionMinY(), -30000);
    EXPECT_EQ(doc.GetSectionMaxY(), 70000);
}

TEST_F(DocumentTest, LookupsByNameIgnoreCase)
{
    CTolvenhartDoc doc(services());
    doc.m_Soils.push_back(std::make_unique<OSoil>());
    doc.m_Soils.back()->Name = QStringLiteral("Clay");
    doc.m_BlockWalls.push_back(std::make_unique<OBlock>());
    doc.m_BlockWalls.back()->Name = QStringLiteral("Block A");
    doc.m_GabionWalls.push_back(std::make_unique<OGabionWall>());
    doc.m_GabionWalls.back()->Name = QStringLiteral("Gw");
    doc.m_OstrelWalls.push_back(std::make_unique<OOstrel>());
    doc.m_OstrelWalls.back()->Name = QStringLiteral("Ow");
    EXPECT_EQ(doc.FindSoil("CLAY"), doc.m_Soils[0].get());
    EXPECT_EQ(doc.FindBlockWall("block a"), doc.m_BlockWalls[0].get());
    EXPECT_EQ(doc.FindGabionWall("GW"), doc.m_GabionWalls[0].get());
    EXPECT_EQ(doc.FindOstrelWall("oW"), doc.m_OstrelWalls[0].get());
    EXPECT_EQ(doc.FindSoil("Sand"), nullptr);
}

// A program that never ends by itself and writes its process id (kept by exec)
// into `pidFile` once it runs: the document must stop it when it closes.
QString WriteHangingProgram(const QString& folder, const QString& pidFile)
{
    const QString path = QDir(folder).filePath(QStringLiteral("hang.sh"));
    testfiles::writeAll(path, QStringLiteral("#!/bin/sh\necho $$ > '%1.part' && mv '%1.part' '%1'\n"
                                             "exec sleep 600\n")
                                  .arg(pidFile)
                                  .toUtf8());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

TEST_F(DocumentTest, ClosingDuringARunStopsTheProgramBeforeTheRecordGoes)
{
    const QString pidFile = file("hang.pid");
    QFile::remove(pidFile);
    DocumentServices s = services();
    s.solverPath = WriteHangingProgram(dir, pidFile);
    s.workingFolder = dir;
    auto doc = std::make_unique<CTolvenhartDoc>(s);
    doc->m_RunInfo->Start(QByteArray("PROFIL\nEND\n"), 10);
    EXPECT_FALSE(doc->m_RunInfo->IsDone());
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(pidFile) && clock.elapsed() < 10000)
        QThread::msleep(10);
    QFile written(pidFile);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "the program did not start";
    const pid_t pid = pid_t(written.readAll().trimmed().toLongLong());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, 0), 0) << "the program runs while the document is open";
    doc.reset();
    // Ended and reaped: no such process is left, not even a zombie.
    errno = 0;
    EXPECT_EQ(kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

} // namespace

// One walk through the program as an engineer takes it: an empty project, a
// section built in the editing dialogs (two soils, three strata, a water line,
// a surcharge and a tie), a slip-surface search by Execute, and its results on
// screen.

#include "view/CTolvenhartView.h"

#include "dialogs/DPressureDlg.h"
#include "dialogs/DSoilDlg.h"
#include "dialogs/DStrataDlg.h"
#include "dialogs/DTieDlg.h"
#include "dialogs/DWaterDlg.h"
#include "dialogs/EditObjectLists.h"
#include "dialogs/controls/CFlexGrid.h"
#include "dialogs/controls/CFlexGridEditor.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "document/run/RunMessages.h"
#include "document/run/SolverRunInfo.h"
#include "document/run/WaitExecutionDlg.h"
#include "model/OSearch.h"
#include "platform/CommandRouter.h"
#include "platform/CommandState.h"
#include "platform/LanguagePack.h"
#include "platform/ui/QtPrompter.h"
#include "standards/CADODatabase.h"
#include "standards/Settings.h"
#include "tests/support/InstalledPack.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestFiles.h"
#include "tests/dialogs/ObjectListDriving.h"
#include "view/CChildFrame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using SP = SearchParameters;

// What a user does in one object-list dialog, as a list of new objects: the
// name, then the fields typed (control id and text), the table rows and the
// check boxes and combo items chosen.
struct NewObject
{
    NewObject(const char* n, std::vector<std::pair<int, QString>> f = {},
              std::vector<QStringList> r = {}, std::vector<int> c = {},
              std::vector<std::pair<int, int>> ch = {})
        : name(QString::fromLatin1(n)), fields(std::move(f)), rows(std::move(r)),
          checks(std::move(c)), choices(std::move(ch))
    {
    }

    QString name;
    std::vector<std::pair<int, QString>> fields;
    std::vector<QStringList> rows;
    std::vector<int> checks;
    std::vector<std::pair<int, int>> choices;
};

class SectionEditingWalk : public ::testing::Test
{
protected:
    SectionEditingWalk() : pack(ENGLISH_PACK)
    {
        // The program's standards database, as start-up opens it.
        g_StandardsDb.Open(
            CADODatabase::BuildConnectionString(QStringLiteral(STANDARDS_DB_PATH), QString()));
        m_language = g_LanguageId;
        g_LanguageId = 1;
        QtPrompter::setCurrent(&prompter);
        services.prompter = &prompter;
        services.startChoice = &startChoice;
        services.editObjectList = [](CTolvenhartDoc& doc, int id) {
            return EditObjectList(doc, id, nullptr);
        };
        services.solverPath = QStringLiteral(SOLVER_PROGRAM);
        services.workingFolder = testfiles::outputDir();
        services.waitForRun = [this](SolverRunInfo& run, const QString& suffix) {
            WaitExecutionDlg dialog(run, RunMessages(prompter, &LanguagePack::text), suffix,
                                    QStringLiteral("Calculation"));
            return dialog.exec() == QDialog::Accepted;
        };
    }
    ~SectionEditingWalk() override
    {
        QtPrompter::setCurrent(nullptr);
        g_LanguageId = m_language;
        g_StandardsDb.Close();
    }

    // Runs the command of an object list through the menu's router; its dialog
    // gets the new objects, each confirmed by OK, and is then closed by OK.
    void Enter(int command, const std::vector<NewObject>& objects)
    {
        bool closed = false;
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<ObjectListDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr) << command;
            QApplication::setActiveWindow(dlg);
            for (const NewObject& o : objects) {
                if (!dlg->m_bNewMode)
                    dlg->itemAs<QAbstractButton>(ObjectListDlg::kNew)->click();
                typeInto(dlg->item(ObjectListDlg::kNewName), o.name);
                for (const auto& [id, text] : o.fields)
                    typeInto(dlg->item(id), text);
                if (!o.rows.empty())
                    typeRows(*dlg, o.rows);
                for (int id : o.checks)
                    dlg->itemAs<QAbstractButton>(id)->click();
                for (const auto& [id, index] : o.choices) {
                    auto* combo = dlg->itemAs<QComboBox>(id);
                    combo->setCurrentIndex(index);
                    emit combo->activated(index);
                }
                dlg->itemAs<QAbstractButton>(1)->click();
                EXPECT_EQ(dlg->m_bNewMode, 0) << o.name.toStdString() << " refused";
            }
            dlg->itemAs<QAbstractButton>(1)->click();
            closed = !dlg->isVisible();
            if (!closed)
                dlg->done(99);
        });
        ASSERT_TRUE(router.execute(command)) << command;
        EXPECT_TRUE(closed) << command;
    }

    InstalledPack pack;
    ScriptedPrompter prompter;
    DocumentServices services;
    int startChoice = 5;
    CommandRouter router;
    qint32 m_language = 0;
};

TEST_F(SectionEditingWalk, FromAnEmptyProjectToTheResultsOfASearch)
{
    std::unique_ptr<CTolvenhartView> view(CTolvenhartView::Create(services, QString()));
    ASSERT_TRUE(view);
    CChildFrame frame(view.release());
    frame.setAttribute(Qt::WA_DeleteOnClose, false);
    CTolvenhartView& v = *frame.view();
    frame.resize(1100, 760);
    frame.show();
    router.setChain([&v] { return std::vector<CommandTarget*>{&v, v.nextTarget()}; });
    CTolvenhartDoc& doc = v.document();
    ASSERT_TRUE(g_StandardsDb.IsOpen());
    ASSERT_TRUE(doc.m_Soils.empty());
    // The design standard of unit factors, as the standard's dialog would set it:
    // every object created in the dialogs gets its standard's first class.
    doc.m_nStandardId = 1;
    doc.LoadStandardClasses();

    using S = DSoilDlg;
    Enter(CommandId::Soils,
          {{"clay", {{S::kFriction, "24"}, {S::kCohesion, "10"}, {S::kDry, "17"}, {S::kWet, "19"}}},
           {"sand", {{S::kFriction, "32"}, {S::kDry, "18"}, {S::kWet, "20"}}}});
    Enter(CommandId::Strata,
          {{"top", {}, {{"0", "0"}, {"10", "0"}, {"20", "5"}, {"40", "5"}}, {}, {{DStrataDlg::kSoil, 0}}},
           {"middle", {}, {{"0", "-4"}, {"40", "-3"}}, {}, {{DStrataDlg::kSoil, 1}}},
           {"rock", {}, {{"0", "-12"}, {"40", "-12"}}, {DStrataDlg::kBedrock}}});
    Enter(CommandId::WaterLines, {{"wt", {}, {{"0", "-2"}, {"40", "1"}}}});
    using P = DPressureDlg;
    Enter(CommandId::Pressures,
          {{"q1", {{P::kFrom, "22"}, {P::kTo, "30"}, {P::kIntensity, "20"}}}});
    using T = DTieDlg;
    Enter(CommandId::Ties, {{"t1",
                             {{T::kAbscissa, "12"},
                              {T::kLength, "8"},
                              {T::kPitch, "2"},
                              {T::kAngle, "105"},
                              {T::kTension, "200"}}}});
    for (const auto& call : prompter.calls())
        ADD_FAILURE() << "message " << call.textId << " " << call.text.toStdString();

    ASSERT_EQ(doc.m_Soils.size(), 2u);
    ASSERT_EQ(doc.m_Strata.size(), 3u);
    EXPECT_EQ(doc.m_Strata[1]->Soil.get(), doc.m_Soils[1].get());
    EXPECT_EQ(doc.m_WaterLines.size(), 1u);
    EXPECT_EQ(doc.m_Pressures.size(), 1u);
    ASSERT_EQ(doc.m_Forces.size(), 1u);
    EXPECT_EQ(doc.m_Forces[0]->HeadY, 10000) << "the head lies on the ground at x 12";
    EXPECT_EQ(doc.m_bHasTies, 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_Segments.SurfaceYAt(150000), 25000);

    EXPECT_NE(doc.m_Soils[0]->UnitWeightClass, 0);
    EXPECT_NE(doc.m_Pressures[0]->Class, 0);
    OSearch& a = v.search();
    a.CombinationId = 101;
    a.Params.Kind = SP::KindGlobalStability;
    a.Params.SearchType = 2;
    a.Params.StartPointCount = 4;
    a.Params.SurfacesPerStart = 10;
    a.Params.EntryStartX = 20000;
    a.Params.EntryEndX = 40000;
    a.Params.ExitStartX = 260000;
    a.Params.ExitEndX = 300000;
    a.Params.UpperLimit = 45.0f;
    a.Params.LowerLimit = 10.0f;
    QCoreApplication::processEvents();
    const QImage before = v.viewport()->grab().toImage();
    ASSERT_TRUE(router.execute(CommandId::Execute));
    for (const auto& call : prompter.calls())
        ADD_FAILURE() << "message " << call.textId << " " << call.text.toStdString();
    ASSERT_TRUE(v.HoldsResults());
    EXPECT_FALSE(a.Curves.empty());
    QCoreApplication::processEvents();
    const QImage after = v.viewport()->grab().toImage();
    EXPECT_NE(before, after) << "the slip surfaces are drawn";
}

} // namespace

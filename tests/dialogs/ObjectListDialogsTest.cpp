// The dialogs that edit the objects of a section, driven as a user does: new
// objects, edits, renames, deletions, the refusals of bad input, and what OK and
// Cancel leave in the document.

#include "dialogs/DDeformationParameterDlg.h"
#include "dialogs/DForceDlg.h"
#include "dialogs/DPressureDlg.h"
#include "dialogs/DSoilDlg.h"
#include "dialogs/DStrataDlg.h"
#include "dialogs/DTieDlg.h"
#include "dialogs/DWaterDlg.h"
#include "dialogs/EditObjectLists.h"
#include "dialogs/controls/CFlexGrid.h"
#include "dialogs/controls/CFlexGridEditor.h"
#include "dialogs/controls/DRenameDlg.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "platform/LanguagePack.h"
#include "platform/ui/QtPrompter.h"
#include "standards/CADODatabase.h"
#include "standards/Settings.h"
#include "tests/support/InstalledPack.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ObjectListDriving.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Clicks the button with the given control id. The tests use id 1 for OK and id 2 for Cancel. A
// failed ASSERT here returns only from this helper, so the caller goes on; the streamed id names
// the control that was missing.
void click(Dialog& dlg, int id)
{
    auto* button = dlg.itemAs<QAbstractButton>(id);
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

// Chooses an item of a combo as a click in its list does.
void choose(Dialog& dlg, int id, int index)
{
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice. It
    // is emitted by hand so that the dialog's handlers for a user's pick run.
    auto* combo = dlg.itemAs<QComboBox>(id);
    ASSERT_NE(combo, nullptr) << id;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Answers the rename dialog that the next click opens.
void answerRename(const QString& name)
{
    // The click that opens the rename dialog blocks in that dialog's modal loop, so the answer
    // must be queued before the click. A zero timer runs once that loop spins. Button 1 of the
    // rename dialog is its OK.
    QTimer::singleShot(0, [name] {
        auto* dlg = qobject_cast<DRenameDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->itemAs<QLineEdit>(DRenameDlg::kNewName)->setText(name);
        dlg->itemAs<QPushButton>(1)->click();
    });
}

// Runs a dialog with `steps` done once it is up. A dialog that the steps leave
// open ends with 99, so that a test never waits on it.
int drive(Dialog& dlg, const std::function<void()>& steps)
{
    // The timer is given `dlg` as its context, so it is dropped if the dialog is destroyed first.
    // It fires only once doModal's event loop runs. The steps run synchronously inside that loop.
    // doModal then returns 1 or 2 for OK or Cancel, or 99 when the steps left the dialog open.
    QTimer::singleShot(0, &dlg, [&dlg, steps] {
        QApplication::setActiveWindow(&dlg);
        steps();
        if (dlg.isVisible())
            dlg.done(99);
    });
    return dlg.doModal();
}

// Collects the Name of each object of any list of pointer-like objects, in the list's own order,
// so a whole list can be compared in one expectation.
QStringList names(const auto& list)
{
    QStringList out;
    for (const auto& object : list)
        out << object->Name;
    return out;
}

// Each test gets a fresh document opened from the sample slope. Dialogs and the document report
// through the scripted prompter, which records every message.
class ObjectListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The language pack must load, or no caption or message text can be looked up.
        ASSERT_TRUE(pack.ok());
        // Dialogs find the prompter through this global. TearDown resets it because the prompter
        // dies with the fixture.
        QtPrompter::setCurrent(&prompter);
        DocumentServices services;
        services.prompter = &prompter;
        doc = std::make_unique<CTolvenhartDoc>(services);
        ASSERT_TRUE(doc->OnOpenDocument(testfiles::dataPath("document/slope.txt")));
        // No design standard: no object counts as edited for lack of a class.
        doc->m_nStandardId = 0;
        // The standard id is cleared before the section is rebuilt, so the rebuild and profile
        // already see a project without a standard.
        doc->RebuildSection();
        doc->m_Segments.ComputeProfile();
        // Drops whatever loading reported, so each test sees only the messages its own steps
        // cause.
        prompter.clear();
    }
    void TearDown() override { QtPrompter::setCurrent(nullptr); }

    // Writes the whole project as text and reads it back. Two calls compare the complete document
    // before and after a dialog. EXPECT rather than ASSERT lets a failed write still return what
    // was read.
    QByteArray exported()
    {
        const QString path = testfiles::outputDir() + QStringLiteral("/project.txt");
        EXPECT_TRUE(doc->WriteTextFile(path).ok());
        return testfiles::readAll(path);
    }

    // Members are built in declaration order and destroyed in reverse. The pack and the prompter
    // therefore outlive the document, which goes first.
    InstalledPack pack{ENGLISH_PACK};
    ScriptedPrompter prompter;
    std::unique_ptr<CTolvenhartDoc> doc;
};

// --- the common life of the dialogs

struct ListCommand
{
    // Used as the suffix of the test's name and printed by PrintTo.
    const char* name;
    int command;
    int legendOf; // a control whose edit Cancel must drop
};

// googletest finds this overload by argument-dependent lookup and prints only the name for a
// failing parameter.
void PrintTo(const ListCommand& c, std::ostream* os)
{
    *os << c.name;
}

class CancelTest : public ObjectListTest, public ::testing::WithParamInterface<ListCommand>
{
};

// The timer fires inside EditObjectList's modal loop and acts on whatever object-list dialog is
// then active. It edits the legend and one other control, then presses Cancel. `ended` is recorded
// before the done(99) fallback can close the dialog and hide a Cancel that did nothing.
TEST_P(CancelTest, EditsDroppedByCancelLeaveTheProjectAsItWas)
{
    const QByteArray before = exported();
    bool ended = false;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<ObjectListDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        typeInto(dlg->item(ObjectListDlg::kLegend), QStringLiteral("changed"));
        typeInto(dlg->item(GetParam().legendOf), QStringLiteral("7"));
        // Typing sets the pending flag, so Cancel is tried on an edited object, not a clean one.
        EXPECT_EQ(dlg->m_bEditPending, 1);
        click(*dlg, 2);
        ended = !dlg->isVisible();
        if (!ended)
            dlg->done(99);
    });
    // Blocks until the dialog ends. A false return means nothing in the project changed.
    EXPECT_FALSE(EditObjectList(*doc, GetParam().command, nullptr));
    EXPECT_TRUE(ended);
    // Cancel drops the edits without asking whether to keep them.
    EXPECT_TRUE(prompter.calls().empty());
    EXPECT_EQ(exported(), before);
}

// For strata and water the second control is the legend itself, so the legend is typed into twice.
// The name generator makes each case read as, for example,
// EveryList/CancelTest.EditsDropped…/soils.
INSTANTIATE_TEST_SUITE_P(
    EveryList, CancelTest,
    ::testing::Values(ListCommand{"soils", CommandId::Soils, DSoilDlg::kFriction},
                      ListCommand{"strata", CommandId::Strata, ObjectListDlg::kLegend},
                      ListCommand{"water", CommandId::WaterLines, ObjectListDlg::kLegend},
                      ListCommand{"forces", CommandId::Forces, DForceDlg::kIntensity},
                      ListCommand{"surcharges", CommandId::Pressures, DPressureDlg::kIntensity},
                      ListCommand{"ties", CommandId::Ties, DTieDlg::kLength}),
    [](const auto& info) { return std::string(info.param.name); });

// OK on an edited object asks whether to keep the edits under the dialog's own
// caption, the one its other messages carry. OK is Enter, except in a dialog
// with a point table: there Enter stays in the table and OK is clicked.
struct KeepQuestion
{
    const char* name;
    int command;
    int edited; // a control the user types into
    // Text id of the caption the keep question is expected to carry.
    int caption;
    bool pointTable = false;
};

void PrintTo(const KeepQuestion& q, std::ostream* os)
{
    *os << q.name;
}

class KeepQuestionTest : public ObjectListTest, public ::testing::WithParamInterface<KeepQuestion>
{
};

TEST_P(KeepQuestionTest, OkAsksUnderTheDialogsCaption)
{
    const KeepQuestion& q = GetParam();
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<ObjectListDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        // Makes the dialog the active window, so focusWidget and the key click reach it.
        QApplication::setActiveWindow(dlg);
        typeInto(dlg->item(q.edited), QStringLiteral("7"));
        if (q.pointTable)
            click(*dlg, 1);
        else
            QTest::keyClick(dlg->focusWidget(), Qt::Key_Return);
        if (dlg->isVisible())
            dlg->done(99);
    });
    // True: the project changed, so the typed edit was stored after the one question.
    EXPECT_TRUE(EditObjectList(*doc, q.command, nullptr));
    // ASSERT, so that calls()[0] below is known to exist.
    ASSERT_EQ(prompter.messageIds(), std::vector<int>{2049});
    EXPECT_EQ(prompter.calls()[0].captionId, q.caption);
}

INSTANTIATE_TEST_SUITE_P(
    EveryList, KeepQuestionTest,
    ::testing::Values(KeepQuestion{"soils", CommandId::Soils, DSoilDlg::kFriction, 2053},
                      KeepQuestion{"strata", CommandId::Strata, ObjectListDlg::kLegend, 2051, true},
                      KeepQuestion{"water", CommandId::WaterLines, ObjectListDlg::kLegend, 2048,
                                   true},
                      KeepQuestion{"forces", CommandId::Forces, DForceDlg::kIntensity, 2055},
                      KeepQuestion{"surcharges", CommandId::Pressures, DPressureDlg::kIntensity,
                                   2055},
                      KeepQuestion{"ties", CommandId::Ties, DTieDlg::kLength, 2055}),
    [](const auto& info) { return std::string(info.param.name); });

// Traced: New enters new mode and disables Delete. OK with no name gives 1028. "q1" gives 1029,
// because Q1 exists and names are compared after upper-casing. "q2" is created as Q2, the dialog
// stays open and leaves new mode, and the final OK closes it with 1.
TEST_F(ObjectListTest, NewNamesAreUpperCaseAndMustBeGivenAndUnique)
{
    DPressureDlg dlg(0, kUnitsSI, doc->m_Pressures);
    const int code = drive(dlg, [&] {
        click(dlg, ObjectListDlg::kNew);
        EXPECT_EQ(dlg.m_bNewMode, 1);
        EXPECT_FALSE(dlg.item(ObjectListDlg::kDelete)->isEnabled());
        typeInto(dlg.item(DPressureDlg::kTo), QStringLiteral("5"));
        click(dlg, 1); // no name
        typeInto(dlg.item(ObjectListDlg::kNewName), QStringLiteral("q1"));
        click(dlg, 1); // the name of Q1 in other letters
        EXPECT_EQ(dlg.m_bNewMode, 1);
        typeInto(dlg.item(ObjectListDlg::kNewName), QStringLiteral("q2"));
        click(dlg, 1); // created, the dialog stays
        EXPECT_EQ(dlg.m_bNewMode, 0);
        EXPECT_EQ(dlg.listCombo()->currentText(), QStringLiteral("Q2"));
        click(dlg, 1);
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(prompter.messageIds(), (std::vector<int>{1028, 1029}));
    // Both refusals carry the surcharge dialog's caption, the same one its keep question uses.
    EXPECT_EQ(prompter.calls()[0].captionId, 2055);
    EXPECT_EQ(names(doc->m_Pressures), (QStringList{"Q1", "Q2"}));
}

// The first Cancel only leaves new mode: the list goes back to its first object and shows that
// force's stored intensity, 100, not the typed 3. The second Cancel closes with 2. Neither Cancel
// asks anything.
TEST_F(ObjectListTest, CancelInNewModeReturnsToTheFirstObjectWithoutAsking)
{
    DForceDlg dlg(0, kUnitsSI, doc->m_Forces);
    const int code = drive(dlg, [&] {
        click(dlg, ObjectListDlg::kNew);
        typeInto(dlg.item(ObjectListDlg::kNewName), QStringLiteral("f9"));
        typeInto(dlg.item(DForceDlg::kIntensity), QStringLiteral("3"));
        click(dlg, 2);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.m_bNewMode, 0);
        EXPECT_EQ(dlg.listCombo()->currentIndex(), 0);
        EXPECT_EQ(dlg.itemAs<QLineEdit>(DForceDlg::kIntensity)->text(), QStringLiteral("100"));
        click(dlg, 2);
    });
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(prompter.calls().empty());
    EXPECT_EQ(dlg.m_bListModified, 0);
}

// "q1" is refused with 2073 even though it is the selected object's own name in other letters, and
// the list stays unmodified. "strip" is then stored upper-cased. Each rename is answered by a
// queued timer set up before its click.
TEST_F(ObjectListTest, RenamesAreRefusedForAnyNameOfTheListItsOwnIncluded)
{
    DPressureDlg dlg(0, kUnitsSI, doc->m_Pressures);
    drive(dlg, [&] {
        answerRename(QStringLiteral("q1"));
        click(dlg, ObjectListDlg::kRename);
        EXPECT_EQ(dlg.m_bListModified, 0);
        answerRename(QStringLiteral("strip"));
        click(dlg, ObjectListDlg::kRename);
        click(dlg, 2);
    });
    EXPECT_EQ(prompter.messageIds(), (std::vector<int>{2073}));
    // A rename reaches the document even though the dialog was cancelled.
    EXPECT_EQ(names(doc->m_Pressures), (QStringList{"STRIP"}));
}

// With its only surcharge deleted, the dialog has no object to show and enters new mode. Cancel
// then closes it with 2, and the document's list stays empty.
TEST_F(ObjectListTest, DeletingTheLastObjectEntersNewModeAndCancelCommitsTheDeletion)
{
    DPressureDlg dlg(0, kUnitsSI, doc->m_Pressures);
    const int code = drive(dlg, [&] {
        click(dlg, ObjectListDlg::kDelete);
        EXPECT_EQ(dlg.m_bNewMode, 1);
        click(dlg, 2);
    });
    EXPECT_EQ(code, 2);
    EXPECT_EQ(prompter.messageIds(), (std::vector<int>{2056}));
    EXPECT_TRUE(doc->m_Pressures.empty());
}

// Choosing another object while the intensity is edited asks 2049 under the force dialog's
// caption. The answer stores the edit, which sets the list-modified flag before OK.
TEST_F(ObjectListTest, LeavingAnEditedObjectAsksToKeepItsEdits)
{
    DForceDlg dlg(0, kUnitsSI, doc->m_Forces);
    drive(dlg, [&] {
        ASSERT_EQ(dlg.listCombo()->count(), 2); // F1 and L1; the tie stays out
        typeInto(dlg.item(DForceDlg::kIntensity), QStringLiteral("-40"));
        choose(dlg, ObjectListDlg::kList, 1);
        EXPECT_EQ(dlg.m_bListModified, 1);
        click(dlg, 1);
    });
    EXPECT_EQ(prompter.messageIds(), (std::vector<int>{2049}));
    EXPECT_EQ(prompter.calls()[0].captionId, 2055);
    // Stored by a change of selection, the intensity keeps its sign.
    ASSERT_EQ(names(doc->m_Forces), (QStringList{"T1", "F1", "L1"}));
    EXPECT_FLOAT_EQ(doc->m_Forces[1]->Intensity, -40.0f);
}

// Language 1 and standard 3 are used so that the standards database has classes to offer. Only the
// first surcharge loses its class.
TEST_F(ObjectListTest, AnObjectWithoutClassUnderAStandardHoldsTheClassShown)
{
    CADODatabase db(true);
    ASSERT_TRUE(db.Open(
        CADODatabase::BuildConnectionString(QStringLiteral(STANDARDS_DB_PATH), QString())));
    const qint32 language = g_LanguageId;
    g_LanguageId = 1;
    doc->m_Pressures.front()->Class = 0;
    DPressureDlg dlg(3, kUnitsSI, doc->m_Pressures);
    dlg.setDatabase(&db);
    qint32 shown = 0;
    drive(dlg, [&] {
        auto* classes = dlg.itemAs<QComboBox>(ObjectListDlg::kClassCombo);
        EXPECT_GT(classes->count(), 1);
        EXPECT_TRUE(classes->isEnabled());
        // The class shown for an unclassed object must not count as the user's own edit.
        EXPECT_EQ(dlg.m_bEditPending, 0) << "the user has edited nothing";
        shown = classes->currentData().toInt();
        click(dlg, 1);
    });
    // The global language is restored before the test-level ASSERT below, so a failure cannot
    // leave it changed for later tests.
    g_LanguageId = language;
    EXPECT_EQ(prompter.messageIds(), std::vector<int>{});
    ASSERT_EQ(doc->m_Pressures.size(), 1u);
    EXPECT_NE(shown, 0);
    EXPECT_EQ(doc->m_Pressures[0]->Class, shown);
}

// The soil, force, surcharge and tie dialogs on a project whose objects have
// no partial-factor class: each force, surcharge or tie the user has seen holds
// the class its combo showed once OK is pressed, without a question; Esc
// stores nothing. A soil without a class shows none and keeps none (a change
// of standard leaves the unit weights to be chosen), also when browsed.
struct ClassCase
{
    const char* name;
    // The command passed to EditObjectList, which picks the dialog.
    int command;
    int downs;         // objects the user moves on to in the list before the key
    Qt::Key key;       // that ends the dialog
    const char* given; // per object of the kind, in the document's order: 1 a class, 0 none
};

void PrintTo(const ClassCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClassShownTest : public ObjectListTest, public ::testing::WithParamInterface<ClassCase>
{
};

// Every soil class, force class and surcharge class is cleared, then the dialog runs against the
// standards database. `shown` records the class combo's value for the first object and after each
// Down key. That is the order the list visits the objects in.
TEST_P(ClassShownTest, OkStoresTheClassShownWithoutAsking)
{
    const ClassCase& c = GetParam();
    CADODatabase db(true);
    ASSERT_TRUE(db.Open(
        CADODatabase::BuildConnectionString(QStringLiteral(STANDARDS_DB_PATH), QString())));
    const qint32 language = g_LanguageId;
    g_LanguageId = 1;
    // The document's own standard is set, since EditObjectList builds the dialog from the document
    // rather than being handed the standard.
    doc->m_nStandardId = 3;
    // The sample's objects without their classes.
    for (auto& soil : doc->m_Soils) {
        soil->UnitWeightClass = soil->FrictionClass = 0;
        soil->CohesionClass = soil->UndrainedClass = 0;
    }
    for (auto& force : doc->m_Forces)
        force->Class = 0;
    for (auto& pressure : doc->m_Pressures)
        pressure->Class = 0;
    std::vector<qint32> shown; // the class each object showed, in the list's order
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<ObjectListDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        QApplication::setActiveWindow(dlg);
        QComboBox* list = dlg->listCombo();
        auto* classes = dlg->itemAs<QComboBox>(ObjectListDlg::kClassCombo);
        ASSERT_NE(classes, nullptr);
        // The list has focus, so Down walks through its objects and the final key goes to it.
        list->setFocus();
        shown.push_back(classes->currentData().toInt());
        for (int i = 0; i < c.downs; ++i) {
            QTest::keyClick(list, Qt::Key_Down);
            shown.push_back(classes->currentData().toInt());
        }
        // Return presses OK, and Escape cancels.
        QTest::keyClick(dlg->focusWidget(), c.key);
        if (dlg->isVisible())
            dlg->done(99);
    });
    const bool changed = EditObjectList(*doc, c.command, nullptr, &db);
    g_LanguageId = language;
    EXPECT_EQ(prompter.messageIds(), std::vector<int>{});
    std::string given;
    std::vector<qint32> stored; // the class of each object of the list, in its order
    // A soil counts as classed only when both its unit-weight and friction classes are set. Forces
    // and ties share one document list and are split by their type, so each command sees only its
    // own kind.
    if (c.command == CommandId::Soils)
        for (const auto& s : doc->m_Soils)
            given += (s->UnitWeightClass != 0 && s->FrictionClass != 0) ? '1' : '0';
    else if (c.command == CommandId::Pressures)
        for (const auto& p : doc->m_Pressures)
            stored.push_back(p->Class);
    else
        for (const auto& f : doc->m_Forces)
            if ((f->Type == OForce::kTie) == (c.command == CommandId::Ties))
                stored.push_back(f->Class);
    // For soils `stored` stays empty and `given` is already built.
    for (qint32 cls : stored)
        given += cls != 0 ? '1' : '0';
    EXPECT_EQ(given, c.given);
    // What is stored is the class the combo showed, not merely some class.
    for (size_t i = 0; i < stored.size() && i < shown.size(); ++i) {
        if (stored[i] != 0) {
            EXPECT_EQ(stored[i], shown[i]) << "object " << i;
        }
    }
    // EditObjectList reports a change exactly when some class was stored.
    EXPECT_EQ(changed, given.find('1') != std::string::npos);
}

// The sample holds two soils and two non-tie forces. One Down therefore visits both of them, and
// "11" means both were stored.
INSTANTIATE_TEST_SUITE_P(
    EveryClassCombo, ClassShownTest,
    ::testing::Values(ClassCase{"SoilShownNone", CommandId::Soils, 0, Qt::Key_Return, "00"},
                      ClassCase{"SoilsBrowsedKeepNone", CommandId::Soils, 1, Qt::Key_Return, "00"},
                      ClassCase{"ForcesBrowsed", CommandId::Forces, 1, Qt::Key_Return, "11"},
                      ClassCase{"Surcharge", CommandId::Pressures, 0, Qt::Key_Return, "1"},
                      ClassCase{"Tie", CommandId::Ties, 0, Qt::Key_Return, "1"},
                      ClassCase{"EscStoresNothing", CommandId::Forces, 1, Qt::Key_Escape, "00"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- soils

TEST_F(ObjectListTest, NewSoilsTakeTheirValuesInTheProjectUnits)
{
    // An imperial project: labels show psf and pcf. The class combo is disabled without a
    // standard. The values typed are converted to the stored units by the dialog's own factors.
    // The first OK creates GRAVEL and the second closes the dialog.
    DSoilDlg dlg(0, kUnitsImperial, doc->m_Soils, doc->m_Strata, doc->m_BlockWalls,
                 doc->m_GabionWalls, doc->m_OstrelWalls);
    drive(dlg, [&] {
        EXPECT_TRUE(dlg.itemAs<QLabel>(DSoilDlg::kCohesionLabel)->text().endsWith(" [psf]:"));
        EXPECT_TRUE(dlg.itemAs<QLabel>(DSoilDlg::kWeightLabel)->text().endsWith(" [pcf]"));
        EXPECT_FALSE(dlg.itemAs<QComboBox>(ObjectListDlg::kClassCombo)->isEnabled());
        click(dlg, ObjectListDlg::kNew);
        typeInto(dlg.item(ObjectListDlg::kNewName), QStringLiteral("gravel"));
        typeInto(dlg.item(DSoilDlg::kFriction), QStringLiteral("38"));
        typeInto(dlg.item(DSoilDlg::kCohesion), QStringLiteral("100"));
        typeInto(dlg.item(DSoilDlg::kDry), QStringLiteral("110"));
        typeInto(dlg.item(DSoilDlg::kWet), QStringLiteral("125"));
        click(dlg, 1);
        click(dlg, 1);
    });
    ASSERT_EQ(names(doc->m_Soils), (QStringList{"Clay", "Sand", "GRAVEL"}));
    const OSoil& gravel = *doc->m_Soils[2];
    EXPECT_FLOAT_EQ(gravel.Friction, 38.0f);
    EXPECT_NEAR(gravel.Cohesion, 4.7897, 0.0001);      // 100 psf
    EXPECT_NEAR(gravel.WetUnitWeight, 19.6426, 0.0001); // 125 pcf
    EXPECT_NEAR(gravel.DryUnitWeight, 17.2855, 0.0001);
    // Without the deformation dialog a new soil is elastic.
    EXPECT_EQ(gravel.Model, 4);
    EXPECT_FLOAT_EQ(gravel.Poisson, 0.3f);
    EXPECT_FLOAT_EQ(gravel.Skempton, 1.0f);
    // With no standard, the new soil is given no classes.
    EXPECT_EQ(gravel.UnitWeightClass + gravel.FrictionClass + gravel.CohesionClass, 0);
}

// Typing a positive Ru hides the dry weight at once, before OK. On OK, Ru 0.25 is stored and the
// dry weight is set equal to the wet one, 19.
TEST_F(ObjectListTest, APositiveRuHidesTheDryWeightAndOkMakesItTheWetOne)
{
    DSoilDlg dlg(0, kUnitsSI, doc->m_Soils, doc->m_Strata, doc->m_BlockWalls,
                 doc->m_GabionWalls, doc->m_OstrelWalls);
    drive(dlg, [&] {
        EXPECT_FALSE(dlg.item(DSoilDlg::kDry)->isHidden());
        typeInto(dlg.item(DSoilDlg::kRu), QStringLiteral("0.5"));
        EXPECT_TRUE(dlg.item(DSoilDlg::kDry)->isHidden());
        EXPECT_TRUE(dlg.item(DSoilDlg::kDryLabel)->isHidden());
        typeInto(dlg.item(DSoilDlg::kRu), QString());
        EXPECT_TRUE(dlg.item(DSoilDlg::kDry)->isHidden()) << "an empty Ru is no number";
        typeInto(dlg.item(DSoilDlg::kRu), QStringLiteral("0.25"));
        click(dlg, 1);
    });
    const OSoil& clay = *doc->m_Soils[0];
    EXPECT_FLOAT_EQ(clay.Ru, 0.25f);
    EXPECT_FLOAT_EQ(clay.DryUnitWeight, clay.WetUnitWeight);
    EXPECT_FLOAT_EQ(clay.WetUnitWeight, 19.0f);
}

TEST_F(ObjectListTest, AUsedSoilCannotBeDeletedAndTheStrataFollowTheEditedSoils)
{
    // Kept only to check that the first stratum starts on the clay. After OK the test compares
    // against the soil now first in the list, which need not be the same object.
    OSoil* oldClay = doc->m_Soils[0].get();
    ASSERT_EQ(doc->m_Strata[0]->Soil.get(), oldClay);
    DSoilDlg dlg(0, kUnitsSI, doc->m_Soils, doc->m_Strata, doc->m_BlockWalls,
                 doc->m_GabionWalls, doc->m_OstrelWalls);
    drive(dlg, [&] {
        EXPECT_FALSE(dlg.item(ObjectListDlg::kDelete)->isEnabled());
        // Called directly, past the disabled button. The soil count staying 2 shows the delete was
        // refused by the handler itself.
        dlg.OnDelete(); // as if the button were pressed anyway
        EXPECT_EQ(dlg.listCombo()->count(), 2);
        click(dlg, ObjectListDlg::kNew);
        typeInto(dlg.item(ObjectListDlg::kNewName), QStringLiteral("fill"));
        click(dlg, 1);
        EXPECT_TRUE(dlg.item(ObjectListDlg::kDelete)->isEnabled()) << "nothing uses a new soil";
        choose(dlg, ObjectListDlg::kList, 0);
        typeInto(dlg.item(DSoilDlg::kCohesion), QStringLiteral("12"));
        click(dlg, 1);
    });
    // The one question comes from OK on the edited clay. Creating FILL asked nothing.
    EXPECT_EQ(prompter.messageIds(), (std::vector<int>{2049}));
    ASSERT_EQ(names(doc->m_Soils), (QStringList{"Clay", "Sand", "FILL"}));
    OSoil* clay = doc->m_Soils[0].get();
    EXPECT_FLOAT_EQ(clay->Cohesion, 12.0f);
    EXPECT_EQ(doc->m_Strata[0]->Soil.get(), clay);
    EXPECT_EQ(doc->m_Strata[1]->Soil.get(), doc->m_Soils[1].get());
    // The bedrock stratum has no soil before or after the edit.
    EXPECT_EQ(doc->m_Strata[2]->Soil.get(), nullptr); // bedrock
    EXPECT_EQ(clay->Link.get(), nullptr);
}

// Poisson 0.6 is refused with one message and the dialog stays open. 0.5 is accepted, so the bound
// includes 0.5. Consolidation disables the modulus and enables the compression index. OK then
// stores model 3, with both preconsolidation values 80.
TEST_F(ObjectListTest, TheDeformationDialogKeepsWhatOkConfirmsAndRefusesPoissonAboveHalf)
{
    OSoil soil;
    DDeformationParameterDlg dlg(kUnitsSI, soil);
    const int code = drive(dlg, [&] {
        typeInto(dlg.item(DDeformationParameterDlg::kPoisson), QStringLiteral("0.6"));
        click(dlg, 1);
        EXPECT_TRUE(dlg.isVisible());
        typeInto(dlg.item(DDeformationParameterDlg::kPoisson), QStringLiteral("0.5"));
        click(dlg, DDeformationParameterDlg::kConsolidation);
        EXPECT_FALSE(dlg.item(DDeformationParameterDlg::kModulus)->isEnabled());
        EXPECT_TRUE(dlg.item(DDeformationParameterDlg::kCompression)->isEnabled());
        typeInto(dlg.item(DDeformationParameterDlg::kCompression), QStringLiteral("0.2"));
        typeInto(dlg.item(DDeformationParameterDlg::kPreconsolidation), QStringLiteral("80"));
        click(dlg, 1);
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(prompter.calls().size(), 1u); // the range message
    EXPECT_EQ(dlg.m_bModified, 1);
    EXPECT_EQ(soil.Model, 3);
    EXPECT_FLOAT_EQ(soil.Compression, 0.2f);
    EXPECT_FLOAT_EQ(soil.Poisson, 0.5f);
    EXPECT_FLOAT_EQ(soil.Preconsolidation, 80.0f);
    EXPECT_FLOAT_EQ(soil.Preconsolidation2, 80.0f);
    EXPECT_EQ(soil.NormallyConsolidated, 0);

    // A second dialog on a fresh soil: a modulus typed and then cancelled leaves the soil's
    // default of 0.
    OSoil untouched;
    DDeformationParameterDlg cancelled(kUnitsSI, untouched);
    drive(cancelled, [&] {
        typeInto(cancelled.item(DDeformationParameterDlg::kModulus), QStringLiteral("5000"));
        click(cancelled, 2);
    });
    EXPECT_FLOAT_EQ(untouched.ElasticModulus, 0.0f);
}

// --- strata

TEST_F(ObjectListTest, AStratumWhoseXDoesNotIncreaseIsRefusedAndKeepsItsTable)
{
    // X 0, 10, 10 does not increase, so OK gives 2074 under the strata caption. The dialog stays
    // in new mode with the table as typed. Grid row 0 is the header, so row 3 is the third point.
    // Raising its X to 20 lets OK create LENS. Points are stored at 10000 per metre: 20 becomes
    // 200000 and -2 becomes -20000.
    DStrataDlg dlg(kUnitsSI, doc->m_Strata, doc->m_Soils);
    drive(dlg, [&] {
        click(dlg, ObjectListDlg::kNew);
        EXPECT_TRUE(dlg.item(DStrataDlg::kSoil)->isEnabled());
        typeInto(dlg.item(ObjectListDlg::kNewName), QStringLiteral("lens"));
        typeRows(dlg, {{"0", "-1"}, {"10", "-1.5"}, {"10", "-2"}});
        click(dlg, 1);
        EXPECT_EQ(dlg.m_bNewMode, 1);
        auto* grid = dlg.findChild<CFlexGrid*>();
        EXPECT_EQ(grid->TextMatrix(3, 1), QStringLiteral("10"));
        EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("-2"));
        grid->SetTextMatrix(3, 1, QStringLiteral("20"));
        choose(dlg, DStrataDlg::kSoil, 1);
        click(dlg, 1);
        EXPECT_EQ(dlg.m_bNewMode, 0);
        click(dlg, 1);
    });
    EXPECT_EQ(prompter.messageIds(), (std::vector<int>{2074}));
    EXPECT_EQ(prompter.calls()[0].captionId, 2051);
    ASSERT_EQ(names(doc->m_Strata), (QStringList{"Top", "Middle", "Rock", "LENS"}));
    const OStrata& lens = *doc->m_Strata[3];
    EXPECT_EQ(lens.Soil.get(), doc->m_Soils[1].get());
    ASSERT_EQ(lens.Points.size(), 3u);
    EXPECT_EQ(lens.Points[2]->X, 200000);
    EXPECT_EQ(lens.Points[2]->Y, -20000);
}

TEST_F(ObjectListTest, BedrockClearsTheSoilAndUncheckingItOffersTheFirst)
{
    // The imperial table header shows feet. Checking bedrock disables the soil combo and clears it
    // to -1. Unchecking enables it and picks index 0. A third click checks it again before OK, so
    // bedrock is what is stored.
    DStrataDlg dlg(kUnitsImperial, doc->m_Strata, doc->m_Soils);
    drive(dlg, [&] {
        auto* grid = dlg.findChild<CFlexGrid*>();
        EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("X [ft]"));
        auto* soil = dlg.itemAs<QComboBox>(DStrataDlg::kSoil);
        click(dlg, DStrataDlg::kBedrock);
        EXPECT_FALSE(soil->isEnabled());
        EXPECT_EQ(soil->currentIndex(), -1);
        click(dlg, DStrataDlg::kBedrock);
        EXPECT_TRUE(soil->isEnabled());
        EXPECT_EQ(soil->currentIndex(), 0);
        click(dlg, DStrataDlg::kBedrock);
        click(dlg, 1);
    });
    EXPECT_EQ(doc->m_Strata[0]->BedRock, 1);
    EXPECT_EQ(doc->m_Strata[0]->Soil.get(), nullptr);
}

// --- water lines

struct WaterCase
{
    const char* name;
    // Point rows as typed: X, Y, then an optional lower level.
    std::vector<QStringList> rows;
    std::vector<int> messages; // text ids; a conflict shows its caption
    // Text id whose text the first message must carry as its caption; 0 when no caption is
    // checked.
    int caption;
};

void PrintTo(const WaterCase& c, std::ostream* os)
{
    *os << c.name;
}

class WaterCheckTest : public ObjectListTest, public ::testing::WithParamInterface<WaterCase>
{
};

// The project's line WT runs from (0, -2) to (40, 1) without lower levels.
TEST_P(WaterCheckTest, ANewLineIsComparedWithTheOthers)
{
    const WaterCase& c = GetParam();
    // After an accepted line, the Cancel closes the dialog. After a refusal, the Cancel only
    // leaves new mode and drive ends the dialog with 99. Either way the document holds one line,
    // or two if the new line was accepted.
    DWaterDlg dlg(kUnitsSI, doc->m_WaterLines);
    drive(dlg, [&] {
        click(dlg, ObjectListDlg::kNew);
        typeInto(dlg.item(ObjectListDlg::kNewName), QStringLiteral("perched"));
        typeRows(dlg, c.rows);
        click(dlg, 1);
        click(dlg, 2);
    });
    const bool refused = !c.messages.empty();
    EXPECT_EQ(doc->m_WaterLines.size(), refused ? 1u : 2u);
    EXPECT_EQ(prompter.messageIds(), c.messages);
    if (refused && c.caption) {
        EXPECT_EQ(prompter.calls()[0].caption, LanguagePack::text(c.caption));
    }
}

// SideBySide starts at x 40, where WT ends, and is accepted. XBackwards is refused with the same
// message as strata.
INSTANTIATE_TEST_SUITE_P(
    Lines, WaterCheckTest,
    ::testing::Values(
        WaterCase{"OverlapsWithoutLowerLevels", {{"10", "3"}, {"20", "3"}}, {0}, 2120},
        WaterCase{"SideBySide", {{"40", "3"}, {"50", "3"}}, {}, 0},
        WaterCase{"PerchedAbove", {{"10", "6", "4"}, {"20", "6", "4"}}, {}, 0},
        WaterCase{"PerchedAcrossTheLevel", {{"10", "-3", "-4"}, {"30", "3", "2"}}, {0}, 2118},
        WaterCase{"XBackwards", {{"20", "6", "4"}, {"10", "6", "4"}}, {2074}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectListTest, WaterPointsKeepLowerLevelsAndPressures)
{
    // The colour answer is queued before the colour button is clicked. The first OK is refused
    // because of the "x", and the table keeps it. After it becomes 1.5 the next OK creates DEEP,
    // and the pressure 9.81 is still in the table. The third OK closes the dialog.
    DWaterDlg dlg(kUnitsSI, doc->m_WaterLines);
    drive(dlg, [&] {
        click(dlg, ObjectListDlg::kNew);
        typeInto(dlg.item(ObjectListDlg::kNewName), QStringLiteral("deep"));
        prompter.answerColour(0x00ff8000u);
        click(dlg, ObjectListDlg::kChooseColour);
        typeRows(dlg, {{"50", "2", "5", "9.81"}, {"60", "2", "x", ""}, {"70", "2", "", ""}});
        // A lower level that is no number is refused, as an X or a Y is.
        click(dlg, 1);
        auto* grid = dlg.findChild<CFlexGrid*>();
        EXPECT_EQ(grid->TextMatrix(2, 3), QStringLiteral("x"));
        grid->SetTextMatrix(2, 3, QStringLiteral("1.5"));
        click(dlg, 1);
        EXPECT_EQ(grid->TextMatrix(1, 4), QStringLiteral("9.81"));
        click(dlg, 1);
    });
    // The colour chosen, then the one message.
    ASSERT_EQ(prompter.calls().size(), 2u);
    // The refusal names the bad cell in free text rather than by a message id.
    EXPECT_EQ(prompter.calls()[1].kind, ScriptedPrompter::Call::MessageText);
    EXPECT_TRUE(prompter.calls()[1].text.contains(QStringLiteral("\"x\" in row 2")))
        << prompter.calls()[1].text.toStdString();
    ASSERT_EQ(doc->m_WaterLines.size(), 2u);
    const OWater& deep = *doc->m_WaterLines[1];
    EXPECT_EQ(deep.Number, -1);
    EXPECT_EQ(quint32(deep.Colour), 0x00ff8000u);
    ASSERT_EQ(deep.Points.size(), 3u);
    EXPECT_EQ(deep.Points[0]->W, 20000) << "a lower level above the level is the level";
    EXPECT_EQ(deep.Points[0]->Z, 10000) << "9.81 kPa is 1 m of water";
    EXPECT_EQ(deep.Points[1]->W, 15000) << "the lower level typed again";
    // An empty lower level is stored as kAbsentFixed and an empty pressure as 0.
    EXPECT_EQ(deep.Points[2]->W, kAbsentFixed);
    EXPECT_EQ(deep.Points[2]->Z, 0);
}

// --- forces and surcharges

TEST_F(ObjectListTest, ForcesAreCheckedForPitchAndSlopeAndLeaveTheTiesAlone)
{
    // Type 0 shows an intensity in kN/m. Choosing type 1 switches it to kN, shows the pitch, and
    // stores kRepeated. Pitch 0 is refused with 2137. Slope 90.5 is then refused with 2089, while
    // 90 is accepted.
    DForceDlg dlg(0, kUnitsSI, doc->m_Forces);
    drive(dlg, [&] {
        click(dlg, ObjectListDlg::kNew);
        auto* label = dlg.itemAs<QLabel>(DForceDlg::kIntensityLabel);
        EXPECT_TRUE(label->text().endsWith(" [kN/m]:"));
        typeInto(dlg.item(ObjectListDlg::kNewName), QStringLiteral("row"));
        choose(dlg, DForceDlg::kType, 1);
        EXPECT_TRUE(label->text().endsWith(" [kN]:"));
        EXPECT_FALSE(dlg.item(DForceDlg::kPitch)->isHidden());
        typeInto(dlg.item(DForceDlg::kIntensity), QStringLiteral("-10"));
        typeInto(dlg.item(DForceDlg::kSlope), QStringLiteral("90.5"));
        click(dlg, 1); // pitch 0
        typeInto(dlg.item(DForceDlg::kPitch), QStringLiteral("2.5"));
        click(dlg, 1); // slope
        typeInto(dlg.item(DForceDlg::kSlope), QStringLiteral("90"));
        click(dlg, 1);
        click(dlg, 1);
    });
    EXPECT_EQ(prompter.messageIds(), (std::vector<int>{2137, 2089}));
    ASSERT_EQ(names(doc->m_Forces), (QStringList{"T1", "F1", "L1", "ROW"}));
    const OForce& row = *doc->m_Forces[3];
    EXPECT_EQ(row.Type, OForce::kRepeated);
    // Typed as -10; OK stores it as 10.
    EXPECT_FLOAT_EQ(row.Intensity, 10.0f);
    EXPECT_FLOAT_EQ(row.Pitch, 2.5f);
    // The tie in the same document list is not touched by the force dialog.
    EXPECT_FLOAT_EQ(doc->m_Forces[0]->Intensity, 200.0f);
}

TEST_F(ObjectListTest, ANewSurchargeRunsLeftToRightAndNeedsTwoEnds)
{
    // Equal ends are refused with 2138. From 10 and To 5 are stored in increasing order: FromX
    // 50000, ToX 100000.
    DPressureDlg dlg(0, kUnitsSI, doc->m_Pressures);
    drive(dlg, [&] {
        click(dlg, ObjectListDlg::kNew);
        typeInto(dlg.item(ObjectListDlg::kNewName), QStringLiteral("q2"));
        typeInto(dlg.item(DPressureDlg::kFrom), QStringLiteral("10"));
        typeInto(dlg.item(DPressureDlg::kTo), QStringLiteral("10"));
        click(dlg, 1);
        typeInto(dlg.item(DPressureDlg::kTo), QStringLiteral("5"));
        typeInto(dlg.item(DPressureDlg::kIntensity), QStringLiteral("15"));
        click(dlg, 1);
        click(dlg, 1);
    });
    EXPECT_EQ(prompter.messageIds(), (std::vector<int>{2138}));
    ASSERT_EQ(doc->m_Pressures.size(), 2u);
    EXPECT_EQ(doc->m_Pressures[1]->FromX, 50000);
    EXPECT_EQ(doc->m_Pressures[1]->ToX, 100000);
    EXPECT_FLOAT_EQ(doc->m_Pressures[1]->Intensity, 15.0f);
}

// --- ties

struct TieCase
{
    const char* name;
    const char* abscissa;
    const char* length;
    const char* pitch;
    const char* angle;
    const char* tension;
    int message; // 0: accepted, or refused with `refusal`
    // Full text the one message must have, when it has no id.
    const char* refusal = nullptr;
};

void PrintTo(const TieCase& c, std::ostream* os)
{
    *os << c.name;
}

class TieCheckTest : public ObjectListTest, public ::testing::WithParamInterface<TieCase>
{
};

TEST_P(TieCheckTest, ANewTieIsCheckedInOrder)
{
    const TieCase& c = GetParam();
    // After a refusal the dialog stays in new mode with the typed text kept, and the Cancel only
    // leaves new mode. The document's three forces gain the tie only when it was accepted.
    DTieDlg dlg(0, kUnitsSI, doc->m_Forces, doc->m_Segments);
    drive(dlg, [&] {
        click(dlg, ObjectListDlg::kNew);
        typeInto(dlg.item(ObjectListDlg::kNewName), QStringLiteral("t2"));
        typeInto(dlg.item(DTieDlg::kAbscissa), c.abscissa);
        typeInto(dlg.item(DTieDlg::kLength), c.length);
        typeInto(dlg.item(DTieDlg::kPitch), c.pitch);
        typeInto(dlg.item(DTieDlg::kAngle), c.angle);
        typeInto(dlg.item(DTieDlg::kTension), c.tension);
        click(dlg, 1);
        if (c.message || c.refusal) {
            // Nothing typed is lost.
            EXPECT_EQ(dlg.m_bNewMode, 1);
            EXPECT_EQ(dlg.itemAs<QLineEdit>(DTieDlg::kAbscissa)->text(), c.abscissa);
            EXPECT_EQ(dlg.itemAs<QLineEdit>(DTieDlg::kTension)->text(), c.tension);
        }
        click(dlg, 2);
    });
    const bool refused = c.message || c.refusal;
    EXPECT_EQ(prompter.messageIds(), refused ? std::vector<int>{c.message} : std::vector<int>{});
    if (c.refusal) {
        ASSERT_EQ(prompter.calls().size(), 1u);
        EXPECT_EQ(prompter.calls()[0].text.toStdString(), c.refusal);
    }
    EXPECT_EQ(doc->m_Forces.size(), refused ? 3u : 4u);
}

// Checked in this order: abscissa 55 lies past the ground, which ends at x 40, giving 2178. The
// angle is refused above 180 with 2090. Tension 0 is refused with 2136.
INSTANTIATE_TEST_SUITE_P(
    Ties, TieCheckTest,
    ::testing::Values(TieCase{"Accepted", "12", "8", "2", "0", "100", 0},
                      TieCase{"BeyondTheProfile", "55", "8", "2", "105", "100", 2178},
                      // One message for the length, whatever is wrong with it: the
                      // range the project text reads it with.
                      TieCase{"NoLength", "12", "0", "2", "105", "100", 0,
                              "Length [m]: Enter a number more than 0 and at most 100000."},
                      TieCase{"NegativeLength", "12", "-5", "2", "105", "100", 0,
                              "Length [m]: Enter a number more than 0 and at most 100000."},
                      TieCase{"LengthBeyondTheSection", "12", "1e7", "2", "105", "100", 0,
                              "Length [m]: Enter a number more than 0 and at most 100000."},
                      TieCase{"AngleAbove180", "12", "8", "2", "180.5", "100", 2090},
                      TieCase{"NoTension", "12", "8", "2", "105", "0", 2136}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectListTest, APitchOfOneMetreIsRefusedInTheDisplayUnit)
{
    // Imperial: a pitch of 3.28 ft is just under 1 m and is refused. 3.3 is accepted. The first
    // remaining OK creates T2 and the last one closes the dialog.
    DTieDlg dlg(0, kUnitsImperial, doc->m_Forces, doc->m_Segments);
    drive(dlg, [&] {
        click(dlg, ObjectListDlg::kNew);
        typeInto(dlg.item(ObjectListDlg::kNewName), QStringLiteral("t2"));
        typeInto(dlg.item(DTieDlg::kAbscissa), QStringLiteral("40"));
        typeInto(dlg.item(DTieDlg::kLength), QStringLiteral("20"));
        typeInto(dlg.item(DTieDlg::kTension), QStringLiteral("1000"));
        typeInto(dlg.item(DTieDlg::kAngle), QStringLiteral("100"));
        typeInto(dlg.item(DTieDlg::kPitch), QStringLiteral("3.28"));
        click(dlg, 1);
        typeInto(dlg.item(DTieDlg::kPitch), QStringLiteral("3.3"));
        click(dlg, 1);
        click(dlg, 1);
    });
    ASSERT_EQ(prompter.calls().size(), 1u);
    // 1 m and 100 000 m in feet (0.3048 m each), to 15 digits.
    EXPECT_EQ(prompter.calls()[0].text.toStdString(),
              "Pitch [ft]: Enter a number more than 3.28083989501312 and at most "
              "328083.989501312.");
    // After the tie dialog the tie T1 follows F1 and L1 in the document, with the new tie last.
    ASSERT_EQ(names(doc->m_Forces), (QStringList{"F1", "L1", "T1", "T2"}));
    // The angle typed as 100 is stored as slope -10.
    EXPECT_FLOAT_EQ(doc->m_Forces[3]->Slope, -10.0f);
}

TEST_F(ObjectListTest, LeavingTheHeadFieldsPutsTheHeadOnTheGround)
{
    // The ground of the sample: level 0 to x 10, rising to 5 at x 20, level to 40.
    DTieDlg dlg(0, kUnitsSI, doc->m_Forces, doc->m_Segments);
    // The ground rises 5 m over x 10 to 20, 0.5 per metre. Traced: x 12 gives y 1. x 15 gives 2.5.
    // y 4 gives x 10 + 4 × 2 = 18. y 9 is above the top, so the head goes to (20, 5). Once the
    // head is given, y 3 stays and x stays 20.
    drive(dlg, [&] {
        auto* x = dlg.itemAs<QLineEdit>(DTieDlg::kAbscissa);
        auto* y = dlg.itemAs<QLineEdit>(DTieDlg::kHead);
        EXPECT_EQ(x->text(), QStringLiteral("12"));
        EXPECT_EQ(y->text(), QStringLiteral("1"));
        typeInto(x, QStringLiteral("15"));
        y->setFocus(); // leaves the abscissa
        EXPECT_EQ(y->text(), QStringLiteral("2.5"));
        typeInto(y, QStringLiteral("4"));
        x->setFocus(); // leaves the elevation: along the slope to level 4
        EXPECT_EQ(x->text(), QStringLiteral("18"));
        EXPECT_EQ(y->text(), QStringLiteral("4"));
        typeInto(y, QStringLiteral("9"));
        x->setFocus(); // above the slope: its top, before the level ground
        EXPECT_EQ(x->text(), QStringLiteral("20"));
        EXPECT_EQ(y->text(), QStringLiteral("5"));
        click(dlg, DTieDlg::kGivenHead);
        typeInto(y, QStringLiteral("3"));
        x->setFocus();
        EXPECT_EQ(x->text(), QStringLiteral("20")) << "a given head stays where it is typed";
        click(dlg, 1);
    });
    ASSERT_EQ(names(doc->m_Forces), (QStringList{"F1", "L1", "T1"}));
    const OForce& tie = *doc->m_Forces[2];
    // Fixed units of 10000 per metre: x 20 is 200000 and head 3 is 30000.
    EXPECT_EQ(tie.X, 200000);
    EXPECT_EQ(tie.GivenHead, 1);
    EXPECT_EQ(tie.HeadY, 30000);
    EXPECT_FLOAT_EQ(doc->m_Forces[0]->Intensity, 100.0f) << "the forces are untouched";
}

} // namespace

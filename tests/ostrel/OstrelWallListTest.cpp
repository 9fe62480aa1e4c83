#include "app/ProgramWizards.h"
#include "dialogs/controls/DRenameDlg.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "document/files/ProjectTextFile.h"
#include "model/OOstrel.h"
#include "model/OPressure.h"
#include "ostrel/DOstrelDlg.h"
#include "ostrel/DOstrelSht.h"
#include "ostrel/OstrelEditDialogs.h"
#include "platform/CommandRouter.h"
#include "platform/CommandState.h"
#include "platform/ui/QtPrompter.h"
#include "standards/CADODatabase.h"
#include "standards/Settings.h"
#include "standards/WordFiles.h"
#include "tests/ostrel/OstrelTestSetup.h"
#include "tests/support/DocumentFakes.h"
#include "tests/support/InstalledPack.h"
#include "tests/support/ModalScript.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QComboBox>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using SheetScript = std::function<void(DOstrelSht&)>;

class OstrelWallListTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { OpenOstrelStandards(); }
    static void TearDownTestSuite() { g_StandardsDb.Close(); }

    OstrelWallListTest()
    {
        QtPrompter::setCurrent(&prompter);
        services.prompter = &prompter;
        services.wizards = &wizards;
        services.loadOstrelFacing = [](OOstrel& wall) { (void)wall.LoadFacingValues(g_StandardsDb); };
        doc = std::make_unique<CTolvenhartDoc>(services);
        const auto read = doc->ReadTextFile(testfiles::dataPath(QStringLiteral("document/ostrel.txt")));
        EXPECT_TRUE(read.ok());
        doc->RebuildUnmirrored();
        view = std::make_unique<FakeView>(doc.get());
    }
    ~OstrelWallListTest() override
    {
        view.reset();
        doc.reset();
        QtPrompter::setCurrent(nullptr);
    }

    // The wall list through its menu command; `script` works the list and closes it.
    void Manage(std::function<void(DOstrelDlg&)> script)
    {
        WhenShown<DOstrelDlg>(std::move(script));
        CommandRouter router;
        router.setChain([this] { return std::vector<CommandTarget*>{doc.get()}; });
        EXPECT_TRUE(router.execute(CommandId::OstrelWalls));
    }
    CommandState CommandOf(int id)
    {
        CommandRouter router;
        router.setChain([this] { return std::vector<CommandTarget*>{doc.get()}; });
        CommandState ui(id);
        router.update(ui);
        return ui;
    }
    // One button of the list with a sheet script for the sheet it opens.
    void Sheet(int button, SheetScript script)
    {
        Manage([button, script](DOstrelDlg& dlg) {
            WhenShown<DOstrelSht>([script](DOstrelSht& s) { script(s); });
            Click(dlg, button);
            dlg.reject();
        });
    }

    QByteArray ProjectText() const
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(ProjectTextFile::Write(*doc, buffer).ok());
        return buffer.data();
    }
    QStringList Section() const { return SectionLines(*doc); }
    bool Repainted() { return view->TakeHint(4); }
    OOstrel& Wall(const char* name)
    {
        for (auto& w : doc->m_OstrelWalls)
            if (w->Name == QLatin1String(name))
                return *w;
        ADD_FAILURE() << "no wall " << name;
        return *doc->m_OstrelWalls.front();
    }
    OPressure* Surcharge(const char* name) const
    {
        for (auto& p : doc->m_Pressures)
            if (p->Name == QLatin1String(name))
                return p.get();
        return nullptr;
    }
    void AddSurcharge(const char* name, float intensity)
    {
        auto load = std::make_unique<OPressure>();
        load->Name = QLatin1String(name);
        load->Intensity = intensity;
        doc->m_Pressures.push_back(std::move(load));
    }
    // A copy of the sample wall under another name, using surcharge `tag`.
    void AddWall(const char* name, const char* tag)
    {
        auto wall = std::make_unique<OOstrel>(*doc->m_OstrelWalls.front());
        wall->Name = QLatin1String(name);
        wall->LoadTag = QLatin1String(tag);
        doc->m_OstrelWalls.push_back(std::move(wall));
    }

    // The surcharge dialog of the sheet's geometry page, ended by `script`.
    static void OpenSurcharge(DOstrelSht& s, std::function<void(DOstrelCaricoDLg&)> script)
    {
        WhenShown<DOstrelCaricoDLg>(std::move(script));
        s.m_pGeometry->OnLoad();
    }
    static void TypeSurcharge(DOstrelSht& s, const char* name, const char* intensity)
    {
        OpenSurcharge(s, [name, intensity](DOstrelCaricoDLg& d) {
            Type(d, DOstrelLoadDLg::kName, QLatin1String(name));
            Type(d, DOstrelLoadDLg::kIntensity, QLatin1String(intensity));
            Click(d, 1);
        });
    }
    // From the general-data page through the other pages to Finish.
    static void NextToFinish(DOstrelSht& s)
    {
        while (s.activeIndex() < 3)
            ASSERT_TRUE(s.next()) << "page " << s.activeIndex();
        EXPECT_TRUE(s.finish());
    }

    InstalledPack pack{ENGLISH_PACK};
    ScriptedPrompter prompter;
    ProgramWizards wizards;
    DocumentServices services;
    std::unique_ptr<CTolvenhartDoc> doc;
    std::unique_ptr<FakeView> view;
};

TEST_F(OstrelWallListTest, WallsAreCreatedEditedRenamedAndDeletedFromTheMenu)
{
    ASSERT_TRUE(pack.ok());
    EXPECT_TRUE(CommandOf(CommandId::OstrelWalls).enabled);
    const QStringList bare = Section();
    const OOstrel& sample = *doc->m_OstrelWalls.front();
    const QPoint sampleTop = sample.CornersA[3];

    // New: a 4 m wall whose face stands 2 m lower than the sample's; the list
    // goes back ordered by that ordinate, so the new wall comes first.
    Sheet(WallListDlg::kNew, [](DOstrelSht& s) {
        ASSERT_TRUE(s.activateStartPage());
        EXPECT_TRUE(s.m_pGeneral->item(DOstrelDatiGeneraliPrp::kName)->isEnabled());
        Type(*s.m_pGeneral, DOstrelDatiGeneraliPrp::kName, QStringLiteral("ow1"));
        EXPECT_FALSE(s.next()) << "the name is taken";
        Type(*s.m_pGeneral, DOstrelDatiGeneraliPrp::kName, QStringLiteral("ow2"));
        Type(*s.m_pGeneral, DOstrelDatiGeneraliPrp::kAbscissa, QStringLiteral("-10"));
        Type(*s.m_pGeneral, DOstrelDatiGeneraliPrp::kOrdinate, QStringLiteral("-2"));
        ASSERT_TRUE(s.next());
        Type(*s.m_pGeometry, OstrelGeometryPage::kEdits[0], QStringLiteral("4"));
        Type(*s.m_pGeometry, OstrelGeometryPage::kEdits[1], QStringLiteral("4"));
        EXPECT_FALSE(s.next()) << "as deep as high";
        Type(*s.m_pGeometry, OstrelGeometryPage::kEdits[1], QStringLiteral("0.5"));
        ASSERT_TRUE(s.next());
        // The backfill is one of the project's soils.
        WhenShown<DOstrelTerrenoDLg>([](DOstrelTerrenoDLg& d) {
            auto* soils = d.itemAs<QComboBox>(DOstrelSoilDLg::kSoils);
            ASSERT_NE(soils, nullptr);
            EXPECT_FALSE(d.item(DOstrelSoilDLg::kName)->isVisibleTo(&d));
            soils->setCurrentIndex(soils->findText(QStringLiteral("Retained")));
            emit soils->activated(soils->currentIndex());
            Click(d, 1);
        });
        s.m_pSoils->OnBackFillSoil();
        ASSERT_TRUE(s.next());
        Type(*s.m_pWallPage, OstrelWallPage::kLengths[0], QStringLiteral("3"));
        EXPECT_TRUE(s.finish());
    });
    EXPECT_EQ(prompter.messageIds(), (std::vector<int>{2059, 2155}));
    ASSERT_EQ(doc->m_OstrelWalls.size(), 2u);
    EXPECT_EQ(doc->m_OstrelWalls[0]->Name, QStringLiteral("OW2")) << "ordered by ordinate";
    EXPECT_EQ(doc->m_OstrelWalls[1]->Name, QStringLiteral("OW1"));
    const OOstrel& made = Wall("OW2");
    EXPECT_EQ(made.CornersA[0], QPoint(-100000, -20000));
    EXPECT_EQ(made.CornersA[3].y(), -20000 + 40000);
    EXPECT_FALSE(made.Layers.empty()) << "the layers are laid";
    EXPECT_EQ(made.BackfillSoil.get()->Name, QStringLiteral("Retained"));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(Repainted());
    const QStringList withNew = Section();
    EXPECT_NE(withNew, bare);

    // Edit: the sample wall 7 m high; the name cannot change.
    const size_t layersBefore = Wall("OW1").Layers.size();
    Manage([](DOstrelDlg& dlg) {
        dlg.Combo()->setCurrentIndex(dlg.Combo()->findText(QStringLiteral("OW1")));
        WhenShown<DOstrelSht>([](DOstrelSht& s) {
            ASSERT_TRUE(s.activateStartPage());
            EXPECT_FALSE(s.m_pGeneral->item(DOstrelDatiGeneraliPrp::kName)->isEnabled());
            ASSERT_TRUE(s.next());
            Type(*s.m_pGeometry, OstrelGeometryPage::kEdits[0], QStringLiteral("7"));
            NextToFinish(s);
        });
        Click(dlg, WallListDlg::kEdit);
        dlg.reject();
    });
    const OOstrel& edited = Wall("OW1");
    EXPECT_FLOAT_EQ(edited.WallHeight, 7.0f);
    EXPECT_NE(edited.CornersA[3], sampleTop);
    EXPECT_NE(edited.Layers.size(), layersBefore) << "the layers follow the height";
    EXPECT_TRUE(Repainted());
    EXPECT_NE(Section(), withNew);

    // Rename, with a name in use refused in any letter case.
    Manage([](DOstrelDlg& dlg) {
        dlg.Combo()->setCurrentIndex(dlg.Combo()->findText(QStringLiteral("OW2")));
        for (const char* name : {"Ow1", "low"}) {
            WhenShown<DRenameDlg>([name](DRenameDlg& r) {
                r.itemAs<QLineEdit>(DRenameDlg::kNewName)->setText(QLatin1String(name));
                r.accept();
            });
            Click(dlg, WallListDlg::kRename);
        }
        dlg.reject();
    });
    EXPECT_EQ(prompter.messageIds().back(), 2073);
    EXPECT_EQ(doc->m_OstrelWalls[0]->Name, QStringLiteral("LOW"));
    EXPECT_TRUE(Repainted());

    // Delete the new wall: the sample alone is left, and Edit and Delete go grey
    // once the list is empty.
    Manage([](DOstrelDlg& dlg) {
        dlg.Combo()->setCurrentIndex(dlg.Combo()->findText(QStringLiteral("LOW")));
        Click(dlg, WallListDlg::kDelete);
        EXPECT_TRUE(dlg.item(WallListDlg::kEdit)->isEnabled());
        dlg.reject();
    });
    EXPECT_EQ(prompter.messageIds().back(), 2159);
    ASSERT_EQ(doc->m_OstrelWalls.size(), 1u);
    EXPECT_EQ(doc->m_OstrelWalls[0]->Name, QStringLiteral("OW1"));
    Manage([](DOstrelDlg& dlg) {
        Click(dlg, WallListDlg::kDelete);
        EXPECT_FALSE(dlg.item(WallListDlg::kEdit)->isEnabled());
        EXPECT_FALSE(dlg.item(WallListDlg::kDelete)->isEnabled());
        dlg.reject();
    });
    EXPECT_TRUE(doc->m_OstrelWalls.empty());
}

TEST_F(OstrelWallListTest, CancelLeavesTheProjectAsItWas)
{
    ASSERT_TRUE(pack.ok());
    AddSurcharge("S1", 10.0f);
    doc->m_OstrelWalls.front()->LoadTag = QStringLiteral("S1");
    const QByteArray before = ProjectText();
    const float friction = doc->m_Soils[0]->Friction;

    // The sheet's dialogs write into the project's soil and surcharge, then the
    // sheet is cancelled: both get their values back.
    Sheet(WallListDlg::kEdit, [](DOstrelSht& s) {
        ASSERT_TRUE(s.activateStartPage());
        ASSERT_TRUE(s.next());
        Type(*s.m_pGeometry, OstrelGeometryPage::kEdits[0], QStringLiteral("9"));
        TypeSurcharge(s, "s7", "55");
        ASSERT_TRUE(s.next());
        WhenShown<DOstrelTerrenoDLg>([](DOstrelTerrenoDLg& d) {
            Type(d, DOstrelSoilDLg::kFriction, QStringLiteral("41"));
            Click(d, 1);
        });
        s.m_pSoils->OnStructuralSoil();
        ASSERT_FLOAT_EQ(s.m_doc.m_Soils[0]->Friction, 41.0f) << "written in place";
        s.reject();
    });
    EXPECT_FLOAT_EQ(doc->m_Soils[0]->Friction, friction);
    ASSERT_NE(Surcharge("S1"), nullptr);
    EXPECT_FLOAT_EQ(Surcharge("S1")->Intensity, 10.0f);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(Repainted()) << "nothing changed: no rebuild";
    EXPECT_EQ(ProjectText(), before);
}

TEST_F(OstrelWallListTest, SharedSurchargesStayLinked)
{
    ASSERT_TRUE(pack.ok());
    AddSurcharge("S1", 10.0f);
    AddSurcharge("S2", 20.0f);
    doc->m_OstrelWalls.front()->LoadTag = QStringLiteral("S1");
    AddWall("OW2", "S1");
    AddWall("OW3", "S2");

    // A rename of the surcharge OW1 shares with OW2 carries OW2 along.
    Sheet(WallListDlg::kEdit, [](DOstrelSht& s) {
        ASSERT_TRUE(s.activateStartPage());
        ASSERT_TRUE(s.next());
        TypeSurcharge(s, "s9", "10");
        NextToFinish(s);
    });
    EXPECT_EQ(Surcharge("S1"), nullptr);
    ASSERT_NE(Surcharge("S9"), nullptr);
    EXPECT_EQ(Wall("OW1").LoadTag, QStringLiteral("S9"));
    EXPECT_EQ(Wall("OW2").LoadTag, QStringLiteral("S9"));

    // OW1 takes OW3's surcharge: No keeps the dialog, Yes edits S2; S9 stays
    // for OW2, and OW3 keeps S2.
    prompter.answer(Prompter::No);
    Sheet(WallListDlg::kEdit, [](DOstrelSht& s) {
        ASSERT_TRUE(s.activateStartPage());
        ASSERT_TRUE(s.next());
        OpenSurcharge(s, [](DOstrelCaricoDLg& d) {
            Type(d, DOstrelLoadDLg::kName, QStringLiteral("s2"));
            Click(d, 1);
            EXPECT_TRUE(d.isVisible()) << "No keeps the dialog";
            Click(d, 1);
        });
        EXPECT_EQ(s.m_pLoad->Name, QStringLiteral("S2"));
        NextToFinish(s);
    });
    const std::vector<int> asked = prompter.messageIds();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), 2156), 2);
    ASSERT_EQ(doc->m_Pressures.size(), 2u);
    ASSERT_NE(Surcharge("S9"), nullptr);
    ASSERT_NE(Surcharge("S2"), nullptr);
    EXPECT_FLOAT_EQ(Surcharge("S2")->Intensity, 10.0f) << "the intensity typed";
    EXPECT_EQ(Wall("OW1").LoadTag, QStringLiteral("S2"));
    EXPECT_EQ(Wall("OW2").LoadTag, QStringLiteral("S9"));
    EXPECT_EQ(Wall("OW3").LoadTag, QStringLiteral("S2"));
}

TEST_F(OstrelWallListTest, NewSurchargeIsAddedOnlyWithAnIntensity)
{
    ASSERT_TRUE(pack.ok());
    for (const char* intensity : {"0", "15"}) {
        Sheet(WallListDlg::kEdit, [intensity](DOstrelSht& s) {
            ASSERT_TRUE(s.activateStartPage());
            ASSERT_TRUE(s.next());
            Type(*s.m_pGeometry, OstrelGeometryPage::kEdits[OstrelGeometryPage::LoadBacking],
                 QStringLiteral("2"));
            Type(*s.m_pGeometry, OstrelGeometryPage::kEdits[OstrelGeometryPage::LoadLength],
                 QStringLiteral("3"));
            TypeSurcharge(s, "road", intensity);
            NextToFinish(s);
        });
        SCOPED_TRACE(intensity);
        EXPECT_EQ(doc->m_Pressures.size(), intensity[0] == '0' ? 0u : 1u);
    }
    // The surcharge begins its distance behind the face top, on the fill side.
    const OPressure& road = *doc->m_Pressures.front();
    const OOstrel& w = *doc->m_OstrelWalls.front();
    EXPECT_EQ(road.FromX, w.CornersA[0].x() + 20000);
    EXPECT_EQ(road.ToX - road.FromX, 30000);
    EXPECT_EQ(w.LoadTag, QStringLiteral("ROAD"));
}

TEST_F(OstrelWallListTest, SeismicValuesAndSideAreKept)
{
    ASSERT_TRUE(pack.ok());
    Sheet(WallListDlg::kEdit, [](DOstrelSht& s) {
        ASSERT_TRUE(s.activateStartPage());
        auto* side = s.m_pGeneral->itemAs<QComboBox>(DOstrelDatiGeneraliPrp::kSide);
        ASSERT_NE(side, nullptr);
        EXPECT_EQ(side->count(), 2);
        side->setCurrentIndex(1);
        ASSERT_TRUE(s.next());
        WhenShown<DOstrelQuakeDlg>([](DOstrelQuakeDlg& d) {
            Type(d, DOstrelQuakeDlg::kValues[0], QStringLiteral("0.15"));
            Type(d, DOstrelQuakeDlg::kValues[1], QStringLiteral("0.07"));
            // With a horizontal coefficient the dialog takes r from 1 to 2 only.
            Type(d, DOstrelQuakeDlg::kValues[2], QStringLiteral("1.5"));
            Click(d, 1);
        });
        s.m_pGeometry->OnQuake();
        NextToFinish(s);
    });
    EXPECT_FLOAT_EQ(doc->m_fSeismicKh, 0.15f);
    EXPECT_FLOAT_EQ(doc->m_fSeismicKv, 0.07f) << "the vertical coefficient typed is kept";
    OOstrel& w = *doc->m_OstrelWalls.front();
    EXPECT_LT(w.CornersA[1].x(), w.CornersA[0].x()) << "the wall faces the other way";

    // Project files do not keep the side: a wall read back faces the way its
    // outline runs.
    w.WallSide = 1;
    Sheet(WallListDlg::kEdit, [](DOstrelSht& s) {
        ASSERT_TRUE(s.activateStartPage());
        EXPECT_EQ(s.m_pGeneral->itemAs<QComboBox>(DOstrelDatiGeneraliPrp::kSide)->currentIndex(), 1);
        s.reject();
    });
}

// Refusals of the general-data page that keep the wall sound.
struct PageRefusal
{
    const char* name;
    std::function<void(PropertyPage&)> spoil;
    int message;
};

void PrintTo(const PageRefusal& refusal, std::ostream* os)
{
    *os << refusal.name;
}

class OstrelGeneralRefusalTest : public OstrelWallListTest,
                                 public ::testing::WithParamInterface<PageRefusal>
{
};

TEST_P(OstrelGeneralRefusalTest, PageIsNotLeft)
{
    ASSERT_TRUE(pack.ok());
    const float module = doc->m_OstrelWalls.front()->FacingDoublePitch;
    ASSERT_GT(module, 0.0f);
    const PageRefusal& refusal = GetParam();
    Sheet(WallListDlg::kEdit, [&refusal](DOstrelSht& s) {
        ASSERT_TRUE(s.activateStartPage());
        refusal.spoil(*s.m_pGeneral);
        EXPECT_FALSE(s.next());
        EXPECT_EQ(s.activeIndex(), 0);
        EXPECT_GT(s.m_Wall.FacingDoublePitch, 0.0f);
        s.reject();
    });
    EXPECT_EQ(prompter.messageIds(), std::vector<int>{refusal.message});
    EXPECT_FLOAT_EQ(doc->m_OstrelWalls.front()->FacingDoublePitch, module);
}

INSTANTIATE_TEST_SUITE_P(
    Ostrel, OstrelGeneralRefusalTest,
    ::testing::Values(
        PageRefusal{"NoDesignLife",
                    [](PropertyPage& p) {
                        p.itemAs<QComboBox>(OstrelGeneralFields::kLife)->setCurrentIndex(-1);
                    },
                    2163},
        PageRefusal{"FacingMissingFromTheDatabase",
                    [](PropertyPage& p) {
                        auto* facing = p.itemAs<QComboBox>(OstrelGeneralFields::kFacingStandard);
                        facing->addItem(QStringLiteral("Gone"), 9999);
                        facing->setCurrentIndex(facing->count() - 1);
                    },
                    2164}),
    [](const ::testing::TestParamInfo<PageRefusal>& info) { return std::string(info.param.name); });

TEST_F(OstrelWallListTest, SoilDialogWithoutProjectSoilsWritesNothing)
{
    ASSERT_TRUE(pack.ok());
    CTolvenhartDoc empty(services);
    WhenShown<DOstrelTerrenoDLg>([](DOstrelTerrenoDLg& d) {
        Type(d, DOstrelSoilDLg::kFriction, QStringLiteral("30"));
        Click(d, 1);
        EXPECT_TRUE(d.isVisible()) << "OK is refused";
        d.reject();
    });
    DOstrelTerrenoDLg dlg(empty, kUnitsSI, nullptr, 18.0f, 0.0f, false, 1084);
    EXPECT_EQ(dlg.doModal(), 2);
    EXPECT_EQ(dlg.Soil(), nullptr);
    EXPECT_EQ(prompter.messageIds(), std::vector<int>{2162});
}

} // namespace

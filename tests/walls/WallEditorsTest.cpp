#include "tests/support/DeckFixture.h"
#include "tests/support/DocumentFakes.h"

#include "app/ProgramWizards.h"
#include "dialogs/controls/CFlexGrid.h"
#include "dialogs/controls/CFlexGridEditor.h"
#include "dialogs/controls/DRenameDlg.h"
#include "platform/ui/QtPrompter.h"
#include "standards/CADODatabase.h"
#include "standards/ProductCatalogue.h"
#include "tests/support/InstalledPack.h"
#include "tests/support/ModalScript.h"
#include "walls/DBlockDlg.h"
#include "walls/DBlockSht.h"
#include "walls/DWallDlg.h"
#include "walls/DWallSht.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

void Choose(PropertyPage& page, int id, const QString& text)
{
    auto* combo = page.itemAs<QComboBox>(id);
    ASSERT_NE(combo, nullptr) << id;
    const int at = combo->findText(text);
    ASSERT_GE(at, 0) << text.toStdString() << " in " << id;
    combo->setCurrentIndex(at);
    emit combo->activated(at);
}

// Pastes text over the whole table of a grid page, as after selecting every cell.
bool PasteAll(WallGridPage& page, const char* text)
{
    CFlexGrid* grid = page.Grid();
    grid->SetRowCol(1, 1);
    grid->SetRowSel(grid->Rows() - 1);
    grid->SetColSel(grid->Cols() - 1);
    return page.Editor()->PasteText(QString::fromLatin1(text), false);
}

class QtPrompterUse
{
public:
    explicit QtPrompterUse(Prompter& p) { QtPrompter::setCurrent(&p); }
    ~QtPrompterUse() { QtPrompter::setCurrent(nullptr); }
};

class WallEditorsTest : public DeckFixture
{
protected:
    WallEditorsTest() : m_use(prompter)
    {
        FillTestCatalogue(g_ProductCatalogue);
        services.wizards = &wizards;
        if (!g_StandardsDb.IsOpen())
            g_StandardsDb.Open(
                CADODatabase::BuildConnectionString(QStringLiteral(STANDARDS_DB_PATH), {}));
        doc = Load("slope.txt");
        doc->m_bWallsInSection = 1;
        doc->RebuildSection();
        doc->m_Segments.ComputeProfile();
        view = std::make_unique<FakeView>(doc.get());
    }
    ~WallEditorsTest() override
    {
        view.reset();
        g_ProductCatalogue.clear();
    }

    // The first page of a new block wall: facing unit U1 (0.2 m courses), 2 m high.
    static void FillBlock(DBlockSht& s, const char* name)
    {
        DBlockPrp& p = s.m_BlockPage;
        Type(p, DBlockPrp::kName, QString::fromLatin1(name));
        Choose(p, DBlockPrp::kProducer, QStringLiteral("Acme Geo"));
        Choose(p, DBlockPrp::kFamily, QStringLiteral("Unit"));
        Choose(p, DBlockPrp::kModel, QStringLiteral("U1"));
        Type(p, DBlockPrp::kHeight, QStringLiteral("2"));
        Type(p, DBlockPrp::kWidth, QStringLiteral("4"));
        Type(p, DBlockPrp::kOriginX, QStringLiteral("12"));
        Type(p, DBlockPrp::kOriginY, QStringLiteral("1"));
        Type(p, DBlockPrp::kLength, QStringLiteral("3"));
    }

    // Through the soils, points and bearing pages to the first reinforcement page.
    static void ToReinforcement(DBlockSht& s)
    {
        ASSERT_TRUE(s.next());
        Choose(s.m_SoilPage, DRiempimentiPrp::kSoilClass, QStringLiteral("Sand"));
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(s.next()) << "page " << s.activeIndex();
        ASSERT_EQ(s.activePage(), s.ReinforcementPage(0));
    }

    static void FillLayer(DGeogrigliePrp& p, int layer, const char* model, const char* length,
                          const char* offset, const char* pitch)
    {
        const auto& c = DGeogrigliePrp::kLayers[size_t(layer)];
        Choose(p, c.producer, QStringLiteral("Acme Geo"));
        Choose(p, c.family, QStringLiteral("Grid"));
        Choose(p, c.model, QString::fromLatin1(model));
        Type(p, c.length, QString::fromLatin1(length));
        Type(p, c.offset, QString::fromLatin1(offset));
        Type(p, c.pitch, QString::fromLatin1(pitch));
    }

    // Opens the block-wall manager and runs `script` on it; the script closes it.
    void ManageBlocks(std::function<void(DBlockDlg&)> script)
    {
        WhenShown<DBlockDlg>(std::move(script));
        doc->OnBlockWalls();
    }
    void ManageGabions(std::function<void(DWallDlg&)> script)
    {
        WhenShown<DWallDlg>(std::move(script));
        doc->OnGabionWalls();
    }

    QByteArray DeckOf(int kind, const QString& block, const QString& gabion)
    {
        OSearch analysis;
        analysis.Params.Kind = kind;
        analysis.BlockWallName = block;
        analysis.GabionWallName = gabion;
        analysis.Params.GabionCourse = 1;
        analysis.Params.SurfacesPerStart = 10;
        analysis.Params.SegmentLength = 0.5f;
        EXPECT_TRUE(SearchGeometry::Prepare(*doc, analysis)) << "kind " << kind;
        QByteArray deck;
        EXPECT_TRUE(Deck(*doc, analysis, false, deck).ok()) << "kind " << kind;
        return deck;
    }

    // Segments of the section as text, to see the section change.
    QStringList Section() const { return SectionLines(*doc); }
    bool Repainted() { return view->TakeHint(4); }

    InstalledPack m_pack{ENGLISH_PACK};
    QtPrompterUse m_use;
    ProgramWizards wizards;
    std::unique_ptr<CTolvenhartDoc> doc;
    std::unique_ptr<FakeView> view;
};

TEST_F(WallEditorsTest, BlockWallIsCreatedEditedRenamedAndDeleted)
{
    const QStringList bare = Section();

    // New: a 2 m wall of units with two reinforcement definitions.
    ManageBlocks([](DBlockDlg& dlg) {
        WhenShown<DBlockSht>([](DBlockSht& s) {
            FillBlock(s, "w1");
            ToReinforcement(s);
            DGeogrigliePrp& p = *s.ReinforcementPage(0);
            FillLayer(p, 0, "G 55", "3", "0.2", "0.4");
            FillLayer(p, 1, "G 35", "2.5", "0.4", "0.6");
            EXPECT_TRUE(s.finish());
        });
        Click(dlg, WallListDlg::kNew);
        EXPECT_EQ(dlg.Combo()->currentText(), QStringLiteral("W1"));
        dlg.reject();
    });
    ASSERT_EQ(doc->m_BlockWalls.size(), 1u);
    const OBlock& made = *doc->m_BlockWalls.front();
    EXPECT_EQ(made.Name, QStringLiteral("W1"));
    ASSERT_EQ(made.Rinfos.size(), 3u);
    EXPECT_EQ(made.Rinfos[0]->CatalogueId, 20);
    EXPECT_EQ(made.Rinfos[1]->CatalogueId, 12);
    EXPECT_EQ(made.Rinfos[2]->CatalogueId, 13);
    EXPECT_FLOAT_EQ(made.Rinfos[1]->Interaction, 0.8f) << "sand coefficient";
    EXPECT_EQ(made.PitchP, 2000);
    EXPECT_EQ(made.SoilClass, 2);
    EXPECT_FALSE(made.Geogrids.empty()) << "the layers are generated";
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(Repainted());
    const QStringList withWall = Section();
    EXPECT_NE(withWall, bare);
    const QByteArray check1 = DeckOf(1, QStringLiteral("W1"), {});
    const QByteArray internal1 = DeckOf(2, QStringLiteral("W1"), {});

    // Edit: 2.4 m high; the section and the decks follow.
    ManageBlocks([](DBlockDlg& dlg) {
        WhenShown<DBlockSht>([](DBlockSht& s) {
            EXPECT_FALSE(s.m_BlockPage.item(DBlockPrp::kName)->isEnabled());
            Type(s.m_BlockPage, DBlockPrp::kHeight, QStringLiteral("2.4"));
            for (int i = 0; i < 5; ++i)
                ASSERT_TRUE(s.next());
            EXPECT_TRUE(s.finish());
        });
        Click(dlg, WallListDlg::kEdit);
        dlg.reject();
    });
    ASSERT_EQ(doc->m_BlockWalls.size(), 1u);
    EXPECT_FLOAT_EQ(doc->m_BlockWalls.front()->Height, 2.4f);
    EXPECT_EQ(doc->m_BlockWalls.front()->Rinfos.size(), 3u) << "the definitions survive an edit";
    EXPECT_TRUE(Repainted());
    EXPECT_NE(Section(), withWall);
    EXPECT_NE(DeckOf(1, QStringLiteral("W1"), {}), check1);
    EXPECT_NE(DeckOf(2, QStringLiteral("W1"), {}), internal1);

    // Rename, then delete.
    ManageBlocks([](DBlockDlg& dlg) {
        WhenShown<DRenameDlg>([](DRenameDlg& r) {
            auto* edit = r.itemAs<QLineEdit>(DRenameDlg::kNewName);
            edit->setText(QStringLiteral("front"));
            r.accept();
        });
        Click(dlg, WallListDlg::kRename);
        dlg.reject();
    });
    EXPECT_EQ(doc->m_BlockWalls.front()->Name, QStringLiteral("FRONT"));
    EXPECT_TRUE(Repainted());
    ManageBlocks([](DBlockDlg& dlg) {
        Click(dlg, WallListDlg::kDelete);
        EXPECT_FALSE(dlg.item(WallListDlg::kEdit)->isEnabled());
        dlg.reject();
    });
    EXPECT_TRUE(doc->m_BlockWalls.empty());
    EXPECT_EQ(Section(), bare);
    EXPECT_EQ(prompter.messageIds().back(), 2062) << "the delete was asked";
}

TEST_F(WallEditorsTest, GabionWallOfThreeCoursesIsCreatedEditedRenamedAndDeleted)
{
    const QStringList bare = Section();
    QString wireShown;
    ManageGabions([&](DWallDlg& dlg) {
        WhenShown<DWallSht>([&](DWallSht& s) {
            Type(s.m_WallPage, DWallPrp::kName, QStringLiteral("gw"));
            Type(s.m_WallPage, DWallPrp::kOriginX, QStringLiteral("12"));
            Type(s.m_WallPage, DWallPrp::kOriginY, QStringLiteral("1"));
            Type(s.m_WallPage, DWallPrp::kTilt, QStringLiteral("-6"));
            ASSERT_TRUE(s.next());
            ASSERT_TRUE(s.next());
            ASSERT_TRUE(PasteAll(s.m_CoursePage, "2\t1\t0\r\n1.5\t1\t0.5\r\n1\t1\t1\r\n"));
            ASSERT_TRUE(s.next());
            Choose(s.m_NetPage, DWallNetPrp::kOption, QStringLiteral("With diaphragms"));
            EXPECT_GT(s.m_NetPage.itemAs<QComboBox>(DWallNetPrp::kWire)->count(), 0);
            // Wires show with a decimal point ("2.7", "2.7/3.7").
            const auto* wires = s.m_NetPage.itemAs<QComboBox>(DWallNetPrp::kWire);
            for (int i = 0; i < wires->count(); ++i)
                EXPECT_FALSE(wires->itemText(i).contains(u',')) << wires->itemText(i).toStdString();
            wireShown = wires->currentText();
            for (int i = 0; i < 3; ++i)
                ASSERT_TRUE(s.next());
            EXPECT_TRUE(s.finish());
        });
        Click(dlg, WallListDlg::kNew);
        dlg.reject();
    });
    ASSERT_EQ(doc->m_GabionWalls.size(), 1u);
    const OGabionWall& made = *doc->m_GabionWalls.front();
    EXPECT_EQ(made.Name, QStringLiteral("GW"));
    EXPECT_FLOAT_EQ(made.Tilt, 6.0f) << "a negative tilt is made positive";
    ASSERT_EQ(made.Gabions.size(), 3u);
    EXPECT_FLOAT_EQ(made.Gabions[2]->Backing, 1.0f);
    EXPECT_EQ(made.Diaphragms, 1);
    EXPECT_FALSE(made.Net.isEmpty());
    // The wall keeps the mesh table's key of the wire shown, with its decimal
    // comma (data/standards/04_gabion_mesh.sql).
    EXPECT_TRUE(made.Wire.contains(u',')) << made.Wire.toStdString();
    EXPECT_EQ(QString(made.Wire).replace(u',', u'.'), wireShown);
    EXPECT_NE(made.Gabions[2]->Corners[2], QPoint()) << "the corners are computed";
    EXPECT_TRUE(Repainted());
    const QStringList withWall = Section();
    EXPECT_NE(withWall, bare);
    std::vector<QByteArray> decks;
    for (int kind : {7, 8, 9})
        decks.push_back(DeckOf(kind, {}, QStringLiteral("GW")));

    // Edit: the top course goes back 0.25 m more.
    ManageGabions([](DWallDlg& dlg) {
        WhenShown<DWallSht>([](DWallSht& s) {
            ASSERT_TRUE(s.next());
            ASSERT_TRUE(s.next());
            CFlexGrid* grid = s.m_CoursePage.Grid();
            grid->SetTextMatrix(3, 3, QStringLiteral("1.25"));
            grid->SetTextMatrix(3, 1, QStringLiteral("0.75"));
            for (int i = 0; i < 4; ++i)
                ASSERT_TRUE(s.next());
            EXPECT_TRUE(s.finish());
        });
        Click(dlg, WallListDlg::kEdit);
        dlg.reject();
    });
    EXPECT_FLOAT_EQ(doc->m_GabionWalls.front()->Gabions[2]->Backing, 1.25f);
    EXPECT_NE(Section(), withWall);
    int k = 0;
    for (int kind : {7, 8, 9})
        EXPECT_NE(DeckOf(kind, {}, QStringLiteral("GW")), decks[size_t(k++)]) << "kind " << kind;

    ManageGabions([](DWallDlg& dlg) {
        WhenShown<DRenameDlg>([](DRenameDlg& r) {
            r.itemAs<QLineEdit>(DRenameDlg::kNewName)->setText(QStringLiteral("g2"));
            r.accept();
        });
        Click(dlg, WallListDlg::kRename);
        dlg.reject();
    });
    EXPECT_EQ(doc->m_GabionWalls.front()->Name, QStringLiteral("G2"));
    ManageGabions([](DWallDlg& dlg) {
        Click(dlg, WallListDlg::kDelete);
        dlg.reject();
    });
    EXPECT_TRUE(doc->m_GabionWalls.empty());
    EXPECT_EQ(Section(), bare);
}

TEST_F(WallEditorsTest, CancelLeavesTheProjectAsItWas)
{
    ManageBlocks([](DBlockDlg& dlg) {
        WhenShown<DBlockSht>([](DBlockSht& s) {
            FillBlock(s, "gone");
            ASSERT_TRUE(s.next());
            s.reject();
        });
        Click(dlg, WallListDlg::kNew);
        EXPECT_EQ(dlg.Combo()->count(), 0);
        dlg.reject();
    });
    ManageGabions([](DWallDlg& dlg) {
        WhenShown<DWallSht>([](DWallSht& s) {
            Type(s.m_WallPage, DWallPrp::kName, QStringLiteral("gone"));
            s.reject();
        });
        Click(dlg, WallListDlg::kNew);
        dlg.reject();
    });
    EXPECT_TRUE(doc->m_BlockWalls.empty());
    EXPECT_TRUE(doc->m_GabionWalls.empty());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(Repainted());
}

TEST_F(WallEditorsTest, PointTablesRefuseBadNumbersAndUnorderedAbscissas)
{
    ManageBlocks([this](DBlockDlg& dlg) {
        WhenShown<DBlockSht>([this](DBlockSht& s) {
            FillBlock(s, "w");
            ASSERT_TRUE(s.next());
            Choose(s.m_SoilPage, DRiempimentiPrp::kSoilClass, QStringLiteral("Gravel"));
            ASSERT_TRUE(s.next());
            prompter.clear();
            EXPECT_FALSE(PasteAll(s.m_CoverPage, "0\t1\r\n2,5\t1\r\n"));
            ASSERT_EQ(prompter.calls().size(), 1u);
            EXPECT_TRUE(prompter.calls()[0].text.contains(QStringLiteral("comma")));
            ASSERT_TRUE(PasteAll(s.m_CoverPage, "0\t1\r\n5\t1\r\n5\t2\r\n"));
            EXPECT_FALSE(s.next()) << "X 0, 5, 5 does not rise";
            EXPECT_EQ(prompter.messageIds().back(), 2074);
            s.m_CoverPage.Grid()->SetTextMatrix(2, 1, QString());
            // A typed number that does not read is refused, not stored as 0.
            s.m_CoverPage.Grid()->SetTextMatrix(3, 2, QStringLiteral("two"));
            prompter.clear();
            EXPECT_FALSE(s.next());
            ASSERT_EQ(prompter.calls().size(), 1u);
            EXPECT_TRUE(prompter.calls()[0].text.contains(QStringLiteral("not a number")));
            s.m_CoverPage.Grid()->SetTextMatrix(3, 2, QStringLiteral("2"));
            ASSERT_TRUE(s.next()) << "an empty X is passed over";
            s.reject();
        });
        Click(dlg, WallListDlg::kNew);
        dlg.reject();
    });
    EXPECT_TRUE(doc->m_BlockWalls.empty());
}

TEST_F(WallEditorsTest, ZeroPitchesAndCourseHeightsAreRefused)
{
    ManageBlocks([this](DBlockDlg& dlg) {
        WhenShown<DBlockSht>([this](DBlockSht& s) {
            DBlockPrp& p = s.m_BlockPage;
            FillBlock(s, "w");
            // A grid as facing leaves the pitch to the user: one that rounds to
            // nothing in fixed point would be a course of no height.
            Choose(p, DBlockPrp::kFamily, QStringLiteral("Grid"));
            Choose(p, DBlockPrp::kModel, QStringLiteral("G 55"));
            Type(p, DBlockPrp::kPitch, QStringLiteral("0.00001"));
            Type(p, DBlockPrp::kFlap, QStringLiteral("0.3"));
            EXPECT_FALSE(s.next());
            EXPECT_EQ(prompter.messageIds().back(), 2061);
            Type(p, DBlockPrp::kPitch, QStringLiteral("0.3"));
            prompter.clear();
            EXPECT_FALSE(s.next()) << "2 m is not a whole number of 0.3 m courses";
            ASSERT_EQ(prompter.calls().size(), 1u);
            EXPECT_TRUE(prompter.calls()[0].text.startsWith(QStringLiteral(
                "The height 2 m is not a whole number of courses of the facing pitch 0.3 m")))
                << prompter.calls()[0].text.toStdString();
            Type(p, DBlockPrp::kPitch, QStringLiteral("0.25"));
            EXPECT_TRUE(s.next());
            s.reject();
        });
        Click(dlg, WallListDlg::kNew);
        dlg.reject();
    });
    ManageGabions([this](DWallDlg& dlg) {
        WhenShown<DWallSht>([this](DWallSht& s) {
            Type(s.m_WallPage, DWallPrp::kName, QStringLiteral("g"));
            ASSERT_TRUE(s.next());
            ASSERT_TRUE(s.next());
            ASSERT_TRUE(PasteAll(s.m_CoursePage, "2\t1\r\n1\t0\r\n"));
            EXPECT_FALSE(s.next()) << "a course of no height";
            EXPECT_EQ(prompter.messageIds().back(), 2061);
            s.reject();
        });
        Click(dlg, WallListDlg::kNew);
        dlg.reject();
    });
    EXPECT_TRUE(doc->m_BlockWalls.empty());
    EXPECT_TRUE(doc->m_GabionWalls.empty());
}

TEST_F(WallEditorsTest, ReinforcementLayersAreCheckedCutDroppedAndPacked)
{
    ManageBlocks([this](DBlockDlg& dlg) {
        WhenShown<DBlockSht>([this](DBlockSht& s) {
            FillBlock(s, "r");
            ToReinforcement(s);
            DGeogrigliePrp& p = *s.ReinforcementPage(0);
            const auto& a = DGeogrigliePrp::kLayers[0];
            FillLayer(p, 0, "G 55", "5", "0.2", "0.3");
            EXPECT_FALSE(s.finish()) << "0.3 m is no whole number of 0.2 m courses";
            EXPECT_EQ(prompter.messageIds().back(), 2088);
            Type(p, a.pitch, QStringLiteral("0.4"));
            // Layer B stays empty; layer C has a product but no length.
            FillLayer(p, 2, "G 35", "0", "0", "0.4");
            EXPECT_TRUE(s.finish());
            EXPECT_EQ(p.itemAs<QLineEdit>(a.length)->text(), QStringLiteral("4"))
                << "a layer longer than the wall is cut to its width";
        });
        Click(dlg, WallListDlg::kNew);
        dlg.reject();
    });
    ASSERT_EQ(doc->m_BlockWalls.size(), 1u);
    {
        const OBlock& wall = *doc->m_BlockWalls.front();
        ASSERT_EQ(wall.Rinfos.size(), 2u) << "the layer of length 0 is dropped";
        EXPECT_FLOAT_EQ(wall.Rinfos[1]->Length, 4.0f);
    }

    // The second layer comes back as layer B when it was stored after an empty one.
    ManageBlocks([](DBlockDlg& dlg) {
        WhenShown<DBlockSht>([](DBlockSht& s) {
            for (int i = 0; i < 5; ++i)
                ASSERT_TRUE(s.next());
            DGeogrigliePrp& p = *s.ReinforcementPage(0);
            FillLayer(p, 2, "G 35", "2", "0.4", "0.8");
            EXPECT_TRUE(s.finish());
        });
        Click(dlg, WallListDlg::kEdit);
        dlg.reject();
    });
    ManageBlocks([](DBlockDlg& dlg) {
        WhenShown<DBlockSht>([](DBlockSht& s) {
            EXPECT_EQ(s.ReinforcementPage(0)->Layer(1).CatalogueId, 13);
            EXPECT_EQ(s.ReinforcementPage(0)->Layer(2).CatalogueId, 0);
            s.reject();
        });
        Click(dlg, WallListDlg::kEdit);
        dlg.reject();
    });
}

// A length typed beyond the wall's width (4 m) is cut to it and shown with a
// message on the page, which is left only at the next try.
TEST_F(WallEditorsTest, ALengthBeyondTheWallIsCutInSight)
{
    ManageBlocks([this](DBlockDlg& dlg) {
        WhenShown<DBlockSht>([this](DBlockSht& s) {
            FillBlock(s, "cut");
            Type(s.m_BlockPage, DBlockPrp::kLength, QStringLiteral("5"));
            EXPECT_FALSE(s.next());
            EXPECT_EQ(prompter.messageIds().back(), 2189);
            EXPECT_EQ(s.m_BlockPage.itemAs<QLineEdit>(DBlockPrp::kLength)->text(),
                      QStringLiteral("4"));
            ToReinforcement(s);
            DGeogrigliePrp& p = *s.ReinforcementPage(0);
            FillLayer(p, 0, "G 55", "4.5", "0.2", "0.4");
            const size_t messages = prompter.messageIds().size();
            EXPECT_FALSE(s.finish());
            ASSERT_EQ(prompter.messageIds().size(), messages + 1);
            EXPECT_EQ(prompter.messageIds().back(), 2189);
            EXPECT_EQ(p.itemAs<QLineEdit>(DGeogrigliePrp::kLayers[0].length)->text(),
                      QStringLiteral("4"));
            EXPECT_TRUE(s.finish());
        });
        Click(dlg, WallListDlg::kNew);
        dlg.reject();
    });
    ASSERT_EQ(doc->m_BlockWalls.size(), 1u);
    const OBlock& wall = *doc->m_BlockWalls.front();
    ASSERT_EQ(wall.Rinfos.size(), 2u);
    EXPECT_FLOAT_EQ(wall.Rinfos[0]->Length, 4.0f);
    EXPECT_FLOAT_EQ(wall.Rinfos[1]->Length, 4.0f);
}

TEST_F(WallEditorsTest, SegmentWallFinishesOnTheExcavationPageWithTheFacingOnly)
{
    ManageBlocks([](DBlockDlg& dlg) {
        WhenShown<DBlockSht>([](DBlockSht& s) {
            FillBlock(s, "seg");
            QTest::mouseClick(s.m_BlockPage.item(DBlockPrp::kSegmentCheck), Qt::LeftButton);
            Type(s.m_BlockPage, DBlockPrp::kSegmentValue, QStringLiteral("12"));
            ASSERT_TRUE(s.next());
            Choose(s.m_SoilPage, DRiempimentiPrp::kSoilClass, QStringLiteral("Silt"));
            ASSERT_TRUE(s.next());
            ASSERT_TRUE(s.next());
            EXPECT_EQ(s.activePage(), &s.m_ExcavationPage);
            EXPECT_TRUE(s.wizardButtons() & WizardSheet::Finish);
            EXPECT_TRUE(s.finish());
        });
        Click(dlg, WallListDlg::kNew);
        dlg.reject();
    });
    ASSERT_EQ(doc->m_BlockWalls.size(), 1u);
    const OBlock& wall = *doc->m_BlockWalls.front();
    EXPECT_EQ(wall.SegmentWall, 1);
    EXPECT_FLOAT_EQ(wall.FacingAngle, 12.0f);
    EXPECT_EQ(wall.Rinfos.size(), 1u);
}

TEST_F(WallEditorsTest, ClosingWithoutAChangeKeepsTheOrderOfTheWalls)
{
    for (float y : {2.0f, 1.0f}) {
        auto wall = std::make_unique<OGabionWall>();
        wall->Name = QStringLiteral("G%1").arg(y);
        wall->OriginY = y;
        wall->Gabions.push_back(std::make_unique<OGabion>(2.0f, 1.0f, 0.0f));
        doc->m_GabionWalls.push_back(std::move(wall));
    }
    ManageGabions([](DWallDlg& dlg) {
        EXPECT_EQ(dlg.Combo()->count(), 2);
        dlg.reject();
    });
    EXPECT_EQ(doc->m_GabionWalls.front()->Name, QStringLiteral("G2"));
    EXPECT_FALSE(doc->IsModified());
    // A refused rename changes nothing.
    ManageGabions([this](DWallDlg& dlg) {
        WhenShown<DRenameDlg>([](DRenameDlg& r) {
            r.itemAs<QLineEdit>(DRenameDlg::kNewName)->setText(QStringLiteral("g1"));
            r.accept();
        });
        Click(dlg, WallListDlg::kRename);
        EXPECT_EQ(prompter.messageIds().back(), 2073) << "G1 exists in another case";
        dlg.reject();
    });
    EXPECT_EQ(doc->m_GabionWalls.front()->Name, QStringLiteral("G2"));
}

} // namespace

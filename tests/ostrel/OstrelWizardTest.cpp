#include "document/CTolvenhartDoc.h"
#include "model/OOstrel.h"
#include "model/OStrata.h"
#include "ostrel/DOstrelWizardSht.h"
#include "ostrel/OstrelDialogs.h"
#include "platform/ui/QtPrompter.h"
#include "standards/CADODatabase.h"
#include "standards/WordFiles.h"
#include "tests/ostrel/OstrelTestSetup.h"
#include "tests/support/InstalledPack.h"
#include "tests/support/QuietWizards.h"
#include "tests/support/RangeEnds.h"
#include "tests/support/ScriptedPrompter.h"
#include "view/CTolvenhartView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

QWidget* child(QWidget* root, int id)
{
    return root ? root->findChild<QWidget*>(QStringLiteral("id%1").arg(id)) : nullptr;
}

void typeInto(QWidget* root, int id, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(child(root, id));
    ASSERT_NE(edit, nullptr) << "no edit " << id;
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

void answerModal(std::function<void(QWidget*)> fill)
{
    QTimer::singleShot(0, [fill = std::move(fill)] {
        QWidget* dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        fill(dlg);
        if (auto* ok = qobject_cast<QAbstractButton*>(child(dlg, 1)))
            ok->click();
    });
}

class OstrelWizardTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { OpenOstrelStandards(); }
    static void TearDownTestSuite() { g_StandardsDb.Close(); }

    OstrelWizardTest() { QtPrompter::setCurrent(&prompter); }
    ~OstrelWizardTest() override { QtPrompter::setCurrent(nullptr); }

public:
    // Fills the four pages with a typical wall and presses Finish; `wallPage`
    // fills the last page (by default a reinforcement length of 4.2 m).
    bool Walk(DOstrelWizardSht& sheet, std::function<void(QWidget*)> wallPage = nullptr)
    {
        sheet.show();
        QApplication::setActiveWindow(&sheet);
        if (!sheet.activateStartPage())
            return false;
        QWidget* page = sheet.activePage();
        typeInto(page, DOstrelGeneralDataPrp::kName, QStringLiteral("r1"));
        typeInto(page, 1116, QStringLiteral("Harbour"));
        if (!sheet.next())
            return false;
        DOstrelGeometryPrp& g = *sheet.m_pGeometry;
        const char* values[] = {"6", "0.5", "1", "30", "0", "5", "20", "1", "5"};
        for (int f = 0; f < DOstrelGeometryPrp::kFieldCount; ++f)
            typeInto(&g, DOstrelGeometryPrp::kEdits[f], QString::fromLatin1(values[f]));
        answerModal([](QWidget* dlg) {
            typeInto(dlg, DOstrelLoadDLg::kName, QStringLiteral("traffic"));
            typeInto(dlg, DOstrelLoadDLg::kIntensity, QStringLiteral("20"));
        });
        g.OnLoad();
        answerModal([](QWidget* dlg) {
            typeInto(dlg, DOstrelQuakeDlg::kValues[0], QStringLiteral("0.15"));
            // With a horizontal coefficient the dialog takes r from 1 to 2 only.
            typeInto(dlg, DOstrelQuakeDlg::kValues[2], QStringLiteral("1.5"));
        });
        g.OnQuake();
        if (!sheet.next())
            return false;
        DOstrelSoilPrp& s = *sheet.m_pSoils;
        const auto soil = [&](const char* name, bool two, void (DOstrelSoilPrp::*open)()) {
            answerModal([name, two](QWidget* dlg) {
                typeInto(dlg, DOstrelSoilDLg::kName, QString::fromLatin1(name));
                typeInto(dlg, DOstrelSoilDLg::kFriction, QStringLiteral("34"));
                if (two) {
                    typeInto(dlg, DOstrelSoilDLg::kFirstWeight, QStringLiteral("19"));
                    typeInto(dlg, DOstrelSoilDLg::kSecondWeight, QStringLiteral("21"));
                } else {
                    typeInto(dlg, DOstrelSoilDLg::kWeight, QStringLiteral("18"));
                }
            });
            (s.*open)();
        };
        soil("select", true, &DOstrelSoilPrp::OnStructuralSoil);
        soil("backfill", false, &DOstrelSoilPrp::OnBackFillSoil);
        soil("clay", false, &DOstrelSoilPrp::OnFoundationSoil);
        if (!sheet.next())
            return false;
        if (wallPage)
            wallPage(sheet.activePage());
        else
            typeInto(sheet.activePage(), DOstrelWallPrp::kLengths[0], QStringLiteral("4.2"));
        return sheet.finish();
    }

    InstalledPack pack{ENGLISH_PACK};
    ScriptedPrompter prompter;
};

TEST_F(OstrelWizardTest, FinishBuildsTheWallItsSoilsGroundAndSurcharge)
{
    ASSERT_TRUE(pack.ok());
    CTolvenhartDoc doc;
    DOstrelWizardSht sheet(doc);
    ASSERT_TRUE(Walk(sheet)) << "messages: " << prompter.messageIds().size();
    ASSERT_EQ(doc.m_OstrelWalls.size(), 1u);
    const OOstrel& w = *doc.m_OstrelWalls[0];
    EXPECT_EQ(w.Name, QStringLiteral("R1"));
    EXPECT_EQ(doc.m_strProject, QStringLiteral("Harbour"));
    EXPECT_FLOAT_EQ(w.WallHeight, 6.0f);
    EXPECT_FLOAT_EQ(w.Ordinate, -0.5f);
    EXPECT_GT(w.FacingPitch, 0.0f) << "the facing values come from the database";
    EXPECT_GT(w.TotalLayers, 0);
    EXPECT_EQ(w.Block1Layers, w.TotalLayers);
    EXPECT_FALSE(w.Layers.empty());
    EXPECT_EQ(w.CornersA[0], QPoint(0, -5000));
    ASSERT_EQ(doc.m_Soils.size(), 3u);
    EXPECT_EQ(doc.m_Soils[0]->Name, QStringLiteral("BACKFILL"));
    EXPECT_EQ(w.StructuralSoil.get(), doc.m_Soils[1].get());
    EXPECT_FLOAT_EQ(doc.m_Soils[1]->DryUnitWeight, 20.0f) << "the mean of the two weights";
    ASSERT_EQ(doc.m_Strata.size(), 1u);
    EXPECT_EQ(doc.m_Strata[0]->Soil.get(), doc.m_Soils[2].get());
    EXPECT_EQ(doc.m_Strata[0]->Points.size(), 4u);
    // The surcharge begins its distance beyond the crest of the backfill slope.
    ASSERT_EQ(doc.m_Pressures.size(), 1u);
    const qint32 crest = LengthToFixed(1.0 / std::tan(30.0 * M_PI / 180.0));
    EXPECT_NEAR(doc.m_Pressures[0]->FromX, 10000 + crest, 1);
    EXPECT_EQ(doc.m_Pressures[0]->ToX - doc.m_Pressures[0]->FromX, 50000);
    EXPECT_FLOAT_EQ(doc.m_fSeismicKh, 0.15f);
}

TEST_F(OstrelWizardTest, RefusalsKeepThePage)
{
    ASSERT_TRUE(pack.ok());
    CTolvenhartDoc doc;
    DOstrelWizardSht sheet(doc);
    sheet.show();
    ASSERT_TRUE(sheet.activateStartPage());
    EXPECT_FALSE(sheet.next()) << "a wall needs a name";
    typeInto(sheet.activePage(), DOstrelGeneralDataPrp::kName, QStringLiteral("r1"));
    ASSERT_TRUE(sheet.next());
    typeInto(sheet.activePage(), DOstrelGeometryPrp::kEdits[0], QStringLiteral("2"));
    typeInto(sheet.activePage(), DOstrelGeometryPrp::kEdits[1], QStringLiteral("3"));
    EXPECT_FALSE(sheet.next()) << "embedded deeper than high";
    typeInto(sheet.activePage(), DOstrelGeometryPrp::kEdits[1], QStringLiteral("2"));
    ASSERT_TRUE(sheet.next()) << "as deep as high passes in the wizard";
    EXPECT_FALSE(sheet.next()) << "the soils are required";
    EXPECT_EQ(prompter.messageIds(), (std::vector<int>{2058, 2155, 2152}));
    EXPECT_TRUE(doc.m_OstrelWalls.empty());
}

// A block without a reinforcement length is refused at Finish with a message
// that names the field and what to give; the page stays, no wall is made. With
// the length given, the same sheet finishes.
TEST_F(OstrelWizardTest, FinishRefusesABlockWithoutReinforcementLength)
{
    ASSERT_TRUE(pack.ok());
    struct Case
    {
        const char* name;
        int blocks;                // the item of the block count
        const char* lengths[2];    // blocks 1 and 2 as typed
        const char* message;       // the start of the message
    };
    const Case cases[] = {
        {"one block, length 0", 0, {"0", nullptr}, "Reinforcement length, block 1: 0. Give every block"},
        {"one block, negative length", 0, {"-2", nullptr}, "Reinforcement length, block 1: -2."},
        {"two blocks, the second 0", 1, {"4.2", "0"}, "Reinforcement length, block 2: 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        CTolvenhartDoc doc;
        DOstrelWizardSht sheet(doc);
        const auto fill = [&c](QWidget* page) {
            if (auto* combo = qobject_cast<QComboBox*>(child(page, 1272))) {
                combo->setCurrentIndex(c.blocks);
                emit combo->activated(c.blocks);
            }
            if (c.blocks == 1)
                typeInto(page, DOstrelWallPrp::kLayers[0], QStringLiteral("3"));
            for (int b = 0; b < 2; ++b)
                if (c.lengths[b])
                    typeInto(page, DOstrelWallPrp::kLengths[b], QString::fromLatin1(c.lengths[b]));
        };
        EXPECT_FALSE(Walk(sheet, fill));
        EXPECT_TRUE(doc.m_OstrelWalls.empty());
        ASSERT_FALSE(prompter.calls().empty());
        const QString shown = prompter.calls().back().text;
        EXPECT_TRUE(shown.startsWith(QString::fromLatin1(c.message))) << shown.toStdString();
        EXPECT_EQ(sheet.activePage(), static_cast<PropertyPage*>(sheet.m_pWallPage.get())) << "the page stays";
        // Given its length, the wall is made.
        for (int b = 0; b < 2; ++b)
            if (c.lengths[b])
                typeInto(sheet.activePage(), DOstrelWallPrp::kLengths[b], QStringLiteral("4.2"));
        EXPECT_TRUE(sheet.finish());
        EXPECT_EQ(doc.m_OstrelWalls.size(), 1u);
    }
}

class WalkedOstrelWizard : public QuietWizards
{
public:
    explicit WalkedOstrelWizard(OstrelWizardTest& test) : m_test(test) {}
    WizardOutcome RunOstrelWizard(CTolvenhartDoc& doc) override
    {
        DOstrelWizardSht sheet(doc);
        return m_test.Walk(sheet) ? WizardOutcome::Finished : WizardOutcome::Cancelled;
    }

private:
    OstrelWizardTest& m_test;
};

TEST_F(OstrelWizardTest, StartChoiceOpensAViewOnTheNewWall)
{
    ASSERT_TRUE(pack.ok());
    WalkedOstrelWizard wizards(*this);
    int choice = 3;
    DocumentServices services;
    services.prompter = &prompter;
    services.wizards = &wizards;
    services.startChoice = &choice;
    std::unique_ptr<CTolvenhartView> view(CTolvenhartView::Create(services, QString()));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->document().m_OstrelWalls.size(), 1u);
    EXPECT_FALSE(view->document().m_Segments.IsEmpty()) << "the section is built";
}

// The wall the wizard builds, with every field that keeps a range at one end
// of it, saved as project text and as a project file, opens again without a
// word and writes the same text.
class OstrelWizardRangeEnd : public OstrelWizardTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(OstrelWizardRangeEnd, ReadsBackWithoutAWordAndWritesTheSameText)
{
    ASSERT_TRUE(pack.ok());
    DocumentServices services;
    services.prompter = &prompter;
    CTolvenhartDoc doc(services);
    DOstrelWizardSht sheet(doc);
    ASSERT_TRUE(Walk(sheet)) << "messages: " << prompter.messageIds().size();
    ASSERT_EQ(doc.m_OstrelWalls.size(), 1u);
    rangeends::SetRangeEnds(doc, GetParam());
    QTemporaryDir dir;
    const auto textOf = [&dir](CTolvenhartDoc& d, const char* name) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(d.WriteTextFile(path).ok());
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray first = textOf(doc, "ends.txt");
    ASSERT_FALSE(first.isEmpty());

    CTolvenhartDoc fromText(services);
    ASSERT_TRUE(fromText.OnOpenDocument(dir.filePath(QStringLiteral("ends.txt"))));
    EXPECT_TRUE(fromText.OnSaveDocument(dir.filePath(QStringLiteral("ends.grx"))));
    EXPECT_EQ(textOf(fromText, "again.txt"), first);
    CTolvenhartDoc fromFile(services);
    ASSERT_TRUE(fromFile.OnOpenDocument(dir.filePath(QStringLiteral("ends.grx"))));
    EXPECT_EQ(textOf(fromFile, "fromfile.txt"), first);
    EXPECT_TRUE(prompter.calls().empty()) << prompter.calls().front().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Wizard, OstrelWizardRangeEnd, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Most" : "Least"; });

} // namespace

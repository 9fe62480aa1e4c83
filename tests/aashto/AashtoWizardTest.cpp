/*
 * Google Test suites that drive the AASHTO wizard sheet and its dialogs with simulated keyboard
 * and mouse input, then check what reaches the document, the OAashto options and the prompter. The
 * fixture rebuilds the global product catalogue and routes messages to a scripted prompter.
 * RunWalk fills the pages in order: general data, geometry, soils, the lower wall, and the upper
 * wall only when one is asked for. Because a modal dialog blocks its caller, each dialog is
 * answered by a zero-delay timer queued just before the call that opens it. Parameterised suites
 * cover refused walks, option values across unit systems and out-of-range options. Further tests
 * cover Cancel, the soil dialog, the wall choice, new-project start-up through a substitute wizard
 * service, and what the user meets while moving between pages.
 */
#include "aashto/AashtoDialogs.h"
#include "aashto/DAashtoWizardSht.h"
#include "dialogs/controls/CConfigListCtrl.h"
#include "document/CTolvenhartDoc.h"
#include "tests/support/QuietWizards.h"
#include "model/OAashto.h"
#include "model/OSearch.h"
#include "model/OStrata.h"
#include "platform/ui/QtPrompter.h"
#include "tests/support/PrompterOverride.h"
#include "standards/ProductCatalogue.h"
#include "standards/WordFiles.h"
#include "tests/support/TestCatalogue.h"
#include "tests/support/InstalledPack.h"
#include "tests/support/ScriptedPrompter.h"
#include "view/CTolvenhartView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Finds a control by the object name "id" followed by its numeric id, searching all descendants; a
// null root or no match gives null.
QWidget* child(QWidget* root, int id)
{
    return root ? root->findChild<QWidget*>(QStringLiteral("id%1").arg(id)) : nullptr;
}

// Types into an edit as a user does, so that it counts as modified.
void typeInto(QWidget* root, int id, const QString& text)
{
    // ASSERT in a void helper returns only from the helper, so a missing edit fails the test but
    // does not stop the caller.
    auto* edit = qobject_cast<QLineEdit*>(child(root, id));
    ASSERT_NE(edit, nullptr) << "no edit " << id;
    edit->setFocus();
    // Ctrl+A selects the whole contents first, so the typed text replaces what the edit held
    // instead of being appended to it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

// Picks the first entry of a combo by the keyboard, as a user does.
void pickFirst(QWidget* root, int id)
{
    auto* combo = qobject_cast<QComboBox*>(child(root, id));
    ASSERT_NE(combo, nullptr) << "no combo " << id;
    ASSERT_GT(combo->count(), 0) << "empty combo " << id;
    // Clearing the selection first means Down always lands on entry 0 through the keyboard, even
    // when entry 0 was already current.
    combo->setCurrentIndex(-1);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
}

// Answers the next modal dialog: `fill` gets it, then OK is pressed.
void answerModal(std::function<void(QWidget*)> fill, int button = 1)
{
    // The zero-delay timer fires only once an event loop runs, which is the modal loop of the
    // dialog opened by the caller's next call; call this just before that call. By default the
    // control with id 1 is clicked, which the tests use as OK.
    QTimer::singleShot(0, [fill = std::move(fill), button] {
        QWidget* dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        fill(dlg);
        if (auto* b = qobject_cast<QAbstractButton*>(child(dlg, button)))
            b->click();
    });
}

// Texts typed into the soil dialog, kept as strings so that they go through the same parsing as a
// user's input.
struct SoilValues
{
    QString name;
    QString cohesion;
    QString friction;
    QString weight;
};

void fillSoil(QWidget* dlg, const SoilValues& v)
{
    typeInto(dlg, DAashtoSoilDLg::kName, v.name);
    typeInto(dlg, DAashtoSoilDLg::kCohesion, v.cohesion);
    typeInto(dlg, DAashtoSoilDLg::kFriction, v.friction);
    typeInto(dlg, DAashtoSoilDLg::kDryWeight, v.weight);
    // The wet weight gets the same text as the dry weight; a test that needs them to differ types
    // the wet weight again afterwards.
    typeInto(dlg, DAashtoSoilDLg::kWetWeight, v.weight);
}

// The facing unit of the test catalogue.
constexpr qint32 kFacingUnit = 20;

// What a walk through the wizard types.
struct Walk
{
    // The values are listed in the same order RunWalk passes them to the geometry edits. With Hu
    // "0" the walk finishes on the lower wall page and never reaches the upper wall page.
    QString H = QStringLiteral("3"), D = QStringLiteral("0.5"), Hu = QStringLiteral("0"),
            t = QStringLiteral("0"), Hs = QStringLiteral("1"), beta = QStringLiteral("20"),
            alpha = QStringLiteral("0"), B = QStringLiteral("2");
    // An empty surcharge name skips the load dialog altogether.
    QString surcharge = QStringLiteral("traffic");
    // Typed in lower case; the tests expect the stored names upper-cased, so "w1" comes back as
    // "W1".
    QString lowerName = QStringLiteral("w1");
    QString upperName = QStringLiteral("w2");
    // Width and batter are typed only on the lower wall page, and an empty text there leaves the
    // page's own value in place.
    QString width = QStringLiteral("4");
    QString batter = QStringLiteral("5");
    // When set, each wall page ticks the second reinforcement and picks its first producer, family
    // and model.
    bool secondReinforcement = false;
};

class AashtoWizardTest : public ::testing::Test
{
protected:
    // prompter is declared before prompterOverride, so it is fully built by the time the override
    // takes it; swapping the two declarations would hand the override an unconstructed prompter.
    AashtoWizardTest() : prompterOverride(prompter)
    {
        // The catalogue is global and a test may change it, so every test clears it and refills it
        // from the test catalogue.
        g_ProductCatalogue.clear();
        FillTestCatalogue(g_ProductCatalogue);
        // The facing unit carries a load of its own, as a gabion-faced unit's
        // mesh does, so that a wall of it alone is complete; a unit of no
        // strength needs the reinforcement behind it (its own case below).
        if (Geotessuto* unit = g_ProductCatalogue.find(kFacingUnit))
            unit->Resistenza = 40.0f;
        // Clears any active window left behind by a previous test, so that activeModalWidget and
        // focus start from nothing.
        QApplication::setActiveWindow(nullptr);
    }
    // Leaves the global catalogue empty, so that no changed entry outlives the test.
    ~AashtoWizardTest() override { g_ProductCatalogue.clear(); }

    // Fills every page as `walk` says and presses Finish; false when a page refused.
    bool RunWalk(DAashtoWizardSht& sheet, const Walk& walk)
    {
        // Showing the sheet and making it active lets the simulated key clicks reach its focused
        // edits.
        sheet.show();
        QApplication::setActiveWindow(&sheet);
        if (!sheet.activateStartPage())
            return false;
        QWidget* page = sheet.activePage();
        typeInto(page, DAashtoGeneralDataPrp::kProject, QStringLiteral("Ring road"));
        typeInto(page, DAashtoGeneralDataPrp::kSite, QStringLiteral("North"));
        // next returns false when the page refuses its values; the refusal tests depend on RunWalk
        // stopping and reporting that.
        if (!sheet.next())
            return false;

        DAashtoGeometryPrp& g = *sheet.m_pGeometry;
        const QString values[] = {walk.H, walk.D, walk.Hu, walk.t, walk.Hs, walk.beta, walk.alpha, walk.B};
        for (int f = 0; f < DAashtoGeometryPrp::kFieldCount; ++f)
            typeInto(&g, DAashtoGeometryPrp::kEdits[f], values[f]);
        // The lambda captures walk by reference; this holds because the dialog is answered inside
        // OnSurcharge, before RunWalk returns. Live 12 and dead 4 come back later as the pressure
        // intensity and as Options B3 and B4.
        if (!walk.surcharge.isEmpty()) {
            answerModal([&](QWidget* dlg) {
                typeInto(dlg, DAashtoLoadDLg::kName, walk.surcharge);
                typeInto(dlg, DAashtoLoadDLg::kLive, QStringLiteral("12"));
                typeInto(dlg, DAashtoLoadDLg::kDead, QStringLiteral("4"));
            });
            g.OnSurcharge();
        }
        if (!sheet.next())
            return false;

        DAashtoSoilPrp& s = *sheet.m_pSoils;
        // The entries are indexed by the page's soil indices, from Embankment through to the
        // foundation. The order in the document differs, and the single-wall test checks that
        // order.
        const SoilValues soils[] = {{"embankment", "0", "30", "19"},
                                    {"gravel fill", "0", "40", "20"},
                                    {"backfill", "0", "32", "18"},
                                    {"improved", "0", "36", "20"},
                                    {"foundation", "5", "30", "19"}};
        for (int i = 0; i < DAashtoSoilPrp::kSoilCount; ++i) {
            // The improvement soil has no button to press unless the page reports it in use. With
            // t "0" it is skipped and the document ends with four soils; with t "0.5" it ends with
            // five.
            if (i == DAashtoSoilPrp::Improvement && !s.m_bImprovementInUse)
                continue;
            // The lambda runs inside OnSoil(i) below, so both i and the soils table are still
            // valid when it fills the dialog.
            answerModal([&, i](QWidget* dlg) {
                fillSoil(dlg, soils[i]);
                if (i == DAashtoSoilPrp::Embankment) {
                    auto* classes = qobject_cast<QComboBox*>(child(dlg, DAashtoSoilDLg::kSoilClass));
                    ASSERT_NE(classes, nullptr);
                    classes->setCurrentIndex(1); // sand
                }
            });
            s.OnSoil(i);
        }
        if (!sheet.next())
            return false;

        if (!FillWallPage(*sheet.m_pBlock, walk.lowerName, walk.width, walk.batter,
                          walk.secondReinforcement))
            return false;
        // Finishes straight from the lower wall page when the upper height is not positive, both
        // as the geometry page stored it and as typed. "0" finishes here, while "2" moves on to
        // the upper wall page.
        if (sheet.m_pGeometry->m_f[DAashtoGeometryPrp::Hu] <= 0.0f &&
            walk.Hu.toFloat() <= 0.0f)
            return sheet.finish();
        if (!sheet.next())
            return false;
        // No width or batter is typed on the upper wall page, so it keeps what the wizard placed
        // there.
        if (!FillWallPage(*sheet.m_pPiggyback, walk.upperName, QString(), QString(),
                          walk.secondReinforcement))
            return false;
        return sheet.finish();
    }

    // Static, so that the page-level tests can fill a wall page they reached by their own route.
    static bool FillWallPage(DAashtoBlockPrp& page, const QString& name, const QString& width,
                             const QString& batter, bool second)
    {
        typeInto(&page, DAashtoBlockPrp::kName, name);
        if (!width.isEmpty())
            typeInto(&page, DAashtoBlockPrp::kWidth, width);
        if (!batter.isEmpty())
            typeInto(&page, DAashtoBlockPrp::kBatter, batter);
        // Producer, family and model are picked in that order, so that each choice is made before
        // the next list is used.
        pickFirst(&page, DAashtoBlockPrp::kProducer1);
        pickFirst(&page, DAashtoBlockPrp::kFamily1);
        pickFirst(&page, DAashtoBlockPrp::kModel1);
        if (second) {
            // A real mouse click on the tick box, rather than setChecked, so the page reacts as it
            // does to a user.
            QTest::mouseClick(child(&page, DAashtoBlockPrp::kSecond), Qt::LeftButton, {},
                              QPoint(4, 4));
            pickFirst(&page, DAashtoBlockPrp::kProducer2);
            pickFirst(&page, DAashtoBlockPrp::kFamily2);
            pickFirst(&page, DAashtoBlockPrp::kModel2);
        }
        return true;
    }

    // The language pack is installed for the whole test; every test first asserts that it loaded.
    InstalledPack pack{ENGLISH_PACK};
    ScriptedPrompter prompter;
    PrompterOverride prompterOverride;
    CTolvenhartDoc doc;
    OAashto aashto;
};

// Coordinates are stored as fixed-point integers with 10000 units to the metre, so a stored -5000
// reads as -0.5 m.
std::vector<std::pair<double, double>> pointsOf(const OStrata& stratum)
{
    std::vector<std::pair<double, double>> out;
    for (const auto& p : stratum.Points)
        out.emplace_back(p->X / 1e4, p->Y / 1e4);
    return out;
}

} // namespace

TEST_F(AashtoWizardTest, SingleWallMakesTheSectionAndTheInputsThePagesDescribe)
{
    ASSERT_TRUE(pack.ok());
    DAashtoWizardSht sheet(doc, aashto);
    // On failure, the number of messages the prompter received is printed, to show how far the
    // walk got.
    ASSERT_TRUE(RunWalk(sheet, Walk{})) << "refused: " << prompter.messageIds().size();

    EXPECT_EQ(doc.m_strProject, QStringLiteral("Ring road"));
    EXPECT_EQ(doc.m_strSite, QStringLiteral("North"));
    // Soils in the order cage fill, backfill, embankment, foundation.
    ASSERT_EQ(doc.m_Soils.size(), 4u);
    const char* names[] = {"GRAVEL FILL", "BACKFILL", "EMBANKMENT", "FOUNDATION"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(doc.m_Soils[i]->Name, QString::fromLatin1(names[i]));
    EXPECT_FLOAT_EQ(doc.m_Soils[3]->Cohesion, 5.0f);

    ASSERT_EQ(doc.m_Strata.size(), 1u);
    EXPECT_EQ(doc.m_Strata[0]->Soil.get(), doc.m_Soils[3].get());
    // A flat ground line at level 0 running from -100 m to 100 m, with an extra point at -0.5 m.
    const std::vector<std::pair<double, double>> ground = {{-100, 0}, {-0.5, 0}, {100, 0}};
    EXPECT_EQ(pointsOf(*doc.m_Strata[0]), ground);

    ASSERT_EQ(doc.m_BlockWalls.size(), 1u);
    const OBlock& wall = *doc.m_BlockWalls[0];
    EXPECT_EQ(wall.Name, QStringLiteral("W1"));
    EXPECT_FLOAT_EQ(wall.Height, 3.0f);
    EXPECT_FLOAT_EQ(wall.Width, 4.0f);
    // The foot lies 0.5 m below ground, the embedment D of the default walk; the corners below sit
    // at -5000 and 25000, that is 0.5 m down and 2.5 m up, which makes the height of 3 m.
    EXPECT_FLOAT_EQ(wall.OriginY, -0.5f);
    EXPECT_EQ(wall.SoilClass, 2);
    EXPECT_EQ(wall.FoundationSoil.get(), doc.m_Soils[3].get());
    EXPECT_EQ(wall.CageFillSoil.get(), doc.m_Soils[0].get());
    // A 5 degree batter over 3 m of height sets the top back by tan 5° × 3, about 0.262 m, in the
    // same fixed-point units as the corners.
    const qint32 setback = LengthToFixed(std::tan(5.0 * M_PI / 180.0) * 3.0);
    EXPECT_EQ(wall.Corners[OBlock::FaceFoot], QPoint(0, -5000));
    // The back foot at 40000 is the 4 m width of the walk.
    EXPECT_EQ(wall.Corners[OBlock::BackFoot], QPoint(40000, -5000));
    EXPECT_EQ(wall.Corners[OBlock::BackTop], QPoint(40000 + setback, 25000));
    EXPECT_EQ(wall.Corners[OBlock::FaceTop], QPoint(setback, 25000));
    // The facing unit's block height is the spacing; its sand coefficients are taken.
    ASSERT_EQ(wall.Rinfos.size(), 1u);
    EXPECT_EQ(wall.Rinfos[0]->CatalogueId, 20);
    EXPECT_FLOAT_EQ(wall.Rinfos[0]->Pitch, 0.2f);
    EXPECT_FLOAT_EQ(wall.Rinfos[0]->Flap, 0.3f);
    EXPECT_FLOAT_EQ(wall.Rinfos[0]->Interaction, 0.8f);
    // The backslope becomes three cover points.
    ASSERT_EQ(wall.CoverPoints.size(), 3u);
    EXPECT_EQ(wall.CoverPoints[1]->Y, LengthToFixed(1.005));

    ASSERT_EQ(doc.m_Pressures.size(), 1u);
    const OPressure& q = *doc.m_Pressures[0];
    EXPECT_EQ(q.Name, QStringLiteral("TRAFFIC"));
    EXPECT_FLOAT_EQ(q.Intensity, 12.0f);
    // The surcharge starts past the face setback, and its 2 m width B becomes 20000 fixed-point
    // units from FromX to ToX.
    EXPECT_EQ(q.FromX, 3000 + setback);
    EXPECT_EQ(q.ToX, q.FromX + 20000);

    EXPECT_EQ(sheet.m_strCheckWall, QStringLiteral("W1"));
    EXPECT_EQ(aashto.FoundationSoilName, QStringLiteral("FOUNDATION"));
    EXPECT_EQ(aashto.Options.A3, 1);
    // A4 is 0 for a single wall; the stacked test expects 1.
    EXPECT_EQ(aashto.Options.A4, 0);
    EXPECT_FLOAT_EQ(aashto.Options.B1, 20.0f);
    // B2 is the cotangent of beta: for 20 degrees, 1 / tan 20° is about 2.747.
    EXPECT_NEAR(aashto.Options.B2, 1.0 / std::tan(20.0 * M_PI / 180.0), 1e-5);
    EXPECT_FLOAT_EQ(aashto.Options.B3, 12.0f);
    EXPECT_FLOAT_EQ(aashto.Options.B4, 4.0f);
}

TEST_F(AashtoWizardTest, StackedPairWithImprovementLayer)
{
    ASSERT_TRUE(pack.ok());
    Walk walk;
    walk.D = QStringLiteral("1");
    walk.t = QStringLiteral("0.5");
    walk.Hu = QStringLiteral("2");
    walk.secondReinforcement = true;
    DAashtoWizardSht sheet(doc, aashto);
    ASSERT_TRUE(RunWalk(sheet, walk));

    ASSERT_EQ(doc.m_Soils.size(), 5u);
    EXPECT_EQ(doc.m_Soils[3]->Name, QStringLiteral("IMPROVED"));
    ASSERT_EQ(doc.m_Strata.size(), 2u);
    // D 1 plus t 0.5 gives a trench 1.5 m deep. Its sides run 1.5 m across for the 1.5 m drop,
    // from -1.5 to 0 and from 4 to 5.5, and its base spans the 4 m width.
    const std::vector<std::pair<double, double>> trench = {{-100, 0}, {-1.5, 0},   {0, -1.5},
                                                           {4, -1.5}, {5.5, 0},    {100, 0}};
    EXPECT_EQ(pointsOf(*doc.m_Strata[0]), trench);
    const std::vector<std::pair<double, double>> layer = {{-1.5, 0}, {5.5, 0}};
    EXPECT_EQ(pointsOf(*doc.m_Strata[1]), layer);
    EXPECT_EQ(doc.m_Strata[1]->Soil.get(), doc.m_Soils[3].get());

    ASSERT_EQ(doc.m_BlockWalls.size(), 2u);
    const OBlock& lower = *doc.m_BlockWalls[0];
    const OBlock& upper = *doc.m_BlockWalls[1];
    EXPECT_EQ(lower.Name, QStringLiteral("W1"));
    EXPECT_EQ(upper.Name, QStringLiteral("W2"));
    EXPECT_EQ(upper.PiggyBack, QStringLiteral("W1"));
    EXPECT_FLOAT_EQ(upper.Height, 2.0f);
    // With an improvement layer in use, the lower wall stands on the improved soil instead of the
    // foundation soil.
    EXPECT_EQ(lower.FoundationSoil.get(), doc.m_Soils[3].get());
    EXPECT_EQ(sheet.m_strCheckWall, QStringLiteral("W2"));
    EXPECT_EQ(aashto.Options.A4, 1);
    // Both walls carry their two reinforcements; the second one's spacing is the block height.
    ASSERT_EQ(lower.Rinfos.size(), 2u);
    ASSERT_EQ(upper.Rinfos.size(), 2u);
    EXPECT_EQ(lower.Rinfos[1]->CatalogueId, 12);
    // The second reinforcement takes the 4 m width of the reinforced zone as its length.
    EXPECT_FLOAT_EQ(lower.Rinfos[1]->Length, 4.0f);
    // The backslope stays on the upper wall with its second reinforcement.
    EXPECT_EQ(upper.CoverPoints.size(), 3u);
    EXPECT_TRUE(lower.CoverPoints.empty());
    // The surcharge starts beyond both faces' setbacks (the batter in degrees).
    const qint32 lowerSetback = LengthToFixed(std::tan(5.0 * M_PI / 180.0) * 3.0);
    const qint32 upperSetback = LengthToFixed(std::tan(5.0 * M_PI / 180.0) * 2.0);
    ASSERT_EQ(doc.m_Pressures.size(), 1u);
    // Each wall's batter adds its own setback: about 0.262 m for the 3 m lower wall and about
    // 0.175 m for the 2 m upper wall.
    EXPECT_EQ(doc.m_Pressures[0]->FromX, 3000 + lowerSetback + upperSetback);
}

// Each case: what the walk changes, the page that keeps the user, the message.
struct RefusalCase
{
    // Used both as the gtest parameter name and in PrintTo, so it must be unique and contain only
    // letters, digits or underscores.
    const char* name;
    std::function<void(Walk&)> change;
    // Compared with the id of the last message the prompter received.
    int message;                // 0: a text message of our own
    const char* text = nullptr; // that text, where the case gives it
};

// gtest calls this to print a parameter in failure output, which shows the case name instead of
// raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class AashtoWizardRefusal : public AashtoWizardTest,
                            public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(AashtoWizardRefusal, StaysOnThePageWithTheMessage)
{
    ASSERT_TRUE(pack.ok());
    Walk walk;
    // Each case starts from the default walk and changes only what it tests, so the refusal comes
    // from that change alone.
    GetParam().change(walk);
    DAashtoWizardSht sheet(doc, aashto);
    EXPECT_FALSE(RunWalk(sheet, walk));
    ASSERT_FALSE(prompter.messageIds().empty());
    // Only the last message is checked, so messages shown earlier in the walk do not matter.
    EXPECT_EQ(prompter.messageIds().back(), GetParam().message);
    if (GetParam().text)
        EXPECT_EQ(prompter.calls().back().text.toStdString(), GetParam().text);
    // These checks prove the sheet writes to the document only at Finish, never page by page.
    EXPECT_TRUE(doc.m_BlockWalls.empty()) << "nothing reaches the document before Finish";
    EXPECT_TRUE(doc.m_Soils.empty());
}

// The name generator reuses each case's name, so the cases show up in test output as
// Cases/NoHeight and so on.
INSTANTIATE_TEST_SUITE_P(
    Cases, AashtoWizardRefusal,
    ::testing::Values(
        RefusalCase{"NoHeight", [](Walk& w) { w.H = QString(); }, 0,
                    "Height of the lower wall H: the field is empty. The wall needs a height: "
                    "type a length greater than 0 m."},
        RefusalCase{"HeightOfNothing", [](Walk& w) { w.H = QStringLiteral("0"); }, 0,
                    "Height of the lower wall H: it holds 0 m. The wall needs a height: type a "
                    "length greater than 0 m."},
        RefusalCase{"EmbedmentDeeperThanTheWalls", [](Walk& w) { w.D = QStringLiteral("3.5"); }, 0},
        RefusalCase{"NegativeImprovementLayer", [](Walk& w) { w.t = QStringLiteral("-0.5"); }, 0},
        RefusalCase{"NamedSurchargeWithoutWidth", [](Walk& w) { w.B = QStringLiteral("0"); }, 0},
        RefusalCase{"WallWithoutName", [](Walk& w) { w.lowerName = QStringLiteral(" "); }, 2058},
        // Blocks 0.2 m high: 3.05 / 0.2 = 15.25, the nearest whole number 15,
        // 15 x 0.2 = 3 m.
        RefusalCase{"HeightNotWholeBlocks", [](Walk& w) { w.H = QStringLiteral("3.05"); }, 0,
                    "The height, 3.05 m, is not a whole number of blocks of the block height hb, "
                    "0.2 m: make it 3 m (15 blocks)."},
        RefusalCase{"UpperWallNamedLikeTheLower",
                    [](Walk& w) {
                        // Hu must be positive for the walk to reach the upper wall page at all,
                        // where "W1" clashes with the lower wall's upper-cased name "W1".
                        w.Hu = QStringLiteral("2");
                        w.upperName = QStringLiteral("W1");
                    },
                    0}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(AashtoWizardTest, HeightWithinOnePercentOfWholeBlocksIsAccepted)
{
    ASSERT_TRUE(pack.ok());
    for (const char* height : {"3.02", "2.99"}) {
        // Each height gets its own document and options, because a finished walk writes into them.
        CTolvenhartDoc d;
        OAashto a;
        DAashtoWizardSht sheet(d, a);
        Walk walk;
        walk.H = QString::fromLatin1(height);
        EXPECT_TRUE(RunWalk(sheet, walk)) << height;
    }
}

TEST_F(AashtoWizardTest, CancelWritesNothing)
{
    ASSERT_TRUE(pack.ok());
    DAashtoWizardSht sheet(doc, aashto);
    sheet.show();
    ASSERT_TRUE(sheet.activateStartPage());
    typeInto(sheet.activePage(), DAashtoGeneralDataPrp::kProject, QStringLiteral("X"));
    ASSERT_TRUE(sheet.next());
    // The control with id 2 is Cancel; the sheet's result is checked as 2, and nothing typed on
    // the first page reaches the document.
    qobject_cast<QAbstractButton*>(child(&sheet, 2))->click();
    EXPECT_EQ(sheet.result(), 2);
    EXPECT_TRUE(doc.m_strProject.isEmpty());
    EXPECT_TRUE(doc.m_Strata.empty());
}

TEST_F(AashtoWizardTest, SoilDialogRefusesATakenNameAndEscStoresValidValues)
{
    ASSERT_TRUE(pack.ok());
    // A soil named CLAY is already in the document, so "clay" typed below clashes with it once
    // upper-cased.
    auto other = std::make_unique<OSoil>();
    other->Name = QStringLiteral("CLAY");
    doc.m_Soils.push_back(std::move(other));
    OSoil soil;
    soil.Ru = 0.2f;
    AashtoContext context;
    context.doc = &doc;
    DAashtoSoilDLg dlg(context, soil, 1087, false);
    // The dialog is created before the timer is queued, so its controls exist when the lambda
    // looks them up.
    ASSERT_TRUE(dlg.create());
    QTimer::singleShot(0, &dlg, [&] {
        fillSoil(&dlg, {"clay", "10", "25", "17"});
        // Typed after fillSoil so that the wet weight, 19, differs from the dry weight, 17.
        typeInto(&dlg, DAashtoSoilDLg::kWetWeight, QStringLiteral("19"));
        dlg.itemAs<QAbstractButton>(1)->click();
        EXPECT_TRUE(dlg.isVisible()) << "a taken name keeps the dialog";
        typeInto(&dlg, DAashtoSoilDLg::kName, QStringLiteral("silty clay"));
        // Esc is expected to close the dialog with result 1, keeping the values, as the checks
        // below require.
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.doModal(), 1);
    // Exactly one message, 1029, shown for the taken name; the second name goes through without
    // another.
    EXPECT_EQ(prompter.messageIds(), std::vector<int>{1029});
    EXPECT_EQ(soil.Name, QStringLiteral("SILTY CLAY"));
    EXPECT_FLOAT_EQ(soil.Cohesion, 10.0f);
    EXPECT_FLOAT_EQ(soil.WetUnitWeight, 19.0f);
    // Although 17 was typed as the dry weight, a soil with Ru set stores its wet weight as the dry
    // weight too.
    EXPECT_FLOAT_EQ(soil.DryUnitWeight, 19.0f) << "a soil with Ru takes its wet weight";
}

TEST_F(AashtoWizardTest, WallChoicePrefersTheLastNameMatchIgnoringCase)
{
    ASSERT_TRUE(pack.ok());
    std::vector<std::unique_ptr<OBlock>> walls;
    for (const char* name : {"wall", "Wall", "other"}) {
        walls.push_back(std::make_unique<OBlock>());
        walls.back()->Name = QString::fromLatin1(name);
    }
    // Two of the three walls match "WALL" when case is ignored; the test expects the later one,
    // walls[1], to be chosen.
    DAashtoDlg dlg(walls, QStringLiteral("WALL"));
    QTimer::singleShot(0, &dlg, [&] { dlg.itemAs<QAbstractButton>(1)->click(); });
    EXPECT_EQ(dlg.doModal(), 1);
    EXPECT_EQ(dlg.m_pChosen, walls[1].get());
}

class AashtoOptionsTest : public AashtoWizardTest, public ::testing::WithParamInterface<UnitSystem>
{
};

TEST_P(AashtoOptionsTest, RoundTripsTheTwentyFiveValuesAndKeepsEnterAndEscInTheGrid)
{
    ASSERT_TRUE(pack.ok());
    // The grid's row labels come from the global AASHTO words, so the word file must be read
    // before the dialog is built.
    ASSERT_TRUE(ReadAashtoWordFile(QStringLiteral(AASHTO_WORDS), prompter).ok());
    // A non-empty entry keeps the label comparison below from passing on two empty strings.
    ASSERT_FALSE(g_AashtoWords.entry(11).isEmpty()) << "the AASHTO words are read";
    OAashto a;
    OAashto::OptionValues& o = a.Options;
    o = {0, 1, 1, 0, 12.5f, 7.25f, 1, 15.0f, 6.5f, 0.16f, 1.2f, 0.95f, 0.85f, 0.9f, 1.05f, 1.5f, 1.1f, 0};
    a.FoundationSoilName = QStringLiteral("ROCK");
    // The values as set above, to compare against once the dialog has shown them and read them
    // back through its grid.
    const OAashto::OptionValues before = o;
    std::vector<std::unique_ptr<OSoil>> soils;
    soils.push_back(std::make_unique<OSoil>());
    soils.back()->Name = QStringLiteral("ROCK");
    // The soil list holds ROCK, so the dialog can keep the foundation soil name of the options.
    AashtoOptionDlg dlg(GetParam(), a, soils, nullptr);
    QTimer::singleShot(0, &dlg, [&] {
        QApplication::setActiveWindow(&dlg);
        CConfigListCtrl* grid = dlg.grid();
        ASSERT_NE(grid, nullptr);
        // The unit column of a length row follows the unit system: feet for imperial, metres
        // otherwise.
        const QString length = GetParam() == kUnitsImperial ? QStringLiteral("[ft]") : QStringLiteral("[m]");
        EXPECT_EQ(grid->GetItemText(3, 2), length);
        // Row 10 of the grid is labelled with word entry 11.
        EXPECT_EQ(grid->GetItemText(10, 1), g_AashtoWords.entry(11));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Escape);
        QTest::keyClick(&dlg, Qt::Key_Escape);
        // Return and Esc, on the grid and then on the dialog, must leave the dialog open; only the
        // OK click on the next line ends it.
        EXPECT_TRUE(dlg.isVisible()) << "Enter and Esc stay in the grid";
        dlg.itemAs<QAbstractButton>(1)->click();
    });
    EXPECT_EQ(dlg.doModal(), 1);
    // A tolerance of 0.002 in SI and 0.1 in the imperial and tonne systems.
    const float tolerance = 2e-3f * (GetParam() == kUnitsSI ? 1.0f : 50.0f);
    // Integer options must come back unchanged, while the float options below are compared within
    // the tolerance.
    EXPECT_EQ(o.A1, before.A1);
    EXPECT_EQ(o.A2, before.A2);
    EXPECT_EQ(o.A3, before.A3);
    EXPECT_EQ(o.A4, before.A4);
    EXPECT_EQ(o.D, before.D);
    EXPECT_EQ(o.E, before.E);
    for (auto [after, was] : {std::pair{o.B1, before.B1}, {o.B2, before.B2}, {o.B3, before.B3},
                              {o.B4, before.B4}, {o.B5, before.B5}, {o.B6, before.B6},
                              {o.B7, before.B7}, {o.C1, before.C1}, {o.C2, before.C2},
                              {o.C3, before.C3}, {o.C4, before.C4}, {o.C5, before.C5}})
        EXPECT_NEAR(after, was, tolerance);
    EXPECT_EQ(a.FoundationSoilName, QStringLiteral("ROCK"));
}

// A value beyond its range, or text that is no number, is refused at OK with
// its row's name and the range, and the dialog stays with the value kept.
struct OptionRefusal
{
    // The grid row whose value cell is overwritten.
    int row;
    const char* typed;
    // The message expected after the row's own name and ": ".
    const char* says;
};

// Covers values below and above a range, an open lower bound at exactly 0, text that is no number,
// and an empty cell.
const OptionRefusal kOptionRefusals[] = {
    {2, "60", "Enter a number from 0 to 45."},
    {11, "-5", "Enter a number from 0 to 100000."},
    {12, "200000", "Enter a number from 0 to 100000."},
    {14, "1.5", "Enter a number from 0 to 1."},
    {15, "0", "Enter a number more than 0 and at most 10."},
    {16, "11", "Enter a number more than 0 and at most 10."},
    {3, "-1", "Enter a number from 0 to 100000."},
    {18, "0", "Enter a number more than 0 and at most 1."},
    {19, "1.2", "Enter a number more than 0 and at most 1."},
    {20, "0.5", "Enter a number from 1 to 10."},
    {21, "abc", "Enter a number from 0 to 100000."},
    {23, "", "Enter a number more than 0 and at most 2."},
};

TEST_F(AashtoWizardTest, OptionBeyondItsRangeIsRefusedAtOk)
{
    ASSERT_TRUE(pack.ok());
    ASSERT_TRUE(ReadAashtoWordFile(QStringLiteral(AASHTO_WORDS), prompter).ok());
    for (const OptionRefusal& c : kOptionRefusals) {
        SCOPED_TRACE(c.row);
        // Fresh options for each case, so that one case's refusal cannot affect the next.
        OAashto a;
        const OAashto::OptionValues before = a.Options;
        std::vector<std::unique_ptr<OSoil>> soils;
        AashtoOptionDlg dlg(kUnitsSI, a, soils, nullptr);
        // Cleared so that the single-call check below counts only this case's message.
        prompter.clear();
        bool stayed = false;
        QString kept, name;
        QTimer::singleShot(0, &dlg, [&] {
            CConfigListCtrl* grid = dlg.grid();
            ASSERT_NE(grid, nullptr);
            name = grid->GetItemText(c.row, 0);
            // Sets the cell text directly, without an edit session, as if the user had typed it.
            grid->SetSubItemText(c.row, 1, QString::fromLatin1(c.typed));
            dlg.itemAs<QAbstractButton>(1)->click();
            // Recorded while the dialog is still open; the Cancel click that follows ends doModal
            // so the loop can go on.
            stayed = dlg.isVisible();
            kept = grid->GetItemText(c.row, 1);
            dlg.itemAs<QAbstractButton>(2)->click();
        });
        // The dialog was closed by Cancel, so its result must not be that of OK.
        EXPECT_NE(dlg.doModal(), 1);
        EXPECT_TRUE(stayed);
        EXPECT_EQ(kept, QString::fromLatin1(c.typed));
        ASSERT_EQ(prompter.calls().size(), 1u);
        EXPECT_EQ(prompter.calls()[0].text.toStdString(),
                  (name + QStringLiteral(": ") + QString::fromLatin1(c.says)).toStdString());
        // A sample of the options, showing that a refused OK writes nothing back.
        EXPECT_EQ(a.Options.B1, before.B1);
        EXPECT_EQ(a.Options.B3, before.B3);
        EXPECT_EQ(a.Options.C1, before.C1);
        EXPECT_EQ(a.Options.C4, before.C4);
    }
}

INSTANTIATE_TEST_SUITE_P(Units, AashtoOptionsTest,
                         ::testing::Values(kUnitsSI, kUnitsImperial, kUnitsTonne),
                         [](const ::testing::TestParamInfo<UnitSystem>& info) {
                             return info.param == kUnitsSI         ? std::string("SI")
                                    : info.param == kUnitsImperial ? std::string("Imperial")
                                                                   : std::string("Tonnes");
                         });

namespace {

// The program's wizard, walked by the test instead of the user.
class WalkedWizards : public QuietWizards
{
public:
    // Stands in for the program's wizard service: it runs the walk on the document it is given,
    // instead of showing the wizard to a user.
    WalkedWizards(AashtoWizardTest& test, Walk walk,
                  std::function<bool(AashtoWizardTest&, DAashtoWizardSht&, const Walk&)> run)
        : m_test(test), m_walk(std::move(walk)), m_run(std::move(run))
    {
    }
    WizardOutcome RunAashtoWizard(CTolvenhartDoc& doc, OAashto& aashto, QString& wallName) override
    {
        DAashtoWizardSht sheet(doc, aashto);
        // A refused walk is reported as a cancelled wizard.
        if (!m_run(m_test, sheet, m_walk))
            return WizardOutcome::Cancelled;
        // The wall named by the sheet's check-wall field is handed back for the view to check.
        wallName = sheet.m_strCheckWall;
        return WizardOutcome::Finished;
    }

private:
    // Held by reference, so the test object must outlive this service; each test keeps the service
    // as a local.
    AashtoWizardTest& m_test;
    Walk m_walk;
    std::function<bool(AashtoWizardTest&, DAashtoWizardSht&, const Walk&)> m_run;
};

} // namespace

class AashtoProjectTest : public AashtoWizardTest
{
public:
    static bool Run(AashtoWizardTest& t, DAashtoWizardSht& s, const Walk& w)
    {
        // RunWalk is protected, and a derived class may reach a protected member only through its
        // own type, hence the cast. It holds because the only caller passes an AashtoProjectTest.
        return static_cast<AashtoProjectTest&>(t).RunWalk(s, w);
    }
};

TEST_F(AashtoProjectTest, NewProjectOpensTheAashtoViewOnTheWizardsWall)
{
    ASSERT_TRUE(pack.ok());
    for (const bool stacked : {false, true}) {
        Walk walk;
        if (stacked)
            walk.Hu = QStringLiteral("2");
        WalkedWizards wizards(*this, walk, &AashtoProjectTest::Run);
        // A start choice passed to the view through the services, which the test expects to lead
        // into the AASHTO wizard.
        int choice = 4;
        DocumentServices services;
        services.prompter = &prompter;
        services.wizards = &wizards;
        services.startChoice = &choice;
        // The view builds its own document, so the checks read view->document(); the fixture's doc
        // stays unused here.
        std::unique_ptr<CTolvenhartView> view(CTolvenhartView::Create(services, QString()));
        ASSERT_NE(view, nullptr) << "stacked " << stacked;
        const OSearch& s = view->search();
        EXPECT_EQ(s.Params.Kind, SearchParameters::KindAashtoCheck);
        // The stacked walk checks its upper wall, W2; the single walk checks W1.
        EXPECT_EQ(s.AashtoWallName, stacked ? QStringLiteral("W2") : QStringLiteral("W1"));
        ASSERT_NE(s.Aashto, nullptr);
        EXPECT_EQ(s.Aashto->FoundationSoilName, QStringLiteral("FOUNDATION"));
        EXPECT_EQ(view->document().m_BlockWalls.size(), stacked ? 2u : 1u);
        EXPECT_FALSE(view->document().m_Segments.IsEmpty()) << "the section is built";
    }
}

// --- what the user meets on the way through the pages

namespace {

// Presses a button of the wizard with the mouse, as the user does.
void press(DAashtoWizardSht& sheet, const char* name)
{
    // Looks the button up by its object name, such as "next", "back" or "finish".
    auto* button = sheet.findChild<QPushButton*>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    // A hidden or disabled button fails the test instead of being clicked silently.
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Opens a soil dialog with a click on its button and defines the soil there.
void defineSoil(QWidget* page, int button, const SoilValues& values)
{
    // Queued before the click, because the click opens the modal soil dialog and returns only once
    // it closes.
    answerModal([values](QWidget* dlg) { fillSoil(dlg, values); });
    QTest::mouseClick(child(page, button), Qt::LeftButton);
}

} // namespace

class AashtoWizardPagesTest : public AashtoWizardTest
{
protected:
    // Walks to the lower wall's page with the mouse and the keyboard; the
    // upper wall is `upperHeight` high.
    void WalkToTheWallPage(DAashtoWizardSht& sheet, const char* upperHeight)
    {
        // Moves between pages with the sheet's own buttons, as opposed to RunWalk's direct next
        // calls, so the buttons' behaviour is tested too.
        sheet.show();
        QApplication::setActiveWindow(&sheet);
        ASSERT_TRUE(sheet.activateStartPage());
        typeInto(sheet.activePage(), DAashtoGeneralDataPrp::kProject, QStringLiteral("Ring road"));
        press(sheet, "next");
        // Helper ASSERTs return only from this helper, so the callers check activeIndex again
        // afterwards.
        ASSERT_EQ(sheet.activeIndex(), 1);
        // Records the message count on arrival at each page, for NoPageOpensWithAMessage.
        opened.push_back(prompter.calls().size());

        // The third value fills the upper height, so the caller decides whether an upper wall page
        // follows.
        const char* values[] = {"3", "0.5", upperHeight, "0", "1", "20", "0", "2"};
        for (int f = 0; f < DAashtoGeometryPrp::kFieldCount; ++f)
            typeInto(sheet.activePage(), DAashtoGeometryPrp::kEdits[f],
                     QString::fromLatin1(values[f]));
        press(sheet, "next");
        ASSERT_EQ(sheet.activeIndex(), 2);
        opened.push_back(prompter.calls().size());

        QWidget* soils = sheet.activePage();
        // Only the embankment, gravel fill and foundation soils are defined here, through their
        // buttons.
        defineSoil(soils, 1253, {"embankment", "0", "30", "19"});
        defineSoil(soils, 1254, {"gravel fill", "0", "40", "20"});
        defineSoil(soils, 1299, {"foundation", "5", "30", "19"});
        press(sheet, "next");
        ASSERT_EQ(sheet.activeIndex(), 3);
        opened.push_back(prompter.calls().size());
    }

    // How many messages had been shown when each page had just opened.
    std::vector<size_t> opened;
};

// Reaching a page, forwards or back, shows no message: the values are checked
// only when the user leaves a page with Next or Finish.
TEST_F(AashtoWizardPagesTest, NoPageOpensWithAMessage)
{
    ASSERT_TRUE(pack.ok());
    DAashtoWizardSht sheet(doc, aashto);
    WalkToTheWallPage(sheet, "2");
    ASSERT_EQ(sheet.activeIndex(), 3);
    ASSERT_TRUE(FillWallPage(*sheet.m_pBlock, QStringLiteral("w1"), QStringLiteral("4"),
                             QStringLiteral("5"), false));
    press(sheet, "next");
    ASSERT_EQ(sheet.activeIndex(), 4);
    opened.push_back(prompter.calls().size());
    press(sheet, "back");
    ASSERT_EQ(sheet.activeIndex(), 3);
    opened.push_back(prompter.calls().size());
    press(sheet, "next");
    ASSERT_EQ(sheet.activeIndex(), 4);
    opened.push_back(prompter.calls().size());
    // The prompter is never cleared in this test, so each count covers everything shown since the
    // fixture was built; six zeros therefore mean no message at all.
    EXPECT_EQ(opened, std::vector<size_t>(6, 0)) << "general data, geometry, soils, lower wall, "
                                                    "upper wall, lower wall again, upper wall again";
    // Closes the sheet without finishing, so nothing is written.
    sheet.reject();
}

// A number field left with text that is no number stops Finish once, with a
// message that names the field and the range a length keeps, and the field
// takes the focus.
TEST_F(AashtoWizardPagesTest, ARefusedNumberNamesItsField)
{
    ASSERT_TRUE(pack.ok());
    DAashtoWizardSht sheet(doc, aashto);
    // Upper height "0", so Finish is pressed on the lower wall page.
    WalkToTheWallPage(sheet, "0");
    ASSERT_EQ(sheet.activeIndex(), 3);
    QWidget* page = sheet.activePage();
    ASSERT_TRUE(FillWallPage(*sheet.m_pBlock, QStringLiteral("w1"), QStringLiteral("4"),
                             QStringLiteral("5"), false));
    // "4 m" replaces the 4 typed before, so the field holds text that is no number.
    typeInto(page, DAashtoBlockPrp::kWidth, QStringLiteral("4 m"));
    // Cleared so that the single message expected below is the one from Finish.
    prompter.clear();
    press(sheet, "finish");
    EXPECT_EQ(sheet.activeIndex(), 3);
    EXPECT_TRUE(doc.m_BlockWalls.empty());
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.calls()[0].text,
              QStringLiteral("Width of the reinforced zone [m]: Enter a number from -100000 to "
                             "100000."));
    // The refused field takes the focus, ready to be corrected.
    EXPECT_EQ(sheet.focusWidget(), child(page, DAashtoBlockPrp::kWidth));
    sheet.reject();
}

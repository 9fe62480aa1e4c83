#include "dialogs/controls/CConfigListCtrl.h"
#include "model/OOstrel.h"
#include "ostrel/DOstrelExecuteDlg.h"
#include "ostrel/DOstrelStripDlg.h"
#include "platform/ui/QtPrompter.h"
#include "standards/WordFiles.h"
#include "tests/support/InstalledPack.h"
#include "tests/support/ScriptedPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

QWidget* dialogChild(QWidget* root, int id)
{
    return root ? root->findChild<QWidget*>(QStringLiteral("id%1").arg(id)) : nullptr;
}

void click(QWidget* root, int id)
{
    if (auto* button = qobject_cast<QAbstractButton*>(dialogChild(root, id)))
        button->click();
}

// Runs a dialog modally: `act` works on it, then OK is pressed; a dialog that
// stays open is noted and closed with Cancel. Gives the dialog's result.
int runWithOk(Dialog& dialog, const std::function<void(QWidget*)>& act, bool& stayedOpen)
{
    stayedOpen = false;
    QTimer::singleShot(0, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        ASSERT_NE(shown, nullptr);
        QApplication::setActiveWindow(shown);
        act(shown);
        click(shown, 1);
        stayedOpen = shown->isVisible();
        if (stayedOpen)
            click(shown, 2);
    });
    return dialog.doModal();
}

// A wall of `count` layers as the workbook read them back: depths 0.4, 1.15,
// ... from the top, the lowest layer first in the list.
OOstrel makeWall(int count)
{
    OOstrel wall;
    wall.ReinforceNumber = 2;
    wall.ExchangeValues.G = {0.0f, 30.0f, 45.0f, 0.0f, 20.0f, 25.0f, 0.0f};
    for (int i = count - 1; i >= 0; --i) {
        auto layer = std::make_unique<OOstrelLayer>();
        layer->L1 = 0.4f + 0.75f * float(i);
        layer->ProductNumber = 1 + i % 2;
        layer->StrengthRatio = 3;
        layer->Label = QStringLiteral("3 x strip");
        layer->M[2] = {10.0f, 12.0f, 8.0f, 9.0f};
        layer->M[3] = {10.0f, 12.0f, 8.0f, 9.0f};
        layer->M[5] = {20.0f, 20.0f, 16.0f, 16.0f};
        wall.Layers.push_back(std::move(layer));
    }
    return wall;
}

class OstrelCheckDialogs : public ::testing::Test
{
protected:
    OstrelCheckDialogs() { QtPrompter::setCurrent(&prompter); }
    ~OstrelCheckDialogs() override { QtPrompter::setCurrent(nullptr); }

    InstalledPack pack{ENGLISH_PACK};
    ScriptedPrompter prompter;
};

TEST_F(OstrelCheckDialogs, StripGridShowsFourRowsPerLayerWithTheRatios)
{
    ASSERT_TRUE(pack.ok());
    ScriptedPrompter quiet;
    ASSERT_TRUE(ReadOstrelWordFile(QStringLiteral(OSTREL_WORDS), quiet).ok());
    OOstrel wall = makeWall(2);
    wall.Layers.front()->ProductNumber = 7; // a product the wall does not have
    DOstrelStripDlg dialog(wall);
    bool open = false;
    EXPECT_EQ(runWithOk(dialog, [&](QWidget*) {
                  CConfigListCtrl* grid = dialog.grid();
                  ASSERT_NE(grid, nullptr);
                  EXPECT_EQ(dialog.m_nRows, 8);
                  EXPECT_EQ(grid->GetItemText(0, 0), QStringLiteral("1"));
                  EXPECT_EQ(grid->GetItemText(1, 0), QStringLiteral(" "));
                  EXPECT_EQ(grid->GetItemText(0, 1), QStringLiteral("3"));
                  EXPECT_EQ(grid->GetItemText(0, 3), QStringLiteral("3.000")) << "30 / 10";
                  EXPECT_EQ(grid->GetItemText(1, 4), QStringLiteral("1.667")) << "20 / 12";
                  EXPECT_EQ(grid->GetItemText(2, 5), QStringLiteral("2.000")) << "16 / 8";
                  EXPECT_EQ(grid->GetItemText(0, 6), QStringLiteral("3 x strip"));
                  EXPECT_EQ(grid->GetItemText(2, 2), g_OstrelWords.word(4));
                  // Each load case's name stands whole in its column ("Seism. min +kv").
                  for (int r = 0; r < 4; ++r)
                      EXPECT_GT(grid->columnWidth(2),
                                grid->fontMetrics().horizontalAdvance(grid->GetItemText(r, 2)))
                          << grid->GetItemText(r, 2).toStdString();
                  EXPECT_EQ(grid->GetItemText(4, 3), QStringLiteral("-")) << "unknown product";
                  // Enter in the count cell ends the edit, not the dialog.
                  grid->SelectCell(0, 1);
                  QTest::keyClick(grid, Qt::Key_Return);
                  EXPECT_TRUE(dialog.isVisible());
              }, open),
              1);
    EXPECT_FALSE(open);
    // Counts left as shown are stored as 0: the workbook's own.
    for (const auto& layer : wall.Layers)
        EXPECT_EQ(layer->L4, 0);
}

TEST_F(OstrelCheckDialogs, StripCountsTypedAreStoredAndBadOnesRefused)
{
    ASSERT_TRUE(pack.ok());
    struct Case
    {
        const char* name;
        const char* top;    // typed for the highest layer
        qint32 userBefore;  // its user count before
        bool refused;
        qint32 userAfter;
    };
    const Case cases[] = {
        {"NewCount", "5", 0, false, 5},
        {"ComputedCountKeepsAnEarlierUserCount", "3", 6, false, 3},
        {"ZeroGoesBackToTheComputedCount", "0", 6, false, 0},
        {"NotANumber", "five", 0, true, 0},
        {"Negative", "-2", 4, true, 4},
        {"Empty", "", 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OOstrel wall = makeWall(2);
        wall.Layers.back()->L4 = c.userBefore;
        DOstrelStripDlg dialog(wall);
        const size_t before = prompter.calls().size();
        bool open = false;
        const int result = runWithOk(dialog, [&](QWidget*) {
            dialog.grid()->SetSubItemText(0, 1, QString::fromLatin1(c.top));
        }, open);
        EXPECT_EQ(open, c.refused);
        EXPECT_EQ(result, c.refused ? 2 : 1);
        EXPECT_EQ(wall.Layers.back()->L4, c.userAfter);
        EXPECT_EQ(wall.Layers.front()->L4, 0);
        EXPECT_EQ(prompter.calls().size() > before, c.refused);
    }
}

TEST_F(OstrelCheckDialogs, FirstLevelDepthMustLieAboveTheSecondLevel)
{
    ASSERT_TRUE(pack.ok());
    struct Case
    {
        const char* name;
        int layers;
        bool checked;
        const char* depth;
        int message; // string id, 0 for none
        int flag;
    };
    const Case cases[] = {
        {"BoxClearWhateverTheDepth", 3, false, "99", 0, 0},
        {"Accepted", 3, true, "0.6", 0, 1},
        {"EqualToTheSecondLevel", 3, true, "1.15", DOstrelExecuteDlg::kTextNotAbove, 1},
        {"Zero", 3, true, "0", DOstrelExecuteDlg::kTextNotPositive, 1},
        {"FewerThanTwoLevels", 1, true, "0.3", DOstrelExecuteDlg::kFewerThanTwoLevels, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OOstrel wall = makeWall(c.layers);
        wall.ResultFlag = 1;
        DOstrelExecuteDlg dialog(kUnitsSI, wall);
        EXPECT_NEAR(dialog.m_dDepth, 0.4, 1e-6) << "the highest level's depth";
        const size_t before = prompter.calls().size();
        bool open = false;
        const int result = runWithOk(
            dialog,
            [&](QWidget* shown) {
                auto* box =
                    qobject_cast<QCheckBox*>(dialogChild(shown, DOstrelExecuteDlg::kFirstLevel));
                ASSERT_NE(box, nullptr);
                EXPECT_TRUE(box->isChecked());
                if (!c.checked)
                    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
                auto* edit =
                    qobject_cast<QLineEdit*>(dialogChild(shown, DOstrelExecuteDlg::kDepth));
                ASSERT_NE(edit, nullptr);
                EXPECT_EQ(edit->isEnabled(), c.checked);
                edit->setText(QString::fromLatin1(c.depth));
            },
            open);
        const bool refused = c.message != 0;
        EXPECT_EQ(open, refused);
        EXPECT_EQ(result, refused ? 2 : 1);
        if (!refused) {
            EXPECT_EQ(dialog.m_bFirstLevel, c.flag);
            if (c.flag) {
                EXPECT_NEAR(dialog.m_dDepth, 0.6, 1e-6);
            }
        } else {
            ASSERT_GT(prompter.calls().size(), before);
            EXPECT_EQ(prompter.calls().back().textId, c.message);
        }
    }
}

} // namespace

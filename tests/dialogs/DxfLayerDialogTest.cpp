// The layer dialog of the DXF import, driven as a user does: clicks on the
// grid's boxes, names typed into its cells, OK and Cancel.

#include "dialogs/CDxfDlg.h"
#include "dialogs/controls/CCellCtrl.h"
#include "dialogs/controls/CConfigListCtrl.h"
#include "document/exchange/DXF.h"
#include "platform/LanguagePack.h"
#include "platform/ui/QtPrompter.h"
#include "tests/support/InstalledPack.h"
#include "tests/support/ScriptedPrompter.h"

#include <QApplication>
#include <QBuffer>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Three layers; the reader's map orders them Clay, Ground, Water table.
std::unique_ptr<DXF> ThreeLayers()
{
    QBuffer buffer;
    buffer.setData("0\nSECTION\n2\nENTITIES\n"
                   "0\nLINE\n8\nGround\n10\n0\n20\n5\n11\n10\n21\n6\n"
                   "0\nLINE\n8\nWater table\n10\n0\n20\n3\n11\n10\n21\n3\n"
                   "0\nLINE\n8\nClay\n10\n0\n20\n1\n11\n10\n21\n0\n"
                   "0\nENDSEC\n0\nEOF\n");
    buffer.open(QIODevice::ReadOnly);
    auto drawing = std::make_unique<DXF>(buffer);
    EXPECT_EQ(drawing->m_Layers.size(), 3u);
    return drawing;
}

// What a user enters on one row; an empty text is left as it is.
struct RowInput
{
    int row;
    bool import;
    const char* name;
    const char* soil;
    bool water;
};

class DxfLayerDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pack.ok());
        QtPrompter::setCurrent(&prompter);
        drawing = ThreeLayers();
    }
    void TearDown() override { QtPrompter::setCurrent(nullptr); }

    // Runs the dialog with `script` inside it; returns its end code.
    int run(const std::function<void()>& script)
    {
        dlg = std::make_unique<CDxfDlg>(*drawing);
        QTimer::singleShot(0, dlg.get(), [this, script] {
            QApplication::setActiveWindow(dlg.get());
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
            script();
            // A script that left the dialog open ends it as Cancel.
            if (dlg->isVisible())
                dlg->itemAs<QPushButton>(2)->click();
        });
        return dlg->doModal();
    }
    CConfigListCtrl& grid() const { return *dlg->grid(); }
    void toggle(int row, int column)
    {
        grid().viewport()->repaint();
        auto* box = static_cast<CCellCheckBox*>(grid().GetCell(row, column));
        ASSERT_FALSE(box->ButtonRect().isEmpty());
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, box->ButtonRect().center());
    }
    void type(int row, int column, const char* text)
    {
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {},
                          grid().SubItemRect(row, column).center());
        QTest::keyClicks(&grid(), QString::fromUtf8(text));
    }
    void enter(const RowInput& in)
    {
        if (in.import)
            toggle(in.row, CDxfDlg::ColImport);
        if (*in.name)
            type(in.row, CDxfDlg::ColObjectName, in.name);
        if (*in.soil)
            type(in.row, CDxfDlg::ColSoilName, in.soil);
        if (in.water)
            toggle(in.row, CDxfDlg::ColWater);
    }
    void pressOk() { dlg->itemAs<QPushButton>(1)->click(); }
    // "layer: stratum|water name/soil" for the layers left in the reader.
    QString layers() const
    {
        QStringList out;
        for (const auto& [name, layer] : drawing->m_Layers)
            out << name + QStringLiteral(": ") +
                       (layer->m_bStratum ? QStringLiteral("stratum ")
                        : layer->m_bWater ? QStringLiteral("water ")
                                          : QStringLiteral("unmarked ")) +
                       layer->m_ObjectName + u'/' + layer->m_SoilName;
        return out.join(QStringLiteral(" | "));
    }

    InstalledPack m_pack{ENGLISH_PACK};
    ScriptedPrompter prompter;
    std::unique_ptr<DXF> drawing;
    std::unique_ptr<CDxfDlg> dlg;
};

} // namespace

TEST_F(DxfLayerDialogTest, ListsEveryLayerWithUntickedBoxesAndEmptyNames)
{
    QStringList captions;
    QStringList rows;
    bool gridShown = false;
    run([&] {
        // The grid takes the place of the template's list, shown as it was.
        gridShown = grid().isVisible();
        for (int c = 0; c < grid().columnCount(); ++c)
            captions << grid().horizontalHeaderItem(c)->text() + u' ' +
                            QString::number(grid().columnWidth(c));
        for (int r = 0; r < dlg->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid().columnCount(); ++c)
                cells << grid().GetItemText(r, c);
            rows << cells.join(u',');
        }
    });
    EXPECT_TRUE(gridShown);
    EXPECT_EQ(captions,
              QStringList({"Layer 200", "Import 60", "Name 85", "Soil 85", "Water line 110"}));
    EXPECT_EQ(rows, QStringList({"Clay,0,,,0", "Ground,0,,,0", "Water table,0,,,0"}));
}

// OK marks what the rows ask for and drops the layers not ticked; a missing
// name or soil keeps the dialog open on the cell to fill and clears the marks.
TEST_F(DxfLayerDialogTest, OkMarksTheTickedLayersOrPointsAtTheMissingText)
{
    struct Case
    {
        const char* name;
        std::vector<RowInput> rows;
        int code;
        QString layers;
        QString missingCell; // "row,column" of the cell to fill
    };
    const Case cases[] = {
        {"a stratum and a water line",
         {{0, true, "Soft clay", "Clay A", false}, {2, true, "WT", "", true}},
         1,
         QStringLiteral("Clay: stratum Soft clay/Clay A | Water table: water WT/"),
         {}},
        {"a water line keeps a soil typed by mistake but needs none",
         {{2, true, "WT", "Sand", true}},
         1,
         QStringLiteral("Water table: water WT/Sand"),
         {}},
        {"names on a row not ticked import nothing",
         {{1, false, "Top", "Silt", false}},
         1,
         QString(),
         {}},
        {"nothing ticked", {}, 1, QString(), {}},
        {"a stratum without its soil",
         {{2, true, "WT", "", true}, {1, true, "Top", "", false}},
         2,
         QStringLiteral("Clay: unmarked / | Ground: unmarked Top/ | Water table: unmarked /"),
         QStringLiteral("1,3")},
        {"a water line without its name",
         {{0, true, "Soft clay", "Clay A", false}, {2, true, "", "", true}},
         2,
         QStringLiteral(
             "Clay: unmarked Soft clay/Clay A | Ground: unmarked / | Water table: unmarked /"),
         QStringLiteral("2,2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawing = ThreeLayers();
        prompter.clear();
        QString activeAfterRefusal;
        bool openAfterRefusal = false;
        const int code = run([&] {
            for (const RowInput& in : c.rows)
                enter(in);
            pressOk();
            openAfterRefusal = dlg->isVisible();
            if (grid().ActiveCell())
                activeAfterRefusal =
                    QStringLiteral("%1,%2").arg(grid().ActiveRow()).arg(grid().ActiveColumn());
        });
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(layers(), c.layers);
        if (c.missingCell.isEmpty()) {
            EXPECT_TRUE(prompter.calls().empty());
            continue;
        }
        EXPECT_TRUE(openAfterRefusal);
        EXPECT_EQ(activeAfterRefusal, c.missingCell);
        ASSERT_EQ(prompter.calls().size(), 1u);
        const auto& call = prompter.calls()[0];
        EXPECT_EQ(call.text, LanguagePack::text(CDxfDlg::kMsgMissingText));
        EXPECT_EQ(call.caption, dlg->windowTitle());
        EXPECT_EQ(call.icon, Prompter::Icon::Error);
    }
}

// A second OK after a refusal starts afresh: what the first marked is not
// kept for a row the user has since unticked.
TEST_F(DxfLayerDialogTest, ASecondOkAfterARefusalStartsAfresh)
{
    const int code = run([&] {
        enter({0, true, "Soft clay", "Clay A", false});
        enter({1, true, "Top", "", false});
        pressOk(); // refused: Ground has no soil
        toggle(1, CDxfDlg::ColImport);
        pressOk();
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(layers(), QStringLiteral("Clay: stratum Soft clay/Clay A"));
}

// Enter and Esc go to the grid wherever the focus is: Enter toggles the active
// box, and neither presses OK or Cancel; once the focus has left the grid no
// cell is active and they change nothing.
TEST_F(DxfLayerDialogTest, EnterAndEscGoToTheGridNotToTheButtons)
{
    QStringList boxAfter;
    bool openAfterKeys = false;
    const int code = run([&] {
        toggle(0, CDxfDlg::ColImport);
        boxAfter << grid().GetItemText(0, CDxfDlg::ColImport);
        QTest::keyClick(&grid(), Qt::Key_Return);
        boxAfter << grid().GetItemText(0, CDxfDlg::ColImport);
        QTest::keyClick(&grid(), Qt::Key_Escape);
        boxAfter << grid().GetItemText(0, CDxfDlg::ColImport);
        auto* ok = dlg->itemAs<QPushButton>(1);
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Return);
        QTest::keyClick(ok, Qt::Key_Escape);
        QTest::keyClick(dlg.get(), Qt::Key_Escape);
        boxAfter << grid().GetItemText(0, CDxfDlg::ColImport);
        openAfterKeys = dlg->isVisible();
        pressOk();
    });
    EXPECT_EQ(boxAfter, QStringList({"1", "0", "0", "0"}));
    EXPECT_TRUE(openAfterKeys);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(layers(), QString());
}

TEST_F(DxfLayerDialogTest, CancelLeavesTheReaderAsItWas)
{
    const int code = run([&] {
        enter({0, true, "Soft clay", "Clay A", false});
        dlg->itemAs<QPushButton>(2)->click();
    });
    EXPECT_EQ(code, 2);
    EXPECT_EQ(layers(), QStringLiteral("Clay: unmarked / | Ground: unmarked / | "
                                       "Water table: unmarked /"));
}

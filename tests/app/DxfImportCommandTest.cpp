// The DXF import as a user reaches it: the command of a project window, the
// file dialog, the layer dialog answered by keys and clicks, and the strata and
// water lines it leaves in the project. The drawings were written by another
// DXF library (tests/data/dxf/other).

#include "app/CMainFrame.h"
#include "app/CTolvenhartApp.h"
#include "app/CZoomBar.h"
#include "dialogs/CDxfDlg.h"
#include "dialogs/controls/CCellCtrl.h"
#include "dialogs/controls/CConfigListCtrl.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "platform/CommandState.h"
#include "platform/ui/QtPrompter.h"
#include "view/CTolvenhartView.h"

#include "FakeAppServices.h"
#include "QuietApp.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// What the user enters for one layer of the drawing.
struct LayerChoice
{
    const char* layer;
    const char* name;
    const char* soil; // null for a water line
};

// Answers the layer dialog as soon as it is shown: ticks and names the chosen
// layers by clicks and keys, then presses OK.
class LayerDialogUser : public QObject
{
public:
    explicit LayerDialogUser(std::vector<LayerChoice> choices) : m_choices(std::move(choices))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] { act(); });
        m_timer.start();
    }
    bool shown = false;
    QStringList rows; // the layers the dialog listed

private:
    void act()
    {
        // After the layers, the soil dialog opens on the new soils: it is closed
        // as it comes, leaving them as the import made them.
        QWidget* modal = QApplication::activeModalWidget();
        if (shown && modal && modal->isVisible() && !qobject_cast<CDxfDlg*>(modal)) {
            m_timer.stop();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            return;
        }
        auto* dlg = qobject_cast<CDxfDlg*>(modal);
        if (shown || !dlg || !dlg->isVisible())
            return;
        shown = true;
        QApplication::setActiveWindow(dlg);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg));
        CConfigListCtrl& grid = *dlg->grid();
        for (int row = 0; row < dlg->rowCount(); ++row)
            rows << grid.GetItemText(row, CDxfDlg::ColLayer);
        for (const LayerChoice& c : m_choices) {
            const int row = int(rows.indexOf(QString::fromUtf8(c.layer)));
            if (row < 0)
                continue;
            clickBox(grid, row, CDxfDlg::ColImport);
            type(grid, row, CDxfDlg::ColObjectName, c.name);
            if (c.soil)
                type(grid, row, CDxfDlg::ColSoilName, c.soil);
            else
                clickBox(grid, row, CDxfDlg::ColWater);
        }
        dlg->itemAs<QPushButton>(1)->click();
    }
    static void clickBox(CConfigListCtrl& grid, int row, int column)
    {
        grid.scrollToItem(grid.item(row, column));
        grid.viewport()->repaint();
        auto* box = static_cast<CCellCheckBox*>(grid.GetCell(row, column));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, box->ButtonRect().center());
    }
    static void type(CConfigListCtrl& grid, int row, int column, const char* text)
    {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.SubItemRect(row, column).center());
        // Key events with their text, as an input method gives them: the test
        // library's keys are Latin-1 only.
        for (const QChar ch : QString::fromUtf8(text)) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(&grid, &press);
            QApplication::sendEvent(&grid, &release);
        }
    }

    std::vector<LayerChoice> m_choices;
    QTimer m_timer;
};

class DxfImportCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        services.packPath = QStringLiteral(ENGLISH_PACK);
        QtPrompter::setCurrent(&prompter);
        app = std::make_unique<QuietApp>(services);
        ASSERT_TRUE(app->InitInstance({}));
    }
    void TearDown() override
    {
        app.reset();
        QtPrompter::setCurrent(nullptr);
        LanguagePack::uninstall();
    }

    // A fresh project without soils in a window of its own.
    CTolvenhartDoc* openEmptyProject()
    {
        const QString path = testfiles::outputDir() + QStringLiteral("/empty_project.txt");
        testfiles::writeAll(path, testfiles::fromHex("ff fe 40 00 50 00 72 00 6f 00 6a 00 65 00 "
                                                     "63 00 74 00 09 00 50 00 0d 00 0a 00"));
        if (!app->OpenDocumentFile(path))
            return nullptr;
        CTolvenhartView* view = app->mainFrame()->activeProjectView();
        if (!view)
            return nullptr;
        CTolvenhartDoc& doc = view->document();
        doc.SetModifiedFlag(false);
        return &doc;
    }
    bool importEnabled()
    {
        CommandState ui(CommandId::ImportDxf);
        app->router().update(ui);
        return ui.enabled;
    }
    static QString drawing(const char* name)
    {
        return testfiles::dataPath(QStringLiteral("dxf/other/") + QLatin1String(name));
    }

    FakeAppServices services;
    ScriptedPrompter prompter;
    std::unique_ptr<QuietApp> app;
};

// "name(legend): x y, x y" of every stratum and water line, points in metres.
QString objects(const CTolvenhartDoc& doc)
{
    QStringList out;
    const auto points = [](const OPointList& list) {
        QStringList p;
        for (const auto& point : list)
            p << QString::number(point->X / 1e4) + u' ' + QString::number(point->Y / 1e4);
        return p.join(QStringLiteral(", "));
    };
    for (const auto& s : doc.m_Strata)
        out << QStringLiteral("stratum %1(%2) on %3: %4")
                   .arg(s->Name, s->Legend, s->Soil ? s->Soil->Name : QStringLiteral("-"),
                        points(s->Points));
    for (const auto& w : doc.m_WaterLines)
        out << QStringLiteral("water %1(%2): %3").arg(w->Name, w->Legend, points(w->Points));
    return out.join(QStringLiteral(" | "));
}

} // namespace

TEST_F(DxfImportCommandTest, ChosenLayersOfOtherProgramsDrawingsBecomeStrataAndWaterLines)
{
    struct Case
    {
        const char* name;
        const char* file;
        std::vector<LayerChoice> choices;
        QStringList listed;
        QString objects;
        bool moved = false; // the drawing did not fit as drawn: the shift is told
    };
    const Case cases[] = {
        {"lines and polylines on several layers, paper space and other entities around",
         "section_no_final_lf.dxf",
         {{"Ground", "Top", "Fill"},
          {"Rock", "Bedrock", "Granite"},
          {"Water table", "WT", nullptr}},
         {"Clay", "Ground", "Rock", "Water table"},
         QStringLiteral("stratum Top(Ground) on Fill: 0 11.5, 12.5 11.9, 30 15.5, 45 15.7 | "
                        "stratum Bedrock(Rock) on Granite: 0 1.5, 45 0 | "
                        "water WT(Water table): 0 9.5, 45 10.75"),
         true},
        {"only an ENTITIES section, as scripts write",
         "entities_only.dxf",
         {{"TOP", "Top", "Sand"}, {"WATER", "Phreatic", nullptr}},
         {"BASE", "TOP", "WATER"},
         QStringLiteral(
             "stratum Top(TOP) on Sand: 0 3, 20 4 | water Phreatic(WATER): 0 1, 20 1.5")},
        {"map coordinates",
         "map_coordinates.dxf",
         {{"Ground", "Top", "Silt"}, {"Rock", "Base", "Rock"}},
         {"Ground", "Rock"},
         QStringLiteral("stratum Top(Ground) on Silt: 0 10.5, 40.5 16, 79.75 21.25 | "
                        "stratum Base(Rock) on Rock: 0 0, 79.75 1"),
         true},
        {"Cyrillic layer names",
         "cp1251.dxf",
         {{"Глина", "Глина", "Глина"}},
         {"Глина", "Песок"},
         QStringLiteral("stratum Глина(Глина) on Глина: 0 0, 10 1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTolvenhartDoc* doc = openEmptyProject();
        ASSERT_TRUE(doc);
        ASSERT_TRUE(importEnabled());
        prompter.clear();
        prompter.answerFile(drawing(c.file));
        LayerDialogUser user(c.choices);
        EXPECT_TRUE(app->router().execute(CommandId::ImportDxf));
        EXPECT_TRUE(user.shown);
        EXPECT_EQ(user.rows, c.listed);
        EXPECT_EQ(objects(*doc), c.objects);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_FALSE(doc->m_Segments.IsEmpty());
        // The file dialog; then, for a drawing that was moved, what it was moved by.
        ASSERT_EQ(prompter.calls().size(), c.moved ? 2u : 1u);
        if (c.moved) {
            EXPECT_EQ(prompter.calls()[1].icon, Prompter::Icon::Information);
            EXPECT_TRUE(prompter.calls()[1].text.contains(QLatin1String("moved")))
                << prompter.calls()[1].text.toStdString();
        }
        // A project with soils takes no second import.
        EXPECT_FALSE(importEnabled());
        EXPECT_FALSE(app->mainFrame()->zoomBar()->isProgressShown());
    }
}

// A drawing cut short, or too wide for a section: the reader's or the
// importer's message, no layer dialog, the project untouched.
TEST_F(DxfImportCommandTest, ADamagedOrUnplaceableDrawingIsRefusedWithItsReason)
{
    struct Case
    {
        const char* file;
        bool dialog;
        const char* messagePart;
    };
    const Case cases[] = {{"section_damaged.dxf", false, "DXF file ends"},
                          {"too_wide.dxf", true, "Nothing was imported"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CTolvenhartDoc* doc = openEmptyProject();
        ASSERT_TRUE(doc);
        prompter.clear();
        prompter.answerFile(drawing(c.file));
        LayerDialogUser user({{"Ground", "Top", "Fill"}});
        EXPECT_TRUE(app->router().execute(CommandId::ImportDxf));
        EXPECT_EQ(user.shown, c.dialog);
        ASSERT_EQ(prompter.calls().size(), 2u);
        const auto& message = prompter.calls()[1];
        EXPECT_EQ(message.icon, Prompter::Icon::Error);
        EXPECT_TRUE(message.text.contains(QLatin1String(c.messagePart)))
            << message.text.toStdString();
        EXPECT_TRUE(doc->m_Strata.empty());
        EXPECT_TRUE(doc->m_Soils.empty());
        EXPECT_FALSE(doc->IsModified());
        EXPECT_TRUE(importEnabled());
        EXPECT_FALSE(app->mainFrame()->zoomBar()->isProgressShown());
    }
}

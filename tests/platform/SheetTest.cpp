#include "platform/ui/DataExchange.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/WizardSheet.h"

#include "KitFixture.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// A page that records the sheet's calls in a shared log and answers as told.
class Page : public PropertyPage
{
public:
    Page(int templateId, std::vector<std::string>* log) : PropertyPage(templateId), m_log(log) {}

    bool refuseLeave = false;
    bool refuseApply = false;
    int nextAnswer = 0;
    int backAnswer = 0;
    int buttons = -1; // -1: keep the sheet's default buttons
    QString value;

    bool onSetActive() override
    {
        note("set");
        if (buttons >= 0)
            static_cast<WizardSheet*>(sheet())->setWizardButtons(buttons);
        return true;
    }
    bool onKillActive() override
    {
        note("kill");
        return !refuseLeave && PropertyPage::onKillActive();
    }
    bool onApply() override
    {
        note("apply");
        return !refuseApply;
    }
    void onReset() override { note("reset"); }
    int onWizardNext() override
    {
        note("next");
        return nextAnswer;
    }
    int onWizardBack() override
    {
        note("back");
        return backAnswer;
    }

protected:
    bool onInitDialog() override
    {
        note("init");
        return PropertyPage::onInitDialog();
    }
    void doDataExchange(DataExchange& dx) override { dx.text(1001, value); }

private:
    void note(const char* what) { m_log->push_back(std::to_string(templateId()) + ":" + what); }
    std::vector<std::string>* m_log;
};

using Log = std::vector<std::string>;

} // namespace

class SheetTest : public KitFixture
{
protected:
    Log log;
    Page first{901, &log};
    Page second{902, &log};
    Page third{903, &log};
};

TEST_F(SheetTest, PagesAreBuiltWhenFirstShownAndTabsNameThemBefore)
{
    PropertySheet sheet(QStringLiteral("Sheet"));
    for (Page* p : {&first, &second, &third})
        sheet.addPage(p);
    ASSERT_TRUE(sheet.activateStartPage());
    EXPECT_TRUE(first.isCreated());
    EXPECT_FALSE(second.isCreated());
    EXPECT_FALSE(third.isCreated());
    const auto* tabs = sheet.findChild<QTabBar*>();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Second"));
    EXPECT_EQ(log, (Log{"901:init", "901:set"}));
}

TEST_F(SheetTest, APageThatRefusesToBeLeftKeepsTheSheetOnIt)
{
    PropertySheet sheet(QStringLiteral("Sheet"));
    sheet.addPage(&first);
    sheet.addPage(&second);
    sheet.activateStartPage();
    first.refuseLeave = true;
    auto* tabs = sheet.findChild<QTabBar*>();
    tabs->setCurrentIndex(1);
    EXPECT_EQ(sheet.activeIndex(), 0);
    EXPECT_EQ(tabs->currentIndex(), 0);
    first.refuseLeave = false;
    tabs->setCurrentIndex(1);
    EXPECT_EQ(sheet.activeIndex(), 1);
}

TEST_F(SheetTest, OkCommitsBuiltPagesInOrderAndShowsTheFirstThatFails)
{
    PropertySheet sheet(QStringLiteral("Sheet"));
    for (Page* p : {&first, &second, &third})
        sheet.addPage(p);
    sheet.activateStartPage();
    sheet.setActivePage(2);
    sheet.setActivePage(0);
    third.refuseApply = true;
    log.clear();
    sheet.accept();
    EXPECT_EQ(log, (Log{"901:kill", "901:apply", "903:apply", "903:set"}));
    EXPECT_EQ(sheet.activeIndex(), 2);
    EXPECT_EQ(sheet.result(), 0);

    third.refuseApply = false;
    sheet.accept();
    EXPECT_EQ(sheet.result(), 1);

    log.clear();
    sheet.reject();
    EXPECT_EQ(log, (Log{"901:reset", "903:reset"}));
    EXPECT_EQ(sheet.result(), 2);
}

TEST_F(SheetTest, PagesComeAndGoWhileTheSheetRuns)
{
    PropertySheet sheet(QStringLiteral("Sheet"));
    sheet.addPage(&first);
    sheet.addPage(&second);
    sheet.activateStartPage();
    sheet.setActivePage(1);
    sheet.addPage(&third);
    EXPECT_EQ(sheet.findChild<QTabBar*>()->count(), 3);

    // Removing the active page shows its neighbour; the page is handed back.
    sheet.removePage(&second);
    EXPECT_EQ(sheet.pageCount(), 2);
    EXPECT_EQ(sheet.activePage(), &third);
    EXPECT_EQ(second.sheet(), nullptr);
    EXPECT_EQ(second.parent(), nullptr);
    sheet.removePage(&third);
    EXPECT_EQ(sheet.activePage(), &first);
    EXPECT_EQ(sheet.findChild<QTabBar*>()->currentIndex(), 0);
}

TEST_F(SheetTest, WizardButtonsFollowThePages)
{
    WizardSheet wizard(QStringLiteral("Wizard"));
    for (Page* p : {&first, &second, &third})
        wizard.addPage(p);
    ASSERT_TRUE(wizard.activateStartPage());
    EXPECT_EQ(wizard.wizardButtons(), WizardSheet::Next);
    auto* next = wizard.findChild<QPushButton*>("next");
    auto* finish = wizard.findChild<QPushButton*>("finish");
    auto* back = wizard.findChild<QPushButton*>("back");
    EXPECT_FALSE(next->isHidden());
    EXPECT_TRUE(finish->isHidden());
    EXPECT_FALSE(back->isEnabled());

    ASSERT_TRUE(wizard.next());
    EXPECT_EQ(wizard.wizardButtons(), WizardSheet::Back | WizardSheet::Next);
    ASSERT_TRUE(wizard.next());
    EXPECT_EQ(wizard.wizardButtons(), WizardSheet::Back | WizardSheet::Finish);
    EXPECT_TRUE(next->isHidden());
    EXPECT_FALSE(finish->isHidden());

    // A page may choose its own set, for example Finish greyed.
    third.buttons = WizardSheet::Back | WizardSheet::DisabledFinish;
    ASSERT_TRUE(wizard.back());
    ASSERT_TRUE(wizard.next());
    EXPECT_FALSE(finish->isEnabled());
    EXPECT_FALSE(wizard.finish());
}

TEST_F(SheetTest, NextAndBackAskThePageThenCheckIt)
{
    WizardSheet wizard(QStringLiteral("Wizard"));
    for (Page* p : {&first, &second, &third})
        wizard.addPage(p);
    wizard.activateStartPage();
    log.clear();

    first.nextAnswer = -1;
    EXPECT_FALSE(wizard.next());
    EXPECT_EQ(log, (Log{"901:next"}));

    first.nextAnswer = 903; // jump by template id
    log.clear();
    ASSERT_TRUE(wizard.next());
    EXPECT_EQ(log, (Log{"901:next", "901:kill", "903:init", "903:set"}));
    EXPECT_EQ(wizard.activePage(), &third);
    EXPECT_FALSE(second.isCreated());

    // Back validates too: a page that refuses keeps the wizard on it.
    third.refuseLeave = true;
    log.clear();
    EXPECT_FALSE(wizard.back());
    EXPECT_EQ(log, (Log{"903:back", "903:kill"}));
    EXPECT_EQ(wizard.activePage(), &third);
    third.refuseLeave = false;
    ASSERT_TRUE(wizard.back());
    EXPECT_EQ(wizard.activePage(), &second);
}

TEST_F(SheetTest, FinishReturnsTheWizardCodeAndCancelTwo)
{
    WizardSheet wizard(QStringLiteral("Wizard"));
    wizard.addPage(&first);
    wizard.addPage(&second);
    wizard.activateStartPage();
    EXPECT_FALSE(wizard.finish()); // not offered on the first page
    ASSERT_TRUE(wizard.next());
    second.itemAs<QLineEdit>(1001)->setText(QStringLiteral("typed"));
    ASSERT_TRUE(wizard.finish());
    EXPECT_EQ(wizard.result(), 12325);
    EXPECT_EQ(second.value, QStringLiteral("typed")); // Finish checks and reads the page

    WizardSheet other(QStringLiteral("Wizard"));
    Page only(901, &log);
    other.addPage(&only);
    other.activateStartPage();
    other.reject();
    EXPECT_EQ(other.result(), 2);
}

TEST_F(SheetTest, AWizardPageRemovedWhileRunningIsSkipped)
{
    WizardSheet wizard(QStringLiteral("Wizard"));
    for (Page* p : {&first, &second, &third})
        wizard.addPage(p);
    wizard.activateStartPage();
    wizard.removePage(&second);
    ASSERT_TRUE(wizard.next());
    EXPECT_EQ(wizard.activePage(), &third);
    EXPECT_EQ(wizard.wizardButtons(), WizardSheet::Back | WizardSheet::Finish);
    wizard.addPage(&second);
    EXPECT_TRUE(wizard.setActivePage(2));
    EXPECT_EQ(wizard.activePage(), &second);
}

// Whatever the desktop's button order, a wizard reads < Back, Next > or
// Finish, Cancel, Help from left to right, on every page.
TEST_F(SheetTest, WizardButtonsStandInTheUsualOrder)
{
    WizardSheet wizard(QStringLiteral("Wizard"));
    for (Page* p : {&first, &second, &third})
        wizard.addPage(p);
    wizard.show();
    ASSERT_TRUE(wizard.activateStartPage());
    const auto shownInOrder = [&wizard] {
        std::vector<QPushButton*> shown;
        for (const char* name : {"back", "next", "finish", "id2", "id1028"})
            if (auto* b = wizard.findChild<QPushButton*>(QLatin1String(name)); b && b->isVisible())
                shown.push_back(b);
        std::sort(shown.begin(), shown.end(),
                  [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
        std::vector<std::string> names;
        for (QPushButton* b : shown)
            names.push_back(b->objectName().toStdString());
        return names;
    };
    const std::vector<std::string> expected[] = {{"back", "next", "id2", "id1028"},
                                                 {"back", "next", "id2", "id1028"},
                                                 {"back", "finish", "id2", "id1028"}};
    for (int page = 0; page < 3; ++page) {
        wizard.layout()->activate();
        EXPECT_EQ(shownInOrder(), expected[page]) << "page " << page;
        if (page < 2)
            QTest::mouseClick(wizard.findChild<QPushButton*>("next"), Qt::LeftButton);
        ASSERT_EQ(wizard.activeIndex(), std::min(page + 1, 2));
    }
}

// A wizard is as large as its largest page from its first page on, also when
// that page is built later: Next stays where the mouse found it.
TEST_F(SheetTest, AWizardKeepsOneSizeFromPageToPage)
{
    Page wide{904, &log};
    WizardSheet wizard(QStringLiteral("Wizard"));
    for (Page* p : {&first, &wide, &third})
        wizard.addPage(p);
    ASSERT_TRUE(wizard.activateStartPage());
    wizard.show();
    QApplication::processEvents();
    const QSize size = wizard.size();
    auto* next = wizard.findChild<QPushButton*>("next");
    const QPoint nextAt = next->mapToGlobal(QPoint());
    for (int page = 1; page < 3; ++page) {
        QTest::mouseClick(next, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(wizard.activeIndex(), page);
        EXPECT_EQ(wizard.size(), size) << "page " << page;
        EXPECT_GE(wide.width(), 700) << "page " << page;
        if (page == 1) {
            EXPECT_EQ(next->mapToGlobal(QPoint()), nextAt);
        }
    }
}

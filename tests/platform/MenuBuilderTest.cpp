#include "platform/ui/MenuBuilder.h"
#include "platform/ui/ActionCommandUI.h"

#include "KitFixture.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

using MenuBuilderTest = KitFixture;

TEST_F(MenuBuilderTest, BuildsPopupsItemsPromptsAndAccelerators)
{
    const LanguagePack* pack = LanguagePack::current();
    QMenuBar bar;
    std::vector<int> chosen;
    std::vector<QMenu*> shown;
    MenuBuilder::Hooks hooks{[&](int id) { chosen.push_back(id); },
                             [&](QMenu* m) { shown.push_back(m); }};
    const QList<QAction*> extra =
        MenuBuilder::build(&bar, *pack->menu(300), pack->accelerators(300), hooks);

    ASSERT_EQ(bar.actions().size(), 1);
    EXPECT_EQ(bar.actions()[0]->text(), QStringLiteral("&File"));
    QAction* first = MenuBuilder::findCommand(bar.actions(), 32001);
    QAction* second = MenuBuilder::findCommand(bar.actions(), 32002);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->text(), QStringLiteral("&First"));
    EXPECT_EQ(first->statusTip(), QStringLiteral("Do the first thing"));
    EXPECT_EQ(first->toolTip(), QStringLiteral("First"));
    EXPECT_EQ(first->shortcut(), QKeySequence(QStringLiteral("Ctrl+1")));
    EXPECT_EQ(MenuBuilder::commandActions(bar.actions()).size(), 2);

    // An accelerator without a menu item comes back for the window to hold.
    ASSERT_EQ(extra.size(), 1);
    EXPECT_EQ(ActionCommandUI::commandId(extra[0]), 32003);
    EXPECT_EQ(extra[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+3")));

    second->trigger();
    extra[0]->trigger();
    EXPECT_EQ(chosen, (std::vector<int>{32002, 32003}));
    QMenu* file = bar.actions()[0]->menu();
    emit file->aboutToShow();
    EXPECT_EQ(shown, (std::vector<QMenu*>{file}));
}

TEST_F(MenuBuilderTest, UpdateHandlersEnableCheckAndMarkItems)
{
    QAction action;
    action.setData(32001);
    ActionCommandUI ui(&action);
    EXPECT_EQ(ui.id(), 32001);
    ui.enable(false);
    EXPECT_FALSE(action.isEnabled());
    ui.setCheck(1);
    EXPECT_TRUE(action.isCheckable());
    EXPECT_TRUE(action.isChecked());
    ui.setCheck(0);
    EXPECT_FALSE(action.isChecked());
    ui.setRadio(true);
    ASSERT_TRUE(action.actionGroup());
    EXPECT_TRUE(action.actionGroup()->isExclusive()); // drawn as a round mark
    EXPECT_TRUE(action.isChecked());
    ui.setRadio(false);
    EXPECT_FALSE(action.isChecked());
    ui.setText(QStringLiteral("&Renamed"));
    EXPECT_EQ(action.text(), QStringLiteral("&Renamed"));
}

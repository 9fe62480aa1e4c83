#include "platform/ui/ActionCommandUI.h"

#include "platform/LanguagePack.h"

#include <QAction>
#include <QActionGroup>
#include <QStringList>

ActionCommandUI::ActionCommandUI(QAction* action) : CommandUI(commandId(action)), m_action(action)
{
}

int ActionCommandUI::commandId(const QAction* action)
{
    return action ? action->data().toInt() : 0;
}

void ActionCommandUI::enable(bool on)
{
    m_action->setEnabled(on);
}

void ActionCommandUI::setCheck(int state)
{
    m_action->setCheckable(true);
    m_action->setChecked(state == 1);
}

void ActionCommandUI::setRadio(bool on)
{
    if (!m_action->actionGroup()) {
        // Menus draw a round mark for members of an exclusive group; the group
        // holds this action alone so that the update handlers stay in charge.
        auto* group = new QActionGroup(m_action);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        group->addAction(m_action);
    }
    m_action->setCheckable(true);
    m_action->setChecked(on);
}

void ActionCommandUI::setText(const QString& text)
{
    m_action->setText(text);
}

void ActionCommandUI::setToolTip(const QString& text)
{
    if (text.isEmpty())
        return setOwnPrompt(m_action);
    m_action->setToolTip(text);
    m_action->setStatusTip(text);
}

void ActionCommandUI::setOwnPrompt(QAction* action)
{
    const QStringList prompt = LanguagePack::text(commandId(action)).split(QLatin1Char('\n'));
    action->setStatusTip(prompt.value(0));
    action->setToolTip(prompt.value(1, action->text()));
}

void ActionCommandUI::setVisible(bool on)
{
    m_action->setVisible(on);
}

#pragma once

#include <QAbstractButton>
#include <QLayout>
#include <QWidget>

// Puts a control of our own in the place of a template's control: same name,
// text, size limits, state and place in the layout. The template's control is
// deleted. Returns the new control, or null when there was none to replace.
template <class T> T* replaceControl(QWidget* old)
{
    if (!old || !old->parentWidget())
        return nullptr;
    QWidget* parent = old->parentWidget();
    auto* control = new T(parent);
    control->setObjectName(old->objectName());
    control->setMinimumSize(old->minimumSize());
    control->setMaximumSize(old->maximumSize());
    control->setSizePolicy(old->sizePolicy());
    control->setEnabled(old->isEnabled());
    control->setToolTip(old->toolTip());
    control->setGeometry(old->geometry());
    if (auto* from = qobject_cast<QAbstractButton*>(old))
        if (auto* to = qobject_cast<QAbstractButton*>(control))
            to->setText(from->text());
    if (QLayout* layout = parent->layout())
        delete layout->replaceWidget(old, control, Qt::FindChildrenRecursively);
    QWidget::setTabOrder(old, control);
    // A form not shown yet has all its controls hidden; only an explicit hide
    // is passed on.
    if (old->testAttribute(Qt::WA_WState_ExplicitShowHide))
        control->setVisible(!old->isHidden());
    delete old;
    return control;
}

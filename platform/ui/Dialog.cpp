#include "platform/ui/Dialog.h"

#include "platform/FrameworkIds.h"
#include "platform/ui/HelpService.h"
#include "platform/ui/UiTemplate.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>

Dialog::Dialog(int templateId, QWidget* parent) : QDialog(parent), TemplateForm(templateId) {}

bool Dialog::create()
{
    if (m_created)
        return true;
    if (!UiTemplate::loadInto(templateId(), this))
        return false;
    m_created = true;
    wireButtons();
    return true;
}

void Dialog::wireButtons()
{
    if (auto* ok = itemAs<QAbstractButton>(FrameworkControl::Ok))
        connect(ok, &QAbstractButton::clicked, this, [this] { onOK(); });
    if (auto* cancel = itemAs<QAbstractButton>(FrameworkControl::Cancel))
        connect(cancel, &QAbstractButton::clicked, this, [this] { onCancel(); });
    if (auto* help = itemAs<QAbstractButton>(FrameworkControl::HelpButton))
        connect(help, &QAbstractButton::clicked, this, [this] { onHelp(); });
}

int Dialog::doModal()
{
    if (!create())
        return -1;
    onInitDialog();
    // Without a visible owner (the start-up's dialogs) the dialog stands in the
    // middle of the screen.
    if (!parentWidget() || !parentWidget()->isVisible()) {
        adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    return exec();
}

bool Dialog::onInitDialog()
{
    updateData(false);
    return true;
}

void Dialog::onOK()
{
    if (updateData(true))
        endDialog(FrameworkControl::Ok);
}

void Dialog::onCancel()
{
    endDialog(FrameworkControl::Cancel);
}

void Dialog::onHelp()
{
    HelpService::showContext(FrameworkControl::HelpContextBase + templateId());
}

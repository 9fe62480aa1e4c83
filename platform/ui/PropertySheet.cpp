#include "platform/ui/PropertySheet.h"

#include "platform/FrameworkIds.h"
#include "platform/LanguagePack.h"
#include "platform/ui/HelpService.h"
#include "platform/ui/PropertyPage.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

PropertySheet::PropertySheet(const QString& caption, QWidget* parent)
    : SheetBase(caption, parent), m_tabs(new QTabBar(this))
{
    mainLayout()->insertWidget(0, m_tabs);
    auto* box = new QDialogButtonBox(this);
    auto* ok =
        box->addButton(LanguagePack::text(FrameworkString::ButtonOk), QDialogButtonBox::AcceptRole);
    auto* cancel = box->addButton(LanguagePack::text(FrameworkString::ButtonCancel),
                                  QDialogButtonBox::RejectRole);
    m_apply = box->addButton(LanguagePack::text(FrameworkString::ButtonApply),
                             QDialogButtonBox::ApplyRole);
    auto* help =
        box->addButton(LanguagePack::text(FrameworkString::ButtonHelp), QDialogButtonBox::HelpRole);
    ok->setObjectName(QStringLiteral("id1"));
    cancel->setObjectName(QStringLiteral("id2"));
    m_apply->setObjectName(QStringLiteral("apply"));
    help->setObjectName(QStringLiteral("id1028"));
    ok->setDefault(true);
    m_apply->setEnabled(false);
    mainLayout()->addWidget(box);

    connect(ok, &QPushButton::clicked, this, [this] { onOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { onCancel(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { apply(); });
    connect(help, &QPushButton::clicked, this, [this] {
        if (PropertyPage* p = activePage())
            HelpService::showContext(FrameworkControl::HelpContextBase + p->templateId());
    });
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int i) { tabChosen(i); });
}

void PropertySheet::tabChosen(int index)
{
    if (!setActivePage(index))
        pageActivated(activeIndex()); // put the tab back on the page that stays
}

bool PropertySheet::apply()
{
    if (PropertyPage* current = activePage(); current && !current->onKillActive())
        return false;
    for (int i = 0; i < pageCount(); ++i) {
        PropertyPage* p = page(i);
        if (!p->isCreated())
            continue;
        if (!p->onApply()) {
            activate(i);
            return false;
        }
        p->setModified(false);
    }
    return true;
}

void PropertySheet::onOK()
{
    if (apply())
        endDialog(FrameworkControl::Ok);
}

void PropertySheet::onCancel()
{
    resetPages();
    endDialog(FrameworkControl::Cancel);
}

void PropertySheet::pageModified()
{
    bool any = false;
    for (int i = 0; i < pageCount(); ++i)
        any = any || page(i)->isModified();
    m_apply->setEnabled(any);
}

void PropertySheet::pagesChanged()
{
    const QSignalBlocker block(m_tabs);
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    for (int i = 0; i < pageCount(); ++i)
        m_tabs->addTab(page(i)->caption());
    m_tabs->setCurrentIndex(activeIndex());
}

void PropertySheet::pageActivated(int index)
{
    const QSignalBlocker block(m_tabs);
    m_tabs->setCurrentIndex(index);
}

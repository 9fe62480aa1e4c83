#include "platform/ui/SheetBase.h"

#include "platform/ui/KeysBeside.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/UiTemplate.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

SheetBase::SheetBase(const QString& caption, QWidget* parent)
    : QDialog(parent), m_stack(new QStackedWidget(this)), m_layout(new QVBoxLayout(this))
{
    setWindowTitle(caption);
    m_layout->addWidget(m_stack, 1);
}

SheetBase::~SheetBase()
{
    while (!m_pages.empty())
        detach(m_pages.back());
}

void SheetBase::detach(PropertyPage* page)
{
    const int index = pageIndex(page);
    if (index < 0)
        return;
    m_stack->removeWidget(page);
    page->setParent(nullptr);
    page->m_sheet = nullptr;
    m_pages.erase(m_pages.begin() + index);
    if (m_active > index || m_active >= pageCount())
        --m_active;
}

void SheetBase::addPage(PropertyPage* page)
{
    if (!page || pageIndex(page) >= 0)
        return;
    page->m_sheet = this;
    m_pages.push_back(page);
    m_stack->addWidget(page);
    pagesChanged();
}

void SheetBase::removePage(PropertyPage* page)
{
    const int index = pageIndex(page);
    if (index < 0)
        return;
    if (index == m_active) {
        // The neighbour takes its place; the removed page is not asked to leave.
        const int next = index + 1 < pageCount() ? index + 1 : index - 1;
        if (next >= 0)
            activate(next);
    }
    detach(page);
    pagesChanged();
    if (m_active >= 0)
        pageActivated(m_active);
}

PropertyPage* SheetBase::page(int index) const
{
    return index >= 0 && index < pageCount() ? m_pages[size_t(index)] : nullptr;
}

int SheetBase::pageIndex(const PropertyPage* page) const
{
    const auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : int(it - m_pages.begin());
}

int SheetBase::pageIndexOfTemplate(int templateId) const
{
    for (int i = 0; i < pageCount(); ++i)
        if (m_pages[size_t(i)]->templateId() == templateId)
            return i;
    return -1;
}

bool SheetBase::setActivePage(int index)
{
    if (index == m_active)
        return true;
    if (!page(index))
        return false;
    if (PropertyPage* current = activePage(); current && !current->onKillActive())
        return false;
    return activate(index);
}

void SheetBase::fitToPages()
{
    QSize size = m_stack->minimumSize();
    for (PropertyPage* p : m_pages) {
        auto [measured, isNew] = m_measured.try_emplace(p->templateId());
        if (isNew)
            measured->second = UiTemplate::sizeHint(p->templateId());
        size = size.expandedTo(measured->second);
    }
    m_stack->setMinimumSize(size);
}

bool SheetBase::activate(int index)
{
    PropertyPage* p = page(index);
    if (!p || !p->ensureCreated())
        return false;
    fitToPages();
    const int previous = m_active;
    m_active = index;
    pageActivated(index);
    if (!p->onSetActive()) {
        m_active = previous;
        if (previous >= 0)
            pageActivated(previous);
        return false;
    }
    m_stack->setCurrentWidget(p);
    return true;
}

bool SheetBase::activateStartPage()
{
    return activate(std::clamp(m_start, 0, std::max(0, pageCount() - 1)));
}

int SheetBase::doModal()
{
    if (!activateStartPage())
        return -1;
    return exec();
}

void SheetBase::resetPages()
{
    for (PropertyPage* p : m_pages)
        if (p->isCreated())
            p->onReset();
}

void SheetBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (isWindow() && !isModal() && parentWidget())
        takeKeysOnShow(*this);
}

void SheetBase::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (isWindow() && !isModal())
        handKeysBack(*this, parentWidget());
}

#include "platform/ui/PropertyPage.h"

#include "platform/ui/SheetBase.h"
#include "platform/ui/UiTemplate.h"

PropertyPage::PropertyPage(int templateId, const QString& caption)
    : TemplateForm(templateId), m_caption(caption)
{
}

PropertyPage::~PropertyPage()
{
    if (m_sheet)
        m_sheet->detach(this);
}

QString PropertyPage::caption() const
{
    return m_caption.isEmpty() ? UiTemplate::title(templateId()) : m_caption;
}

bool PropertyPage::ensureCreated()
{
    if (m_created)
        return true;
    if (!UiTemplate::loadInto(templateId(), this))
        return false;
    m_created = true;
    onInitDialog();
    return true;
}

void PropertyPage::setModified(bool on)
{
    m_modified = on;
    if (m_sheet)
        m_sheet->pageModified();
}

bool PropertyPage::onInitDialog()
{
    updateData(false);
    return true;
}

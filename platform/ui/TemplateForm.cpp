#include "platform/ui/TemplateForm.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/QtPrompter.h"
#include "platform/ui/UiTemplate.h"

QWidget* TemplateForm::item(int id) const
{
    return UiTemplate::control(formRoot(), id);
}

bool TemplateForm::updateData(bool save)
{
    DataExchange dx(formRoot(), save, QtPrompter::current());
    doDataExchange(dx);
    return !dx.failed();
}

void TemplateForm::doDataExchange(DataExchange&) {}

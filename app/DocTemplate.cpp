#include "app/DocTemplate.h"

#include "platform/LanguagePack.h"

DocTemplate::DocTemplate(int resourceId, WindowFactory makeWindow)
    : m_resourceId(resourceId), m_fields(LanguagePack::text(resourceId).split(QLatin1Char('\n'))),
      m_makeWindow(std::move(makeWindow))
{
}

QString DocTemplate::nextUntitledTitle()
{
    return documentName() + QString::number(++m_untitled);
}

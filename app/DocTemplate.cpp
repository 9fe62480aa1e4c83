#include "app/DocTemplate.h"

#include "platform/LanguagePack.h"

DocTemplate::DocTemplate(int resourceId, ViewFactory makeView)
    : m_resourceId(resourceId), m_fields(LanguagePack::text(resourceId).split(QLatin1Char('\n'))),
      m_makeView(std::move(makeView))
{
}

QString DocTemplate::nextUntitledTitle()
{
    return documentName() + QString::number(++m_untitled);
}

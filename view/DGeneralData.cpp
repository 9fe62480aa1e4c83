#include "view/DGeneralData.h"

#include "platform/ui/DataExchange.h"

#include <QDateEdit>

DGeneralData::DGeneralData(const QString& project, const QString& site, const QString& section,
                           const QString& file, const QDate& date, const QString& viewName,
                           QWidget* parent)
    : Dialog(kTemplateId, parent), m_strProject(project), m_strSite(site), m_strSection(section),
      m_strFile(file), m_Date(date), m_strViewName(viewName)
{
}

void DGeneralData::doDataExchange(DataExchange& dx)
{
    dx.text(kSite, m_strSite);
    dx.maxChars(kSite, m_strSite, kSiteMax);
    dx.text(kProject, m_strProject);
    dx.text(kSection, m_strSection);
    dx.text(kFile, m_strFile);
    dx.maxChars(kFile, m_strFile, kFileMax);
    dx.text(kViewName, m_strViewName);
    if (dx.failed())
        return;
    auto* date = itemAs<QDateEdit>(kDate);
    if (!date)
        return;
    if (dx.saving())
        m_Date = date->date();
    else
        date->setDate(m_Date.isValid() ? m_Date : QDate::currentDate());
}

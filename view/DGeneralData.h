#pragma once

#include "platform/ui/Dialog.h"

#include <QDate>

// The texts of a project (project, site, section, file), its date and the name
// of the view. The caller writes the six values back after OK.
class DGeneralData : public Dialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 153;
    static constexpr int kProject = 1116;
    static constexpr int kSite = 1117;
    static constexpr int kFile = 1118;
    static constexpr int kSection = 1119;
    static constexpr int kViewName = 1120;
    static constexpr int kDate = 1001;
    static constexpr int kSiteMax = 40;
    static constexpr int kFileMax = 12;

    DGeneralData(const QString& project, const QString& site, const QString& section,
                 const QString& file, const QDate& date, const QString& viewName,
                 QWidget* parent = nullptr);

    QString m_strProject;
    QString m_strSite;
    QString m_strSection;
    QString m_strFile;
    QDate m_Date; // invalid when the project has no date
    QString m_strViewName;

protected:
    void doDataExchange(DataExchange& dx) override;
};

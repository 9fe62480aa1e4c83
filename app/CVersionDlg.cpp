#include "app/CVersionDlg.h"

#include "app/ResourceIds.h"
#include "platform/ui/DataExchange.h"

CVersionDlg::CVersionDlg(const QStringList& v, QWidget* parent)
    : Dialog(TemplateId::Version, parent),
      m_strProgram(QStringLiteral("Gravolux     ") + v.value(1) + v.value(0)),
      m_strSolver(QStringLiteral("Overlay      ") + v.value(3) + v.value(2)),
      m_strLanguage(QStringLiteral("Language Dll ") + v.value(5) + v.value(4)),
      m_strDatabase(QStringLiteral("Database     - Rel ") + v.value(7) + v.value(6))
{
}

void CVersionDlg::doDataExchange(DataExchange& dx)
{
    dx.text(ControlId::VersionProgram, m_strProgram);
    dx.text(ControlId::VersionSolver, m_strSolver);
    dx.text(ControlId::VersionLanguage, m_strLanguage);
    dx.text(ControlId::VersionDatabase, m_strDatabase);
}

#include "app/CAboutDlg.h"

#include "app/CVersionDlg.h"
#include "app/ResourceIds.h"
#include "platform/LanguagePack.h"

#include <QAbstractButton>
#include <QIcon>
#include <QLabel>

CAboutDlg::CAboutDlg(const QStringList& versionStrings, QWidget* parent)
    : Dialog(TemplateId::About, parent), m_versionStrings(versionStrings)
{
}

bool CAboutDlg::onInitDialog()
{
    Dialog::onInitDialog();
    if (auto* product = itemAs<QLabel>(ControlId::AboutProduct))
        product->setText(m_versionStrings.value(8));
    if (auto* copyright = itemAs<QLabel>(ControlId::AboutCopyright))
        copyright->setText(m_versionStrings.value(9));
    if (auto* button = itemAs<QAbstractButton>(ControlId::AboutVersions)) {
        if (const LanguagePack* pack = LanguagePack::current())
            button->setIcon(QIcon(pack->imagePath(QString::fromLatin1(ImageName::AppIcon))));
        connect(button, &QAbstractButton::clicked, this, [this] { OnVersion(); });
    }
    return true;
}

void CAboutDlg::OnVersion()
{
    CVersionDlg dlg(m_versionStrings, this);
    dlg.doModal();
}

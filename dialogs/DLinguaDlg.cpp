#include "dialogs/DLinguaDlg.h"

#include <QComboBox>

DLinguaDlg::DLinguaDlg(const QStringList& installed, const QString& current, QWidget* parent)
    : Dialog(kTemplateId, parent), m_Installed(installed), m_Current(current)
{
}

bool DLinguaDlg::onInitDialog()
{
    auto* combo = itemAs<QComboBox>(kLanguageCombo);
    if (!combo)
        return true;
    combo->clear();
    int current = -1;
    for (const QString& name : m_Installed) {
        if (name.isEmpty())
            continue;
        combo->addItem(name);
        if (name == m_Current)
            current = combo->count() - 1;
    }
    // Nothing is chosen unless the language in force is installed.
    combo->setCurrentIndex(current);
    return true;
}

void DLinguaDlg::onOK()
{
    auto* combo = itemAs<QComboBox>(kLanguageCombo);
    if (!combo || combo->currentIndex() < 0)
        return;
    m_strLanguage = combo->currentText();
    endDialog(1);
}

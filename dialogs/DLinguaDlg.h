#pragma once

#include "platform/ui/Dialog.h"

#include <QStringList>

// The choice of the report language among the installed ones. OK without a
// choice does nothing; after OK the chosen name is in m_strLanguage.
class DLinguaDlg : public Dialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 156;
    static constexpr int kLanguageCombo = 1121;

    // `installed`: the names of the installed report languages; `current`: the
    // report language in force, selected when it is among them.
    DLinguaDlg(const QStringList& installed, const QString& current, QWidget* parent = nullptr);

    QString m_strLanguage;

protected:
    bool onInitDialog() override;
    void onOK() override;

private:
    QStringList m_Installed;
    QString m_Current;
};

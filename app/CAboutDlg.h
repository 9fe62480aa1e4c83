#pragma once

#include "platform/ui/Dialog.h"

#include <QStringList>

// The About box: the program's name, version and date, its legal notice, and
// the icon button that opens the Version dialog.
class CAboutDlg : public Dialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(const QStringList& versionStrings, QWidget* parent = nullptr);

    // Opens the Version dialog (the icon button).
    virtual void OnVersion();

protected:
    bool onInitDialog() override;

private:
    QStringList m_versionStrings;
};

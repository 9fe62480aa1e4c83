#pragma once

#include "platform/ui/Dialog.h"

#include <QStringList>

// The versions and build dates of the program's four parts, one line each,
// aligned in a fixed-pitch font.
class CVersionDlg : public Dialog
{
    Q_OBJECT
public:
    // The ten version texts collected at start-up.
    explicit CVersionDlg(const QStringList& versionStrings, QWidget* parent = nullptr);

    QString m_strProgram;
    QString m_strSolver;
    QString m_strLanguage;
    QString m_strDatabase;

protected:
    void doDataExchange(DataExchange& dx) override;
};

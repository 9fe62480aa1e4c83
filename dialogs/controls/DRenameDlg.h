#pragma once

#include "platform/ui/Dialog.h"

class QComboBox;
class Prompter;

// The rename dialog: the current name for reference and the new name to edit.
// It opens with the new name selected in its field, ready to be typed over.
// It checks nothing itself; RenameComboEntry does what every list of named
// objects does with the new name.
class DRenameDlg : public Dialog
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 168;
    static constexpr int kOldName = 1159;
    static constexpr int kNewName = 1158;
    static constexpr int kExistsCaption = 2072;
    static constexpr int kExistsText = 2073;

    explicit DRenameDlg(const QString& name, QWidget* parent = nullptr);

    QString m_strOldName;
    QString m_strNewName;

    // Renames the selected entry of a list combo to `newName`: refused with a
    // message when any entry (the selected one included) has that name in any
    // letter case; else the entry is put back as the name in upper case with its
    // item data and selected. Returns the stored name, empty when refused or when
    // nothing is selected.
    static QString RenameComboEntry(QComboBox& combo, const QString& newName, Prompter& prompter);

protected:
    bool onInitDialog() override;
    void doDataExchange(DataExchange& dx) override;
};

#include "dialogs/controls/DRenameDlg.h"

#include "platform/Prompter.h"
#include "platform/ui/DataExchange.h"

#include <QComboBox>
#include <QLineEdit>

DRenameDlg::DRenameDlg(const QString& name, QWidget* parent)
    : Dialog(kTemplate, parent), m_strOldName(name), m_strNewName(name)
{
}

bool DRenameDlg::onInitDialog()
{
    Dialog::onInitDialog();
    // The current name is there to be read; the keys go to the new one.
    if (auto* field = itemAs<QLineEdit>(kNewName)) {
        field->setFocus();
        field->selectAll();
    }
    return false;
}

void DRenameDlg::doDataExchange(DataExchange& dx)
{
    dx.text(kOldName, m_strOldName);
    dx.text(kNewName, m_strNewName);
}

QString DRenameDlg::RenameComboEntry(QComboBox& combo, const QString& newName, Prompter& prompter)
{
    const int index = combo.currentIndex();
    if (index < 0 || index >= combo.count())
        return {};
    for (int i = 0; i < combo.count(); ++i)
        if (combo.itemText(i).compare(newName, Qt::CaseInsensitive) == 0) {
            prompter.message(kExistsText, kExistsCaption, Prompter::Icon::Error,
                             Prompter::Buttons::Ok);
            return {};
        }
    const QVariant data = combo.itemData(index);
    const QString stored = newName.toUpper();
    combo.removeItem(index);
    combo.addItem(stored, data);
    combo.setCurrentIndex(combo.count() - 1);
    return stored;
}

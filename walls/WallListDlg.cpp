#include "walls/WallListDlg.h"

#include "dialogs/controls/DRenameDlg.h"
#include "platform/FrameworkIds.h"
#include "platform/ui/QtPrompter.h"
#include "platform/ui/WizardSheet.h"

#include <QPushButton>

WallListDlg::WallListDlg(qint32 standardId, UnitSystem units, const WallSoilList& soils,
                         QWidget* parent, int templateId)
    : Dialog(templateId, parent), m_nStandardId(standardId), m_nUnitSystem(units), m_Soils(soils)
{
}

bool WallListDlg::onInitDialog()
{
    const std::pair<int, void (WallListDlg::*)()> commands[] = {{kNew, &WallListDlg::OnNew},
                                                                {kEdit, &WallListDlg::OnEdit},
                                                                {kRename, &WallListDlg::OnRename},
                                                                {kDelete, &WallListDlg::OnDelete}};
    for (auto [id, handler] : commands)
        if (auto* button = itemAs<QPushButton>(id))
            connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    FillCombo();
    if (QComboBox* combo = Combo(); combo && combo->count() > 0)
        combo->setCurrentIndex(0);
    EnableButtons();
    return true;
}

void WallListDlg::EnableButtons()
{
    const bool any = Combo() && Combo()->count() > 0;
    for (int id : {kDelete, kEdit})
        if (QWidget* w = item(id))
            w->setEnabled(any);
}

void* WallListDlg::Selected() const
{
    QComboBox* combo = Combo();
    if (!combo || combo->currentIndex() < 0)
        return nullptr;
    return combo->currentData().value<void*>();
}

void WallListDlg::AddWall(const QString& name, void* wall)
{
    Combo()->addItem(name, QVariant::fromValue(wall));
    Combo()->setCurrentIndex(Combo()->count() - 1);
    EnableButtons();
    m_bChanged = 1;
}

void WallListDlg::ReplaceSelected(void* wall)
{
    Combo()->setItemData(Combo()->currentIndex(), QVariant::fromValue(wall));
    m_bChanged = 1;
}

bool WallListDlg::ConfirmDelete(int textId, int captionId) const
{
    return QtPrompter::current().message(textId, captionId, Prompter::Icon::Question,
                                         Prompter::Buttons::OkCancel) == Prompter::Ok;
}

void WallListDlg::RemoveSelected()
{
    Combo()->removeItem(Combo()->currentIndex());
    if (Combo()->count() > 0)
        Combo()->setCurrentIndex(0);
    EnableButtons();
}

bool WallListDlg::RunSheet(WizardSheet& sheet)
{
    // The list steps aside while its sheet runs. QDialog's own hide would end
    // the list's modal run (its closing write-back never came, and the window,
    // shown again outside its run, kept the mouse from the program): only the
    // window is hidden.
    QWidget::setVisible(false);
    const int result = sheet.doModal();
    QWidget::setVisible(true);
    return result == FrameworkControl::WizardFinish;
}

QString WallListDlg::AskNewName()
{
    QComboBox* combo = Combo();
    if (!combo || combo->currentIndex() < 0)
        return {};
    DRenameDlg dlg(combo->currentText(), this);
    if (dlg.doModal() != 1 || dlg.m_strNewName.trimmed().isEmpty())
        return {};
    return DRenameDlg::RenameComboEntry(*combo, dlg.m_strNewName.trimmed(), QtPrompter::current());
}

void WallListDlg::onCancel()
{
    if (m_bChanged)
        WriteBack();
    endDialog(2);
}

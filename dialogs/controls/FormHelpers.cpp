#include "dialogs/controls/FormHelpers.h"

#include "dialogs/controls/CPictureCtrl.h"
#include "dialogs/controls/ReplaceControl.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/WizardSheet.h"
#include "standards/Settings.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace {

QWidget* control(QWidget* root, int id)
{
    return root ? root->findChild<QWidget*>(QStringLiteral("id%1").arg(id)) : nullptr;
}

} // namespace

void FocusControl(QWidget* root, int id, bool selectAll)
{
    QWidget* w = control(root, id);
    if (!w)
        return;
    w->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(w); edit && selectAll)
        edit->selectAll();
}

void AppendToLabel(QWidget* root, int id, const QString& suffix)
{
    if (auto* label = qobject_cast<QLabel*>(control(root, id)))
        label->setText(label->text() + suffix);
}

void ShowPagePicture(PropertyPage& page, int id, const QString& file)
{
    if (auto* picture = replaceControl<CPictureCtrl>(page.item(id)))
        picture->LoadPicture(QDir(g_PictureFolder).filePath(file));
}

void PostWizardButtons(PropertyPage& page, int flags)
{
    if (auto* wizard = qobject_cast<WizardSheet*>(page.sheet()))
        wizard->setWizardButtons(flags);
}

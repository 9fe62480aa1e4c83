#include "app/DStartProjecty.h"

#include "app/ResourceIds.h"
#include "dialogs/controls/CImageButton.h"
#include "dialogs/controls/ReplaceControl.h"

#include <QDir>

const DStartProjecty::Button DStartProjecty::kButtons[6] = {
    {ControlId::StartOpen, "Open.jpg", 0},           {ControlId::StartGabion, "Gabbioni.jpg", 1},
    {ControlId::StartBlock, "Block.jpg", 2},         {ControlId::StartOstrel, "Ostrel.jpg", 3},
    {ControlId::StartLindgrove, "Lindgrove.jpg", 4}, {ControlId::StartGeneral, "Complex.jpg", 5},
};

DStartProjecty::DStartProjecty(const QString& pictureFolder, QWidget* parent)
    : Dialog(TemplateId::StartProject, parent), m_pictureFolder(pictureFolder)
{
}

bool DStartProjecty::onInitDialog()
{
    Dialog::onInitDialog();
    for (const Button& b : kButtons) {
        auto* button = replaceControl<CImageButton>(item(b.controlId));
        if (!button)
            continue;
        // The text covers the button in lines; the picture stands right, centred vertically.
        button->SetLayoutFlags(CImageButton::ShowText | CImageButton::ImageRight |
                               CImageButton::ImageVCenter | CImageButton::MultilineText);
        button->SetTextColor(Qt::black);
        if (!m_pictureFolder.isEmpty())
            button->LoadImageFile(QDir(m_pictureFolder).filePath(QString::fromLatin1(b.picture)),
                                  Qt::white);
        button->setEnabled(true);
        connect(button, &QAbstractButton::clicked, this, [this, choice = b.choice] {
            m_nChoice = choice;
            endDialog(FrameworkControl::Ok);
        });
    }
    return true;
}

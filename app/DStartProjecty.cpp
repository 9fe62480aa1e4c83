#include "app/DStartProjecty.h"

#include "app/ResourceIds.h"

#include <QAbstractButton>
#include <QDir>
#include <QIcon>
#include <QPixmap>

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
        auto* button = itemAs<QAbstractButton>(b.controlId);
        if (!button)
            continue;
        const QPixmap picture(QDir(m_pictureFolder).filePath(QString::fromLatin1(b.picture)));
        if (!m_pictureFolder.isEmpty() && !picture.isNull())
            button->setIcon(QIcon(picture));
        button->setEnabled(true);
        connect(button, &QAbstractButton::clicked, this, [this, choice = b.choice] {
            m_nChoice = choice;
            endDialog(FrameworkControl::Ok);
        });
    }
    return true;
}

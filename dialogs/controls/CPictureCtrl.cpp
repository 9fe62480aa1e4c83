#include "dialogs/controls/CPictureCtrl.h"

#include <QImage>
#include <QPixmap>

CPictureCtrl::CPictureCtrl(QWidget* parent) : QLabel(parent) {}

int CPictureCtrl::LoadPicture(const QString& path)
{
    QImage image;
    if (path.isEmpty() || !image.load(path) || image.isNull())
        return 0;
    const QSize size = this->size().expandedTo(QSize(1, 1));
    setPixmap(
        QPixmap::fromImage(image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    return 1;
}

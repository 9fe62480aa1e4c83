#include "app/DStartUp.h"

#include "app/ResourceIds.h"
#include "platform/ui/UiTemplate.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSvgRenderer>

namespace {

QPixmap splashPicture()
{
    QSvgRenderer svg(QStringLiteral(":/gravolux/splash.svg"));
    QPixmap picture(svg.isValid() ? svg.defaultSize() : QSize(480, 300));
    picture.fill(QColor(0x1d, 0x35, 0x57));
    if (svg.isValid()) {
        QPainter painter(&picture);
        svg.render(&painter);
    }
    return picture;
}

} // namespace

DStartUp::DStartUp(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("GRAVOLUX"));
    auto* picture = new QLabel(this);
    picture->setObjectName(UiTemplate::controlName(ControlId::SplashPicture));
    picture->setPixmap(splashPicture());
    picture->adjustSize();
    resize(picture->size());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    paintNow();
}

void DStartUp::paintNow()
{
    repaint();
    QCoreApplication::processEvents();
}

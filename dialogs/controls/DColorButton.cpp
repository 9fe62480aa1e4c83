#include "dialogs/controls/DColorButton.h"

#include "platform/ui/QtPrompter.h"

#include <QMouseEvent>
#include <QPainter>

DColorButton::DColorButton(QWidget* parent) : QPushButton(parent) {}

QColor DColorButton::toQColor(quint32 colour)
{
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

void DColorButton::SetColor(quint32 colour)
{
    m_colour = colour;
    update();
}

bool DColorButton::ChooseColor()
{
    const auto chosen = QtPrompter::current().chooseColour(m_colour);
    if (!chosen)
        return false;
    SetColor(*chosen);
    return true;
}

void DColorButton::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    const QRect r = rect();
    dc.fillRect(r, toQColor(m_colour));
    if (!m_edge)
        return;
    const QRect e = r.adjusted(0, 0, -1, -1);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    const QColor topLeft = m_pressed ? dark : light;
    const QColor bottomRight = m_pressed ? light : dark;
    dc.setPen(topLeft);
    dc.drawLine(e.topLeft(), e.topRight());
    dc.drawLine(e.topLeft(), e.bottomLeft());
    dc.setPen(bottomRight);
    dc.drawLine(e.bottomLeft(), e.bottomRight());
    dc.drawLine(e.topRight(), e.bottomRight());
}

void DColorButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QPushButton::mousePressEvent(event);
}

void DColorButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    QPushButton::mouseReleaseEvent(event);
}

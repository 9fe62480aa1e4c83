#include "dialogs/controls/CImageButton.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace {

constexpr int kMargin = 6;
constexpr int kFocusMargin = 4;

QRect fromEdges(int left, int top, int right, int bottom)
{
    return QRect(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
}

} // namespace

CImageButton::CImageButton(QWidget* parent) : QPushButton(parent)
{
    m_crText = palette().color(QPalette::WindowText);
}

bool CImageButton::SetLayoutFlags(unsigned flags)
{
    m_nLayout = flags;
    return true;
}

bool CImageButton::LoadImageFile(const QString& path, QColor transparent)
{
    m_Bitmap = QPixmap();
    m_bLoaded = false;
    QImage image;
    if (path.isEmpty() || !image.load(path) || image.isNull()) {
        update();
        return false;
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(pixmap.createMaskFromColor(transparent, Qt::MaskInColor));
    m_Bitmap = pixmap;
    m_bLoaded = true;
    RecalcLayout();
    update();
    return true;
}

void CImageButton::RecalcLayout()
{
    const int R = width();
    const int B = height();
    const int W = m_bLoaded ? m_Bitmap.width() : 0;
    const int H = m_bLoaded ? m_Bitmap.height() : 0;
    m_rcImageArea = m_rcTextArea = m_rcFocus = QRect();

    int l = kMargin, t = kMargin, r = R - kMargin, b = B - kMargin;
    if (b - t > H)
        b = H + kMargin;
    if (r - l > W)
        r = W + kMargin;
    if (m_nLayout & ImageBottom) {
        b = B - kMargin;
        t = std::max(B - 2 * kMargin - H, kMargin);
    }
    if (m_nLayout & ImageRight) {
        r = R - kMargin;
        l = std::max(R - 2 * kMargin - W, kMargin);
    }
    if (m_nLayout & ImageVCenter) {
        t = std::max((B - (b - t)) / 2 - kMargin, kMargin);
        b = std::min(t + H, B - kMargin);
    }
    if (m_nLayout & ImageHCenter) {
        l = std::max((R - (r - l)) / 2 - kMargin, kMargin);
        r = std::min(l + W, R - kMargin);
    }
    m_rcImageArea = fromEdges(l, t, r, b);
    if (!(m_nLayout & ShowText))
        return;
    if (m_nLayout & MultilineText) {
        m_rcTextArea = fromEdges(kMargin, kMargin, R - kMargin, B - kMargin);
        return;
    }
    int tt, tb, ft, fb;
    if (m_nLayout & ImageVCenter) {
        tt = kMargin, tb = B - kMargin, ft = kFocusMargin, fb = B - kFocusMargin;
    } else if (m_nLayout & ImageBottom) {
        tt = kMargin, tb = t - kMargin, ft = kFocusMargin, fb = t - kFocusMargin;
    } else {
        tt = b + kMargin, tb = B - kMargin, ft = b + kFocusMargin, fb = B - kFocusMargin;
    }
    int tl, tr, fl, fr;
    if ((m_nLayout & ImageVCenter) && (m_nLayout & ImageRight)) {
        tl = kMargin, tr = l - kMargin, fl = kFocusMargin, fr = l - kFocusMargin;
    } else if (m_nLayout & ImageVCenter) {
        tl = r + kMargin, tr = R - kMargin, fl = r + kFocusMargin, fr = R - kFocusMargin;
    } else {
        tl = kMargin, tr = R - kMargin, fl = kFocusMargin, fr = R - kFocusMargin;
    }
    m_rcTextArea = fromEdges(tl, tt, tr, tb);
    m_rcFocus = fromEdges(fl, ft, fr, fb);
}

QSize CImageButton::sizeHint() const
{
    return QPushButton::sizeHint().expandedTo(minimumSize());
}

void CImageButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    RecalcLayout();
    update();
}

void CImageButton::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    const QRect item = rect();
    const bool disabled = !isEnabled();
    const bool pushed = isDown();
    const bool focused = hasFocus();
    dc.fillRect(item, palette().color(QPalette::Button));
    const QRect outer = focused ? item.adjusted(1, 1, -1, -1) : item;
    const QRect inner = outer.adjusted(3, 3, -3, -3);

    if (!pushed) {
        QStyleOptionButton frame;
        frame.initFrom(this);
        frame.rect = outer;
        frame.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &frame, &dc, this);
    }
    if (!disabled && (focused || pushed)) {
        dc.setPen(Qt::black);
        dc.setBrush(Qt::NoBrush);
        if (focused)
            dc.drawRect(item.adjusted(0, 0, -1, -1));
        if (pushed)
            dc.drawRect(outer.adjusted(0, 0, -1, -1));
    }
    if (focused) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = (m_nLayout & FocusOnText) ? m_rcFocus : inner;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &dc, this);
    }
    const QPoint shift = pushed ? QPoint(1, 1) : QPoint();
    if (m_bLoaded) {
        const QSize size(std::min(m_Bitmap.width(), m_rcImageArea.width()),
                         std::min(m_Bitmap.height(), m_rcImageArea.height()));
        const QPoint at = m_rcImageArea.topLeft() + shift;
        if (disabled) {
            QStyleOption opt;
            opt.initFrom(this);
            const QPixmap grey = style()->generatedIconPixmap(QIcon::Disabled, m_Bitmap, &opt);
            dc.drawPixmap(at, grey, QRect(QPoint(), size));
        } else {
            dc.drawPixmap(at, m_Bitmap, QRect(QPoint(), size));
        }
    }
    if (!(m_nLayout & ShowText))
        return;
    dc.setFont(font());
    dc.setBackgroundMode(Qt::TransparentMode);
    if (m_nLayout & MultilineText) {
        const QRect measured = dc.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft, text());
        const int top = m_rcTextArea.top() + (m_rcTextArea.height() - measured.height()) / 2;
        QRect box(m_rcTextArea.left(), top, measured.width(), measured.height());
        dc.setPen(m_crText);
        dc.drawText(box.translated(shift), Qt::AlignLeft | Qt::AlignTop, text());
        return;
    }
    const QRect area = m_rcTextArea.translated(shift);
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    if (disabled) {
        dc.setPen(palette().color(QPalette::Base));
        dc.drawText(area.translated(1, 1), flags, text());
        dc.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
        dc.drawText(area, flags, text());
    } else {
        dc.setPen(m_crText);
        dc.drawText(area, flags, text());
    }
}

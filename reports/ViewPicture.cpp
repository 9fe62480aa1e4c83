#include "reports/ViewPicture.h"

#include "document/CTolvenhartDoc.h"
#include "platform/ui/PainterCanvas.h"
#include "reports/ReportPicture.h"
#include "view/CTolvenhartView.h"
#include "view/PageDrawing.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace {

constexpr int kDotsPerMetre = 5906; // 150 dots per inch
constexpr int kMaxSide = 6000;      // pixels; larger pages are not drawn

} // namespace

bool RenderViewPicture(const CTolvenhartView& view, ReportPicture& picture)
{
    const ViewState& state = view.state();
    const QSize page = state.m_PageSize; // 0.01 mm
    const double width = page.width() / 100000.0 * kDotsPerMetre;
    const double height = page.height() / 100000.0 * kDotsPerMetre;
    if (!(width >= 1.0 && height >= 1.0 && width <= kMaxSide && height <= kMaxSide))
        return false;
    QImage image(int(width + 0.5), int(height + 0.5), QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMetre);
    image.setDotsPerMeterY(kDotsPerMetre);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PainterCanvas canvas(painter);
        WDCParams working = state.m_WorkParams;
        working.OriginX = 0;
        working.OriginY = 0;
        PageDrawing::DrawPage(canvas, view.document(), view.search(), view.Switches(), view.Rects(),
                              page, working, true, state.m_strViewName);
    }
    QBuffer buffer(&picture.png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return false;
    picture.emf = view.document().RenderViewToMetafile(view);
    return true;
}

#pragma once

#include "platform/EmfCanvas.h"
#include "view/PageDrawing.h"

#include <QByteArray>
#include <QString>

class CTolvenhartDoc;
class ViewState;

// A view's page as an enhanced metafile: what the drawing export writes and what
// the reports embed.
namespace PageMetafile {

// Half a millimetre of room around the page, in 0.01 mm on every side.
inline constexpr qint32 Margin = 40;

// The drawing switches and the page rectangles a view's state holds.
ViewSwitches Switches(const ViewState& state);
PageRects Rects(const ViewState& state);

// The page of `state` drawn as the view draws it, without centring and culled
// against the drawing area: frame (-40, -40) to (W + 40, H + 40) in 0.01 mm, the
// 0.01 mm mapping, everything clipped to that frame. `description` is the text of
// the header; `decoder` (may be empty) turns the program's pictures into bitmaps,
// without it pictures and pattern brushes fall back as EmfCanvas says.
QByteArray Render(const CTolvenhartDoc& doc, const ViewState& state, const QString& description,
                  const EmfImageDecoder& decoder = {}, const EmfDevice& device = EmfDevice());

} // namespace PageMetafile

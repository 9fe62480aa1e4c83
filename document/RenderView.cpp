#include "document/CTolvenhartDoc.h"

#include "document/DocumentView.h"

QByteArray CTolvenhartDoc::RenderViewToMetafile(const DocumentView& view) const
{
    // The view knows its page, its mapping and how to draw itself.
    return view.RenderMetafile();
}

#pragma once

#include "platform/Result.h"

class CTolvenhartDoc;
class DXF;

// The DXF import without its windows: what the document does with the layers the
// layer dialog marked.
namespace DxfImport {

// The caption of the file dialog's filter.
inline constexpr const char* FileFilter = "DXF ASCII File (*.dxf)";

// Every marked layer with at least two vertices becomes a stratum (with its soil,
// created when missing) or a water line of `doc`, unless the document already has
// one of that name (it is then left as it is; the soil is still created). The
// vertices are sorted by x first. Drawing units are metres, or feet in an
// imperial project. A drawing reaching below 0 is shifted so that nothing lies
// below 0; one reaching beyond what a section can hold (map coordinates) is
// shifted to start at 0; a drawing at positive coordinates that fit keeps them.
// A drawing wider or higher than a section can hold is refused with a message,
// and nothing of it is imported. Does not rebuild the section.
// Gives the shift added to every drawing coordinate, in drawing units (0, 0
// when the drawing keeps its coordinates).
struct Shift
{
    double x = 0.0;
    double y = 0.0;
};
Result<Shift> ApplyLayers(CTolvenhartDoc& doc, DXF& drawing);

} // namespace DxfImport

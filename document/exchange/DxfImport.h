#pragma once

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
// vertices are sorted by x first and shifted so that no coordinate is negative
// (a drawing at positive coordinates keeps them); drawing units are metres, or
// feet in an imperial project. A vertex beyond the fixed-point range is left
// out. Does not rebuild the section.
void ApplyLayers(CTolvenhartDoc& doc, DXF& drawing);

} // namespace DxfImport

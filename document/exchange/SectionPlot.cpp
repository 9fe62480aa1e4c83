#include "document/CTolvenhartDoc.h"

#include "document/exchange/PlotWriter.h"

void CTolvenhartDoc::PlotSection(QIODevice& file, bool dxf)
{
    PlotWriter plot;
    plot.PlotBegin(0, 0, file, dxf ? PlotWriter::Dxf : PlotWriter::HpGl);
    // One world unit is 0.01 plotter unit: 1 m of section is 100 plotter units.
    plot.PlotScale(0.000025);
    plot.PlotPen(2);
    const WSegment* previous = nullptr;
    for (const auto& segment : m_Segments) {
        // The profile comes first; every boundary after it is drawn with pen 1.
        if (!segment->IsProfile)
            plot.PlotPen(1);
        if (!previous || segment->X1 != previous->X2 || segment->Y1 != previous->Y2)
            plot.PlotTo(segment->X1, segment->Y1, PlotWriter::PenUp);
        plot.PlotTo(segment->X2, segment->Y2, PlotWriter::PenDown);
        previous = segment.get();
    }
    if (!m_WaterLines.empty()) {
        plot.PlotPen(3);
        for (const auto& water : m_WaterLines) {
            for (size_t i = 0; i < water->Points.size(); ++i)
                plot.PlotTo(water->Points[i]->X, water->Points[i]->Y,
                            i == 0 ? PlotWriter::PenUp : PlotWriter::PenDown);
        }
    }
    plot.PlotTo(0, 0, PlotWriter::End);
}

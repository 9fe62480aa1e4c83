#include "document/exchange/DxfImport.h"

#include "document/CTolvenhartDoc.h"
#include "document/DocumentMessages.h"
#include "document/exchange/DXF.h"
#include "platform/CFormat.h"
#include "platform/Prompter.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

template <class T>
T* FindOrAdd(std::vector<std::unique_ptr<T>>& list, const QString& name, bool& created)
{
    for (const auto& object : list) {
        if (object->Name.compare(name, Qt::CaseInsensitive) == 0) {
            created = false;
            return object.get();
        }
    }
    auto object = std::make_unique<T>();
    object->Name = name;
    list.push_back(std::move(object));
    created = true;
    return list.back().get();
}

// The layer's vertices as points of the section, shifted by the given origin.
// The origin is chosen so that every vertex fits.
OPointList ToPoints(const DxfLayer& layer, double originX, double originY, UnitSystem units)
{
    OPointList points;
    for (const DxfPoint& p : layer.m_Points) {
        const qint32 x = UserLengthToFixed(p.x - originX, units);
        const qint32 y = UserLengthToFixed(p.y - originY, units);
        if (x == kAbsentFixed || y == kAbsentFixed)
            continue;
        points.push_back(std::make_unique<OPoint>(x, y));
    }
    return points;
}

bool Fits(double length, UnitSystem units)
{
    return UserLengthToFixed(length, units) != kAbsentFixed;
}

// Where drawing coordinate 0 of one axis goes: negative drawings move up to 0
// as they always did; drawings beyond the section's range (map coordinates)
// move to start at 0. Nothing when the extent itself does not fit.
std::optional<double> Origin(double low, double high, UnitSystem units)
{
    const double origin = std::min(low, 0.0);
    if (Fits(high - origin, units))
        return origin;
    if (Fits(high - low, units))
        return low;
    return std::nullopt;
}

} // namespace

namespace DxfImport {

Result<Shift> ApplyLayers(CTolvenhartDoc& doc, DXF& drawing)
{
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    bool any = false;
    bool created = false;
    // The layer dialog leaves only marked layers; any other is passed over.
    const auto imported = [](const DxfLayer& layer) {
        return layer.m_Points.size() >= 2 && (layer.m_bStratum || layer.m_bWater);
    };
    for (auto& [name, layer] : drawing.m_Layers) {
        if (!imported(*layer))
            continue;
        auto& points = layer->m_Points;
        std::stable_sort(points.begin(), points.end(),
                         [](const DxfPoint& a, const DxfPoint& b) { return a.x < b.x; });
        for (const DxfPoint& p : points) {
            minX = any ? std::min(minX, p.x) : p.x;
            maxX = any ? std::max(maxX, p.x) : p.x;
            minY = any ? std::min(minY, p.y) : p.y;
            maxY = any ? std::max(maxY, p.y) : p.y;
            any = true;
        }
    }
    if (!any)
        return Shift{};
    // Checked before anything is made, so that a refused drawing leaves the
    // project as it was.
    const UnitSystem units = doc.m_nUnitSystem;
    const std::optional<double> originX = Origin(minX, maxX, units);
    const std::optional<double> originY = Origin(minY, maxY, units);
    if (!originX || !originY)
        return makeError(
            Error::OutOfRange,
            QStringLiteral("The chosen layers span %1 by %2 drawing units, more than a section "
                           "can hold (%3 %4). Nothing was imported.")
                .arg(cFormatText("%.10g", maxX - minX), cFormatText("%.10g", maxY - minY),
                     cFormatText("%.0f", FixedToLength(INT_MAX, units)),
                     units == kUnitsImperial ? QStringLiteral("ft") : QStringLiteral("m")));

    for (auto& [name, layer] : drawing.m_Layers)
        if (imported(*layer) && layer->m_bStratum)
            doc.FindOrAddSoil(layer->m_SoilName, created);

    for (auto& [name, layer] : drawing.m_Layers) {
        if (!imported(*layer))
            continue;
        if (layer->m_bStratum) {
            OStrata* stratum = doc.FindOrAddStrata(layer->m_ObjectName, created);
            if (!created)
                continue;
            stratum->Soil = doc.FindOrAddSoil(layer->m_SoilName, created);
            stratum->Legend = layer->m_Name;
            stratum->Points = ToPoints(*layer, *originX, *originY, units);
        } else if (layer->m_bWater) {
            OWater* water = doc.FindOrAddWater(layer->m_ObjectName, created);
            if (!created)
                continue;
            water->Legend = layer->m_Name;
            water->Points = ToPoints(*layer, *originX, *originY, units);
        }
    }
    // 0 - origin: a drawing that keeps its coordinates has a shift of +0, not -0.
    return Shift{0.0 - *originX, 0.0 - *originY};
}

} // namespace DxfImport

OSoil* CTolvenhartDoc::FindOrAddSoil(const QString& name, bool& created)
{
    return FindOrAdd(m_Soils, name, created);
}

OStrata* CTolvenhartDoc::FindOrAddStrata(const QString& name, bool& created)
{
    return FindOrAdd(m_Strata, name, created);
}

OWater* CTolvenhartDoc::FindOrAddWater(const QString& name, bool& created)
{
    return FindOrAdd(m_WaterLines, name, created);
}

void CTolvenhartDoc::ImportDxf()
{
    Prompter* prompter = m_services.prompter;
    if (!prompter)
        return;
    const std::optional<QString> path =
        prompter->openFileName(QString(), QString(), QString::fromLatin1(DxfImport::FileFilter));
    if (!path || path->isEmpty())
        return;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(makeError(Error::Io, QStringLiteral("Cannot open %1.").arg(*path)));
        return;
    }
    if (m_services.showProgress)
        m_services.showProgress(100);
    DXF drawing(file, m_services.stepProgress);
    if (m_services.hideProgress)
        m_services.hideProgress();
    // A drawing that does not end as a DXF file must is not imported, and the
    // user is told why.
    if (!drawing.m_ReachedEof) {
        ShowError(drawing.m_Status.ok()
                      ? makeError(Error::Truncated, QStringLiteral("The drawing is incomplete."))
                      : drawing.m_Status.error());
        return;
    }
    if (!m_services.chooseDxfLayers || !m_services.chooseDxfLayers(drawing) ||
        drawing.m_Layers.empty())
        return;

    const Result<DxfImport::Shift> applied = DxfImport::ApplyLayers(*this, drawing);
    if (!applied) {
        ShowError(applied.error());
        return;
    }
    if (m_services.editSoils)
        m_services.editSoils(*this);
    RebuildSection();
    m_Segments.ComputeSettledProfile();
    UpdateAllViews(3);
    SetModifiedFlag();
    // Coordinates the user did not draw must not go unnoticed: levels read off
    // the section would otherwise be wrong by the shift.
    const DxfImport::Shift& shift = applied.value();
    if (shift.x != 0.0 || shift.y != 0.0) {
        const QString unit =
            m_nUnitSystem == kUnitsImperial ? QStringLiteral(" ft") : QStringLiteral(" m");
        ShowFormattedMessage(
            m_services.prompter, DocumentString::DxfShifted, DocumentString::DxfCaption,
            Prompter::Icon::Information, Prompter::Buttons::Ok,
            {cFormatText("%+.3f", shift.x) + unit, cFormatText("%+.3f", shift.y) + unit});
    }
}

// The document's record in the "Contents" stream of a project file.

#include "document/CTolvenhartDoc.h"
#include "document/DocumentView.h"
#include "document/files/ProjectTextFile.h"
#include "model/OSearch.h"
#include "model/SoilLookup.h"
#include "platform/Archive.h"

#include <QHash>

#include <cmath>

namespace {

constexpr quint16 kProjectSchema = 8;
constexpr quint16 kViewsBlockVersion = 1;
// A view record is far longer than this (its analysis alone is); a count of
// views that the bytes left cannot hold is refused before any view is made.
constexpr qint64 kMinViewRecordBytes = 256;

const QDate kDateOrigin(1899, 12, 30);

ArchiveDate ToArchiveDate(const ProjectDate& date)
{
    ArchiveDate stored;
    if (date.Status == 0 && date.Value.isValid()) {
        stored.status = ArchiveDate::Valid;
        stored.days = static_cast<double>(kDateOrigin.daysTo(date.Value));
    } else {
        stored.status = ArchiveDate::Invalid;
    }
    return stored;
}

ProjectDate FromArchiveDate(const ArchiveDate& stored)
{
    ProjectDate date;
    // Days far outside any calendar, or no number at all, make an invalid date.
    if (stored.status == ArchiveDate::Valid && std::isfinite(stored.days) &&
        std::fabs(stored.days) < 3.0e6) {
        date.Value = kDateOrigin.addDays(static_cast<qint64>(std::floor(stored.days)));
        date.Status = date.Value.isValid() ? 0 : 1;
    }
    return date;
}

// Either direction of an int flag or number stored as int32.
void SerializeInt(Archive& ar, int& value)
{
    qint32 stored = value;
    ar.serialize(stored);
    value = stored;
}

// The views in the order they are written: the active one first.
std::vector<DocumentView*> ViewsInStoreOrder(const std::vector<DocumentView*>& views)
{
    std::vector<DocumentView*> ordered;
    for (DocumentView* view : views)
        if (view->IsActiveView())
            ordered.push_back(view);
    for (DocumentView* view : views)
        if (!view->IsActiveView())
            ordered.push_back(view);
    return ordered;
}

template <class T> void LinkByName(ObjectLink<T>& link, T* found)
{
    link = found;
}

} // namespace

void CTolvenhartDoc::Serialize(Archive& ar)
{
    if (ar.isStoring())
        NumberObjects();
    const quint16 schema = ar.serializeVersion(kProjectSchema);
    if (ar.isLoading() && schema > kProjectSchema)
        ar.fail(ArchiveError::BadClass,
                QStringLiteral("The project was saved by a newer program (schema %1; this "
                               "program reads up to %2)")
                    .arg(schema)
                    .arg(kProjectSchema));
    const auto from = [&](quint16 first) { return ar.isStoring() || schema >= first; };

    ar.serialize(m_strProject);
    if (from(1))
        ar.serialize(m_strSection);
    if (from(2)) {
        ArchiveDate date = ToArchiveDate(m_Date);
        ar.serialize(date);
        if (ar.isLoading())
            m_Date = FromArchiveDate(date);
    }
    ar.serialize(m_strSite);
    ar.serialize(m_strFile);
    SerializeInt(ar, m_bMirrored);
    qint32 units = m_nUnitSystem;
    ar.serialize(units);
    if (ar.isLoading()) {
        if (units != kUnitsSI && units != kUnitsTonne && units != kUnitsImperial)
            ar.fail(ArchiveError::BadLength, QStringLiteral("Unknown unit system %1").arg(units));
        m_nUnitSystem = units;
    }
    SerializeInt(ar, m_bStoreViews);
    ar.serialize(m_fSeismicKh);
    ar.serialize(m_fSeismicKv);
    ar.serialize(m_fSeismicThird);
    if (from(3)) {
        SerializeInt(ar, m_nStandardId);
        SerializeInt(ar, m_nSeismicClass);
    }
    if (from(4))
        for (int* check :
             {&m_bCheckStability, &m_bCheckWall, &m_bCheckSliding, &m_bCheckSettlement})
            SerializeInt(ar, *check);
    if (from(5))
        SerializeInt(ar, m_bWallsInSection);
    if (from(7))
        SerializeInt(ar, m_bCriticalAcceleration);

    ar.serializeObjectList(m_WaterLines);
    ar.serializeObjectList(m_Soils);
    QHash<qint32, OSoil*> soilByNumber;
    for (const auto& soil : m_Soils)
        soilByNumber.insert(soil->Number, soil.get());
    const SoilLookup lookup = [&](qint32 number) { return soilByNumber.value(number, nullptr); };

    ar.serializeObjectList(m_Strata);
    ar.serializeObjectList(m_BlockWalls);
    ar.serializeObjectList(m_Pressures);
    ar.serializeObjectList(m_Forces);
    if (from(6))
        ar.serializeObjectList(m_GabionWalls);
    if (from(8))
        ar.serializeObjectList(m_OstrelWalls);

    // Embedded objects: their records follow the framework's own layout, which
    // this program does not read; a file holding any is refused rather than
    // guessed at (the views stored after them could not be found either).
    if (ar.isStoring()) {
        ar.writeDWord(0);
    } else if (const quint32 items = ar.readDWord(); items != 0) {
        ar.fail(ArchiveError::BadClass,
                QStringLiteral("The project holds %1 embedded object(s), which this program "
                               "cannot read")
                    .arg(items));
    }

    if (ar.isStoring()) {
        if (m_bStoreViews == 1) {
            SerializeViews(ar);
            UpdateAllViews(kHintGeometry);
        }
        return;
    }

    for (auto& stratum : m_Strata)
        stratum->Soil = lookup(stratum->SoilNumber);
    for (auto& block : m_BlockWalls)
        block->ResolveSoils(lookup, BedrockSoil());
    UpdateLoadFlags();
    for (auto& wall : m_GabionWalls) {
        ResolveSoilLink(wall->CoverSoil, wall->CoverSoilNumber, lookup);
        ResolveSoilLink(wall->FoundationSoil, wall->FoundationSoilNumber, lookup);
        ResolveSoilLink(wall->BackfillSoil, wall->BackfillSoilNumber, lookup);
        ResolveSoilLink(wall->FillSoil, wall->FillSoilNumber, lookup);
    }
    for (auto& wall : m_OstrelWalls)
        wall->ResolveSoils(lookup);

    const int mirrored = m_bMirrored;
    m_bMirrored = 0;
    const int unchanged = SyncProducts(true);
    if (!m_bLoadAccepted)
        return;
    m_bMirrored = mirrored;
    // A turned section is built in the objects' own frame and turned, as every
    // later rebuild builds it, so that it does not change when rebuilt.
    RebuildUnmirrored();

    const bool views = m_bStoreViews == 1;
    if (views)
        SerializeViews(ar);
    // The products changed under stored results: they no longer hold.
    if (unchanged == 0) {
        for (DocumentView* view : m_views)
            if (OSearch* analysis = view->Analysis(); analysis && analysis->HasResults)
                analysis->ResetResults();
        m_nViewsWithResults = 0;
    }
    if (views)
        UpdateAllViews(kHintGeometry);
}

void CTolvenhartDoc::SerializeViews(Archive& ar)
{
    const quint16 version = ar.serializeVersion(kViewsBlockVersion);
    if (ar.isStoring()) {
        const std::vector<DocumentView*> views = ViewsInStoreOrder(m_views);
        ar.writeInt32(static_cast<qint32>(views.size()));
        for (DocumentView* view : views) {
            view->SerializeView(ar);
            ar.writeString(view->FrameTitle());
        }
        return;
    }
    if (version > kViewsBlockVersion)
        ar.fail(ArchiveError::BadClass,
                QStringLiteral("Views block of version %1 is newer than this program reads")
                    .arg(version));
    const qint32 count = ar.readInt32();
    const qint64 left = ar.bytesLeft();
    if (count < 0 || count > ProjectTextFile::kMaxViews ||
        (left >= 0 && static_cast<qint64>(count) * kMinViewRecordBytes > left))
        ar.fail(ArchiveError::BadLength,
                QStringLiteral("The file names %1 views, more than it holds").arg(count));
    if (!m_views.empty() && m_services.openAnotherView)
        for (qint32 i = static_cast<qint32>(m_views.size()); i < count; ++i)
            if (!m_services.openAnotherView(*this))
                break;
    // A copy: a view made above may have joined the list.
    const std::vector<DocumentView*> views = m_views;
    for (std::size_t i = 0; i < views.size() && i < static_cast<std::size_t>(count); ++i) {
        DocumentView* view = views[i];
        view->SerializeView(ar);
        if (version != 0)
            view->SetFrameTitle(ar.readString());
        if (OSearch* analysis = view->Analysis()) {
            LinkByName(analysis->BlockWall, FindBlockWall(analysis->BlockWallName));
            LinkByName(analysis->GabionWall, FindGabionWall(analysis->GabionWallName));
            LinkByName(analysis->OstrelWall, FindOstrelWall(analysis->OstrelWallName));
            LinkByName(analysis->AashtoWall, FindBlockWall(analysis->AashtoWallName));
            if (analysis->HasResults)
                ++m_nViewsWithResults;
        }
    }
}

#pragma once

#include "platform/Archive.h"

#include <QByteArray>
#include <QString>

#include <memory>

class OAashto;
class OSearch;
struct ReportPicture;
class TagReader;
class TagWriter;

// What tells the views what to rebuild after the document changed.
enum UpdateHint : int
{
    // Repaint only: loads, ties, units, the walls-in-section option.
    kHintRepaint = 0,
    // Relayout of the page tables and repaint: soils, strata, water lines.
    kHintTables = 3,
    // Rebuild of the search geometry and repaint: walls, a new project, loaded views.
    kHintGeometry = 4,
};

// A window on a project document, as the document sees it. The document never
// owns its views: a view attaches itself when it is made and detaches itself
// before it dies (CTolvenhartDoc::AttachView / DetachView).
class DocumentView
{
public:
    virtual ~DocumentView() = default;

    // The document changed; `hint` (UpdateHint) says what to rebuild.
    virtual void OnUpdate(int hint) = 0;

    // The view's record of the project text: its analysis set-up after the
    // "@NVIEWS" line. ReadText starts on the record after the previous view's
    // and returns false when the record is not a view record or is damaged,
    // which ends the reading of further views.
    virtual void WriteText(TagWriter& out) const = 0;
    virtual bool ReadText(TagReader& in) = 0;

    // A wizard has built a new project: the first view presets its drawing
    // mapping to show it.
    virtual void PresetNewProjectMapping() = 0;
    // The AASHTO wizard's data and the block wall it checks, for the first view's
    // analysis (kind 11), which owns them from now on.
    virtual void TakeAashtoAnalysis(std::unique_ptr<OAashto> aashto, const QString& wallName) = 0;
    // The analysis of the view; null for a view without one.
    virtual OSearch* Analysis() { return nullptr; }

    // --- what a report of the project asks of its views
    enum class ReportTable
    {
        Soil,
        GabionWall,
        BlockWall
    };
    // Whether the view shows that table beside its drawing.
    virtual bool ShowsTable(ReportTable) const { return false; }
    // The view's name, the title of its results in a report.
    virtual QString ViewName() const { return {}; }
    // 0 when the view's analysis leaves the water lines out.
    virtual int WaterFlag() const { return 1; }
    // Paints the view at once, so that a report shows what the user sees.
    virtual void RepaintNow() {}

    // The view's record of the binary project file, both directions by the
    // archive's mode; throws ArchiveError on a damaged record. A view that keeps
    // no record refuses, so that a file is never written without it.
    virtual void SerializeView(Archive& ar)
    {
        ar.fail(ArchiveError::BadClass, QStringLiteral("This window keeps no view record"));
    }
    // The title of the view's frame window, stored after its record.
    virtual QString FrameTitle() const { return {}; }
    virtual void SetFrameTitle(const QString&) {}
    // True while this is the active view of the main window.
    virtual bool IsActiveView() const { return false; }
    // The view's page as an enhanced metafile described by the view's name (see
    // CTolvenhartDoc::RenderViewToMetafile); empty for a view that draws nothing.
    virtual QByteArray RenderMetafile() const { return {}; }
};

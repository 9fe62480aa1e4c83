/*
 * Draws a project's page, with its tables, profile and analysis results, in a scrollable Qt
 * widget. It turns mouse input into zoom bands, panning and world positions, and routes project
 * commands to its own handlers. Each view shares one CTolvenhartDoc and holds a ViewState with
 * page size, zoom, layout rectangles and two mappings: a stored one and a working one that
 * drawing, zooming and panning change. Page units are hundredths of a millimetre with y growing
 * upward, so pixel conversions scale by dpi/2540 and negate y. Frames, the zoom box, status
 * position and reports are reached only through the process-wide ViewHost.
 */
#include "view/CTolvenhartView.h"

#include "aashto/AashtoCheckCommand.h"
#include "dialogs/AnalysisKindCommand.h"
#include "document/CTolvenhartDoc.h"
#include "document/DocumentServices.h"
#include "document/checks/PreRunChecks.h"
#include "document/deck/SearchGeometry.h"
#include "document/ProjectCommandIds.h"
#include "document/run/AnalysisExecution.h"
#include "document/run/SolverRunInfo.h"
#include "model/OAashto.h"
#include "model/OSearch.h"
#include "model/Units.h"
#include "ostrel/OstrelCheckCommand.h"
#include "platform/Archive.h"
#include "platform/CFormat.h"
#include "platform/FrameworkIds.h"
#include "platform/LanguagePack.h"
#include "platform/Prompter.h"
#include "platform/office/WorkbookExchangeServices.h"
#include "platform/ui/PainterCanvas.h"
#include "standards/CADODatabase.h"
#include "standards/Settings.h"
#include "view/CPaletDlg.h"
#include "view/DGeneralData.h"
#include "view/DScale.h"
#include "view/PageLayout.h"
#include "view/PageMetafile.h"
#include "view/ResultsLayer.h"
#include "view/ViewMessages.h"
#include "view/WDC.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// One ViewHost for the whole process, built on first use. SetHost replaces it, every view reads it
// through Host, and each use skips callbacks left empty.
ViewHost& HostSlot()
{
    static ViewHost host;
    return host;
}

// Truncates toward zero after clamping to ±2147483647, and turns NaN or infinity into 0, so large
// zooms or tiny scales cannot overflow the cast.
qint32 Trunc(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<qint32>(std::clamp(v, -2147483647.0, 2147483647.0));
}

// setCoords keeps the corners as given, so a y-up page rectangle with top above bottom stays
// unnormalised. The view reads top() and bottom() as raw edges.
QRect FromCanvas(const CanvasRect& r)
{
    QRect q;
    q.setCoords(r.left, r.top, r.right, r.bottom);
    return q;
}

// The wall-kind menu is the first pop-up of the analysis menu, the fifth pop-up
// of the project menu (the sixth when a maximised child window puts a pop-up of
// its own in front). The block-wall kinds are its third item, the gabion-wall
// kinds its fourth.
constexpr int kAnalysisMenu = 4;
constexpr int kProjectMenuItems = 7;
constexpr int kBlockWallKinds = 2;
constexpr int kGabionWallKinds = 3;

// Gives nullptr when the menu has fewer items; Mark and Enable then do nothing.
QAction* ItemAt(const QMenu& menu, int position)
{
    const QList<QAction*> items = menu.actions();
    return position < items.size() ? items[position] : nullptr;
}

void Mark(QAction* item, bool checked)
{
    if (!item)
        return;
    // An action must be checkable before setChecked has any effect.
    item->setCheckable(true);
    item->setChecked(checked);
}

void Enable(QAction* item, bool enabled)
{
    if (item)
        item->setEnabled(enabled);
}

// The leading integer of a zoom box text ("150%" is 150); nullopt when it has none.
std::optional<int> LeadingInteger(const QString& text)
{
    // Accepts one optional sign and at most nine digits, so toInt cannot overflow. Example: "
    // -12%" gives -12, while "+" or "abc" gives nullopt.
    const QString t = text.trimmed();
    int end = 0;
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+')))
        ++end;
    const int digits = end;
    while (end < t.size() && t[end].isDigit() && end - digits < 9)
        ++end;
    if (end == digits)
        return std::nullopt;
    return t.left(end).toInt();
}

} // namespace

// --- life

CTolvenhartView* CTolvenhartView::Create(const DocumentServices& services, const QString& path)
{
    // A copy, so the caller's services stay unchanged; an empty openAnotherView falls back to this
    // class's own.
    DocumentServices own = services;
    if (!own.openAnotherView)
        own.openAnotherView = &CTolvenhartView::OpenAnotherView;
    auto doc = std::make_shared<CTolvenhartDoc>(own);
    // The view attaches itself before the document is built, as the wizards hand
    // their results to the first view.
    auto* view = new CTolvenhartView(doc);
    // If the document cannot be made or opened, the view is deleted, which detaches it, and the
    // result is nullptr.
    const bool made = path.isEmpty() ? doc->OnNewDocument() : doc->OnOpenDocument(path);
    if (!made) {
        delete view;
        return nullptr;
    }
    view->OnInitialUpdate();
    return view;
}

// Finds the first CTolvenhartView attached to the document to borrow its shared_ptr. It gives
// false when there is no openFrame callback or no such view.
bool CTolvenhartView::OpenAnotherView(CTolvenhartDoc& doc)
{
    const ViewHost& host = Host();
    if (!host.openFrame)
        return false;
    for (DocumentView* v : doc.Views())
        if (auto* first = dynamic_cast<CTolvenhartView*>(v)) {
            auto* view = new CTolvenhartView(first->m_doc);
            host.openFrame(view);
            view->OnInitialUpdate();
            return true;
        }
    return false;
}

CTolvenhartView::CTolvenhartView(std::shared_ptr<CTolvenhartDoc> doc, QWidget* parent)
    : QAbstractScrollArea(parent), m_doc(std::move(doc))
{
    // The viewport and page are set up before the view attaches, and commands are bound
    // afterwards.
    Construct();
    m_doc->AttachView(this);
    MapCommands();
}

CTolvenhartView::~CTolvenhartView()
{
    // Keeps the document's count of views holding results in step, never below zero.
    if (HoldsResults() && m_doc->m_nViewsWithResults > 0)
        --m_doc->m_nViewsWithResults;
    m_doc->DetachView(this);
}

void CTolvenhartView::Construct()
{
    // Closing the view alone does not delete it; it goes with its frame or through deleteLater
    // after a run.
    setAttribute(Qt::WA_DeleteOnClose, false);
    viewport()->setAutoFillBackground(true);
    // Every paint covers the whole window (white under the page), so Qt need not
    // fill it with the background first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette colours = viewport()->palette();
    colours.setColor(QPalette::Window, palette().color(QPalette::Base));
    viewport()->setPalette(colours);
    viewport()->setCursor(Qt::CrossCursor);
    viewport()->setMouseTracking(true);
    setMinimumSize(200, 150);
    // A new view starts on the default printer's paper, turned to landscape;
    // without a printer on the locale's paper (a page of 240 x 150 mm without
    // margins fits no paper and loses its frame on the edges when printed).
    if (const ViewHost& host = Host(); host.defaultPage) {
        // Without a defaultPage callback the view keeps the page its state starts with.
        const std::optional<QPageLayout> printer = host.defaultPage();
        StartOnPrinterPage(m_state, printer ? *printer : PaperWithoutPrinter(QLocale()));
    }
    // The zoomed size starts equal to the page size; SetZoom derives it from then on.
    m_state.m_ZoomedPageSize = m_state.m_PageSize;
}

void CTolvenhartView::SetHost(ViewHost host)
{
    HostSlot() = std::move(host);
}

const ViewHost& CTolvenhartView::Host()
{
    return HostSlot();
}

CommandTarget* CTolvenhartView::nextTarget() const
{
    return m_doc.get();
}

void CTolvenhartView::closeEvent(QCloseEvent* event)
{
    if (m_bRunning) {
        // The run's program is stopped now; the view goes once Execute has
        // unwound, since it is still on the stack below the wait.
        if (m_doc->m_RunInfo && !m_doc->m_RunInfo->IsDone())
            m_doc->m_RunInfo->Cancel();
        // OnExecute checks this flag once the run returns and closes the frame then.
        m_bCloseAfterRun = true;
        event->ignore();
        return;
    }
    // Only the last view of a project asks about saving; a Cancel answer keeps the window open.
    if (!SaveModified()) {
        event->ignore();
        return;
    }
    // A closed window no longer counts among the project's windows, even before
    // it is destroyed: the last one still open asks about unsaved changes.
    m_doc->DetachView(this);
    QAbstractScrollArea::closeEvent(event);
}

// --- document updates

void CTolvenhartView::OnInitialUpdate()
{
    // Scroll ranges come first because layout and painting read them. A view loaded with its
    // layout skips LayoutPage, and a preset mapping is laid out without fitting.
    UpdateScrollSizes();
    if (!m_state.m_bLayoutLoaded)
        LayoutPage(!m_state.m_bPresetParams);
    if (const ViewHost& host = Host(); host.titleChanged)
        host.titleChanged(this);
}

bool CTolvenhartView::ShowsTable(ReportTable table) const
{
    // Any value not listed counts as not shown.
    switch (table) {
    case ReportTable::Soil:
        return m_state.m_bSoilTable;
    case ReportTable::GabionWall:
        return m_state.m_bGabionTable;
    case ReportTable::BlockWall:
        return m_state.m_bBlockTable;
    }
    return false;
}

void CTolvenhartView::RepaintNow()
{
    // repaint paints at once, unlike update, which waits for the event loop.
    viewport()->repaint();
}

void CTolvenhartView::OnUpdate(int hint)
{
    // Any document change drops the cached results picture, so the next paint draws the results
    // afresh.
    m_resultsLayer.Drop();
    switch (hint) {
    case 1: {
        // Mirror: the shown window is reflected about x = 0.
        WDCParams& w = m_state.m_WorkParams;
        // Example: a drawing 20000 units wide at ScaleX 0.01 spans 20000/0.01/10 = 200000 world
        // units. XMin -60000 becomes -200000 + 60000 = -140000, so the window [-60000, 140000]
        // turns into [-140000, 60000].
        const qint32 width = m_state.m_rcDrawing.right() - m_state.m_rcDrawing.left();
        const double span = w.ScaleX != 0.0 ? width / w.ScaleX / 10.0 + 0.5 : 0.0;
        w.XMin = -Trunc(span) - w.XMin;
        break;
    }
    // Hint 2 lays the page out again and fits the mapping; the tables hint keeps the mapping's
    // window and scale.
    case 2:
        LayoutPage(true);
        break;
    case kHintTables:
        LayoutPage(false);
        break;
    case kHintGeometry:
        PrepareSearchGeometry();
        break;
    default:
        break;
    }
    viewport()->update();
}

void CTolvenhartView::WriteText(TagWriter& out) const
{
    m_state.WriteText(out);
}

bool CTolvenhartView::ReadText(TagReader& in)
{
    return m_state.ReadText(in, m_doc.get());
}

// The view record of the project file; a loaded record keeps its layout and
// the view shows its scroll position.
void CTolvenhartView::SerializeView(Archive& ar)
{
    // One call both reads and writes. On loading, the cached results are dropped and the scroll
    // ranges rebuilt before the stored position is set, because scroll bars clamp values to their
    // current range.
    m_state.Serialize(ar);
    if (ar.isStoring())
        return;
    m_resultsLayer.Drop();
    UpdateScrollSizes();
    horizontalScrollBar()->setValue(m_state.m_ScrollPos.x());
    verticalScrollBar()->setValue(m_state.m_ScrollPos.y());
    if (const ViewHost& host = Host(); host.titleChanged)
        host.titleChanged(this);
    viewport()->update();
}

QString CTolvenhartView::FrameTitle() const
{
    // Uses the frame's title when the view sits in a frame, else the view's own.
    return parentWidget() ? parentWidget()->windowTitle() : windowTitle();
}

bool CTolvenhartView::IsActiveView() const
{
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    // True only when this view's frame is the active sub-window of an MDI area.
    return frame && frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame;
}

bool CTolvenhartView::SaveModified()
{
    // While another view of the project is open, closing this one loses nothing, so it does not
    // ask.
    if (m_doc->Views().size() > 1)
        return true;
    return AskToSave() != Prompter::Cancel;
}

// Gives Yes when nothing is modified or there is no prompter. No closes without saving. Yes saves
// to the current path and becomes Cancel when saving fails, so the window stays.
Prompter::Answer CTolvenhartView::AskToSave()
{
    CTolvenhartDoc& doc = *m_doc;
    Prompter* prompter = doc.Services().prompter;
    if (!doc.IsModified() || !prompter)
        return Prompter::Yes;
    // Uses the file name of the path, else the document title, else the frame title.
    const QString name = !doc.GetPathName().isEmpty() ? QFileInfo(doc.GetPathName()).fileName()
                         : !doc.GetTitle().isEmpty()  ? doc.GetTitle()
                                                      : FrameTitle();
    const Prompter::Answer answer =
        prompter->messageText(LanguagePack::text(FrameworkString::AskToSave).arg(name), QString(),
                              Prompter::Icon::Warning, Prompter::Buttons::YesNoCancel);
    if (answer == Prompter::Cancel || answer == Prompter::No)
        return answer;
    return doc.DoSave(doc.GetPathName(), true) ? Prompter::Yes : Prompter::Cancel;
}

// A fixed mapping for a new project. The flag makes OnInitialUpdate lay out without fitting, so
// these values survive.
void CTolvenhartView::PresetNewProjectMapping()
{
    WDCParams& w = m_state.m_WorkParams;
    w.XMin = -60000;
    w.YMin = -60000;
    w.ScaleX = 0.008;
    w.ScaleY = 0.008;
    w.OffsetX = 1500;
    w.OffsetY = -12500;
    w.OriginX = 0;
    w.OriginY = 0;
    m_state.m_bPresetParams = true;
}

void CTolvenhartView::TakeAashtoAnalysis(std::unique_ptr<OAashto> aashto, const QString& wallName)
{
    OSearch& s = search();
    // Old results go before the analysis changes, so no results of another kind remain.
    s.ResetResults();
    s.Aashto = std::move(aashto);
    s.Params.Kind = SearchParameters::KindAashtoCheck;
    s.AashtoWallName = wallName;
}

// --- page

ViewSwitches CTolvenhartView::Switches() const
{
    return PageMetafile::Switches(m_state);
}

PageRects CTolvenhartView::Rects() const
{
    return PageMetafile::Rects(m_state);
}

void CTolvenhartView::LayoutPage(bool fit)
{
    UpdateScrollSizes();
    PageTables tables;
    tables.soilTable = m_state.m_bSoilTable;
    tables.waterTable = m_state.m_bWaterTable;
    tables.blockTable = m_state.m_bBlockTable;
    tables.gabionTable = m_state.m_bGabionTable;
    tables.ostrelTable = m_state.m_bOstrelTable;
    tables.resultTable = m_state.m_bResultTable;
    tables.hasResults = HoldsResults();
    // Texts are measured as the screen shows them.
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    probe.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    QPainter painter(&probe);
    PainterCanvas measure(painter);
    PageRects rects = Rects();
    // The layout writes a fitted mapping into this copy, which is kept only when fitting.
    WDCParams working = m_state.m_WorkParams;
    PageLayout::LayoutPage(*m_doc, m_state.m_PageSize, tables, measure, fit, rects,
                           m_state.m_StoredParams, working);
    if (fit)
        m_state.m_WorkParams = working;
    else {
        // The working mapping keeps its window and scale; it follows the drawing
        // area's corner.
        m_state.m_WorkParams.OffsetX = m_state.m_StoredParams.OffsetX;
        m_state.m_WorkParams.OffsetY = m_state.m_StoredParams.OffsetY;
    }
    m_state.m_rcLegend = FromCanvas(rects.legend);
    m_state.m_rcTitle = FromCanvas(rects.title);
    m_state.m_rcUpper = FromCanvas(rects.upper);
    m_state.m_rcDrawing = FromCanvas(rects.drawing);
    m_state.m_nTableColumns = rects.tableColumns;
}

void CTolvenhartView::UpdateScrollSizes()
{
    const QSize page = m_state.m_ZoomedPageSize;
    // Example: at 96 dpi, a page 24000 units wide is 24000 * 96 / 2540 = 907 pixels. The range is
    // the part beyond the viewport, never below 0; steps are one viewport and a tenth of it, at
    // least 1.
    const int w = Trunc(page.width() * logicalDpiX() / 2540.0);
    const int h = Trunc(page.height() * logicalDpiY() / 2540.0);
    const QSize client = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, w - client.width()));
    horizontalScrollBar()->setPageStep(std::max(1, client.width()));
    horizontalScrollBar()->setSingleStep(std::max(1, client.width() / 10));
    verticalScrollBar()->setRange(0, std::max(0, h - client.height()));
    verticalScrollBar()->setPageStep(std::max(1, client.height()));
    verticalScrollBar()->setSingleStep(std::max(1, client.height() / 10));
}

void CTolvenhartView::SetViewModified()
{
    // Changes to a view mark the project modified only when views are stored in the project file.
    if (m_doc->m_bStoreViews)
        m_doc->SetModifiedFlag();
}

void CTolvenhartView::SetActive(bool active)
{
    m_bActive = active;
    // Deactivating only clears the flag; activating also refreshes the shared zoom box and
    // wall-kind menu.
    if (!active)
        return;
    if (const ViewHost& host = Host(); host.showZoom)
        host.showZoom(ZoomText(m_state.m_nZoom));
    if (QMenu* kinds = UpdateWallKindMenu()) {
        // Wall kinds are disabled when the project has no walls of that type.
        Enable(ItemAt(*kinds, kGabionWallKinds), !m_doc->m_GabionWalls.empty());
        Enable(ItemAt(*kinds, kBlockWallKinds), !m_doc->m_BlockWalls.empty());
    }
}

QMenu* CTolvenhartView::UpdateWallKindMenu()
{
    auto* main = qobject_cast<QMainWindow*>(window());
    auto* bar = main ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr;
    if (!bar)
        return nullptr;
    const QList<QAction*> top = bar->actions();
    // More than seven top-level items means a maximised child has put a pop-up in front, so the
    // index moves by one.
    const qsizetype at = top.size() > kProjectMenuItems ? kAnalysisMenu + 1 : kAnalysisMenu;
    QMenu* analysis = at < top.size() ? top[at]->menu() : nullptr;
    if (!analysis)
        return nullptr;
    QMenu* kinds = nullptr;
    // The first item of the analysis menu that carries a sub-menu is taken as the kinds menu.
    for (QAction* item : analysis->actions())
        if ((kinds = item->menu()))
            break;
    if (!kinds)
        return nullptr;
    const int kind = search().Params.Kind;
    // The block item is checked for kinds 1 to 3 and the gabion item for 7 to 9; the result is
    // nullptr when any level of the menu is missing.
    Mark(ItemAt(*kinds, kBlockWallKinds), kind >= 1 && kind <= 3);
    Mark(ItemAt(*kinds, kGabionWallKinds), kind >= 7 && kind <= 9);
    return kinds;
}

void CTolvenhartView::PrepareSearchGeometry()
{
    SearchGeometry::Prepare(*m_doc, search());
}

QPoint CTolvenhartView::Centring() const
{
    // Half the slack on each axis, in unzoomed units (divided by zoom/100), negative in y because
    // y grows upward. Example: viewport 30000 wide, page 24000, zoom 100 gives 6000 / 100 * 50 =
    // 3000.
    const int z = std::max(1, m_state.m_nZoom);
    const double clientW = viewport()->width() * 2540.0 / logicalDpiX();
    const double clientH = viewport()->height() * 2540.0 / logicalDpiY();
    const QSize page = m_state.m_ZoomedPageSize;
    QPoint origin(0, 0);
    if (clientW > page.width())
        origin.setX(Trunc((clientW - page.width()) / z * 50.0));
    if (clientH > page.height())
        origin.setY(Trunc((clientH - page.height()) / z * -50.0));
    return origin;
}

void CTolvenhartView::paintEvent(QPaintEvent*)
{
    const QPoint origin = Centring();
    if (origin != m_state.m_LastOrigin) {
        // The page moved: paint it once more with the new centring, the window
        // meanwhile in its background.
        m_state.m_LastOrigin = origin;
        // update queues the second paint, and this pass only clears the window.
        viewport()->update();
        QPainter(viewport()).fillRect(viewport()->rect(),
                                      viewport()->palette().brush(viewport()->backgroundRole()));
        return;
    }
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    // Scrolling is applied as a translation, so the canvas draws in page coordinates.
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    PainterCanvas canvas(painter, m_state.m_nZoom / 100.0);
    WDCParams working = m_state.m_WorkParams;
    working.OriginX = origin.x();
    working.OriginY = origin.y();
    // The stored working mapping also takes the new centring, so coordinate conversions between
    // paints match the picture.
    m_state.m_WorkParams.OriginX = origin.x();
    m_state.m_WorkParams.OriginY = origin.y();
    const CanvasRect d = Rects().drawing;
    // The results layer gets the window geometry so a cached picture can be placed and clipped to
    // the drawing area shifted by the centring.
    ResultsLayer::Placement where;
    where.size = viewport()->size();
    where.pixelRatio = viewport()->devicePixelRatioF();
    where.dpiX = viewport()->logicalDpiX();
    where.dpiY = viewport()->logicalDpiY();
    where.scroll = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    where.zoom = m_state.m_nZoom / 100.0;
    where.clip = CanvasRect{d.left + origin.x(), d.top + origin.y(), d.right + origin.x(),
                            d.bottom + origin.y()};
    // The results layer draws only when a picture is to be kept; otherwise DrawPage gets an empty
    // callback.
    const auto kept = [&](WDC& dc) { m_resultsLayer.Draw(painter, dc, search(), where); };
    PageDrawing::DrawPage(canvas, *m_doc, search(), Switches(), Rects(), m_state.m_PageSize,
                          working, false, m_state.m_strViewName,
                          m_bKeepResultsPicture ? kept : std::function<void(WDC&)>());
    if (m_nMarkedCurve != 0)
        DrawMarkedSurface(canvas, working);
    // The band or pan line is drawn by inverting pixels, so it shows over any colour.
    if ((m_bZoomEnabled && m_bZooming) || (m_bPanEnabled && m_bPanning)) {
        const QPoint a = Unzoomed(m_bandAnchor);
        const QPoint b = Unzoomed(m_bandEnd);
        canvas.setRasterOp(RasterOp::Not);
        if (m_bZooming)
            canvas.rectangle(CanvasRect{std::min(a.x(), b.x()), std::max(a.y(), b.y()),
                                        std::max(a.x(), b.x()), std::min(a.y(), b.y())});
        else {
            canvas.moveTo(a);
            canvas.lineTo(b);
        }
        canvas.setRasterOp(RasterOp::CopyPen);
    }
}

void CTolvenhartView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Scroll ranges depend on the viewport size.
    UpdateScrollSizes();
}

void CTolvenhartView::scrollContentsBy(int, int)
{
    // Paint applies the scroll values itself, so a scroll needs only a repaint.
    viewport()->update();
}

bool CTolvenhartView::viewportEvent(QEvent* event)
{
    return QAbstractScrollArea::viewportEvent(event);
}

// --- coordinates

QPoint CTolvenhartView::PixelToZoomedLogical(QPoint pixel) const
{
    // Example: pixel x 96 at 96 dpi with no scroll gives 2540, one inch. y is negated so page y
    // grows upward.
    const double x = (pixel.x() + horizontalScrollBar()->value()) * 2540.0 / logicalDpiX();
    const double y = (pixel.y() + verticalScrollBar()->value()) * 2540.0 / logicalDpiY();
    return QPoint(Trunc(x), -Trunc(y));
}

QPoint CTolvenhartView::Unzoomed(QPoint zoomed) const
{
    // Zoom is held at least 1 to avoid dividing by zero. At 100 the point passes unchanged; at
    // 200, 5000 becomes 2500.
    const int z = std::max(1, m_state.m_nZoom);
    if (z == 100)
        return zoomed;
    return QPoint(Trunc(zoomed.x() * 100.0 / z), Trunc(zoomed.y() * 100.0 / z));
}

QPoint CTolvenhartView::LogicalToPixel(QPoint logical) const
{
    const double z = m_state.m_nZoom / 100.0;
    // The reverse of the two above: applies zoom, dpi and scroll, then rounds to the nearest
    // pixel.
    const double x = logical.x() * z * logicalDpiX() / 2540.0 - horizontalScrollBar()->value();
    const double y = -logical.y() * z * logicalDpiY() / 2540.0 - verticalScrollBar()->value();
    return QPoint(qRound(x), qRound(y));
}

bool CTolvenhartView::InsideDrawing(QPoint u) const
{
    const QRect& d = m_state.m_rcDrawing;
    const QPoint o = m_state.m_LastOrigin;
    // The drawing edges shifted by the last centring; in y-up units a point is inside when bottom
    // <= y <= top.
    return d.left() + o.x() <= u.x() && u.x() <= d.right() + o.x() && d.bottom() + o.y() <= u.y() &&
           u.y() <= d.top() + o.y();
}

bool CTolvenhartView::InsideLegend(QPoint u) const
{
    const QRect& d = m_state.m_rcLegend;
    const QPoint o = m_state.m_LastOrigin;
    // The legend edges may come in either order, so they are sorted first.
    const int top = std::max(d.top(), d.bottom()), bottom = std::min(d.top(), d.bottom());
    return d.left() + o.x() <= u.x() && u.x() <= d.right() + o.x() && bottom + o.y() <= u.y() &&
           u.y() <= top + o.y();
}

// A click on the colour legend of the results edits the colour classes.
void CTolvenhartView::OnPalette()
{
    CPaletDlg dlg(search(), this);
    // Only a result of 1 counts; Default also ends with 1, so reset classes are redrawn too.
    if (dlg.doModal() != 1)
        return;
    SetViewModified();
    m_resultsLayer.Drop();
    viewport()->update();
}

QPoint CTolvenhartView::ClampedToDrawing(QPoint u) const
{
    const QRect& d = m_state.m_rcDrawing;
    const QPoint o = m_state.m_LastOrigin;
    // std::clamp needs low <= high, so max and min order the edges before clamping.
    return QPoint(std::clamp(u.x(), d.left() + o.x(), std::max(d.left(), d.right()) + o.x()),
                  std::clamp(u.y(), std::min(d.bottom(), d.top()) + o.y(), d.top() + o.y()));
}

QPoint CTolvenhartView::WorldAt(QPoint pixel) const
{
    // Uses the centring of the last paint, the one the user sees.
    WDCParams working = m_state.m_WorkParams;
    working.OriginX = m_state.m_LastOrigin.x();
    working.OriginY = m_state.m_LastOrigin.y();
    const WDC dc(nullptr, &working);
    const QPoint u = Unzoomed(PixelToZoomedLogical(pixel));
    return QPoint(dc.XToWorld(u.x()), dc.YToWorld(u.y()));
}

QString CTolvenhartView::PositionText(QPoint pixel) const
{
    const QPoint world = WorldAt(pixel);
    const UnitSystem units = m_doc->m_nUnitSystem;
    // Two decimals in the document's unit system.
    return QString::fromLatin1(
        cFormat("%.2f, %.2f", FixedToLength(world.x(), units), FixedToLength(world.y(), units)));
}

void CTolvenhartView::ShowPosition(QPoint pixel)
{
    if (const ViewHost& host = Host(); host.showPosition)
        host.showPosition(PositionText(pixel));
}

// --- zoom box

QString CTolvenhartView::ZoomText(int zoom)
{
    // Example: 150 gives "150%", which LeadingInteger reads back as 150.
    return QStringLiteral("%1%").arg(zoom);
}

void CTolvenhartView::SetZoom(int zoom)
{
    m_state.m_nZoom = zoom;
    // Example: a 24000 by 15000 page at 150% becomes 36000 by 22500.
    m_state.m_ZoomedPageSize = QSize(Trunc(double(m_state.m_PageSize.width()) * zoom / 100.0),
                                     Trunc(double(zoom) * m_state.m_PageSize.height() / 100.0));
    UpdateScrollSizes();
    viewport()->update();
}

void CTolvenhartView::OnZoomSelChange(const QString& text)
{
    // Only the active view follows the shared zoom box.
    if (!m_bActive)
        return;
    const std::optional<int> z = LeadingInteger(text);
    // A choice from the list is clamped into range.
    if (z)
        SetZoom(std::clamp(*z, MinZoom, MaxZoom));
}

void CTolvenhartView::OnZoomEditChange(const QString& text)
{
    if (!m_bActive)
        return;
    const std::optional<int> z = LeadingInteger(text);
    // Typed text is taken only when it is in range, so a number still being typed does not clamp
    // the zoom on the way.
    if (z && *z >= MinZoom && *z <= MaxZoom)
        SetZoom(*z);
}

void CTolvenhartView::OnZoomKillFocus(const QString& text)
{
    if (!m_bActive)
        return;
    // A text without a number keeps the zoom; the box shows it again.
    const int z = std::clamp(LeadingInteger(text).value_or(m_state.m_nZoom), MinZoom, MaxZoom);
    // The box is rewritten only when its text differs from the clamped value.
    if (const ViewHost& host = Host(); host.showZoom && text != ZoomText(z))
        host.showZoom(ZoomText(z));
    if (z != m_state.m_nZoom)
        SetZoom(z);
}

// --- mouse: zoom band, pan, position

void CTolvenhartView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pixel = event->position().toPoint();
    const QPoint p = PixelToZoomedLogical(pixel);
    // p stays zoomed for the band ends, while u, unzoomed, is tested against the page rectangles.
    const QPoint u = Unzoomed(p);
    // A left click on the legend of the results table opens the colour classes instead of starting
    // a band.
    if (event->button() == Qt::LeftButton && m_state.m_bResultTable && InsideLegend(u)) {
        OnPalette();
        return;
    }
    // Bands start only inside the drawing area, and grabbing the mouse keeps events coming while
    // the drag leaves the window.
    if (event->button() == Qt::LeftButton && m_bZoomEnabled && InsideDrawing(u)) {
        m_bandAnchor = m_bandEnd = p;
        m_bZooming = true;
        viewport()->grabMouse();
        viewport()->update();
    } else if (event->button() == Qt::RightButton && m_bPanEnabled && InsideDrawing(u)) {
        m_bandAnchor = m_bandEnd = p;
        m_bPanning = true;
        viewport()->grabMouse();
        viewport()->update();
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void CTolvenhartView::mouseMoveEvent(QMouseEvent* event)
{
    QPoint pixel = event->position().toPoint();
    ShowPosition(pixel);
    if (m_bZooming || m_bPanning) {
        const QPoint u = Unzoomed(PixelToZoomedLogical(pixel));
        const QRect client = viewport()->rect();
        if (InsideDrawing(u)) {
            if (!client.contains(pixel)) {
                // Dragging past the edge scrolls the page along.
                const int dx = pixel.x() < 0 ? pixel.x() : std::max(0, pixel.x() - client.right());
                const int dy = pixel.y() < 0 ? pixel.y() : std::max(0, pixel.y() - client.bottom());
                horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
                verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
                pixel.setX(std::clamp(pixel.x(), 0, client.right()));
                pixel.setY(std::clamp(pixel.y(), 0, client.bottom()));
            }
            m_bandEnd = PixelToZoomedLogical(pixel);
        } else {
            // Outside the drawing, the end is pulled to the drawing's nearest edge, then into the
            // viewport, then back to logical units.
            const QPoint inside = ClampedToDrawing(u);
            QPoint at = LogicalToPixel(inside);
            at.setX(std::clamp(at.x(), 0, client.right()));
            at.setY(std::clamp(at.y(), 0, client.bottom()));
            m_bandEnd = PixelToZoomedLogical(at);
        }
        viewport()->update();
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CTolvenhartView::mouseReleaseEvent(QMouseEvent* event)
{
    // A release ends only the gesture its own button started.
    if (event->button() == Qt::LeftButton && m_bZooming)
        EndZoomBand(event->modifiers());
    else if (event->button() == Qt::RightButton && m_bPanning)
        EndPan();
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void CTolvenhartView::EndZoomBand(Qt::KeyboardModifiers keys)
{
    viewport()->releaseMouse();
    m_bZooming = false;
    const bool ctrl = keys.testFlag(Qt::ControlModifier);
    const bool shift = keys.testFlag(Qt::ShiftModifier);
    // Normalised: left <= right, bottom <= top.
    QPoint lo(std::min(m_bandAnchor.x(), m_bandEnd.x()), std::min(m_bandAnchor.y(), m_bandEnd.y()));
    QPoint hi(std::max(m_bandAnchor.x(), m_bandEnd.x()), std::max(m_bandAnchor.y(), m_bandEnd.y()));
    WDCParams& w = m_state.m_WorkParams;
    // A band narrower than ClickSize either way counts as a click. Ctrl fits the profile, Shift
    // keeps the mapping and stores it below, and a plain click returns to the stored mapping.
    if (hi.x() - lo.x() < ClickSize || hi.y() - lo.y() < ClickSize) {
        if (ctrl)
            FitProfile();
        else if (!shift)
            w = m_state.m_StoredParams;
    } else {
        lo = Unzoomed(lo);
        hi = Unzoomed(hi);
        const QRect& d = m_state.m_rcDrawing;
        const double width = d.right() - d.left();
        const double height = d.top() - d.bottom();
        const QPoint o = m_state.m_LastOrigin;
        const double sx = w.ScaleX != 0.0 ? w.ScaleX : 1.0;
        const double sy = w.ScaleY != 0.0 ? w.ScaleY : 1.0;
        // The window moves by the band corner's distance from the drawing's lower-left corner,
        // turned into world units by dividing by scale and ten.
        w.XMin += Trunc((lo.x() - o.x() - d.left()) / sx * 0.1);
        w.YMin += Trunc((lo.y() - o.y() - d.bottom()) / sy * 0.1);
        // The band fills the drawing area, never beyond 1:10.
        const double bandW = std::max(1, hi.x() - lo.x());
        const double bandH = std::max(1, hi.y() - lo.y());
        // Example: drawing 20000 wide and band 5000 wide at ScaleX 0.01 gives 20000 / (5000 /
        // 0.01) = 0.04, four times larger. Without Ctrl both axes take the smaller scale, so
        // shapes keep their proportions.
        w.ScaleX = std::min(width / (bandW / sx), 0.1);
        w.ScaleY = std::min(height / (bandH / sy), 0.1);
        if (!ctrl)
            w.ScaleX = w.ScaleY = std::min(w.ScaleX, w.ScaleY);
        // The band now stands in the drawing area from its lower-left corner.
        // A window smaller than the page may not show that corner: the view
        // scrolls to the band, so that its foot, the ground, is in sight.
        const QPoint foot(d.left() + o.x(), d.bottom() + o.y());
        ScrollToShow(foot, foot + QPoint(Trunc(bandW * w.ScaleX / sx),
                                         Trunc(bandH * w.ScaleY / sy)));
    }
    // Shift makes the result the new stored mapping, the one a plain click returns to.
    if (shift)
        m_state.m_StoredParams = w;
    viewport()->update();
}

void CTolvenhartView::ScrollToShow(QPoint lowerLeft, QPoint upperRight)
{
    // Pixels grow downward: the lower-left corner has the larger y.
    const QPoint a = LogicalToPixel(lowerLeft), b = LogicalToPixel(upperRight);
    const QSize port = viewport()->size();
    // The shift for one axis. A span longer than the viewport aligns its start; a start before the
    // edge scrolls back to it; an end past the edge scrolls just enough; otherwise nothing moves.
    const auto shift = [](int first, int last, int size) {
        if (last - first > size)
            return first;
        if (first < 0)
            return first;
        return last > size ? last - size : 0;
    };
    // Left first across, the foot first up and down.
    const int dx = shift(a.x(), b.x(), port.width());
    // A band taller than the viewport puts its foot on the bottom edge; otherwise the shift runs
    // from its top, b, to its foot, a.
    const int dy = b.y() - a.y() < -port.height() ? a.y() - port.height()
                                                  : shift(b.y(), a.y(), port.height());
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

// Fits the section's width into the drawing at a whole scale 1:n on both axes, then sets YMin so
// the profile's height is centred. Example: drawing 20000 wide and section 1000000 give per =
// 0.002, n = 500 and scale 0.002.
void CTolvenhartView::FitProfile()
{
    WDCParams& w = m_state.m_WorkParams;
    const CTolvenhartDoc& doc = *m_doc;
    const QRect& d = m_state.m_rcDrawing;
    w.XMin = doc.m_Segments.GetMinX();
    qint64 dx = qint64(doc.GetSectionMaxX()) - doc.GetSectionMinX();
    // A section of zero or negative width counts as 1, so the division stays finite.
    if (dx <= 0)
        dx = 1;
    const double drawingWidth = d.right() - d.left();
    const double per = drawingWidth / double(dx) / 10.0;
    qint64 n = per > 0.0 ? qint64(std::llround(std::trunc(1.0 / per + 0.5))) : 1;
    if (n < 1)
        n = 1;
    w.ScaleX = w.ScaleY = 1.0 / double(n);
    const qint64 centre = qint64(doc.m_Segments.GetMaxY()) + doc.m_Segments.GetMinY() +
                          (qint64(d.bottom()) - d.top()) * n / 10;
    w.YMin = Trunc(double(centre / 2));
}

void CTolvenhartView::EndPan()
{
    viewport()->releaseMouse();
    m_bPanning = false;
    const QPoint a = Unzoomed(m_bandAnchor);
    const QPoint b = Unzoomed(m_bandEnd);
    WDCParams& w = m_state.m_WorkParams;
    const double sx = w.ScaleX != 0.0 ? w.ScaleX : 1.0;
    const double sy = w.ScaleY != 0.0 ? w.ScaleY : 1.0;
    // The window moves against the drag, so the world follows the mouse. Example: a drag of 1000
    // units at ScaleX 0.01 moves XMin by 10000.
    w.XMin -= Trunc((b.x() - a.x()) / sx * 0.1);
    w.YMin += Trunc((a.y() - b.y()) / sy * 0.1);
    viewport()->update();
}

// --- commands

QString CTolvenhartView::KindText(int kind)
{
    // The text added to frame titles; kinds outside 1 to 9 give an empty text.
    switch (kind) {
    case 1:
        return LanguagePack::text(1047);
    case 2:
        return LanguagePack::text(1048);
    case 3:
        return LanguagePack::text(1049);
    case 4:
        return LanguagePack::text(1050);
    case 5:
        return LanguagePack::text(1051);
    case 6:
        return LanguagePack::text(1053);
    case 7:
        return LanguagePack::text(1074);
    case 8:
        return LanguagePack::text(1075);
    case 9:
        return LanguagePack::text(1077);
    default:
        return QString();
    }
}

void CTolvenhartView::ClearResults()
{
    OSearch& s = search();
    // Does nothing without results; otherwise keeps the document's count of views with results in
    // step.
    if (!s.HasResults)
        return;
    s.ResetResults();
    m_resultsLayer.Drop();
    if (m_doc->m_nViewsWithResults > 0)
        --m_doc->m_nViewsWithResults;
}

bool CTolvenhartView::CanExecute() const
{
    const CTolvenhartDoc& doc = *m_doc;
    const OSearch& s = search();
    const int kind = s.Params.Kind;
    // Nothing runs without a standard, a chosen kind and a solver path.
    if (doc.m_nStandardId == 0 || kind == SearchParameters::KindNone ||
        doc.Services().solverPath.isEmpty())
        return false;
    // Kinds 4, 5 and 6 may run without walls in the section.
    if (!doc.m_bWallsInSection && kind != 4 && kind != 5 && kind != 6)
        return false;
    // Kinds 1, 7 and 8 need at least one check on; with critical acceleration only sliding counts.
    if (kind == 1 || kind == 7 || kind == 8) {
        const bool any = doc.m_bCriticalAcceleration
                             ? s.CheckSliding != 0
                             : (s.CheckSliding || s.CheckBearing || s.CheckOverturning);
        if (!any)
            return false;
    }
    // Every Ostrel wall must have its check done, except for kinds 5 and 10.
    if (kind != 5 && kind != 10)
        for (const auto& wall : doc.m_OstrelWalls)
            if (!wall->CheckDone)
                return false;
    return true;
}

void CTolvenhartView::OnExecute()
{
    // m_bRunning also blocks a second run started while this one waits.
    if (m_bRunning || !CanExecute())
        return;
    m_bRunning = true;
    const int kind = search().Params.Kind;
    // AASHTO and Ostrel checks go through the workbook path; other kinds run the solver, with
    // water taken from the view.
    const bool computed = kind == SearchParameters::KindAashtoCheck
                              ? ExecuteAashto()
                          : kind == SearchParameters::KindOstrelCheck
                              ? ExecuteOstrel()
                              : AnalysisExecution(*m_doc, search(), m_state.m_bWater ? 1 : 0).Execute();
    m_bRunning = false;
    // A close requested during the run takes effect now that the stack has unwound; deleteLater
    // defers deletion past this handler.
    if (m_bCloseAfterRun) {
        deleteLater();
        if (parentWidget())
            parentWidget()->close();
        return;
    }
    // Only a computed run marks the project modified; the title and picture are refreshed either
    // way.
    if (computed)
        m_doc->SetModifiedFlag();
    if (const ViewHost& host = Host(); host.titleChanged)
        host.titleChanged(this);
    m_resultsLayer.Drop();
    viewport()->update();
}

void CTolvenhartView::OnNewWindow()
{
    const ViewHost& host = Host();
    if (!host.openFrame)
        return;
    // The new view is built and initialised first, then given this view's mapping, switches, page
    // and zoom. It is laid out again without fitting so its rectangles match the copied tables.
    auto* view = new CTolvenhartView(m_doc);
    host.openFrame(view);
    view->OnInitialUpdate();
    SetViewModified();
    // The new view shows what this one shows, with an analysis of its own.
    ViewState& to = view->m_state;
    const ViewState& from = m_state;
    to.m_WorkParams = from.m_WorkParams;
    to.m_bLoads = from.m_bLoads;
    to.m_bBlockTable = from.m_bBlockTable;
    to.m_bSoilTable = from.m_bSoilTable;
    to.m_bWaterTable = from.m_bWaterTable;
    to.m_bSoilFill = from.m_bSoilFill;
    to.m_bWater = from.m_bWater;
    view->m_bZoomEnabled = m_bZoomEnabled;
    to.m_PageSize = from.m_PageSize;
    to.m_nOrientation = from.m_nOrientation;
    to.m_PaperSize = from.m_PaperSize;
    to.m_nPaperCode = from.m_nPaperCode;
    to.m_Margins = from.m_Margins;
    to.m_nZoom = from.m_nZoom;
    to.m_ZoomedPageSize = from.m_ZoomedPageSize;
    view->LayoutPage(false);
    view->viewport()->update();
    viewport()->update();
}

// The project's texts and date and the view's name; on OK the frame title follows
// and every view is redrawn.
void CTolvenhartView::OnGeneralData()
{
    CTolvenhartDoc& doc = *m_doc;
    // A date is passed only with status 0; any other status shows an empty date. On OK an invalid
    // date gets status 1.
    DGeneralData dlg(doc.m_strProject, doc.m_strSite, doc.m_strSection, doc.m_strFile,
                     doc.m_Date.Status == 0 ? doc.m_Date.Value : QDate(), m_state.m_strViewName,
                     this);
    if (dlg.doModal() != 1)
        return;
    doc.m_strProject = dlg.m_strProject;
    doc.m_strSite = dlg.m_strSite;
    doc.m_strSection = dlg.m_strSection;
    doc.m_strFile = dlg.m_strFile;
    doc.m_Date = {dlg.m_Date, dlg.m_Date.isValid() ? 0 : 1};
    m_state.m_strViewName = dlg.m_strViewName;
    if (const ViewHost& host = Host(); host.titleChanged)
        host.titleChanged(this);
    doc.SetModifiedFlag();
    // Every view repaints, since these texts appear on each page.
    doc.UpdateAllViews(kHintRepaint);
}

void CTolvenhartView::OnScale()
{
    const CTolvenhartDoc& doc = *m_doc;
    WDCParams& stored = m_state.m_StoredParams;
    const QRect& d = m_state.m_rcDrawing;
    DScale dlg(this);
    // The dialog starts from the mapping the view draws with, so that the scale
    // it shows is the one on screen and every change of it shows there.
    const WDCParams& shown = m_state.m_WorkParams;
    // Origins are shown as world values divided by 10000, and scales as 1:n rounded, so 0.008
    // shows as 125.
    dlg.m_OriginX = shown.XMin / 10000.0;
    dlg.m_OriginY = shown.YMin / 10000.0;
    dlg.m_ScaleX = std::trunc(1.0 / shown.ScaleX + 0.5);
    dlg.m_ScaleY = std::trunc(1.0 / shown.ScaleY + 0.5);
    dlg.m_DrawingWidth = d.right() - d.left();
    dlg.m_DrawingHeight = d.top() - d.bottom();
    const qint32 minX = doc.GetSectionMinX();
    const qint32 minY = doc.GetSectionMinY();
    // Integer division drops the last two digits before the final division by 100.
    dlg.m_SectionLeft = (minX / 100) / 100.0;
    dlg.m_SectionBottom = (minY / 100) / 100.0;
    qint64 dx = qint64(doc.GetSectionMaxX()) - minX;
    qint64 dy = qint64(doc.GetSectionMaxY()) - minY;
    dlg.m_SectionWidth = double(dx);
    dlg.m_SectionHeight = double(dy);
    // Extents are held at least 1 so fitting stays finite; the dialog already has the raw values.
    if (dx <= 0)
        dx = 1;
    if (dy <= 0)
        dy = 1;
    const auto fitting = [](double area, qint64 extent) {
        const double per = area / double(extent) / 10.0;
        return per != 0.0 ? std::trunc(1.0 / per + 0.5) : 1.0;
    };
    // The larger n fits both the width and the height.
    const double fit = std::max(fitting(dlg.m_DrawingWidth, dx), fitting(dlg.m_DrawingHeight, dy));
    dlg.m_FitScaleX = dlg.m_FitScaleY = fit;
    dlg.m_nUnitSystem = doc.m_nUnitSystem;
    if (dlg.doModal() != FrameworkControl::Ok)
        return;
    // Example: origin 1.23456 gives Trunc(24691.2) / 2 = 12345.
    stored.XMin = Trunc(dlg.m_OriginX * 20000.0) / 2;
    stored.YMin = Trunc(dlg.m_OriginY * 20000.0) / 2;
    // A scale below 1 is taken as 1:1.
    stored.ScaleX = 1.0 / std::max(1.0, dlg.m_ScaleX);
    stored.ScaleY = 1.0 / std::max(1.0, dlg.m_ScaleY);
    // The working mapping becomes the stored one with centring reset; the next paint sets the
    // centring again.
    m_state.m_WorkParams = stored;
    m_state.m_WorkParams.OriginX = 0;
    m_state.m_WorkParams.OriginY = 0;
    viewport()->update();
    SetViewModified();
}

void CTolvenhartView::ToggleTable(int id)
{
    ViewState& s = m_state;
    OSearch& a = search();
    using namespace CommandId;
    switch (id) {
    case SoilTables:
        // The soil command flips the soil and water flags together and hides every wall and
        // results table.
        s.m_bSoilTable = !s.m_bSoilTable;
        s.m_bWaterTable = !s.m_bWaterTable;
        s.m_bBlockTable = s.m_bGabionTable = s.m_bOstrelTable = s.m_bResultTable = false;
        a.ColourByClass = 0;
        break;
    case BlockTable:
    case GabionTable:
    case OstrelTable: {
        // Picks the flag, clears all tables, then sets the chosen one to its flipped value, so at
        // most one wall table is on.
        bool& on = id == BlockTable    ? s.m_bBlockTable
                   : id == GabionTable ? s.m_bGabionTable
                                       : s.m_bOstrelTable;
        const bool next = !on;
        s.m_bSoilTable = s.m_bWaterTable = s.m_bResultTable = false;
        s.m_bBlockTable = s.m_bGabionTable = s.m_bOstrelTable = false;
        on = next;
        a.ColourByClass = 0;
        break;
    }
    case ResultsTable:
        // Turning results on hides every other table and the soil fill; while results show,
        // surfaces are coloured by class.
        if (!s.m_bResultTable) {
            s.m_bSoilTable = s.m_bWaterTable = false;
            s.m_bBlockTable = s.m_bGabionTable = s.m_bOstrelTable = false;
            s.m_bSoilFill = false;
        }
        s.m_bResultTable = !s.m_bResultTable;
        a.ColourByClass = s.m_bResultTable ? 1 : 0;
        // Every computed surface is drawn from now on.
        a.DrawFsFactor = a.MinFs != 0.0f ? 9999.0f / a.MinFs : 9999.0f;
        break;
    default:
        return;
    }
    // Table changes lay the page out again without fitting, keeping the mapping's window and
    // scale.
    LayoutPage(false);
    viewport()->update();
    SetViewModified();
}

void CTolvenhartView::MapCommands()
{
    using namespace CommandId;
    // Builds a handler that flips one ViewState flag through a member pointer. Grid passes false,
    // so it does not mark the project modified.
    const auto toggle = [this](bool ViewState::*flag, bool modifies) {
        return [this, flag, modifies] {
            m_state.*flag = !(m_state.*flag);
            viewport()->update();
            if (modifies)
                SetViewModified();
        };
    };
    m_commands.on(SoilFill, toggle(&ViewState::m_bSoilFill, true));
    m_commands.onUpdate(SoilFill, [this](CommandUI& ui) { ui.setCheck(m_state.m_bSoilFill); });
    m_commands.on(Water, toggle(&ViewState::m_bWater, true));
    m_commands.onUpdate(Water, [this](CommandUI& ui) {
        // The water switch is locked while the view holds results.
        ui.enable(!HoldsResults());
        ui.setCheck(m_state.m_bWater);
    });
    m_commands.on(Grid, toggle(&ViewState::m_bGrid, false));
    m_commands.onUpdate(Grid, [this](CommandUI& ui) { ui.setCheck(m_state.m_bGrid); });
    MapTableCommands();
    MapAnalysisKinds();

    m_commands.on(Execute, [this] { OnExecute(); });
    m_commands.onUpdate(Execute, [this](CommandUI& ui) {
        // Execute shows checked while the view holds results.
        ui.setCheck(HoldsResults());
        ui.enable(!m_bRunning && CanExecute());
        PromptForStandard(ui);
    });
    m_commands.on(FrameworkCommand::WindowNew, [this] { OnNewWindow(); });
    m_commands.on(Scale, [this] { OnScale(); });

    m_commands.on(GeneralData, [this] { OnGeneralData(); });
    m_commands.onUpdate(GeneralData, [this](CommandUI& ui) {
        const CTolvenhartDoc& doc = *m_doc;
        // Shown checked when all four project texts are filled and either a view name or an
        // analysis kind is set.
        const bool texts = !doc.m_strProject.isEmpty() && !doc.m_strSite.isEmpty() &&
                           !doc.m_strSection.isEmpty() && !doc.m_strFile.isEmpty();
        ui.enable(true);
        ui.setCheck(texts && (!m_state.m_strViewName.isEmpty() || search().Params.Kind != 0));
    });
    m_commands.on(Report, [this] {
        if (const ViewHost& host = Host(); host.report)
            host.report(this);
    });
    // The general template decides for every analysis kind.
    m_commands.onUpdate(Report, [](CommandUI& ui) { ui.enable(!g_ReportFile.isEmpty()); });
    m_commands.on(Results, [this] { OnResults(); });
    m_commands.onUpdate(Results, [this](CommandUI& ui) {
        // Results are not offered for Ostrel checks.
        ui.enable(HoldsResults() && search().Params.Kind != SearchParameters::KindOstrelCheck);
    });
    MapPrintCommands();
}

void CTolvenhartView::MapTableCommands()
{
    using namespace CommandId;
    // Each id is captured by value, so one method serves all five commands.
    for (int id : {SoilTables, BlockTable, GabionTable, OstrelTable, ResultsTable})
        m_commands.on(id, [this, id] { ToggleTable(id); });
    m_commands.onUpdate(SoilTables, [this](CommandUI& ui) { ui.setCheck(m_state.m_bSoilTable); });
    const auto wallTable = [this](int id) {
        return [this, id](CommandUI& ui) {
            const CTolvenhartDoc& doc = *m_doc;
            const bool any = id == BlockTable    ? !doc.m_BlockWalls.empty()
                             : id == GabionTable ? !doc.m_GabionWalls.empty()
                                                 : !doc.m_OstrelWalls.empty();
            const bool on = id == BlockTable    ? m_state.m_bBlockTable
                            : id == GabionTable ? m_state.m_bGabionTable
                                                : m_state.m_bOstrelTable;
            ui.enable(any);
            // A wall table shows checked only when the project has walls of that type.
            ui.setCheck(any && on ? 1 : 0);
        };
    };
    for (int id : {BlockTable, GabionTable, OstrelTable})
        m_commands.onUpdate(id, wallTable(id));
    m_commands.onUpdate(ResultsTable, [this](CommandUI& ui) {
        ui.enable(HoldsResults());
        ui.setCheck(m_state.m_bResultTable);
    });
}

void CTolvenhartView::MapAnalysisKinds()
{
    using namespace CommandId;
    struct KindCommand
    {
        int id;
        int kind;
    };
    static constexpr KindCommand kinds[] = {{BlockWallCheck, 1},
                                            {BlockSliding, 2},
                                            {BlockInternalStability, 3},
                                            {GlobalStability, 4},
                                            {Settlement, 5},
                                            {SurfaceStability, 6},
                                            {GabionWallCheck, 7},
                                            {GabionInternalStability, 8},
                                            {GabionStrength, 9},
                                            {OstrelWallCheck, 10},
                                            {AashtoWallCheck, 11}};
    // Kinds up to 9 open the options sheet, 11 the AASHTO check, and the remaining one, 10, the
    // Ostrel check.
    for (const KindCommand& k : kinds) {
        if (k.kind <= 9)
            m_commands.on(k.id, [this, kind = k.kind] { OnAnalysisKind(kind); });
        else if (k.kind == 11)
            m_commands.on(k.id, [this] { OnAashtoWallCheck(); });
        else
            m_commands.on(k.id, [this] { OnOstrelWallCheck(); });
        m_commands.onUpdate(k.id, [this, kind = k.kind](CommandUI& ui) {
            ui.setCheck(search().Params.Kind == kind ? 1 : 0);
            ui.enable(KindEnabled(kind));
            PromptForStandard(ui);
        });
    }
}

// Every analysis waits for a design standard: without one its greyed command
// says so in its prompt, with one it has its own.
void CTolvenhartView::PromptForStandard(CommandUI& ui) const
{
    // With a standard the tooltip is cleared, so the command's own prompt shows.
    ui.setToolTip(m_doc->m_nStandardId == 0 ? LanguagePack::text(ViewString::StandardNeeded)
                                            : QString());
}

// Whether an analysis kind may be chosen: a design standard, the walls or the
// section the kind checks, and the standard's check of that kind.
bool CTolvenhartView::KindEnabled(int kind) const
{
    const CTolvenhartDoc& doc = *m_doc;
    if (doc.m_nStandardId == 0)
        return false;
    // Wall kinds need the walls placed in the section; kind 5 needs only that block or gabion
    // walls exist.
    const bool blocks = !doc.m_BlockWalls.empty() && doc.m_bWallsInSection;
    const bool gabions = !doc.m_GabionWalls.empty() && doc.m_bWallsInSection;
    const bool section = !doc.m_Segments.IsEmpty();
    switch (kind) {
    case 1:
        return blocks && doc.m_bCheckWall;
    case 2:
        return blocks && doc.m_bCheckSliding;
    case 3:
        return blocks && doc.m_bCheckStability;
    case 4:
    case 6:
        return section && doc.m_bCheckStability;
    case 5:
        return doc.m_bCheckSettlement && (!doc.m_BlockWalls.empty() || !doc.m_GabionWalls.empty());
    case 7:
        return gabions && doc.m_bCheckWall;
    case 8:
    case 9:
        return gabions && doc.m_bCheckStability;
    case 10:
        return !doc.m_OstrelWalls.empty() && doc.m_bWallsInSection && doc.m_bCheckWall;
    case 11:
        // Kind 11 has the same conditions as kind 1.
        return blocks && doc.m_bCheckWall;
    default:
        return false;
    }
}

// The options sheet of an analysis kind on the view's analysis.
void CTolvenhartView::OnAnalysisKind(int kind)
{
    // The sheet reaches the view only through these hooks: geometry, menu, repaint dropping the
    // cached results, title and modified flag.
    AnalysisKindCommand::ViewHooks hooks;
    hooks.updateGeometry = [this] { OnUpdate(kHintGeometry); };
    hooks.updateWallKindMenu = [this] { UpdateWallKindMenu(); };
    hooks.repaint = [this] {
        m_resultsLayer.Drop();
        viewport()->update();
    };
    hooks.refreshTitle = [this] {
        if (const ViewHost& host = Host(); host.titleChanged)
            host.titleChanged(this);
    };
    hooks.setViewModified = [this] { SetViewModified(); };
    AnalysisKindCommand::Run(*m_doc, search(), kind, this, hooks, &g_StandardsDb, g_LanguageId);
}

// The AASHTO check of a block wall: the wall, then the options of the check.
void CTolvenhartView::OnAashtoWallCheck()
{
    // Stops when nothing is chosen; Choose gets ClearResults as a callback.
    if (!AashtoCheckCommand::Choose(*m_doc, search(), this, [this] { ClearResults(); }))
        return;
    SetViewModified();
    OnUpdate(kHintGeometry);
    AnalysisKindCommand::AssignClasses(*m_doc, search(), SearchParameters::KindAashtoCheck);
    if (const ViewHost& host = Host(); host.titleChanged)
        host.titleChanged(this);
}

bool CTolvenhartView::ExecuteAashto()
{
    WorkbookExchangeServices services;
    FillWorkbookServices(services);
    return AashtoCheckCommand::Execute(*m_doc, search(), services);
}

void CTolvenhartView::FillWorkbookServices(WorkbookExchangeServices& services) const
{
    // Both workbook checks get the document's prompter, office start, workbook display and
    // progress callbacks.
    const DocumentServices& d = m_doc->Services();
    services.prompter = d.prompter;
    services.startOffice = d.startOffice;
    services.showSaved = d.showWorkbook;
    services.showProgress = d.showProgress;
    services.stepProgress = d.stepProgress;
    services.hideProgress = d.hideProgress;
}

bool CTolvenhartView::ExecuteOstrel()
{
    WorkbookExchangeServices services;
    FillWorkbookServices(services);
    return OstrelCheckCommand::Execute(*m_doc, search(), this, services, [this] { ClearResults(); });
}

// The Ostrel check of one of the project's Ostrel walls.
void CTolvenhartView::OnOstrelWallCheck()
{
    if (!OstrelCheckCommand::Choose(*m_doc, search(), this))
        return;
    SetViewModified();
    // Here results are cleared after a wall is chosen.
    ClearResults();
    OnUpdate(kHintGeometry);
    AnalysisKindCommand::AssignClasses(*m_doc, search(), SearchParameters::KindOstrelCheck);
    if (const ViewHost& host = Host(); host.titleChanged)
        host.titleChanged(this);
}

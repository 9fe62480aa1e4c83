#pragma once

#include "document/DocumentView.h"
#include "platform/CommandTarget.h"
#include "platform/Prompter.h"
#include "view/PageDrawing.h"
#include "view/ResultsLayer.h"
#include "view/ViewState.h"

#include <QAbstractScrollArea>
#include <QLocale>
#include <QPageLayout>
#include <QPoint>

#include <functional>
#include <memory>
#include <optional>

class Canvas;
class CTolvenhartDoc;
class QMenu;
class CTolvenhartView;
class QPrinter;
struct DocumentServices;

// What the program around the project views offers them. Every member may be
// empty: the view then does without (tests, a view without a main frame).
struct ViewHost
{
    // Pane 1 of the main frame's status bar: the world point under the pointer.
    std::function<void(const QString&)> showPosition;
    // The text of the zoom box, for the active view.
    std::function<void(const QString&)> showZoom;
    // Puts a new view of a document into a frame of its own and shows it.
    std::function<void(CTolvenhartView*)> openFrame;
    // The view's name or analysis changed: its frame title must follow.
    std::function<void(CTolvenhartView*)> titleChanged;
    // Writes the report of the view's analysis (the Report command).
    std::function<void(CTolvenhartView*)> report;
    // The application's printer settings; a print job lends them the view's page
    // and gives them back afterwards. Empty: each job uses settings of its own.
    std::function<QPrinter*()> printer;
    // The paper and margins of the default printer; nothing without a printer.
    std::function<std::optional<QPageLayout>()> defaultPage;
};

// The window of a project: the whole printable page of the view, scrolled and
// zoomed, with the section, its objects and the analysis results in the drawing
// area. The non-window state (page, mappings, switches, analysis) is the view's
// ViewState. The views of one document share it; the last view to close ends it
// (a run still going is stopped first).
//
// Coordinates: "logical" points are 0.01 mm with y up from the page's top-left
// corner, unzoomed unless said otherwise; viewport pixels are those of the widget.
class CTolvenhartView : public QAbstractScrollArea, public DocumentView, public CommandTarget
{
    Q_OBJECT
public:
    static constexpr int MinZoom = 25;
    static constexpr int MaxZoom = 200;
    // A zoom band narrower or lower than this (logical units) is a click.
    static constexpr qint32 ClickSize = 100;

    // A view on a new project built by the start choice (empty `path`), or on the
    // project file at `path`, after its initial update. Null when no document was
    // made; the document has then told the user why.
    static CTolvenhartView* Create(const DocumentServices& services, const QString& path);
    // One more view, in a frame of its own, on a document that has a view; false
    // when it has none.
    static bool OpenAnotherView(CTolvenhartDoc& doc);
    // One more view on a document; the caller gives it its initial update.
    explicit CTolvenhartView(std::shared_ptr<CTolvenhartDoc> doc, QWidget* parent = nullptr);
    ~CTolvenhartView() override;

    static void SetHost(ViewHost host);
    static const ViewHost& Host();

    CTolvenhartDoc& document() const { return *m_doc; }
    const std::shared_ptr<CTolvenhartDoc>& sharedDocument() const { return m_doc; }
    ViewState& state() { return m_state; }
    const ViewState& state() const { return m_state; }
    OSearch& search() const { return *m_state.m_Search; }
    bool HoldsResults() const { return m_state.m_Search->HasResults != 0; }

    // The document answers what the view does not.
    CommandTarget* nextTarget() const override;

    // --- DocumentView
    void OnUpdate(int hint) override;
    void WriteText(TagWriter& out) const override;
    bool ReadText(TagReader& in) override;
    void PresetNewProjectMapping() override;
    void TakeAashtoAnalysis(std::unique_ptr<OAashto> aashto, const QString& wallName) override;
    OSearch* Analysis() override { return m_state.m_Search.get(); }
    void SerializeView(Archive& ar) override;
    QString FrameTitle() const override;
    bool IsActiveView() const override;
    bool ShowsTable(ReportTable table) const override;
    QString ViewName() const override { return m_state.m_strViewName; }
    int WaterFlag() const override { return m_state.m_bWater ? 1 : 0; }
    void RepaintNow() override;
    QByteArray RenderMetafile() const override;

    // Before the last view of a modified project closes: asks whether to save
    // (Yes saves, asking for a name when it has none). False when the view is
    // to stay: Cancel, or a save that failed.
    bool SaveModified();
    // Asks whether to save the project when it is modified, whatever the number
    // of its windows: Yes when it needs nothing more (unchanged, or saved), No
    // when its changes are to be dropped, Cancel when the user cancels or the
    // save fails.
    Prompter::Answer AskToSave();

    // --- page
    void OnInitialUpdate();
    // The page rectangles, the table columns and the stored mapping; with `fit`
    // also the working mapping, which then fills the drawing area with the section.
    void LayoutPage(bool fit);
    // The scroll range follows the zoomed page.
    void UpdateScrollSizes();
    // A setting of the view changed: the project is changed when it stores views.
    void SetViewModified();
    // The view becomes the active one (or stops being it): the zoom box shows its
    // zoom, and the wall-kind menu its analysis and the project's walls.
    void SetActive(bool active);
    // The wall-kind sub-menu of the analysis menu of the main window, its block
    // item checked for kinds 1 to 3 and its gabion item for kinds 7 to 9; null
    // when the view is in no main window or the menu is not there.
    QMenu* UpdateWallKindMenu();
    // Places the search window of the analysis on its wall and builds its search
    // and wall polylines (nothing while it holds results).
    void PrepareSearchGeometry();
    bool IsActive() const { return m_bActive; }
    ViewSwitches Switches() const;
    PageRects Rects() const;

    // --- zoom box (each acts only while the view is active)
    void SetZoom(int zoom);
    void OnZoomSelChange(const QString& text);
    void OnZoomEditChange(const QString& text);
    void OnZoomKillFocus(const QString& text);
    static QString ZoomText(int zoom);

    // --- coordinates
    // The scroll mapping's logical point of a viewport pixel (zoom included).
    QPoint PixelToZoomedLogical(QPoint pixel) const;
    // The unzoomed logical point of a zoomed one.
    QPoint Unzoomed(QPoint zoomed) const;
    // The viewport pixel of an unzoomed logical point.
    QPoint LogicalToPixel(QPoint logical) const;
    // Within the drawing area shifted by the page centring.
    bool InsideDrawing(QPoint logical) const;
    // The world point (1e-4 m) under a viewport pixel, on the working mapping.
    QPoint WorldAt(QPoint pixel) const;
    // "x, y" of that point in the project's length unit, two decimals.
    QString PositionText(QPoint pixel) const;

    // --- commands
    void OnExecute();
    void OnNewWindow();
    void OnScale();
    void OnGeneralData();
    void OnAnalysisKind(int kind);
    void OnAashtoWallCheck();
    void OnOstrelWallCheck();
    // Execute of an AASHTO check: the design workbook exchange. True on results.
    bool ExecuteAashto();
    // The document's office, progress and message services for a workbook exchange.
    void FillWorkbookServices(struct WorkbookExchangeServices& services) const;
    // Execute of an Ostrel check: the first-level option when the view holds
    // results, the workbook exchange with its strip dialog. True on results.
    bool ExecuteOstrel();
    void OnPalette();
    // The result sheet of the analysis (the settlement result for kind 5); a
    // view without results says so and opens nothing.
    void OnResults();
    // Whether the thin slip surfaces are kept as a picture between paints (the
    // default); without, every paint draws them as vectors.
    void KeepResultsPicture(bool keep) { m_bKeepResultsPicture = keep; }
    // The next paint draws the kept picture afresh.
    void DropResultsPicture() { m_resultsLayer.Drop(); }
    // How many times the kept picture of the surfaces was drawn.
    int ResultsPictureDraws() const { return m_resultsLayer.Draws(); }
    // The surface chosen in a list of the open result sheet (0: none).
    qint32 MarkedSurface() const { return m_nMarkedCurve; }
    bool InsideLegend(QPoint u) const;
    bool KindEnabled(int kind) const;
    void PromptForStandard(CommandUI& ui) const;
    void ClearResults();
    void ToggleTable(int id);
    bool IsRunning() const { return m_bRunning; }
    // The kind text of an analysis kind in a frame title; empty for other kinds.
    static QString KindText(int kind);
    // Whether Execute may run now (its update rule).
    bool CanExecute() const;

    // --- printing and drawing export (ViewPrinting.cpp, ViewExport.cpp)
    // Prints the view's page on its paper; with no printer installed the page
    // goes to a PDF file the user names. Cancel changes nothing.
    void OnFilePrint();
    // The same on the application's printer without the print dialog.
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    // The page set-up dialog on the view's paper, orientation and margins.
    void OnPageSetup();
    // Takes a paper, orientation and margins as the view's page and refits the
    // drawing to it; false (nothing changed) when the margins leave no page.
    bool ApplyPageLayout(const QPageLayout& layout);
    // The view's paper, orientation and margins as a page layout.
    QPageLayout PageLayoutOf() const;
    // The page a new view starts on: the printer's paper and margins, turned to
    // landscape with the margins when the printer's paper is upright. False (the
    // state unchanged) when the margins leave no page.
    static bool StartOnPrinterPage(ViewState& state, const QPageLayout& printer);
    // The page where no printer is installed: the paper of the locale (Letter
    // where the locale measures in US units, else A4) with margins of 20 mm on
    // the left and 10 mm on the other sides, so that nothing drawn at the page's
    // edges falls off the paper.
    static QPageLayout PaperWithoutPrinter(const QLocale& locale);
    // Draws the view's page on a printer whose settings are the view's: the page's
    // top-left corner at the paper's top-left margin, not centred. False when the
    // printer cannot be opened.
    bool PrintPage(QPrinter& printer) const;
    // Saves the drawing as a metafile of the page, an HP-GL plot or a DXF file of
    // the section's lines, by the extension of the name chosen.
    void ExportDrawing();
    // The export to `path` (the extension decides the format; none is ".emf");
    // an error text, empty on success.
    QString ExportDrawingTo(const QString& path) const;
    // Writes the solver deck of the view's analysis into a text file the user
    // names, after the checks Execute makes; nothing for a view without an
    // analysis the calculation program computes.
    void OnExportSolverInput();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void MapCommands();
    void MapTableCommands();
    void MapAnalysisKinds();
    void MapPrintCommands();
    void Construct();
    void Print(bool showDialog);
    void PrintToPdf(QPrinter& printer) const;
    // The page centring of the present viewport and zoom (unzoomed logical units).
    QPoint Centring() const;
    QPoint ClampedToDrawing(QPoint logical) const;
    void EndZoomBand(Qt::KeyboardModifiers keys);
    // Scrolls the page so that the rectangle from `lowerLeft` to `upperRight`
    // (unzoomed logical units, centring included) is in the window; one larger
    // than the window shows its lower-left part.
    void ScrollToShow(QPoint lowerLeft, QPoint upperRight);
    void EndPan();
    void FitProfile();
    void ShowPosition(QPoint pixel);
    // Marks the surface chosen in the result sheet over the drawing.
    void DrawMarkedSurface(Canvas& canvas, const WDCParams& working) const;

    std::shared_ptr<CTolvenhartDoc> m_doc;
    ViewState m_state;
    bool m_bActive = false;
    bool m_bZoomEnabled = true;
    bool m_bZooming = false;
    bool m_bPanEnabled = true;
    bool m_bPanning = false;
    // Anchor and current point of the band, zoomed logical units.
    QPoint m_bandAnchor;
    QPoint m_bandEnd;
    bool m_bRunning = false;
    bool m_bCloseAfterRun = false;
    bool m_bCounted = false;
    qint32 m_nMarkedCurve = 0;
    ResultsLayer m_resultsLayer;
    bool m_bKeepResultsPicture = true;
};

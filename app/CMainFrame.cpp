#include "app/CMainFrame.h"

#include "app/AppServices.h"
#include "app/CZoomBar.h"
#include "app/FocusAfterDialogs.h"
#include "app/ResourceIds.h"
#include "document/CTolvenhartDoc.h"
#include "platform/CommandRouter.h"
#include "platform/LanguagePack.h"
#include "platform/ui/ActionCommandUI.h"
#include "platform/ui/HelpService.h"
#include "reports/CNoteView.h"
#include "reports/ReportCommand.h"
#include "view/CChildFrame.h"
#include "view/CTolvenhartView.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWhatsThis>

#include <algorithm>
#include <functional>
#include <vector>

namespace {
const QString kRecentEntry = QStringLiteral("recentEntry");
const QString kWindowEntry = QStringLiteral("windowEntry");
constexpr int kIdleUpdateMs = 300;
} // namespace

CMainFrame::CMainFrame(AppServices& services, CommandRouter& router)
    : m_services(services), m_router(router)
{
    // The remembered size starts as the screen's, like the window it describes.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_rememberedSize = screen->size();
    mapCommands();
}

CMainFrame::~CMainFrame()
{
    // Windows still open go first, while the frame they report to is whole.
    // Then nothing below may call back: the widget's own clean-up hides and
    // closes its children on a frame half gone.
    if (m_mdiArea)
        qDeleteAll(m_mdiArea->subWindowList());
    for (QObject* child : findChildren<QObject*>()) {
        disconnect(child, nullptr, this, nullptr);
        child->removeEventFilter(this);
    }
    CTolvenhartView::SetHost({});
    ReportCommand::SetHost({});
    if (!m_loaded)
        return;
    m_services.writeSetting(QStringLiteral("Cx"), m_rememberedSize.width());
    m_services.writeSetting(QStringLiteral("Cy"), m_rememberedSize.height());
}

void CMainFrame::mapCommands()
{
    m_commands.on(CommandId::SecondStatusBar, [this] { OnToggleSecondStatusBar(); });
    m_commands.onUpdate(CommandId::SecondStatusBar, [this](CommandUI& ui) {
        ui.setCheck(m_wndSecondStatusBar && !m_wndSecondStatusBar->isHidden());
    });
    m_commands.on(FrameworkCommand::ViewToolbar,
                  [this] { m_wndZoomBar->setVisible(m_wndZoomBar->isHidden()); });
    m_commands.onUpdate(FrameworkCommand::ViewToolbar,
                        [this](CommandUI& ui) { ui.setCheck(!m_wndZoomBar->isHidden()); });
    m_commands.on(FrameworkCommand::ViewStatusBar,
                  [this] { m_wndStatusBar->setVisible(m_wndStatusBar->isHidden()); });
    m_commands.onUpdate(FrameworkCommand::ViewStatusBar,
                        [this](CommandUI& ui) { ui.setCheck(!m_wndStatusBar->isHidden()); });
    m_commands.on(FrameworkCommand::WindowCascade, [this] { cascade(); });
    m_commands.on(FrameworkCommand::WindowTile, [this] { m_mdiArea->tileSubWindows(); });
    m_commands.on(FrameworkCommand::WindowArrange, [this] { arrangeIcons(); });
    m_commands.on(FrameworkCommand::FileClose, [this] { m_mdiArea->closeActiveSubWindow(); });
    m_commands.on(FrameworkCommand::Help, [] { HelpService::showContents(); });
    m_commands.on(FrameworkCommand::HelpFinder, [] { HelpService::showContents(); });
    m_commands.on(FrameworkCommand::DefaultHelp, [] { HelpService::showContents(); });
    m_commands.on(FrameworkCommand::ContextHelp, [] { QWhatsThis::enterWhatsThisMode(); });
}

MenuBuilder::Hooks CMainFrame::hooks()
{
    // Commands run once the menu or button that sent them is done: a command may
    // replace the menu bar that holds its own item.
    auto command = [this](int id) {
        QMetaObject::invokeMethod(
            this, [this, id] { m_router.execute(id); }, Qt::QueuedConnection);
    };
    return {command, [this](QMenu* menu) { updateMenu(menu); }};
}

bool CMainFrame::LoadFrame(int resourceId)
{
    const LanguagePack* pack = LanguagePack::current();
    if (!pack || !pack->menu(resourceId) || !pack->toolbar(resourceId))
        return false;
    setWindowTitle(pack->string(StringId::AppTitle));
    if (!setActiveMenu(resourceId))
        return false;
    m_wndZoomBar = new CZoomBar(this);
    if (!m_wndZoomBar->create(*pack->toolbar(resourceId), hooks()))
        return false;
    addToolBar(Qt::TopToolBarArea, m_wndZoomBar);

    m_mdiArea = new QMdiArea;
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* w) { subWindowActivated(w); });
    createStatusBars();
    applyStoredSize();
    connectViews();
    new FocusAfterDialogs(*this, [this]() -> QWidget* {
        QMdiSubWindow* active = m_mdiArea ? m_mdiArea->activeSubWindow() : nullptr;
        return active ? active->widget() : nullptr;
    });

    m_idleTimer = new QTimer(this);
    connect(m_idleTimer, &QTimer::timeout, this, [this] { updateCommandUI(); });
    m_idleTimer->start(kIdleUpdateMs);
    m_loaded = true;
    updateCommandUI();
    return true;
}

QLabel* CMainFrame::addIndicator(QStatusBar* bar, int stringId)
{
    // An indicator pane is as wide as its string and shows nothing until told.
    auto* pane = new QLabel(bar);
    pane->setObjectName(QStringLiteral("pane%1").arg(stringId));
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(LanguagePack::text(stringId)) + 8);
    pane->setAlignment(Qt::AlignCenter);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar->addPermanentWidget(pane);
    return pane;
}

void CMainFrame::createStatusBars()
{
    m_wndStatusBar = new QStatusBar(this);
    m_wndStatusBar->setObjectName(QStringLiteral("statusBar"));
    setStatusBar(m_wndStatusBar);
    m_positionPane = addIndicator(m_wndStatusBar, StringId::IndicatorPosition);
    for (int id : {FrameworkString::IndicatorCaps, FrameworkString::IndicatorNum,
                   FrameworkString::IndicatorScroll})
        addIndicator(m_wndStatusBar, id);
    m_wndStatusBar->showMessage(LanguagePack::text(FrameworkString::Ready));
    connect(m_wndStatusBar, &QStatusBar::messageChanged, this, [this](const QString& text) {
        // Between prompts the message pane says the program is ready.
        if (text.isEmpty())
            m_wndStatusBar->showMessage(LanguagePack::text(FrameworkString::Ready));
    });

    // The second bar sits under the document area, above the status bar.
    m_wndSecondStatusBar = new QStatusBar;
    m_wndSecondStatusBar->setObjectName(QStringLiteral("secondStatusBar"));
    m_wndSecondStatusBar->setSizeGripEnabled(false);
    m_cataloguePane = new QLabel(m_wndSecondStatusBar);
    m_cataloguePane->setObjectName(QStringLiteral("cataloguePane"));
    m_wndSecondStatusBar->addWidget(m_cataloguePane);
    m_catalogueIndicator = new QLabel(m_wndSecondStatusBar);
    m_catalogueIndicator->setObjectName(QStringLiteral("pane%1").arg(StringId::IndicatorCatalogue));
    m_wndSecondStatusBar->addWidget(m_catalogueIndicator);
    m_wndSecondStatusBar->hide();

    auto* centre = new QWidget;
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_mdiArea, 1);
    layout->addWidget(m_wndSecondStatusBar);
    setCentralWidget(centre);
}

void CMainFrame::setCatalogueSource(const QString& text)
{
    m_cataloguePane->setText(text);
}

void CMainFrame::setCataloguePaneStretch(bool stretch)
{
    m_wndSecondStatusBar->removeWidget(m_catalogueIndicator);
    m_wndSecondStatusBar->addWidget(m_catalogueIndicator, stretch ? 1 : 0);
    m_catalogueIndicator->show();
}

void CMainFrame::setPositionText(const QString& text)
{
    m_positionPane->setText(text);
}

QString CMainFrame::positionText() const
{
    return m_positionPane->text();
}

QSize CMainFrame::defaultSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableSize() * 3 / 4 : QSize(1024, 768);
}

void CMainFrame::applyStoredSize()
{
    // A profile that has the settings group gives 640 x 480 for a missing value;
    // a fresh profile gets the platform's default size.
    if (!m_services.hasSettingsGroup()) {
        resize(defaultSize());
        return;
    }
    const int cx = m_services.readSetting(QStringLiteral("Cx")).value_or(640);
    const int cy = m_services.readSetting(QStringLiteral("Cy")).value_or(480);
    resize(QSize(cx, cy).expandedTo(minimumSizeHint()).expandedTo(QSize(100, 100)));
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // A minimised window keeps the size it had.
    const QSize size = event->size();
    if (size.width() > 0 && size.height() > 0 && !isMinimized())
        m_rememberedSize = size;
}

bool CMainFrame::askAboutChanges()
{
    // Answers first, windows after: a Cancel anywhere leaves every window and
    // every document as it was, and no window is asked about twice.
    std::vector<const CTolvenhartDoc*> asked;
    std::vector<std::function<void()>> drops;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        Prompter::Answer answer = Prompter::Yes;
        if (auto* view = qobject_cast<CTolvenhartView*>(window->widget())) {
            CTolvenhartDoc* doc = &view->document();
            if (std::find(asked.begin(), asked.end(), doc) != asked.end())
                continue;
            asked.push_back(doc);
            answer = view->AskToSave();
            if (answer == Prompter::No)
                drops.push_back([doc] { doc->SetModifiedFlag(false); });
        } else if (auto* note = dynamic_cast<CNoteView*>(window->widget())) {
            answer = note->AskToSave();
            if (answer == Prompter::No)
                drops.push_back([note] { note->document()->setModified(false); });
        }
        if (answer == Prompter::Cancel)
            return false;
    }
    for (const auto& drop : drops)
        drop();
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (!askAboutChanges()) {
        event->ignore();
        return;
    }
    m_mdiArea->closeAllSubWindows();
    if (!m_mdiArea->subWindowList().isEmpty()) {
        event->ignore(); // a document refused to close
        return;
    }
    QMainWindow::closeEvent(event);
}

bool CMainFrame::setActiveMenu(int menuId)
{
    const LanguagePack* pack = LanguagePack::current();
    const MenuResource* menu = pack ? pack->menu(menuId) : nullptr;
    if (!menu)
        return false;
    if (menuId == m_activeMenu)
        return true;
    for (QAction* a : m_acceleratorActions)
        removeAction(a);
    QMenuBar* bar = new QMenuBar(this);
    m_acceleratorActions = MenuBuilder::build(bar, *menu, pack->accelerators(menuId), hooks());
    addActions(m_acceleratorActions);
    setMenuBar(bar); // deletes the previous bar with its actions
    m_activeMenu = menuId;
    if (m_loaded) // the bars that the update handlers look at exist only then
        updateCommandUI();
    return true;
}

void CMainFrame::setRecentFilesSource(std::function<QStringList()> source)
{
    m_recentFiles = std::move(source);
}

void CMainFrame::fillRecentFiles(QMenu* menu)
{
    QAction* placeholder = nullptr;
    for (QAction* a : menu->actions()) {
        if (a->property(qPrintable(kRecentEntry)).toBool())
            delete a;
        else if (ActionCommandUI::commandId(a) == FrameworkCommand::RecentFileFirst)
            placeholder = a;
    }
    if (!placeholder)
        return;
    const QStringList files = m_recentFiles ? m_recentFiles() : QStringList();
    for (int i = 0; i < files.size(); ++i) {
        const int id = FrameworkCommand::RecentFileFirst + i;
        const QString text =
            QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(files[i]).fileName());
        QAction* entry = MenuBuilder::commandAction(id, text, menu, hooks());
        entry->setProperty(qPrintable(kRecentEntry), true);
        entry->setStatusTip(files[i]);
        menu->insertAction(placeholder, entry);
    }
    // With no recent file the placeholder stays, greyed, to show where they will appear.
    placeholder->setVisible(files.isEmpty());
    placeholder->setEnabled(false);
}

void CMainFrame::fillWindowList(QMenu* menu)
{
    bool windowMenu = false;
    for (QAction* a : menu->actions()) {
        if (a->property(qPrintable(kWindowEntry)).toBool())
            delete a;
        else if (ActionCommandUI::commandId(a) == FrameworkCommand::WindowCascade)
            windowMenu = true;
    }
    if (!windowMenu)
        return;
    // The open windows, numbered, the active one checked; picking one brings it up.
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    if (windows.isEmpty())
        return;
    QAction* separator = menu->addSeparator();
    separator->setProperty(qPrintable(kWindowEntry), true);
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        QAction* entry =
            menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(window->windowTitle()));
        entry->setProperty(qPrintable(kWindowEntry), true);
        entry->setCheckable(true);
        entry->setChecked(window == m_mdiArea->activeSubWindow());
        connect(entry, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(window)] {
            if (window)
                m_mdiArea->setActiveSubWindow(window);
        });
    }
}

void CMainFrame::updateMenu(QMenu* menu)
{
    fillRecentFiles(menu);
    fillWindowList(menu);
    for (QAction* a : menu->actions()) {
        const int id = ActionCommandUI::commandId(a);
        if (id == 0 || a->menu())
            continue;
        if (id == FrameworkCommand::RecentFileFirst &&
            !a->property(qPrintable(kRecentEntry)).toBool())
            continue;
        ActionCommandUI ui(a);
        m_router.update(ui);
    }
}

void CMainFrame::updateCommandUI()
{
    QList<QAction*> actions = m_acceleratorActions;
    if (QMenuBar* bar = menuBar())
        actions += MenuBuilder::commandActions(bar->actions());
    if (m_wndZoomBar)
        actions += MenuBuilder::commandActions(m_wndZoomBar->actions());
    for (QAction* a : actions) {
        const int id = ActionCommandUI::commandId(a);
        if (id == FrameworkCommand::RecentFileFirst &&
            !a->property(qPrintable(kRecentEntry)).toBool())
            continue;
        ActionCommandUI ui(a);
        m_router.update(ui);
    }
}

QMdiSubWindow* CMainFrame::addDocumentWindow(QWidget* view, const QString& title, int menuId)
{
    view->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* window = nullptr;
    if (auto* project = qobject_cast<CTolvenhartView*>(view)) {
        // A project view's frame names the document, its analysis and the view.
        // The other views of a project file open while it is read, before the
        // document has its name: their frames take it now.
        if (project->document().GetTitle().isEmpty())
            project->document().SetTitle(title);
        for (QMdiSubWindow* other : m_mdiArea->subWindowList())
            if (auto* frame = qobject_cast<CChildFrame*>(other);
                frame && frame->view() && &frame->view()->document() == &project->document())
                frame->OnUpdateFrameTitle();
        window = new CChildFrame(project);
        m_mdiArea->addSubWindow(window);
    } else {
        window = m_mdiArea->addSubWindow(view);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(title);
    }
    window->setProperty("menuId", menuId);
    placeDocumentWindow(window);
    if (!m_mdiArea->isVisible())
        // The area has its size only once the frame shows: place the window again then.
        QTimer::singleShot(0, window, [this, window] { placeDocumentWindow(window); });
    connect(window, &QObject::destroyed, this, [this] {
        QTimer::singleShot(0, this, [this] { subWindowActivated(m_mdiArea->activeSubWindow()); });
    });
    window->show();
    m_mdiArea->setActiveSubWindow(window);
    subWindowActivated(window);
    return window;
}

QSize CMainFrame::documentWindowSize() const
{
    // Most of the area, leaving the other windows in sight; the area before the
    // frame first shows is taken from the frame's own size.
    QSize area = m_mdiArea->viewport()->size();
    if (!m_mdiArea->isVisible() || area.width() < 300 || area.height() < 200)
        area = size() - QSize(40, 160);
    return QSize(std::max(area.width() * 3 / 4, 320), std::max(area.height() * 3 / 4, 240));
}

void CMainFrame::placeDocumentWindow(QMdiSubWindow* window)
{
    if (window->isMinimized() || window->isMaximized())
        return;
    const QSize area = m_mdiArea->viewport()->size();
    const QSize wanted = documentWindowSize();
    window->resize(wanted);
    // Each new window a step below and right of the one before, inside the area.
    const int others = int(m_mdiArea->subWindowList().size()) - 1;
    const int step = 24;
    const int roomX = std::max(1, area.width() - wanted.width());
    const int roomY = std::max(1, area.height() - wanted.height());
    window->move((others * step) % roomX, (others * step) % roomY);
}

void CMainFrame::cascade()
{
    // Unlike the area's own cascade, every window keeps a useful size.
    const QSize area = m_mdiArea->viewport()->size();
    const QSize wanted = documentWindowSize();
    const int step = 24;
    int i = 0;
    for (QMdiSubWindow* w : m_mdiArea->subWindowList(QMdiArea::StackingOrder)) {
        if (w->isMinimized())
            continue;
        w->showNormal();
        w->resize(wanted);
        const int roomX = std::max(1, area.width() - wanted.width());
        const int roomY = std::max(1, area.height() - wanted.height());
        w->move((i * step) % roomX, (i * step) % roomY);
        w->raise();
        ++i;
    }
}

void CMainFrame::subWindowActivated(QMdiSubWindow* window)
{
    const QString app = LanguagePack::text(StringId::AppTitle);
    // The document's name is in its own window's title; the frame shows the program's.
    setWindowTitle(app);
    if (!window) {
        // The last document closed (or the focus left the area): menu 128 only
        // when no document window is left.
        if (m_mdiArea->subWindowList().isEmpty())
            setActiveMenu(MenuId::MainFrame);
        return;
    }
    setActiveMenu(window->property("menuId").toInt());
    for (QMdiSubWindow* w : m_mdiArea->subWindowList())
        if (auto* view = qobject_cast<CTolvenhartView*>(w->widget()))
            view->SetActive(w == window);
}

CTolvenhartView* CMainFrame::activeProjectView() const
{
    QMdiSubWindow* w = m_mdiArea ? m_mdiArea->currentSubWindow() : nullptr;
    return w ? qobject_cast<CTolvenhartView*>(w->widget()) : nullptr;
}

void CMainFrame::connectViews()
{
    ViewHost host;
    host.showPosition = [this](const QString& text) { setPositionText(text); };
    host.showZoom = [this](const QString& text) {
        if (QComboBox* box = m_wndZoomBar->zoomCombo())
            box->setEditText(text);
    };
    host.openFrame = [this](CTolvenhartView* view) {
        addDocumentWindow(view, view->document().GetTitle(), MenuId::Project);
    };
    host.titleChanged = [](CTolvenhartView* view) {
        if (auto* frame = qobject_cast<CChildFrame*>(view->parentWidget()))
            frame->OnUpdateFrameTitle();
    };
    host.report = [](CTolvenhartView* view) { ReportCommand::OnReport(*view); };
    CTolvenhartView::SetHost(std::move(host));
    ReportCommand::Host reports;
    reports.openNote = [this](CNoteView* note, const QString& title) {
        addDocumentWindow(note, title, MenuId::Note);
    };
    reports.written = [this](const QString& text) { m_wndStatusBar->showMessage(text); };
    ReportCommand::SetHost(std::move(reports));

    QComboBox* box = m_wndZoomBar->zoomCombo();
    if (!box)
        return;
    connect(box, &QComboBox::textActivated, this, [this](const QString& text) {
        if (CTolvenhartView* view = activeProjectView())
            view->OnZoomSelChange(text);
    });
    connect(box, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (CTolvenhartView* view = activeProjectView())
            view->OnZoomEditChange(text);
    });
    if (box->lineEdit())
        box->lineEdit()->installEventFilter(this);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    QComboBox* box = m_wndZoomBar ? m_wndZoomBar->zoomCombo() : nullptr;
    if (box && watched == box->lineEdit() && event->type() == QEvent::FocusOut)
        if (CTolvenhartView* view = activeProjectView())
            view->OnZoomKillFocus(box->currentText());
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::arrangeIcons()
{
    // Minimised windows line up along the bottom of the area, left to right.
    int x = 0;
    for (QMdiSubWindow* w : m_mdiArea->subWindowList()) {
        if (!w->isMinimized())
            continue;
        w->move(x, m_mdiArea->viewport()->height() - w->height());
        x += w->width();
    }
}

void CMainFrame::OnToggleSecondStatusBar()
{
    m_wndSecondStatusBar->setVisible(m_wndSecondStatusBar->isHidden());
}

#include "app/CTolvenhartApp.h"

#include "app/AppServices.h"
#include "app/ApplicationDocumentServices.h"
#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/CZoomBar.h"
#include "app/DStartProjecty.h"
#include "app/DStartUp.h"
#include "app/ProgramWizards.h"
#include "app/ResourceIds.h"
#include "dialogs/DLinguaDlg.h"
#include "dialogs/DRinfoSht.h"
#include "document/CTolvenhartDoc.h"
#include "document/DocumentServices.h"
#include "document/DocumentView.h"
#include "model/BedrockSoil.h"
#include "platform/LanguagePack.h"
#include "platform/office/OfficePlugin.h"
#include "platform/office/WarmOffice.h"
#include "platform/TwipsPerPixel.h"
#include "platform/ui/HelpKey.h"
#include "platform/ui/HelpService.h"
#include "platform/ui/QtPrompter.h"
#include "reports/CNoteView.h"
#include "standards/ProductCatalogue.h"
#include "view/CChildFrame.h"
#include "view/CTolvenhartView.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QThread>

#include <set>

namespace {

CTolvenhartApp* g_theApp = nullptr;

constexpr qint64 kSplashMinimumMs = 3000;
constexpr int kSplashPollMs = 100;
const QString kSpecialWord = QStringLiteral("#FJZALTH#");

} // namespace

CTolvenhartApp::CTolvenhartApp(AppServices& services, QObject* parent)
    : QObject(parent), m_services(services)
{
    g_theApp = this;
    // The office is LibreOffice through its plug-in, loaded at run time.
    m_warmOffice = std::make_shared<WarmOffice>([] { return OfficePlugin::startSuite(); },
                                                [](const OfficeSuite& office) { return OfficePlugin::isRunning(office); });
    SetBedrockSoilDefaults(g_BedrockSoil);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        SetTwipsPerPixel(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY());
    QCoreApplication::setOrganizationName(QStringLiteral("Tolvenhart"));
    QCoreApplication::setApplicationName(QStringLiteral("Gravolux"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Gravolux"));
    m_router.setChain([this] {
        std::vector<CommandTarget*> chain;
        if (m_mainFrame) {
            if (QMdiSubWindow* w = m_mainFrame->mdiArea()->currentSubWindow())
                if (auto* view = dynamic_cast<CommandTarget*>(w->widget())) {
                    chain.push_back(view);
                    chain.push_back(view->nextTarget());
                }
            chain.push_back(m_mainFrame.get());
        }
        chain.push_back(this);
        return chain;
    });
    mapCommands();
}

void CTolvenhartApp::SetWarmOffice(std::shared_ptr<WarmOffice> office)
{
    if (m_warmOffice && m_warmOffice != office)
        m_warmOffice->end();
    m_warmOffice = std::move(office);
}

CTolvenhartApp::~CTolvenhartApp()
{
    QtPrompter::setBeforeWindow(nullptr);
    m_splash.reset();
    m_mainFrame.reset(); // saves the window size
    if (m_warmOffice)
        m_warmOffice->end();
    m_services.freeCatalogue();
    m_services.writeSetting(QStringLiteral("Wizard"), m_nWizard);
    if (g_theApp == this)
        g_theApp = nullptr;
}

CTolvenhartApp* CTolvenhartApp::instance()
{
    return g_theApp;
}

void CTolvenhartApp::mapCommands()
{
    m_commands.on(FrameworkCommand::FileNew, [this] { OnFileNew(); });
    m_commands.on(FrameworkCommand::FileOpen, [this] { OnFileOpen(); });
    m_commands.on(FrameworkCommand::FilePrintSetup, [this] { OnFilePrintSetup(); });
    m_commands.onRange(FrameworkCommand::RecentFileFirst, FrameworkCommand::RecentFileLast,
                       [this](int id) { openRecentFile(id - FrameworkCommand::RecentFileFirst); });
    m_commands.on(FrameworkCommand::AppAbout, [this] { OnAppAbout(); });
    m_commands.on(FrameworkCommand::AppExit, [this] {
        if (m_mainFrame)
            m_mainFrame->close();
    });
    m_commands.on(FrameworkCommand::FileSave, [this] { OnFileSave(); });
    m_commands.on(FrameworkCommand::FileSaveAs, [this] { OnFileSaveAs(); });
    m_commands.on(FrameworkCommand::FileClose, [this] { OnFileClose(); });
    // Save and Save As here are the project's; a Note's document answers them itself.
    for (int id : {FrameworkCommand::FileSave, FrameworkCommand::FileSaveAs})
        m_commands.onUpdate(id, [this](CommandUI& ui) { ui.enable(activeView() != nullptr); });
    // Any document window closes, project or Note.
    m_commands.onUpdate(FrameworkCommand::FileClose, [this](CommandUI& ui) {
        ui.enable(m_mainFrame && m_mainFrame->mdiArea()->currentSubWindow() != nullptr);
    });
    m_commands.on(FrameworkCommand::HelpIndex, [this] { OnHelpIndex(); });
    m_commands.on(FrameworkCommand::HelpUsing, [this] { OnHelpUsing(); });
    m_commands.on(CommandId::UnitsKN, [this] { OnUnitsKN(); });
    m_commands.on(CommandId::UnitsTonnes, [this] { OnUnitsTonnes(); });
    m_commands.on(CommandId::UnitsImperial, [this] { OnUnitsImperial(); });
    m_commands.on(CommandId::ToggleWizard, [this] { OnToggleWizard(); });
    m_commands.on(CommandId::Language, [this] { OnLanguage(); });
    m_commands.on(CommandId::OpenCatalogue, [this] { OnOpenCatalogue(); });
    m_commands.on(CommandId::SaveCatalogue, [this] { OnSaveCatalogue(); });
    m_commands.on(CommandId::EditCatalogue, [this] { OnEditCatalogue(); });

    const std::pair<int, int> units[] = {
        {CommandId::UnitsKN, 1}, {CommandId::UnitsTonnes, 2}, {CommandId::UnitsImperial, -1}};
    for (auto [id, system] : units)
        m_commands.onUpdate(
            id, [this, system](CommandUI& ui) { ui.setRadio(m_nUnitSystem == system); });
    m_commands.onUpdate(CommandId::ToggleWizard,
                        [this](CommandUI& ui) { ui.setCheck(m_nWizard == 0 ? 1 : 0); });
}

bool CTolvenhartApp::InitInstance(const QStringList& arguments)
{
    m_splash = std::make_unique<DStartUp>();
    m_splashClock.start();
    // A message of the start-up would open behind the splash, which stays on
    // top: the splash goes first.
    QtPrompter::setBeforeWindow([this] { m_splash.reset(); });

    m_services.loadSettings(m_nUnitSystem, m_nWizard);
    m_recentFiles.setFiles(m_services.recentFiles());
    HelpService::setHelpFile(m_services.helpFile());
    new HelpKey(this);
    registerTemplates();

    if (!createMainFrame()) {
        m_splash.reset();
        return false;
    }
    bool fileProcessed = false;
    if (!processCommandLine(arguments, fileProcessed)) {
        m_splash.reset();
        return false;
    }
    keepSplash();
    if (!fileProcessed && m_nWizard == 0)
        runStartChoice();
    m_mainFrame->show();
    // The keys go to the main window from the start, also where no window
    // manager hands the new window the keyboard (a bare X server).
    m_mainFrame->activateWindow();
    m_mainFrame->updateCommandUI();
    return true;
}

void CTolvenhartApp::registerTemplates()
{
    m_templates.clear();
    // The project template comes first: "the first template" is always it; the
    // Note's second.
    m_templates.push_back(std::make_unique<DocTemplate>(
        MenuId::Project, [this](const QString& path) -> QWidget* {
            return CTolvenhartView::Create(ApplicationDocumentServices(*this), path);
        }));
    m_templates.push_back(std::make_unique<DocTemplate>(
        MenuId::Note, [](const QString& path) -> QWidget* { return CNoteView::Create(path); }));
}

bool CTolvenhartApp::createMainFrame()
{
    m_mainFrame = std::make_unique<CMainFrame>(m_services, m_router);
    if (!m_mainFrame->LoadFrame(MenuId::MainFrame)) {
        m_mainFrame.reset();
        return false;
    }
    if (const LanguagePack* pack = LanguagePack::current())
        QApplication::setWindowIcon(
            QIcon(pack->imagePath(QString::fromLatin1(ImageName::AppIcon))));
    m_mainFrame->setRecentFilesSource([this] { return m_recentFiles.files(); });
    m_mainFrame->setCatalogueSource(m_services.catalogueSource());
    m_mainFrame->setCataloguePaneStretch(true);
    // Print jobs of the views borrow the application's printer settings.
    ViewHost host = CTolvenhartView::Host();
    host.printer = [this] {
        if (!m_printer)
            m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        return m_printer.get();
    };
    host.defaultPage = []() -> std::optional<QPageLayout> {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return std::nullopt;
        return QPrinter(info, QPrinter::HighResolution).pageLayout();
    };
    CTolvenhartView::SetHost(std::move(host));
    return true;
}

bool CTolvenhartApp::processCommandLine(const QStringList& arguments, bool& fileProcessed)
{
    fileProcessed = false;
    // Only the special word alone, exactly as written, counts as the word.
    if (arguments.size() == 1 && arguments.front() == kSpecialWord) {
        m_services.setHideExportCommand(0);
        return true;
    }
    QString file;
    for (const QString& a : arguments)
        if (!a.startsWith(QLatin1Char('-')) && file.isEmpty())
            file = a;
    if (file.isEmpty())
        return true;
    // A file that cannot be opened has said so, naming itself; the program
    // stays with its empty main window rather than ending.
    OpenDocumentFile(file);
    fileProcessed = true;
    return true;
}

void CTolvenhartApp::keepSplash()
{
    // A splash a message closed is not waited for.
    while (m_splash && splashElapsedMs() < kSplashMinimumMs) {
        m_splash->paintNow();
        splashWait(kSplashPollMs);
    }
    m_splash.reset();
    QtPrompter::setBeforeWindow(nullptr);
}

void CTolvenhartApp::runStartChoice()
{
    m_nStartChoice = runStartProjectDialog();
    if (m_nStartChoice == 0)
        OnFileOpen();
    else if (m_nStartChoice >= 1 && m_nStartChoice <= 5)
        OnFileNew();
}

int CTolvenhartApp::runStartProjectDialog()
{
    DStartProjecty dlg(m_services.pictureFolder(), m_mainFrame.get());
    dlg.doModal();
    return dlg.m_nChoice;
}

qint64 CTolvenhartApp::splashElapsedMs() const
{
    return m_splashClock.elapsed();
}

void CTolvenhartApp::splashWait(int ms)
{
    QThread::msleep(ms);
}

QWidget* CTolvenhartApp::openDocumentWindow(DocTemplate& templ, const QString& title,
                                            const QString& path)
{
    QWidget* view = templ.createWindow(path);
    if (!view || !m_mainFrame)
        return nullptr;
    m_mainFrame->addDocumentWindow(view, title, templ.resourceId());
    return view;
}

void CTolvenhartApp::OnFileNew()
{
    if (m_templates.empty())
        return;
    DocTemplate& project = *m_templates.front();
    openDocumentWindow(project, project.nextUntitledTitle());
}

void CTolvenhartApp::OnFileOpen()
{
    if (m_templates.empty())
        return;
    const QString filter = m_templates.front()->filter() + QStringLiteral(";;") +
                           LanguagePack::text(StringId::ProjectTextFilter) + QStringLiteral(";;") +
                           LanguagePack::text(FrameworkString::AllFilesFilter);
    const auto name = QtPrompter::current().openFileName(
        LanguagePack::text(FrameworkString::OpenTitle), QString(), filter);
    if (name)
        OpenDocumentFile(*name);
}

DocTemplate* CTolvenhartApp::templateForFile(const QString& path) const
{
    // The extension is that of the file's name: a dot in a folder name does not count.
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    const bool note = extension.compare(QStringLiteral(".rtf"), Qt::CaseInsensitive) == 0;
    if (!note)
        return m_templates.empty() ? nullptr : m_templates.front().get();
    return m_templates.size() > 1 ? m_templates[1].get() : nullptr;
}

bool CTolvenhartApp::OpenDocumentFile(const QString& path)
{
    DocTemplate* templ = templateForFile(path);
    const QFileInfo info(path);
    if (!templ || !info.isFile() || !info.isReadable()) {
        QtPrompter::current().messageText(
            LanguagePack::text(FrameworkString::FailedToOpen) + QStringLiteral("\n") + path,
            QString(), Prompter::Icon::Warning, Prompter::Buttons::Ok);
        m_recentFiles.remove(info.absoluteFilePath());
        m_services.setRecentFiles(m_recentFiles.files());
        return false;
    }
    if (!openDocumentWindow(*templ, info.fileName(), path))
        return false;
    m_recentFiles.add(info.absoluteFilePath());
    m_services.setRecentFiles(m_recentFiles.files());
    return true;
}

int CTolvenhartApp::OpenProjectCount() const
{
    if (!m_mainFrame)
        return 0;
    std::set<const CTolvenhartDoc*> documents;
    for (QMdiSubWindow* w : m_mainFrame->mdiArea()->subWindowList())
        if (auto* view = qobject_cast<CTolvenhartView*>(w->widget()))
            documents.insert(&view->document());
    return int(documents.size());
}

void CTolvenhartApp::AddRecentFile(const QString& path)
{
    m_recentFiles.add(QFileInfo(path).absoluteFilePath());
    m_services.setRecentFiles(m_recentFiles.files());
}

void CTolvenhartApp::openRecentFile(int index)
{
    const QStringList files = m_recentFiles.files();
    if (index >= 0 && index < files.size())
        OpenDocumentFile(files[index]);
}

CTolvenhartView* CTolvenhartApp::activeView() const
{
    if (!m_mainFrame)
        return nullptr;
    QMdiSubWindow* frame = m_mainFrame->mdiArea()->currentSubWindow();
    return frame ? qobject_cast<CTolvenhartView*>(frame->widget()) : nullptr;
}

void CTolvenhartApp::saveActiveProject(bool ask)
{
    CTolvenhartView* view = activeView();
    if (!view)
        return;
    CTolvenhartDoc& doc = view->document();
    if (!doc.DoSave(ask ? QString() : doc.GetPathName(), true))
        return;
    if (doc.GetPathName().isEmpty())
        return;
    const QFileInfo saved(doc.GetPathName());
    // Every frame on the document takes its new name.
    for (QMdiSubWindow* w : m_mainFrame->mdiArea()->subWindowList())
        if (auto* frame = qobject_cast<CChildFrame*>(w);
            frame && frame->view() && &frame->view()->document() == &doc)
            frame->OnUpdateFrameTitle();
    m_recentFiles.add(saved.absoluteFilePath());
    m_services.setRecentFiles(m_recentFiles.files());
}

void CTolvenhartApp::OnFileSave()
{
    saveActiveProject(false);
}

void CTolvenhartApp::OnFileSaveAs()
{
    saveActiveProject(true);
}

void CTolvenhartApp::OnFileClose()
{
    if (m_mainFrame)
        if (QMdiSubWindow* frame = m_mainFrame->mdiArea()->currentSubWindow())
            frame->close();
}

void CTolvenhartApp::OnAppAbout()
{
    CAboutDlg dlg(m_services.versionStrings(), m_mainFrame.get());
    dlg.doModal();
}

void CTolvenhartApp::OnHelpIndex()
{
    HelpService::showContents();
}

void CTolvenhartApp::OnHelpUsing()
{
    HelpService::showUsing();
}

void CTolvenhartApp::OnFilePrintSetup()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    QPageSetupDialog dlg(m_printer.get(), m_mainFrame.get());
    dlg.exec();
}

void CTolvenhartApp::setUnits(int system)
{
    m_nUnitSystem = system;
    m_services.writeSetting(QStringLiteral("Units"), system);
}

void CTolvenhartApp::ShowProgress()
{
    if (m_mainFrame)
        m_mainFrame->zoomBar()->showProgress(true);
}

void CTolvenhartApp::HideProgress()
{
    if (m_mainFrame)
        m_mainFrame->zoomBar()->showProgress(false);
}

void CTolvenhartApp::SetProgressRange(int n)
{
    if (!m_mainFrame)
        return;
    m_mainFrame->zoomBar()->progress().setRange(n);
    m_mainFrame->zoomBar()->syncProgress();
}

void CTolvenhartApp::SetProgressPos(int position)
{
    if (!m_mainFrame)
        return;
    m_mainFrame->zoomBar()->progress().setPos(position);
    m_mainFrame->zoomBar()->syncProgress();
}

void CTolvenhartApp::SetProgressStep(int step)
{
    if (m_mainFrame)
        m_mainFrame->zoomBar()->progress().setStep(step);
}

void CTolvenhartApp::StepProgress()
{
    if (!m_mainFrame)
        return;
    m_mainFrame->zoomBar()->progress().stepIt();
    m_mainFrame->zoomBar()->syncProgress();
}

ProjectWizards& CTolvenhartApp::wizards()
{
    if (ProjectWizards* given = m_services.projectWizards())
        return *given;
    if (!m_wizards)
        m_wizards = std::make_unique<ProgramWizards>(m_mainFrame.get());
    return *m_wizards;
}

// The report language: the installed languages offered, the chosen one made the
// report language, and every project window redrawn with the new words.
void CTolvenhartApp::OnLanguage()
{
    const std::optional<QStringList> installed = m_services.reportLanguages();
    if (!installed)
        return;
    DLinguaDlg dlg(*installed, m_services.reportLanguage(), m_mainFrame.get());
    if (dlg.doModal() != 1 || !m_services.chooseReportLanguage(dlg.m_strLanguage))
        return;
    if (!m_mainFrame)
        return;
    for (QMdiSubWindow* w : m_mainFrame->mdiArea()->subWindowList()) {
        QList<QWidget*> widgets = w->findChildren<QWidget*>();
        widgets.prepend(w->widget());
        for (QWidget* widget : widgets)
            if (auto* view = dynamic_cast<DocumentView*>(widget))
                view->OnUpdate(kHintRepaint);
    }
}

void CTolvenhartApp::OnOpenCatalogue()
{
    if (m_services.openCatalogue(QDir::currentPath()) && m_mainFrame) {
        m_mainFrame->setCatalogueSource(m_services.catalogueSource());
        m_mainFrame->setCataloguePaneStretch(true);
    }
}

void CTolvenhartApp::OnSaveCatalogue()
{
    if (m_services.saveCatalogue(QDir::currentPath()) && m_mainFrame) {
        m_mainFrame->setCatalogueSource(m_services.catalogueSource());
        m_mainFrame->setCataloguePaneStretch(true);
    }
}

// The catalogue sheet edits the products in place; Cancel puts them back.
void CTolvenhartApp::OnEditCatalogue()
{
    const bool kept = m_services.editCatalogue([this] {
        DRinfoSht sheet(g_ProductCatalogue, 0, m_nUnitSystem, DRinfoSht::kCatalogueCaption, nullptr,
                        0, 0);
        sheet.setParent(m_mainFrame.get(), sheet.windowFlags());
        return sheet.doModal() == 1;
    });
    if (kept && m_mainFrame)
        m_mainFrame->setCataloguePaneStretch(false);
}

#pragma once

#include "app/DocTemplate.h"
#include "app/RecentFileList.h"
#include "platform/CommandRouter.h"
#include "platform/CommandTarget.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

class AppServices;
class WarmOffice;
class CMainFrame;
class DStartUp;
class ProgramWizards;
class ProjectWizards;
class CTolvenhartView;
class QPrinter;

// The one application object: runs the start-up, answers the commands that need
// no open document (new, open, units, start dialog, help, about), holds the
// application-wide settings that new documents read, offers the progress
// operations of long tasks, and writes its settings at exit.
class CTolvenhartApp : public QObject, public CommandTarget
{
    Q_OBJECT
public:
    explicit CTolvenhartApp(AppServices& services, QObject* parent = nullptr);
    // Exit: frees the catalogue and writes "Wizard".
    ~CTolvenhartApp() override;

    // The application object of the process (null before one exists).
    static CTolvenhartApp* instance();

    // The start-up. `arguments` is the command line without the program's name.
    // False when the program is to end at once.
    bool InitInstance(const QStringList& arguments);

    // Unit system of new documents: 1 SI (kN), 2 metric (tonne-force), -1 imperial.
    int m_nUnitSystem = 1;
    // Kind chosen in the start-project dialog: -1 none, 0 open, 1 gabion wall,
    // 2 block wall, 3 Ostrel wall, 4 Lindgrove (AASHTO) wall, 5 general section.
    int m_nStartChoice = -1;
    // 0: offer the start-project dialog at start-up.
    int m_nWizard = 0;

    CMainFrame* mainFrame() const { return m_mainFrame.get(); }
    // The dialogs the project documents open (standard choice, earthquake, wizards).
    ProjectWizards& wizards();
    CommandRouter& router() { return m_router; }
    const std::vector<std::unique_ptr<DocTemplate>>& templates() const { return m_templates; }
    const RecentFileList& recentFiles() const { return m_recentFiles; }
    // A file opened or saved goes to the top of the recent files.
    void AddRecentFile(const QString& path);
    // The office the design workbooks are computed in, kept running while the
    // program runs and ended with it.
    std::shared_ptr<WarmOffice> warmOffice() const { return m_warmOffice; }
    // Puts another office in its place (the walks' offices that take their
    // time); the one it replaces is ended.
    void SetWarmOffice(std::shared_ptr<WarmOffice> office);

    // Commands.
    void OnFileNew();
    void OnFileOpen();
    void OnAppAbout();
    void OnHelpIndex();
    void OnHelpUsing();
    void OnUnitsKN() { setUnits(1); }
    void OnUnitsTonnes() { setUnits(2); }
    void OnUnitsImperial() { setUnits(-1); }
    void OnLanguage();
    void OnOpenCatalogue();
    void OnSaveCatalogue();
    void OnEditCatalogue();
    void OnToggleWizard() { m_nWizard = m_nWizard == 0 ? 1 : 0; }
    void OnFilePrintSetup();
    // Save, Save As and Close of the active project window.
    void OnFileSave();
    void OnFileSaveAs();
    void OnFileClose();

    // Opens a file with the template its extension calls for (".rtf" in any case
    // a note, anything else a project). False when it cannot be opened.
    bool OpenDocumentFile(const QString& path);
    // The project documents that have a window in the main frame; a document
    // seen in several windows counts once.
    int OpenProjectCount() const;

    // The progress bar of the main frame.
    void ShowProgress();
    void HideProgress();
    void SetProgressRange(int n);
    void SetProgressPos(int position);
    void SetProgressStep(int step);
    void StepProgress();

protected:
    // Seams of the start-up that tests replace: the start-project dialog (returns
    // the choice), the splash's clock and its wait.
    virtual int runStartProjectDialog();
    virtual qint64 splashElapsedMs() const;
    virtual void splashWait(int ms);

private:
    void mapCommands();
    void registerTemplates();
    bool createMainFrame();
    bool processCommandLine(const QStringList& arguments, bool& fileProcessed);
    void keepSplash();
    void runStartChoice();
    void setUnits(int system);
    void openRecentFile(int index);
    // The window of a new document (empty path) or of the file at `path`.
    QWidget* openDocumentWindow(DocTemplate& templ, const QString& title,
                                const QString& path = QString());
    DocTemplate* templateForFile(const QString& path) const;
    // The project window active in the main frame, or null.
    CTolvenhartView* activeView() const;
    // Saves the active project (asking for a name with `ask` or when it has
    // none); on success its window takes the saved name and the name joins the
    // recent files.
    void saveActiveProject(bool ask);

    AppServices& m_services;
    CommandRouter m_router;
    std::vector<std::unique_ptr<DocTemplate>> m_templates;
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::unique_ptr<DStartUp> m_splash;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<ProgramWizards> m_wizards;
    RecentFileList m_recentFiles{4};
    QElapsedTimer m_splashClock;
    std::shared_ptr<WarmOffice> m_warmOffice;
};

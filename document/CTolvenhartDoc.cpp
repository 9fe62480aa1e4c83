#include "document/CTolvenhartDoc.h"

#include "document/DocumentMessages.h"
#include "document/DocumentView.h"
#include "document/NoteWindow.h"
#include "document/ProjectWizards.h"
#include "document/SectionCheckpoints.h"
#include "document/WallStacking.h"
#include "document/files/CompoundProjectArchive.h"
#include "document/files/ProjectFileName.h"
#include "document/files/ProjectTextFile.h"
#include "document/run/SolverRunInfo.h"
#include "model/OAashto.h"
#include "model/OSearch.h"
#include "platform/Prompter.h"
#include "platform/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

template <class T> T* FindByName(const std::vector<std::unique_ptr<T>>& list, const QString& name)
{
    for (const auto& object : list) {
        if (object->Name.compare(name, Qt::CaseInsensitive) == 0)
            return object.get();
    }
    return nullptr;
}

// The points of the strata and water lines that have points, for the extents.
template <class F> void ForEachLinePoint(const CTolvenhartDoc& doc, F f)
{
    for (const auto& stratum : doc.m_Strata)
        for (const auto& point : stratum->Points)
            f(*point);
    for (const auto& water : doc.m_WaterLines)
        for (const auto& point : water->Points)
            f(*point);
}

// The names of the views whose analysis is an AASHTO check (a view without a
// name by its number, from 1); with `fromText` only those whose check came
// from a project text without its options.
QStringList AashtoViewNames(const std::vector<DocumentView*>& views, bool fromText)
{
    QStringList names;
    int number = 0;
    for (DocumentView* view : views) {
        ++number;
        const OSearch* analysis = view->Analysis();
        if (!analysis || analysis->Params.Kind != SearchParameters::KindAashtoCheck)
            continue;
        if (fromText && !(analysis->Aashto && analysis->Aashto->FromProjectText))
            continue;
        const QString name = view->ViewName();
        names << (name.isEmpty() ? QString::number(number) : name);
    }
    return names;
}

} // namespace

CTolvenhartDoc::CTolvenhartDoc(DocumentServices services) : m_services(std::move(services))
{
    const QString folder =
        m_services.workingFolder.isEmpty() ? QDir::currentPath() : m_services.workingFolder;
    m_RunInfo = std::make_unique<SolverRunInfo>(m_services.solverPath, folder.left(1023));
    m_nUnitSystem = m_services.unitSystem;
    m_Date.Value = QDate::currentDate();
    m_Date.Status = m_Date.Value.isValid() ? 0 : 1;
    MapCommands();
    if (!m_services.bedrockSoil) {
        m_ownBedrock = std::make_unique<OSoil>();
        m_ownBedrock->Number = 1;
    }
}

CTolvenhartDoc::~CTolvenhartDoc()
{
    StopRun();
    if (m_bNoNote == 0 && m_pNoteView)
        m_pNoteView->CloseFrame();
    DeleteObjects();
}

// A run still going is cancelled: its program is killed and the worker and
// relays are joined before the record is freed, so nothing writes into it after.
void CTolvenhartDoc::StopRun()
{
    if (m_RunInfo && !m_RunInfo->IsDone())
        m_RunInfo->Cancel();
    m_RunInfo.reset();
}

void CTolvenhartDoc::DeleteObjects()
{
    m_Soils.clear();
    m_Strata.clear();
    m_WaterLines.clear();
    m_Segments.DeleteAll();
    m_BlockWalls.clear();
    m_GabionWalls.clear();
    m_OstrelWalls.clear();
    m_Pressures.clear();
    m_Forces.clear();
}

OSoil* CTolvenhartDoc::BedrockSoil() const
{
    return m_services.bedrockSoil ? m_services.bedrockSoil : m_ownBedrock.get();
}

// --- new project

bool CTolvenhartDoc::OnNewDocument()
{
    int choice = m_services.startChoice ? *m_services.startChoice : -1;
    if (choice == 0)
        choice = -1;
    const auto resetChoice = [this] {
        if (m_services.startChoice)
            *m_services.startChoice = -1;
    };
    if (choice == 3) {
        resetChoice();
        return RunOstrelWizard();
    }
    if (choice == 4) {
        resetChoice();
        return NewAashtoProject();
    }
    // Without dialogs the new project has no standard and every check on.
    const std::optional<StandardChoice> standard =
        m_services.wizards ? m_services.wizards->ChooseStandard(*this) : StandardChoice{};
    if (!standard) {
        resetChoice();
        return false;
    }
    m_nStandardId = standard->StandardId;
    m_bCheckStability = standard->CheckStability;
    m_bCheckWall = standard->CheckWall;
    m_bCheckSliding = standard->CheckSliding;
    m_bCheckSettlement = standard->CheckSettlement;
    if (m_nStandardId != 0 && m_services.loadStandardClasses)
        m_services.loadStandardClasses(*this);
    if (choice != 1 && choice != 2)
        return true;
    resetChoice();
    return RunWizard(choice);
}

bool CTolvenhartDoc::RunWizard(int kind)
{
    return m_services.wizards && EndWizard(m_services.wizards->RunWallWizard(kind, *this));
}

bool CTolvenhartDoc::RunOstrelWizard()
{
    return m_services.wizards && EndWizard(m_services.wizards->RunOstrelWizard(*this));
}

bool CTolvenhartDoc::NewAashtoProject()
{
    if (!m_services.wizards)
        return false;
    auto aashto = std::make_unique<OAashto>();
    QString wallName;
    const WizardOutcome outcome = m_services.wizards->RunAashtoWizard(*this, *aashto, wallName);
    // The first view's analysis owns the data; without a view, or on Cancel, it goes.
    if (outcome == WizardOutcome::Finished)
        m_pAashtoWizardOptions = std::make_unique<OAashto>(*aashto);
    if (outcome == WizardOutcome::Finished && !m_views.empty())
        m_views.front()->TakeAashtoAnalysis(std::move(aashto), wallName);
    return EndWizard(outcome);
}

bool CTolvenhartDoc::EndWizard(WizardOutcome outcome)
{
    return outcome == WizardOutcome::Finished && FinishNewProject();
}

bool CTolvenhartDoc::FinishNewProject()
{
    RebuildUnmirrored();
    SetModifiedFlag();
    if (!m_views.empty())
        m_views.front()->PresetNewProjectMapping();
    UpdateAllViews(kHintGeometry);
    return true;
}

ProjectArchive& CTolvenhartDoc::ProjectFiles()
{
    if (m_services.archive)
        return *m_services.archive;
    if (!m_ownArchive)
        m_ownArchive = std::make_unique<CompoundProjectArchive>();
    return *m_ownArchive;
}

void CTolvenhartDoc::ShowError(const Error& error)
{
    if (m_services.prompter)
        m_services.prompter->messageText(error.message, QString(), Prompter::Icon::Error,
                                         Prompter::Buttons::Ok);
}

// --- wall managers

void CTolvenhartDoc::OnBlockWalls()
{
    RunWallManager(&ProjectWizards::ManageBlockWalls);
}

void CTolvenhartDoc::OnGabionWalls()
{
    RunWallManager(&ProjectWizards::ManageGabionWalls);
}

void CTolvenhartDoc::OnOstrelWalls()
{
    RunWallManager(&ProjectWizards::ManageOstrelWalls);
}

void CTolvenhartDoc::RunWallManager(bool (ProjectWizards::*manage)(CTolvenhartDoc&))
{
    if (!m_services.wizards || !(m_services.wizards->*manage)(*this))
        return;
    // An edit of the walls mostly changes one of them: the rebuild resumes
    // from a copy of the section taken before it in an earlier one.
    if (!m_sectionCheckpoints)
        m_sectionCheckpoints = std::make_unique<SectionCheckpoints>();
    m_sectionCheckpoints->m_armed = true;
    RebuildUnmirrored();
    m_sectionCheckpoints->m_armed = false;
    UpdateAllViews(kHintGeometry);
    SetModifiedFlag();
}

// --- open and save

bool CTolvenhartDoc::OnOpenDocument(const QString& path)
{
    if (!ProjectFileName::IsBinaryProject(path))
        return OpenProjectText(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(makeError(Error::Io,
                            QStringLiteral("Cannot open %1: %2").arg(path, file.errorString())));
        return false;
    }
    if (Result<void> loaded = ProjectFiles().Load(file, *this); !loaded) {
        ShowError(
            makeError(loaded.error().code,
                      QStringLiteral("Cannot read %1:\n%2").arg(path, loaded.error().message)));
        return false;
    }
    // The load stopped after a refused product synchronisation, which said why.
    if (!m_bLoadAccepted)
        return false;
    if (m_nStandardId != 0 && m_services.loadStandardClasses)
        m_services.loadStandardClasses(*this);
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}

// A project text becomes a new, modified project without a file name of its own:
// saving it asks for a name, so the text file is never overwritten by a project.
bool CTolvenhartDoc::OpenProjectText(const QString& path)
{
    Result<TextImportReport> read = ReadTextFile(path);
    if (!read) {
        // The message names the file the user chose.
        Error error = read.error();
        if (!error.message.contains(path))
            error.message = QStringLiteral("%1:\n%2").arg(path, error.message);
        ShowError(error);
        return false;
    }
    m_pathName.clear();
    m_title = QFileInfo(path).completeBaseName();
    SetModifiedFlag();
    if (const QStringList views = AashtoViewNames(m_views, true); !views.isEmpty())
        ShowFormattedMessage(m_services.prompter, DocumentString::AashtoTextOpened,
                             DocumentString::AashtoCaption, Prompter::Icon::Warning,
                             Prompter::Buttons::Ok, {views.join(QStringLiteral(", "))});
    return true;
}

bool CTolvenhartDoc::OnSaveDocument(const QString& path)
{
    bool made = false;
    const Result<void> saved = SafeSave::Content(path, [&](QIODevice& device) {
        Result<void> written = ProjectFiles().Save(device, *this);
        made = written.ok();
        return written;
    });
    if (!saved.ok()) {
        ShowError(makeError(made ? Error::Io : saved.error().code,
                            QStringLiteral("The project was not saved as %1:\n%2")
                                .arg(path, saved.error().message)));
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CTolvenhartDoc::DoSave(const QString& path, bool replace)
{
    QString name = path;
    // A name the project would not be written under as it stands (a Wendrax
    // file, a text) is asked for again, proposing the project's own name.
    if (name.isEmpty() || ProjectFileName::ForSave(name) != name) {
        const QString proposed = !path.isEmpty()         ? ProjectFileName::ForSave(path)
                                 : !m_pathName.isEmpty() ? m_pathName
                                                         : ProjectFileName::ProposedName(m_title);
        const std::optional<QString> chosen = AskSaveName(proposed);
        if (!chosen)
            return false;
        name = *chosen;
    }
    if (!OnSaveDocument(name))
        return false;
    if (replace && ProjectFileName::HasProjectExtension(name))
        SetPathName(name);
    if (m_services.saved)
        m_services.saved(name);
    return true;
}

// Asks until the user names a file the project is written under as named (a
// name whose extension would change is offered again, changed). The save
// dialog has asked about replacing a file of that name, once. Nothing when the
// user cancels.
std::optional<QString> CTolvenhartDoc::AskSaveName(const QString& proposed)
{
    if (!m_services.prompter)
        return std::nullopt;
    QString offer = proposed;
    for (;;) {
        // The dialog adds ".grx" to a name typed without an extension.
        const std::optional<QString> chosen = m_services.prompter->saveFileNameOfType(
            QStringLiteral("Save As"), offer, QStringLiteral("Gravolux (*.grx)"));
        if (!chosen || chosen->isEmpty())
            return std::nullopt;
        offer = ProjectFileName::ForSave(*chosen);
        if (offer != *chosen)
            continue;
        return offer;
    }
}

void CTolvenhartDoc::SetPathName(const QString& path)
{
    m_pathName = path;
    m_title = QFileInfo(path).fileName();
}

// --- views

void CTolvenhartDoc::AttachView(DocumentView* view)
{
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CTolvenhartDoc::DetachView(DocumentView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CTolvenhartDoc::UpdateAllViews(int hint)
{
    // A view may detach another while it updates: walk a copy.
    const std::vector<DocumentView*> views = m_views;
    for (DocumentView* view : views)
        view->OnUpdate(hint);
}

void CTolvenhartDoc::UpdateLoadFlags()
{
    m_bHasTies = 0;
    m_bHasLoads = 0;
    for (const auto& force : m_Forces) {
        if (force->Type == OForce::kTie)
            m_bHasTies = 1;
        else
            m_bHasLoads = 1;
    }
}

// --- extents

qint32 CTolvenhartDoc::GetSectionMinX() const
{
    qint32 value = m_Segments.GetMinX();
    ForEachLinePoint(*this, [&](const OPoint& p) { value = std::min(value, p.X); });
    return value;
}

qint32 CTolvenhartDoc::GetSectionMaxX() const
{
    qint32 value = m_Segments.GetMaxX();
    ForEachLinePoint(*this, [&](const OPoint& p) { value = std::max(value, p.X); });
    return value;
}

qint32 CTolvenhartDoc::GetSectionMinY() const
{
    qint32 value = m_Segments.GetMinY();
    ForEachLinePoint(*this, [&](const OPoint& p) { value = std::min(value, p.Y); });
    return value;
}

qint32 CTolvenhartDoc::GetSectionMaxY() const
{
    qint32 value = m_Segments.GetMaxY();
    ForEachLinePoint(*this, [&](const OPoint& p) { value = std::max(value, p.Y); });
    return value;
}

// --- lookups

OBlock* CTolvenhartDoc::FindBlockWall(const QString& name) const
{
    return FindByName(m_BlockWalls, name);
}

OGabionWall* CTolvenhartDoc::FindGabionWall(const QString& name) const
{
    return FindByName(m_GabionWalls, name);
}

OOstrel* CTolvenhartDoc::FindOstrelWall(const QString& name) const
{
    return FindByName(m_OstrelWalls, name);
}

OSoil* CTolvenhartDoc::FindSoil(const QString& name) const
{
    return FindByName(m_Soils, name);
}

// --- stacked blocks

void CTolvenhartDoc::PlaceStackedBlock(OBlock& block)
{
    if (WallStacking::PlaceStackedBlock(m_BlockWalls, block) == WallStacking::Placement::Cycle &&
        m_services.prompter) {
        m_services.prompter->messageText(
            QStringLiteral("The block wall %1 stands on a chain of block walls that comes back "
                           "to itself; it is left where it is.")
                .arg(block.Name),
            QString(), Prompter::Icon::Warning, Prompter::Buttons::Ok);
    }
}

OBlock* CTolvenhartDoc::FindBlockOnTop(const OBlock& block) const
{
    return WallStacking::FindBlockOnTop(m_BlockWalls, block);
}

bool CTolvenhartDoc::IsStackGrounded(const OBlock& block) const
{
    return WallStacking::IsStackGrounded(m_BlockWalls, block);
}

int CTolvenhartDoc::CheckStacking(const OBlock& upper, const OBlock* lower)
{
    const int error = WallStacking::StackingError(upper, lower);
    if (error == 0)
        return 1;
    if (m_services.prompter)
        m_services.prompter->message(error, Prompter::Icon::Error);
    return 0;
}

// --- project text

void CTolvenhartDoc::OnExportText()
{
    if (!m_services.prompter)
        return;
    // A name typed without an extension takes ".txt", as the dialog's type says.
    const std::optional<QString> chosen = m_services.prompter->saveFileNameOfType(
        QStringLiteral("Text File"), ProjectFileName::TextExportName(m_pathName, m_title),
        QStringLiteral("Text File (*.txt)"));
    if (!chosen || chosen->isEmpty())
        return;
    if (Result<void> written = WriteTextFile(*chosen); !written) {
        ShowError(written.error());
        return;
    }
    if (const QStringList views = AashtoViewNames(m_views, false); !views.isEmpty())
        ShowFormattedMessage(m_services.prompter, DocumentString::AashtoTextExport,
                             DocumentString::AashtoCaption, Prompter::Icon::Information,
                             Prompter::Buttons::Ok, {views.join(QStringLiteral(", "))});
}

Result<void> CTolvenhartDoc::WriteTextFile(const QString& path)
{
    bool made = false;
    const Result<void> saved = SafeSave::Content(path, [&](QIODevice& device) {
        Result<void> written = ProjectTextFile::Write(*this, device);
        made = written.ok();
        return written;
    });
    if (!saved.ok() && made)
        return makeError(Error::Io,
                         QStringLiteral("Cannot write %1: %2").arg(path, saved.error().message));
    return saved;
}

Result<TextImportReport> CTolvenhartDoc::ReadTextFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return makeError(Error::Io, QStringLiteral("Cannot open %1.").arg(path));
    return ProjectTextFile::Read(*this, file);
}

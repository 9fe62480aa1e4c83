#include "reports/ReportCommand.h"

#include "aashto/CAashtoInterface.h"
#include "document/CTolvenhartDoc.h"
#include "model/OSearch.h"
#include "platform/LanguagePack.h"
#include "platform/office/OfficePlugin.h"
#include "platform/ui/QtPrompter.h"
#include "reports/CNoteDoc.h"
#include "reports/CNoteView.h"
#include "reports/OfficeStartWait.h"
#include "reports/ORichStack.h"
#include "reports/OWordStack.h"
#include "standards/Settings.h"
#include "view/CTolvenhartView.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <optional>
#include <utility>

namespace {

// String ids of the report's messages.
constexpr int kProductsCaption = 2100;
constexpr int kProductsText = 2101;
constexpr int kReportCaption = 2139;
constexpr int kNoWordProcessorText = 2140;
constexpr int kSaveFailedText = 2141;   // "%s": the report's file name
constexpr int kBadTemplateText = 2160;  // "%s": the template's file name
constexpr int kReportFailedText = 2161; // "%s": what went wrong
constexpr int kNoOstrelWallText = 2165; // "%s": the wall's name
constexpr int kWrittenText = 2190;      // "%s": the report's file name
constexpr int kNoProgramText = 2650;    // "%1; ... .%2 files": that text, the extension
constexpr int kProgramUnknownText = 2780; // the same, when the desktop cannot tell
constexpr int kNoteInsteadText = 2192;

ReportCommand::Host& TheHost()
{
    static ReportCommand::Host host;
    return host;
}

// Whether the user has been told, in this run of the program, why the general
// report goes to a Note: once is enough, the reason does not change.
bool& ToldWhyNote()
{
    static bool told = false;
    return told;
}

class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

void Warn(const QString& text)
{
    QtPrompter::current().messageText(text, LanguagePack::text(kReportCaption),
                                      Prompter::Icon::Warning, Prompter::Buttons::Ok);
}

QString WithName(int textId, const QString& name)
{
    QString text = LanguagePack::text(textId);
    text.replace(QStringLiteral("%s"), name);
    return text;
}

void WarnBadTemplate(const QString& path)
{
    Warn(WithName(kBadTemplateText, QDir::toNativeSeparators(path)));
}

// A template holds at least one section; a file without any is not a template.
bool LooksLikeTemplate(const QString& text)
{
    return text.contains(QStringLiteral("Start#"), Qt::CaseInsensitive);
}

// The first of `paths` the word processor opens, when it is a template. A path
// that is no file or does not open gives way to the next one; a file that opens
// but is no template ends the search. Null, the user told which file failed,
// when none serves.
std::unique_ptr<WordDocument> OpenTemplate(OfficeSuite& suite,
                                           std::initializer_list<QString> paths)
{
    QString tried;
    for (const QString& path : paths) {
        tried = path;
        if (path.isEmpty() || !QFileInfo(path).isFile())
            continue;
        auto opened = suite.openText(path);
        if (!opened.ok())
            continue;
        const auto text = opened.value()->plainText();
        if (text.ok() && LooksLikeTemplate(text.value()))
            return std::move(opened).value();
        break;
    }
    WarnBadTemplate(tried);
    return nullptr;
}

bool ProductsInStep(CTolvenhartDoc& doc)
{
    if (doc.SyncProducts(false))
        return true;
    QtPrompter::current().message(kProductsText, kProductsCaption, Prompter::Icon::Warning,
                                  Prompter::Buttons::Ok);
    return false;
}

// The file name with its extension replaced by `suffix` ("x.grx" -> "x.odt"),
// or with `suffix` added when it has none.
QString WithSuffix(const QString& path, const QString& suffix)
{
    const QFileInfo info(path);
    QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        name.truncate(dot);
    const QString folder = info.path();
    return (folder.isEmpty() || folder == QStringLiteral(".") ? QString() : folder + u'/') + name +
           u'.' + suffix;
}

// Saves a written report; a failed save is offered once more.
Result<void> SaveReport(WordDocument& report, const QString& path)
{
    Result<void> saved = report.saveAs(path, QStringLiteral("odt"));
    if (!saved.ok() && QtPrompter::current().messageText(
                           WithName(kSaveFailedText, QDir::toNativeSeparators(path)),
                           LanguagePack::text(kReportCaption), Prompter::Icon::Warning,
                           Prompter::Buttons::OkCancel) == Prompter::Ok)
        saved = report.saveAs(path, QStringLiteral("odt"));
    return saved;
}

// The office suite of the host, else LibreOffice through its plug-in, started
// while the wait window shows: the program's windows keep repainting.
Result<std::unique_ptr<OfficeSuite>> StartOffice()
{
    if (TheHost().startOffice)
        return OfficeStartWait::run(TheHost().startOffice);
    return OfficeStartWait::run([] { return OfficePlugin::startSuite(); });
}

// After the special start-up word the general report is written in an office
// the user sees, to be watched as it is written; where none can be shown (no
// desktop to show it on) the report is written unseen all the same.
Result<std::unique_ptr<OfficeSuite>> StartGeneralReportOffice()
{
    if (g_HideExportCommand == 0) {
        auto shown = TheHost().startShownOffice
                         ? OfficeStartWait::run(TheHost().startShownOffice)
                         : OfficeStartWait::run([] { return OfficePlugin::startSuite(true); });
        if (shown.ok())
            return shown;
    }
    return StartOffice();
}

// The word processor did not start: the message and, below it, why; then
// `after` when there is more to say.
void WarnNoWordProcessor(const Error& why, const QString& after = QString())
{
    QString text = LanguagePack::text(kNoWordProcessorText);
    if (!why.message.isEmpty())
        text += u'\n' + why.message;
    if (!after.isEmpty())
        text += u'\n' + after;
    Warn(text);
}

// What the desktop answers when asked for the program that opens a file.
enum class DesktopProgram {
    NotAsked, // nothing to ask (no xdg-mime, a type of file the desktop does not know)
    Set,
    None,
    Unknown // asked, but no answer came that tells
};

// Whether the desktop has a program set to open files of the type of `path`
// (by its name), as xdg-mime answers for the user's session. The answer is
// waited for, however busy the machine, up to kDesktopAnswerLimit; the
// program's windows keep repainting meanwhile and take no input.
DesktopProgram DesktopProgramFor(const QString& path)
{
    constexpr int kDesktopAnswerLimit = 60000; // ms: far beyond a loaded machine's
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        return DesktopProgram::NotAsked;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return DesktopProgram::NotAsked;
    QProcess query;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&query, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&query, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    query.start(tool, {QStringLiteral("query"), QStringLiteral("default"), type.name()});
    if (!query.waitForStarted())
        return DesktopProgram::Unknown;
    limit.start(kDesktopAnswerLimit);
    if (query.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (query.state() != QProcess::NotRunning) {
        query.kill();
        query.waitForFinished(500);
        return DesktopProgram::Unknown;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return DesktopProgram::Unknown;
    // The program's menu entry ("....desktop"), or nothing when none is set.
    const QByteArray answer = query.readAllStandardOutput().trimmed();
    if (answer.isEmpty())
        return DesktopProgram::None;
    if (answer.endsWith(".desktop"))
        return DesktopProgram::Set;
    return DesktopProgram::Unknown;
}

void Show(const QString& path)
{
    if (TheHost().showFile)
        TheHost().showFile(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Runs `body` on the opened template, saves the report beside the project, closes
// the word processor and shows the report. False when it was not saved; the
// user has been told why.
bool WriteSaveAndShow(CTolvenhartDoc& doc, OfficeSuite& suite,
                      std::unique_ptr<WordDocument> report,
                      const std::function<void(OWordStack&)>& body, bool updateContents = false)
{
    {
        OWordStack engine(*report, doc.m_nUnitSystem);
        body(engine);
        // A report the word processor stopped writing half-way is not saved.
        if (engine.failed()) {
            Warn(WithName(kReportFailedText, engine.error()->message));
            return false;
        }
    }
    // No page begins or ends with a stray line or row of a section; a report
    // laid out as it stands is still worth saving. The contents are filled in
    // first, so that the pages are laid out at their final length.
    if (updateContents)
        (void)report->updateContents();
    (void)report->keepSectionsTogether();
    // The contents list the headings of the sections just filled in, each
    // with a reference to its heading's page, which the office works out on
    // the paper it lays the report out on. A list that cannot be brought up
    // to date leaves the report as it is, still worth saving.
    if (updateContents)
        (void)report->updateContents();
    // The saved report is a record of the project: it opens read-only unless
    // the user chooses to edit it.
    (void)report->recommendReadOnly();
    const QString path = ReportCommand::ReportPath(doc, QStringLiteral("odt"));
    const Result<void> saved = SaveReport(*report, path);
    report.reset();
    suite.quit();
    if (!saved.ok())
        return false;
    if (TheHost().written) {
        QString told = WithName(kWrittenText, QDir::toNativeSeparators(path));
        // Without a program for the report's type the desktop opens nothing,
        // and says why only on the program's error output.
        // Where the desktop cannot tell, the user is told so.
        if (!TheHost().showFile) {
            const DesktopProgram program = DesktopProgramFor(path);
            if (program == DesktopProgram::None)
                told = LanguagePack::text(kNoProgramText).arg(told, QFileInfo(path).suffix());
            else if (program == DesktopProgram::Unknown)
                told = LanguagePack::text(kProgramUnknownText).arg(told, QFileInfo(path).suffix());
        }
        TheHost().written(told);
    }
    Show(path);
    return true;
}

} // namespace

void ReportCommand::SetHost(Host host)
{
    TheHost() = std::move(host);
    ToldWhyNote() = false;
}

void ReportCommand::OnReport(CTolvenhartView& view)
{
    const qint32 kind = view.search().Params.Kind;
    if (kind == SearchParameters::KindAashtoCheck) {
        // The walls and the foundation soil by their names, as Execute finds them.
        if (PrepareAashtoCheck(view.document(), view.search(), &QtPrompter::current()))
            AashtoReportToWord(view);
        return;
    }
    if (kind == SearchParameters::KindOstrelCheck) {
        // The wall the view checks, by its name.
        CTolvenhartDoc& doc = view.document();
        const OSearch& analysis = view.search();
        const OOstrel* wall = doc.FindOstrelWall(analysis.OstrelWallName);
        if (!wall)
            Warn(WithName(kNoOstrelWallText, analysis.OstrelWallName));
        else
            OstrelReportToWord(doc, *wall, analysis.HasResults != 0, view);
        return;
    }
    ReportToWord(view.document());
}

QString ReportCommand::WordTemplate(const QString& reportFile)
{
    if (reportFile.isEmpty())
        return {};
    for (const char* suffix : {"fodt", "odt", "docx"}) {
        const QString path = WithSuffix(reportFile, QString::fromLatin1(suffix));
        if (QFileInfo(path).isFile() && QFileInfo(path).isReadable())
            return path;
    }
    return {};
}

QString ReportCommand::ReportPath(const CTolvenhartDoc& doc, const QString& suffix)
{
    QString project = doc.GetPathName();
    if (project.isEmpty())
        project = QDir::current().filePath(doc.GetTitle().isEmpty() ? QStringLiteral("Report")
                                                                    : doc.GetTitle());
    QString report = WithSuffix(QFileInfo(project).absoluteFilePath(), suffix);
    // A project kept under the report's own extension keeps its file.
    if (!doc.GetPathName().isEmpty() && report == QFileInfo(doc.GetPathName()).absoluteFilePath())
        report = WithSuffix(report, QStringLiteral("report.") + suffix);
    return report;
}

bool ReportCommand::ReportToWord(CTolvenhartDoc& doc)
{
    if (!ProductsInStep(doc))
        return false;
    const QString templatePath = WordTemplate(g_ReportFile);
    if (templatePath.isEmpty())
        return ReportToNote(doc);
    const WaitCursor wait;
    auto started = StartGeneralReportOffice();
    if (!started.ok()) {
        if (!std::exchange(ToldWhyNote(), true))
            WarnNoWordProcessor(started.error(), LanguagePack::text(kNoteInsteadText));
        return ReportToNote(doc);
    }
    OfficeSuite& suite = *started.value();
    auto report = OpenTemplate(suite, {templatePath});
    if (!report)
        return false;
    return WriteSaveAndShow(
        doc, suite, std::move(report), [&](OWordStack& engine) { doc.WriteGeneralReport(engine); }, true);
}

bool ReportCommand::ReportToNote(CTolvenhartDoc& doc)
{
    if (!ProductsInStep(doc))
        return false;
    const WaitCursor wait;
    // A new Note from the template every time: the open one has no sections left.
    if (doc.m_bNoNote == 0 && doc.m_pNoteView) {
        if (auto* old = dynamic_cast<CNoteView*>(doc.m_pNoteView))
            old->GetDocument().SetReportFlag(nullptr);
        doc.m_pNoteView->CloseFrame();
    }
    doc.m_pNoteView = nullptr;
    doc.m_pNoteDoc = nullptr;
    doc.m_bNoNote = 1;
    if (g_ReportFile.isEmpty() || !QFileInfo(g_ReportFile).isFile()) {
        WarnBadTemplate(g_ReportFile);
        return false;
    }
    CNoteDoc probe;
    if (!probe.OnOpenDocument(g_ReportFile).ok() ||
        !LooksLikeTemplate(probe.text().toPlainText())) {
        WarnBadTemplate(g_ReportFile);
        return false;
    }
    std::unique_ptr<CNoteView> note(CNoteView::Create(g_ReportFile));
    if (!note)
        return false;
    CNoteDoc& noteDoc = note->GetDocument();
    noteDoc.SetPathName(doc.GetPathName().isEmpty() ? QString()
                                                    : ReportPath(doc, QStringLiteral("rtf")));
    {
        ORichStack engine(noteDoc.text(), doc.m_nUnitSystem, noteDoc.Page());
        doc.WriteGeneralReport(engine);
        // No page begins or ends with a stray line of a section, a heading
        // without what it heads above all.
        engine.KeepSectionsTogether();
    }
    noteDoc.text().setModified(false);
    note->setReadOnly(true);
    note->moveCursor(QTextCursor::Start);
    note->ApplyPageSetup();
    noteDoc.SetReportFlag(&doc.m_bNoNote);
    doc.m_bNoNote = 0;
    doc.m_pNoteDoc = &noteDoc;
    doc.m_pNoteView = note.get();
    const QString title = WithSuffix(doc.GetTitle(), QStringLiteral("rtf"));
    CNoteView* shown = note.release();
    if (TheHost().openNote) {
        TheHost().openNote(shown, doc.GetTitle().contains(u'.') ? title : doc.GetTitle());
    } else {
        shown->setAttribute(Qt::WA_DeleteOnClose);
        shown->show();
    }
    return true;
}

bool ReportCommand::AashtoReportToWord(CTolvenhartView& view)
{
    CTolvenhartDoc& doc = view.document();
    const WaitCursor wait;
    auto started = StartOffice();
    if (!started.ok()) {
        WarnNoWordProcessor(started.error());
        return false;
    }
    OfficeSuite& suite = *started.value();
    // The template's word-processor form; when that cannot be opened, the file
    // the setting names.
    auto report = OpenTemplate(suite, {WordTemplate(g_AashtoReportFile), g_AashtoReportFile});
    if (!report)
        return false;
    return WriteSaveAndShow(doc, suite, std::move(report),
                            [&](OWordStack& engine) { doc.WriteAashtoReport(engine, view); });
}

bool ReportCommand::OstrelReportToWord(CTolvenhartDoc& doc, const OOstrel& wall, bool results,
                                       DocumentView& view)
{
    QString templatePath = WordTemplate(g_OstrelReportFile);
    if (templatePath.isEmpty() && QFileInfo(g_OstrelReportFile).isFile())
        templatePath = g_OstrelReportFile;
    if (templatePath.isEmpty()) {
        WarnBadTemplate(g_OstrelReportFile);
        return false;
    }
    const WaitCursor wait;
    auto started = StartOffice();
    if (!started.ok()) {
        WarnNoWordProcessor(started.error());
        return false;
    }
    OfficeSuite& suite = *started.value();
    auto report = OpenTemplate(suite, {templatePath});
    if (!report)
        return false;
    return WriteSaveAndShow(doc, suite, std::move(report), [&](OWordStack& engine) {
        doc.WriteOstrelReport(engine, wall, results, view);
    });
}

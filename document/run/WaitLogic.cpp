#include "document/run/WaitLogic.h"

#include "document/run/OutputLineProtocol.h"
#include "document/run/SolverResultParser.h"
#include "document/run/SolverRunInfo.h"

namespace {

Error OverlongOutput(qint64 line)
{
    const QString where = line > 0 ? QStringLiteral("line %1 of its output").arg(line)
                                   : QStringLiteral("a line of its error output");
    return makeError(Error::BadFormat,
                     QStringLiteral("%1 is longer than %2 characters.")
                         .arg(where)
                         .arg(OutputLineProtocol::kMaxLineLength),
                     line);
}

} // namespace

WaitLogic::WaitLogic(SolverRunInfo& run, RunMessages messages, QString titleSuffix)
    : m_run(run), m_messages(std::move(messages)), m_titleSuffix(std::move(titleSuffix))
{
    m_range = m_run.ProgressRange();
}

QString WaitLogic::Title(const QString& templateTitle) const
{
    return m_titleSuffix.isEmpty() ? templateTitle : templateTitle + m_titleSuffix;
}

void WaitLogic::ShowProgramMessages()
{
    for (const QString& line : m_run.TakeMessages())
        m_messages.ProgramMessage(line);
}

WaitLogic::State WaitLogic::OnTimer()
{
    if (m_inTick || m_state != State::Running)
        return m_inTick ? State::Running : m_state;
    m_inTick = true;
    ShowProgramMessages();
    m_position = m_run.Progress.load();
    if (m_run.IsDone()) {
        m_run.Finish();
        ShowProgramMessages();
        m_position = m_run.Progress.load();
        m_state = Judge();
    }
    m_inTick = false;
    return m_state;
}

WaitLogic::State WaitLogic::OnCancel()
{
    m_run.Cancel();
    // Lines read before the cancel are dropped with the run.
    m_run.TakeMessages();
    m_run.OutputCapture.clear();
    m_run.ErrorCapture.clear();
    m_state = State::Rejected;
    return m_state;
}

WaitLogic::State WaitLogic::Judge()
{
    bool accepted = false;
    const SolverProcess::Exit exit = m_run.LastExit();
    if (m_run.LastEnding() == SolverRunInfo::Ending::Cancelled) {
        // Cancelled by the caller: nothing to tell.
    } else if (m_run.LastEnding() == SolverRunInfo::Ending::NotStarted) {
        m_messages.NotStarted(m_run.CommandLine, m_run.StartError());
    } else if (const qint32 code = m_run.ErrorCode.load(); code != 0) {
        m_messages.SolverError(code);
    } else if (!exit.exited && exit.signal != 0) {
        m_messages.AbnormalEnd(exit.signal);
    } else if (const qint64 line = m_run.OverlongLine(); line != 0) {
        m_messages.UnreadableResults(OverlongOutput(line));
    } else if (!SolverResultParser::HasRecords(m_run.OutputCapture)) {
        m_messages.NoResults();
    } else {
        accepted = true;
    }
    m_run.ErrorCapture.clear();
    if (!accepted)
        m_run.OutputCapture.clear();
    m_run.Success.store(accepted ? 1 : 0);
    return accepted ? State::Accepted : State::Rejected;
}

#include "document/run/RunMessages.h"

#include "document/run/RunMessageIds.h"
#include "platform/CFormat.h"

namespace {

const char* standIn(int id)
{
    switch (id) {
    case runmsg::kCaptionRun:
        return "Calculation";
    case runmsg::kSolverError:
        return "The calculation program reported error %d.";
    case runmsg::kSolverError504:
        return "The calculation program reported error 504.";
    case runmsg::kSolverError5510:
        return "The calculation program reported error 5510.";
    case runmsg::kSolverError5511:
        return "The calculation program reported error 5511.";
    case runmsg::kNotStarted:
        return "The calculation program \"%s\" could not be started: %s.";
    case runmsg::kNoResults:
        return "The calculation program ended without results.";
    case runmsg::kAbnormalEnd:
        return "The calculation program stopped abnormally (signal %d).";
    case runmsg::kUnreadableResults:
        return "The results of the calculation program could not be read: %s";
    default:
        return "";
    }
}

} // namespace

RunMessages::RunMessages(Prompter& prompter, StringLookup strings)
    : m_prompter(prompter), m_strings(std::move(strings))
{
}

QString RunMessages::Text(int id) const
{
    const QString text = m_strings ? m_strings(id) : QString();
    return text.isEmpty() ? QString::fromUtf8(standIn(id)) : text;
}

void RunMessages::ShowText(const QString& text)
{
    m_prompter.messageText(text, Text(runmsg::kCaptionRun), Prompter::Icon::Error,
                           Prompter::Buttons::Ok);
}

void RunMessages::SolverError(qint32 code)
{
    int id = runmsg::kSolverError;
    if (code == 504)
        id = runmsg::kSolverError504;
    else if (code == 5510)
        id = runmsg::kSolverError5510;
    else if (code == 5511)
        id = runmsg::kSolverError5511;
    if (id != runmsg::kSolverError)
        m_prompter.message(id, runmsg::kCaptionRun, Prompter::Icon::Error, Prompter::Buttons::Ok);
    else
        ShowText(cFormatText(Text(id).toUtf8().constData(), code));
}

void RunMessages::NotStarted(const QString& program, const QString& reason)
{
    ShowText(cFormatText(Text(runmsg::kNotStarted).toUtf8().constData(), program, reason));
}

void RunMessages::NoResults()
{
    ShowText(Text(runmsg::kNoResults));
}

void RunMessages::AbnormalEnd(int signal)
{
    ShowText(cFormatText(Text(runmsg::kAbnormalEnd).toUtf8().constData(), signal));
}

void RunMessages::UnreadableResults(const Error& error)
{
    ShowText(cFormatText(Text(runmsg::kUnreadableResults).toUtf8().constData(), error.message));
}

void RunMessages::ProgramMessage(const QString& line)
{
    m_prompter.messageText(line, QString(), Prompter::Icon::None, Prompter::Buttons::Ok);
}

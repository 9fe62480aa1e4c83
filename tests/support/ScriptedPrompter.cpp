#include "tests/support/ScriptedPrompter.h"

std::vector<int> ScriptedPrompter::messageIds() const
{
    std::vector<int> ids;
    for (const Call& c : m_calls)
        if (c.kind == Call::Message || c.kind == Call::MessageText)
            ids.push_back(c.textId);
    return ids;
}

Prompter::Answer ScriptedPrompter::nextAnswer(Buttons buttons)
{
    if (!m_answers.empty()) {
        const Answer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    switch (buttons) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Yes;
    case Buttons::RetryCancel:
        return Retry;
    case Buttons::AbortRetryIgnore:
        return Abort;
    default:
        return Ok;
    }
}

Prompter::Answer ScriptedPrompter::message(int textId, int captionId, Icon icon, Buttons buttons)
{
    m_calls.push_back({Call::Message, textId, captionId, {}, {}, icon, buttons});
    return nextAnswer(buttons);
}

Prompter::Answer ScriptedPrompter::messageText(const QString& text, const QString& caption,
                                               Icon icon, Buttons buttons)
{
    m_calls.push_back({Call::MessageText, 0, 0, text, caption, icon, buttons});
    return nextAnswer(buttons);
}

std::optional<QString> ScriptedPrompter::nextFile()
{
    if (m_files.empty())
        return std::nullopt;
    const QString f = m_files.front();
    m_files.pop_front();
    if (f.isNull())
        return std::nullopt;
    return f;
}

std::optional<QString> ScriptedPrompter::openFileName(const QString& caption, const QString&,
                                                      const QString&)
{
    m_calls.push_back({Call::OpenFile, 0, 0, {}, caption, Icon::None, Buttons::Ok});
    return nextFile();
}

std::optional<QString> ScriptedPrompter::saveFileName(const QString& caption,
                                                      const QString& fileName, const QString&)
{
    m_calls.push_back({Call::SaveFile, 0, 0, fileName, caption, Icon::None, Buttons::Ok});
    return nextFile();
}

std::optional<quint32> ScriptedPrompter::chooseColour(quint32)
{
    m_calls.push_back({Call::Colour, 0, 0, {}, {}, Icon::None, Buttons::Ok});
    if (m_colours.empty())
        return std::nullopt;
    auto c = m_colours.front();
    m_colours.pop_front();
    return c;
}

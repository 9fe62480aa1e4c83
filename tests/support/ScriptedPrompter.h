#pragma once

#include "platform/Prompter.h"

#include <deque>
#include <vector>

// A Prompter for tests: records every question and answers from a script.
// When the script is empty it answers with the default (Ok / Yes / nothing).
class ScriptedPrompter : public Prompter
{
public:
    // A save dialog's call keeps the proposed file name in `text`.
    struct Call
    {
        enum Kind
        {
            Message,
            MessageText,
            OpenFile,
            SaveFile,
            Colour
        } kind;
        int textId = 0;
        int captionId = 0;
        QString text;
        QString caption;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
    };

    // Queue answers for the next message boxes, file dialogs and colour choices.
    void answer(Answer a) { m_answers.push_back(a); }
    void answerFile(std::optional<QString> fileName)
    {
        m_files.push_back(fileName.value_or(QString()));
    }
    void answerColour(std::optional<quint32> colour) { m_colours.push_back(colour); }

    const std::vector<Call>& calls() const { return m_calls; }
    // Ids of the message boxes shown so far, in order (0 for text messages).
    std::vector<int> messageIds() const;
    void clear() { m_calls.clear(); }

    using Prompter::message;
    Answer message(int textId, int captionId, Icon icon, Buttons buttons) override;
    Answer messageText(const QString& text, const QString& caption, Icon icon,
                       Buttons buttons) override;
    std::optional<QString> openFileName(const QString& caption, const QString& folder,
                                        const QString& filter) override;
    std::optional<QString> saveFileName(const QString& caption, const QString& fileName,
                                        const QString& filter) override;
    std::optional<quint32> chooseColour(quint32 initial) override;

private:
    Answer nextAnswer(Buttons buttons);
    std::optional<QString> nextFile();

    std::vector<Call> m_calls;
    std::deque<Answer> m_answers;
    std::deque<QString> m_files; // a null text stands for a cancelled dialog
    std::deque<std::optional<quint32>> m_colours;
};

#pragma once

#include "platform/Prompter.h"
#include "platform/Result.h"

#include <QString>
#include <QtGlobal>

#include <functional>

// The messages of a calculation run and of reading its results, shown through the
// Prompter with the error icon and the run's caption. Texts that take values are
// built here from the language pack's format (in the C locale); when the pack lacks
// the string a short English text stands in, so no message is ever empty.
class RunMessages
{
public:
    // The text of a string id of the language pack; empty when it has none.
    using StringLookup = std::function<QString(int)>;

    RunMessages(Prompter& prompter, StringLookup strings);

    // An "ERROR" number of the program: 504, 5510 and 5511 have texts of their own,
    // any other number is shown in the general text.
    void SolverError(qint32 code);
    void NotStarted(const QString& program, const QString& reason);
    void NoResults();
    void AbnormalEnd(int signal);
    // A result record that could not be read; `error.position` is its line.
    void UnreadableResults(const Error& error);
    // A "MSG" line, as the program wrote it, with the OK button and no icon.
    void ProgramMessage(const QString& line);

    // The pack's text of `id`, or the stand-in text when the pack has none.
    QString Text(int id) const;

private:
    void ShowText(const QString& text);

    Prompter& m_prompter;
    StringLookup m_strings;
};

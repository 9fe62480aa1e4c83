#pragma once

#include "document/run/RunMessages.h"

#include <QString>
#include <QtGlobal>

class SolverRunInfo;

// What the wait dialog does, without the dialog: the dialog shows Range() and
// Position() in its progress bar, calls OnTimer() once a second and OnCancel() on
// Cancel or Esc, and ends as the returned state says. Must be used on the thread
// that shows messages (the user-interface thread).
class WaitLogic
{
public:
    enum class State
    {
        Running,
        Accepted, // the dialog ends with OK: the run succeeded
        Rejected, // the dialog ends with Cancel: cancelled or failed, reason shown
    };

    // Takes the run's progress total as the bar's range; totals above 65535 are kept
    // (the bar takes a full int).
    WaitLogic(SolverRunInfo& run, RunMessages messages, QString titleSuffix);

    qint32 Range() const { return m_range; }
    qint32 Position() const { return m_position; }
    // The dialog's title: the template's title followed by the suffix, if any.
    QString Title(const QString& templateTitle) const;

    // One tick: shows the program's "MSG" lines, takes the progress word; once the
    // run is done, joins it and judges it. Failures show their message and discard
    // the output capture: an "ERROR" number, a program that could not be started
    // or was killed by a signal, a line longer than any of the protocol, a program
    // that wrote no result record. On success
    // the run's Success word becomes 1. Ticks while a message of a tick is open
    // (nested event loops) do nothing and report Running.
    State OnTimer();
    // Cancels the run: its program group is killed and reaped before this returns.
    State OnCancel();

private:
    State Judge();
    void ShowProgramMessages();

    SolverRunInfo& m_run;
    RunMessages m_messages;
    QString m_titleSuffix;
    qint32 m_range = 0;
    qint32 m_position = 0;
    bool m_inTick = false;
    State m_state = State::Running;
};

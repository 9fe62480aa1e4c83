#pragma once

#include "platform/Result.h"

#include <QString>

#include <sys/types.h>

#include <memory>

// One started calculation program with its three pipes. The program runs in a
// process group of its own, in the given working folder, with the inherited
// environment and no arguments; it is started from an argument vector, never
// through a shell. The parent keeps only its own ends of the pipes (all
// close-on-exec), so the program gets end of file on its input once the parent
// closes the write end. Destroying a process that was not reaped kills its group
// and reaps it.
class SolverProcess
{
public:
    // How the program ended.
    struct Exit
    {
        bool exited = false; // by exit(); otherwise by the signal below
        int code = 0;        // exit code
        int signal = 0;      // terminating signal
    };

    // Starts `program` (an absolute path). Fails with NotFound or Io, with the
    // system's reason in the message, when it cannot be started.
    static Result<std::unique_ptr<SolverProcess>> Start(const QString& program,
                                                        const QString& workingFolder);

    // The program path of a setting made absolute against `baseFolder` (the folder
    // current at start-up); Windows separators of an old setting become "/".
    static QString AbsoluteProgramPath(const QString& setting, const QString& baseFolder);

    ~SolverProcess();
    SolverProcess(const SolverProcess&) = delete;
    SolverProcess& operator=(const SolverProcess&) = delete;

    pid_t Pid() const { return m_pid; }
    // The parent's ends: write end of standard input, read ends of output and error.
    // Each is -1 once taken or closed.
    int InputFd() const { return m_inputFd; }
    int OutputFd() const { return m_outputFd; }
    int ErrorFd() const { return m_errorFd; }
    void CloseInput();
    void CloseOutputs();

    // True once the program has ended; it is not reaped yet, so its group can still
    // be signalled safely.
    bool HasEnded() const;
    // Ends every process of the program's group at once.
    void KillGroup();
    // Waits for the program to end and reaps it; later calls return the same exit.
    Exit Reap();

private:
    SolverProcess() = default;

    pid_t m_pid = -1;
    int m_inputFd = -1;
    int m_outputFd = -1;
    int m_errorFd = -1;
    bool m_reaped = false;
    Exit m_exit;
};

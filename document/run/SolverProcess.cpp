#include "document/run/SolverProcess.h"

#include "platform/ProgramPath.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The program runs below the priority of the user interface.
constexpr int kNiceIncrement = 5;

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

struct Pipe
{
    int read = -1;
    int write = -1;
    ~Pipe()
    {
        closeFd(read);
        closeFd(write);
    }
    bool open()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        read = fds[0];
        write = fds[1];
        return true;
    }
};

// Spawn attributes: a new process group, no blocked signals and the usual
// signals at their defaults, whatever the user interface has set for itself.
struct SpawnAttributes
{
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    SpawnAttributes()
    {
        posix_spawnattr_init(&attr);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnAttributes()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    int prepare(int in, int out, int err, const QByteArray& folder)
    {
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int s : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGUSR1, SIGUSR2})
            sigaddset(&defaults, s);
        int rc = posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                                     POSIX_SPAWN_SETSIGDEF);
        rc = rc ? rc : posix_spawnattr_setpgroup(&attr, 0);
        rc = rc ? rc : posix_spawnattr_setsigmask(&attr, &none);
        rc = rc ? rc : posix_spawnattr_setsigdefault(&attr, &defaults);
        rc = rc ? rc : posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
        rc = rc ? rc : posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
        rc = rc ? rc : posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
        if (!rc && !folder.isEmpty())
            rc = posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
        return rc;
    }
};

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString SolverProcess::AbsoluteProgramPath(const QString& setting, const QString& baseFolder)
{
    return ::AbsoluteProgramPath(setting, baseFolder);
}

Result<std::unique_ptr<SolverProcess>> SolverProcess::Start(const QString& program,
                                                            const QString& workingFolder)
{
    if (program.isEmpty() || !QDir::isAbsolutePath(program))
        return makeError(Error::NotFound,
                         QStringLiteral("no absolute program path: \"%1\"").arg(program));
    Pipe in, out, err;
    if (!in.open() || !out.open() || !err.open())
        return makeError(Error::Io, reason(errno));

    const QByteArray path = QFile::encodeName(program);
    const QByteArray folder = QFile::encodeName(workingFolder);
    SpawnAttributes spawn;
    int rc = spawn.prepare(in.read, out.write, err.write, folder);
    char* argv[] = {const_cast<char*>(path.constData()), nullptr};
    pid_t pid = -1;
    if (!rc)
        rc = posix_spawn(&pid, path.constData(), &spawn.actions, &spawn.attr, argv, environ);
    if (rc != 0)
        return makeError(rc == ENOENT ? Error::NotFound : Error::Io, reason(rc));

    std::unique_ptr<SolverProcess> process(new SolverProcess);
    process->m_pid = pid;
    std::swap(process->m_inputFd, in.write);
    std::swap(process->m_outputFd, out.read);
    std::swap(process->m_errorFd, err.read);
    // The child's ends close with the Pipe objects: only the child holds them now.
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, 0);
    if (errno == 0)
        ::setpriority(PRIO_PROCESS, id_t(pid), nice + kNiceIncrement);
    return process;
}

SolverProcess::~SolverProcess()
{
    CloseInput();
    CloseOutputs();
    if (!m_reaped && m_pid > 0) {
        KillGroup();
        Reap();
    }
}

void SolverProcess::CloseInput()
{
    closeFd(m_inputFd);
}

void SolverProcess::CloseOutputs()
{
    closeFd(m_outputFd);
    closeFd(m_errorFd);
}

bool SolverProcess::HasEnded() const
{
    if (m_reaped)
        return true;
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    const int rc = ::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG | WNOWAIT);
    return rc == 0 ? info.si_pid == m_pid : errno == ECHILD;
}

void SolverProcess::KillGroup()
{
    // The group id is the program's pid, which stays reserved until it is reaped.
    if (!m_reaped && m_pid > 0)
        ::kill(-m_pid, SIGKILL);
}

SolverProcess::Exit SolverProcess::Reap()
{
    if (m_reaped || m_pid <= 0)
        return m_exit;
    int status = 0;
    pid_t rc;
    do {
        rc = ::waitpid(m_pid, &status, 0);
    } while (rc < 0 && errno == EINTR);
    m_reaped = true;
    if (rc == m_pid) {
        m_exit.exited = WIFEXITED(status);
        m_exit.code = m_exit.exited ? WEXITSTATUS(status) : 0;
        m_exit.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return m_exit;
}

#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// Makes file and folder rights bind the calling thread while the object lives,
// also for the superuser: root writes into a read-only folder only through its
// capabilities to override them, which are taken out of the thread's effective
// set here and put back at the end (they stay permitted, so they can be). A
// plain user is bound already and nothing changes. The rights bind only the
// thread that made the object: what it writes must be written on that thread.
class FolderRightsBind
{
public:
    FolderRightsBind()
    {
        if (::geteuid() != 0) {
            m_ok = true;
            return;
        }
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct bound[2] = {m_saved[0], m_saved[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            bound[cap / 32].effective &= ~(1u << (cap % 32));
        m_ok = ::syscall(SYS_capset, &m_header, bound) == 0;
        m_dropped = m_ok;
    }
    ~FolderRightsBind()
    {
        if (m_dropped)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    FolderRightsBind(const FolderRightsBind&) = delete;
    FolderRightsBind& operator=(const FolderRightsBind&) = delete;

    // Whether the rights bind now (false: the capabilities could not be changed).
    bool ok() const { return m_ok; }

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_ok = false;
    bool m_dropped = false;
};

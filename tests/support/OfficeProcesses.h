#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

#include <csignal>
#include <sys/types.h>

// The live (not yet ended) processes of a process group, read from /proc.
// Zombies count as ended: they run nothing and wait only to be reaped.
namespace officeprocesses {

struct Process
{
    qint64 pid = 0;
    QString name;
};

inline std::vector<Process> liveInGroup(qint64 group)
{
    std::vector<Process> live;
    if (group <= 0)
        return live;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // pid (name) state ppid pgrp ...: the name may hold blanks, so read after its ')'.
        const qsizetype close = line.lastIndexOf(')');
        const qsizetype open = line.indexOf('(');
        if (close < 0 || open < 0)
            continue;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() < 3 || fields[0] == "Z" || fields[0] == "X")
            continue;
        if (fields[2].toLongLong() == group)
            live.push_back({pid, QString::fromLocal8Bit(line.mid(open + 1, close - open - 1))});
    }
    return live;
}

// Fails the test for every live process of `group` and ends the group: an
// office left running holds the test program's output open, and CTest would
// wait for its time-out before it reported the failure.
inline void expectNoneLive(qint64 group)
{
    const std::vector<Process> live = liveInGroup(group);
    for (const Process& p : live)
        ADD_FAILURE() << "still running: " << p.pid << " " << p.name.toStdString();
    if (!live.empty())
        ::kill(pid_t(-group), SIGKILL);
}

} // namespace officeprocesses

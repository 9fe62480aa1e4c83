#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// A program's exit code and its output (standard output and error together),
// or code -1 when it did not run or did not end in time.
struct ToolRun
{
    int code = -1;
    QByteArray output;
    QString text() const { return QString::fromLocal8Bit(output); }
};

// Runs a program that reads what a test wrote (poppler, LibreOffice, ezdxf, ...),
// killed after `seconds`; in `folder` where one is given.
inline ToolRun RunProgram(const QString& program, const QStringList& arguments, int seconds = 60,
                          const QString& folder = QString())
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForFinished(seconds * 1000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.output = process.readAll();
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

// The path of a program on the PATH, empty when it is not installed.
inline QString Tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

#pragma once

#include <QStringList>

// The most recently used files, newest first, at most `size` of them.
class RecentFileList
{
public:
    explicit RecentFileList(int size = 4) : m_size(size) {}

    // Puts a file at the top (moving it when it is already listed).
    void add(const QString& path);
    void remove(const QString& path);
    void setFiles(const QStringList& files);

    const QStringList& files() const { return m_files; }
    int size() const { return m_size; }

private:
    int m_size;
    QStringList m_files;
};

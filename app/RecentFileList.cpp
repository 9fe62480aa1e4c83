#include "app/RecentFileList.h"

void RecentFileList::add(const QString& path)
{
    if (path.isEmpty())
        return;
    m_files.removeAll(path);
    m_files.prepend(path);
    while (m_files.size() > m_size)
        m_files.removeLast();
}

void RecentFileList::remove(const QString& path)
{
    m_files.removeAll(path);
}

void RecentFileList::setFiles(const QStringList& files)
{
    m_files.clear();
    for (auto it = files.crbegin(); it != files.crend(); ++it)
        add(*it);
}

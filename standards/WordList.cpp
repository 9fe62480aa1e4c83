/*
 * Bounds-checked access to the entries, and a clear that empties each text while keeping the
 * count.
 */
#include "standards/WordList.h"

QString WordList::entry(int index) const
{
    if (index < 0 || index >= count())
        return {};
    return m_entries[static_cast<size_t>(index)];
}

void WordList::setEntry(int index, const QString& text)
{
    if (index >= 0 && index < count())
        m_entries[static_cast<size_t>(index)] = text;
}

void WordList::clear()
{
    for (QString& text : m_entries)
        text.clear();
}

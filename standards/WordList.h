#pragma once

#include <QString>

#include <vector>

// The words of one word file: a fixed number of entries, each empty until read.
// Entry i (from 0) holds word i + 1, the (i + 1)-th line of the file that is not
// a comment. A reader that stops early leaves the remaining entries as they were,
// so a short file keeps the previous language's words in its missing places.
class WordList
{
public:
    explicit WordList(int count) : m_entries(count > 0 ? count : 0) {}

    int count() const { return static_cast<int>(m_entries.size()); }

    // Entry i from 0; an index out of range gives an empty text.
    QString entry(int index) const;
    void setEntry(int index, const QString& text);

    // Word n from 1, as the drawings and reports number them.
    QString word(int number) const { return entry(number - 1); }

    void clear();

private:
    std::vector<QString> m_entries;
};

#pragma once

#include <QString>
#include <QStringList>

// What a project text import left out of the document, for the message the
// user gets: first each line whose value a field does not take (by line
// number), then what the completion left out, one line per object.
struct TextImportReport
{
    QStringList Dropped;
    // Set when the file named more views than a document opens.
    int ViewsAsked = 0;
    int ViewsOpened = 0;

    bool IsEmpty() const { return Dropped.isEmpty() && ViewsAsked == ViewsOpened; }
};

#pragma once

#include <QString>
#include <QStringList>

// What the completion of a project text import left out of the document, one
// line per object, for the message the user gets.
struct TextImportReport
{
    QStringList Dropped;
    // Set when the file named more views than a document opens.
    int ViewsAsked = 0;
    int ViewsOpened = 0;

    bool IsEmpty() const { return Dropped.isEmpty() && ViewsAsked == ViewsOpened; }
};

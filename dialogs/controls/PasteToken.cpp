#include "dialogs/controls/PasteToken.h"

int GetNextPasteToken(const QString& text, qsizetype& cursor, QString& field)
{
    field.clear();
    const qsizetype size = text.size();
    while (cursor < size) {
        const QChar c = text.at(cursor);
        if (c == QChar(0))
            return -1;
        ++cursor;
        if (c == u'\t')
            return 0;
        if (c == u'\n')
            return cursor < size && text.at(cursor) != QChar(0) ? 1 : -1;
        if (c != u'\r')
            field.append(c);
    }
    return -1;
}

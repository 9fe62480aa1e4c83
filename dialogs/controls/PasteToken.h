#pragma once

#include <QString>

// Reads one field of tab- and line-separated text at `cursor` into `field`
// (emptied first). Carriage returns are skipped. Returns 0 when a tab ended the
// field, 1 when a line feed ended it and more text follows, -1 at the end of the
// text (a 0 character or the end of the string; the cursor then stays there).
int GetNextPasteToken(const QString& text, qsizetype& cursor, QString& field);

#pragma once

#include <QString>

class Prompter;
class Workbook;

// Where the filled copy of a design workbook goes: beside the project, named
// after it with the extension "xls" (or the title in the current folder for a
// project never saved). Only the file's own name loses its extension: a dot in
// a folder's name stays, and a name without a dot keeps its whole name. A name
// that would be the project itself or the design workbook gets `suffix` before
// its extension ("-aashto" gives "quay-aashto.xls").
QString WorkbookCopyName(const QString& projectPath, const QString& projectTitle,
                         const QString& workbookPath, const QString& suffix);

// Saves a filled workbook as "MS Excel 97" under `name`. A file already there
// is replaced only when the user says Yes; a failed save (string 2141 with the
// name) may be tried once more. True when the copy was saved. Without a
// prompter nothing is asked: an existing file is replaced, a failure ends it.
bool SaveWorkbookCopy(Workbook& book, const QString& name, const QString& caption, Prompter* prompter);

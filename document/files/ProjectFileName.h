#pragma once

#include <QString>

// The rules of project file names. An extension is the text from the last "."
// of the file name (the dot included); a name without a dot has none. A dot in a
// folder name is not an extension.
namespace ProjectFileName {

QString Extension(const QString& path);

// True for the native binary project files: ".grx" and ".wdx", any letter case.
bool IsBinaryProject(const QString& path);
// True when the extension is ".grx", any letter case.
bool HasProjectExtension(const QString& path);

// The name a project is saved under: an extension of a dot and three characters
// other than ".grx" becomes ".grx", a name without an extension gets it; any
// other name stays as it is ("x.data" is written as the user named it).
QString ForSave(const QString& path);

// The name proposed for a new project: the title cut at the first of
// " #%;/\" and the project extension.
QString ProposedName(const QString& title);

// The name proposed for a text export: the path cut before its last "." (when
// the file name has one) and ".txt"; for a project without a file of its own
// (new, or opened from a text), its title and ".txt".
QString TextExportName(const QString& path, const QString& title);

} // namespace ProjectFileName

#pragma once

#include <QString>

#include <map>
#include <vector>

// The string ids the program's sources ask the language pack for, found by
// reading the sources (no build knowledge needed):
// - the arguments of the calls that take a string id (LanguagePack::text, a
//   Prompter's message and askYesNo, FillComboFromResource, the main frame's
//   addIndicator) when they are a number, a named constant or a choice
//   "c ? a : b" of those;
// - every integer constant of a scope named StringId or ending in "String"
//   (DocumentString, FrameworkString, ...), the home of ids used indirectly.
// A constant is looked up in the file of the call, its header and the project
// headers either includes; a qualified name (A::B) anywhere when only one value
// goes by it. Arguments that are variables or sums stay unknown and are left
// out: the scan finds no id that is not one.
namespace SourceStringIds {

struct Use
{
    int id = 0;
    QString file;  // relative to the source root
    QString where; // the call or the constant, for the failure message
};

// Files by their path relative to the source root ("view/CTolvenhartView.cpp").
using Sources = std::map<QString, QString>;

// The .cpp and .h files under `root`, without tests, benchmarks, shipped data,
// scripts and build folders.
Sources Read(const QString& root);

std::vector<Use> Scan(const Sources& sources);

} // namespace SourceStringIds

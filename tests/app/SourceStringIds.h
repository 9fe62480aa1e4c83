#pragma once

#include <QString>

#include <map>
#include <vector>

// The string ids the program's sources ask the language pack for, found by
// reading the sources (no build knowledge needed):
// - the arguments that take a string id, of LanguagePack::text and of every
//   function, constructor or named lambda whose parameter is named as one
//   (textId, captionId, stringId, messageId, titleId or a name ending in one of
//   them with a capital, pitchTextId; emptyText, text, caption, message; a call
//   qualified by its namespace or class counts too: the Prompter's message and askYesNo, FillComboFromResource, the
//   wall sheets' Refuse, errorBox, ...), when they are a number, a named
//   constant, a choice "c ? a : b" of those, a sum (the first of a run of ids,
//   "kFirst + i", where the offset is not known), an element of an array of
//   literal ids, a variable given only such values in its file, the variable
//   of a range-for over a brace list or an array of such values (inside that
//   loop), or a member of a structure ("kRoles[i].caption", "q.textId"):
//   every value the member is given where a structure of its kind is
//   initialised, in a table, a declaration or a brace list handed to a
//   function that takes the structure;
// - what a function named like deleteQuestionId() returns;
// - every integer constant of a scope named StringId or runmsg, or ending in
//   "String" (DocumentString, FrameworkString, ...), the home of ids used
//   indirectly.
// A constant is looked up in the file of the call, its header and the project
// headers either includes; a qualified name (A::B) anywhere when only one value
// goes by it. What stays unknown is left out: the scan finds no id that is not
// one. The later members of a run asked for with an offset are not found.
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

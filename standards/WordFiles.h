#pragma once

#include "standards/WordList.h"
#include "platform/Result.h"

#include <QString>

class Prompter;

// The three word files of the program and their readers. The words are held in
// process-wide lists that drawings and reports read directly; each list keeps its
// texts until it is read again.

inline constexpr int kWordCount = 47;       // main word file
inline constexpr int kOstrelWordCount = 14; // Ostrel module: groups of 7, 2, 3, 2
inline constexpr int kAashtoWordCount = 29; // AASHTO module: groups of 1, 3, 5, 6, 4, 5, 5

extern WordList g_Words;
extern WordList g_OstrelWords;
extern WordList g_AashtoWords;

// Shown once per file read when a word file does not begin with its byte-order mark.
inline constexpr char kMissingByteOrderMarkText[] = "Error reading unicode language file!!";

// What one reading of a word file did.
struct WordFileOutcome
{
    int entriesRead = 0;       // entries filled, from the first on
    bool byteOrderMark = true; // false: the file lacked FF FE and was read from byte 0
    bool lineTooLong = false;  // reading stopped at a line beyond the length cap
};

// Reads the word file at path into words, entry by entry, and stops at the end of
// the file or at an over-long line: the entries from there on keep their texts.
// Lines beyond the list's count are ignored. A missing byte-order mark is told
// through the prompter (an OK box) and the file is read all the same. A file that
// cannot be opened gives an Io error and changes nothing.
Result<WordFileOutcome> readWordFileInto(const QString& path, WordList& words, Prompter& prompter);

// The readers of the three word files, each into its own list.
Result<WordFileOutcome> ReadWordFile(const QString& path, Prompter& prompter);
Result<WordFileOutcome> ReadOstrelWordFile(const QString& path, Prompter& prompter);
Result<WordFileOutcome> ReadAashtoWordFile(const QString& path, Prompter& prompter);

#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

#include <optional>

// How a word-processor search compares text.
struct WordFindOptions
{
    bool matchCase = true;
    bool wholeWord = true;
};

// One search of WordDocument::find.
struct WordFind
{
    QString text;                       // what to look for
    std::optional<QString> replacement; // replaces the found text once when given
    bool caretBehind = false;           // caret behind the found (or replacing) text, else at its start
    QString limit;                      // when not empty: the text must end before the end of the
                                        // first occurrence of this text after the caret
    WordFindOptions options;
};

// A document open in the word processor, as the report engine drives it. The
// document keeps one caret: an empty place in its body text, at the start when
// it opens. Every search runs from the caret to the end of the text; every
// insertion goes to the caret. Sections travel as fragments: rich text held by
// the caller, never the desktop's clipboard.
class WordDocument
{
public:
    virtual ~WordDocument() = default;

    virtual void setCaretToStart() = 0;

    // Searches as `find` says. Not found: false, nothing changes.
    virtual Result<bool> find(const WordFind& find) = 0;

    // Cuts a section: finds `startMarker` from the caret and the first `endMarker`
    // after it, moves the text behind the start marker up to and including the end
    // marker into a fragment, deletes the start marker and leaves the caret where
    // the section stood. Either marker missing: nullopt and nothing changes.
    virtual Result<std::optional<QByteArray>> cutSection(const QString& startMarker,
                                                         const QString& endMarker,
                                                         WordFindOptions options) = 0;

    // Pastes a fragment at the caret; the caret stays at the start of the copy.
    // Returns the number of tables the pasted copy holds.
    virtual Result<int> paste(const QByteArray& fragment) = 0;

    // Inserts text at the caret ("\r" or "\r\n" start a new paragraph, "\t" is a
    // tab); the caret moves behind it.
    virtual Result<void> insertText(const QString& text) = 0;

    // A page break at the caret; the caret moves behind it.
    virtual Result<void> insertPageBreak() = 0;

    // A picture from bytes ("emf" or "png") or from a file at the caret, as one
    // character; the caret moves behind it.
    virtual Result<void> insertPicture(const QByteArray& bytes, const QString& format) = 0;
    virtual Result<void> insertPictureFile(const QString& path) = 0;

    // Replaces every occurrence in the whole document; the caret stays. Returns the count.
    virtual Result<int> replaceAll(const QString& text, const QString& replacement,
                                   WordFindOptions options) = 0;

    // The number of rows of the single table of the last pasted copy (0 when that
    // copy held no table or more than one), and the text of one of its cells
    // (row and column from 1).
    virtual int pastedTableRows() const = 0;
    virtual Result<void> setPastedTableCell(int row, int column, const QString& text) = 0;

    // The body text, paragraphs ended by "\n", a page break as "\f", a picture as
    // U+FFFC; a table of one column its cells' paragraphs, any other table a line
    // for each row, its cells behind tabs.
    virtual Result<QString> plainText() = 0;

    // Brings the document's first table of contents up to date with its
    // headings, each entry's page a reference to its heading's page, which
    // the word processor works out on the paper it lays the text out on;
    // false when the document has none.
    virtual Result<bool> updateContents() = 0;

    // Lets no page break fall inside a section of the text: every paragraph keeps
    // with the one after it, except the last before a heading, a table or a page
    // break; a heading keeps with what follows it, empty paragraphs between
    // them too. A section longer than a page keeps only its head together and
    // breaks where the page ends. The empty paragraphs at the end of the text go.
    virtual Result<void> keepSectionsTogether() = 0;

    // Files saved from now on recommend opening them read-only.
    virtual Result<void> recommendReadOnly() = 0;

    // Saves under a new name; `filter` is the file form ("rtf", "odt", "fodt", "docx", "pdf").
    virtual Result<void> saveAs(const QString& path, const QString& filter) = 0;
};

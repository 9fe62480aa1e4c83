#pragma once

#include "platform/Result.h"
#include "reports/OStack.h"

#include <optional>

class WordDocument;

// The report text engine on a word-processor document. Markers and tags match
// case and whole words; searches run from the caret to the end of the document.
// An error of the word processor stops the engine: that call and every later one
// change nothing, and `error` tells the driver what went wrong.
class OWordStack : public OStack
{
public:
    OWordStack(WordDocument& document, UnitSystem units);
    ~OWordStack() override;

    int CutSection(const QString& name) override;
    bool PopSection() override;
    bool PasteSection(int index) override;
    bool RemoveTag(const QString& name) override;
    void ReplaceTagText(const QString& tag, const QString& text) override;
    bool ReplaceFound(const QString& text, const QString& replacement) override;
    void PageBreak() override;
    void ReplaceAll(const QString& text, const QString& replacement) override;
    bool CanInsertPicture() override;
    bool InsertPicture(const ReportPicture* picture) override;
    bool InsertPictureFile(const QString& path) override;

    // Sets a cell of the single table of the last pasted section; row 1 is the
    // last row the table had when it was pasted, row 0 the one before.
    bool SetCellText(int row, int column, const QString& text);

    bool failed() const { return m_error.has_value(); }
    const std::optional<Error>& error() const { return m_error; }

private:
    bool check(const Result<void>& result);
    template <class T> bool check(const Result<T>& result)
    {
        if (!result.ok() && !m_error)
            m_error = result.error();
        return result.ok();
    }
    void insert(const QString& text) override;

    WordDocument& m_document;
    int m_rowBase = -1; // rows of the current table less one; -1: no current table
    std::optional<Error> m_error;
};

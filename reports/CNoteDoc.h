#pragma once

#include "platform/CommandTarget.h"
#include "platform/Result.h"
#include "reports/RtfPage.h"

#include <QString>
#include <QTextDocument>

#include <functional>

// The Note: a rich-text document ("*.rtf") the user opens, edits and prints, and
// the window a project's rich-text report is written into. It answers the file
// commands Save and Save As; a failed save leaves the old file as it was.
class CNoteDoc : public CommandTarget
{
public:
    CNoteDoc();
    ~CNoteDoc() override;
    CNoteDoc(const CNoteDoc&) = delete;
    CNoteDoc& operator=(const CNoteDoc&) = delete;

    QTextDocument& text() { return m_text; }
    const QString& path() const { return m_path; }

    // The page the text is laid out for, written into the file with it; read
    // from a file that gives one.
    const RtfPage& Page() const { return m_page; }
    void SetPage(const RtfPage& page) { m_page = page; }

    // Reads a rich-text file into this (new) document. A file that cannot be read
    // or is not rich text gives an error and leaves the document empty.
    Result<void> OnOpenDocument(const QString& path);
    // Writes the document as rich text through a temporary file; it becomes the
    // document's file.
    Result<void> OnSaveDocument(const QString& path);

    // The flag of the project whose report window this Note is: 0 while the Note
    // is open, set to 1 when it goes. Not owned; null for a Note the user opened.
    void SetReportFlag(qint32* flag) { m_pReportFlag = flag; }
    // The file that Save writes to; empty makes Save ask for a name.
    void SetPathName(const QString& path) { m_path = path; }
    // Told the file's path each time the document is saved (the window's title
    // follows it).
    void SetSavedListener(std::function<void(const QString& path)> listener)
    {
        m_saved = std::move(listener);
    }

    // Save, or Save As when the document has no file yet; false when cancelled or
    // failed (the user has been told why).
    bool DoSave();
    bool DoSaveAs();

private:
    QTextDocument m_text;
    RtfPage m_page;
    QString m_path;
    qint32* m_pReportFlag = nullptr;
    std::function<void(const QString&)> m_saved;
};

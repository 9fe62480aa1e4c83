#pragma once

#include "reports/OStack.h"
#include "reports/RtfPage.h"

#include <QTextCursor>

#include <vector>

class QTextBlock;
class QTextDocument;

// The report text engine on a rich-text document (the text of a Note). Markers
// and tags are found without regard to case; a section's start marker is found
// anywhere in the text, tags only from the caret on. Sections are kept as rich
// text written by our own writer and pasted by our own reader. Pages and
// picture files are not part of this target: PageBreak inserts no break and
// InsertPictureFile changes nothing. A picture is kept as the metafile it came as (a PNG when it
// has none) and shown across the text width of `page` (of an A4 page with
// margins of 20 and 10 mm when that is no page), no taller than its text height.
class ORichStack : public OStack
{
public:
    ORichStack(QTextDocument& document, UnitSystem units, const RtfPage& page = {});
    ~ORichStack() override;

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

    // Lets no page break fall inside a section of the text when it is printed
    // or saved: every paragraph keeps with the one after it, except the last
    // before a heading (a paragraph all in bold) or a table; a heading keeps
    // with what follows it. A section longer than a page still breaks where the
    // page ends.
    void KeepSectionsTogether();

    // The caret: where the next search starts and the next insertion goes.
    int caret() const { return m_caret.position(); }

private:
    QTextCursor findTag(const QString& tag) const;
    void insert(const QString& text) override;
    void removeEmptyParagraphs(const QTextBlock& first, const QTextBlock& last);

    QTextDocument& m_document;
    QTextCursor m_caret;
    RtfPage m_page;
    // Where each stacked section was cut out: the paragraph its cut left.
    std::vector<QTextCursor> m_cutPlaces;
    // Whether each stacked section holds a table.
    std::vector<bool> m_tableSections;
};

#include "reports/ORichStack.h"

#include "platform/TwipsPerPixel.h"
#include "reports/ReportPicture.h"
#include "reports/RtfPictures.h"
#include "reports/RtfReader.h"
#include "reports/RtfWriter.h"

#include <QColor>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QUuid>

namespace {

// A4 portrait with margins of 20 mm left, 10 mm right, top and bottom, in twips.
constexpr RtfPage kFallbackPage{11906, 16838, 1134, 567, 567, 567, false};

// The size of a metafile's frame in 0.01 mm, from its header; empty for bytes
// that are no enhanced metafile.
QSizeF MetafileFrame(const QByteArray& emf)
{
    if (emf.size() < 40)
        return {};
    const auto word = [&emf](int at) {
        return qint32(quint32(quint8(emf[at])) | quint32(quint8(emf[at + 1])) << 8 |
                      quint32(quint8(emf[at + 2])) << 16 | quint32(quint8(emf[at + 3])) << 24);
    };
    if (word(0) != 1)
        return {};
    return QSizeF(double(word(32)) - word(24), double(word(36)) - word(28));
}

// A heading: a paragraph with text, all of it in bold.
bool IsHeading(const QTextBlock& block)
{
    if (block.text().trimmed().isEmpty())
        return false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.text().trimmed().isEmpty() && fragment.charFormat().fontWeight() < QFont::Bold)
            return false;
    }
    return true;
}

// Where a section from `from` (outside any table it holds) to the end marker
// `end` ends: a section whose end marker stands in a cell of a table that begins
// inside it takes that whole table (the outermost such table), so that the
// table goes into the section's block and out of the text, never a part of it.
int SectionEnd(int from, const QTextCursor& end)
{
    int to = end.selectionEnd();
    QTextCursor at(end.document());
    at.setPosition(to);
    for (QTextFrame* frame = at.currentFrame(); frame && frame->parentFrame();
         frame = frame->parentFrame())
        if (qobject_cast<QTextTable*>(frame) && frame->firstPosition() > from)
            to = std::max(to, frame->lastPosition() + 1);
    return to;
}

// Where a section from its start marker `start` to `to` begins: a section
// whose start marker stands in a cell of a table that ends inside it takes
// that whole table (the outermost such table), as SectionEnd takes a table
// that begins inside it; at the marker's end anywhere else.
int SectionStart(const QTextCursor& start, int to)
{
    int from = start.selectionEnd();
    QTextCursor at(start.document());
    at.setPosition(start.selectionStart());
    for (QTextFrame* frame = at.currentFrame(); frame && frame->parentFrame();
         frame = frame->parentFrame())
        if (qobject_cast<QTextTable*>(frame) && frame->lastPosition() < to)
            from = std::min(from, frame->firstPosition() - 1);
    return from;
}

// Where a section holding a table, pasted at `at`, goes: after the table whose
// last cell ends at `at` (where the rows pasted into a copy of a table's
// section end), and after the table around that when it ends there too; at
// `at` anywhere else. A table pasted into the cell would be a table in a table,
// which no save keeps.
int AfterTablesEndingAt(QTextDocument& document, int at)
{
    QTextCursor cursor(&document);
    cursor.setPosition(at);
    for (QTextTable* table = cursor.currentTable(); table; table = cursor.currentTable()) {
        const QTextTableCell last = table->cellAt(table->rows() - 1, table->columns() - 1);
        if (!last.isValid() || last.lastPosition() != at)
            break;
        at = table->lastPosition() + 1;
        cursor.setPosition(at);
    }
    return at;
}

bool HoldsTable(const QTextDocument& document)
{
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it)
        if (qobject_cast<QTextTable*>(it.currentFrame()))
            return true;
    return false;
}

} // namespace

ORichStack::ORichStack(QTextDocument& document, UnitSystem units, const RtfPage& page)
    : OStack(units), m_document(document), m_caret(&document),
      m_page(page.isValid() && page.textWidth() > 0 && page.textHeight() > 0 ? page : kFallbackPage)
{
    m_kind = kKindRich;
}

ORichStack::~ORichStack() = default;

int ORichStack::CutSection(const QString& name)
{
    const QTextCursor start = m_document.find(startMarker(name), 0);
    if (start.isNull())
        return -1;
    const QTextCursor end = m_document.find(endMarker(name), start.selectionEnd());
    if (end.isNull())
        return -1;
    const int to = SectionEnd(start.selectionEnd(), end);
    const int from = SectionStart(start, to);
    QTextCursor section(&m_document);
    section.setPosition(from);
    section.setPosition(to, QTextCursor::KeepAnchor);
    QTextDocument copy;
    QTextCursor(&copy).insertFragment(section.selection());
    // A section that takes the table of its start marker takes the marker too:
    // it goes from the copy, and from the text with the section.
    const bool markerInSection = from < start.selectionStart();
    if (markerInSection) {
        QTextCursor marker = copy.find(startMarker(name), 0);
        if (!marker.isNull())
            marker.removeSelectedText();
    }
    QByteArray rtf = writeRtf(copy, &m_document);
    const bool holdsTable = HoldsTable(copy);
    section.removeSelectedText();
    if (!markerInSection) {
        QTextCursor marker(&m_document);
        marker.setPosition(start.selectionStart());
        marker.setPosition(start.selectionEnd(), QTextCursor::KeepAnchor);
        marker.removeSelectedText();
        m_caret.setPosition(marker.position());
    } else {
        m_caret.setPosition(section.position());
    }
    const int index = storeBlock(std::move(rtf), endMarker(name));
    if (index >= 0) {
        m_cutPlaces.resize(size_t(index));
        m_cutPlaces.push_back(m_caret);
        m_tableSections.resize(size_t(index));
        m_tableSections.push_back(holdsTable);
    }
    return index;
}

// A section cut out of the template leaves an empty paragraph at its place, and
// its copies pasted there end in one. Once the section is done with, that
// paragraph is only a blank line (in a template of many sections, a page of
// them), so it goes when still empty.
bool ORichStack::PopSection()
{
    if (!popBlock())
        return false;
    if (m_cutPlaces.empty())
        return true;
    const QTextCursor place = m_cutPlaces.back();
    m_cutPlaces.pop_back();
    const QTextBlock left = place.block();
    if (place.atBlockStart() && left.length() <= 1 && left.next().isValid() &&
        QTextCursor(left.next()).currentFrame() == place.currentFrame())
        removeEmptyParagraphs(left, left);
    return true;
}

// Removes the empty paragraphs from `first` to `last` (in one frame, the one
// after `last` in it too); the paragraph after them keeps its format, the caret
// its place among the text.
void ORichStack::removeEmptyParagraphs(const QTextBlock& first, const QTextBlock& last)
{
    const QTextBlock after = last.next();
    const QTextBlockFormat format = after.blockFormat();
    const QTextCharFormat charFormat = after.charFormat();
    QTextCursor blank(&m_document);
    blank.setPosition(first.position());
    blank.setPosition(after.position(), QTextCursor::KeepAnchor);
    blank.removeSelectedText();
    blank.setBlockFormat(format);
    blank.setBlockCharFormat(charFormat);
}

bool ORichStack::PasteSection(int index)
{
    const Block* pasted = block(index);
    if (!pasted)
        return false;
    if (size_t(index) < m_tableSections.size() && m_tableSections[size_t(index)])
        m_caret.setPosition(AfterTablesEndingAt(m_document, m_caret.position()));
    const int at = m_caret.position();
    // A copy that begins with its own paragraph break, pasted at the empty first
    // paragraph of a table's cell, begins the cell: the empty paragraph would
    // only be a blank line above the copy's first line.
    const QTextBlock caretBlock = m_caret.block();
    QTextTable* const table = m_caret.currentTable();
    const bool cellStart = table && caretBlock.length() <= 1 &&
                           caretBlock.position() == table->cellAt(at).firstPosition();
    QTextCursor cursor(&m_document);
    cursor.setPosition(at);
    if (!readRtf(pasted->data, cursor).ok())
        return false;
    if (cellStart) {
        const QTextBlock blank = m_document.findBlock(at);
        const QTextBlock first = blank.next();
        if (blank.length() <= 1 && first.isValid() &&
            table->cellAt(first.position()) == table->cellAt(at)) {
            const QTextBlockFormat format = first.blockFormat();
            const QTextCharFormat charFormat = first.charFormat();
            QTextCursor join(&m_document);
            join.setPosition(first.position());
            join.deletePreviousChar();
            join.setBlockFormat(format);
            join.setBlockCharFormat(charFormat);
        }
    }
    m_caret.setPosition(at);
    enterCopy(pasted->endMarker);
    return true;
}

QTextCursor ORichStack::findTag(const QString& tag) const
{
    QTextCursor found = m_document.find(tag, m_caret.position());
    const QString limit = copyLimit();
    if (found.isNull() || limit.isEmpty())
        return found;
    const QTextCursor end = m_document.find(limit, m_caret.position());
    if (!end.isNull() && found.selectionEnd() > end.selectionEnd())
        return QTextCursor();
    return found;
}

bool ORichStack::RemoveTag(const QString& name)
{
    const QString tag = u'#' + name + u'#';
    QTextCursor found = findTag(tag);
    if (found.isNull())
        return false;
    found.removeSelectedText();
    m_caret.setPosition(found.position());
    leaveCopyIfEnd(tag);
    return true;
}

void ORichStack::ReplaceTagText(const QString& tag, const QString& text)
{
    ReplaceFound(tag, text);
}

bool ORichStack::ReplaceFound(const QString& text, const QString& replacement)
{
    QTextCursor found = findTag(text);
    if (found.isNull())
        return false;
    found.removeSelectedText();
    m_caret.setPosition(found.position());
    insert(replacement);
    return true;
}

// Inserts at the caret in the format of the text there; "\r\n", "\r" and "\n"
// each start a new paragraph.
void ORichStack::insert(const QString& text)
{
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(u'\r', u'\n');
    const QStringList lines = normalised.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            m_caret.insertBlock();
        if (!lines[i].isEmpty())
            m_caret.insertText(lines[i]);
    }
}

// Every section cut out of the template leaves an empty paragraph at its place.
// Where the word processor would start a new page they are only blank lines (a
// page of them and more), so the empty paragraphs right before the caret's go.
// A paragraph holding anything, a picture too, or a table ends the run.
void ORichStack::PageBreak()
{
    if (!m_caret.atBlockStart())
        return;
    QTextFrame* const frame = m_caret.currentFrame();
    const QTextBlock caretBlock = m_caret.block();
    QTextBlock first = caretBlock;
    for (QTextBlock previous = first.previous();
         previous.isValid() && previous.length() <= 1 && QTextCursor(previous).currentFrame() == frame;
         previous = previous.previous())
        first = previous;
    if (first != caretBlock)
        removeEmptyParagraphs(first, caretBlock.previous());
}

void ORichStack::ReplaceAll(const QString& text, const QString& replacement)
{
    if (text.isEmpty())
        return;
    int from = 0;
    for (QTextCursor found = m_document.find(text, from); !found.isNull();
         found = m_document.find(text, from)) {
        found.insertText(replacement);
        from = found.position();
    }
    m_caret.setPosition(0);
}

void ORichStack::KeepSectionsTogether()
{
    QTextFrame* const root = m_document.rootFrame();
    QTextCursor cursor(&m_document);
    cursor.beginEditBlock();
    // An empty paragraph right under a heading belongs to it, as what follows does.
    bool underHeading = false;
    for (auto it = root->begin(); !it.atEnd(); ++it) {
        if (it.currentFrame()) {
            underHeading = false;
            continue;
        }
        const QTextBlock block = it.currentBlock();
        auto next = it;
        ++next;
        const bool beforeBoundary = next.atEnd() || next.currentFrame() || IsHeading(next.currentBlock());
        const bool heading = IsHeading(block);
        const bool empty = block.length() <= 1;
        QTextBlockFormat format = block.blockFormat();
        const bool keep = heading || (empty && underHeading) || !beforeBoundary;
        underHeading = heading || (empty && underHeading);
        if (keep == format.boolProperty(rtfparagraph::kKeepWithNext))
            continue;
        if (keep)
            format.setProperty(rtfparagraph::kKeepWithNext, true);
        else
            format.clearProperty(rtfparagraph::kKeepWithNext);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    cursor.endEditBlock();
}

bool ORichStack::CanInsertPicture()
{
    return true;
}

bool ORichStack::InsertPicture(const ReportPicture* picture)
{
    if (!picture || picture->isNull())
        return false;
    NewLines(1);
    QImage image;
    if (!picture->png.isEmpty())
        image.loadFromData(picture->png, "PNG");
    // The picture's own proportions: the metafile's frame, else the bitmap's.
    QSizeF own = picture->emf.isEmpty() ? QSizeF() : MetafileFrame(picture->emf);
    if (!(own.width() > 0 && own.height() > 0))
        own = image.isNull() ? QSizeF(320, 240) : QSizeF(image.size());
    const bool unshown = image.isNull();
    if (unshown) {
        // Nothing to show on the screen: a grey box keeps the picture's place.
        image = QImage(320, int(std::clamp(320 * own.height() / own.width(), 1.0, 4000.0)),
                       QImage::Format_RGB32);
        image.fill(QColor(220, 220, 220));
    }
    // Across the text width of the page, no taller than its text height (twips).
    double width = m_page.textWidth();
    double height = width * own.height() / own.width();
    if (height > m_page.textHeight()) {
        width *= m_page.textHeight() / height;
        height = m_page.textHeight();
    }
    const QString name = QStringLiteral("report-picture:") + QUuid::createUuid().toString(QUuid::Id128);
    m_document.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(width / std::max(g_TwipsPerPixelX, 1));
    format.setHeight(height / std::max(g_TwipsPerPixelY, 1));
    if (!picture->emf.isEmpty()) {
        // Written as the metafile, so it prints sharp at any size.
        format.setProperty(rtfpicture::kBytes, picture->emf);
        format.setProperty(rtfpicture::kKind, QByteArray("emfblip"));
    }
    if (unshown)
        format.setProperty(rtfpicture::kUnshown, true);
    m_caret.insertImage(format);
    return true;
}

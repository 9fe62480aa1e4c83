#include "reports/OWordStack.h"

#include "platform/office/WordDocument.h"
#include "reports/ReportPicture.h"

OWordStack::OWordStack(WordDocument& document, UnitSystem units)
    : OStack(units), m_document(document)
{
    m_kind = kKindWord;
    m_document.setCaretToStart();
}

OWordStack::~OWordStack() = default;

bool OWordStack::check(const Result<void>& result)
{
    if (!result.ok() && !m_error)
        m_error = result.error();
    return result.ok();
}

int OWordStack::CutSection(const QString& name)
{
    if (failed())
        return -1;
    const auto cut = m_document.cutSection(startMarker(name), endMarker(name), WordFindOptions{});
    if (!check(cut) || !cut.value())
        return -1;
    return storeBlock(*cut.value(), endMarker(name));
}

bool OWordStack::PopSection()
{
    return popBlock();
}

bool OWordStack::PasteSection(int index)
{
    const Block* pasted = block(index);
    if (!pasted || failed())
        return false;
    const auto tables = m_document.paste(pasted->data);
    m_rowBase = -1;
    if (!check(tables))
        return false;
    if (tables.value() == 1)
        m_rowBase = m_document.pastedTableRows() - 1;
    enterCopy(pasted->endMarker);
    return true;
}

bool OWordStack::RemoveTag(const QString& name)
{
    if (failed())
        return false;
    const QString tag = u'#' + name + u'#';
    WordFind find{tag, QString(), false, copyLimit(), {}};
    const auto found = m_document.find(find);
    if (!check(found) || !found.value())
        return false;
    leaveCopyIfEnd(tag);
    return true;
}

void OWordStack::ReplaceTagText(const QString& tag, const QString& text)
{
    ReplaceFound(tag, text);
}

bool OWordStack::ReplaceFound(const QString& text, const QString& replacement)
{
    if (failed())
        return false;
    const auto found = m_document.find(WordFind{text, replacement, true, copyLimit(), {}});
    return check(found) && found.value();
}

void OWordStack::insert(const QString& text)
{
    if (!failed())
        check(m_document.insertText(text));
}

void OWordStack::PageBreak()
{
    if (!failed())
        check(m_document.insertPageBreak());
}

void OWordStack::ReplaceAll(const QString& text, const QString& replacement)
{
    if (!failed())
        check(m_document.replaceAll(text, replacement, WordFindOptions{}));
}

bool OWordStack::CanInsertPicture()
{
    return true;
}

bool OWordStack::InsertPicture(const ReportPicture* picture)
{
    if (!picture || picture->isNull() || failed())
        return false;
    NewLines(1);
    const bool emf = !picture->emf.isEmpty();
    return check(m_document.insertPicture(emf ? picture->emf : picture->png,
                                          emf ? QStringLiteral("emf") : QStringLiteral("png")));
}

bool OWordStack::InsertPictureFile(const QString& path)
{
    if (failed())
        return false;
    return check(m_document.insertPictureFile(path));
}

bool OWordStack::SetCellText(int row, int column, const QString& text)
{
    // A cell outside the table (a template whose table has fewer rows or
    // columns than the report fills) is left alone, as a missing table is.
    if (m_rowBase < 0 || failed() || row > 1 || m_rowBase + row < 1 || column < 1)
        return false;
    return check(m_document.setPastedTableCell(m_rowBase + row, column, text));
}

#include "platform/office/LibreOfficeSuite.h"

#include "platform/office/OfficeProgram.h"
#include "platform/office/TabLineTables.h"

#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XContentEnumerationAccess.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/datatransfer/UnsupportedFlavorException.hpp>
#include <com/sun/star/datatransfer/XTransferable.hpp>
#include <com/sun/star/datatransfer/XTransferableSupplier.hpp>
#include <com/sun/star/document/XDocumentInsertable.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/graphic/GraphicProvider.hpp>
#include <com/sun/star/graphic/XGraphic.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/script/provider/XScriptProviderSupplier.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCalculatable.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangeMovement.hpp>
#include <com/sun/star/sheet/XSheetOperation.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/style/BreakType.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/ControlCharacter.hpp>
#include <com/sun/star/text/ReferenceFieldPart.hpp>
#include <com/sun/star/text/ReferenceFieldSource.hpp>
#include <com/sun/star/text/TextContentAnchorType.hpp>
#include <com/sun/star/text/XBookmarksSupplier.hpp>
#include <com/sun/star/text/XDocumentIndex.hpp>
#include <com/sun/star/text/XDocumentIndexesSupplier.hpp>
#include <com/sun/star/text/XPageCursor.hpp>
#include <com/sun/star/text/XParagraphCursor.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextFieldsSupplier.hpp>
#include <com/sun/star/text/XTextRangeCompare.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>
#include <com/sun/star/text/XTextViewCursor.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XRefreshable.hpp>
#include <com/sun/star/util/XReplaceable.hpp>
#include <com/sun/star/util/XSearchable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <cppuhelper/implbase1.hxx>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>
#include <sys/types.h>
#include <unistd.h>

using namespace com::sun::star;
using uno::Any;
using uno::Reference;
using uno::Sequence;
using uno::UNO_QUERY;
using uno::UNO_QUERY_THROW;
using rtl::OUString;

namespace {

// How long the office may take to go down when asked to (its start: OfficeProgram::kStartLimit).
constexpr int kLoadAttempts = 3;
constexpr int kLoadRetryMilliseconds = 700;
constexpr int kQuitMilliseconds = 30000;

OUString toOU(const QString& text)
{
    return OUString(reinterpret_cast<const sal_Unicode*>(text.utf16()), sal_Int32(text.size()));
}

QString toQ(const OUString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getStr()), text.getLength());
}

OUString fileUrl(const QString& path)
{
    return toOU(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded));
}

Sequence<beans::PropertyValue> properties(std::initializer_list<beans::PropertyValue> list)
{
    return Sequence<beans::PropertyValue>(list.begin(), sal_Int32(list.size()));
}

beans::PropertyValue property(const char* name, const Any& value)
{
    beans::PropertyValue p;
    p.Name = OUString::createFromAscii(name);
    p.Value = value;
    return p;
}

Error officeError(const QString& what, const uno::Exception& e)
{
    QString message = what;
    if (!e.Message.isEmpty())
        message += QStringLiteral(" (") + toQ(e.Message) + u')';
    return Error{Error::Failed, message};
}

// A cursor seen as the range it is.
Reference<text::XTextRange> asRange(const Reference<text::XTextCursor>& cursor)
{
    return Reference<text::XTextRange>(cursor.get());
}

Error lostError()
{
    return Error{Error::Failed, QStringLiteral("The office program does not answer.")};
}

// Runs `body` and turns every exception of the office into an error.
template <class T, class F> Result<T> guarded(const QString& what, F&& body)
{
    try {
        return body();
    } catch (const uno::RuntimeException& e) {
        return officeError(what + QStringLiteral(": the office program does not answer"), e);
    } catch (const uno::Exception& e) {
        return officeError(what, e);
    } catch (...) {
        return lostError();
    }
}

// The same for a body that yields nothing; it returns true when done.
template <class F> Result<void> guardedVoid(const QString& what, F&& body)
{
    const Result<bool> done = guarded<bool>(what, std::forward<F>(body));
    return done.ok() ? Result<void>() : Result<void>(done.error());
}

// The local UNO environment, made once for the life of the program.
Reference<uno::XComponentContext> localContext()
{
    static std::once_flag once;
    static Reference<uno::XComponentContext> context;
    std::call_once(once, [] {
        if (qEnvironmentVariableIsEmpty("URE_BOOTSTRAP"))
            qputenv("URE_BOOTSTRAP",
                    ("vnd.sun.star.pathname:" + LibreOfficeSuite::programDir() + "/fundamentalrc")
                        .toUtf8());
        try {
            context = cppu::defaultBootstrap_InitialComponentContext();
        } catch (...) {
            context.clear();
        }
    });
    return context;
}

// A section on its way into a document: rich text offered as a transfer object,
// so that nothing goes through the desktop's clipboard.
class RtfTransferable : public cppu::WeakImplHelper1<datatransfer::XTransferable>
{
public:
    explicit RtfTransferable(const QByteArray& rtf) : m_rtf(rtf) {}

    static datatransfer::DataFlavor flavor()
    {
        datatransfer::DataFlavor f;
        f.MimeType = "text/rtf";
        f.HumanPresentableName = "Rich Text Format";
        f.DataType = cppu::UnoType<Sequence<sal_Int8>>::get();
        return f;
    }

    Any SAL_CALL getTransferData(const datatransfer::DataFlavor& f) override
    {
        if (!isDataFlavorSupported(f))
            throw datatransfer::UnsupportedFlavorException();
        return Any(Sequence<sal_Int8>(reinterpret_cast<const sal_Int8*>(m_rtf.constData()),
                                      sal_Int32(m_rtf.size())));
    }
    Sequence<datatransfer::DataFlavor> SAL_CALL getTransferDataFlavors() override
    {
        const datatransfer::DataFlavor f = flavor();
        return Sequence<datatransfer::DataFlavor>(&f, 1);
    }
    sal_Bool SAL_CALL isDataFlavorSupported(const datatransfer::DataFlavor& f) override
    {
        return f.MimeType.startsWith("text/rtf");
    }

private:
    QByteArray m_rtf;
};

bool startsAndEndsWithWordChar(const QString& text)
{
    auto word = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    return !text.isEmpty() && word(text.front()) && word(text.back());
}

// Saves through a temporary file beside the target, so a failed save leaves the old file.
Result<void> storeSafely(const uno::BaseReference& document, const QString& path,
                         const QString& filter)
{
    static const QHash<QString, const char*> filters = {
        {QStringLiteral("rtf"), "Rich Text Format"},
        {QStringLiteral("odt"), "writer8"},
        {QStringLiteral("docx"), "MS Word 2007 XML"},
        {QStringLiteral("pdf"), "writer_pdf_Export"},
        {QStringLiteral("ods"), "calc8"},
        {QStringLiteral("xlsx"), "Calc MS Excel 2007 XML"},
        {QStringLiteral("txt"), "Text"},
        {QStringLiteral("xls"), "MS Excel 97"},
        {QStringLiteral("fodt"), "OpenDocument Text Flat XML"}};
    // A form is named by its extension or by the office's own filter name.
    auto known = filters.find(filter);
    for (auto f = filters.begin(); known == filters.end() && f != filters.end(); ++f)
        if (filter == QLatin1String(*f))
            known = f;
    if (known == filters.end())
        return Error{Error::BadFormat, QStringLiteral("Unknown file form: %1").arg(filter)};
    const QString temp = path + QStringLiteral(".saving");
    QFile::remove(temp);
    auto stored = guarded<bool>(QStringLiteral("The document could not be saved"), [&] {
        Reference<frame::XStorable>(document, UNO_QUERY_THROW)->storeToURL(fileUrl(temp), properties({property("FilterName", Any(OUString::createFromAscii(*known))),
                                             property("Overwrite", Any(true))}));
        return true;
    });
    if (!stored.ok()) {
        QFile::remove(temp);
        return stored.error();
    }
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temp);
        return Error{Error::Io, QStringLiteral("%1 could not be written.").arg(path)};
    }
    return {};
}

void closeQuietly(const Reference<lang::XComponent>& component)
{
    try {
        Reference<util::XCloseable> closeable(component, UNO_QUERY);
        if (closeable.is())
            closeable->close(true);
        else if (component.is())
            component->dispose();
    } catch (...) {
        // The office may be gone already; nothing is left to close then.
    }
}

class UnoWordDocument : public WordDocument
{
public:
    UnoWordDocument(Reference<lang::XComponent> component, Reference<uno::XComponentContext> context)
        : m_component(std::move(component)), m_context(std::move(context))
    {
        m_document.set(m_component, UNO_QUERY_THROW);
        m_caret = m_document->getText()->createTextCursorByRange(m_document->getText()->getStart());
    }
    ~UnoWordDocument() override { closeQuietly(m_component); }

    void setCaretToStart() override
    {
        try {
            m_caret = m_document->getText()->createTextCursorByRange(m_document->getText()->getStart());
        } catch (...) {
        }
    }

    Result<bool> find(const WordFind& f) override
    {
        return guarded<bool>(QStringLiteral("The search failed"), [&] {
            Reference<text::XTextRange> found = findFrom(m_caret, f.text, f.options);
            if (!found.is())
                return false;
            if (!f.limit.isEmpty()) {
                Reference<text::XTextRange> limit = findFrom(m_caret, f.limit, f.options);
                if (limit.is() && endsAfter(found, limit))
                    return false;
            }
            if (f.replacement && f.caretBehind) {
                found->setString(OUString());
                Reference<text::XTextCursor> cursor = cursorAt(found);
                insertPieces(cursor, *f.replacement);
                m_caret = cursor;
            } else {
                if (f.replacement)
                    found->setString(toOU(*f.replacement));
                m_caret = cursorAt(f.caretBehind ? found->getEnd() : found->getStart());
            }
            return true;
        });
    }

    Result<std::optional<QByteArray>> cutSection(const QString& startMarker, const QString& endMarker,
                                                 WordFindOptions options) override
    {
        using Cut = std::optional<QByteArray>;
        return guarded<Cut>(QStringLiteral("The section could not be cut"), [&]() -> Cut {
            Reference<text::XTextRange> start = findFrom(m_caret, startMarker, options);
            if (!start.is())
                return std::nullopt;
            Reference<text::XTextRange> end = findFrom(cursorAt(start->getEnd()), endMarker, options);
            if (!end.is())
                return std::nullopt;
            Reference<text::XTextCursor> body = start->getText()->createTextCursorByRange(start->getEnd());
            body->gotoRange(throughTableOf(start, end), true);
            QByteArray rtf = transferOf(asRange(body));
            if (rtf.isEmpty())
                throw uno::RuntimeException("no rich text for the section");
            // Rich text does not carry a table's repeated heading rows: they are
            // kept here for the copies pasted from it.
            std::vector<sal_Int32> headings;
            bool repeated = false;
            for (const Reference<text::XTextTable>& table : tablesIn(asRange(body))) {
                headings.push_back(headingRows(table));
                repeated = repeated || headings.back() > 0;
            }
            if (repeated)
                m_headingRows.insert(rtf, headings);
            removeRange(body);
            start->setString(OUString());
            m_caret = cursorAt(start->getStart());
            return rtf;
        });
    }

    Result<int> paste(const QByteArray& fragment) override
    {
        return guarded<int>(QStringLiteral("The section could not be pasted"), [&] {
            const QSet<QString> before = tableNames();
            // A sentinel keeps the place of the copy's start while the office inserts it.
            const OUString sentinel = toOU(QStringLiteral("\uE000") + QUuid::createUuid().toString());
            Reference<text::XTextCursor> cursor = cursorAt(m_caret);
            cursor->getText()->insertString(asRange(cursor), sentinel, false);
            Reference<text::XTextCursor> after = cursorAt(cursor->getEnd());
            insertRtf(after, fragment);
            WordFindOptions exact{true, false};
            Reference<text::XTextRange> mark = findFrom(m_document->getText()->getStart(),
                                                        toQ(sentinel), exact);
            if (!mark.is())
                throw uno::RuntimeException("the pasted section lost its place");
            mark->setString(OUString());
            m_caret = cursorAt(mark->getStart());
            dropEmptyFirstLineOfCell(m_caret);
            m_table.clear();
            const QSet<QString> added = tableNames() - before;
            if (added.size() == 1) {
                Reference<container::XNameAccess> tables(
                    Reference<text::XTextTablesSupplier>(m_document, UNO_QUERY_THROW)->getTextTables());
                m_table.set(tables->getByName(toOU(*added.begin())), UNO_QUERY);
            }
            const auto headings = m_headingRows.constFind(fragment);
            if (headings != m_headingRows.cend()) {
                const std::vector<Reference<text::XTextTable>> tables = inOrder(added);
                for (size_t i = 0; i < tables.size() && i < headings->size(); ++i)
                    if ((*headings)[i] > 0) {
                        Reference<beans::XPropertySet> props(tables[i], UNO_QUERY_THROW);
                        props->setPropertyValue("RepeatHeadline", Any(true));
                        props->setPropertyValue("HeaderRowCount", Any((*headings)[i]));
                    }
            }
            return int(added.size());
        });
    }

    Result<void> insertText(const QString& text) override
    {
        return guardedVoid(QStringLiteral("The text could not be inserted"), [&] {
            Reference<text::XTextCursor> cursor = cursorAt(m_caret);
            insertPieces(cursor, text);
            m_caret = cursor;
            return true;
        });
    }

    // Where a section ending at `end` is cut to: the end of its end marker, or,
    // where that marker stands in a cell of a table of the section's own text,
    // the end of that table: the whole table goes with the section, and the
    // paragraph after it joins the one the section began in.
    Reference<text::XTextRange> throughTableOf(const Reference<text::XTextRange>& start,
                                               const Reference<text::XTextRange>& end) const
    {
        Reference<text::XText> own = start->getText();
        if (end->getText() == own)
            return end->getEnd();
        Reference<beans::XPropertySet> at(cursorAt(end), UNO_QUERY_THROW);
        Reference<text::XTextTable> table;
        if (!(at->getPropertyValue("TextTable") >>= table) || !table.is())
            throw uno::Exception("the end marker of the section stands in a frame", nullptr);
        Reference<text::XTextRangeCompare> compare(own, UNO_QUERY_THROW);
        Reference<text::XTextRange> anchor = table->getAnchor();
        bool inside = false;
        try {
            inside = anchor.is() && compare->compareRegionStarts(start, anchor) >= 0;
        } catch (const lang::IllegalArgumentException&) {
            inside = false;
        }
        if (!inside)
            throw uno::Exception(
                "the end marker of the section stands in a table that begins before it", nullptr);
        Reference<text::XParagraphCursor> after(own->createTextCursorByRange(start->getEnd()),
                                                UNO_QUERY_THROW);
        for (int guard = 0; guard < 1000000 && after->gotoNextParagraph(false); ++guard) {
            try {
                if (compare->compareRegionStarts(
                        anchor, Reference<text::XTextRange>(after, UNO_QUERY_THROW)) > 0)
                    return after->getStart();
            } catch (const lang::IllegalArgumentException&) {
            }
        }
        throw uno::Exception("no paragraph follows the table that ends the section", nullptr);
    }

    // A copy pasted at the empty first paragraph of a table cell, the copy
    // beginning with a paragraph break, begins the cell: the empty paragraph
    // above its first line goes, and `caret` stands at the copy's start.
    void dropEmptyFirstLineOfCell(Reference<text::XTextCursor>& caret) const
    {
        Reference<beans::XPropertySet> at(caret, UNO_QUERY);
        Reference<text::XTextTable> table;
        if (!at.is() || !(at->getPropertyValue("TextTable") >>= table) || !table.is())
            return;
        Reference<text::XText> cell = caret->getText();
        Reference<text::XParagraphCursor> line(cell->createTextCursorByRange(caret->getStart()),
                                               UNO_QUERY_THROW);
        if (!line->isStartOfParagraph() || !line->isEndOfParagraph())
            return;
        Reference<text::XParagraphCursor> before(cell->createTextCursorByRange(caret->getStart()),
                                                 UNO_QUERY_THROW);
        if (before->gotoPreviousParagraph(false))
            return;
        Reference<text::XParagraphCursor> next(cell->createTextCursorByRange(caret->getStart()),
                                               UNO_QUERY_THROW);
        if (!next->gotoNextParagraph(false))
            return;
        line->gotoRange(next->getStart(), true);
        line->setString(OUString());
        caret = cursorAt(line->getStart());
    }

    // Every section cut out of the template leaves an empty paragraph at its
    // place. Before a page break they are blank lines that can fill a page of
    // their own, so the empty paragraphs right before the caret's paragraph go.
    // A paragraph holding anything (a picture too) or a table ends the run.
    void dropEmptyParagraphsBefore(const Reference<text::XTextCursor>& caret)
    {
        Reference<text::XText> text = caret->getText();
        Reference<text::XParagraphCursor> at(text->createTextCursorByRange(caret->getStart()),
                                             UNO_QUERY_THROW);
        if (!at->isStartOfParagraph())
            return;
        for (int guard = 0; guard < 10000; ++guard) {
            Reference<text::XParagraphCursor> previous(text->createTextCursorByRange(at->getStart()),
                                                       UNO_QUERY_THROW);
            if (!previous->gotoPreviousParagraph(false))
                return;
            previous->gotoRange(at->getStart(), true);
            if (!onlyEmptyParagraphs(Reference<text::XTextRange>(previous, UNO_QUERY_THROW)))
                return;
            previous->setString(OUString());
        }
    }

    // True when the range holds two paragraphs, the first without any portion
    // but empty text: the previous paragraph and the start of the caret's.
    static bool onlyEmptyParagraphs(const Reference<text::XTextRange>& range)
    {
        Reference<container::XEnumerationAccess> access(range, UNO_QUERY);
        if (!access.is())
            return false;
        Reference<container::XEnumeration> items = access->createEnumeration();
        int paragraphs = 0;
        while (items->hasMoreElements()) {
            Reference<lang::XServiceInfo> item(items->nextElement(), UNO_QUERY);
            if (!item.is() || !item->supportsService("com.sun.star.text.Paragraph"))
                return false;
            if (++paragraphs > 2)
                return false;
            Reference<container::XEnumerationAccess> parts(item, UNO_QUERY);
            if (!parts.is())
                return false;
            Reference<container::XEnumeration> portions = parts->createEnumeration();
            while (portions->hasMoreElements()) {
                Reference<beans::XPropertySet> portion(portions->nextElement(), UNO_QUERY);
                OUString type;
                if (!portion.is() || !(portion->getPropertyValue("TextPortionType") >>= type))
                    return false;
                if (type == "SoftPageBreak")
                    continue;
                Reference<text::XTextRange> piece(portion, UNO_QUERY);
                if (type != "Text" || !piece.is() || !piece->getString().isEmpty())
                    return false;
            }
        }
        return paragraphs == 2;
    }

    Result<void> insertPageBreak() override
    {
        return guardedVoid(QStringLiteral("The page break could not be inserted"), [&] {
            dropEmptyParagraphsBefore(m_caret);
            Reference<text::XTextCursor> cursor = cursorAt(m_caret);
            cursor->getText()->insertControlCharacter(asRange(cursor), text::ControlCharacter::PARAGRAPH_BREAK,
                                                      false);
            Reference<beans::XPropertySet>(cursor, UNO_QUERY_THROW)
                ->setPropertyValue("BreakType", Any(style::BreakType_PAGE_BEFORE));
            m_caret = cursor;
            return true;
        });
    }

    Result<void> insertPicture(const QByteArray& bytes, const QString& format) override
    {
        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/gravolux-picture-XXXXXX.") + format);
        if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
            return Error{Error::Io, QStringLiteral("The picture could not be handed to the office program.")};
        file.close();
        return insertPictureFile(file.fileName());
    }

    Result<void> insertPictureFile(const QString& path) override
    {
        return guardedVoid(QStringLiteral("The picture could not be inserted"), [&] {
            Reference<graphic::XGraphicProvider> provider = graphic::GraphicProvider::create(m_context);
            Reference<graphic::XGraphic> picture =
                provider->queryGraphic(properties({property("URL", Any(fileUrl(path)))}));
            if (!picture.is())
                throw uno::RuntimeException("not a picture");
            Reference<lang::XMultiServiceFactory> factory(m_document, UNO_QUERY_THROW);
            Reference<text::XTextContent> object(
                factory->createInstance("com.sun.star.text.TextGraphicObject"), UNO_QUERY_THROW);
            Reference<beans::XPropertySet> props(object, UNO_QUERY_THROW);
            props->setPropertyValue("Graphic", Any(picture));
            props->setPropertyValue("AnchorType", Any(text::TextContentAnchorType_AS_CHARACTER));
            // The picture at its own size, narrowed to the text width of a page,
            // held as a share of the text width of the page it is written on:
            // the office fits it, its height in proportion, to the paper it
            // lays the report out on, a narrower one too.
            Reference<text::XTextCursor> cursor = cursorAt(m_caret);
            awt::Size size;
            Reference<beans::XPropertySet> graphicProps(picture, UNO_QUERY);
            if (graphicProps.is() && (graphicProps->getPropertyValue("Size100thMM") >>= size) &&
                size.Width > 0 && size.Height > 0) {
                constexpr sal_Int32 kMaxWidth = 16000; // 0.01 mm
                if (size.Width > kMaxWidth) {
                    size.Height = sal_Int32(qint64(size.Height) * kMaxWidth / size.Width);
                    size.Width = kMaxWidth;
                }
                props->setPropertyValue("Size", Any(size));
                const sal_Int32 textWidth = TextWidthAt(m_document, asRange(cursor));
                if (textWidth > 0) {
                    props->setPropertyValue("RelativeWidth",
                                            Any(ShareOfTextWidth(size.Width, textWidth)));
                    props->setPropertyValue("IsSyncHeightToWidth", Any(true));
                }
            }
            cursor->getText()->insertTextContent(asRange(cursor), object, false);
            // The caret goes behind the picture, where the cursor stands after it.
            m_caret = cursor;
            return true;
        });
    }

    Result<int> replaceAll(const QString& text, const QString& replacement,
                           WordFindOptions options) override
    {
        return guarded<int>(QStringLiteral("The text could not be replaced"), [&] {
            Reference<util::XReplaceable> replaceable(m_document, UNO_QUERY_THROW);
            Reference<util::XReplaceDescriptor> descriptor = replaceable->createReplaceDescriptor();
            descriptor->setSearchString(toOU(text));
            descriptor->setReplaceString(toOU(replacement));
            setOptions(descriptor, text, options);
            return int(replaceable->replaceAll(Reference<util::XSearchDescriptor>(descriptor.get())));
        });
    }

    int pastedTableRows() const override
    {
        try {
            return m_table.is() ? int(m_table->getRows()->getCount()) : 0;
        } catch (...) {
            return 0;
        }
    }

    Result<void> setPastedTableCell(int row, int column, const QString& text) override
    {
        return guardedVoid(QStringLiteral("The table cell could not be set"), [&] {
            if (!m_table.is() || row < 1 || column < 1)
                throw uno::RuntimeException("no such cell");
            Reference<table::XCellRange> cells(m_table, UNO_QUERY_THROW);
            Reference<text::XText> cell(cells->getCellByPosition(column - 1, row - 1), UNO_QUERY_THROW);
            cell->setString(toOU(text));
            return true;
        });
    }

    Result<QString> plainText() override
    {
        return guarded<QString>(QStringLiteral("The text could not be read"), [&] {
            QString out;
            appendText(m_document->getText(), out);
            return out;
        });
    }

    Result<void> saveAs(const QString& path, const QString& filter) override
    {
        return storeSafely(m_document, path, filter);
    }

    Result<bool> updateContents() override
    {
        return guarded<bool>(QStringLiteral("The table of contents could not be updated"), [&] {
            Reference<text::XDocumentIndexesSupplier> supplier(m_document, UNO_QUERY_THROW);
            Reference<container::XIndexAccess> indexes = supplier->getDocumentIndexes();
            for (sal_Int32 i = 0; i < indexes->getCount(); ++i) {
                Reference<lang::XServiceInfo> index(indexes->getByIndex(i), UNO_QUERY);
                if (index.is() && index->supportsService("com.sun.star.text.ContentIndex")) {
                    // The page numbers are read from the layout: every page laid out
                    // first, and once more after the list has taken its new length.
                    Reference<util::XRefreshable> contents(index, UNO_QUERY_THROW);
                    for (int pass = 0; pass < 2; ++pass) {
                        (void)laidOutPages();
                        contents->refresh();
                    }
                    pageNumbersAsReferences(
                        Reference<text::XDocumentIndex>(index, UNO_QUERY_THROW));
                    return true;
                }
            }
            return false;
        });
    }

    Result<void> keepSectionsTogether() override
    {
        return guardedVoid(QStringLiteral("The report's pages could not be laid out"), [&] {
            FitTablesToTextWidth(m_document);
            std::vector<BodyItem> items = bodyItems();
            if (dropBlankRuns(items))
                items = bodyItems();
            const std::vector<bool> keep = keptWithNext(items);
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].props.is())
                    items[i].props->setPropertyValue("ParaKeepTogether", Any(bool(keep[i])));
            dropBreaksAfterShortPages(items);
            breakBeforeSectionsAfterPictures(bodyItems());
            breakBeforeStrandedHeadings(bodyItems());
            hideParagraphAfterLastTable(bodyItems());
            return true;
        });
    }

    Result<void> recommendReadOnly() override
    {
        return guardedVoid(QStringLiteral("The document could not be marked read-only"), [&] {
            Reference<lang::XMultiServiceFactory> factory(m_document, UNO_QUERY_THROW);
            Reference<beans::XPropertySet> settings(
                factory->createInstance("com.sun.star.text.DocumentSettings"), UNO_QUERY_THROW);
            settings->setPropertyValue("LoadReadonly", Any(true));
            return true;
        });
    }

private:
    // A paragraph or table of the body text, as the layout sees it.
    struct BodyItem
    {
        Reference<beans::XPropertySet> props; // the paragraph; empty for a table
        Reference<text::XTextRange> range;    // the paragraph's text
        bool heading = false;
        bool chapter = false;   // a heading of the first level
        bool blank = false;     // no text, no picture, no page break
        bool pageBreak = false; // starts a new page
        bool picture = false;   // holds a picture
        int length = 0;         // characters of its text
    };

    // A picture standing in a paragraph takes about this many lines of text.
    static constexpr int kPictureLines = 25;
    // A section of more lines than a page holds keeps only its head together
    // (its headings and this many lines); the office could not keep it whole
    // and would break it at a place of its own choosing, a page early.
    static constexpr int kPageLines = 40;
    static constexpr int kHeadLines = 4;
    static constexpr int kLineLength = 90; // characters a line of text holds, about

    // The page numbers of a refreshed table of contents are text, true for
    // the paper it was laid out on; each becomes a reference to the page of
    // the heading its entry links to, which the office works out on whatever
    // paper it lays the report out. An entry without such a link, or whose
    // heading is not marked, keeps its number.
    void pageNumbersAsReferences(const Reference<text::XDocumentIndex>& index) const
    {
        Reference<text::XTextRange> anchor = index->getAnchor();
        Reference<container::XEnumerationAccess> access(anchor, UNO_QUERY);
        if (!access.is())
            return;
        Reference<container::XNameAccess> marks(
            Reference<text::XBookmarksSupplier>(m_document, UNO_QUERY_THROW)->getBookmarks());
        Reference<lang::XMultiServiceFactory> factory(m_document, UNO_QUERY_THROW);
        std::vector<std::pair<Reference<text::XTextRange>, OUString>> entries;
        Reference<container::XEnumeration> paragraphs = access->createEnumeration();
        while (paragraphs->hasMoreElements()) {
            Reference<text::XTextRange> paragraph(paragraphs->nextElement(), UNO_QUERY);
            Reference<container::XEnumerationAccess> parts(paragraph, UNO_QUERY);
            if (!paragraph.is() || !parts.is())
                continue;
            OUString target;
            Reference<container::XEnumeration> portions = parts->createEnumeration();
            while (portions->hasMoreElements() && target.isEmpty()) {
                Reference<beans::XPropertySet> portion(portions->nextElement(), UNO_QUERY);
                OUString url;
                if (portion.is() && (portion->getPropertyValue("HyperLinkURL") >>= url) &&
                    url.startsWith("#"))
                    target = url.copy(1);
            }
            if (!target.isEmpty() && marks->hasByName(target))
                entries.emplace_back(paragraph, target);
        }
        static const QRegularExpression number(QStringLiteral("\\t(\\d+)$"));
        for (const auto& [paragraph, target] : entries) {
            const auto m = number.match(toQ(paragraph->getString()));
            if (!m.hasMatch())
                continue;
            Reference<text::XTextCursor> page =
                paragraph->getText()->createTextCursorByRange(paragraph->getEnd());
            page->goLeft(sal_Int16(m.capturedLength(1)), true);
            Reference<beans::XPropertySet> field(
                factory->createInstance("com.sun.star.text.TextField.GetReference"),
                UNO_QUERY_THROW);
            field->setPropertyValue("ReferenceFieldSource",
                                    Any(sal_Int16(text::ReferenceFieldSource::BOOKMARK)));
            field->setPropertyValue("SourceName", Any(target));
            field->setPropertyValue("ReferenceFieldPart",
                                    Any(sal_Int16(text::ReferenceFieldPart::PAGE)));
            page->getText()->insertTextContent(
                asRange(page), Reference<text::XTextContent>(field, UNO_QUERY_THROW), true);
        }
        Reference<util::XRefreshable>(
            Reference<text::XTextFieldsSupplier>(m_document, UNO_QUERY_THROW)->getTextFields(),
            UNO_QUERY_THROW)
            ->refresh();
    }

    // The outline level a paragraph style gives its paragraphs, 0 for none: a
    // template may write its headings as paragraphs in a heading style, and
    // the office then gives the paragraph itself no level.
    sal_Int16 headingStyle(const OUString& name, std::map<OUString, sal_Int16>& known) const
    {
        const auto found = known.find(name);
        if (found != known.end())
            return found->second;
        sal_Int16 heading = 0;
        Reference<style::XStyleFamiliesSupplier> families(m_document, UNO_QUERY);
        if (families.is() && !name.isEmpty()) {
            Reference<container::XNameAccess> styles(
                families->getStyleFamilies()->getByName("ParagraphStyles"), UNO_QUERY);
            Reference<beans::XPropertySet> style;
            if (styles.is() && styles->hasByName(name))
                style.set(styles->getByName(name), UNO_QUERY);
            sal_Int16 level = 0;
            if (style.is() && (style->getPropertyValue("OutlineLevel") >>= level))
                heading = std::max<sal_Int16>(level, 0);
        }
        known.emplace(name, heading);
        return heading;
    }

    std::vector<BodyItem> bodyItems() const
    {
        std::vector<BodyItem> items;
        std::map<OUString, sal_Int16> headingStyles;
        Reference<container::XEnumerationAccess> access(m_document->getText(), UNO_QUERY_THROW);
        Reference<container::XEnumeration> all = access->createEnumeration();
        while (all->hasMoreElements()) {
            const Any element = all->nextElement();
            Reference<lang::XServiceInfo> info(element, UNO_QUERY);
            BodyItem item;
            if (!info.is() || !info->supportsService("com.sun.star.text.Paragraph")) {
                items.push_back(item);
                continue;
            }
            item.props.set(element, UNO_QUERY);
            item.range.set(element, UNO_QUERY);
            if (!item.props.is() || !item.range.is()) {
                items.push_back(BodyItem{});
                continue;
            }
            sal_Int16 level = 0;
            item.props->getPropertyValue("OutlineLevel") >>= level;
            OUString style;
            item.props->getPropertyValue("ParaStyleName") >>= style;
            if (level <= 0)
                level = headingStyle(style, headingStyles);
            item.heading = level > 0;
            item.chapter = level == 1;
            style::BreakType breakType = style::BreakType_NONE;
            item.props->getPropertyValue("BreakType") >>= breakType;
            OUString pageStyle;
            item.props->getPropertyValue("PageDescName") >>= pageStyle;
            item.pageBreak = breakType == style::BreakType_PAGE_BEFORE ||
                             breakType == style::BreakType_PAGE_BOTH || !pageStyle.isEmpty();
            item.length = item.range->getString().getLength();
            if (item.length == 0) {
                item.picture = holdsObject(item.range);
                item.blank = !item.picture && !item.heading && !item.pageBreak;
            }
            items.push_back(item);
        }
        return items;
    }

    // True when a paragraph without text holds something else: a picture or
    // any other object standing as a character or anchored to it.
    static bool holdsObject(const Reference<text::XTextRange>& paragraph)
    {
        Reference<container::XEnumerationAccess> parts(paragraph, UNO_QUERY);
        if (!parts.is())
            return false;
        Reference<container::XEnumeration> portions = parts->createEnumeration();
        while (portions->hasMoreElements()) {
            Reference<beans::XPropertySet> portion(portions->nextElement(), UNO_QUERY);
            OUString type;
            if (!portion.is() || !(portion->getPropertyValue("TextPortionType") >>= type))
                return true;
            if (type != "Text" && type != "SoftPageBreak")
                return true;
        }
        Reference<container::XContentEnumerationAccess> anchored(paragraph, UNO_QUERY);
        if (anchored.is()) {
            Reference<container::XEnumeration> objects =
                anchored->createContentEnumeration("com.sun.star.text.TextContent");
            if (objects.is() && objects->hasMoreElements())
                return true;
        }
        return false;
    }

    // The empty paragraphs that the cut sections leave at the end of the text,
    // right before a page break and right before a heading of the first level
    // go: they could fill a page of their own, or stand as a band of blank
    // lines above a chapter's heading, which has its own space above it (and
    // needs none at the top of a page). One stays behind a table where the
    // office needs a paragraph: at the end of the text and before a break; not
    // before a chapter's heading, which the office would then no longer keep
    // with what follows it. True when any went.
    bool dropBlankRuns(const std::vector<BodyItem>& items) const
    {
        bool dropped = false;
        for (size_t end = items.size(); end > 0;) {
            if (end < items.size() && !items[end].pageBreak && !items[end].chapter) {
                --end;
                continue;
            }
            size_t first = end;
            while (first > 0 && items[first - 1].blank)
                --first;
            if (first == end || first == 0) {
                end = first > 0 ? first - 1 : 0;
                continue;
            }
            if (!items[first - 1].range.is() && end < items.size() && items[end].chapter) {
                // Behind a table: each paragraph of the run removed whole, as
                // joining it to the next would give that one its style.
                for (size_t i = first; i < end; ++i)
                    Reference<lang::XComponent>(items[i].range, UNO_QUERY_THROW)->dispose();
                dropped = true;
                end = first - 1;
                continue;
            }
            // From the end of the paragraph before the run (or of the run's first
            // paragraph, behind a table) to the end of the run's last.
            const size_t from = items[first - 1].range.is() ? first - 1 : first;
            if (from + 1 < end) {
                Reference<text::XTextCursor> cursor =
                    m_document->getText()->createTextCursorByRange(items[from].range->getEnd());
                cursor->gotoRange(items[end - 1].range->getEnd(), true);
                cursor->setString(OUString());
                dropped = true;
            }
            end = first - 1;
        }
        return dropped;
    }

    // A section whose headings the office moved from the first page to the
    // top of the second, the section kept whole not fitting the rest of the
    // first. Opening the saved report, the office lays the first page out
    // again once the contents on it have their page numbers, and may then
    // leave the headings behind at its foot (on Letter, the first soil under
    // "Soils" when no drawing stands before it). Where a section's headings
    // begin the second page on any paper (see onEveryPaper), they begin it
    // with a page break before them, unless the first page would then be
    // mostly empty, or the second not filled up to a break the report asks for.
    void breakBeforeStrandedHeadings(const std::vector<BodyItem>& items) const
    {
        const size_t n = items.size();
        struct Run
        {
            size_t first;             // the run's first heading
            size_t before;            // the paragraph before it with something in it
            bool begins = false;      // begins a page on a paper
            bool leavesShort = false; // a break would leave a short page on a paper
        };
        std::vector<Run> runs;
        for (size_t i = 1; i < n; ++i) {
            if (!items[i].heading || !items[i].range.is() || items[i].pageBreak)
                continue;
            size_t before = i;
            while (before > 0 && items[before - 1].blank)
                --before;
            if (before == 0 || items[before - 1].heading || !items[before - 1].range.is())
                continue;
            // What the break would put on the second page up to the next break
            // the report asks for fills it on any paper: no short page ahead of
            // that break.
            int lines = 0;
            for (size_t j = i; j < n && !(j > i && items[j].pageBreak); ++j)
                lines += !items[j].range.is() ? kPageLines
                         : items[j].picture   ? kPictureLines
                                              : 1 + items[j].length / kLineLength;
            if (lines < kPageLines)
                continue;
            runs.push_back({i, before - 1});
        }
        if (runs.empty())
            return;
        onEveryPaper([&] {
            const PageOf pageOf(laidOutPages(), items);
            for (Run& run : runs) {
                const int page = pageOf(run.before);
                run.begins = run.begins || (page == 1 && page < pageOf(run.first));
                // The lines on the page of the paragraph before the run, up to it.
                int lines = 0;
                for (size_t j = run.before + 1; j-- > 0 && lines * 3 < kPageLines;) {
                    if (!items[j].range.is()) {
                        lines = kPageLines; // a table: the page holds more than lines
                        break;
                    }
                    if (pageOf(j) != page)
                        break;
                    lines += items[j].picture ? kPictureLines : 1 + items[j].length / kLineLength;
                }
                run.leavesShort = run.leavesShort || lines * 3 < kPageLines;
            }
        });
        for (const Run& run : runs)
            if (run.begins && !run.leavesShort)
                items[run.first].props->setPropertyValue("BreakType",
                                                         Any(style::BreakType_PAGE_BEFORE));
    }

    // The office ends the text with a paragraph after a table that ends it; a
    // table reaching the foot of a page would push that empty paragraph onto a
    // page of its own. Hidden, it takes no room and prints nothing.
    static void hideParagraphAfterLastTable(const std::vector<BodyItem>& items)
    {
        const size_t n = items.size();
        if (n < 2 || !items[n - 1].blank || !items[n - 1].props.is() || items[n - 2].props.is())
            return;
        items[n - 1].props->setPropertyValue("CharHidden", Any(true));
    }

    // The page each paragraph of `items` begins on, as the pages are laid out.
    class PageOf
    {
    public:
        PageOf(Reference<text::XPageCursor> pages, const std::vector<BodyItem>& items)
            : m_pages(std::move(pages)), m_view(m_pages, UNO_QUERY_THROW), m_items(items)
        {
        }
        int operator()(size_t i) const
        {
            m_view->gotoRange(m_items[i].range->getStart(), false);
            return int(m_pages->getPage());
        }

    private:
        Reference<text::XPageCursor> m_pages;
        Reference<text::XTextViewCursor> m_view;
        const std::vector<BodyItem>& m_items;
    };

    // The view's cursor as a page cursor, every page laid out: the office lays
    // out a document as far as it has been asked to show it, and goes on
    // while it is idle between two calls, so that pages asked for one after
    // the other could come from layouts at different stages. Refreshing the
    // document lays it out whole first.
    Reference<text::XPageCursor> laidOutPages() const
    {
        Reference<util::XRefreshable>(m_document, UNO_QUERY_THROW)->refresh();
        Reference<text::XTextViewCursorSupplier> supplier(controller(), UNO_QUERY_THROW);
        Reference<text::XPageCursor> pages(supplier->getViewCursor(), UNO_QUERY_THROW);
        pages->jumpToLastPage();
        pages->jumpToFirstPage();
        return pages;
    }

    // A page break the report asked for stays unless the page before it would
    // hold only a short section that did not fit on the page before that: then
    // what follows the break fills that page instead of leaving it mostly empty.
    // Looked at on every paper (see onEveryPaper): a break that leaves a short
    // page on any of them goes. Going, it moves what follows it on every
    // paper, so the papers are looked at again until no break goes.
    void dropBreaksAfterShortPages(const std::vector<BodyItem>& items) const
    {
        if (std::none_of(items.begin(), items.end(),
                         [](const BodyItem& item) { return item.pageBreak; }))
            return;
        std::vector<bool> dropped(items.size(), false); // breaks taken away
        std::vector<bool> gone(items.size(), false);    // paragraphs removed
        for (size_t round = 0; round < items.size(); ++round) {
            bool any = false;
            onEveryPaper([&] { any = dropBreaksOnThisPaper(items, dropped, gone) || any; });
            if (!any)
                break;
        }
    }

    // A section after a picture: opening the saved report, the office lays
    // out the page of a picture standing in the line afresh and breaks a run
    // of paragraphs kept together that follows it wherever the page ends, a
    // few lines into it, though it kept the run whole while writing. So a
    // section kept whole that fits a page and begins the page after the
    // picture's on every paper (see onEveryPaper) gets a page break before
    // its headings: where it begins a page anyway, the break changes no page.
    void breakBeforeSectionsAfterPictures(const std::vector<BodyItem>& items) const
    {
        const size_t n = items.size();
        auto keeps = [&](size_t i) {
            bool keep = false;
            return items[i].props.is() &&
                   (items[i].props->getPropertyValue("ParaKeepTogether") >>= keep) && keep;
        };
        struct Head
        {
            size_t at;      // the section's first heading
            size_t before;  // the paragraph before it that is not empty
            size_t picture; // the last picture before it
            bool breaks = true;
        };
        std::vector<Head> heads;
        size_t picture = n;
        for (size_t i = 1; i < n; ++i) {
            if (items[i - 1].picture)
                picture = i - 1;
            if (picture == n || !items[i].heading || items[i - 1].heading || items[i].pageBreak ||
                !items[i].props.is())
                continue;
            size_t end = i;
            int lines = 0;
            while (end < n && items[end].props.is()) {
                lines += items[end].picture ? kPictureLines : 1 + items[end].length / kLineLength;
                if (!keeps(end))
                    break;
                ++end;
            }
            if (end >= n || !items[end].props.is() || lines > kPageLines || end == i)
                continue;
            size_t before = i;
            while (before > 0 && items[before - 1].blank)
                --before;
            if (before == 0 || !items[before - 1].range.is())
                continue;
            heads.push_back({i, before - 1, picture});
        }
        if (heads.empty())
            return;
        onEveryPaper([&] {
            const PageOf pageOf(laidOutPages(), items);
            for (Head& head : heads) {
                if (!head.breaks)
                    continue;
                const int page = pageOf(head.at);
                head.breaks = pageOf(head.before) == page - 1 && pageOf(head.picture) == page - 1;
            }
        });
        for (const Head& head : heads)
            if (head.breaks)
                items[head.at].props->setPropertyValue("BreakType",
                                                       Any(style::BreakType_PAGE_BEFORE));
    }

    // Runs `look` on the report laid out on its own paper and on the two
    // papers reports are printed on, A4 and Letter (each page style turned to
    // the paper as it stands, portrait or landscape); the pages are put back
    // as they were after.
    template <class F> void onEveryPaper(F&& look) const
    {
        const std::vector<PageSize> own = pageSizes();
        // Width and height in 0.01 mm, portrait.
        const awt::Size papers[] = {{21000, 29700}, {21590, 27940}};
        try {
            look();
            for (const awt::Size& paper : papers) {
                setPaper(own, paper);
                look();
            }
        } catch (...) {
            setPageSizes(own);
            throw;
        }
        setPageSizes(own);
    }

    // A page style and its page's size.
    struct PageSize
    {
        Reference<beans::XPropertySet> style;
        sal_Int32 width = 0;  // 0.01 mm
        sal_Int32 height = 0; // 0.01 mm
    };

    std::vector<PageSize> pageSizes() const
    {
        std::vector<PageSize> sizes;
        Reference<container::XNameAccess> styles(
            Reference<style::XStyleFamiliesSupplier>(m_document, UNO_QUERY_THROW)
                ->getStyleFamilies()
                ->getByName("PageStyles"),
            UNO_QUERY_THROW);
        for (const OUString& name : styles->getElementNames()) {
            PageSize size;
            size.style.set(styles->getByName(name), UNO_QUERY);
            if (size.style.is() && (size.style->getPropertyValue("Width") >>= size.width) &&
                (size.style->getPropertyValue("Height") >>= size.height))
                sizes.push_back(size);
        }
        return sizes;
    }

    static void setPageSizes(const std::vector<PageSize>& sizes)
    {
        for (const PageSize& size : sizes) {
            size.style->setPropertyValue("Width", Any(size.width));
            size.style->setPropertyValue("Height", Any(size.height));
        }
    }

    // Every page style on `paper` (portrait sizes), a landscape one turned.
    static void setPaper(std::vector<PageSize> sizes, const awt::Size& paper)
    {
        for (PageSize& size : sizes) {
            const bool landscape = size.width > size.height;
            size.width = landscape ? paper.Height : paper.Width;
            size.height = landscape ? paper.Width : paper.Height;
        }
        setPageSizes(sizes);
    }

    // The breaks that leave a short page before them on the paper the report
    // is laid out on now go; true when any went.
    bool dropBreaksOnThisPaper(const std::vector<BodyItem>& items, std::vector<bool>& dropped,
                               std::vector<bool>& gone) const
    {
        Reference<text::XPageCursor> pages;
        Reference<text::XTextViewCursor> view;
        auto pageOf = [&](size_t i) {
            view->gotoRange(items[i].range->getStart(), false);
            return int(pages->getPage());
        };
        bool any = false;
        for (size_t b = 1; b < items.size(); ++b) {
            if (!items[b].pageBreak || dropped[b] || !items[b].props.is())
                continue;
            size_t last = b;
            while (last > 0 && (items[last - 1].blank || gone[last - 1]))
                --last;
            if (last == 0 || !items[last - 1].range.is())
                continue;
            if (!pages.is()) {
                pages = laidOutPages();
                view.set(pages, UNO_QUERY_THROW);
            }
            const int page = pageOf(last - 1);
            int lines = 0;
            bool spilled = false;
            for (size_t j = last; j-- > 0;) {
                if (gone[j])
                    continue;
                if (!items[j].range.is())
                    break; // a table: the page is left as the office lays it out
                const int at = pageOf(j);
                if (at != page) {
                    spilled = true;
                    break;
                }
                if (items[j].pageBreak && !dropped[j])
                    break; // the page begins with a break: it was meant so
                lines += items[j].picture ? kPictureLines : 1 + items[j].length / kLineLength;
            }
            if (spilled && page > 1 && lines * 3 < kPageLines) {
                items[b].props->setPropertyValue("BreakType", Any(style::BreakType_NONE));
                dropped[b] = true;
                any = true;
                // A paragraph that held only the break would be an empty line
                // where the page went on: it goes too.
                if (items[b].length == 0 && !items[b].picture && !items[b].heading) {
                    Reference<lang::XComponent>(items[b].range, UNO_QUERY_THROW)->dispose();
                    gone[b] = true;
                }
            }
        }
        return any;
    }

    // Which paragraphs keep with the next: a heading with what follows it (the
    // empty paragraphs under it too), every line of a section with the next one
    // up to the last before a heading or a page break, the line before a table
    // with the table. A section longer than a page keeps only its head.
    static std::vector<bool> keptWithNext(const std::vector<BodyItem>& items)
    {
        const size_t n = items.size();
        // Where the next item with something in it stands (n: none).
        std::vector<size_t> next(n, n);
        for (size_t i = n; i-- > 0;)
            next[i] = i + 1 < n && !items[i + 1].blank ? i + 1 : (i + 1 < n ? next[i + 1] : n);
        // A table is no boundary: the line before it (its caption) keeps
        // with it, the table itself with nothing.
        auto boundary = [&](size_t j) { return j == n || items[j].heading || items[j].pageBreak; };
        std::vector<bool> keep(n, false);
        bool underHeading = false;
        for (size_t i = 0; i < n; ++i) {
            const BodyItem& item = items[i];
            if (!item.props.is()) {
                underHeading = false;
                continue;
            }
            if (item.heading)
                keep[i] = next[i] < n && !items[next[i]].pageBreak;
            else if (item.blank && underHeading)
                keep[i] = true;
            else
                keep[i] = !boundary(next[i]);
            if (!item.blank)
                underHeading = item.heading;
        }
        // The sections, each a run of kept paragraphs and the one that ends it.
        for (size_t from = 0; from < n;) {
            size_t to = from;
            int lines = 0;
            while (to < n && items[to].props.is()) {
                lines += items[to].picture ? kPictureLines : 1 + items[to].length / kLineLength;
                if (!keep[to])
                    break;
                ++to;
            }
            if (lines > kPageLines) {
                // A heading inside the run whose own part fits a page starts a
                // section of its own, kept whole: the run is cut before it
                // (before the headings above it too) and only the part before
                // keeps no more than its head.
                size_t end = to;
                int tail = 0;
                for (size_t i = std::min(to, n - 1) + 1; i-- > from + 1;) {
                    tail += items[i].picture ? kPictureLines : 1 + items[i].length / kLineLength;
                    if (tail > kPageLines)
                        break;
                    if (items[i].heading && !items[i - 1].heading) {
                        end = i - 1;
                        keep[end] = false;
                        break;
                    }
                }
                lines = 0;
                for (size_t i = from; i <= end && i < n; ++i)
                    lines += items[i].picture ? kPictureLines : 1 + items[i].length / kLineLength;
                int head = 0;
                bool cut = false;
                for (size_t i = from; lines > kPageLines && i < end && i < n; ++i) {
                    if (!items[i].heading && !items[i].blank && ++head > kHeadLines)
                        cut = true;
                    if (cut && !items[i].heading)
                        keep[i] = false;
                }
            }
            from = to + 1;
        }
        return keep;
    }

    template <class R> Reference<text::XTextCursor> cursorAt(const Reference<R>& place) const
    {
        const Reference<text::XTextRange> range(place.get());
        return range->getText()->createTextCursorByRange(range);
    }

    template <class D>
    void setOptions(const Reference<D>& descriptor, const QString& text, WordFindOptions options) const
    {
        Reference<beans::XPropertySet> props(descriptor, UNO_QUERY_THROW);
        props->setPropertyValue("SearchCaseSensitive", Any(options.matchCase));
        // Whole-word matching means something only for words; tags begin and end with '#'.
        props->setPropertyValue("SearchWords",
                                Any(options.wholeWord && startsAndEndsWithWordChar(text)));
        props->setPropertyValue("SearchRegularExpression", Any(false));
    }

    template <class R>
    Reference<text::XTextRange> findFrom(const Reference<R>& place, const QString& text,
                                         WordFindOptions options) const
    {
        const Reference<text::XTextRange> from(place.get());
        Reference<util::XSearchable> searchable(m_document, UNO_QUERY_THROW);
        Reference<util::XSearchDescriptor> descriptor = searchable->createSearchDescriptor();
        descriptor->setSearchString(toOU(text));
        setOptions(descriptor, text, options);
        return Reference<text::XTextRange>(searchable->findNext(from->getStart(), descriptor), UNO_QUERY);
    }

    // True when `range` ends behind `limit`; ranges that cannot be compared (one in
    // a table, one outside) count as inside.
    bool endsAfter(const Reference<text::XTextRange>& range, const Reference<text::XTextRange>& limit) const
    {
        try {
            Reference<text::XTextRangeCompare> compare(range->getText(), UNO_QUERY_THROW);
            return compare->compareRegionEnds(range, limit) < 0;
        } catch (const lang::IllegalArgumentException&) {
            return false;
        }
    }

    void insertPieces(const Reference<text::XTextCursor>& cursor, const QString& text) const
    {
        static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
        const QStringList pieces = text.split(lineEnd);
        Reference<text::XText> target = cursor->getText();
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (!pieces[i].isEmpty())
                target->insertString(asRange(cursor), toOU(pieces[i]), false);
            if (i + 1 < pieces.size())
                target->insertControlCharacter(asRange(cursor), text::ControlCharacter::PARAGRAPH_BREAK, false);
        }
    }

    Reference<frame::XController> controller() const
    {
        Reference<frame::XModel> model(m_document, UNO_QUERY_THROW);
        Reference<frame::XController> c = model->getCurrentController();
        if (!c.is())
            throw uno::RuntimeException("the document has no view");
        return c;
    }

    QByteArray transferOf(const Reference<text::XTextRange>& range) const
    {
        Reference<frame::XController> c = controller();
        Reference<view::XSelectionSupplier>(c, UNO_QUERY_THROW)->select(Any(range));
        Reference<datatransfer::XTransferable> data =
            Reference<datatransfer::XTransferableSupplier>(c, UNO_QUERY_THROW)->getTransferable();
        if (!data.is())
            return {};
        for (const datatransfer::DataFlavor& f : data->getTransferDataFlavors()) {
            if (!f.MimeType.startsWith("text/rtf"))
                continue;
            Sequence<sal_Int8> bytes;
            if (data->getTransferData(f) >>= bytes)
                return QByteArray(reinterpret_cast<const char*>(bytes.getConstArray()), bytes.getLength());
        }
        return {};
    }

    void insertRtf(const Reference<text::XTextCursor>& at, const QByteArray& rtf) const
    {
        Reference<frame::XController> c = controller();
        Reference<view::XSelectionSupplier>(c, UNO_QUERY_THROW)->select(Any(Reference<text::XTextRange>(at.get())));
        Reference<datatransfer::XTransferableSupplier>(c, UNO_QUERY_THROW)
            ->insertTransferable(new RtfTransferable(rtf));
    }

    // Deletes the text of a range and the tables that stand in it. The tables are
    // found by their anchors, not by going through the range's paragraphs: each
    // paragraph handed out would leave the office an object that listens to it,
    // released by the bridge on a thread of its own while the paragraphs are
    // being joined.
    void removeRange(const Reference<text::XTextCursor>& range) const
    {
        std::vector<OUString> tables;
        for (const Reference<text::XTextTable>& table : tablesIn(asRange(range)))
            tables.push_back(Reference<container::XNamed>(table, UNO_QUERY_THROW)->getName());
        range->setString(OUString());
        // Clearing the text may have taken a table with it: only those still
        // there are removed, found again by name.
        Reference<container::XNameAccess> remaining(
            Reference<text::XTextTablesSupplier>(m_document, UNO_QUERY_THROW)->getTextTables());
        for (const OUString& name : tables)
            if (remaining->hasByName(name))
                m_document->getText()->removeTextContent(
                    Reference<text::XTextContent>(remaining->getByName(name), UNO_QUERY_THROW));
    }

    // The rows of a table that the office repeats at the top of every page the
    // table runs on to; 0 for none.
    static sal_Int32 headingRows(const Reference<text::XTextTable>& table)
    {
        Reference<beans::XPropertySet> props(table, UNO_QUERY);
        bool repeat = false;
        sal_Int32 rows = 0;
        if (!props.is() || !(props->getPropertyValue("RepeatHeadline") >>= repeat) || !repeat)
            return 0;
        if (!(props->getPropertyValue("HeaderRowCount") >>= rows))
            rows = 1;
        return std::max<sal_Int32>(rows, 0);
    }

    // The tables standing in a range of the body text, in the order of the text.
    std::vector<Reference<text::XTextTable>>
    tablesIn(const Reference<text::XTextRange>& range) const
    {
        QSet<QString> names;
        Reference<container::XNameAccess> all(
            Reference<text::XTextTablesSupplier>(m_document, UNO_QUERY_THROW)->getTextTables());
        Reference<text::XTextRangeCompare> compare(range->getText(), UNO_QUERY);
        if (compare.is())
            for (const OUString& name : all->getElementNames()) {
                Reference<text::XTextContent> table(all->getByName(name), UNO_QUERY);
                Reference<text::XTextRange> anchor = table.is() ? table->getAnchor() : nullptr;
                if (anchor.is() && holds(compare, range, anchor))
                    names.insert(toQ(name));
            }
        return inOrder(names);
    }

    // The named tables in the order they stand in the body text.
    std::vector<Reference<text::XTextTable>> inOrder(const QSet<QString>& names) const
    {
        Reference<container::XNameAccess> all(
            Reference<text::XTextTablesSupplier>(m_document, UNO_QUERY_THROW)->getTextTables());
        std::vector<std::pair<Reference<text::XTextTable>, Reference<text::XTextRange>>> tables;
        for (const QString& name : names) {
            Reference<text::XTextTable> table(all->getByName(toOU(name)), UNO_QUERY);
            if (table.is())
                tables.emplace_back(table, table->getAnchor());
        }
        Reference<text::XTextRangeCompare> compare(m_document->getText(), UNO_QUERY_THROW);
        std::stable_sort(tables.begin(), tables.end(), [&](const auto& a, const auto& b) {
            try {
                return compare->compareRegionStarts(a.second, b.second) > 0;
            } catch (const lang::IllegalArgumentException&) {
                return false;
            }
        });
        std::vector<Reference<text::XTextTable>> ordered;
        for (const auto& t : tables)
            ordered.push_back(t.first);
        return ordered;
    }

    // True when `inner` lies within `outer`; a range of another text (a table
    // inside a table's cell) does not.
    static bool holds(const Reference<text::XTextRangeCompare>& compare, const Reference<text::XTextRange>& outer,
                      const Reference<text::XTextRange>& inner)
    {
        try {
            return compare->compareRegionStarts(outer, inner) >= 0 && compare->compareRegionEnds(inner, outer) >= 0;
        } catch (const lang::IllegalArgumentException&) {
            return false;
        }
    }

    QSet<QString> tableNames() const
    {
        QSet<QString> names;
        Reference<text::XTextTablesSupplier> supplier(m_document, UNO_QUERY_THROW);
        for (const OUString& name : supplier->getTextTables()->getElementNames())
            names.insert(toQ(name));
        return names;
    }

    void appendText(const Reference<text::XText>& text, QString& out) const
    {
        Reference<container::XEnumerationAccess> access(text, UNO_QUERY_THROW);
        Reference<container::XEnumeration> items = access->createEnumeration();
        while (items->hasMoreElements()) {
            Any item = items->nextElement();
            Reference<text::XTextTable> table(item, UNO_QUERY);
            if (table.is()) {
                Reference<table::XCellRange> cells(table, UNO_QUERY_THROW);
                const sal_Int32 rows = table->getRows()->getCount();
                const sal_Int32 columns = table->getColumns()->getCount();
                // A table of one column holds lines (a row table's rows in one
                // cell): each of its paragraphs is a line of the text.
                if (columns == 1) {
                    for (sal_Int32 r = 0; r < rows; ++r)
                        if (Reference<text::XText> cell(cells->getCellByPosition(0, r), UNO_QUERY);
                            cell.is())
                            appendText(cell, out);
                    continue;
                }
                // Otherwise each row is a line, its cells behind tabs.
                for (sal_Int32 r = 0; r < rows; ++r) {
                    for (sal_Int32 c = 0; c < columns; ++c) {
                        Reference<text::XText> cell(cells->getCellByPosition(c, r), UNO_QUERY);
                        if (c > 0)
                            out += u'\t';
                        if (cell.is())
                            out += toQ(cell->getString()).replace(u'\n', u' ');
                    }
                    out += u'\n';
                }
                continue;
            }
            Reference<text::XTextRange> paragraph(item, UNO_QUERY);
            if (!paragraph.is())
                continue;
            Reference<beans::XPropertySet> props(paragraph, UNO_QUERY);
            style::BreakType breakType = style::BreakType_NONE;
            if (props.is() && (props->getPropertyValue("BreakType") >>= breakType) &&
                breakType == style::BreakType_PAGE_BEFORE)
                out += u'\f';
            out += toQ(paragraph->getString()) + u'\n';
        }
    }

    Reference<lang::XComponent> m_component;
    Reference<uno::XComponentContext> m_context;
    Reference<text::XTextDocument> m_document;
    Reference<text::XTextCursor> m_caret;
    Reference<text::XTextTable> m_table;
    // The repeated heading rows of the tables of each section cut, table by
    // table in the order of the text, for the sections that hold any.
    QHash<QByteArray, std::vector<sal_Int32>> m_headingRows;
};

class UnoWorkbook : public Workbook
{
public:
    explicit UnoWorkbook(Reference<lang::XComponent> component) : m_component(std::move(component))
    {
        m_document.set(m_component, UNO_QUERY_THROW);
    }
    ~UnoWorkbook() override { closeQuietly(m_component); }

    Result<bool> hasSheet(const QString& sheet) override
    {
        return guarded<bool>(QStringLiteral("The workbook could not be read"),
                             [&] { return bool(m_document->getSheets()->hasByName(toOU(sheet))); });
    }

    Result<CellBlock> getRange(const QString& sheet, const QString& range) override
    {
        return guarded<CellBlock>(QStringLiteral("The cells could not be read"), [&] {
            Reference<sheet::XCellRangeData> data(cells(sheet, range), UNO_QUERY_THROW);
            CellBlock block;
            for (const Sequence<Any>& row : data->getDataArray()) {
                std::vector<QVariant> values;
                for (const Any& value : row) {
                    double number = 0;
                    OUString text;
                    if (value >>= number)
                        values.emplace_back(number);
                    else if ((value >>= text) && !text.isEmpty())
                        values.emplace_back(toQ(text));
                    else
                        values.emplace_back();
                }
                block.push_back(std::move(values));
            }
            return block;
        });
    }

    Result<void> setRange(const QString& sheet, const QString& range, const CellBlock& values) override
    {
        return guardedVoid(QStringLiteral("The cells could not be written"), [&] {
            Sequence<Sequence<Any>> rows(sal_Int32(values.size()));
            for (size_t i = 0; i < values.size(); ++i) {
                Sequence<Any> row(sal_Int32(values[i].size()));
                for (size_t j = 0; j < values[i].size(); ++j) {
                    const QVariant& v = values[i][j];
                    if (v.typeId() == QMetaType::QString)
                        row.getArray()[j] <<= toOU(v.toString());
                    else if (v.isValid())
                        row.getArray()[j] <<= v.toDouble();
                    else
                        row.getArray()[j] <<= OUString();
                }
                rows.getArray()[i] = row;
            }
            Reference<sheet::XCellRangeData>(cells(sheet, range), UNO_QUERY_THROW)->setDataArray(rows);
            return true;
        });
    }

    Result<void> clearRange(const QString& sheet, const QString& range) override
    {
        return guardedVoid(QStringLiteral("The cells could not be cleared"), [&] {
            using namespace sheet::CellFlags;
            Reference<sheet::XSheetOperation>(cells(sheet, range), UNO_QUERY_THROW)
                ->clearContents(VALUE | DATETIME | STRING | FORMULA);
            return true;
        });
    }

    Result<void> copyRange(const QString& sheet, const QString& from, const QString& toSheet,
                           const QString& to) override
    {
        return guardedVoid(QStringLiteral("The cells could not be copied"), [&] {
            auto source = Reference<sheet::XCellRangeAddressable>(cells(sheet, from), UNO_QUERY_THROW)
                              ->getRangeAddress();
            auto target = Reference<sheet::XCellRangeAddressable>(cells(toSheet, to), UNO_QUERY_THROW)
                              ->getRangeAddress();
            table::CellAddress at{target.Sheet, target.StartColumn, target.StartRow};
            Reference<sheet::XCellRangeMovement>(spreadsheet(toSheet), UNO_QUERY_THROW)->copyRange(at, source);
            return true;
        });
    }

    Result<void> recalculate() override
    {
        return guardedVoid(QStringLiteral("The workbook could not be recalculated"), [&] {
            Reference<sheet::XCalculatable>(m_document, UNO_QUERY_THROW)->calculateAll();
            return true;
        });
    }

    Result<void> runMacro(const QString& name) override
    {
        return guardedVoid(QStringLiteral("The macro failed"), [&] {
            Reference<script::provider::XScriptProviderSupplier> supplier(m_document, UNO_QUERY_THROW);
            const QString url = QStringLiteral("vnd.sun.star.script:Standard.%1?language=Basic&location=document")
                                    .arg(name);
            Sequence<Any> out;
            Sequence<sal_Int16> outIndex;
            supplier->getScriptProvider()->getScript(toOU(url))->invoke({}, outIndex, out);
            return true;
        });
    }

    Result<void> saveAs(const QString& path, const QString& filter) override
    {
        return storeSafely(m_document, path, filter);
    }

private:
    Reference<sheet::XSpreadsheet> spreadsheet(const QString& name) const
    {
        return Reference<sheet::XSpreadsheet>(m_document->getSheets()->getByName(toOU(name)), UNO_QUERY_THROW);
    }
    Reference<table::XCellRange> cells(const QString& sheet, const QString& range) const
    {
        return Reference<table::XCellRange>(spreadsheet(sheet), UNO_QUERY_THROW)->getCellRangeByName(toOU(range));
    }

    Reference<lang::XComponent> m_component;
    Reference<sheet::XSpreadsheetDocument> m_document;
};

} // namespace

struct LibreOfficeSuite::State
{
    QProcess process;
    QTemporaryDir profile{OfficeProgram::profilePattern(QDir::tempPath())};
    qint64 group = 0;
    // Ends the office and removes its profile when this program dies before it
    // could: it waits on a pipe that closes with the program.
    QProcess watchdog;
    Reference<uno::XComponentContext> remote;
    Reference<frame::XDesktop2> desktop;
    bool shown = false; // its text documents open in windows the user sees

    // Ends the office's whole process group and reaps the office.
    void stop()
    {
        if (desktop.is()) {
            try {
                desktop->terminate();
            } catch (...) {
                // Already gone, or it refuses: the group is ended below either way.
            }
        }
        desktop.clear();
        remote.clear();
        if (process.state() != QProcess::NotRunning && !process.waitForFinished(kQuitMilliseconds))
            process.kill();
        if (group > 0) {
            ::kill(pid_t(-group), SIGKILL);
            group = 0;
        }
        if (process.state() != QProcess::NotRunning)
            process.waitForFinished(kQuitMilliseconds);
        if (watchdog.state() != QProcess::NotRunning) {
            watchdog.closeWriteChannel();
            if (!watchdog.waitForFinished(kQuitMilliseconds))
                watchdog.kill();
        }
    }

    void startWatchdog()
    {
        watchdog.setProgram(QStringLiteral("/bin/sh"));
        watchdog.setArguments({QStringLiteral("-c"), OfficeProgram::watchdogScript(),
                               QStringLiteral("gravolux-office-watchdog"), QString::number(group),
                               profile.path()});
        watchdog.setStandardOutputFile(QProcess::nullDevice());
        watchdog.setStandardErrorFile(QProcess::nullDevice());
        // Outside the office's group, which it ends, and outside the program's.
        watchdog.setChildProcessModifier([] { ::setsid(); });
        watchdog.start();
        watchdog.waitForStarted(kQuitMilliseconds);
    }
};

LibreOfficeSuite::LibreOfficeSuite() : m_state(std::make_unique<State>()) {}

LibreOfficeSuite::~LibreOfficeSuite()
{
    quit();
}

namespace {

QString builtInProgramDir()
{
#ifdef GRAVOLUX_OFFICE_PROGRAM_DIR
    return QStringLiteral(GRAVOLUX_OFFICE_PROGRAM_DIR);
#else
    return QString();
#endif
}

} // namespace

QString LibreOfficeSuite::programDir()
{
    return OfficeProgram::find(builtInProgramDir(), qEnvironmentVariable("PATH"));
}

Result<std::unique_ptr<LibreOfficeSuite>> LibreOfficeSuite::start(Visibility visibility)
{
    const QString folder = programDir();
    if (folder.isEmpty())
        return Error{Error::NotFound,
                     QStringLiteral("LibreOffice is needed for this. It is not installed: its program soffice "
                                    "was looked for in %1.")
                         .arg(OfficeProgram::lookedIn(builtInProgramDir()))};
    return start(folder + QStringLiteral("/soffice"), visibility, OfficeProgram::kStartLimit);
}

namespace {

// Ends the office's process group when the office has not answered by the
// deadline: a connection or a first call that waits on an office that hangs
// returns then, with an error, instead of waiting for ever.
class StartGuard
{
public:
    StartGuard(qint64 group, const QDeadlineTimer& deadline)
        : m_thread([this, group, deadline] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_until(lock, deadline.deadline<std::chrono::steady_clock>(),
                                     [this] { return m_answered; }))
                  ::kill(pid_t(-group), SIGKILL);
          })
    {
    }
    ~StartGuard()
    {
        {
            std::lock_guard lock(m_mutex);
            m_answered = true;
        }
        m_done.notify_all();
        m_thread.join();
    }
    StartGuard(const StartGuard&) = delete;
    StartGuard& operator=(const StartGuard&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_answered = false;
    std::thread m_thread;
};

int remainingMs(const QDeadlineTimer& deadline)
{
    return int(std::max<qint64>(0, deadline.remainingTime()));
}

} // namespace

Result<std::unique_ptr<LibreOfficeSuite>> LibreOfficeSuite::start(const QString& program, Visibility visibility,
                                                                  std::chrono::milliseconds limit)
{
    Reference<uno::XComponentContext> local = localContext();
    if (!local.is())
        return Error{Error::Failed, QStringLiteral("The office program's libraries could not be loaded.")};

    // The office talks over a pipe that it closes when it ends, quits or dies; a
    // write that meets the closed pipe must fail and be reported, not end the
    // whole program with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);

    OfficeProgram::clearStaleProfiles(QDir::tempPath());
    const QDeadlineTimer deadline(limit);
    bool died = false;
    auto started = startOnce(program, visibility, deadline, died);
    // An office may die setting up a new profile on its first start on a
    // machine (an abort, signal 6); a second start in a profile of its own
    // then answers. One that does not answer in time is not started again.
    if (!started.ok() && died && !deadline.hasExpired())
        started = startOnce(program, visibility, deadline, died);
    // The program's main thread owns the office, whichever thread started it.
    if (started.ok() && QCoreApplication::instance()) {
        QThread* main = QCoreApplication::instance()->thread();
        State& s = *started.value()->m_state;
        if (s.process.thread() != main) {
            s.process.moveToThread(main);
            s.watchdog.moveToThread(main);
        }
    }
    return started;
}

Result<std::unique_ptr<LibreOfficeSuite>> LibreOfficeSuite::startOnce(const QString& program, Visibility visibility,
                                                                      const QDeadlineTimer& deadline, bool& died)
{
    died = false;
    std::unique_ptr<LibreOfficeSuite> suite(new LibreOfficeSuite);
    State& s = *suite->m_state;
    if (!s.profile.isValid())
        return Error{Error::Io, QStringLiteral("No folder for the office program's profile.")};
    const QString pipe = QStringLiteral("gravolux-%1-%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QUuid::createUuid().toString(QUuid::Id128));
    s.shown = visibility == Visibility::Shown;
    QStringList arguments{QStringLiteral("--nologo"), QStringLiteral("--norestore"),
                          QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck"),
                          QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipe),
                          QStringLiteral("-env:UserInstallation=") +
                              QUrl::fromLocalFile(s.profile.path()).toString(QUrl::FullyEncoded)};
    if (!s.shown)
        arguments = QStringList{QStringLiteral("--headless"), QStringLiteral("--invisible")} + arguments;
    s.process.setProgram(program);
    s.process.setArguments(arguments);
    s.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    s.process.setStandardOutputFile(QProcess::nullDevice());
    // A group of its own, so that ending the office ends everything it started.
    s.process.setChildProcessModifier([] { ::setsid(); });
    s.process.start();
    if (!s.process.waitForStarted(std::max(1, remainingMs(deadline)))) {
        s.stop();
        return Error{Error::Failed, QStringLiteral("The office program could not be started.")};
    }
    s.group = s.process.processId();
    s.startWatchdog();

    {
        const StartGuard guard(s.group, deadline);
        try {
            Reference<bridge::XUnoUrlResolver> resolver = bridge::UnoUrlResolver::create(localContext());
            const OUString url =
                toOU(QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipe));
            while (!s.remote.is() && !deadline.hasExpired()) {
                try {
                    s.remote.set(resolver->resolve(url), UNO_QUERY);
                } catch (const connection::NoConnectException&) {
                    // Waiting here also notices an office that has ended.
                    if (s.process.waitForFinished(100) || s.process.state() == QProcess::NotRunning) {
                        died = true;
                        break;
                    }
                }
            }
            if (s.remote.is())
                s.desktop = frame::Desktop::create(s.remote);
        } catch (...) {
            s.desktop.clear();
        }
    }
    if (!s.desktop.is()) {
        // An office that ended before the deadline died by itself; the guard
        // ends only one that has not answered in time.
        if (!deadline.hasExpired() && (s.process.state() == QProcess::NotRunning || s.process.waitForFinished(0)))
            died = true;
        s.stop();
        return Error{Error::Failed, QStringLiteral("The office program does not answer.")};
    }
    return suite;
}

qint64 LibreOfficeSuite::processGroup() const
{
    return m_state->group;
}

QString LibreOfficeSuite::profileDir() const
{
    return m_state->profile.path();
}

bool LibreOfficeSuite::isRunning() const
{
    if (!m_state || !m_state->desktop.is() || m_state->process.state() != QProcess::Running)
        return false;
    try {
        // A call over the pipe: a dead or hung-up office throws here.
        m_state->desktop->getCurrentComponent();
        return true;
    } catch (...) {
        return false;
    }
}

void LibreOfficeSuite::quit()
{
    if (m_state)
        m_state->stop();
}

namespace {

Result<Reference<lang::XComponent>> load(const Reference<frame::XDesktop2>& desktop, const QString& url,
                                         bool asTemplate, bool runsMacros = false, bool hidden = true)
{
    if (!desktop.is())
        return lostError();
    return guarded<Reference<lang::XComponent>>(QStringLiteral("The document could not be opened"), [&] {
        // Macros stored in a design workbook run without a question: the
        // program itself calls them by name (4: always run, no warning).
        // Other documents keep their macros off (0: never run).
        const Sequence<beans::PropertyValue> args = properties(
            {property("Hidden", Any(hidden)), property("AsTemplate", Any(asTemplate)),
             property("MacroExecutionMode", Any(sal_Int16(runsMacros ? 4 : 0)))});
        // An office just started on a new profile may still be setting itself up
        // and answer its first loads with nothing: a few more tries before the
        // file is taken as unreadable.
        Reference<lang::XComponent> component;
        for (int attempt = 0; attempt < kLoadAttempts && !component.is(); ++attempt) {
            if (attempt > 0)
                QThread::msleep(kLoadRetryMilliseconds);
            component = desktop->loadComponentFromURL(toOU(url), "_blank", 0, args);
        }
        if (!component.is())
            throw uno::RuntimeException("the office could not read the file");
        return component;
    });
}

} // namespace

Result<std::unique_ptr<WordDocument>> LibreOfficeSuite::openText(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return Error{Error::NotFound, QStringLiteral("%1 does not exist.").arg(path)};
    auto component = load(m_state->desktop, toQ(fileUrl(path)), true, false, !m_state->shown);
    if (!component.ok())
        return component.error();
    try {
        return std::unique_ptr<WordDocument>(new UnoWordDocument(component.value(), m_state->remote));
    } catch (...) {
        closeQuietly(component.value());
        return Error{Error::BadFormat, QStringLiteral("%1 is not a text document.").arg(path)};
    }
}

Result<std::unique_ptr<WordDocument>> LibreOfficeSuite::newText()
{
    auto component =
        load(m_state->desktop, QStringLiteral("private:factory/swriter"), false, false, !m_state->shown);
    if (!component.ok())
        return component.error();
    try {
        return std::unique_ptr<WordDocument>(new UnoWordDocument(component.value(), m_state->remote));
    } catch (...) {
        closeQuietly(component.value());
        return lostError();
    }
}

Result<std::unique_ptr<Workbook>> LibreOfficeSuite::openWorkbook(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return Error{Error::NotFound, QStringLiteral("%1 does not exist.").arg(path)};
    // The design workbook is read, never written back: the office works on an
    // untitled copy of it, so it takes no lock on the file and another office
    // (another program, another check) may fill the same workbook at once.
    auto component = load(m_state->desktop, toQ(fileUrl(path)), true, true);
    if (!component.ok())
        return component.error();
    try {
        return std::unique_ptr<Workbook>(new UnoWorkbook(component.value()));
    } catch (...) {
        closeQuietly(component.value());
        return Error{Error::BadFormat, QStringLiteral("%1 is not a workbook.").arg(path)};
    }
}

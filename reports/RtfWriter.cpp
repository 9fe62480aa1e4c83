#include "reports/RtfWriter.h"

#include "platform/CFormat.h"
#include "platform/TwipsPerPixel.h"
#include "reports/RtfPictures.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <cmath>

namespace {

// Screen pixels to twips, across or down.
int twips(double pixels, int perPixel)
{
    if (!std::isfinite(pixels))
        return 0;
    return int(std::lround(std::clamp(pixels, -100000.0, 100000.0) * perPixel));
}

int twipsX(double pixels)
{
    return twips(pixels, g_TwipsPerPixelX);
}

int twipsY(double pixels)
{
    return twips(pixels, g_TwipsPerPixelY);
}

// The frame of an enhanced metafile (its size in 0.01 mm), from its header;
// empty when the bytes are no metafile.
QSize emfFrame(const QByteArray& emf)
{
    if (emf.size() < 40)
        return {};
    const auto word = [&emf](int at) {
        return qint32(quint32(quint8(emf[at])) | quint32(quint8(emf[at + 1])) << 8 |
                      quint32(quint8(emf[at + 2])) << 16 | quint32(quint8(emf[at + 3])) << 24);
    };
    if (word(0) != 1)
        return {};
    const qint64 width = qint64(word(32)) - word(24);
    const qint64 height = qint64(word(36)) - word(28);
    if (width <= 0 || height <= 0 || width > 1'000'000 || height > 1'000'000)
        return {};
    return QSize(int(width), int(height));
}

// A frame (the document, a cell) that begins with a table has an empty
// paragraph in front of it; reading the table back makes it again, so it is
// not written.
bool emptyBeforeTable(QTextFrame::iterator it)
{
    if (it.currentFrame() || it.currentBlock().length() > 1)
        return false;
    ++it;
    return !it.atEnd() && qobject_cast<QTextTable*>(it.currentFrame());
}

class Writer
{
public:
    Writer(const QTextDocument& document, const QTextDocument* pictures, const RtfPage& page)
        : m_document(document), m_pictures(pictures), m_page(page)
    {
    }

    QByteArray run();

private:
    void frame(const QTextFrame* frame, bool inTable);
    void table(const QTextTable* table);
    static void cellBlocks(QTextFrame::iterator it, QList<QTextBlock>& blocks);
    void block(const QTextBlock& block, bool inTable, bool last);
    void fragment(const QTextFragment& fragment);
    bool object(const QTextCharFormat& format);
    void closeObject();
    void text(const QString& text);
    void picture(const QTextImageFormat& format);
    void writePicture(const QByteArray& kind, const QByteArray& bytes, QSize own, int goalWidth,
                      int goalHeight);
    int fontIndex(const QString& family);
    int colorIndex(const QColor& color);

    const QTextDocument& m_document;
    const QTextDocument* m_pictures;
    RtfPage m_page;
    QByteArray m_body;
    QStringList m_fonts;
    QList<QColor> m_colors;
    QStringList m_openObjects;      // the embedded objects whose results are being written, outermost first
    QList<QByteArray> m_openTails;  // what closes each of them
    QSet<QString> m_writtenObjects; // each object is written once
    qsizetype m_groupEnd = -1;      // where the last fragment's group ends in m_body
    QByteArray m_groupControls;     // and the controls it opened with
};

QByteArray Writer::run()
{
    m_fonts.append(QStringLiteral("Courier New"));
    frame(m_document.rootFrame(), false);
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i) {
        out += cFormat("{\\f%d\\fnil\\fcharset0 ", i);
        QByteArray name;
        for (QChar c : m_fonts[i])
            if (c.unicode() >= 0x80)
                name += cFormat("\\u%d?", int(qint16(c.unicode())));
            else
                name += char(c.unicode());
        out += name + ";}";
    }
    out += "}\n{\\colortbl;";
    for (const QColor& c : m_colors)
        out += cFormat("\\red%d\\green%d\\blue%d;", c.red(), c.green(), c.blue());
    out += "}\n";
    if (m_page.isValid()) {
        out += cFormat("\\paperw%d\\paperh%d\\margl%d\\margr%d\\margt%d\\margb%d", m_page.paperWidth,
                       m_page.paperHeight, m_page.left, m_page.right, m_page.top, m_page.bottom);
        if (m_page.landscape)
            out += "\\landscape";
        out += '\n';
    }
    out += m_body;
    out += "}\n";
    return out;
}

// The name of a font as the font table holds it and a reader reads it back:
// without control characters, the table's own ";", "{", "}" and "\\", and the
// blanks around it.
QString writtenFontName(const QString& family)
{
    QString name;
    for (QChar c : family)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F && c != u';' && c != u'{' && c != u'}' &&
            c != u'\\')
            name += c;
    return name.trimmed();
}

// The index of the font of that family, or -1 for a family with no name to
// write (its text is in the default font).
int Writer::fontIndex(const QString& fontFamily)
{
    const QString family = writtenFontName(fontFamily);
    if (family.isEmpty())
        return -1;
    const int known = int(m_fonts.indexOf(family));
    if (known >= 0)
        return known;
    m_fonts.append(family);
    return int(m_fonts.size()) - 1;
}

int Writer::colorIndex(const QColor& color)
{
    const int known = int(m_colors.indexOf(color));
    if (known >= 0)
        return known + 1;
    m_colors.append(color);
    return int(m_colors.size());
}

void Writer::frame(const QTextFrame* f, bool inTable)
{
    // The last paragraph of the document (or of a cell) ends without "\par", so that
    // reading the text back at a cursor adds no paragraph.
    bool afterTable = false;
    for (auto it = f->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            afterTable = qobject_cast<QTextTable*>(child);
            if (afterTable)
                table(static_cast<QTextTable*>(child));
            else
                frame(child, inTable);
        } else {
            // A paragraph between two tables, or before a table after text, is
            // written as any other: a table's rows end at it.
            if (it == f->begin() && emptyBeforeTable(it))
                continue;
            auto next = it;
            ++next;
            block(it.currentBlock(), inTable, next.atEnd());
            // A word processor needs a paragraph after a table, and pushes it
            // on to a page of its own where the table ends at the foot of one:
            // the empty paragraph ending the text after a table holds hidden
            // text alone, which hides it (readRtf drops the text).
            if (next.atEnd() && afterTable && f == m_document.rootFrame() &&
                it.currentBlock().length() <= 1)
                m_body += "{\\v  }";
            afterTable = false;
        }
    }
}

void Writer::table(const QTextTable* t)
{
    const int columns = t->columns();
    // The columns share the width the text runs in on the page (9000 twips
    // without a page), so that a reader that keeps the cells' widths sets the
    // rows' tab stops inside them.
    const int width = m_page.textWidth() > 0 ? m_page.textWidth() : 9000;
    for (int r = 0; r < t->rows(); ++r) {
        m_body += "\\trowd\\trgaph108";
        // The rows that repeat at the top of every page the table runs on to.
        if (r < t->format().headerRowCount())
            m_body += "\\trhdr";
        for (int c = 1; c <= columns; ++c)
            m_body += cFormat("\\cellx%d", int(qint64(c) * width / std::max(columns, 1)));
        m_body += '\n';
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            QList<QTextBlock> blocks;
            if (cell.row() == r && cell.column() == c)
                cellBlocks(cell.begin(), blocks);
            for (qsizetype i = 0; i < blocks.size(); ++i)
                block(blocks[i], true, i + 1 == blocks.size());
            if (blocks.isEmpty())
                m_body += "\\pard\\intbl";
            m_body += "\\cell\n";
        }
        m_body += "\\row\n";
    }
    m_body += "\\pard\n";
}

// The paragraphs of a cell in reading order. A table or frame inside the cell
// gives its paragraphs as paragraphs of the cell: a row of a table cannot hold
// another row, and no text may be lost on the way.
void Writer::cellBlocks(QTextFrame::iterator it, QList<QTextBlock>& blocks)
{
    for (; !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* t = qobject_cast<QTextTable*>(child)) {
                for (int r = 0; r < t->rows(); ++r)
                    for (int c = 0; c < t->columns(); ++c)
                        if (const QTextTableCell cell = t->cellAt(r, c); cell.row() == r && cell.column() == c)
                            cellBlocks(cell.begin(), blocks);
            } else {
                cellBlocks(child->begin(), blocks);
            }
            continue;
        }
        if (!emptyBeforeTable(it))
            blocks.append(it.currentBlock());
    }
}

void Writer::block(const QTextBlock& b, bool inTable, bool last)
{
    const QTextBlockFormat f = b.blockFormat();
    m_body += "\\pard\\plain";
    if (inTable)
        m_body += "\\intbl";
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        m_body += "\\qc";
    else if (a & Qt::AlignRight)
        m_body += "\\qr";
    else if (a & Qt::AlignJustify)
        m_body += "\\qj";
    if (int v = twipsX(f.leftMargin()))
        m_body += cFormat("\\li%d", v);
    if (int v = twipsX(f.rightMargin()))
        m_body += cFormat("\\ri%d", v);
    if (int v = twipsX(f.textIndent()))
        m_body += cFormat("\\fi%d", v);
    if (int v = twipsY(f.topMargin()))
        m_body += cFormat("\\sb%d", v);
    if (int v = twipsY(f.bottomMargin()))
        m_body += cFormat("\\sa%d", v);
    for (const QTextOption::Tab& tab : f.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            m_body += "\\tqr";
        else if (tab.type == QTextOption::CenterTab)
            m_body += "\\tqc";
        m_body += cFormat("\\tx%d", twipsX(tab.position));
    }
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        m_body += "\\pagebb";
    if (f.boolProperty(rtfparagraph::kKeepWithNext))
        m_body += "\\keepn";
    m_body += ' ';
    for (auto it = b.begin(); !it.atEnd(); ++it)
        if (!object(it.fragment().charFormat()))
            fragment(it.fragment());
    // An object's result that runs on into the next paragraph continues there
    // as plain content: the object itself has been written.
    closeObject();
    if (!last)
        m_body += "\\par\n";
}

// Writes what the objects other programs embedded need in front of the content
// of `format`: the rich text of each object it lies in, as it was read, opening
// its result; objects whose results it leaves are closed. True when the
// content is a stand-in for an object that had nothing to show, and is not to
// be written itself.
bool Writer::object(const QTextCharFormat& format)
{
    const QStringList keys = format.property(rtfobject::kKey).toStringList();
    const QList<QByteArray> heads = format.property(rtfobject::kRtf).value<QList<QByteArray>>();
    const QList<QByteArray> tails = format.property(rtfobject::kTail).value<QList<QByteArray>>();
    const bool whole = format.boolProperty(rtfobject::kWhole);
    // An object written and closed before (its result ran on into another
    // paragraph) is not written again: what follows of it is plain content.
    QStringList chain;
    QList<QByteArray> chainHeads;
    QList<QByteArray> chainTails;
    for (qsizetype i = 0; i < keys.size() && i < heads.size(); ++i)
        if (!m_writtenObjects.contains(keys[i]) || m_openObjects.contains(keys[i])) {
            chain << keys[i];
            chainHeads << heads[i];
            chainTails << tails.value(i, "}");
        }
    qsizetype common = 0;
    while (common < chain.size() && common < m_openObjects.size() && chain[common] == m_openObjects[common])
        ++common;
    while (m_openObjects.size() > common) {
        m_body += '}' + m_openTails.takeLast();
        m_openObjects.removeLast();
    }
    const bool standIn = whole && !keys.isEmpty() && keys.size() == heads.size();
    for (qsizetype i = common; i < chain.size(); ++i) {
        m_writtenObjects.insert(chain[i]);
        m_body += chainHeads[i];
        if (standIn && chain[i] == keys.back())
            return true; // the whole object, as it came
        m_body += "{\\*\\result ";
        m_openObjects << chain[i];
        m_openTails << (chainTails[i].isEmpty() ? QByteArray("}") : chainTails[i]);
    }
    return whole;
}

void Writer::closeObject()
{
    while (!m_openObjects.isEmpty()) {
        m_body += '}' + m_openTails.takeLast();
        m_openObjects.removeLast();
    }
}

void Writer::fragment(const QTextFragment& fr)
{
    const QTextCharFormat f = fr.charFormat();
    if (f.isImageFormat()) {
        // One fragment holds one object replacement character per image.
        for (qsizetype i = 0; i < fr.text().size(); ++i)
            picture(f.toImageFormat());
        return;
    }
    QByteArray controls;
    if (f.fontWeight() >= QFont::Bold)
        controls += "\\b";
    if (f.fontItalic())
        controls += "\\i";
    if (f.fontUnderline())
        controls += "\\ul";
    if (f.fontStrikeOut())
        controls += "\\strike";
    if (f.boolProperty(rtfchar::kHidden))
        controls += "\\v";
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        controls += cFormat("\\fs%d", int(std::lround(std::min(f.fontPointSize(), 1600.0) * 2)));
    // Text without a font of its own is in the default font (0), which a
    // reader gives it when it reads it back: said so, the next save is the same.
    const QStringList families = f.fontFamilies().toStringList();
    controls +=
        cFormat("\\f%d", std::max(families.isEmpty() ? -1 : fontIndex(families.front()), 0));
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        controls += cFormat("\\cf%d", colorIndex(f.foreground().color()));
    // A fragment right after one written with the same controls continues its
    // group: read back, the two are one fragment (the text after an object's
    // result, written before, is plain content like the text after it).
    if (m_body.size() == m_groupEnd && controls == m_groupControls) {
        m_body.chop(1);
        text(fr.text());
        m_body += '}';
        m_groupEnd = m_body.size();
        return;
    }
    m_body += '{';
    // The blank ends the last control word; without one it would be text.
    if (!controls.isEmpty())
        m_body += controls + ' ';
    text(fr.text());
    m_body += '}';
    m_groupEnd = m_body.size();
    m_groupControls = controls;
}

void Writer::text(const QString& s)
{
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            m_body += '\\';
            m_body += char(u);
        } else if (u == u'\t') {
            m_body += "\\tab ";
        } else if (u == QChar::LineSeparator) {
            m_body += "\\line ";
        } else if (u == QChar::ParagraphSeparator || u == u'\n' || u == u'\r') {
            m_body += "\\par\n";
        } else if (u == 0xFFFC) {
            continue; // an object without an image format: nothing to write
        } else if (u >= 0x20 && u < 0x80) {
            m_body += char(u);
        } else if (u == 0x00A0) {
            m_body += "\\~";
        } else if (u >= 0xA0 && u <= 0xFF) {
            m_body += cFormat("\\'%02x", int(u));
        } else if (u >= 0x20) {
            m_body += cFormat("\\u%d?", int(qint16(u)));
        }
    }
}

void Writer::picture(const QTextImageFormat& f)
{
    QByteArray bytes = f.property(rtfpicture::kBytes).toByteArray();
    QByteArray kind = f.property(rtfpicture::kKind).toByteArray();
    QImage image;
    const QVariant resource = m_document.resource(QTextDocument::ImageResource, QUrl(f.name()));
    if (resource.canConvert<QImage>())
        image = resource.value<QImage>();
    if (image.isNull() && m_pictures) {
        const QVariant other = m_pictures->resource(QTextDocument::ImageResource, QUrl(f.name()));
        if (other.canConvert<QImage>())
            image = other.value<QImage>();
    }
    if (bytes.isEmpty() || kind.isEmpty()) {
        if (image.isNull())
            return;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        kind = "pngblip";
    }
    const double width = f.width() > 0 ? f.width() : image.width();
    const double height = f.height() > 0 ? f.height() : image.height();
    // A metafile's own size is in 0.01 mm, a bitmap's in pixels.
    QSize own = image.size();
    if (kind == "emfblip")
        if (const QSize frame = emfFrame(bytes); !frame.isEmpty())
            own = frame;
    // A metafile with a bitmap to show it by goes as a picture of shapes, with
    // the bitmap for readers that cannot draw the metafile.
    const bool alternative = kind != "pngblip" && kind != "jpegblip" && !image.isNull() &&
                             !f.boolProperty(rtfpicture::kUnshown);
    if (alternative)
        m_body += "{\\*\\shppict";
    writePicture(kind, bytes, own, twipsX(width), twipsY(height));
    if (alternative) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        m_body += "}{\\nonshppict";
        writePicture("pngblip", png, image.size(), twipsX(width), twipsY(height));
        m_body += '}';
    }
}

void Writer::writePicture(const QByteArray& kind, const QByteArray& bytes, QSize own, int goalWidth,
                          int goalHeight)
{
    m_body += "{\\pict\\" + kind;
    m_body += cFormat("\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d\n", own.width(), own.height(),
                      goalWidth, goalHeight);
    const QByteArray hex = bytes.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128)
        m_body += hex.mid(i, 128) + '\n';
    m_body += '}';
}

} // namespace

QByteArray writeRtf(const QTextDocument& document, const QTextDocument* pictures, const RtfPage& page)
{
    return Writer(document, pictures, page).run();
}

#include "reports/RtfReader.h"

#include "platform/TwipsPerPixel.h"
#include "reports/RtfPictures.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxDepth = 200;

// Windows-1252 at 0x80..0x9F; the rest of the page is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

enum class Dest
{
    Text,
    Skip,
    FontTable,
    ColorTable,
    Picture,
};

struct CharState
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int halfPoints = 24;
    int font = -1;
    int color = 0;
};

struct ParaState
{
    int align = 0; // 0 left, 1 centre, 2 right, 3 justified
    int left = 0, right = 0, first = 0, before = 0, after = 0; // twips
    std::vector<std::pair<int, QTextOption::TabType>> tabs;    // twips and kind
    QTextOption::TabType nextTab = QTextOption::LeftTab;       // kind of the next "\tx"
    bool inTable = false;
    bool pageBreakBefore = false;
    bool keepWithNext = false;
};

struct Group
{
    Dest dest = Dest::Text;
    CharState chr;
    ParaState para;
    int uc = 1;
    bool alternative = false; // inside "\nonshppict": the picture for readers without shapes
    qsizetype open = 0;       // where its "{" stands in the data
    int shownAt = 0;          // where the text stood when it opened
};

// An object another program embedded, while its group is read.
struct EmbeddedObject
{
    size_t group = 0;   // index of its group among the open groups
    size_t result = 0;  // index of its result's group while that is read, else 0
    // Where its own rich text begins: its group's "{", or, when the group put
    // text into the document before "\object" (or is the document's own), the
    // "\object" itself behind a "{" of its own: what was shown is not kept twice.
    qsizetype from = 0;
    bool braced = true; // `from` is the group's "{"
    QString key;        // what marks the text and pictures of its result
    QByteArray head;    // its rich text up to its result
    QByteArray tail;    // its rich text after its result, its closing brace last
    bool shown = false; // something of its result was put into the text
};

struct Picture
{
    QByteArray kind;
    QByteArray hex;
    QByteArray binary;
    int goalWidth = 0, goalHeight = 0; // twips
    int width = 0, height = 0;         // pixels, or 0.01 mm for metafiles
    int scaleX = 100, scaleY = 100;
    bool alternative = false; // the bitmap a metafile before it is shown by
};

struct Font
{
    QString name;
    std::optional<int> charset;
    int codePage = 0; // "\cpg": overrides the character set's
};

// The Windows code page of a font character set; `ansi` for the ANSI and default
// sets and for sets with no code page of their own (symbol, OEM-dependent).
int codePageOfCharset(int charset, int ansi)
{
    static constexpr std::pair<int, int> kCodePages[] = {
        {77, 10000}, // Macintosh Roman
        {128, 932},  // Shift-JIS
        {129, 949},  // Hangul
        {134, 936},  // GBK
        {136, 950},  // Big5
        {161, 1253}, // Greek
        {162, 1254}, // Turkish
        {163, 1258}, // Vietnamese
        {177, 1255}, // Hebrew
        {178, 1256}, // Arabic
        {186, 1257}, // Baltic
        {204, 1251}, // Cyrillic
        {222, 874},  // Thai
        {238, 1250}, // Central European
        {254, 437},  // PC-437
        {255, 850},  // OEM
    };
    for (const auto& [set, page] : kCodePages)
        if (set == charset)
            return page;
    return ansi; // 0 ANSI, 1 default, 2 symbol and the rest
}

// True when the converter of that name reads the printable ASCII bytes as
// ASCII, as the code page of rich text must: the file's own syntax is ASCII.
// Names of UTF-16 and EBCDIC converters ("cp1200", "ibm-1204", "cp37") fail.
bool readsAsciiAsAscii(const QByteArray& name)
{
    QByteArray ascii;
    for (int c = 0x20; c < 0x7F; ++c)
        ascii.append(char(c));
    QStringDecoder decoder(name.constData());
    const QString decoded = decoder.isValid() ? decoder.decode(ascii) : QString();
    return !decoder.hasError() && decoded == QString::fromLatin1(ascii);
}

// Bytes of a Windows code page as text; Windows-1252 when the code page is not
// known to the converters, or is no code page rich text can be written in
// (an "\ansicpg1204" names UTF-16, whose byte pairs would garble the text).
QString decodeCodePage(const QByteArray& bytes, int codePage)
{
    if (codePage == 65001)
        return QString::fromUtf8(bytes);
    if (codePage != 1252 && codePage > 0) {
        const QByteArray number = QByteArray::number(codePage);
        const QByteArray names[] = {codePage == 10000 ? QByteArray("macintosh") : "windows-" + number,
                                    "cp" + number, "ibm-" + number};
        for (const QByteArray& name : names) {
            QStringDecoder decoder(name.constData());
            if (decoder.isValid() && readsAsciiAsAscii(name))
                return decoder.decode(bytes);
        }
    }
    QString decoded;
    decoded.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        decoded.append(u >= 0x80 && u < 0xA0 ? QChar(kCp1252High[u - 0x80]) : QChar(u));
    }
    return decoded;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Where the group that opens at `open` (its "{") ends: the index after its "}",
// or the end of the data when it is not closed. Escaped braces and the bytes
// of "\binN" are no braces.
// The last byte of the escape that a backslash at `i` begins: the symbol after
// it, or the data of a "\bin".
qsizetype escapeEnd(const QByteArray& data, qsizetype i)
{
    const qsizetype size = data.size();
    if (data.mid(i + 1, 3) != "bin")
        return i + 1;
    qsizetype at = i + 4;
    qint64 count = 0;
    while (at < size && data[at] >= '0' && data[at] <= '9')
        count = std::min<qint64>(count * 10 + (data[at++] - '0'), size);
    if (at < size && data[at] == ' ')
        ++at;
    return std::min<qint64>(at + count, size) - 1;
}

qsizetype groupEnd(const QByteArray& data, qsizetype open)
{
    const qsizetype size = data.size();
    int depth = 0;
    for (qsizetype i = open; i < size; ++i) {
        const char c = data[i];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0)
                return i + 1;
        } else if (c == '\\' && i + 1 < size) {
            i = escapeEnd(data, i);
        }
    }
    return size;
}

// Groups still open at the end of the data (an extra closing brace closes none).
qsizetype openGroups(const QByteArray& data)
{
    const qsizetype size = data.size();
    qsizetype depth = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '{')
            ++depth;
        else if (c == '}')
            depth = std::max<qsizetype>(0, depth - 1);
        else if (c == '\\' && i + 1 < size)
            i = escapeEnd(data, i);
    }
    return depth;
}

class Reader
{
public:
    Reader(const QByteArray& data, QTextCursor& cursor) : m_data(data), m_cursor(cursor) {}

    void run();
    const RtfPage& page() const { return m_page; }

private:
    Group& top() { return m_groups.back(); }
    void pushGroup();
    void popGroup();
    void controlWord(const QByteArray& word, bool hasParam, int param);
    void controlSymbol(char c);
    void textByte(char c);
    void textChar(QChar c);
    void decodeBytes();
    int codePage() const;
    void storeFontName();
    void flushText();
    void enterTable();
    void prepareInsert();
    void leaveTable();
    void paragraphEnd();
    void pageBreak();
    void insertPicture();
    void endObject();
    // The object's rich text from its start up to `end`.
    QByteArray objectText(const EmbeddedObject& object, qsizetype end) const;
    void markObject(QTextFormat& format);
    void skipDestination() { top().dest = Dest::Skip; }
    QTextCharFormat charFormat();
    QTextBlockFormat blockFormat(const ParaState& p) const;
    bool inTextDest() const { return m_groups.back().dest == Dest::Text; }
    // Inside an object another program embedded, outside its result: what is
    // there is the object's own, kept with it and not shown.
    bool hidden() const { return !m_objects.empty() && m_objects.back().result == 0; }

    const QByteArray& m_data;
    qsizetype m_pos = 0;
    qsizetype m_wordAt = 0; // where the control word being read begins
    QTextCursor& m_cursor;
    std::vector<Group> m_groups{Group{}};
    int m_overflow = 0;  // groups beyond kMaxDepth, read but not kept
    bool m_starred = false;
    int m_skipChars = 0; // characters after \uN still to skip
    int m_codepage = 1252;
    int m_defaultFont = 0;
    std::map<int, Font> m_fonts;
    int m_fontBeingRead = 0;
    QByteArray m_fontName; // in the font's code page
    QString m_fontText;    // what of the name came before m_fontName ("\uN" and the bytes before)
    qsizetype m_paraStart = -1; // where the paragraph being read began outside a table
    std::vector<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;
    std::optional<Picture> m_picture;
    QTextCursor m_unshown; // selects the last picture inserted, when it could not be shown
    QByteArray m_bytes; // text bytes not yet decoded
    QString m_text;     // text not yet inserted
    bool m_firstBlock = true;
    bool m_firstBlockShared = false; // the cursor's paragraph had text before the insertion
    bool m_hasTail = false;          // ... or after it
    QTextTable* m_table = nullptr;
    QPointer<QTextTable> m_leftTable; // the table the text last left
    RtfPage m_page;
    int m_row = 0, m_column = 0;
    bool m_rowEnded = false;
    bool m_rowHeading = false; // the row being defined repeats on every page ("\\trhdr")
    bool m_cellPlaced = false;
    int m_rowCells = 0;
    // The objects being read, outermost first: each one after the first lies in
    // the result of the one before it.
    std::vector<EmbeddedObject> m_objects;
    int m_endedBlock = -1; // where the block begun by the last paragraph end starts
    std::optional<ParaState> m_finalPara; // the paragraph properties the document's group ended with
};

void Reader::run()
{
    m_firstBlockShared = m_cursor.positionInBlock() > 0;
    m_hasTail = !m_cursor.atBlockEnd();
    const qsizetype size = m_data.size();
    while (m_pos < size) {
        const char c = m_data[m_pos++];
        if (c == '{') {
            decodeBytes();
            pushGroup();
        } else if (c == '}') {
            decodeBytes();
            popGroup();
        } else if (c == '\\') {
            if (m_pos >= size)
                break;
            const char next = m_data[m_pos];
            m_wordAt = m_pos - 1;
            if (isLetter(next)) {
                qsizetype end = m_pos;
                while (end < size && isLetter(m_data[end]) && end - m_pos < 32)
                    ++end;
                const QByteArray word = m_data.mid(m_pos, end - m_pos);
                m_pos = end;
                bool negative = false;
                if (m_pos < size && m_data[m_pos] == '-') {
                    negative = true;
                    ++m_pos;
                }
                bool hasParam = false;
                qint64 value = 0;
                while (m_pos < size && m_data[m_pos] >= '0' && m_data[m_pos] <= '9') {
                    hasParam = true;
                    value = std::min<qint64>(value * 10 + (m_data[m_pos] - '0'), 1'000'000'000);
                    ++m_pos;
                }
                if (m_pos < size && m_data[m_pos] == ' ')
                    ++m_pos;
                if (word != "bin")
                    decodeBytes();
                controlWord(word, hasParam, int(negative ? -value : value));
            } else {
                ++m_pos;
                controlSymbol(next);
            }
        } else if (c == '\r' || c == '\n' || c == '\0') {
            continue;
        } else if (c == '\t') {
            decodeBytes();
            if (m_skipChars > 0)
                --m_skipChars; // the fallback of a "\uN"
            else
                textChar(u'\t');
        } else {
            textByte(c);
        }
    }
    decodeBytes();
    flushText();
    if (!m_firstBlock && !m_hasTail && !m_table)
        m_cursor.setBlockFormat(blockFormat(m_finalPara ? *m_finalPara : top().para));
}

void Reader::pushGroup()
{
    if (m_groups.size() >= kMaxDepth) {
        ++m_overflow;
        return;
    }
    flushText();
    m_groups.push_back(m_groups.back());
    top().open = m_pos - 1;
    top().shownAt = m_cursor.position();
    m_starred = false;
}

void Reader::popGroup()
{
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    if (m_groups.size() <= 1)
        return; // an extra closing brace: ignored
    flushText();
    const Dest dest = top().dest;
    if (dest == Dest::FontTable && (!m_fontName.isEmpty() || !m_fontText.isEmpty()))
        storeFontName();
    const size_t index = m_groups.size() - 1;
    // The document's own group ends: its last paragraph keeps the properties
    // it was given there.
    if (m_groups.size() == 2)
        m_finalPara = top().para;
    m_groups.pop_back();
    if (dest == Dest::Picture && top().dest != Dest::Picture)
        insertPicture();
    if (!m_objects.empty() && index == m_objects.back().result)
        m_objects.back().result = 0;
    if (!m_objects.empty() && index == m_objects.back().group)
        endObject();
}

// Marks what the results of the objects being read put into the text: the
// keys and heads of every object it lies in, outermost first.
void Reader::markObject(QTextFormat& format)
{
    if (m_objects.empty() || hidden())
        return;
    QStringList keys;
    QList<QByteArray> heads;
    QList<QByteArray> tails;
    for (EmbeddedObject& object : m_objects) {
        keys << object.key;
        heads << object.head;
        tails << object.tail;
        object.shown = true;
    }
    format.setProperty(rtfobject::kKey, keys);
    format.setProperty(rtfobject::kRtf, QVariant::fromValue(heads));
    format.setProperty(rtfobject::kTail, QVariant::fromValue(tails));
}

QByteArray Reader::objectText(const EmbeddedObject& object, qsizetype end) const
{
    const QByteArray text = m_data.mid(object.from, end - object.from);
    return object.braced ? text : '{' + text;
}

// The object's group has been read. An object whose result put nothing into
// the text is kept in a stand-in box.
void Reader::endObject()
{
    EmbeddedObject object = std::move(m_objects.back());
    m_objects.pop_back();
    if (object.shown)
        return;
    QImage box(32, 32, QImage::Format_RGB32);
    box.fill(QColor(220, 220, 220));
    const QString name = QStringLiteral("rtfobject:") + object.key;
    m_cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), box);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(box.width());
    format.setHeight(box.height());
    // Kept whole, inside the results of the objects around it.
    markObject(format);
    QStringList keys = format.property(rtfobject::kKey).toStringList();
    QList<QByteArray> heads = format.property(rtfobject::kRtf).value<QList<QByteArray>>();
    QList<QByteArray> tails = format.property(rtfobject::kTail).value<QList<QByteArray>>();
    keys << object.key;
    heads << objectText(object, m_pos);
    tails << QByteArray();
    format.setProperty(rtfobject::kKey, keys);
    format.setProperty(rtfobject::kRtf, QVariant::fromValue(heads));
    format.setProperty(rtfobject::kTail, QVariant::fromValue(tails));
    format.setProperty(rtfobject::kWhole, true);
    prepareInsert();
    m_cursor.insertImage(format);
}

QTextCharFormat Reader::charFormat()
{
    const CharState& s = m_groups.back().chr;
    QTextCharFormat f;
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    f.setFontStrikeOut(s.strike);
    if (s.hidden)
        f.setProperty(rtfchar::kHidden, true);
    f.setFontPointSize(std::clamp(s.halfPoints, 2, 3276) / 2.0);
    const int font = s.font >= 0 ? s.font : m_defaultFont;
    const auto known = m_fonts.find(font);
    if (known != m_fonts.end() && !known->second.name.isEmpty())
        f.setFontFamilies({known->second.name});
    if (s.color > 0 && size_t(s.color) < m_colors.size())
        f.setForeground(m_colors[size_t(s.color)]);
    markObject(f);
    return f;
}

QTextBlockFormat Reader::blockFormat(const ParaState& p) const
{
    QTextBlockFormat f;
    static constexpr Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                               Qt::AlignJustify};
    f.setAlignment(aligns[std::clamp(p.align, 0, 3)]);
    const double across = g_TwipsPerPixelX;
    const double down = g_TwipsPerPixelY;
    f.setLeftMargin(p.left / across);
    f.setRightMargin(p.right / across);
    f.setTextIndent(p.first / across);
    f.setTopMargin(p.before / down);
    f.setBottomMargin(p.after / down);
    QList<QTextOption::Tab> tabs;
    for (const auto& [tab, kind] : p.tabs)
        tabs.append(QTextOption::Tab(tab / across, kind));
    f.setTabPositions(tabs);
    if (p.pageBreakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (p.keepWithNext)
        f.setProperty(rtfparagraph::kKeepWithNext, true);
    return f;
}

void Reader::textByte(char c)
{
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }
    if (top().dest == Dest::Picture) {
        if (m_picture && std::isxdigit(static_cast<unsigned char>(c)))
            m_picture->hex.append(c);
        return;
    }
    if (top().dest == Dest::ColorTable) {
        if (c == ';') {
            m_colors.push_back(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
            m_red = m_green = m_blue = 0;
            m_colorSet = false;
        }
        return;
    }
    if (top().dest == Dest::FontTable) {
        if (c == ';')
            storeFontName();
        else
            m_fontName.append(c);
        return;
    }
    if (top().dest != Dest::Text)
        return;
    m_bytes.append(c);
}

// The code page of text bytes: the current font's ("\cpg", else its character
// set), else the document's.
int Reader::codePage() const
{
    const int ansi = m_codepage > 0 ? m_codepage : 1252;
    const int font = m_groups.back().dest == Dest::FontTable ? m_fontBeingRead
                     : m_groups.back().chr.font >= 0 ? m_groups.back().chr.font
                                                      : m_defaultFont;
    const auto known = m_fonts.find(font);
    if (known == m_fonts.end())
        return ansi;
    if (known->second.codePage > 0)
        return known->second.codePage;
    return known->second.charset ? codePageOfCharset(*known->second.charset, ansi) : ansi;
}

void Reader::decodeBytes()
{
    if (m_bytes.isEmpty())
        return;
    // Double-byte code pages need the pairs together: the bytes of one run are
    // decoded at once, in the code page of the font they are written in.
    const QString decoded = decodeCodePage(m_bytes, codePage());
    m_bytes.clear();
    for (QChar c : decoded)
        textChar(c);
}

void Reader::storeFontName()
{
    m_fonts[m_fontBeingRead].name = (m_fontText + decodeCodePage(m_fontName, codePage())).trimmed();
    m_fontName.clear();
    m_fontText.clear();
}

void Reader::textChar(QChar c)
{
    if (top().dest != Dest::Text || hidden())
        return;
    // Control characters have no place in a text (and none in the rich text we
    // write): only the tab is kept.
    if (c.unicode() < 0x20 && c != u'\t')
        return;
    if (m_text.isEmpty())
        prepareInsert();
    m_text.append(c);
}

void Reader::flushText()
{
    decodeBytes();
    if (m_text.isEmpty())
        return;
    m_cursor.insertText(m_text, charFormat());
    m_text.clear();
}

void Reader::leaveTable()
{
    if (!m_table)
        return;
    m_cursor = QTextCursor(m_cursor.document());
    m_cursor.setPosition(m_table->lastPosition() + 1);
    m_leftTable = m_table;
    m_table = nullptr;
    // The paragraph read outside the table begins after it.
    m_paraStart = -1;
}

// Puts the cursor where the next content goes: into the table's current cell, out
// of a table the text has left, or just where it is.
void Reader::prepareInsert()
{
    const bool inTable = top().para.inTable;
    if (!inTable) {
        leaveTable();
        if (m_paraStart < 0)
            m_paraStart = m_cursor.position();
        return;
    }
    if (!m_table) {
        // The paragraph end before the table ended the paragraph before it: the
        // table follows that paragraph, with no empty one between.
        const QTextBlock block = m_cursor.block();
        if (block.position() == m_endedBlock && block.length() <= 1 && m_cursor.atBlockStart() &&
            block.previous().isValid() &&
            block.previous().position() + block.previous().length() == block.position())
            m_cursor.deletePreviousChar();
        m_endedBlock = -1;
        QTextTableFormat format;
        format.setBorder(1);
        format.setCellPadding(2);
        format.setCellSpacing(0);
        format.setBorderCollapse(true);
        const int columns = std::clamp(m_rowCells, 1, 64);
        if (m_rowHeading)
            format.setHeaderRowCount(1);
        m_table = m_cursor.insertTable(1, columns, format);
        // What follows the table is in a paragraph of its own, not the one the
        // text was inserted into.
        m_firstBlock = false;
        m_row = 0;
        m_column = 0;
        m_rowEnded = false;
        m_cellPlaced = false;
    }
    if (m_rowEnded) {
        m_table->appendRows(1);
        ++m_row;
        m_column = 0;
        m_rowEnded = false;
        m_cellPlaced = false;
        // Only the rows that begin the table can repeat as its heading.
        QTextTableFormat format = m_table->format();
        if (m_rowHeading && format.headerRowCount() == m_row) {
            format.setHeaderRowCount(m_row + 1);
            m_table->setFormat(format);
        }
    }
    if (!m_cellPlaced) {
        if (m_column >= m_table->columns())
            m_table->appendColumns(m_column - m_table->columns() + 1);
        m_cursor = m_table->cellAt(m_row, m_column).firstCursorPosition();
        m_cellPlaced = true;
    }
}

void Reader::paragraphEnd()
{
    if (hidden())
        return;
    flushText();
    prepareInsert();
    m_paraStart = -1;
    if (m_table) {
        // A paragraph of a cell keeps its own format, its tab stops above all.
        m_cursor.setBlockFormat(blockFormat(top().para));
        m_cursor.insertBlock();
        return;
    }
    if (!(m_firstBlock && m_firstBlockShared))
        m_cursor.setBlockFormat(blockFormat(top().para));
    m_firstBlock = false;
    m_cursor.insertBlock(QTextBlockFormat(), charFormat());
    m_endedBlock = m_cursor.block().position();
}

// "\intbl" holds for its whole paragraph, also for the text before it: what the
// paragraph has put outside the table moves into the table's current cell.
void Reader::enterTable()
{
    flushText();
    const qsizetype start = m_paraStart;
    m_paraStart = -1;
    top().para.inTable = true;
    if (start < 0 || m_table || m_cursor.position() <= start)
        return;
    QTextCursor moved(m_cursor.document());
    moved.setPosition(int(start));
    moved.setPosition(m_cursor.position(), QTextCursor::KeepAnchor);
    const QTextDocumentFragment content = moved.selection();
    moved.removeSelectedText();
    m_cursor.setPosition(int(start));
    // Text that left the table only to come back continues it, at the end of
    // the cell it left when that is still open.
    if (m_leftTable && m_cursor.position() == m_leftTable->lastPosition() + 1) {
        m_table = m_leftTable;
        const QTextTableCell cell = m_table->cellAt(m_row, m_column);
        if (m_cellPlaced && !m_rowEnded && cell.isValid())
            m_cursor = cell.lastCursorPosition();
    }
    prepareInsert();
    m_cursor.insertFragment(content);
}

void Reader::pageBreak()
{
    paragraphEnd();
    if (m_table)
        return;
    QTextBlockFormat f = m_cursor.blockFormat();
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    m_cursor.setBlockFormat(f);
}

void Reader::insertPicture()
{
    if (!m_picture)
        return;
    Picture p = std::move(*m_picture);
    m_picture.reset();
    QByteArray bytes = p.binary.isEmpty() ? QByteArray::fromHex(p.hex) : p.binary;
    if (bytes.isEmpty())
        return;
    QImage image;
    if (p.kind == "pngblip" || p.kind == "jpegblip")
        image.loadFromData(bytes);
    if (p.alternative) {
        // Shown in place of the metafile before it; the metafile stays the picture.
        if (!image.isNull() && m_unshown.hasSelection()) {
            QTextCharFormat shown = m_unshown.charFormat();
            m_cursor.document()->addResource(QTextDocument::ImageResource,
                                             QUrl(shown.toImageFormat().name()), image);
            shown.clearProperty(rtfpicture::kUnshown);
            m_unshown.setCharFormat(shown);
        }
        m_unshown = QTextCursor();
        return;
    }
    int width = p.goalWidth > 0 ? p.goalWidth / std::max(g_TwipsPerPixelX, 1) : 0;
    int height = p.goalHeight > 0 ? p.goalHeight / std::max(g_TwipsPerPixelY, 1) : 0;
    if (width <= 0 || height <= 0) {
        if (!image.isNull()) {
            width = image.width();
            height = image.height();
        } else {
            // Metafile sizes are in 0.01 mm.
            width = int(qint64(p.width) * 96 / 2540);
            height = int(qint64(p.height) * 96 / 2540);
        }
    }
    width = std::clamp(width * std::clamp(p.scaleX, 1, 1000) / 100, 8, 4000);
    height = std::clamp(height * std::clamp(p.scaleY, 1, 1000) / 100, 8, 4000);
    const bool unshown = image.isNull();
    if (unshown) {
        image = QImage(std::min(width, 400), std::min(height, 400), QImage::Format_RGB32);
        image.fill(QColor(220, 220, 220));
    }
    QTextDocument* document = m_cursor.document();
    const QString name = QStringLiteral("rtfpicture:") + QUuid::createUuid().toString(QUuid::Id128);
    m_unshown = QTextCursor();
    document->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(width);
    format.setHeight(height);
    format.setProperty(rtfpicture::kBytes, bytes);
    format.setProperty(rtfpicture::kKind, p.kind.isEmpty() ? QByteArray("pngblip") : p.kind);
    if (unshown)
        format.setProperty(rtfpicture::kUnshown, true);
    markObject(format);
    prepareInsert();
    m_cursor.insertImage(format);
    if (unshown) {
        m_unshown = m_cursor;
        m_unshown.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    }
}

void Reader::controlSymbol(char c)
{
    switch (c) {
    case '\\':
    case '{':
    case '}':
        decodeBytes();
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        textChar(QLatin1Char(c));
        return;
    case '\'': {
        if (m_pos + 2 > m_data.size()) {
            m_pos = m_data.size();
            return;
        }
        bool ok = false;
        const int value = m_data.mid(m_pos, 2).toInt(&ok, 16);
        m_pos += 2;
        if (!ok)
            return;
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        if (top().dest == Dest::FontTable) {
            m_fontName.append(char(value));
            return;
        }
        if (top().dest == Dest::Text)
            m_bytes.append(char(value));
        return;
    }
    case '*':
        m_starred = true;
        return;
    case '~':
        decodeBytes();
        textChar(QChar(0x00A0));
        return;
    case '_':
        decodeBytes();
        textChar(QChar(0x2011));
        return;
    case '\r':
    case '\n':
        decodeBytes();
        if (inTextDest())
            paragraphEnd();
        return;
    case '\t':
        decodeBytes();
        textChar(u'\t');
        return;
    default:
        return; // "\-" optional hyphen, "\|" and the like: nothing to show
    }
}

void Reader::controlWord(const QByteArray& w, bool hasParam, int param)
{
    const bool starred = m_starred;
    m_starred = false;
    Group& g = top();
    CharState& chr = g.chr;
    ParaState& para = g.para;
    const bool on = !hasParam || param != 0;

    if (w == "bin") {
        const qsizetype n = std::clamp<qint64>(param, 0, m_data.size() - m_pos);
        if (g.dest == Dest::Picture && m_picture)
            m_picture->binary = m_data.mid(m_pos, n);
        m_pos += n;
        return;
    }
    if (g.dest == Dest::Skip) {
        if (g.alternative && w == "pict") {
            g.dest = Dest::Picture;
            m_picture = Picture{};
            m_picture->alternative = true;
        }
        return;
    }
    if (g.dest == Dest::ColorTable) {
        if (w == "red")
            m_red = std::clamp(param, 0, 255), m_colorSet = true;
        else if (w == "green")
            m_green = std::clamp(param, 0, 255), m_colorSet = true;
        else if (w == "blue")
            m_blue = std::clamp(param, 0, 255), m_colorSet = true;
        return;
    }
    if (g.dest == Dest::FontTable) {
        if (w == "f") {
            m_fontBeingRead = param;
            m_fontName.clear();
            m_fontText.clear();
        } else if (w == "u") {
            // A character of the name by its number, after the bytes before it.
            m_fontText += decodeCodePage(m_fontName, codePage());
            m_fontName.clear();
            m_fontText += QChar(char16_t(std::clamp(param < 0 ? param + 65536 : param, 0, 0xFFFF)));
            m_skipChars = g.uc;
        } else if (w == "fcharset") {
            m_fonts[m_fontBeingRead].charset = param;
        } else if (w == "cpg") {
            m_fonts[m_fontBeingRead].codePage = std::max(param, 0);
        } else if (starred) {
            skipDestination();
        }
        return;
    }
    if (g.dest == Dest::Picture) {
        if (!m_picture)
            return;
        if (w.endsWith("blip") || w == "wmetafile" || w == "macpict")
            m_picture->kind = w == "wmetafile" ? QByteArray("wmetafile8") : w;
        else if (w == "picwgoal")
            m_picture->goalWidth = param;
        else if (w == "pichgoal")
            m_picture->goalHeight = param;
        else if (w == "picw")
            m_picture->width = param;
        else if (w == "pich")
            m_picture->height = param;
        else if (w == "picscalex")
            m_picture->scaleX = param;
        else if (w == "picscaley")
            m_picture->scaleY = param;
        else if (starred)
            skipDestination();
        return;
    }

    if (hidden() && w != "result") {
        // Groups in the object other than its result are its data and the like.
        if (m_groups.size() - 1 != m_objects.back().group)
            skipDestination();
        return;
    }

    // Text destination.
    if (w == "par") {
        paragraphEnd();
    } else if (w == "line") {
        textChar(QChar(QChar::LineSeparator));
    } else if (w == "tab") {
        textChar(u'\t');
    } else if (w == "page") {
        pageBreak();
    } else if (w == "u") {
        int code = param < 0 ? param + 65536 : param;
        textChar(QChar(char16_t(std::clamp(code, 0, 0xFFFF))));
        m_skipChars = g.uc;
    } else if (w == "uc") {
        g.uc = std::clamp(param, 0, 10);
    } else if (w == "emdash") {
        textChar(QChar(0x2014));
    } else if (w == "endash") {
        textChar(QChar(0x2013));
    } else if (w == "bullet") {
        textChar(QChar(0x2022));
    } else if (w == "lquote") {
        textChar(QChar(0x2018));
    } else if (w == "rquote") {
        textChar(QChar(0x2019));
    } else if (w == "ldblquote") {
        textChar(QChar(0x201C));
    } else if (w == "rdblquote") {
        textChar(QChar(0x201D));
    } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
        textChar(u' ');
    } else if (w == "nestcell") {
        textChar(u'\t');
    } else if (w == "nestrow") {
        textChar(QChar(QChar::LineSeparator));
    } else if (w == "b") {
        flushText(), chr.bold = on;
    } else if (w == "i") {
        flushText(), chr.italic = on;
    } else if (w == "ul") {
        flushText(), chr.underline = on;
    } else if (w == "ulnone") {
        flushText(), chr.underline = false;
    } else if (w == "strike") {
        flushText(), chr.strike = on;
    } else if (w == "v") {
        flushText(), chr.hidden = on;
    } else if (w == "fs") {
        flushText(), chr.halfPoints = param > 0 ? param : 24;
    } else if (w == "f") {
        flushText(), chr.font = param;
    } else if (w == "cf") {
        flushText(), chr.color = param;
    } else if (w == "plain") {
        flushText(), chr = CharState{};
    } else if (w == "pard") {
        para = ParaState{};
    } else if (w == "ql") {
        para.align = 0;
    } else if (w == "qc") {
        para.align = 1;
    } else if (w == "qr") {
        para.align = 2;
    } else if (w == "qj") {
        para.align = 3;
    } else if (w == "li") {
        para.left = param;
    } else if (w == "ri") {
        para.right = param;
    } else if (w == "fi") {
        para.first = param;
    } else if (w == "sb") {
        para.before = std::max(param, 0);
    } else if (w == "sa") {
        para.after = std::max(param, 0);
    } else if (w == "tqr") {
        para.nextTab = QTextOption::RightTab;
    } else if (w == "tqc") {
        para.nextTab = QTextOption::CenterTab;
    } else if (w == "tx" || w == "tb") {
        if (para.tabs.size() < 64)
            para.tabs.emplace_back(param, std::exchange(para.nextTab, QTextOption::LeftTab));
    } else if (w == "pagebb") {
        para.pageBreakBefore = true;
    } else if (w == "keepn") {
        para.keepWithNext = true;
    } else if (w == "intbl") {
        if (!para.inTable)
            enterTable();
        para.inTable = true;
    } else if (w == "trowd") {
        m_rowCells = 0;
        m_rowHeading = false;
    } else if (w == "trhdr") {
        m_rowHeading = true;
    } else if (w == "cellx") {
        ++m_rowCells;
    } else if (w == "cell") {
        flushText();
        if (!para.inTable)
            enterTable();
        para.inTable = true;
        prepareInsert();
        m_cursor.setBlockFormat(blockFormat(para));
        ++m_column;
        m_cellPlaced = false;
        m_paraStart = -1;
    } else if (w == "row") {
        flushText();
        m_paraStart = -1;
        if (m_table) {
            m_rowEnded = true;
            m_cellPlaced = false;
        }
    } else if (w == "paperw") {
        m_page.paperWidth = param;
    } else if (w == "paperh") {
        m_page.paperHeight = param;
    } else if (w == "margl") {
        m_page.left = std::max(param, 0);
    } else if (w == "margr") {
        m_page.right = std::max(param, 0);
    } else if (w == "margt") {
        m_page.top = std::max(param, 0);
    } else if (w == "margb") {
        m_page.bottom = std::max(param, 0);
    } else if (w == "landscape") {
        m_page.landscape = true;
    } else if (w == "ansicpg") {
        m_codepage = param;
    } else if (w == "deff") {
        m_defaultFont = param;
    } else if (w == "fonttbl") {
        g.dest = Dest::FontTable;
    } else if (w == "colortbl") {
        g.dest = Dest::ColorTable;
        m_colors.clear();
    } else if (w == "pict") {
        g.dest = Dest::Picture;
        m_picture = Picture{};
    } else if (w == "nonshppict") {
        // Its bitmap is what a metafile just read looks like on the screen.
        skipDestination();
        g.alternative = true;
    } else if (w == "object") {
        // Its result is shown; the object itself is kept for saving.
        // One in the result of another is an object of its own.
        flushText();
        if (m_groups.size() > 1 && (m_objects.empty() || m_objects.back().group != m_groups.size() - 1)) {
            const bool braced = m_groups.size() > 2 && m_cursor.position() == top().shownAt;
            m_objects.push_back(EmbeddedObject{m_groups.size() - 1, 0, braced ? top().open : m_wordAt,
                                               braced, QUuid::createUuid().toString(QUuid::Id128), {},
                                               {}, false});
        }
    } else if (w == "result") {
        // The object's own result (not one of a field inside it).
        EmbeddedObject* object = m_objects.empty() ? nullptr : &m_objects.back();
        if (object && object->head.isEmpty() && m_groups.size() == object->group + 2) {
            object->head = objectText(*object, top().open);
            // What follows the result in the object is kept for its closing.
            const qsizetype resultEnd = groupEnd(m_data, top().open);
            const qsizetype objectEnd = groupEnd(m_data, m_groups[object->group].open);
            object->tail = objectEnd > resultEnd && m_data.at(objectEnd - 1) == '}'
                               ? m_data.mid(resultEnd, objectEnd - resultEnd)
                               : QByteArray("}");
            object->result = m_groups.size() - 1;
        }
    } else if (w == "shppict" || w == "fldrslt" || w == "field") {
        // Groups whose text is shown: read as text even when marked "\*".
    } else if (starred) {
        skipDestination();
    } else {
        static const QByteArray skipped[] = {
            "stylesheet", "info",     "header",  "headerl",   "headerr",    "headerf",
            "footer",     "footerl",  "footerr", "footerf",   "fldinst",    "listtable",
            "listoverridetable",      "revtbl",  "rsidtbl",   "xmlnstbl",   "template",
            "filetbl",    "listpicture",          "pgdsctbl",  "ftnsep",     "ftnsepc",
            "aftnsep",    "aftnsepc", "datafield",            "docvar",     "annotation",
            "atnid",      "atnauthor", "footnote", "objdata", "themedata", "colorschememapping",
            "datastore",  "latentstyles",         "generator", "mmathPr",   "defchp",
            "defpap",     "pntxta",   "pntxtb",  "bkmkstart", "bkmkend"};
        for (const QByteArray& name : skipped)
            if (w == name) {
                skipDestination();
                break;
            }
    }
}

// A text that ends with a table ends, as written, with a paragraph of hidden
// text alone (writeRtf): a word processor hides it where the paragraph it
// needs after the table would begin a page of its own. Read, the paragraph
// is the one a text document has after a table anyway, and its hidden text
// goes.
void dropHiddenEndAfterTable(const QTextCursor& cursor)
{
    const QTextBlock block = cursor.block();
    if (block.length() <= 1)
        return;
    bool afterTable = false;
    for (auto it = cursor.document()->rootFrame()->begin(); !it.atEnd(); ++it) {
        if (it.currentFrame()) {
            afterTable = qobject_cast<QTextTable*>(it.currentFrame());
            continue;
        }
        if (it.currentBlock() == block)
            break;
        afterTable = false;
    }
    if (!afterTable)
        return;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (!it.fragment().charFormat().boolProperty(rtfchar::kHidden))
            return;
    QTextCursor text(block);
    text.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    text.removeSelectedText();
}

} // namespace

Result<void> readRtf(const QByteArray& rtf, QTextCursor& cursor, RtfPage* page)
{
    qsizetype start = 0;
    if (rtf.startsWith("\xEF\xBB\xBF"))
        start = 3;
    while (start < rtf.size() && QChar::isSpace(uchar(rtf[start])))
        ++start;
    if (rtf.mid(start, 5) != "{\\rtf")
        return Error{Error::BadFormat, QStringLiteral("The file is not rich text."), start};
    if (cursor.isNull() || !cursor.document())
        return Error{Error::Failed, QStringLiteral("Nowhere to put the text.")};
    // A file that ends inside groups is read as though it closed them there:
    // an object open at the end keeps its data and is written back closed.
    QByteArray body = rtf.mid(start);
    body.append(openGroups(body), '}');
    cursor.beginEditBlock();
    Reader reader(body, cursor);
    reader.run();
    cursor.endEditBlock();
    // The tables of the text read stand as frames once its editing ends.
    cursor.joinPreviousEditBlock();
    dropHiddenEndAfterTable(cursor);
    cursor.endEditBlock();
    if (page)
        *page = reader.page().isValid() ? reader.page() : RtfPage{};
    return {};
}

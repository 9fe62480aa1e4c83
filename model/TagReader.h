#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

class QIODevice;

// String ids of the messages of a project text's lines not read.
namespace TextRecordString {
// "Line N: @Tag holds "value" where it needs ...; the line was not read, and
// <what stands instead>."
inline constexpr int RefusedInstead = 2760;
// The same for a number beyond what the field can hold at all.
inline constexpr int TooLargeInstead = 2761;
// "<object> keeps its @Tag of <value>"
inline constexpr int Keeps = 2762;
// "<object> keeps its @Tag values" (of a record of many numbers)
inline constexpr int KeepsValues = 2763;
// A point not read: "<object> runs straight from (x, y) m to its next point"
inline constexpr int RunsStraight = 2764;
// The first point not read: "<object> begins at its next point"
inline constexpr int BeginsLater = 2765;
// "Line N: <object> was left out, since no line gives its size (@Tag)."
inline constexpr int NoSizeLine = 2766;
// "Line N: <object> was left out, since its two ends are at the same abscissa."
inline constexpr int SameEnds = 2767;
// "<kind> without a name", for an object of an empty name
inline constexpr int Unnamed = 2768;
// A file that is no project text: "The file is not a project text: it is
// <what it was found to be>. ..." with one of the five texts after it.
inline constexpr int NotProjectText = 2769;
inline constexpr int FoundEightBit = 2770;
inline constexpr int FoundUtf8 = 2771;
inline constexpr int FoundBigEndian = 2772;
inline constexpr int FoundEmpty = 2773;
inline constexpr int FoundData = 2774;
// The words the readers put into the messages above: what a line's values
// belong to (a kind before an object's name, the project's own records) and
// what a field needs.
inline constexpr int KindSoil = 2850;
inline constexpr int KindStratum = 2851;
inline constexpr int KindWaterLine = 2852;
inline constexpr int KindBlockWall = 2853;
inline constexpr int KindGabionWall = 2854;
inline constexpr int KindOstrelWall = 2855;
inline constexpr int KindForce = 2856;
inline constexpr int KindLinearForce = 2857;
inline constexpr int KindTie = 2858;
inline constexpr int KindSurcharge = 2859;
inline constexpr int TheProject = 2860;
// "course <n> of <gabion wall GW1>"
inline constexpr int CourseOf = 2861;
// "reinforcement <n> of <block wall B1>"
inline constexpr int ReinforcementOf = 2862;
inline constexpr int ZeroOrOne = 2863;
inline constexpr int WholeNumber = 2864;
// "X and Y, each <what a length needs>"
inline constexpr int PointWanted = 2865;
// "X and Y (and up to <n> more), each <what a length needs>"
inline constexpr int PointOrMoreWanted = 2866;
// "an X greater than <x> m, the point before's"
inline constexpr int IncreasingX = 2867;
// "Line N: <object> was left out, since a size of it was not read."
inline constexpr int SizeNotRead = 2868;
// "Line N: <block wall B2> was left out, since the wall it stands on (B1) is
// missing."
inline constexpr int SupportLeftOut = 2869;
} // namespace TextRecordString

// The reader state shared by the project text reader and every object and view
// reader while they walk one tag-line file (UTF-16 little-endian, records of
// "@", a tag, a blank or tab and a value). ReadTagLine fills Tag and Value with
// the next record; MatchTagKeyword classifies Tag against Keywords.
//
// The file is not owned and must be positioned after its byte-order mark. The
// reader never seeks: it peeks ahead and takes from the file only what each
// record used, so sequential devices work as well and, between two records, a
// fresh reader on the file goes on where this one stopped.
class TagReader
{
public:
    // Longest tag kept; further characters of a tag are dropped.
    static constexpr int kMaxTagLength = 16;
    // Longest line of a sound file, in characters. A longer line is no project
    // text at all: the reader stops there (see Overlong) instead of collecting it.
    static constexpr qsizetype kMaxLineLength = 64 * 1024;

    explicit TagReader(QIODevice& file);

    QIODevice& File;
    // Tag of the current record without the "@", at most 16 characters.
    QString Tag;
    // The same tag as the file writes it, for messages: at most
    // kMaxWrittenTagLength characters.
    QString WrittenTag;
    static constexpr int kMaxWrittenTagLength = 40;
    // Value of the current record: blanks and tabs after the tag skipped, every
    // run of them inside the value made one blank (a trailing run included).
    QString Value;
    // 1 once the end of the file was met with no record in progress, or a line
    // longer than kMaxLineLength.
    int AtEnd = 0;
    // Set, with AtEnd, at a line longer than kMaxLineLength; the reader then reads
    // no further. Tag and Value are cleared: nothing of that line is returned.
    bool Overlong = false;
    // True when the "@" of the current record was the first character of its
    // line (or of the file): a record at the left margin. Object records write
    // their field lines indented, so this tells a project-level record from a
    // field of the same tag.
    bool LineStart = false;
    // Table used by MatchTagKeyword; each caller sets its own before matching.
    QStringList Keywords;

    // Reads the next record into Tag and Value, or sets AtEnd when the file
    // holds no further record. Damaged text yields records whose tags match
    // nothing; only an overlong line stops the reading early. A record cut by the
    // end of the file is returned; the next call then sets AtEnd.
    void ReadTagLine();

    // Set for a project text the user opens: each field is then held to the
    // range its dialog accepts (see FieldRanges). Unset, a field takes any value
    // its record can hold. Either way a value that is no number, or that the
    // field cannot hold, is not taken and goes into Refused.
    bool InputRanges = false;
    // The lines whose value a reader did not take, in the order met, each as
    // "Line N: @Tag holds "value" where it needs ...; the line was not read."
    // The readers of fields see the reader as const; what they refuse is
    // collected all the same.
    mutable QStringList Refused;
    // What the current record's values belong to, for the message of a line
    // not read ("soil Clay", "course 2 of gabion wall GW1"); empty where no
    // object is read. The object readers set it and give it back.
    mutable QString Holder;
    // Adds the current record to Refused; `wanted` says what the field takes,
    // `instead` (when not empty) what stands in its place: "soil Clay keeps its
    // @Friction of 0 degrees".
    void Refuse(const QString& wanted, const QString& instead = QString()) const;
    // Adds the current record to Refused: its number `word` is beyond what
    // the field can hold at all.
    void RefuseTooLarge(QStringView word, const QString& instead = QString()) const;
    // "<Holder> keeps its @Tag of <value>", or empty without a Holder.
    QString Keeps(const QString& value) const;
    // Set by a reader of an object's size when it refuses one: the object
    // would keep a size its dialog refuses, so the caller leaves it out (see
    // LeaveOut). The caller clears it before reading the object.
    mutable bool SizeRefused = false;
    // Adds to Refused that `what` (e.g. "block wall B1"), whose record began
    // on line `line`, was left out because a size of it was not read.
    void LeaveOut(qint64 line, const QString& what) const;
    // Adds to Refused that `what` was left out because no line of its record
    // gives its size `tag` ("Width").
    void LeaveOutUnsized(qint64 line, const QString& what, const char* tag) const;

    // String `id` of the language pack with its "%s" filled from `args`.
    static QString Message(int id, const QStringList& args);
    // "<kind> <name>" for a message: the name as ShownName gives it, or the
    // kind without a name.
    static QString Named(const QString& kind, const QString& name);

    // 1-based number of the line the reader is in.
    qint64 LineNumber() const { return m_lineNumber; }
    // 1-based number of the line where the current record begins, whether
    // its lines end in LF or in CR LF.
    qint64 RecordLine() const { return m_recordLine; }

    // -1 when AtEnd is set; otherwise the 1-based index of the first entry of
    // Keywords that Tag begins with (ASCII letters compared without regard to
    // case), 0 when none does. An entry longer than the tag never matches; an
    // empty entry matches nothing.
    int MatchTagKeyword() const;

    // MatchTagKeyword's rule for any tag and table, without the AtEnd test.
    static int MatchKeyword(QStringView tag, const QStringList& keywords);

    // The value as the text it stands for: the escapes a writer puts into
    // names and legends (TagWriter::EncodeText) decoded.
    QString TextValue() const;

    // Undoes TagWriter::EncodeText: "\x40", "\x09", "\x0D", "\x0A", "\x20" and
    // "\x5C" (hexadecimal digits in either case) become "@", tab, CR, LF, blank
    // and backslash; every other character, other backslashes included, stays
    // as it is, so texts of files written without escapes read unchanged.
    static QString DecodeText(QStringView text);

private:
    void readRecord();
    bool peekUnit(char16_t& unit)
    {
        if (m_bufferSize - m_bufferPos < 2 && !peekMore())
            return false;
        const char* bytes = m_buffer.constData() + m_bufferPos;
        unit = char16_t(quint8(bytes[0]) | (quint8(bytes[1]) << 8));
        return true;
    }
    void skipUnit() { m_bufferPos += 2; }
    bool peekMore();
    void takeUsed();

    // True while the last character read ended a line (and at the start).
    bool m_lineStart = true;
    qsizetype m_lineLength = 0; // characters read since the last line end
    qint64 m_lineNumber = 1;
    qint64 m_recordLine = 1;
    QByteArray m_buffer;        // bytes peeked ahead of the file's position
    qsizetype m_bufferSize = 0; // how many of them the file gave
    qsizetype m_bufferPos = 0;  // how many of them the reader used
    qint64 m_fileSize = -1;     // of a file that has a size, taken once
};

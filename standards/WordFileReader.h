#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// Reads the lines of a word file: UTF-16 little-endian text, one word or phrase
// per line, as the drawings and reports use them.
//
// - The file begins with the byte-order mark FF FE. A file without it is read
//   from its first byte all the same (the caller tells the user once).
// - A line ends with a line feed; carriage returns are dropped wherever they
//   stand, so CR LF and LF files read alike. A last line without a line feed is
//   read like any other.
// - A line whose first character is "!" is a comment and never fills an entry.
// - A backslash makes the next character literal and is never stored itself:
//   "\n" gives a line feed inside the text, any other character stands for
//   itself, so "\\" gives one backslash and "\!" starts a word with "!". A
//   backslash as the very last character of the file is dropped.
// - A line holds at most kMaxLineLength stored characters (an escaped line feed
//   counts as one); a longer line stops the reading.
class WordFileReader
{
public:
    static constexpr int kMaxLineLength = 1022;

    enum class Status
    {
        Line,    // a line was read
        End,     // the file ends; no more lines
        TooLong, // a line holds more than kMaxLineLength characters
    };

    // The device must be open for reading and outlive the reader.
    explicit WordFileReader(QIODevice* device);

    // Looks at the first two bytes: true and skipped when they are FF FE, false
    // and left in place otherwise.
    bool readByteOrderMark();

    // Reads the next line that is not a comment into text. On End or TooLong the
    // text is left unchanged.
    Status readWordLine(QString& text);

private:
    bool nextUnit(char16_t& unit);

    QIODevice* m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
};

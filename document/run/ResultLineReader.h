#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Reads the captured output of a run back as record heads and data lines. The
// capture holds lines ended by CR LF; a line the program wrote from its first
// column carries one blank in front, an indented one is unchanged. Each line is
// returned without its first character: a head when what remains does not start
// with a blank, a data line when it does. Lines of any length are read whole, and a
// last line without line feed is still read, so nothing ends the reading early but
// the end of the capture.
class ResultLineReader
{
public:
    enum Kind
    {
        End = 0,
        Head = 1,
        Data = -1,
    };

    // The capture is not copied: it must outlive the reader.
    explicit ResultLineReader(QByteArrayView capture) : m_capture(capture) {}

    // The next line into `line`, without its first character and line end.
    Kind Next(QByteArray& line);
    // Gives the line just read back to the next Next() call (one line at most).
    void Unread();
    // 1-based number of the last line read; 0 before the first.
    int LineNumber() const { return m_lineNumber; }
    void Rewind();

private:
    QByteArrayView m_capture;
    qsizetype m_pos = 0;
    qsizetype m_lastStart = 0;
    int m_lineNumber = 0;
};

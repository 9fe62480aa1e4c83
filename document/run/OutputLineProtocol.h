#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <functional>

// The line protocol of one output stream of the calculation program, fed with the
// bytes as they arrive. Backspace, form feed and carriage return are dropped. At
// each line feed the line is judged by its own characters:
// - "WAIT n" (with or without one leading blank): n goes to the progress word; not
//   stored. A line whose number does not convert leaves the word unchanged.
// - "ERROR n": n goes to the error word; not stored.
// - "MSG ...": handed to the message sink with the whole line, then stored.
// - any other line is stored followed by CR LF, with one blank in front when its
//   first character is not a blank (an empty line is stored as a single blank). That
//   blank is how the result reader tells record heads from data lines.
// Finish() ends a last line that has no line feed as if it had one, so nothing the
// program wrote is lost. A line longer than kMaxLineLength is no line of the
// program's protocol: it is dropped as it arrives (never held whole), everything
// after it is read and dropped too, and Overlong() tells the run.
class OutputLineProtocol
{
public:
    using MessageSink = std::function<void(const QString&)>;

    // Longest line kept, in bytes without the line end; result lines are a few
    // hundred bytes.
    static constexpr qsizetype kMaxLineLength = 64 * 1024;

    OutputLineProtocol(QByteArray& capture, std::atomic<qint32>& errorCode,
                       std::atomic<qint32>& progress, MessageSink messages);

    void Feed(QByteArrayView bytes);
    void Finish();

    // True once a line longer than kMaxLineLength came; its 1-based line number.
    bool Overlong() const { return m_overlongLine > 0; }
    qint64 OverlongLine() const { return m_overlongLine; }

private:
    void OpenRoom(qsizetype incoming);
    void CloseRoom();
    void EndLine(QByteArrayView line);
    static bool TakeKeywordNumber(QByteArrayView line, const char* keyword,
                                  std::atomic<qint32>& word);
    static bool StartsWithKeyword(QByteArrayView line, const char* keyword,
                                  qsizetype* after = nullptr);

    QByteArray& m_capture;
    std::atomic<qint32>& m_errorCode;
    std::atomic<qint32>& m_progress;
    MessageSink m_messages;
    QByteArray m_line;
    qsizetype m_written = 0; // end of what the capture holds while room is open
    qint64 m_lineNumber = 1;
    qint64 m_overlongLine = 0;
};

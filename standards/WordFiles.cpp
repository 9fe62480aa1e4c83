/*
 * Defines the three process-wide word lists with their fixed sizes and reads a word file into one
 * of them. The file is opened and its byte-order mark checked, then one line is read per entry
 * until the list is full or the reader stops.
 */
#include "standards/WordFiles.h"

#include "standards/WordFileReader.h"
#include "platform/Prompter.h"

#include <QFile>

WordList g_Words(kWordCount);
WordList g_OstrelWords(kOstrelWordCount);
WordList g_AashtoWords(kAashtoWordCount);

Result<WordFileOutcome> readWordFileInto(const QString& path, WordList& words, Prompter& prompter)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return makeError(
            Error::Io,
            QStringLiteral("The word file %1 cannot be opened: %2").arg(path, file.errorString()));

    WordFileReader reader(&file);
    WordFileOutcome outcome;
    outcome.byteOrderMark = reader.readByteOrderMark();
    if (!outcome.byteOrderMark)
        prompter.messageText(QString::fromLatin1(kMissingByteOrderMarkText), QString(),
                             Prompter::Icon::Warning, Prompter::Buttons::Ok);

    for (int i = 0; i < words.count(); ++i) {
        // The entry's current text goes in because readWordLine leaves it unchanged on End or
        // TooLong; setEntry is skipped in those cases anyway.
        QString text = words.entry(i);
        const WordFileReader::Status status = reader.readWordLine(text);
        if (status != WordFileReader::Status::Line) {
            // End leaves lineTooLong false. Example: a 10-line file read into g_OstrelWords (14
            // entries) gives entriesRead 10 and leaves entries 10 to 13 unchanged.
            outcome.lineTooLong = status == WordFileReader::Status::TooLong;
            break;
        }
        words.setEntry(i, text);
        ++outcome.entriesRead;
    }
    return outcome;
}

Result<WordFileOutcome> ReadWordFile(const QString& path, Prompter& prompter)
{
    return readWordFileInto(path, g_Words, prompter);
}

Result<WordFileOutcome> ReadOstrelWordFile(const QString& path, Prompter& prompter)
{
    return readWordFileInto(path, g_OstrelWords, prompter);
}

Result<WordFileOutcome> ReadAashtoWordFile(const QString& path, Prompter& prompter)
{
    return readWordFileInto(path, g_AashtoWords, prompter);
}

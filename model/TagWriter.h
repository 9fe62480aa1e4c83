#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtGlobal>

class QIODevice;

// Appends tag lines to a project text file as UTF-16 little-endian. The file is
// not owned. Numbers are formatted by the caller through cFormat (C locale) or
// through the helpers below; texts go through EncodeText so that every name and
// legend reads back unchanged.
class TagWriter
{
public:
    explicit TagWriter(QIODevice& file) : m_file(file) {}

    // The byte-order mark FF FE that starts the file.
    void WriteByteOrderMark();
    // ASCII or UTF-8 text (a formatted line) as UTF-16.
    void Write(QByteArrayView utf8);
    // Text as it stands, UTF-16 code units unchanged.
    void Write(QStringView text);
    // `prefix` (ASCII, e.g. "\t@Legend\t"), `text` encoded, then CR LF.
    void WriteTextLine(const char* prefix, QStringView text);

    // False once a write to the file failed; the caller reports it.
    bool ok() const { return m_ok; }

    // A text made safe for a tag-line value: "@", tab, CR and LF (which would
    // end or split the record), a leading blank and the second and later blanks
    // of a run (which the reader would drop) become "\x40", "\x09", "\x0D",
    // "\x0A" and "\x20"; a backslash becomes "\x5C" only where it would
    // otherwise be read as one of these escapes. Any other text is unchanged.
    static QString EncodeText(QStringView text);

    // The shortest "%g" form (6 to 9 significant digits, three-digit exponent)
    // that reads back as the same float: "1.5", "0.000123", "1.23457e+006",
    // "33.33333". Values that 6 digits hold are written as "%.6g" writes them.
    static QByteArray Number(float value);
    // A fixed-point length (1e-4 m) in metres with every digit it holds:
    // 1234567 -> "123.4567", 7000 -> "0.7", 0 -> "0". Never an exponent.
    static QByteArray Fixed(qint32 value);

private:
    QIODevice& m_file;
    bool m_ok = true;
};

#pragma once

#include <QByteArray>
#include <QString>

struct VersionBlock;

// The version and build date of one part of the program, read from its version
// block: the program itself, the language pack or the calculation program.
//
// The file version of a block must encode a build date (year from 1900, month
// 1-12, day 1-31, hour 0-23); a block that does not is not used and leaves every
// text empty, which never stops the start-up. The date is formatted in the C
// locale (English month names) whatever the user's locale.
class CVersionInfo
{
public:
    // Formats the program uses for its version texts (the constructor's are the
    // plain four-part version and the full month name).
    static constexpr char kReleaseFormat[] = " - Rel. %d.%d - ";
    static constexpr char kShortDateFormat[] = "%b %Y";

    int m_bValid = 0;     // 1 after a block with a valid date was read
    QString m_strDate;    // build date formatted with m_strDateFormat
    QString m_strVersion; // product version formatted with m_strVersionFormat
    QString m_strLegalCopyright;
    QString m_strCompanyName;
    QString m_strProductName;
    QString m_strVersionFormat = QStringLiteral("%d.%d.%d.%d");
    QString m_strDateFormat = QStringLiteral("%B %Y");

    // The block of the program itself, built into it. Returns m_bValid.
    int LoadFromModule();

    // The block of a file: an executable carrying its block after the marker, a
    // JSON block file, or a resource path such as the language pack's
    // ":/version.json". A missing file or a file without a block leaves the
    // texts empty. Returns m_bValid.
    int LoadFromFile(const QString& path);

    // A block in its JSON form as the language pack carries it. Returns m_bValid.
    int LoadFromBlock(const QByteArray& json);

    // Reads a block: date and version from the fixed part, then the names from
    // the string table. Returns 1 when the fixed part gave a date and a version.
    int ReadVersionBlock(const VersionBlock& block);

    // Product name, version and date joined without separators, for the About box.
    QString aboutLine() const { return m_strProductName + m_strVersion + m_strDate; }

private:
    void clear();
};

// A build date (minutes and seconds 0) formatted as the C library's strftime does
// in the C locale. Knows %b %B %d %H %m %M %S %y %Y and %%; any other conversion is
// copied as it stands. The result is cut at 127 characters.
QString formatBuildDate(const QString& format, int year, int month, int day, int hour);

// The version format filled with the four parts of a product version. Only %d
// and %% are accepted, at most four %d, filled in order (a format with two
// fields uses the first two parts); any other format gives an empty text.
QString formatVersion(const QString& format, int a, int b, int c, int d);

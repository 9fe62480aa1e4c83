/*
 * Turns a version block, taken from the program's built-in JSON, from a file's bytes or from given
 * JSON, into the version texts of a CVersionInfo. Each Load method first clears every text and the
 * valid flag, then hands a parsed block to ReadVersionBlock. That method checks that the file
 * version of the fixed part is a build date, formats it with formatBuildDate and the product
 * version with formatVersion, and copies the names from the string table. The two formatters are
 * free functions that walk the format one character at a time and expand the % conversions they
 * know.
 */
#include "standards/CVersionInfo.h"

#include "standards/ProgramVersionBlock.h"
#include "standards/VersionBlock.h"
#include "platform/CFormat.h"

#include <QFile>

namespace {

constexpr int kMaxDateLength = 127;
// Executables of the program are a few megabytes; anything far larger is not one.
constexpr qint64 kMaxScannedFileSize = qint64(512) * 1024 * 1024;

const char* const kMonthNames[12] = {"January",   "February", "March",    "April",
                                     "May",       "June",     "July",     "August",
                                     "September", "October",  "November", "December"};

// This is a range check only: day 31 passes for any month, so month 2 with day 31 is accepted and
// formatted as it stands.
bool validDate(int year, int month, int day, int hour)
{
    return year >= 1900 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 &&
           hour <= 23;
}

} // namespace

QString formatBuildDate(const QString& format, int year, int month, int day, int hour)
{
    // A month outside 1 to 12 can reach this only through a direct call, because ReadVersionBlock
    // checks the date first; it then prints as "?" for both %b and %B.
    const bool knownMonth = month >= 1 && month <= 12;
    const QString monthName =
        knownMonth ? QString::fromLatin1(kMonthNames[month - 1]) : QStringLiteral("?");
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // A lone % at the end of the format is copied as plain text, like every character that is
        // not a %.
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        const char conversion = format[++i].toLatin1();
        switch (conversion) {
        case 'b':
            out += monthName.left(3);
            break;
        case 'B':
            out += monthName;
            break;
        case 'd':
            out += cFormatText("%02d", day);
            break;
        // The value is padded to two digits: hour 7 under %H gives "07".
        case 'H':
            out += cFormatText("%02d", hour);
            break;
        case 'm':
            out += cFormatText("%02d", month);
            break;
        case 'M':
        case 'S':
            out += QStringLiteral("00");
            break;
        case 'y':
            out += cFormatText("%02d", year % 100);
            break;
        case 'Y':
            out += cFormatText("%d", year);
            break;
        case '%':
            out += QLatin1Char('%');
            break;
        // An unknown conversion keeps both characters, so the format "%q" gives "%q".
        default:
            out += c;
            out += format[i];
        }
    }
    return out.left(kMaxDateLength);
}

QString formatVersion(const QString& format, int a, int b, int c, int d)
{
    const int parts[4] = {a, b, c, d};
    int used = 0;
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar ch = format[i];
        if (ch != QLatin1Char('%')) {
            out += ch;
            continue;
        }
        // A % at the very end leaves next as a null QChar, which matches neither branch, so the
        // whole result is empty.
        const QChar next = i + 1 < format.size() ? format[i + 1] : QChar();
        ++i;
        if (next == QLatin1Char('%')) {
            out += QLatin1Char('%');
        } else if (next == QLatin1Char('d') && used < 4) {
            out += cFormatText("%d", parts[used++]);
        } else {
            return {}; // a conversion the version texts never use
        }
    }
    return out;
}

void CVersionInfo::clear()
{
    m_bValid = 0;
    m_strDate.clear();
    m_strVersion.clear();
    m_strLegalCopyright.clear();
    m_strCompanyName.clear();
    m_strProductName.clear();
}

int CVersionInfo::LoadFromModule()
{
    return LoadFromBlock(programVersionBlockJson());
}

int CVersionInfo::LoadFromBlock(const QByteArray& json)
{
    // Clearing comes first so that a block that fails to parse, or has no valid date, leaves every
    // text empty instead of the texts of an earlier load.
    clear();
    const Result<VersionBlock> block = VersionBlock::fromJson(json);
    if (block.ok())
        ReadVersionBlock(block.value());
    return m_bValid;
}

int CVersionInfo::LoadFromFile(const QString& path)
{
    clear();
    QFile file(path);
    // A file that cannot be opened, or is over the size limit, returns the already cleared result
    // 0.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxScannedFileSize)
        return m_bValid;
    // Mapped rather than read: an executable is scanned without copying it.
    const qint64 size = file.size();
    // An empty file is not mapped, and a failed mapping falls back to a copy from readAll. The
    // raw-data array points into the mapping, which stays valid only while file is open, so bytes
    // must not leave this scope.
    const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    const QByteArray bytes =
        mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size)
               : file.readAll();
    const Result<VersionBlock> block = VersionBlock::findInBytes(bytes);
    if (block.ok())
        ReadVersionBlock(block.value());
    return m_bValid;
}

int CVersionInfo::ReadVersionBlock(const VersionBlock& block)
{
    // A damaged fixed part rejects the block before any text is set, including the names in the
    // string table.
    if (block.fixedPartDamaged)
        return 0;
    int result = 0;
    if (block.hasFixedPart()) {
        const VersionBlock::Quad& file = *block.fileVersion;
        const VersionBlock::Quad& product = *block.productVersion;
        // A file version that is no build date makes the whole block unusable.
        if (!validDate(file[0], file[1], file[2], file[3]))
            return 0;
        m_strDate = formatBuildDate(m_strDateFormat, file[0], file[1], file[2], file[3]);
        m_strVersion =
            formatVersion(m_strVersionFormat, product[0], product[1], product[2], product[3]);
        // m_bValid is set only here, so a block with only a string table fills the names but the
        // load still returns 0.
        m_bValid = 1;
        result = 1;
    }
    if (block.hasStringTable) {
        if (block.legalCopyright)
            m_strLegalCopyright = *block.legalCopyright;
        if (block.companyName)
            m_strCompanyName = *block.companyName;
        if (block.productName)
            m_strProductName = *block.productName;
    }
    return result;
}

#include "standards/DbConversions.h"

#include "platform/CFormat.h"

#include <QLocale>
#include <QTimeZone>

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace dbconv {
namespace {

const QDateTime& oleEpoch()
{
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return epoch;
}

std::optional<qint32> roundedInt32(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = std::round(value);
    if (r < double(std::numeric_limits<qint32>::min()) ||
        r > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return static_cast<qint32>(r);
}

bool declares(const QByteArray& declared, const char* word)
{
    return declared.contains(word);
}

std::optional<QDateTime> parseDate(const QString& text)
{
    static const char* const forms[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss",
                                        "yyyy-MM-dd HH:mm", "yyyy-MM-dd"};
    for (const char* form : forms) {
        QDateTime date = QDateTime::fromString(text.trimmed(), QLatin1String(form));
        if (date.isValid()) {
            date.setTimeSpec(Qt::UTC);
            return date;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<qint32> toInt32(const DbValue& value)
{
    switch (value.kind) {
    case DbValue::Kind::Null:
        return 0;
    case DbValue::Kind::Integer:
    case DbValue::Kind::Boolean:
        if (value.integer < std::numeric_limits<qint32>::min() ||
            value.integer > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return static_cast<qint32>(value.integer);
    case DbValue::Kind::Single:
    case DbValue::Kind::Real:
        return roundedInt32(value.real);
    case DbValue::Kind::Text:
        if (const std::optional<qint32> i = cParseInt(value.text))
            return i;
        if (const std::optional<double> d = cParseDouble(value.text))
            return roundedInt32(*d);
        return std::nullopt;
    case DbValue::Kind::Date:
    case DbValue::Kind::Blob:
        break;
    }
    return std::nullopt;
}

std::optional<qint16> toInt16(const DbValue& value)
{
    const std::optional<qint32> wide = toInt32(value);
    if (!wide || *wide < std::numeric_limits<qint16>::min() ||
        *wide > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(*wide);
}

std::optional<double> toDouble(const DbValue& value)
{
    switch (value.kind) {
    case DbValue::Kind::Null:
        return 0.0;
    case DbValue::Kind::Integer:
    case DbValue::Kind::Boolean:
        return double(value.integer);
    case DbValue::Kind::Single:
    case DbValue::Kind::Real:
        return value.real;
    case DbValue::Kind::Text:
        return cParseDouble(value.text);
    case DbValue::Kind::Date:
        return double(oleEpoch().msecsTo(value.date)) / 86400000.0;
    case DbValue::Kind::Blob:
        break;
    }
    return std::nullopt;
}

QString toText(const DbValue& value, const QString& dateFormat)
{
    switch (value.kind) {
    case DbValue::Kind::Null:
    case DbValue::Kind::Blob:
        return QString();
    case DbValue::Kind::Integer:
        return cFormatText("%lld", static_cast<long long>(value.integer));
    case DbValue::Kind::Single:
        return cFormatText("%.10g", double(static_cast<float>(value.real)));
    case DbValue::Kind::Real:
        return cFormatText("%.20g", value.real);
    case DbValue::Kind::Text:
        return value.text;
    case DbValue::Kind::Boolean:
        return value.integer != 0 ? QStringLiteral("T") : QStringLiteral("F");
    case DbValue::Kind::Date:
        return formatDate(value.date,
                          dateFormat.isEmpty() ? QStringLiteral("%Y-%m-%d %H:%M:%S") : dateFormat);
    }
    return QString();
}

QString formatDate(const QDateTime& date, const QString& format)
{
    const QLocale c = QLocale::c();
    const QDate d = date.date();
    const QTime t = date.time();
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar ch = format.at(i);
        if (ch != QLatin1Char('%') || i + 1 == format.size()) {
            out += ch;
            continue;
        }
        const char code = format.at(++i).toLatin1();
        switch (code) {
        case 'Y':
            out += cFormatText("%04d", d.year());
            break;
        case 'y':
            out += cFormatText("%02d", d.year() % 100);
            break;
        case 'm':
            out += cFormatText("%02d", d.month());
            break;
        case 'd':
            out += cFormatText("%02d", d.day());
            break;
        case 'H':
            out += cFormatText("%02d", t.hour());
            break;
        case 'M':
            out += cFormatText("%02d", t.minute());
            break;
        case 'S':
            out += cFormatText("%02d", t.second());
            break;
        case 'j':
            out += cFormatText("%03d", d.dayOfYear());
            break;
        case 'b':
            out += c.monthName(d.month(), QLocale::ShortFormat);
            break;
        case 'B':
            out += c.monthName(d.month(), QLocale::LongFormat);
            break;
        case 'a':
            out += c.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            break;
        case 'A':
            out += c.dayName(d.dayOfWeek(), QLocale::LongFormat);
            break;
        case 'p':
            out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            break;
        case '%':
            out += QLatin1Char('%');
            break;
        default:
            out += QLatin1Char('%');
            out += format.at(i);
            break;
        }
    }
    return out;
}

DbValue classify(int storageClass, const char* declaredType, qint64 integer, double real,
                 const QString& text)
{
    const QByteArray declared = QByteArray(declaredType ? declaredType : "").toUpper();
    const bool isBool = declares(declared, "BOOL") || declares(declared, "BIT") ||
                        declares(declared, "YESNO") || declares(declared, "LOGICAL");
    const bool isDate = declares(declared, "DATE") || declares(declared, "TIME");
    DbValue v;
    switch (storageClass) {
    case SQLITE_INTEGER:
        v.kind = isBool ? DbValue::Kind::Boolean : DbValue::Kind::Integer;
        v.integer = isBool ? (integer != 0 ? 1 : 0) : integer;
        break;
    case SQLITE_FLOAT:
        if (isBool) {
            v.kind = DbValue::Kind::Boolean;
            v.integer = real != 0.0 ? 1 : 0;
        } else {
            const bool single = declares(declared, "SINGLE") || declares(declared, "FLOAT4");
            v.kind = single ? DbValue::Kind::Single : DbValue::Kind::Real;
            v.real = real;
        }
        break;
    case SQLITE_TEXT:
        if (isDate) {
            if (const std::optional<QDateTime> date = parseDate(text)) {
                v.kind = DbValue::Kind::Date;
                v.date = *date;
                break;
            }
        }
        v.kind = DbValue::Kind::Text;
        v.text = text;
        break;
    case SQLITE_BLOB:
        v.kind = DbValue::Kind::Blob;
        break;
    default:
        break;
    }
    return v;
}

} // namespace dbconv

#pragma once

#include "standards/DbValue.h"

#include <optional>

// The conversions of a recordset value into the destination types the program
// reads. Nothing means the value cannot be converted (the read fails and the
// destination keeps its value). A null value gives 0, an empty text or a null date.
namespace dbconv {

// Integers, booleans (1 or 0), reals rounded half away from zero (2.5 -> 3,
// -2.5 -> -3), numeric texts. Nothing for values beyond the 32-bit range.
std::optional<qint32> toInt32(const DbValue& value);
// As toInt32, within the 16-bit range.
std::optional<qint16> toInt16(const DbValue& value);
// Any number, a boolean as 1 or 0, a date as days since 30 December 1899, numeric texts.
std::optional<double> toDouble(const DbValue& value);
// Integers in decimal; single reals with up to 10 significant digits, double reals
// with up to 20; booleans "T" or "F"; dates by a strftime-like format
// ("%Y-%m-%d %H:%M:%S" when it is empty); texts as they are; blobs empty.
QString toText(const DbValue& value, const QString& dateFormat = QString());
// A date in the C locale's names: %Y %y %m %d %H %M %S %b %B %a %A %p %j %%.
QString formatDate(const QDateTime& date, const QString& format);

// The value of a column as SQLite stores it, typed by the column's declared type.
DbValue classify(int storageClass, const char* declaredType, qint64 integer, double real,
                 const QString& text);

} // namespace dbconv

#pragma once

#include <QDateTime>
#include <QString>

// One value of a recordset row, typed as the program reads it: the storage class
// of SQLite refined by the declared type of the column (BOOLEAN, SINGLE, DATETIME),
// so that a Yes/No column reads as a boolean and a date column as a date.
struct DbValue
{
    enum class Kind
    {
        Null,
        Integer,
        Single,
        Real,
        Text,
        Boolean,
        Date,
        Blob
    };

    Kind kind = Kind::Null;
    qint64 integer = 0; // Integer; Boolean as 0 or 1
    double real = 0.0;  // Single, Real
    QString text;       // Text
    QDateTime date;     // Date, in UTC so that no time zone moves it

    bool isNull() const { return kind == Kind::Null; }
};

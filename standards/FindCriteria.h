#pragma once

#include "standards/DbValue.h"
#include "platform/Result.h"

#include <QString>

// One criterion of a recordset search, in the form a caller writes it:
// "[ID Tipo]=5", "Descrizione = 'it''s'", "[Data] >= #2020-01-31#", "Name LIKE 'GX*'".
// Operators =, <>, <, >, <=, >=, LIKE (with * or % for any text). Texts compare
// without regard to case; a null value matches nothing.
class FindCriteria
{
public:
    static Result<FindCriteria> parse(const QString& text);
    // A text as a quoted literal of a criteria, every quote in it doubled.
    static QString quote(const QString& text);

    const QString& column() const { return m_column; }
    bool matches(const DbValue& value) const;

private:
    enum class Op
    {
        Equal,
        NotEqual,
        Less,
        Greater,
        LessEqual,
        GreaterEqual,
        Like
    };

    bool compareNumbers(double a, double b) const;
    bool compareTexts(const QString& a, const QString& b) const;

    QString m_column;
    Op m_op = Op::Equal;
    DbValue m_literal;
};

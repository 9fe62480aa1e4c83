#include "standards/FindCriteria.h"

#include "standards/DbConversions.h"
#include "platform/CFormat.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace {

Error badCriteria(const QString& why)
{
    return makeError(Error::BadFormat, QStringLiteral("Find criteria: ") + why);
}

// A LIKE pattern of a search: * and % stand for any text; everything else is literal.
QRegularExpression likePattern(const QString& pattern)
{
    QString rx;
    for (const QChar ch : pattern) {
        if (ch == QLatin1Char('*') || ch == QLatin1Char('%'))
            rx += QLatin1String(".*");
        else
            rx += QRegularExpression::escape(QString(ch));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

Result<FindCriteria> FindCriteria::parse(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral(
            R"(^\s*(?:\[([^\]]+)\]|([A-Za-z_][\w]*))\s*(<>|<=|>=|=|<|>|\blike\b)\s*(.*?)\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return badCriteria(QStringLiteral("not of the form column operator value"));

    FindCriteria c;
    c.m_column = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
    const QString op = m.captured(3).toLower();
    c.m_op = op == QLatin1String("=")    ? Op::Equal
             : op == QLatin1String("<>") ? Op::NotEqual
             : op == QLatin1String("<")  ? Op::Less
             : op == QLatin1String(">")  ? Op::Greater
             : op == QLatin1String("<=") ? Op::LessEqual
             : op == QLatin1String(">=") ? Op::GreaterEqual
                                         : Op::Like;
    const QString value = m.captured(4);
    if (value.isEmpty())
        return badCriteria(QStringLiteral("no value"));

    const QChar first = value.front();
    if (first == QLatin1Char('\'') || first == QLatin1Char('"')) {
        if (value.size() < 2 || value.back() != first)
            return badCriteria(QStringLiteral("unfinished text"));
        QString inner = value.mid(1, value.size() - 2);
        const QString quote(first);
        // A quote inside the text must be doubled.
        if (inner.replace(quote + quote, QString()).contains(first))
            return badCriteria(QStringLiteral("stray quote"));
        c.m_literal.kind = DbValue::Kind::Text;
        c.m_literal.text = value.mid(1, value.size() - 2).replace(quote + quote, quote);
    } else if (first == QLatin1Char('#')) {
        const DbValue date =
            dbconv::classify(SQLITE_TEXT, "DATETIME", 0, 0.0, value.mid(1, value.size() - 2));
        if (value.size() < 3 || value.back() != QLatin1Char('#') ||
            date.kind != DbValue::Kind::Date)
            return badCriteria(QStringLiteral("bad date"));
        c.m_literal = date;
    } else if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
               value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        c.m_literal.kind = DbValue::Kind::Boolean;
        c.m_literal.integer = value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    } else if (const std::optional<double> number = cParseDouble(value)) {
        c.m_literal.kind = DbValue::Kind::Real;
        c.m_literal.real = *number;
    } else {
        return badCriteria(QStringLiteral("value is neither text, date nor number"));
    }
    if (c.m_op == Op::Like && c.m_literal.kind != DbValue::Kind::Text)
        return badCriteria(QStringLiteral("LIKE needs a text"));
    return c;
}

QString FindCriteria::quote(const QString& text)
{
    QString doubled = text;
    doubled.replace(QLatin1String("'"), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

bool FindCriteria::matches(const DbValue& value) const
{
    if (value.isNull() || value.kind == DbValue::Kind::Blob)
        return false;
    if (m_op == Op::Like)
        return likePattern(m_literal.text).match(dbconv::toText(value)).hasMatch();
    if (m_literal.kind == DbValue::Kind::Text) {
        if (value.kind == DbValue::Kind::Text)
            return compareTexts(value.text, m_literal.text);
        const std::optional<double> a = dbconv::toDouble(value);
        const std::optional<double> b = cParseDouble(m_literal.text);
        if (a && b)
            return compareNumbers(*a, *b);
        return compareTexts(dbconv::toText(value), m_literal.text);
    }
    const std::optional<double> a = dbconv::toDouble(value);
    const std::optional<double> b = dbconv::toDouble(m_literal);
    return a && b && compareNumbers(*a, *b);
}

bool FindCriteria::compareNumbers(double a, double b) const
{
    switch (m_op) {
    case Op::Equal:
        return a == b;
    case Op::NotEqual:
        return a != b;
    case Op::Less:
        return a < b;
    case Op::Greater:
        return a > b;
    case Op::LessEqual:
        return a <= b;
    case Op::GreaterEqual:
        return a >= b;
    case Op::Like:
        break;
    }
    return false;
}

bool FindCriteria::compareTexts(const QString& a, const QString& b) const
{
    const int cmp = a.compare(b, Qt::CaseInsensitive);
    switch (m_op) {
    case Op::Equal:
        return cmp == 0;
    case Op::NotEqual:
        return cmp != 0;
    case Op::Less:
        return cmp < 0;
    case Op::Greater:
        return cmp > 0;
    case Op::LessEqual:
        return cmp <= 0;
    case Op::GreaterEqual:
        return cmp >= 0;
    case Op::Like:
        break;
    }
    return false;
}

#include "standards/CADORecordset.h"

#include "standards/DbConversions.h"
#include "standards/FindCriteria.h"
#include "platform/CFormat.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct StatementDeleter
{
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

bool isSelect(const QString& text)
{
    return text.size() > 6 &&
           text.left(6).compare(QLatin1String("select"), Qt::CaseInsensitive) == 0 &&
           text.at(6).isSpace();
}

// The SELECT of a table or saved query given by its name, the name quoted as an identifier.
QString selectAllFrom(QString name)
{
    name = name.trimmed();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    name.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QStringLiteral("SELECT * FROM \"") + name + QLatin1Char('"');
}

bool onlyBlanksAndSemicolons(const char* tail)
{
    for (; tail && *tail; ++tail) {
        if (*tail != ';' && !QChar::isSpace(uchar(*tail)))
            return false;
    }
    return true;
}

int bind(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(stmt, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob64(stmt, index, bytes.constData(), quint64(bytes.size()),
                                   SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime:
        return sqlite3_bind_text(
            stmt, index,
            value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8().constData(),
            -1, SQLITE_TRANSIENT);
    default:
        break;
    }
    const QByteArray text = value.toString().toUtf8();
    return sqlite3_bind_text64(stmt, index, text.constData(), quint64(text.size()),
                               SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Column names are found without regard to case.
qsizetype columnIndex(const QStringList& names, const QString& column)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

DbValue columnValue(sqlite3_stmt* stmt, int column)
{
    const int storage = sqlite3_column_type(stmt, column);
    QString text;
    if (storage == SQLITE_TEXT) {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        text = QString::fromUtf8(bytes, sqlite3_column_bytes(stmt, column));
    }
    return dbconv::classify(storage, sqlite3_column_decltype(stmt, column),
                            sqlite3_column_int64(stmt, column), sqlite3_column_double(stmt, column),
                            text);
}

} // namespace

CADORecordset::CADORecordset(CADODatabase& database) : m_pConnection(database.connection()) {}

CADORecordset::CADORecordset(const CADORecordset& other) = default;
CADORecordset& CADORecordset::operator=(const CADORecordset& other) = default;

CADORecordset::~CADORecordset()
{
    Close();
}

bool CADORecordset::Open(CADODatabase& database, const QString& text, int option)
{
    if (!m_pConnection)
        m_pConnection = database.connection();
    return Open(text, option);
}

bool CADORecordset::Open(const QString& text, int option)
{
    if (text.isEmpty())
        return Open(DbQuery{m_strQuery, m_params}, option);
    return Open(DbQuery{text, {}}, option);
}

bool CADORecordset::Open(const DbQuery& query, int option)
{
    Close();
    if (!query.sql.isEmpty()) {
        m_strQuery = query.sql;
        m_params = query.params;
    }
    // Leading blanks only: the texts of the program may end in a blank on purpose.
    qsizetype start = 0;
    while (start < m_strQuery.size() && m_strQuery.at(start).isSpace())
        ++start;
    m_strQuery = m_strQuery.mid(start);

    if (option < openUnknown || option > openStoredProc) {
        recordError(SQLITE_MISUSE, QStringLiteral("Unknown open option."));
        return false;
    }
    const bool select = isSelect(m_strQuery) && option <= openQuery;
    const DbQuery statement =
        select ? DbQuery{m_strQuery, m_params} : DbQuery{selectAllFrom(m_strQuery), {}};
    if (!run(statement))
        return false;
    m_nPosition = 0;
    m_bBof = m_bEof = m_pRows->rows.empty();
    return true;
}

bool CADORecordset::OpenDefault(int option)
{
    return Open(GetDefaultSQL(), option);
}

bool CADORecordset::run(const DbQuery& query)
{
    if (!m_pConnection || !m_pConnection->db) {
        recordError(SQLITE_MISUSE, QStringLiteral("The connection is not open."));
        return false;
    }
    sqlite3* db = m_pConnection->db;
    const QByteArray sql = query.sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int prepared = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &raw, &tail);
    Statement stmt(raw);
    if (prepared != SQLITE_OK) {
        recordError(quint32(prepared), QString::fromUtf8(sqlite3_errmsg(db)));
        return false;
    }
    if (!stmt || !onlyBlanksAndSemicolons(tail) || !sqlite3_stmt_readonly(stmt.get())) {
        recordError(SQLITE_MISUSE, QStringLiteral("Only one statement that reads is allowed."));
        return false;
    }
    if (sqlite3_bind_parameter_count(stmt.get()) != int(query.params.size())) {
        recordError(SQLITE_RANGE, QStringLiteral("The parameters do not match the placeholders."));
        return false;
    }
    for (int i = 0; i < int(query.params.size()); ++i) {
        const int rc = bind(stmt.get(), i + 1, query.params[size_t(i)]);
        if (rc != SQLITE_OK) {
            recordError(quint32(rc), QString::fromUtf8(sqlite3_errmsg(db)));
            return false;
        }
    }
    auto rows = std::make_shared<Rows>();
    const int columns = sqlite3_column_count(stmt.get());
    for (int c = 0; c < columns; ++c)
        rows->names.append(QString::fromUtf8(sqlite3_column_name(stmt.get(), c)));
    for (;;) {
        const int rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            recordError(quint32(rc), QString::fromUtf8(sqlite3_errmsg(db)));
            return false;
        }
        std::vector<DbValue> row;
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c)
            row.push_back(columnValue(stmt.get(), c));
        rows->rows.push_back(std::move(row));
    }
    m_pRows = std::move(rows);
    return true;
}

void CADORecordset::Close()
{
    m_pRows.reset();
    m_nPosition = 0;
    m_bBof = m_bEof = true;
}

bool CADORecordset::IsOpen() const
{
    return m_pRows && m_pConnection && m_pConnection->db;
}

bool CADORecordset::IsBof() const
{
    return !m_pRows || m_bBof;
}

bool CADORecordset::IsEof() const
{
    return !m_pRows || m_bEof;
}

void CADORecordset::MoveFirst()
{
    if (!m_pRows || m_pRows->rows.empty())
        return;
    m_nPosition = 0;
    m_bBof = m_bEof = false;
}

void CADORecordset::MoveLast()
{
    if (!m_pRows || m_pRows->rows.empty())
        return;
    m_nPosition = qsizetype(m_pRows->rows.size()) - 1;
    m_bBof = m_bEof = false;
}

void CADORecordset::MoveNext()
{
    if (!m_pRows || m_bEof)
        return;
    m_bBof = false;
    if (++m_nPosition >= qsizetype(m_pRows->rows.size())) {
        m_nPosition = qsizetype(m_pRows->rows.size());
        m_bEof = true;
    }
}

void CADORecordset::MovePrevious()
{
    if (!m_pRows || m_bBof)
        return;
    m_bEof = false;
    if (--m_nPosition < 0) {
        m_nPosition = -1;
        m_bBof = true;
    }
}

int CADORecordset::GetRecordCount() const
{
    return m_pRows ? int(m_pRows->rows.size()) : 0;
}

QStringList CADORecordset::GetFieldNames() const
{
    return m_pRows ? m_pRows->names : QStringList();
}

bool CADORecordset::Find(const QString& criteria, int direction)
{
    m_strFind = criteria;
    m_nSearchDirection = direction;
    if (direction != searchForward && direction != searchBackward) {
        m_nSearchDirection = searchForward;
        return false;
    }
    if (!m_pRows) {
        recordError(SQLITE_MISUSE, QStringLiteral("The recordset is not open."));
        return false;
    }
    const Result<FindCriteria> parsed = FindCriteria::parse(criteria);
    if (!parsed) {
        recordError(SQLITE_ERROR, parsed.error().message);
        return false;
    }
    const qsizetype column = columnIndex(m_pRows->names, parsed.value().column());
    if (column < 0) {
        recordError(SQLITE_ERROR, QStringLiteral("Unknown column in the criteria."));
        return false;
    }
    const auto& rows = m_pRows->rows;
    const qsizetype from =
        direction == searchForward ? std::max<qsizetype>(m_nPosition, 0) : m_nPosition;
    for (qsizetype i = from; i >= 0 && i < qsizetype(rows.size()); i += direction) {
        if (parsed.value().matches(rows[size_t(i)][size_t(column)])) {
            m_nPosition = i;
            m_bBof = m_bEof = false;
            m_nFindBookmark = i;
            return true;
        }
    }
    if (direction == searchForward) {
        m_nPosition = qsizetype(rows.size());
        m_bEof = true;
    } else {
        m_nPosition = -1;
        m_bBof = true;
    }
    return false;
}

bool CADORecordset::FindFirst(const QString& criteria)
{
    MoveFirst();
    return Find(criteria, searchForward);
}

bool CADORecordset::FindFirst(const QString& column, const DbValue& value)
{
    if (!m_pRows)
        return false;
    const qsizetype index = columnIndex(m_pRows->names, column);
    if (index < 0) {
        recordError(SQLITE_ERROR, QStringLiteral("Unknown column ") + column);
        return false;
    }
    const auto& rows = m_pRows->rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        const DbValue& v = rows[i][size_t(index)];
        const bool same =
            (v.kind == DbValue::Kind::Text || value.kind == DbValue::Kind::Text)
                ? dbconv::toText(v).compare(dbconv::toText(value), Qt::CaseInsensitive) == 0
                : (!v.isNull() && dbconv::toDouble(v) == dbconv::toDouble(value));
        if (same) {
            m_nPosition = qsizetype(i);
            m_bBof = m_bEof = false;
            m_nFindBookmark = m_nPosition;
            return true;
        }
    }
    m_nPosition = qsizetype(rows.size());
    m_bEof = true;
    m_bBof = rows.empty();
    return false;
}

const DbValue* CADORecordset::field(const QString& column)
{
    if (!m_pRows || m_bBof || m_bEof) {
        recordError(SQLITE_MISUSE, QStringLiteral("No current row."));
        return nullptr;
    }
    const qsizetype index = columnIndex(m_pRows->names, column);
    if (index < 0) {
        recordError(SQLITE_ERROR, QStringLiteral("Unknown column ") + column);
        return nullptr;
    }
    return &m_pRows->rows[size_t(m_nPosition)][size_t(index)];
}

namespace {

template <class T, class Convert> bool readInto(const DbValue* v, T& destination, Convert convert)
{
    if (!v)
        return false;
    const auto converted = convert(*v);
    if (!converted)
        return false;
    destination = static_cast<T>(*converted);
    return true;
}

} // namespace

bool CADORecordset::GetFieldValue(const QString& column, qint32& value)
{
    const DbValue* v = field(column);
    if (readInto(v, value, dbconv::toInt32))
        return true;
    if (v)
        recordError(SQLITE_MISMATCH, QStringLiteral("Not a 32-bit integer: ") + column);
    return false;
}

bool CADORecordset::GetFieldValue(const QString& column, qint16& value)
{
    const DbValue* v = field(column);
    if (readInto(v, value, dbconv::toInt16))
        return true;
    if (v)
        recordError(SQLITE_MISMATCH, QStringLiteral("Not a 16-bit integer: ") + column);
    return false;
}

bool CADORecordset::GetFieldValue(const QString& column, double& value)
{
    const DbValue* v = field(column);
    if (readInto(v, value, dbconv::toDouble))
        return true;
    if (v)
        recordError(SQLITE_MISMATCH, QStringLiteral("Not a number: ") + column);
    return false;
}

bool CADORecordset::GetFieldValue(const QString& column, float& value)
{
    double wide = value;
    if (!GetFieldValue(column, wide))
        return false;
    if (std::fabs(wide) > double(std::numeric_limits<float>::max())) {
        recordError(SQLITE_RANGE, QStringLiteral("Beyond the range of a float: ") + column);
        return false;
    }
    value = static_cast<float>(wide);
    return true;
}

bool CADORecordset::GetFieldValue(const QString& column, bool& value)
{
    double number = 0.0;
    if (!GetFieldValue(column, number))
        return false;
    value = number != 0.0;
    return true;
}

bool CADORecordset::GetFieldValue(const QString& column, QDateTime& value)
{
    const DbValue* v = field(column);
    if (!v)
        return false;
    if (v->isNull())
        value = QDateTime();
    else if (v->kind == DbValue::Kind::Date)
        value = v->date;
    return true;
}

bool CADORecordset::GetFieldValue(const QString& column, QString& value, const QString& dateFormat)
{
    const DbValue* v = field(column);
    if (!v)
        return false;
    value = dbconv::toText(*v, dateFormat);
    return true;
}

bool CADORecordset::IsFieldNull(const QString& column)
{
    const DbValue* v = field(column);
    return v && v->isNull();
}

void CADORecordset::recordError(quint32 code, const QString& description)
{
    m_dwLastError = code;
    m_strLastError =
        QStringLiteral("Query = ") + m_strQuery +
        QStringLiteral("\nCADORecordset Error\n\tCode = ") + cFormatText("%08x", code) +
        QStringLiteral("\n\tCode meaning = ") + QString::fromUtf8(sqlite3_errstr(int(code))) +
        QStringLiteral("\n\tSource = SQLite\n\tDescription = ") + description + QLatin1Char('\n');
}

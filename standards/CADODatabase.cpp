#include "standards/CADODatabase.h"

#include "platform/CFormat.h"

#include <QStringList>

#include <sqlite3.h>

#include <utility>
#include <vector>

CADODatabase g_StandardsDb(false);

namespace {

using Part = std::pair<QString, QString>;

// "key=value;key=value", a value optionally in double quotes (a quote inside doubled).
std::vector<Part> splitConnectionString(const QString& text)
{
    std::vector<Part> parts;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed();
        qsizetype j = eq + 1;
        while (j < text.size() && text.at(j) == QLatin1Char(' '))
            ++j;
        QString value;
        if (j < text.size() && text.at(j) == QLatin1Char('"')) {
            for (++j; j < text.size(); ++j) {
                if (text.at(j) == QLatin1Char('"')) {
                    if (j + 1 < text.size() && text.at(j + 1) == QLatin1Char('"')) {
                        value += QLatin1Char('"');
                        ++j;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += text.at(j);
            }
            const qsizetype semi = text.indexOf(QLatin1Char(';'), j);
            i = semi < 0 ? text.size() : semi + 1;
        } else {
            const qsizetype semi = text.indexOf(QLatin1Char(';'), j);
            const qsizetype end = semi < 0 ? text.size() : semi;
            value = text.mid(j, end - j).trimmed();
            i = end + 1;
        }
        parts.emplace_back(key, value);
    }
    return parts;
}

bool isPasswordKey(const QString& key)
{
    const QString k = key.toLower();
    return k.contains(QLatin1String("password")) || k == QLatin1String("pwd");
}

QString quotedIfNeeded(const QString& value)
{
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"')) &&
        value.trimmed() == value)
        return value;
    QString quoted = value;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

CADODatabase::Connection::~Connection()
{
    close();
}

void CADODatabase::Connection::close()
{
    if (db) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
}

CADODatabase::CADODatabase(bool recordErrors)
    : m_pConnection(std::make_shared<Connection>()), m_bRecordErrors(recordErrors)
{
}

CADODatabase::~CADODatabase()
{
    Close();
}

QString CADODatabase::BuildConnectionString(const QString& path, const QString& password)
{
    return QStringLiteral("Data Source=") + quotedIfNeeded(path) + QStringLiteral(";Password=") +
           quotedIfNeeded(password);
}

QString CADODatabase::DataSource(const QString& connection)
{
    for (const Part& part : splitConnectionString(connection)) {
        if (part.first.compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0)
            return part.second;
    }
    return QString();
}

QString CADODatabase::GetConnectionString() const
{
    QStringList items;
    for (const Part& part : splitConnectionString(m_strConnection)) {
        const QString value =
            isPasswordKey(part.first) ? QStringLiteral("********") : quotedIfNeeded(part.second);
        items.append(part.first + QLatin1Char('=') + value);
    }
    return items.join(QLatin1Char(';'));
}

bool CADODatabase::Open(const QString& connection, const QString& /*user*/,
                        const QString& /*password*/)
{
    Close();
    if (!connection.isEmpty())
        m_strConnection = connection;
    const QString path = DataSource(m_strConnection);
    if (path.isEmpty()) {
        // sqlite3 would open an empty name as a private temporary database.
        recordError(SQLITE_CANTOPEN, QStringLiteral("The connection string names no file."));
        return false;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    m_pConnection->db = db;
    if (rc != SQLITE_OK) {
        recordError(quint32(rc), QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        Close();
        return false;
    }
    if (m_nConnectionTimeout > 0)
        sqlite3_busy_timeout(db, m_nConnectionTimeout * 1000);
    // sqlite3 reads the file lazily: a damaged or foreign file shows only here.
    char* message = nullptr;
    const int check =
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &message);
    if (check != SQLITE_OK) {
        recordError(quint32(check), QString::fromUtf8(message ? message : sqlite3_errstr(check)));
        sqlite3_free(message);
        Close();
        return false;
    }
    return true;
}

void CADODatabase::Close()
{
    m_pConnection->close();
}

bool CADODatabase::IsOpen() const
{
    return m_pConnection->db != nullptr;
}

void CADODatabase::recordError(quint32 code, const QString& description)
{
    if (!m_bRecordErrors)
        return;
    m_dwLastError = code;
    m_strErrorDescription = description;
    m_strLastError =
        QStringLiteral("Connection String = ") + GetConnectionString() +
        QStringLiteral("\nCADODataBase Error\n\tCode = ") + cFormatText("%08x", code) +
        QStringLiteral("\n\tCode meaning = ") + QString::fromUtf8(sqlite3_errstr(int(code))) +
        QStringLiteral("\n\tSource = SQLite\n\tDescription = ") + description + QLatin1Char('\n');
}

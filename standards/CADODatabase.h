#pragma once

#include <QString>

#include <memory>

struct sqlite3;

// The connection to the standards database, a SQLite file opened read-only.
// The connection string names the file: "Data Source=<path>" (a value may be put in
// double quotes); a "Password=" part and the password argument are accepted and
// never used, since the shipped file is not encrypted, and the password is never
// written into an error text. Errors are kept as texts for the developer (never
// shown to the user, never logged); operations return false.
class CADODatabase
{
public:
    // The SQLite handle, shared by the connection and every recordset made on it,
    // so that a recordset copied or kept past a Close sees the connection's state.
    struct Connection
    {
        sqlite3* db = nullptr;
        ~Connection();
        void close();
    };

    explicit CADODatabase(bool recordErrors = false);
    virtual ~CADODatabase();
    CADODatabase(const CADODatabase&) = delete;
    CADODatabase& operator=(const CADODatabase&) = delete;

    // Opens the file named by the connection string; an empty string reopens the
    // last one. Closes the connection first when it is open. False when the file is
    // missing, unreadable or not a SQLite database.
    bool Open(const QString& connection = QString(), const QString& user = QString(),
              const QString& password = QString());
    void Close();
    bool IsOpen() const;

    void SetRecordErrors(bool on) { m_bRecordErrors = on; }
    // Seconds to wait for a locked file; 0 does not wait.
    void SetConnectionTimeout(int seconds) { m_nConnectionTimeout = seconds; }

    // The connection string of the last Open with any password masked.
    QString GetConnectionString() const;
    QString GetLastErrorString() const { return m_strLastError; }
    QString GetErrorDescription() const { return m_strErrorDescription; }
    quint32 GetLastError() const { return m_dwLastError; }

    const std::shared_ptr<Connection>& connection() const { return m_pConnection; }

    // "Data Source=<path>;Password=<password>", quoting the path when needed.
    static QString BuildConnectionString(const QString& path, const QString& password);
    // The file named by a connection string; empty when it names none.
    static QString DataSource(const QString& connection);

private:
    void recordError(quint32 code, const QString& description);

    std::shared_ptr<Connection> m_pConnection;
    bool m_bRecordErrors = false;
    QString m_strConnection;
    QString m_strLastError;
    QString m_strErrorDescription;
    quint32 m_dwLastError = 0;
    int m_nConnectionTimeout = 0;
};

// The one connection of the program, opened at start-up.
extern CADODatabase g_StandardsDb;

#pragma once

#include "standards/CADODatabase.h"
#include "standards/DbQuery.h"
#include "standards/DbValue.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

// A recordset of the standards database: the rows of one SELECT, of a table or of
// a saved query (a view), read in full when it is opened and then walked with a
// static cursor (BOF, EOF, moves, Find) and read by column name. Column names are
// found without regard to case. Every failure is caught inside the operation and
// turns into a false result and a recorded error text for the developer.
//
// A copy shares the rows and the connection and has its own position; closing a
// copy leaves the original open.
class CADORecordset
{
public:
    // How the text given to Open is taken.
    enum OpenOption
    {
        openUnknown = 0,
        openQuery = 1,
        openTable = 2,
        openStoredProc = 3
    };
    enum SearchDirection
    {
        searchForward = 1,
        searchBackward = -1
    };

    explicit CADORecordset(CADODatabase& database);
    CADORecordset(const CADORecordset& other);
    CADORecordset& operator=(const CADORecordset& other);
    virtual ~CADORecordset();

    // Where the data of a table class lives: the database file and its default text.
    virtual QString GetDefaultConnect() const { return QString(); }
    virtual QString GetDefaultSQL() const { return QString(); }

    // Opens a SELECT (a text beginning with "select" and a blank, option 0 or 1) or
    // a table or query name (any option 0 to 3). An empty text reopens the last one.
    // Options outside 0 to 3 fail at once. Only one statement that reads is run.
    bool Open(CADODatabase& database, const QString& text, int option = openUnknown);
    bool Open(const QString& text, int option = openUnknown);
    // A SELECT with "?" placeholders and the values bound to them.
    bool Open(const DbQuery& query, int option = openUnknown);
    bool OpenDefault(int option = openUnknown);
    void Close();
    bool IsOpen() const;

    // True on an empty or closed recordset, before the first row / after the last.
    bool IsBof() const;
    bool IsEof() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    int GetRecordCount() const;

    // Searches from the current row (inclusive) in the direction for the first row
    // that meets the criteria (see FindCriteria); true when found, leaving the cursor
    // there. Not found: EOF (forward) or BOF (backward). A direction other than 1 or
    // -1 resets the direction to 1 and fails.
    bool Find(const QString& criteria, int direction = searchForward);
    bool FindFirst(const QString& criteria);
    // The search for a column equal to a value, without building a criteria text.
    bool FindFirst(const QString& column, const DbValue& value);

    // Reads a column of the current row (see dbconv for the conversions). False
    // when the recordset is closed, at BOF or EOF, the column is unknown or the value
    // does not convert; the destination then keeps its value.
    bool GetFieldValue(const QString& column, qint32& value);
    bool GetFieldValue(const QString& column, qint16& value);
    bool GetFieldValue(const QString& column, float& value);
    bool GetFieldValue(const QString& column, double& value);
    bool GetFieldValue(const QString& column, bool& value);
    // A null value gives an invalid (null) date; a value that is no date leaves it.
    bool GetFieldValue(const QString& column, QDateTime& value);
    bool GetFieldValue(const QString& column, QString& value,
                       const QString& dateFormat = QString());
    bool IsFieldNull(const QString& column);

    QString GetQuery() const { return m_strQuery; }
    QString GetLastErrorString() const { return m_strLastError; }
    quint32 GetLastError() const { return m_dwLastError; }
    QStringList GetFieldNames() const;

private:
    struct Rows
    {
        QStringList names;
        std::vector<std::vector<DbValue>> rows;
    };

    bool run(const DbQuery& query);
    const DbValue* field(const QString& column);
    void recordError(quint32 code, const QString& description);

    std::shared_ptr<CADODatabase::Connection> m_pConnection;
    std::shared_ptr<const Rows> m_pRows;
    qsizetype m_nPosition = 0;
    bool m_bBof = true;
    bool m_bEof = true;
    int m_nSearchDirection = searchForward;
    QString m_strFind;
    qsizetype m_nFindBookmark = -1;
    QString m_strQuery;
    std::vector<QVariant> m_params;
    QString m_strLastError;
    quint32 m_dwLastError = 0;
};

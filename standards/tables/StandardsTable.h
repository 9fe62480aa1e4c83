#pragma once

#include "standards/CADODatabase.h"
#include "standards/CADORecordset.h"
#include "standards/DbQuery.h"

// Base of the table classes: a recordset on the standards database whose data
// lives in g_DatabasePath, with the last filtered SELECT its operations made.
class StandardsTable : public CADORecordset
{
public:
    explicit StandardsTable(CADODatabase& database = g_StandardsDb) : CADORecordset(database) {}

    QString GetDefaultConnect() const override;
    // The last SELECT made by a Format operation (empty before the first).
    const DbQuery& GetSelect() const { return m_Select; }

protected:
    const DbQuery& setSelect(QString sql, std::vector<QVariant> params)
    {
        m_Select = DbQuery{std::move(sql), std::move(params)};
        return m_Select;
    }

private:
    DbQuery m_Select;
};

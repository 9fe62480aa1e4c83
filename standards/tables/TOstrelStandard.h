#pragma once

#include "standards/tables/StandardsTable.h"

// Design standards of the Ostrel module with their workbook sheets (table
// [Ostrel Standard]): ID, Name, xls, ID Normativa.
class TOstrelStandard : public StandardsTable
{
public:
    using StandardsTable::StandardsTable;

    QString GetDefaultSQL() const override;
    // One standard.
    const DbQuery& FormatSelectById(qint32 id);
};

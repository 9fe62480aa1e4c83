#pragma once

#include "standards/tables/StandardsTable.h"

// Load combinations of the design standards (query [Query Combinazioni di carico]):
// ID Lingua, ID Normativa, ID Tipo Verifica (1 stability, 2 wall checks, 3 block
// sliding, 4 settlement), ID Combinazione, Descrizione.
class TCombinazioni : public StandardsTable
{
public:
    using StandardsTable::StandardsTable;

    QString GetDefaultSQL() const override;
    // The combinations of a standard in a language; check type 0 gives every type.
    const DbQuery& FormatSelect(qint32 language, qint32 standard, qint32 checkType);
};

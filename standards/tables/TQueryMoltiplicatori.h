#pragma once

#include "standards/tables/StandardsTable.h"

// Partial factors of a combination with the type of their class (query
// [Query Moltiplicatori]): ID Combinazione, ID Classe, ID Tipo, Moltiplicatore.
class TQueryMoltiplicatori : public StandardsTable
{
public:
    using StandardsTable::StandardsTable;

    QString GetDefaultSQL() const override;
    // The factors of one combination.
    const DbQuery& FormatSelectByCombination(qint32 combination);
};

#pragma once

#include "standards/tables/StandardsTable.h"

// Partial factors of the load combinations (table Moltiplicatori): ID Combinazione,
// ID Classe, Moltiplicatore. A class a combination does not list keeps the factor 1.0.
class TMoltiplicatori : public StandardsTable
{
public:
    using StandardsTable::StandardsTable;

    QString GetDefaultSQL() const override;
    // The factors of one combination.
    const DbQuery& FormatSelectByCombination(qint32 combination);
};

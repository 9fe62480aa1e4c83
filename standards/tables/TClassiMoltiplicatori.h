#pragma once

#include "standards/tables/StandardsTable.h"

// Partial-factor classes of the design standards (query [Query Classi Moltiplicatori]):
// ID Lingua, ID Normativa, ID Tipo, ID Classe, Descrizione; within a type the first row
// is the class a new object gets.
class TClassiMoltiplicatori : public StandardsTable
{
public:
    using StandardsTable::StandardsTable;

    QString GetDefaultSQL() const override;
    // The classes of a standard in a language; type 0 gives every type.
    const DbQuery& FormatSelect(qint32 language, qint32 standard, qint32 type);
};

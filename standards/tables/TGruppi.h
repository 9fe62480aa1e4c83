#pragma once

#include "standards/tables/StandardsTable.h"

// Groups of design standards (query [Query Gruppi]): ID Lingua, ID Gruppo, Descrizione.
class TGruppi : public StandardsTable
{
public:
    using StandardsTable::StandardsTable;

    QString GetDefaultSQL() const override;
    // Every group of a language (group 0) or one group.
    const DbQuery& FormatSelect(qint32 language, qint32 group);
};

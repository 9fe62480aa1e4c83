#pragma once

#include "standards/tables/StandardsTable.h"

// Languages of the descriptions (table Lingua): ID Lingua, Descrizione.
class TLingua : public StandardsTable
{
public:
    using StandardsTable::StandardsTable;

    QString GetDefaultSQL() const override;
};

#pragma once

#include "standards/tables/StandardsTable.h"

// Versions of the database (table Versione): FileVersion (date), ProductVersion;
// the default text gives the newest first.
class TVersion : public StandardsTable
{
public:
    using StandardsTable::StandardsTable;

    QString GetDefaultSQL() const override;
};

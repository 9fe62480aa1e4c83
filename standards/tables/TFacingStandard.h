#pragma once

#include "standards/tables/StandardsTable.h"

// Facing units of the Ostrel module (table [Facing]); lengths in m.
class TFacingStandard : public StandardsTable
{
public:
    using StandardsTable::StandardsTable;

    QString GetDefaultSQL() const override;
    // One facing unit.
    const DbQuery& FormatSelectById(qint32 id);
};

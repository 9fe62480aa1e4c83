#pragma once

#include "standards/tables/StandardsTable.h"

// Polymeric reinforcement strips of the Ostrel module (table [Polymeric Reinforcement]);
// the default text lists the enabled ones. Width in mm, strength in kN.
class TPolymericStandard : public StandardsTable
{
public:
    using StandardsTable::StandardsTable;

    QString GetDefaultSQL() const override;
    // One strip, enabled or not.
    const DbQuery& FormatSelectById(qint32 id);
};

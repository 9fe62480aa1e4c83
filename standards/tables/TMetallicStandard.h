#pragma once

#include "standards/tables/StandardsTable.h"

// Metallic reinforcement strips of the Ostrel module (table [Metallic reinforcement]);
// widths, thicknesses and holes in mm, strengths in MPa.
class TMetallicStandard : public StandardsTable
{
public:
    using StandardsTable::StandardsTable;

    QString GetDefaultSQL() const override;
    // One strip.
    const DbQuery& FormatSelectById(qint32 id);
};

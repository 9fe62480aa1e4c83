#pragma once

#include "standards/tables/StandardsTable.h"

// Reinforcement products (table Geotessili), one row per product: ID, Tipo,
// Costruttore, Famiglia, Modello, the coefficients and strengths (SI units).
class TGeotessili : public StandardsTable
{
public:
    using StandardsTable::StandardsTable;

    QString GetDefaultSQL() const override;
};

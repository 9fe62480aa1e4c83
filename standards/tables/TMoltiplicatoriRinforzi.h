#pragma once

#include "standards/tables/StandardsTable.h"

// Safety coefficients of the reinforcement products by design standard (table
// [Moltiplicatori sui rinforzi]): ID Normativa, ID Modello (product ID), CS Rottura ...
// CS Sfila3.
class TMoltiplicatoriRinforzi : public StandardsTable
{
public:
    using StandardsTable::StandardsTable;

    QString GetDefaultSQL() const override;
    // The coefficients of one design standard.
    const DbQuery& FormatSelectByNormative(qint32 standard);
};

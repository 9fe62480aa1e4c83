#pragma once

#include "standards/tables/StandardsTable.h"

// Design standards (query [Query Normative]): ID Lingua, ID Gruppo, ID Normativa,
// Descrizione and the check flags "Stabilità", Muro, Scorrimento, Cedimento.
class TNormative : public StandardsTable
{
public:
    using StandardsTable::StandardsTable;

    QString GetDefaultSQL() const override;
    // One standard when its id is not 0 (the group is then ignored), else the
    // standards of a group; in a language.
    const DbQuery& FormatSelect(qint32 language, qint32 group, qint32 standard);
};

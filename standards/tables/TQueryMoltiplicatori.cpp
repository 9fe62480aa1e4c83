#include "standards/tables/TQueryMoltiplicatori.h"

QString TQueryMoltiplicatori::GetDefaultSQL() const
{
    return QStringLiteral("Query Moltiplicatori");
}

const DbQuery& TQueryMoltiplicatori::FormatSelectByCombination(qint32 combination)
{
    return setSelect(
        QStringLiteral("SELECT * FROM [Query Moltiplicatori] WHERE [ID Combinazione]=?"),
        {combination});
}

#include "standards/tables/TMoltiplicatori.h"

QString TMoltiplicatori::GetDefaultSQL() const
{
    return QStringLiteral("Moltiplicatori");
}

const DbQuery& TMoltiplicatori::FormatSelectByCombination(qint32 combination)
{
    return setSelect(QStringLiteral("SELECT * FROM [Moltiplicatori] WHERE [ID Combinazione]=?"),
                     {combination});
}

#include "standards/tables/TMoltiplicatoriRinforzi.h"

QString TMoltiplicatoriRinforzi::GetDefaultSQL() const
{
    return QStringLiteral("Moltiplicatori sui rinforzi");
}

const DbQuery& TMoltiplicatoriRinforzi::FormatSelectByNormative(qint32 standard)
{
    return setSelect(
        QStringLiteral("SELECT * FROM [Moltiplicatori sui rinforzi] WHERE [ID Normativa]=?"),
        {standard});
}

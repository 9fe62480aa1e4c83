#include "standards/tables/TCombinazioni.h"

QString TCombinazioni::GetDefaultSQL() const
{
    return QStringLiteral("Query Combinazioni di carico");
}

const DbQuery& TCombinazioni::FormatSelect(qint32 language, qint32 standard, qint32 checkType)
{
    if (checkType == 0)
        return setSelect(QStringLiteral("SELECT * FROM [Query Combinazioni di carico] WHERE "
                                        "[ID Lingua]=? AND [ID Normativa]=?"),
                         {language, standard});
    return setSelect(QStringLiteral("SELECT * FROM [Query Combinazioni di carico] WHERE "
                                    "[ID Lingua]=? AND [ID Normativa]=? AND [ID Tipo Verifica]=?"),
                     {language, standard, checkType});
}

#include "standards/tables/TGruppi.h"

QString TGruppi::GetDefaultSQL() const
{
    return QStringLiteral("Query Gruppi");
}

const DbQuery& TGruppi::FormatSelect(qint32 language, qint32 group)
{
    if (group == 0)
        return setSelect(QStringLiteral("SELECT * FROM [Query Gruppi] WHERE [ID Lingua]=? "),
                         {language});
    return setSelect(
        QStringLiteral("SELECT * FROM [Query Gruppi] WHERE [ID Lingua]=? AND [ID Gruppo]=? "),
        {language, group});
}

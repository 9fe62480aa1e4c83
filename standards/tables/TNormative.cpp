#include "standards/tables/TNormative.h"

QString TNormative::GetDefaultSQL() const
{
    return QStringLiteral("Query Normative");
}

const DbQuery& TNormative::FormatSelect(qint32 language, qint32 group, qint32 standard)
{
    if (standard != 0)
        return setSelect(QStringLiteral("SELECT * FROM [Query Normative] WHERE [ID Lingua]=? AND "
                                        "[ID Normativa]=? "),
                         {language, standard});
    return setSelect(
        QStringLiteral("SELECT * FROM [Query Normative] WHERE [ID Lingua]=? AND [ID Gruppo]=? "),
        {language, group});
}

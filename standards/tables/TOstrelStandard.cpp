#include "standards/tables/TOstrelStandard.h"

QString TOstrelStandard::GetDefaultSQL() const
{
    return QStringLiteral("Select ID,Name from [Ostrel Standard]");
}

const DbQuery& TOstrelStandard::FormatSelectById(qint32 id)
{
    return setSelect(
        QStringLiteral("SELECT ID,Name,xls,[ID Normativa] FROM [Ostrel Standard] WHERE ID=?;"),
        {id});
}

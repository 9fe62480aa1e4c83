#include "standards/tables/TFacingStandard.h"

QString TFacingStandard::GetDefaultSQL() const
{
    return QStringLiteral("Select ID,Name from [Facing]");
}

const DbQuery& TFacingStandard::FormatSelectById(qint32 id)
{
    return setSelect(
        QStringLiteral(
            "SELECT ID,Name,width,thick,offset,PNeight,pitch,Beight,Deight,strength,DeightEven "
            "FROM [Facing] where ID=?;"),
        {id});
}

#include "standards/tables/TPolymericStandard.h"

QString TPolymericStandard::GetDefaultSQL() const
{
    return QStringLiteral("Select ID,Name from [Polymeric Reinforcement] where Enabled=TRUE");
}

const DbQuery& TPolymericStandard::FormatSelectById(qint32 id)
{
    return setSelect(
        QStringLiteral(
            "SELECT ID,Name,mu,Width,strenght,Cost,FS_Man,FS_Damage,FS_Durability,FS_Creep FROM "
            "[Polymeric Reinforcement] WHERE ID=?;"),
        {id});
}

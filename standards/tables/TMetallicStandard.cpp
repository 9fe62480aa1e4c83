#include "standards/tables/TMetallicStandard.h"

QString TMetallicStandard::GetDefaultSQL() const
{
    return QStringLiteral("Select ID,Nome from [Metallic reinforcement]");
}

const DbQuery& TMetallicStandard::FormatSelectById(qint32 id)
{
    return setSelect(
        QStringLiteral("SELECT "
                       "ID,Nome,mu,weight,width,thickness,widthTol,thicknessTol,strength,widthCon,"
                       "thicknessCon,widthConTol,thicknessConTol,strengthCon,hole,holeTol FROM "
                       "[Metallic reinforcement] WHERE ID=?;"),
        {id});
}

#include "standards/tables/TGeotessili.h"

QString TGeotessili::GetDefaultSQL() const
{
    return QStringLiteral("Geotessili");
}

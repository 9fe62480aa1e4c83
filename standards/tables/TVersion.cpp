#include "standards/tables/TVersion.h"

QString TVersion::GetDefaultSQL() const
{
    return QStringLiteral(
        "SELECT FileVersion, ProductVersion FROM Versione ORDER BY FileVersion DESC;");
}
